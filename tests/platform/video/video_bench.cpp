#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "game/demo/demo_scene.h"
#include "platform/text/font_library.h"
#include "platform/video/back_to_back_driver.h"
#include "platform/video/headless_video.h"
#include "platform/video/input_script.h"
#include "platform/video/sdl_video.h"

namespace zorbrix::platform {
namespace {

Surface16 card() {
    Surface16 s(800, 600);
    for (int y = 0; y < 600; ++y) {
        auto row = s.row(y);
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
        video.present(frame);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 2);
}
BENCHMARK(HeadlessPresent);

// The whole SDL path (texture upload, letterboxed copy, page flip) on the video driver in
// SDL_VIDEODRIVER, the dummy one when unset: no display is needed.
void SdlPresent(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    VideoOptions options;
    options.fullScreen = false;
    std::unique_ptr<SdlVideo> video;
    try {
        video = std::make_unique<SdlVideo>(options);
    } catch (const VideoError& e) {
        state.SkipWithError(e.what());
        return;
    }
    const Surface16 frame = card();
    PlatformEvents events;
    for (auto _ : state) {
        video->present(frame);
        video->pollEvents(events);
        events.clear();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel(std::string(getenv("SDL_VIDEODRIVER")));
}
BENCHMARK(SdlPresent);

// One tick handed from the timer's thread to this one and back, on virtual time.
void TimerHandover(benchmark::State& state) {
    BackToBackDriver driver;
    std::uint64_t ticks = 0;
    driver.timer().setInterval(22);
    driver.timer().setOnTimer([&](TGPTimer&) { ++ticks; });
    driver.timer().setEnabled(true);
    driver.timer().restart();
    for (auto _ : state) {
        driver.run(1);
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
        scene.draw(target, ++tick, input);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(DemoSceneFrame);

}  // namespace
}  // namespace zorbrix::platform
