#pragma once

#include <condition_variable>
#include <mutex>

#include "platform/video/video_backend.h"

namespace zorbrix::platform {

// No window: frames are kept (for snapshots and checks) and events come only from inject*,
// which tests and the scripted runs use.
class HeadlessVideo final : public VideoBackend {
public:
    explicit HeadlessVideo(const VideoOptions& options);

    std::string_view Name() const override { return "headless"; }
    std::string_view PresentPath() const override { return "headless"; }
    // Keeps a reference to the surface, not a copy: nothing is shown, so a copy per tick would
    // only cost time.
    void Present(const Surface16& surface) override;
    const Surface16& LastFrame() const override { return shown_ != nullptr ? *shown_ : none_; }
    std::uint64_t FramesPresented() const override { return frames_; }

    void PollEvents(PlatformEvents& out) override;
    void WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) override;
    void WakeUp() override;

    DisplaySize DesktopSize() const override { return desktop_; }
    bool FullScreen() const override { return fullScreen_; }
    void SetFullScreen(bool value) override { fullScreen_ = value; }

    void WarpMouse(int x, int y) override;
    void SetSystemCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool SystemCursorVisible() const { return cursorVisible_; }
    // Nothing to raise: the requests are counted for the tests.
    void RaiseWindow() override { ++raised_; }
    std::uint64_t TimesRaised() const { return raised_; }

    // Callable from any thread.
    void InjectInput(const InputEvent& event);
    void InjectWindowEvent(WindowEvent event);

private:
    int width_;
    int height_;
    DisplaySize desktop_;
    bool fullScreen_;
    bool cursorVisible_ = true;
    const Surface16* shown_ = nullptr;
    Surface16 none_;
    std::uint64_t frames_ = 0;
    std::uint64_t raised_ = 0;

    std::mutex mutex_;
    std::condition_variable wake_;
    PlatformEvents queued_;
    bool woken_ = false;
};

}  // namespace zorbrix::platform
