#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/surface16.h"
#include "platform/video/input_event.h"

namespace zorbrix::platform {

class VideoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// How a window shows its frames: SDL's window surface (no OpenGL; the cheap path when the only
// OpenGL is a software one) or a hardware renderer. Auto picks by what the display offers.
enum class PresentChoice { Auto, Software, Renderer };

struct VideoOptions {
    enum class Backend { Sdl, Headless };
    Backend backend = Backend::Sdl;
    PresentChoice present = PresentChoice::Auto;
    bool fullScreen = true;  // a window is the option
    std::string title = "Zorbrix";
    int surfaceWidth = 800;
    int surfaceHeight = 600;
    // What the headless backend reports as the desktop.
    int headlessDesktopWidth = 1024;
    int headlessDesktopHeight = 768;
};

struct DisplaySize {
    int width = 0;
    int height = 0;
};

// What happens to the window, apart from the player's input.
enum class WindowEvent { Quit, Activated, Deactivated };

struct PlatformEvents {
    std::vector<InputEvent> input;
    std::vector<WindowEvent> window;

    bool empty() const { return input.empty() && window.empty(); }
    void clear() {
        input.clear();
        window.clear();
    }
};

// Presentation and the device side of input, chosen at run time: a real window or none.
class VideoBackend {
public:
    virtual ~VideoBackend() = default;

    virtual std::string_view Name() const = 0;
    // The way frames reach the display: "software", "renderer" or "headless"; for the log.
    virtual std::string_view PresentPath() const = 0;

    // Shows a back surface of the size given at creation; a surface of another size is refused
    // with VideoError. Only what changed since the last present reaches the display; a frame
    // like the last one sends nothing. The last one shown is kept: the headless backend keeps
    // the caller's surface itself rather than a copy, so that surface must outlive the backend's
    // use of LastFrame() and not be drawn into between the present and a snapshot.
    virtual void Present(const Surface16& surface) = 0;
    // Like present, when the caller knows where the frame can differ from the last one it
    // presented: only these rectangles are taken, without comparing the frames. The base
    // compares anyway.
    virtual void PresentChanged(const Surface16& surface, std::span<const Rect> changed) {
        static_cast<void>(changed);
        Present(surface);
    }
    virtual const Surface16& LastFrame() const = 0;
    virtual std::uint64_t FramesPresented() const = 0;

    // Appends what happened since the last call, without waiting.
    virtual void PollEvents(PlatformEvents& out) = 0;
    // Like PollEvents, but first waits until something happened, WakeUp() was called or the
    // timeout passed.
    virtual void WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) = 0;
    // Ends a waitEvents early; callable from any thread.
    virtual void WakeUp() = 0;

    virtual DisplaySize DesktopSize() const = 0;
    virtual bool FullScreen() const = 0;
    virtual void SetFullScreen(bool value) = 0;

    // Moves the pointer to a back-surface pixel; the move arrives as input like any other.
    virtual void WarpMouse(int x, int y) = 0;
    virtual void SetSystemCursorVisible(bool visible) = 0;

    // Brings the window to the front and gives it the focus, restoring it when minimised.
    virtual void RaiseWindow() = 0;
};

// The variable that overrides an automatic choice of the presentation path.
inline constexpr const char* kPresentVariable = "ZORBRIX_PRESENT";

// An explicit option wins; otherwise the variable's value ("software" or "renderer") if it is
// set and not empty. Any other value of the variable is a VideoError that names the allowed ones.
PresentChoice resolvePresentChoice(PresentChoice option, const char* variable);
// "software" or "renderer" for an argument or variable; nullopt for anything else.
std::optional<PresentChoice> parsePresentChoice(std::string_view text);

// Throws VideoError when the backend cannot start (no display, no video driver).
std::unique_ptr<VideoBackend> createVideoBackend(const VideoOptions& options);

// Writes the last presented frame as a PNG file; false when nothing was presented or the file
// cannot be written.
bool writeSnapshot(const VideoBackend& video, const std::string& path);

}  // namespace zorbrix::platform
