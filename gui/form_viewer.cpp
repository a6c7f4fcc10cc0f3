/*
 * A command-line viewer for the forms in a content archive. FormViewerMain parses the arguments
 * and calls RunFormViewer, which opens the archive, builds a display and a kernel, reads the
 * interface stream and collects the wanted forms. RunWindow then steps through them by key, driven
 * by the kernel's timer, while RunHeadless draws each in turn and saves it as PNG. Both draw
 * through FormStepper::DrawFrame. Errors go to `err`, with exit code 64 for bad arguments and 1
 * for a failed run.
 */
#include "gui/form_viewer.h"

#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_header.h"
#include "gui/gp_controls.h"
#include "gui/gp_form.h"
#include "gui/gp_label.h"
#include "gui/handler_table.h"
#include "gui/interfaces_stream.h"
#include "gui/interfaces_stream_handlers.h"
#include "platform/graphics/png.h"
#include "platform/graphics/surface16.h"
#include "platform/system/utilities.h"
#include "platform/text/font_library.h"
#include "platform/video/frame_loop.h"
#include "platform/video/input_journal.h"
#include "platform/video/timer_environment.h"
#include "platform/video/video_backend.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {

namespace {

constexpr std::string_view kUsage =
    "usage: zorbrix-view --forms ARCHIVE.bif [--form NAME] [--window | --headless --snapshot-dir DIR]\n"
    "                    [--present software|renderer]\n"
    "  Shows each top-level form of the archive's interface stream: in a window (PageDown and\n"
    "  PageUp step through the forms, Escape ends), or headless, writing DIR/<form name>.png.\n"
    "  --present software|renderer\n"
    "                how the window shows its frames: SDL's window surface or a renderer\n"
    "                (default: ZORBRIX_PRESENT, else chosen by the display)\n";

constexpr std::int32_t kSurfaceWidth = 800;
constexpr std::int32_t kSurfaceHeight = 600;

// The back surface, its text canvas and, in a window, the video backend that shows it.
class ViewerDisplay : public IKernelDisplay {
public:
    // `video` is borrowed and null in a headless run; Flip then does nothing and cursor moves are
    // only remembered.
    ViewerDisplay(platform::VideoBackend* video, const std::string& fontFolder)
        : video_(video), surface_(kSurfaceWidth, kSurfaceHeight) {
        fonts_.AddFontFolder(fontFolder);
    }
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override {
        if (video_ != nullptr) {
            video_->Present(surface_);
        }
    }
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX_;
        y = cursorY_;
    }
    // The stored position is the last one set through here. Movements of the real mouse don't
    // reach it; RunWindow passes those straight to the kernel.
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {
        cursorX_ = x;
        cursorY_ = y;
        if (video_ != nullptr) {
            video_->WarpMouse(x, y);
        }
    }
    platform::FontLibrary* TextFonts() override { return &fonts_; }

private:
    platform::VideoBackend* video_;
    platform::Surface16 surface_;
    platform::FontLibrary fonts_;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
};

// The pointer of a window run: the system cursor is the picture, this keeps what the widgets'
// hot widget rule asks of the kernel's mouse.
class ViewerPointer : public TGPStructure, public IKernelMouse {
public:
    explicit ViewerPointer(TGPKernel& kernel) : TGPStructure(&kernel, 0) {}
    void SuspendHover() override { suspended_ = true; }
    void ResumeHover() override { suspended_ = false; }
    TGPStructure* HotWidget() const override { return hot_; }
    void SetHotWidget(TGPStructure* widget) override { hot_ = widget; }
    bool HoverSuspended() const override { return suspended_; }
    bool ButtonDown() const override { return down_; }
    void SetButtonDown(bool down) override { down_ = down; }

private:
    TGPStructure* hot_ = nullptr;
    bool suspended_ = false;
    bool down_ = false;
};

