/*
 * Shows a borderless SDL window for a dialog, cut to a shape where the desktop allows it, and
 * turns SDL's events into the platform's own. Waiting drains SDL's single queue, so events of
 * other windows pass through here too: their window events and quit requests are stored, and
 * hiding the dialog pushes them back. Drawing copies a 16-bit picture into the window's surface.
 * Dragging is left to SDL, which asks a hit test about the active areas.
 */
#include "platform/video/dialog_window.h"

#include <SDL.h>
#include <SDL_shape.h>

#include <algorithm>

#include "platform/video/sdl_keymap.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::platform {

namespace {

// How long a wait for events sleeps between looks.
constexpr Uint32 kNapMs = 5;
// The shape's own mask: opaque where the window is kept.
constexpr Uint8 kKeptAlpha = 255;

// SDL calls this with the dialog registered in the constructor. Draggable points are handled by
// the window system, so buttons and links must lie in active areas to receive their clicks.
SDL_HitTestResult HitTest(SDL_Window*, const SDL_Point* area, void* data) {
    const auto* dialog = static_cast<const DialogWindow*>(data);
    return dialog->IsActiveArea(area->x, area->y) ? SDL_HITTEST_NORMAL : SDL_HITTEST_DRAGGABLE;
}

// The window a queued event belongs to; 0 for events of no window (quit, devices).
Uint32 EventWindow(const SDL_Event& event) {
    switch (event.type) {
        case SDL_WINDOWEVENT:
            return event.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return event.key.windowID;
        case SDL_TEXTINPUT:
            return event.text.windowID;
        case SDL_MOUSEMOTION:
            return event.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return event.button.windowID;
        case SDL_MOUSEWHEEL:
            return event.wheel.windowID;
        default:
            return 0;
    }
}

}  // namespace

DialogWindow::DialogWindow(const std::string& title, int width, int height) : width_(width), height_(height) {
    if (width_ <= 0 || height_ <= 0) {
        throw VideoError("dialog window: bad size");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw VideoError(std::string("SDL video: ") + SDL_GetError());
    }
    // The picture goes straight into the window's own surface: through an accelerated one SDL
    // would make the window again for OpenGL, and the new window has neither shape nor place.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A shaped window where the desktop has them; SDL makes it hidden and borderless.
    window_ = SDL_CreateShapedWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     static_cast<unsigned>(width_), static_cast<unsigned>(height_),
                                     SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    // A window may exist without being shaped, so both are checked; SetShape relies on this flag.
    shaped_ = window_ != nullptr && SDL_IsShapedWindow(window_) == SDL_TRUE;
    if (window_ == nullptr) {
        // No shaped window could be made, so a plain one of the same size and position takes its
        // place, and the dialog works without a shape.
        window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                                   height_, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS);
    }
    if (window_ == nullptr) {
        // The error text is copied before the subsystem is shut down, which could replace it. The
        // destructor does not run when a constructor throws, so the subsystem has to be released
        // here.
        const std::string message = std::string("SDL dialog window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw VideoError(message);
    }
    windowId_ = SDL_GetWindowID(window_);
    // SDL keeps this pointer for as long as the window lives. The class cannot be copied, so the
    // address stays valid until the destructor destroys the window.
    SDL_SetWindowHitTest(window_, HitTest, this);
}

DialogWindow::~DialogWindow() {
    // Hiding comes first so that the events kept for other windows return to the queue before this
    // object is gone.
    Hide();
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void DialogWindow::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(window_, title.c_str());
}

// With no active areas this is false everywhere, which makes the whole window draggable.
bool DialogWindow::IsActiveArea(int x, int y) const {
    return std::any_of(active_.begin(), active_.end(), [&](const Rect& r) { return r.Contains(x, y); });
}

bool DialogWindow::SetShape(const std::vector<Rect>& keep) {
    if (!shaped_) {
        return false;
    }
    SDL_Surface* mask = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA8888);
    if (mask == nullptr) {
        return false;
    }
    // The mask starts fully transparent, so whatever no rectangle covers is cut away; overlapping
    // rectangles simply fill the same pixels again.
    SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
    const Uint32 kept = SDL_MapRGBA(mask->format, 255, 255, 255, kKeptAlpha);
    for (const Rect& r : keep) {
        // Rectangles may reach past the window; the part inside counts, and one lying wholly
        // outside adds nothing.
        const Rect inside = r.Intersect(Rect{0, 0, width_, height_});
        if (!inside.empty()) {
            SDL_Rect area{inside.left, inside.top, inside.Width(), inside.Height()};
            SDL_FillRect(mask, &area, kept);
        }
    }
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    // With a cutoff of 1 the filled alpha of 255 counts as kept and the 0 around it as cut away.
    mode.parameters.binarizationCutoff = 1;
    const bool done = SDL_SetWindowShape(window_, mask, &mode) == 0;
    SDL_FreeSurface(mask);
    // SDL places a shaped window only when it gets its first shape.
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return done;
}

