// Reads any bytes as the interface stream into live widgets of a kernel, then shows each form and
// draws it for a few frames with the mouse over it and its button held.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "gui/gp_form.h"
#include "gui/interfaces_stream.h"
#include "gui/interfaces_stream_handlers.h"
#include "platform/graphics/bmp.h"
#include "platform/graphics/image.h"
#include "platform/graphics/picture.h"
#include "platform/text/font_library.h"
#include "platform/video/timer_environment.h"
#include "tests/gui/gui_fixture.h"

namespace {

using namespace zorbrix;

constexpr std::uint32_t kStartTime = 10000;
constexpr int kPatternSize = 8;
constexpr int kPatterns = 12;
constexpr int kSlidePictures = 4;
// The pictures the starter forms name, held as the game holds them once loaded: small, half of
// each in the colour key, cut into two patterns.
constexpr std::string_view kFormPictures[] = {
    "Menu_Main",       "Menu_Options",  "Menu_NewGame", "Menu_Help",      "Dialog",
    "CheckBox",        "TrackBar",      "Pause",        "Button_Back",    "Button_Start",
    "Button_Exit",     "Button_Scores", "Button_Reset", "Button_Options", "Button_NewGame",
    "Button_Internet", "Button_Help",   "Button_Done",  "Button_Cancel",  "Button_Ok",
};
constexpr int kFormPatternWidth = 16;
constexpr int kFormPatternHeight = 8;
constexpr platform::Pixel16 kFormColour = 0x2104;
// The one picture only the content archive holds, so that loading one from it stays reachable.
constexpr std::string_view kArchivePicture = "Archive_Picture";
constexpr int kArchivePictureSide = 4;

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

std::vector<std::uint8_t> FormPicturesArchive() {
    ArchiveBuilder builder;
    builder.AddItem(
        kFormPictureSection, kArchivePicture,
        platform::encodeBmp(platform::makeImage(kArchivePictureSide, kArchivePictureSide, 0x00204080)));
    return builder.Build();
}

platform::Picture FormPicture() {
    platform::Surface16 pixels(kFormPatternWidth * 2, kFormPatternHeight);
    pixels.Fill(platform::Rect{0, kFormPatternHeight / 2, kFormPatternWidth * 2, kFormPatternHeight},
                kFormColour);
    platform::Picture picture(std::move(pixels), kFormPatternWidth, kFormPatternHeight);
    picture.SetColourKey(0);
    return picture;
}

// The kernel's clock, moved only by the target. The timer is never enabled, so its worker only
// waits for a signal: moving the clock does not wake it, as a clock that woke the worker at every
// step (twelve per input) cost a thread switch each.
class FuzzClock final : public platform::TimerEnvironment {
public:
    std::uint32_t Now() override { return now_.load(); }
    platform::TimerWaitResult Wait(std::uint32_t ms) override {
        std::unique_lock lock(mutex_);
        const auto signalled = [this] { return signalled_; };
        if (ms == platform::kWaitInfinite) {
            changed_.wait(lock, signalled);
        } else if (!changed_.wait_for(lock, std::chrono::milliseconds(ms), signalled)) {
            return {platform::TimerWaitResult::Kind::TimedOut, 0};
        }
        signalled_ = false;
        return {platform::TimerWaitResult::Kind::Signalled, 0};
    }
    void Signal() override {
        std::lock_guard lock(mutex_);
        signalled_ = true;
        changed_.notify_all();
    }
    void Set(std::uint32_t now) { now_.store(now); }
    void Advance(std::uint32_t ms) { now_.fetch_add(ms); }

private:
    std::atomic<std::uint32_t> now_{0};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool signalled_ = false;
};

// One kernel for the whole run, with the display and its font library, the main window's no-op
// handlers, the forms' pictures, the slides of "P" and a content archive: making a kernel (and
// its timer thread) per input was a third of the run. End puts every part an input can reach back
// as it was made, so an input does the same alone as after any other, and within the input that
// made them: what an input leaves for the next one to free counts as a leak to the fuzzer, which
// then checks the input again for leaks.
class FuzzWorld {
public:
    FuzzWorld() : archive_("forms.bif", FormPicturesArchive()) {
        display_.fonts = std::make_unique<platform::FontLibrary>();
        PublishAll(target_.handlers);
        for (int k = 0; k < kSlidePictures; ++k) {
            platform::Surface16 pixels(kPatternSize * kPatterns, kPatternSize);
            for (int p = 0; p < kPatterns; ++p) {
                pixels.Fill(platform::Rect{p * kPatternSize, 0, (p + 1) * kPatternSize, kPatternSize},
                            testing::GuiWorld::PatternColour(p));
            }
            pictures_.emplace_back("P" + std::to_string(k),
                                   platform::Picture(std::move(pixels), kPatternSize, kPatternSize));
        }
        for (std::string_view name : kFormPictures) {
            pictures_.emplace_back(std::string(name), FormPicture());
        }
        auto clock = std::make_unique<FuzzClock>();
        clock_ = clock.get();
        TKernelDevices devices;
        devices.Display = &display_;
        devices.TimerEnvironment = std::move(clock);
        kernel_ = std::make_unique<TGPKernel>(std::move(devices));
        kernel_->SetContentArchive(&archive_);
        End();
    }

