#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/demo/demo_scene.h"
#include "platform/text/font_library.h"
#include "platform/video/back_to_back_driver.h"
#include "platform/video/frame_changes.h"
#include "platform/video/headless_video.h"
#include "platform/video/input_script.h"
#include "platform/video/scaled_presenter.h"
#include "platform/video/sdl_video.h"

namespace zorbrix::platform {
namespace {

Surface16 card() {
    Surface16 s(800, 600);
    for (int y = 0; y < 600; ++y) {
        auto row = s.Row(y);
        for (int x = 0; x < 800; ++x) {
            row[static_cast<std::size_t>(x)] = static_cast<Pixel16>(x * 37 + y * 11);
        }
    }
    return s;
}

void HeadlessPresent(benchmark::State& state) {
    VideoOptions options;
    options.backend = VideoOptions::Backend::Headless;
    HeadlessVideo video(options);
    const Surface16 frame = card();
    for (auto _ : state) {
        video.Present(frame);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}
BENCHMARK(HeadlessPresent);

// Frames for the SDL paths: "full" alternates two cards that differ in every pixel, "dirty"
// plays the demo scene (sprites and texts move over a still backdrop), "still" shows one frame.
enum FrameKind { kFull, kDirty, kStill };

void SdlPresent(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    VideoOptions options;
    options.fullScreen = false;
    options.present = state.range(0) == 0 ? PresentChoice::Software : PresentChoice::Renderer;
    std::unique_ptr<SdlVideo> video;
    try {
        video = std::make_unique<SdlVideo>(options);
    } catch (const VideoError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const auto kind = static_cast<FrameKind>(state.range(1));
    const Surface16 cards[2] = {card(), Surface16(800, 600, 0x1234)};
    FontLibrary fonts;
    demo::DemoScene scene(&fonts);
    Surface16 target(800, 600);
    demo::DemoInput input;
    std::uint32_t tick = 0;
    // The scene is drawn outside the timing: only the present is measured.
    PlatformEvents events;
    long long area = 0;
    for (auto _ : state) {
        const Surface16* frame = &cards[0];
        if (kind == kFull) {
            frame = &cards[tick % 2];
        } else if (kind == kDirty) {
            state.PauseTiming();
            input.mouseX = static_cast<int>(tick * 7 % 800);
            scene.Draw(target, tick, input);
            state.ResumeTiming();
            frame = &target;
        }
        ++tick;
        video->Present(*frame);
        for (const Rect& r : video->LastPresentedRects()) {
            area += static_cast<long long>(r.Width()) * r.Height();
        }
        video->PollEvents(events);
        events.clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["sent_px"] =
        benchmark::Counter(static_cast<double>(area) / static_cast<double>(state.iterations()));
    state.SetLabel(std::string(getenv("SDL_VIDEODRIVER")) + " " + std::string(video->PresentPath()) + " " +
                   (kind == kFull    ? "full"
                    : kind == kDirty ? "dirty"
                                     : "still"));
}
BENCHMARK(SdlPresent)->ArgsProduct({{0, 1}, {kFull, kDirty, kStill}});

// The software path's conversion alone, whole frames into a display of the given width (the
// height follows at 16:9, or 4:3 at 800).
void ScaledPresentFull(benchmark::State& state) {
    const int w = static_cast<int>(state.range(0));
    const int h = w == 800 ? 600 : w * 9 / 16;
    std::vector<std::uint32_t> display(static_cast<std::size_t>(w) * h);
    ScaledPresenter presenter;
    presenter.SetTarget(reinterpret_cast<std::uint8_t*>(display.data()), w, h, w * 4, TargetFormat{}, 800,
                        600);
    const Surface16 frame = card();
    std::vector<Rect> written;
    for (auto _ : state) {
        written.clear();
        presenter.PresentFull(frame, written);
        benchmark::DoNotOptimize(display.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(ScaledPresentFull)->Arg(800)->Arg(1920);

// Two frames of the demo scene a tick apart.
std::pair<Surface16, Surface16> DemoFramesATickApart() {
    FontLibrary fonts;
    demo::DemoScene scene(&fonts);
    Surface16 a(800, 600);
    Surface16 b(800, 600);
    demo::DemoInput input;
    scene.Draw(a, 10, input);
    scene.Draw(b, 11, input);
    return {std::move(a), std::move(b)};
}

// Finding what changed between two demo frames a tick apart.
void FrameChangesFind(benchmark::State& state) {
    const auto [a, b] = DemoFramesATickApart();
    FrameChanges changes;
    for (auto _ : state) {
        changes.Find(a, b);
        benchmark::DoNotOptimize(changes.Rects().data());
    }
    state.counters["rects"] = static_cast<double>(changes.Rects().size());
    state.counters["area_px"] = static_cast<double>(changes.Area());
}
BENCHMARK(FrameChangesFind);

// The same two frames when the parts drawn are known (the static layer's frames): only the
// drawn tiles are compared.
void FrameChangesFindWithin(benchmark::State& state) {
    const auto [a, b] = DemoFramesATickApart();
    FrameChanges found;
    found.Find(a, b);
    const std::vector<Rect> drawn(found.Rects().begin(), found.Rects().end());
    FrameChanges changes;
    for (auto _ : state) {
        changes.FindWithin(a, b, drawn);
        benchmark::DoNotOptimize(changes.Rects().data());
    }
    state.counters["area_px"] = static_cast<double>(changes.Area());
}
BENCHMARK(FrameChangesFindWithin);

// One tick handed from the timer's thread to this one and back, on virtual time.
void TimerHandover(benchmark::State& state) {
    BackToBackDriver driver;
    std::uint64_t ticks = 0;
    driver.Timer().SetInterval(22);
    driver.Timer().SetOnTimer([&](TGPTimer&) { ++ticks; });
    driver.Timer().SetEnabled(true);
    driver.Timer().Restart();
    for (auto _ : state) {
        driver.Run(1);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(ticks));
}
BENCHMARK(TimerHandover);

void InputScriptParse(benchmark::State& state) {
    std::string text;
    for (int i = 0; i < 10000; ++i) {
        text += std::to_string(i) + " mouse-move " + std::to_string(i % 800) + " " + std::to_string(i % 600) +
                "\n";
        text += std::to_string(i) + " key-down 37 1 0\n";
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(parseInputScript(text));
    }
    state.SetItemsProcessed(state.iterations() * 20000);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(InputScriptParse);

// A frame of the demo scene: backdrop, 60 keyed gems, balls, blends and eleven texts.
void DemoSceneFrame(benchmark::State& state) {
    FontLibrary fonts;
    demo::DemoScene scene(&fonts);
    Surface16 target(800, 600);
    demo::DemoInput input;
    input.keysHeld = {37, 32};
    std::uint32_t tick = 0;
    for (auto _ : state) {
        scene.Draw(target, ++tick, input);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DemoSceneFrame);

}  // namespace
}  // namespace zorbrix::platform
