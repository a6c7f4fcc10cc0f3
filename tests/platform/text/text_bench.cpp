/*
 * Times drawing one 40-character line, upright and turned by 90 degrees, with glyphs kept in the
 * cache or cleared before each draw, and measuring the line alone. The benchmarks share one
 * FontLibrary, so faces and glyphs loaded by one may serve the next. Each drawing benchmark draws
 * once untimed first.
 */
#include <benchmark/benchmark.h>

#include "platform/text/font_library.h"

using namespace zorbrix::platform;

namespace {

constexpr const char* kLine = "Level 12 - Score 001234 - Lives 3 - Zorb";  // 40 characters

FontLibrary& library() {
    static FontLibrary fonts;
    return fonts;
}

void drawLine(benchmark::State& state, bool cached, int escapement) {
    FontLibrary& fonts = library();
    Surface16 surface(800, 600, 0);
    const FontSpec font{"Arial", static_cast<int>(state.range(0)), {}, escapement};
    const TextPaint paint(rgb565(255, 255, 0), kTextCenter | kTextSingleLine | kTextVCenter);
    const Rect rect{0, 200, 800, 400};
    fonts.DrawText(surface, rect, EncodedText::Utf8(kLine), font, paint);
    for (auto _ : state) {
        if (!cached) {
            // Inside the timed loop, so the cost of clearing is part of the uncached figures.
            fonts.ClearGlyphCache();
        }
        benchmark::DoNotOptimize(fonts.DrawText(surface, rect, EncodedText::Utf8(kLine), font, paint));
    }
    // The 40 must follow the length of kLine.
    state.SetItemsProcessed(state.iterations() * 40);
    state.counters["cache_entries"] = static_cast<double>(fonts.CacheStats().entries);
}

void BM_DrawLineCached(benchmark::State& state) {
    drawLine(state, true, 0);
}
void BM_DrawLineUncached(benchmark::State& state) {
    drawLine(state, false, 0);
}
void BM_DrawLineRotatedCached(benchmark::State& state) {
    drawLine(state, true, 900);
}
void BM_DrawLineRotatedUncached(benchmark::State& state) {
    drawLine(state, false, 900);
}

// Has no untimed first call, so run alone it also times the first use of the font.
void BM_MeasureLine(benchmark::State& state) {
    FontLibrary& fonts = library();
    const FontSpec font{"Arial", 18, {}, 0};
    for (auto _ : state) {
        benchmark::DoNotOptimize(fonts.MeasureExtent(EncodedText::Utf8(kLine), font));
    }
}

}  // namespace

// The argument is the pixel height; drawLine reads it, so its benchmarks need one.
BENCHMARK(BM_DrawLineCached)->Arg(12)->Arg(18)->Arg(35);
BENCHMARK(BM_DrawLineUncached)->Arg(12)->Arg(18)->Arg(35);
BENCHMARK(BM_DrawLineRotatedCached)->Arg(18);
BENCHMARK(BM_DrawLineRotatedUncached)->Arg(18);
BENCHMARK(BM_MeasureLine);
