/*
 * Times the loading of the starter content's forms from bytes held in memory. The archive is
 * opened once to copy out the form data, and one set of empty handlers is published for all
 * rounds. Each round then builds its own kernel and stream with the clock stopped and times the
 * reader's constructor, which does the whole load. Without the content archive the benchmark is
 * skipped with an error.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "gui/interfaces_stream.h"
#include "gui/interfaces_stream_handlers.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

using testing::GuiTarget;
using testing::GuiWorld;

// The starter content's interface stream, or nothing outside a build.
std::vector<std::uint8_t> StarterForms() {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    const std::string path = std::string(bin != nullptr ? bin : "build/bin") + "/Resource/Demo2.bif";
    try {
        TGPResource archive(path, FileMode::fmShareDenyNone);
        if (archive.ReadStatus() != 0 || !archive.SeekItem("Forms", "GPInterface")) {
            return {};
        }
        // The copy runs from the item's start to the end of the archive, not of the item. The
        // reader stops by itself, and its final position tells how much was used.
        const std::size_t start = archive.Position();
        return {archive.Bytes().begin() + static_cast<std::ptrdiff_t>(start), archive.Bytes().end()};
    } catch (const std::exception&) {
        return {};
    }
}

// A handler has to be published with the signature its name calls for; names of no special shape
// get the plain notify event.
void PublishAll(GuiTarget& target) {
    for (std::string_view name : kPublishedHandlerNames) {
        switch (HandlerShapeOf(name)) {
            case HandlerShape::InputKeys:
                target.handlers.Publish(name, TDXKeyDown([](TGPStructure&, std::uint32_t&) {}));
                break;
            case HandlerShape::ControlKey:
                target.handlers.Publish(name,
                                        TGPKeyEvent([](TGPStructure&, std::int16_t&, std::uint32_t) {}));
                break;
            case HandlerShape::Notify:
            case HandlerShape::Other:
                target.handlers.Publish(name, TNotifyEvent([](TGPStructure&) {}));
                break;
        }
    }
}

// Start-up: every form of the starter content read into live widgets of a fresh kernel, with
// every event bound by name (the kernel's creation is outside the timing).
void BM_ReadStarterForms(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = StarterForms();
    if (bytes.empty()) {
        state.SkipWithError("no Resource/Demo2.bif: set ZORBRIX_BIN_DIR to the build's bin folder");
        return;
    }
    GuiTarget target;
    PublishAll(target);
    std::size_t widgets = 0;
    std::size_t consumed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<GuiWorld>();
        // A load moves the stream to its end position and leaves its widgets in the kernel, so
        // both have to be new in each round.
        TMissionStream stream("forms", bytes);
        state.ResumeTiming();
        TStreamHeader header = TStreamHeader::Make(1);
        TBaseInterfacesStream reader("", 0, header, world->kernel.get(), &target, &stream);
        widgets = reader.RootWidgets.size();
        consumed = stream.Position();
        benchmark::DoNotOptimize(widgets);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["forms"] = static_cast<double>(widgets);
    // Every round reads the same bytes, so the last round's count stands for all.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * consumed));
}
BENCHMARK(BM_ReadStarterForms)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zorbrix
