#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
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

struct VideoOptions {
    enum class Backend { Sdl, Headless };
    Backend backend = Backend::Sdl;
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

    virtual std::string_view name() const = 0;

    // Shows a back surface of the size given at creation; a surface of another size is refused
    // with VideoError. The last one shown is kept.
    virtual void present(const Surface16& surface) = 0;
    virtual const Surface16& lastFrame() const = 0;
    virtual std::uint64_t framesPresented() const = 0;

    // Appends what happened since the last call, without waiting.
    virtual void pollEvents(PlatformEvents& out) = 0;
    // Like pollEvents, but first waits until something happened, wakeUp() was called or the
    // timeout passed.
    virtual void waitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) = 0;
    // Ends a waitEvents early; callable from any thread.
    virtual void wakeUp() = 0;

    virtual DisplaySize desktopSize() const = 0;
    virtual bool fullScreen() const = 0;
    virtual void setFullScreen(bool value) = 0;

    // Moves the pointer to a back-surface pixel; the move arrives as input like any other.
    virtual void warpMouse(int x, int y) = 0;
    virtual void setSystemCursorVisible(bool visible) = 0;
};

// Throws VideoError when the backend cannot start (no display, no video driver).
std::unique_ptr<VideoBackend> createVideoBackend(const VideoOptions& options);

// Writes the last presented frame as a PNG file; false when nothing was presented or the file
// cannot be written.
bool writeSnapshot(const VideoBackend& video, const std::string& path);

}  // namespace zorbrix::platform
