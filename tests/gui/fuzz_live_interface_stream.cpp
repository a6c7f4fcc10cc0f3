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

platform::FontLibrary& SharedFonts() {
    static platform::FontLibrary fonts;
    return fonts;
}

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    testing::GuiWorld world;
    // One font library for every input: starting fontconfig per input would be most of the run.
    world.display.fonts.reset(&SharedFonts());
    struct GiveBack {
        testing::GuiDisplay& display;
        ~GiveBack() { (void)display.fonts.release(); }
    } giveBack{world.display};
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