// Publishes every handler the game publishes; each reports itself with its sender.
class ViewerTarget : public IEventTarget {
public:
    explicit ViewerTarget(std::ostream& out) {
        for (std::string_view name : kPublishedHandlerNames) {
            const std::string n(name);
            // The handlers keep `this` and a reference to `out`, so the target must stay in place
            // and the stream must outlive it. The name is copied into each handler.
            auto say = [this, &out, n](TGPStructure& sender) {
                // Handlers of every frame (OnGPMove, a held button) report once per run of calls.
                std::string line = n + " (" + sender.Name + ")";
                // `last_` is shared by all handlers, so only an unbroken run of the same line is
                // cut to one. Two handlers that take turns every frame still print each time.
                if (line != last_) {
                    out << line << '\n';
                    last_ = std::move(line);
                }
            };
            switch (HandlerShapeOf(name)) {
                case HandlerShape::InputKeys:
                    handlers_.Publish(name, TDXKeyDown([say](TGPStructure& s, std::uint32_t& keys) {
                                          // A call with no key set is left out of the report;
                                          // `keys` itself is passed on unchanged.
                                          if (keys != 0) {
                                              say(s);
                                          }
                                      }));
                    break;
                case HandlerShape::ControlKey:
                    handlers_.Publish(
                        name, TGPKeyEvent([say](TGPStructure& s, std::int16_t&, std::uint32_t) { say(s); }));
                    break;
                case HandlerShape::Notify:
                case HandlerShape::Other:
                    handlers_.Publish(name, TNotifyEvent(say));
                    break;
            }
        }
    }
    const THandlerTable& PublishedHandlers() const override { return handlers_; }

private:
    THandlerTable handlers_;
    std::string last_;
};

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // above 127 can have.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

