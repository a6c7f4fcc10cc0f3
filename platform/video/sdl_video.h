#pragma once

#include <array>
#include <cstdint>
#include <set>
#include <vector>

#include "platform/video/frame_changes.h"
#include "platform/video/letterbox.h"
#include "platform/video/scaled_presenter.h"
#include "platform/video/video_backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;
struct SDL_Rect;
struct _SDL_Joystick;
struct _SDL_GameController;
union SDL_Event;

namespace zorbrix::platform {

// A real window through SDL2, keyboard, mouse, joysticks and game controllers (plugged in at any
// time). Frames go either straight into the window surface (no OpenGL at all: the cheap path
// when the only OpenGL would be a software one) or into an RGB565 streaming texture of a
// hardware renderer; either way scaled to the real drawable size with the aspect kept, and only
// the rectangles that changed are converted and sent. Alt+Enter switches between full screen and
// a window.
class SdlVideo final : public VideoBackend {
public:
    explicit SdlVideo(const VideoOptions& options);
    ~SdlVideo() override;
    SdlVideo(const SdlVideo&) = delete;
    SdlVideo& operator=(const SdlVideo&) = delete;

    std::string_view Name() const override { return "sdl"; }
    std::string_view PresentPath() const override { return software_ ? "software" : "renderer"; }
    void Present(const Surface16& surface) override;
    void PresentChanged(const Surface16& surface, std::span<const Rect> changed) override;
    const Surface16& LastFrame() const override { return frame_; }
    std::uint64_t FramesPresented() const override { return frames_; }

    void PollEvents(PlatformEvents& out) override;
    void WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) override;
    void WakeUp() override;

    DisplaySize DesktopSize() const override;
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool value) override;

    void WarpMouse(int x, int y) override;
    void SetSystemCursorVisible(bool visible) override;
    void RaiseWindow() override;

    // The letterbox for the window's current size.
    Letterbox CurrentLetterbox() const;

    // For tests and tools that move or size the window themselves.
    SDL_Window* SdlWindow() const { return window_; }
    // The display rectangles the last present sent (empty when nothing changed).
    const std::vector<Rect>& LastPresentedRects() const { return written_; }
    // A copy of what the software path's window surface holds now, as 0xRRGGBB pixels, row by
    // row; empty on the renderer path.
    std::vector<std::uint32_t> WindowPixels(int& width, int& height) const;

private:
    struct Stick {
        _SDL_Joystick* joystick = nullptr;
        _SDL_GameController* controller = nullptr;
        std::int32_t instance = -1;
        int dpad = 0;  // held D-pad directions of a controller: 1 up, 2 down, 4 left, 8 right
    };

    void Release();
    void Show(const Surface16& surface);
    bool ProbeSoftwareOpenGl();
    void PresentSoftware(const Surface16& surface);
    void PresentRenderer(const Surface16& surface);
    void Translate(const SDL_Event& event, PlatformEvents& out);
    void TranslateKey(const SDL_Event& event, PlatformEvents& out);
    void AddMouseMove(int windowX, int windowY, PlatformEvents& out);
    int SlotOf(std::int32_t instance) const;
    bool IsController(std::int32_t instance) const;
    void OpenStick(int deviceIndex, PlatformEvents& out);
    void CloseStick(std::int32_t instance, PlatformEvents& out);
    void AddHat(int slot, int x, int y, PlatformEvents& out);

    int width_;
    int height_;
    bool fullScreen_;
    bool joysticks_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool software_ = true;
    SDL_Surface* windowSurface_ = nullptr;
    void* targetPixels_ = nullptr;
    Rect visible_{};  // the part of the renderer's output the window really shows
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    ScaledPresenter presenter_;
    FrameChanges changes_;
    bool needFull_ = true;  // a new, resized or exposed window shows nothing until drawn whole
    std::vector<Rect> written_;
    std::vector<SDL_Rect> sdlRects_;
    std::uint32_t wakeEvent_ = 0;
    Surface16 frame_;
    std::uint64_t frames_ = 0;
    int lastMouseX_ = -1;
    int lastMouseY_ = -1;
    std::set<int> swallowedKeys_;  // keys whose press the backend kept for itself
    std::array<Stick, kMaxJoysticks> sticks_{};
};

}  // namespace zorbrix::platform