void DialogWindow::Present(const Surface16& picture) {
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    // A picture of another size is ignored rather than scaled, because the source surface below is
    // described with the window's own width and height.
    if (target == nullptr || picture.Width() != width_ || picture.Height() != height_) {
        return;
    }
    // SDL's function takes a writable pointer, but the surface serves only as the source of a
    // blit, so the picture is not changed.
    auto* pixels = const_cast<Pixel16*>(picture.Pixels().data());
    // This wraps the picture's memory without copying it, with rows following each other without
    // gaps: a width of 300 gives a pitch of 600 bytes. Freeing the surface leaves the pixels
    // alone.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, width_, height_, 16, width_ * static_cast<int>(sizeof(Pixel16)), SDL_PIXELFORMAT_RGB565);
    if (source == nullptr) {
        return;
    }
    SDL_BlitSurface(source, nullptr, target, nullptr);
    SDL_FreeSurface(source);
    SDL_UpdateWindowSurface(window_);
}

void DialogWindow::Show() {
    // A quit request from an earlier showing must not end this one.
    quitRequested_ = false;
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
}

void DialogWindow::Hide() {
    if (!shown_) {
        return;
    }
    shown_ = false;
    SDL_HideWindow(window_);
    // The events go back in the order they arrived. SDL_PushEvent copies each one, so the list can
    // be cleared afterwards.
    for (SDL_Event& event : keptForOthers_) {
        SDL_PushEvent(&event);
    }
    keptForOthers_.clear();
}

// The queue is looked at once even with a timeout of 0. A pass that took any event ends the wait,
// even if nothing was appended to the output, so callers must accept an empty result before the
// timeout. The last nap may overrun the limit by a few milliseconds.
void DialogWindow::WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) {
    // Polled in short naps rather than waited for: SDL's waiting wakes itself through a window,
    // and a dialog's window comes and goes while the game's own loop may still wake that way.
    const auto until = std::chrono::steady_clock::now() + timeout;
    SDL_Event event;
    for (;;) {
        bool any = false;
        while (SDL_PollEvent(&event) != 0) {
            Translate(event, out);
            any = true;
        }
        if (any || std::chrono::steady_clock::now() >= until) {
            return;
        }
        SDL_Delay(kNapMs);
    }
}

void DialogWindow::Translate(const SDL_Event& event, PlatformEvents& out) {
    // Quit belongs to no window, so it has to be handled before the owner check, which would drop
    // it.
    if (event.type == SDL_QUIT) {
        quitRequested_ = true;
        keptForOthers_.push_back(event);
        out.window.push_back(WindowEvent::Quit);
        return;
    }
    const Uint32 owner = EventWindow(event);
    if (owner != windowId_) {
        // Other windows keep what tells them to redraw; their input is the dialog's to refuse.
        if (event.type == SDL_WINDOWEVENT) {
            keptForOthers_.push_back(event);
        }
        return;
    }
    switch (event.type) {
        case SDL_WINDOWEVENT:
            // Closing the dialog reports Quit but leaves quitRequested_ alone, so the caller can
            // tell it from a request to end the whole program.
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.window.push_back(WindowEvent::Quit);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_EXPOSED) {
                out.window.push_back(WindowEvent::Activated);
            }
            break;
        case SDL_MOUSEMOTION:
            out.input.push_back(InputEvent::MouseMove(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button == SDL_BUTTON_LEFT) {
                // The button event carries no position, so a move to the click point goes first.
                out.input.push_back(InputEvent::MouseMove(event.button.x, event.button.y));
                out.input.push_back(
                    InputEvent::MouseButton(event.type == SDL_MOUSEBUTTONDOWN, MouseButton::Left));
            }
            break;
        case SDL_KEYDOWN:
            // Repeats from a held key are skipped, and so are keys for which the key map gives 0.
            if (event.key.repeat == 0) {
                const int code = virtualKeyFromSdl(event.key.keysym.sym);
                if (code != 0) {
                    out.input.push_back(InputEvent::KeyDown(code, modifiersFromSdl(event.key.keysym.mod), 0));
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace zorbrix::platform