bool WritePng(const std::string& file, const platform::Surface16& frame) {
    const std::vector<std::uint8_t> png = platform::encodePng(frame);
    // Binary mode keeps newline bytes in the PNG data from being translated on Windows. A file
    // that can't be opened leaves the stream failed, so the result is false.
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

// Shows the forms of the list one at a time.
class FormStepper {
public:
    // The forms are borrowed and the list must not be empty: Current indexes it unchecked and Step
    // divides by its size. RunFormViewer returns early when no form was found.
    FormStepper(TGPKernel& kernel, std::vector<TGPForm*> forms) : kernel_(kernel), forms_(std::move(forms)) {}

    std::size_t Count() const { return forms_.size(); }
    std::size_t Index() const { return index_; }
    TGPForm& Current() const { return *forms_[index_]; }

    // Hides the form shown before, so that one at most is up through this class. With a single
    // form, a step hides it and shows it again. `index_` is set before ShowMain, so if that
    // throws, Current already names the form at fault.
    void Show(std::size_t index) {
        if (shown_ != nullptr) {
            shown_->Hide();
        }
        index_ = index;
        shown_ = forms_[index];
        shown_->ShowMain(nullptr);
    }
    void Step(int by) {
        const auto n = static_cast<std::ptrdiff_t>(forms_.size());
        // Wraps round in both directions. With 3 forms, a step of -1 from index 0 gives -1 % 3 =
        // -1, then (-1 + 3) % 3 = 2; a step of 1 from index 2 gives 0. The arithmetic is signed
        // because an unsigned index would wrap to a huge number below zero.
        Show(static_cast<std::size_t>(((static_cast<std::ptrdiff_t>(index_) + by) % n + n) % n));
    }
    // One frame of the forms as the kernel draws them, on a cleared surface.
    void DrawFrame() {
        // The surface is cleared before each draw so that nothing of the previous form or frame
        // stays on it. Commands run last, so what they change is drawn from the next frame on.
        kernel_.MoveForms();
        if (platform::Surface16* surface = kernel_.Surface()) {
            surface->Fill(0);
        }
        kernel_.Draw();
        kernel_.RunCommands();
    }

private:
    TGPKernel& kernel_;
    std::vector<TGPForm*> forms_;
    std::size_t index_ = 0;
    TGPForm* shown_ = nullptr;
};

// What an author would miss on the picture: a label whose text has no room is never drawn, a
// disabled button never reacts.
void ReportUnseenLabels(const TGPStructure& widget, const std::string& path, std::ostream& out) {
    // Walks the tree depth first and reports each child before its own children. The path grows by
    // one name a level, such as "Main/Panel/Title", so that a note can be traced to its widget.
    // The root passed in isn't checked itself.
    for (std::int32_t i = 0; i < widget.WidgetCount(); ++i) {
        const TGPStructure* child = widget.WidgetAt(i);
        const std::string at = path + "/" + child->Name;
        if (const auto* label = dynamic_cast<const TGPLabel*>(child);
            label != nullptr && !label->Text.empty() &&
            (label->PatternWidth <= 0 || label->PatternHeight <= 0)) {
            out << "note: label " << at << " has text but no PatternWidth x PatternHeight to draw it in\n";
        }
        if (const auto* button = dynamic_cast<const TGPButton*>(child);
            button != nullptr && !button->Enabled) {
            out << "note: " << button->ClassName() << " " << at
                << " is not Enabled: it draws its disabled picture "
                << "and takes no clicks until the game enables it\n";
        }
        ReportUnseenLabels(*child, at, out);
    }
}

int RunHeadless(TGPKernel& kernel, FormStepper& forms, const FormViewerOptions& options, std::ostream& out,
                std::ostream& err) {
    std::error_code ec;
    // The error code is not examined here: if the folder can't be made, the first WritePng fails
    // and reports the file.
    std::filesystem::create_directories(options.snapshotDir, ec);
    for (std::size_t i = 0; i < forms.Count(); ++i) {
        forms.Show(i);
        // The frames are drawn back to back without the kernel's timer. More than one lets changes
        // made by commands in one frame reach the picture in a later one; with 0 the surface is
        // saved as it stands.
        for (std::uint32_t f = 0; f < options.frames; ++f) {
            forms.DrawFrame();
        }
        const std::string file =
            platform::PathJoin(options.snapshotDir, SnapshotFileName(forms.Current().Name, i) + ".png");
        // The first failure ends the run; pictures written before it stay in the folder.
        if (kernel.Surface() == nullptr || !WritePng(file, *kernel.Surface())) {
            err << "zorbrix-view: cannot write " << file << '\n';
            return 1;
        }
        out << "form " << forms.Current().Name << ": " << file << '\n';
        ReportUnseenLabels(forms.Current(), forms.Current().Name, out);
    }
    return 0;
}

int RunWindow(TGPKernel& kernel, platform::VideoBackend& video, FormStepper& forms, std::ostream& out) {
    auto pointer = std::make_unique<ViewerPointer>(kernel);
    // The reference is taken before the move, which empties `pointer`. The timer callback uses it
    // to pass on the button state while the kernel holds the object.
    ViewerPointer& mouse = *pointer;
    kernel.SetMouse(std::move(pointer));
    platform::InputJournal journal;
    platform::FrameLoop loop(video, journal, kernel.Timer());
    std::uint32_t tick = 0;
    // Count is one past the last valid index, so the first tick always differs and announces the
    // first form.
    std::size_t announced = forms.Count();
    // One tick in order: keys and clicks from the journal, the announcement, the mouse state, then
    // the frame and its display. The callback holds this function's locals by reference, so it
    // must not fire after the return; the timer is switched off once the loop ends.
    kernel.Timer().SetOnTimer([&](TGPTimer&) {
        bool pressed = false;
        for (const platform::InputEvent& e : journal.BeginTick(++tick)) {
            if (e.kind == platform::InputEvent::Kind::MouseDown &&
                e.code == static_cast<int>(platform::MouseButton::Left)) {
                // A click shorter than a tick still counts as held for this one.
                pressed = true;
            }
            if (e.kind != platform::InputEvent::Kind::KeyDown) {
                continue;
            }
            // Each key press in the tick takes a step of its own, but only the form reached at the
            // end is announced. Escape asks the loop to end, and the rest of this tick still runs.
            if (e.code == platform::vk::Next) {
                forms.Step(1);
            } else if (e.code == platform::vk::Prior) {
                forms.Step(-1);
            } else if (e.code == platform::vk::Escape) {
                loop.Quit();
            }
        }
        if (announced != forms.Index()) {
            announced = forms.Index();
            out << "showing form " << forms.Current().Name << " (" << announced + 1 << " of " << forms.Count()
                << ")\n";
        }
        // The kernel gets the position and button before the frame is drawn, so the widgets work
        // with this tick's mouse and not the last one's.
        const platform::InputState& state = journal.State();
        kernel.SetMouseX(state.MouseX());
        kernel.SetMouseY(state.MouseY());
        mouse.SetButtonDown(pressed || state.MouseButtonHeld(platform::MouseButton::Left));
        forms.DrawFrame();
        if (kernel.Display() != nullptr) {
            kernel.Display()->Flip();
        }
    });
    // Enabled only now that the callback and the pointer are in place. Run returns after Quit.
    kernel.Timer().SetEnabled(true);
    loop.Run();
    kernel.Timer().SetEnabled(false);
    return 0;
}

}  // namespace

