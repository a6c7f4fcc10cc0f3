#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics/surface16.h"
#include "platform/video/video_backend.h"

struct SDL_Window;
union SDL_Event;

namespace zorbrix::platform {

// A borderless dialog window on the desktop, centred, showing a picture of its own size. Where
// the desktop has shaped windows it is cut to a shape (any pixel outside is not part of the
// window); elsewhere it is a plain rectangle. The window is dragged by any point that is not
// one of its active areas (its buttons and links).
//
// While a dialog waits for its events the rest of the program gets no input: input meant for
// other windows is dropped, their window events are kept and given back when the dialog hides,
// and a request to end the program closes the dialog and is given back as well.
class DialogWindow {
public:
    // Throws VideoError when there is no desktop to show a window on.
    DialogWindow(const std::string& title, int width, int height);
    ~DialogWindow();
    DialogWindow(const DialogWindow&) = delete;
    DialogWindow& operator=(const DialogWindow&) = delete;

    void SetTitle(const std::string& title);
    int Width() const { return width_; }
    int Height() const { return height_; }
    // The window is cut to the union of the rectangles (window pixels); false when the desktop
    // cannot shape windows and the window stays a plain rectangle.
    bool SetShape(const std::vector<Rect>& keep);
    bool Shaped() const { return shaped_; }
    void SetActiveAreas(std::vector<Rect> areas) { active_ = std::move(areas); }
    bool IsActiveArea(int x, int y) const;

    // Draws the picture (of the window's size) into the window.
    void Present(const Surface16& picture);
    // Shows the window in front of the others, with the focus.
    void Show();
    // Hides it and gives the other windows back the events kept while it was shown.
    void Hide();

    // Waits up to the timeout and appends what reached the dialog: the pointer in window pixels,
    // the left button and keys as input, Quit when the window was asked to close, and Activated
    // when it was uncovered or got the focus (its picture is to be presented again).
    void WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout);
    // The program was asked to end while the dialog was shown.
    bool QuitRequested() const { return quitRequested_; }

    SDL_Window* SdlWindow() const { return window_; }

private:
    void Translate(const SDL_Event& event, PlatformEvents& out);

    int width_;
    int height_;
    SDL_Window* window_ = nullptr;
    bool shaped_ = false;
    bool shown_ = false;
    bool quitRequested_ = false;
    std::uint32_t windowId_ = 0;
    std::vector<Rect> active_;
    std::vector<SDL_Event> keptForOthers_;
};

}  // namespace zorbrix::platform