    // Back to the state of the kernel as made: what the input left goes first, its widgets after
    // everything that names them.
    void End() {
        TGPKernel& k = *kernel_;
        k.ActiveForm = nullptr;
        k.FocusControl = nullptr;
        k.SetRules(nullptr);
        auto m = std::make_unique<testing::GuiMouse>(k);
        mouse_ = m.get();
        k.SetMouse(std::move(m));
        k.FreeWidgets();
        RulesOf(k);
        k.Condition = ck_Play;
        for (int i = 0; i < 2; ++i) {
            k.SetMouseX(0);
            k.SetMouseY(0);
        }
        // The registry only grows and its pictures are never changed: while an input added
        // none, it still holds the pictures as made, and copying them anew was a tenth of the run.
        if (k.FormImages().Count() != pictures_.size()) {
            k.FormImages().Clear();
            for (const auto& [name, picture] : pictures_) {
                k.FormImages().Add(name, picture);
            }
        }
        clock_->Set(kStartTime);
        display_.cursorX = 0;
        display_.cursorY = 0;
        display_.cursorMoves = 0;
    }

    void Advance(std::uint32_t ms) { clock_->Advance(ms); }
    void PointAt(std::int32_t x, std::int32_t y) {
        kernel_->SetMouseX(x);
        kernel_->SetMouseY(y);
    }
    void Frame() {
        kernel_->MoveForms();
        kernel_->Draw();
        kernel_->RunCommands();
    }

    TGPKernel& Kernel() { return *kernel_; }
    testing::GuiMouse& Mouse() { return *mouse_; }
    testing::GuiTarget& Target() { return target_; }

private:
    testing::GuiDisplay display_;
    testing::GuiTarget target_;
    TGPResource archive_;
    std::vector<std::pair<std::string, platform::Picture>> pictures_;
    FuzzClock* clock_ = nullptr;
    std::unique_ptr<TGPKernel> kernel_;
    testing::GuiMouse* mouse_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzWorld world;
    // Whatever way the input ends, the world is reset before the next one.
    struct EndGuard {
        FuzzWorld& world;
        ~EndGuard() { world.End(); }
    } guard{world};
    TGPKernel& kernel = world.Kernel();
    TMissionStream stream("fuzz.gpi", std::vector<std::uint8_t>(data, data + size));
    std::vector<TGPInterface*> roots;
    try {
        TStreamHeader header = TStreamHeader::Make(1);
        TBaseInterfacesStream reader("fuzz.gpi", 0, header, &kernel, &world.Target(), &stream);
        roots = reader.RootWidgets;
        reader.WriteBack();
    } catch (const Exception&) {
        // A refused stream keeps the widgets made so far; they must still draw and go safely.
        for (std::int32_t i = 0; i < kernel.WidgetCount(); ++i) {
            roots.push_back(dynamic_cast<TGPInterface*>(kernel.WidgetAt(i)));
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
                world.Mouse().down = f == 1;
                world.Advance(700);
                world.Frame();
            }
            widget->Hide();
            kernel.RunCommands();
        } catch (const std::exception&) {
            // Drawing may refuse data (a slide that cannot load, a range error); it must not crash.
        }
    }
    return 0;
}
