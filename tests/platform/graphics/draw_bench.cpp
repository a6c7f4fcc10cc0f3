/*
 * Measures blitting, blending, surface filling and creation, and image decoding and encoding with
 * Google Benchmark. Test pictures are computed in memory, so no files are read and each run works
 * on the same data. Setup sits before each timed loop, which holds just the operation and a
 * DoNotOptimize call that keeps the compiler from dropping its result. The drawing benchmarks
 * share one sprite sheet and one generator of positions, so their figures can be compared.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "platform/graphics/bmp.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/jpeg.h"
#include "platform/graphics/picture.h"
#include "platform/graphics/png.h"

namespace zorbrix::platform {
namespace {

// A sprite sheet of 4 x 2 patterns of 64 x 32, a quarter of each pattern the black key (rounded
// corners and a hole, as bricks and balls have).
Picture spriteSheet() {
    Image image = makeImage(256, 64);
    for (int y = 0; y < 64; ++y) {
        for (int x = 0; x < 256; ++x) {
            const int px = x % 64;
            const int py = y % 32;
            const bool hole =
                (px < 8 && py < 8) || (px >= 56 && py >= 24) || (px >= 24 && px < 40 && py >= 8 && py < 24);
            // Opaque pixels carry 0x40 in blue, so none is black in the source image even where x
            // and y are 0. Black is left to the holes.
            image.rgb[static_cast<std::size_t>(y) * 256 + x] =
                hole
                    ? 0
                    : (static_cast<std::uint32_t>(x) << 16) | (static_cast<std::uint32_t>(y * 4) << 8) | 0x40;
        }
    }
    return Picture::FromImage(image,
                              {.patternWidth = 64, .patternHeight = 32, .transparent = true, .dither = true});
}

Image background() {
    Image image = makeImage(800, 600);
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 800; ++x) {
            // Red and green ramp up to 254 across the picture, while x ^ y puts fine texture into
            // blue. That gives the codecs something harder to compress than a flat or smooth
            // image.
            image.rgb[static_cast<std::size_t>(y) * 800 + x] =
                (static_cast<std::uint32_t>(x * 255 / 800) << 16) |
                (static_cast<std::uint32_t>(y * 255 / 600) << 8) | static_cast<std::uint32_t>((x ^ y) & 0x3F);
        }
    }
    return image;
}

struct Place {
    int x;
    int y;
    int index;
};

// Generates the same sequence on each call because the seed is fixed. The low 8 bits are shifted
// out since they repeat quickly in this kind of generator. x runs from -30 to 829 and y from -20
// to 619, so on an 800 x 600 target some patterns are clipped and a few lie wholly outside.
std::vector<Place> places(int count) {
    std::vector<Place> out;
    std::uint32_t seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int x = static_cast<int>((seed >> 8) % 860) - 30;  // some cross the edges
        seed = seed * 1103515245u + 12345u;
        const int y = static_cast<int>((seed >> 8) % 640) - 20;
        // Cycles through the 8 patterns of the sheet; index must stay within that count.
        out.push_back({x, y, i % 8});
    }
    return out;
}

// 64 x 32 patterns of the sheet blitted one by one at scattered places.
void BlitAtPlaces(benchmark::State& state, const Picture& sheet) {
    Surface16 target(800, 600);
    const auto where = places(64);
    std::size_t i = 0;
    for (auto _ : state) {
        const Place& p = where[i++ % where.size()];
        drawPattern(target, sheet, p.index, p.x, p.y);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    // Counts the full 64 x 32 area per call, clipped and keyed pixels included, so the rate is
    // nominal and not the number of pixels written.
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 64 * 32, benchmark::Counter::kIsRate);
}

void BM_KeyedPatternBlit(benchmark::State& state) {
    BlitAtPlaces(state, spriteSheet());
}
BENCHMARK(BM_KeyedPatternBlit);

void BM_OpaquePatternBlit(benchmark::State& state) {
    Picture sheet = spriteSheet();
    // With the key removed the same sheet is drawn at the same places, so the difference from the
    // keyed benchmark is the cost of skipping transparent pixels.
    sheet.ClearColourKey();
    BlitAtPlaces(state, sheet);
}
BENCHMARK(BM_OpaquePatternBlit);

// One game frame: an opaque 800 x 600 background, then 300 keyed 64 x 32 patterns.
void BM_ComposeFrame(benchmark::State& state) {
    const Picture sheet = spriteSheet();
    const Picture back = Picture::FromImage(background(), {.dither = true});
    Surface16 target(800, 600);
    const auto where = places(300);
    for (auto _ : state) {
        // Repaints the whole target first, so a frame does not depend on what the previous one
        // left behind.
        drawPattern(target, back, 0, 0, 0);
        for (const Place& p : where) {
            drawPattern(target, sheet, p.index, p.x, p.y);
        }
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.counters["frames"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ComposeFrame)->Unit(benchmark::kMicrosecond);

// A translucent 400 x 300 panel (dimmed menus) and a 256 x 64 picture fading in.
// Clearing the whole back surface, to black and to a colour whose two bytes differ, and
// making a new one.
void BM_SurfaceFill(benchmark::State& state) {
    Surface16 surface(800, 600);
    const auto colour = static_cast<Pixel16>(state.range(0));
    for (auto _ : state) {
        surface.Fill(colour);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_SurfaceFill)->Arg(0)->Arg(0x1234)->Unit(benchmark::kMicrosecond);

void BM_SurfaceMake(benchmark::State& state) {
    for (auto _ : state) {
        // Built inside the loop on purpose: the time covers allocating, initialising and freeing
        // the surface.
        Surface16 surface(800, 600);
        benchmark::DoNotOptimize(surface.Pixels().data());
    }
}
BENCHMARK(BM_SurfaceMake)->Unit(benchmark::kMicrosecond);

void BM_BlendedFill(benchmark::State& state) {
    Surface16 target(800, 600, 0x4208);
    for (auto _ : state) {
        // The rectangle spans 200 to 600 and 150 to 450, which are the 400 x 300 pixels counted
        // below. The target is not reset, so each pass blends over the result of the last.
        fillBlended(target, Rect{200, 150, 600, 450}, 0x0010, 128);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 400 * 300, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlendedFill)->Unit(benchmark::kMicrosecond);

void BM_BlendedPattern(benchmark::State& state) {
    Picture sheet = spriteSheet();
    // Makes the whole sheet a single pattern, so index 0 covers 256 x 64 and fits the destination
    // rectangle without scaling.
    sheet.SetPatternSize(256, 64);
    Surface16 target(800, 600, 0x4208);
    int alpha = 0;
    for (auto _ : state) {
        // Alpha runs from 1 to 254 and starts over. 0 and 255 are left out, as nothing would be
        // mixed at those ends.
        drawPatternBlended(target, sheet, 0, Rect{272, 268, 528, 332}, 1 + (alpha++ % 254));
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.counters["pixels"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 256 * 64, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BlendedPattern)->Unit(benchmark::kMicrosecond);

void BM_DecodeBmp800x600(benchmark::State& state) {
    const auto bytes = encodeBmp(background());
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeBmp(bytes));
    }
}
BENCHMARK(BM_DecodeBmp800x600)->Unit(benchmark::kMillisecond);

void BM_DecodeJpeg800x600(benchmark::State& state) {
    const auto bytes = encodeJpeg(background(), 90);
    // Argument 0 measures the true colour decode and 1 the decode to a palette, both from the same
    // JPEG bytes.
    const auto colours = state.range(0) != 0 ? JpegColours::Palette8 : JpegColours::TrueColour;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decodeJpeg(bytes, colours));
    }
}
BENCHMARK(BM_DecodeJpeg800x600)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SnapshotPng800x600(benchmark::State& state) {
    const Surface16 frame = toSurface16(background(), true);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = encodePng(frame).size();
        benchmark::DoNotOptimize(bytes);
    }
    // A plain counter without the rate flag: it reports the size of the last PNG, so a gain in
    // speed can be weighed against a larger file.
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SnapshotPng800x600)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace zorbrix::platform