std::string_view FormViewerUsage() {
    return kUsage;
}

// Returns the error text, or nullopt when the arguments fit together. After an error `options` may
// be partly filled and shouldn't be used. When an option is given twice, the later value wins.
std::optional<std::string> ParseFormViewerArguments(std::span<const std::string_view> args,
                                                    FormViewerOptions& options) {
    // Needed only to detect a clash with --window; a run without --window is headless whether or
    // not this was given.
    bool headless = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&](std::string& into) -> std::optional<std::string> {
            // A missing or empty next word is an error; any other is taken as the value, even one
            // that starts with a dash. Moving `i` on keeps the loop from reading it again as an
            // argument.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                return std::string(arg) + " needs a value";
            }
            into = std::string(args[++i]);
            return std::nullopt;
        };
        if (arg == "--form") {
            if (auto e = value(options.form)) {
                return e;
            }
        } else if (arg == "--snapshot-dir") {
            if (auto e = value(options.snapshotDir)) {
                return e;
            }
        } else if (arg == "--present") {
            std::string path;
            if (auto e = value(path)) {
                return e;
            }
            const auto choice = platform::parsePresentChoice(path);
            if (!choice) {
                return std::string("--present takes software or renderer");
            }
            options.present = *choice;
        } else if (arg == "--window") {
            options.window = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (!arg.empty() && arg[0] != '-' && options.archive.empty()) {
            options.archive = std::string(arg);
        } else {
            return "unknown argument \"" + std::string(arg) + "\"";
        }
    }
    // The combinations are checked after the loop, so the order of the arguments doesn't matter.
    if (options.archive.empty()) {
        return std::string("--forms needs the content archive (ARCHIVE.bif)");
    }
    if (options.window && headless) {
        return std::string("--window and --headless exclude each other");
    }
    if (!options.window && options.snapshotDir.empty()) {
        return std::string("a headless run needs --snapshot-dir DIR (or give --window)");
    }
    if (options.window && !options.snapshotDir.empty()) {
        return std::string("--snapshot-dir belongs to a headless run");
    }
    if (!options.window && options.present != platform::PresentChoice::Auto) {
        return std::string("--present chooses how a window shows its frames; give --window");
    }
    return std::nullopt;
}

// Gives a name without folder or extension. Characters other than letters, digits, "_" and "-"
// become "_", so "Main/Menu 1" gives "Main_Menu_1" and a slash can't point to another folder. A
// nameless form at index 2 becomes "form3".
std::string SnapshotFileName(std::string_view formName, std::size_t index) {
    if (formName.empty()) {
        return "form" + std::to_string(index + 1);
    }
    std::string name(formName);
    for (char& c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '_' && c != '-') {
            c = '_';
        }
    }
    return name;
}

