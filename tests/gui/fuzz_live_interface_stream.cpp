// Reads any bytes as the interface stream into live widgets of a kernel, then shows each form and
// draws it for a few frames with the mouse over it and its button held.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/stream_errors.h"
#include "gui/gp_form.h"
#include "gui/interfaces_stream.h"
#include "gui/interfaces_stream_handlers.h"
#include "platform/graphics/picture.h"
#include "platform/text/font_library.h"
#include "tests/gui/gui_fixture.h"

namespace {

using namespace zorbrix;

void PublishAll(THandlerTable& table) {
    for (std::string_view name : kPublishedHandlerNames) {
        switch (HandlerShapeOf(name)) {
            case HandlerShape::InputKeys:
                table.Publish(name, TDXKeyDown([](TGPStructure&, std::uint32_t&) {}));
                break;
            case HandlerShape::ControlKey:
                table.Publish(name, TGPKeyEvent([](TGPStructure&, std::int16_t&, std::uint32_t) {}));
                break;
            case HandlerShape::Notify:
            case HandlerShape::Other:
                table.Publish(name, TNotifyEvent([](TGPStructure&) {}));
                break;
        }
    }
}

// The test world's kernel, mouse and clock around one display for every input: making its
// 800 x 600 back surface per input was most of the run. What an input leaves drawn is drawn over.
struct FuzzWorld {
    FuzzWorld() {
        static testing::GuiDisplay display = [] {
            testing::GuiDisplay made;
            // One font library for every input: starting fontconfig per input would be most of the run.
            made.fonts = std::make_unique<platform::FontLibrary>();
            return made;
        }();
        auto environment = std::make_unique<testing::FakeTimerEnvironment>(10000);
        clock = environment.get();
        TKernelDevices devices;
        devices.Display = &display;
        devices.TimerEnvironment = std::move(environment);
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        RulesOf(*kernel);
        auto m = std::make_unique<testing::GuiMouse>(*kernel);
        mouse = m.get();
        kernel->SetMouse(std::move(m));
    }
    void Advance(std::uint32_t ms) { clock->Advance(ms); }
    void PointAt(std::int32_t x, std::int32_t y) {
        kernel->SetMouseX(x);
        kernel->SetMouseY(y);
    }
    void Frame() {
        kernel->MoveForms();
        kernel->Draw();
        kernel->RunCommands();
    }
    void AddPicture(const std::string& name, int w, int h, int count) {
        platform::Surface16 pixels(w * count, h);
        for (int k = 0; k < count; ++k) {
            pixels.Fill(platform::Rect{k * w, 0, (k + 1) * w, h}, testing::GuiWorld::PatternColour(k));
        }
        kernel->FormImages().Add(name, platform::Picture(std::move(pixels), w, h));
    }

    testing::FakeTimerEnvironment* clock = nullptr;
    std::unique_ptr<TGPKernel> kernel;
    testing::GuiMouse* mouse = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzWorld world;
    // The pictures the seeds name, and the slides of "P".
    for (int k = 0; k < 4; ++k) {
        world.AddPicture("P" + std::to_string(k), 8, 8, 12);
    }
    testing::GuiTarget target;
    PublishAll(target.handlers);
    TMissionStream stream("fuzz.gpi", std::vector<std::uint8_t>(data, data + size));
    std::vector<TGPInterface*> roots;
    try {
        TStreamHeader header = TStreamHeader::Make(1);
        TBaseInterfacesStream reader("fuzz.gpi", 0, header, world.kernel.get(), &target, &stream);
        roots = reader.RootWidgets;
        reader.WriteBack();
    } catch (const Exception&) {
        // A refused stream keeps the widgets made so far; they must still draw and go safely.
        for (std::int32_t i = 0; i < world.kernel->WidgetCount(); ++i) {
            roots.push_back(dynamic_cast<TGPInterface*>(world.kernel->WidgetAt(i)));
        }
    }
    int shown = 0;
    for (TGPInterface* widget : roots) {
        if (widget == nullptr || shown >= 4) {
            continue;
        }
        ++shown;
        try {
            widget->ShowMain(nullptr);
            for (int f = 0; f < 3; ++f) {
                world.PointAt(widget->Left + 4 + f, widget->Top + 4);
                world.mouse->down = f == 1;
                world.Advance(700);
                world.Frame();
            }
            widget->Hide();
            world.kernel->RunCommands();
        } catch (const std::exception&) {
            // Drawing may refuse data (a slide that cannot load, a range error); it must not crash.
        }
    }
    return 0;
}