// `args` must not include the program's own name, since the parser would take it for the archive.
// --help is looked for first, so it works even beside arguments that would be refused.
int FormViewerMain(std::span<const char* const> args, std::ostream& out, std::ostream& err) {
    std::vector<std::string_view> words(args.begin(), args.end());
    for (std::string_view w : words) {
        if (w == "--help") {
            out << kUsage;
            return 0;
        }
    }
    FormViewerOptions options;
    if (const auto error = ParseFormViewerArguments(words, options)) {
        err << "zorbrix-view: " << *error << '\n' << kUsage;
        return 64;
    }
    try {
        return RunFormViewer(options, out, err);
    } catch (const std::exception& e) {
        err << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
}

int RunFormViewer(const FormViewerOptions& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<TGPResource> archive;
    try {
        archive = std::make_unique<TGPResource>(options.archive, FileMode::fmShareDenyNone);
    } catch (const std::exception& e) {
        err << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
    // Opening can fail in two ways, by an exception or by a non-zero status, and both end the run
    // here.
    if (archive->ReadStatus() != 0) {
        err << "zorbrix-view: " << options.archive << " is not a readable archive\n";
        return 1;
    }
    // Checked before the video backend is created, so an archive without forms never opens a
    // window.
    if (!archive->SeekItem("Forms", "GPInterface")) {
        err << "zorbrix-view: " << options.archive << " holds no forms (\"Forms\"/\"GPInterface\")\n";
        return 1;
    }

    std::unique_ptr<platform::VideoBackend> video;
    if (options.window) {
        platform::VideoOptions videoOptions;
        videoOptions.backend = platform::VideoOptions::Backend::Sdl;
        videoOptions.fullScreen = false;
        videoOptions.title = "zorbrix-view: " + options.archive;
        videoOptions.present = options.present;
        try {
            video = platform::createVideoBackend(videoOptions);
        } catch (const std::exception& e) {
            err << "zorbrix-view: no window: " << e.what() << '\n';
            return 1;
        }
        err << "zorbrix-view: presenting through " << video->PresentPath() << '\n';
    }
    const std::string resourceDir = platform::FolderOf(options.archive);
    ViewerDisplay display(video.get(), platform::PathJoin(resourceDir, "Fonts"));
    // The kernel gets plain pointers to the display and the archive, so both are declared before
    // it and outlive it.
    TKernelDevices devices;
    devices.Display = &display;
    if (!options.window) {
        // Only a headless run replaces the timer environment; with a window the field keeps its
        // default.
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    }
    auto kernel = std::make_unique<TGPKernel>(std::move(devices));
    // Forms show and hide through the command line of the kernel's rules.
    RulesOf(*kernel);
    kernel->SetContentArchive(archive.get());
    kernel->SetResourceDir(resourceDir);

    ViewerTarget target(out);
    std::vector<TGPForm*> forms;
    std::string available;
    try {
        TStreamHeader header = TStreamHeader::Make(1);
        TBaseInterfacesStream reader({}, 0, header, kernel.get(), &target, archive.get());
        for (TGPInterface* widget : reader.RootWidgets) {
            auto* form = dynamic_cast<TGPForm*>(widget);
            // The cast also accepts classes derived from TGPForm; the class name then narrows the
            // choice to TGPForm itself.
            if (form == nullptr || form->ClassName() != "TGPForm") {
                continue;
            }
            // Collects the name of each form before the filter is applied, so the message for an
            // unknown --form can list what the archive has. Letter case is ignored in the
            // comparison, and all forms that match are kept.
            available += (available.empty() ? "" : ", ") + form->Name;
            if (options.form.empty() || SameText(form->Name, options.form)) {
                // The pointers are used long after `reader` is gone at the end of this block, so
                // the widgets have to outlive it.
                forms.push_back(form);
            }
        }
    } catch (const std::exception& e) {
        err << "zorbrix-view: the forms of " << options.archive << " cannot be read: " << e.what();
        if (const std::string detail = InterfaceErrorDetail(e); !detail.empty()) {
            err << " (" << detail << ")";
        }
        err << '\n';
        return 1;
    }
    if (forms.empty()) {
        err << "zorbrix-view: " << options.archive << " has no form"
            << (options.form.empty() ? std::string()
                                     : " named \"" + options.form + "\" (it has " + available + ")")
            << '\n';
        return 1;
    }

    FormStepper stepper(*kernel, std::move(forms));
    int result = 0;
    try {
        if (options.window) {
            // The first form is shown before the loop starts; RunHeadless shows each form itself.
            stepper.Show(0);
            result = RunWindow(*kernel, *video, stepper, out);
        } else {
            result = RunHeadless(*kernel, stepper, options, out, err);
        }
    } catch (const std::exception& e) {
        err << "zorbrix-view: form " << stepper.Current().Name << ": " << e.what() << '\n';
        result = 1;
    }
    // Locals are destroyed in reverse order, so `stepper` and `target` would go before the kernel.
    // Resetting it here destroys the kernel while the event target given to its widgets still
    // exists.
    kernel.reset();
    return result;
}

}  // namespace zorbrix
