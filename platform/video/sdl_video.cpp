/*
 * Opens one SDL window, shows the game's 16-bit picture in it and turns SDL events into the game's
 * input and window events. The constructor settles once whether frames go into the window surface
 * or through a renderer texture, and software_ keeps that choice for presenting and mouse mapping.
 * Present and PresentChanged find what differs from frame_, the copy of the last picture, and Show
 * updates that copy before one of the two paths draws. needFull_ links the halves: events,
 * full-screen switches and failed draws set it, and the next completed draw clears it. Joystick
 * events are matched to slots in sticks_ by SDL's instance id.
 */
#include "platform/video/sdl_video.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "platform/video/sdl_keymap.h"
#include "platform/video/virtual_keys.h"
#include "platform/video/window_drawable.h"

namespace zorbrix::platform {

namespace {

// Reads SDL's error text at the moment of the call, so it has to run before further SDL calls,
// clean-up included, can replace that text.
std::string sdlError(const std::string& what) {
    return what + ": " + SDL_GetError();
}

// A GPU shows itself as a DRM render node; without one any OpenGL is a software rasteriser.
bool hasRenderNode() {
    // With the error_code overload a missing /dev/dri gives an empty range instead of an
    // exception, and the answer is then false.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
        if (entry.path().filename().string().starts_with("renderD")) {
            return true;
        }
    }
    return false;
}

}  // namespace

// The steps depend on each other: the video driver must be up before its name can be asked, the
// present path must be known before the window flags are chosen, and the window must exist before
// OpenGL can be probed. A constructor that throws never reaches the destructor, so each failure
// after SDL is started undoes its own work.
SdlVideo::SdlVideo(const VideoOptions& options)
    : width_(options.surfaceWidth), height_(options.surfaceHeight), fullScreen_(options.fullScreen) {
    if (width_ <= 0 || height_ <= 0) {
        throw VideoError("sdl video: bad surface size");
    }
    // Settled before SDL is started, so an exception up to this point leaves nothing to undo.
    const PresentChoice choice = resolvePresentChoice(options.present, std::getenv(kPresentVariable));
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        throw VideoError(sdlError("SDL video"));
    }
    // SDL reads this hint when a texture is created, so it must be set before texture_ is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The game keeps ticking when focus moves between its own windows; minimising on focus
    // loss would fight the activation handling of the frame timer.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");

    // probe means the choice is still open and has to wait until a window exists whose OpenGL can
    // be asked for its name.
    bool probe = false;
    if (choice == PresentChoice::Auto) {
        const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const char* videoDriver = SDL_GetCurrentVideoDriver();
        const bool virtualDisplay = videoDriver != nullptr && (std::string_view(videoDriver) == "dummy" ||
                                                               std::string_view(videoDriver) == "offscreen");
        // A render driver named by the user beats the guesses below: "software" in either letter
        // case selects the window surface, and another name selects the renderer path.
        if (renderDriver != nullptr && *renderDriver != '\0') {
            software_ = SDL_strcasecmp(renderDriver, "software") == 0;
        } else if (virtualDisplay || !hasRenderNode()) {
            // Without a render node any OpenGL is a software one, and a slow one: do not ask.
            software_ = true;
        } else {
            probe = true;
        }
    } else {
        software_ = choice == PresentChoice::Software;
    }

    // A renderer's window is made for OpenGL from the start: SDL would otherwise make it again,
    // mapping a throwaway window first. A window that may be either stays hidden until known.
    Uint32 flags = SDL_WINDOW_RESIZABLE | (fullScreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // While probing, software_ still has its initial value of true, so probe has to be tested too
    // or the window would lack the OpenGL flag that the probe needs.
    const bool wantOpenGl = probe || !software_;
    window_ = SDL_CreateWindow(
        options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_, height_,
        flags | (wantOpenGl ? SDL_WINDOW_OPENGL : 0) | (probe ? SDL_WINDOW_HIDDEN : 0));
    if (window_ == nullptr && wantOpenGl) {
        // A driver without OpenGL: the window surface, or a renderer that does not need OpenGL.
        probe = false;
        // Under Auto the failure settles the matter in favour of the window surface. If the
        // renderer was asked for explicitly, software_ stays false and SDL may still find a render
        // driver that works without OpenGL.
        software_ = software_ || choice == PresentChoice::Auto;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   width_, height_, flags);
    }
    if (window_ == nullptr) {
        // The message is built before the subsystems are shut down, while the error text still
        // belongs to the failed window.
        const std::string message = sdlError("SDL window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw VideoError(message);
    }
    // Without joystick support the game still runs on keyboard and mouse. Looking for
    // controllers scans the system's input devices, so it waits until the window is up.
    joysticks_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
    if (probe) {
        software_ = ProbeSoftwareOpenGl();
        // The window was created hidden for the probe, so it has to be shown here whatever the
        // probe found.
        SDL_ShowWindow(window_);
    }
    // Reserves an event type of its own for WakeUp. SDL returns the highest 32-bit value when none
    // are left, which is tested further down.
    wakeEvent_ = SDL_RegisterEvents(1);
    std::string failure;
    if (software_) {
        // Straight to the X server's shared memory, not through a texture of a GL context.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // Asked for now so that a window without a usable surface fails in the constructor and not
        // at the first frame. The hint above must come first, as SDL reads it when it sets up the
        // surface.
        if (SDL_GetWindowSurface(window_) == nullptr) {
            failure = sdlError("SDL window surface");
        }
    } else {
        // If no accelerated renderer can be made, SDL's software renderer takes its place.
        // software_ stays false in that case, so frames still go through the texture.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (renderer_ == nullptr) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (renderer_ != nullptr) {
            // The texture has the size of the game's picture, not of the window; scaling happens
            // when it is copied to the output.
            texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING,
                                         width_, height_);
        }
        if (renderer_ == nullptr || texture_ == nullptr) {
            failure = sdlError("SDL renderer");
        }
    }
    if (failure.empty() && wakeEvent_ == static_cast<std::uint32_t>(-1)) {
        failure = sdlError("SDL events");
    }
    if (!failure.empty()) {
        // Release copes with a half-built object because it tests each pointer. The failure text
        // was saved earlier, so SDL calls made during clean-up cannot change it.
        Release();
        throw VideoError(failure);
    }
    // Same size as the frames Present accepts, so the two can be compared and copied row by row.
    frame_ = Surface16(width_, height_);
}

// True when the OpenGL of this window is a software rasteriser (or there is none).
bool SdlVideo::ProbeSoftwareOpenGl() {
    SDL_GLContext context = SDL_GL_CreateContext(window_);
    if (context == nullptr) {
        return true;
    }
    // Stays true if glGetString or the name cannot be had, so doubt leads to the window surface.
    bool software = true;
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    if (auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
        const auto* name = reinterpret_cast<const char*>(getString(kGlRenderer));
        if (name != nullptr) {
            const std::string_view text(name);
            // The match is on parts of the name: "llvmpipe (LLVM 15.0.7, 256 bits)" contains
            // "llvmpipe" and counts as software, while a name with none of the four words counts
            // as hardware.
            software = text.find("llvmpipe") != std::string_view::npos ||
                       text.find("softpipe") != std::string_view::npos ||
                       text.find("swrast") != std::string_view::npos ||
                       text.find("Software") != std::string_view::npos;
        }
    }
    // The context served only the question; a renderer created later makes its own.
    SDL_GL_DeleteContext(context);
    return software;
}

SdlVideo::~SdlVideo() {
    Release();
}

// Frees things in reverse order of dependence: sticks before their subsystems, then texture,
// renderer and window. Each pointer is cleared after use, so a second call does nothing. A window
// that is not null also stands for the video subsystem still being held, which is why the
// subsystems are quit inside that branch.
void SdlVideo::Release() {
    for (Stick& s : sticks_) {
        // A controller owns the joystick it was opened with, so just one of the two handles is
        // closed.
        if (s.controller != nullptr) {
            SDL_GameControllerClose(s.controller);
        } else if (s.joystick != nullptr) {
            SDL_JoystickClose(s.joystick);
        }
        s = Stick{};
    }
    if (texture_ != nullptr) {
        SDL_DestroyTexture(texture_);
        texture_ = nullptr;
    }
    if (renderer_ != nullptr) {
        SDL_DestroyRenderer(renderer_);
        renderer_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        if (joysticks_) {
            SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
            joysticks_ = false;
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        // With nothing else of SDL in use, let it shut down its own helpers too (its desktop-bus
        // connection is closed only here).
        if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
            SDL_Quit();
        }
    }
}

// Gives mouse mapping the same geometry as the picture on screen. On the software path that is the
// presenter's own letterbox once it has a target; otherwise it is worked out from the window's
// present size.
Letterbox SdlVideo::CurrentLetterbox() const {
    if (software_ && presenter_.HasTarget()) {
        return presenter_.CurrentLetterbox();  // where the last frame went
    }
    int w = width_;
    int h = height_;
    SDL_GetWindowSize(window_, &w, &h);
    int realWidth = 0;
    int realHeight = 0;
    if (realDrawableSize(window_, realWidth, realHeight)) {
        // The smaller of both sizes counts, since SDL's idea of the window can be larger than what
        // is really there: 800 x 600 against a real 780 x 600 gives 780 x 600.
        w = std::min(w, realWidth);
        h = std::min(h, realHeight);
    }
    return Letterbox::Fit(width_, height_, w, h);
}

void SdlVideo::Present(const Surface16& surface) {
    if (surface.Width() != width_ || surface.Height() != height_) {
        throw VideoError("present: surface of " + std::to_string(surface.Width()) + " x " +
                         std::to_string(surface.Height()) + " pixels, expected " + std::to_string(width_) +
                         " x " + std::to_string(height_));
    }
    // Before the first frame frame_ holds no picture that was shown, so a comparison could miss
    // pixels that happen to match it. The whole surface is taken as changed instead.
    if (frames_ == 0) {
        changes_.SetFull(surface);
    } else {
        changes_.Find(frame_, surface);
    }
    Show(surface);
}

void SdlVideo::PresentChanged(const Surface16& surface, std::span<const Rect> changed) {
    // The first frame needs the full treatment whatever the caller lists, and a surface of the
    // wrong size is passed on so that Present throws its error.
    if (frames_ == 0 || surface.Width() != width_ || surface.Height() != height_) {
        Present(surface);
        return;
    }
    changes_.FindWithin(frame_, surface, changed);
    Show(surface);
}

void SdlVideo::Show(const Surface16& surface) {
    // The differences have been found by now, so frame_ can be brought up to date by copying just
    // the changed rectangles. Right and bottom edges are exclusive: top 10 and bottom 12 copy rows
    // 10 and 11.
    for (const Rect& r : changes_.Rects()) {
        for (int y = r.top; y < r.bottom; ++y) {
            std::copy_n(surface.Row(y).begin() + r.left, r.Width(), frame_.Row(y).begin() + r.left);
        }
    }
    // Emptied for each present, so LastPresentedRects never reports rectangles of an earlier
    // frame.
    written_.clear();
    if (software_) {
        PresentSoftware(surface);
    } else {
        PresentRenderer(surface);
    }
    // Counts a present even if nothing had to be sent to the window. An exception from either path
    // skips it.
    ++frames_;
}

void SdlVideo::PresentSoftware(const Surface16& surface) {
    // Fetched anew for each frame because SDL replaces the surface when the window is resized, and
    // the old pointer is then no longer valid.
    SDL_Surface* target = SDL_GetWindowSurface(window_);
    if (target == nullptr) {
        needFull_ = true;  // minimised or being resized: the next frame draws it whole
        return;
    }
    // SDL's window surface has the size SDL believes in; only the part the window really has
    // is seen, and the picture is fitted into that part. Asking the X server costs a round
    // trip, so it is asked only when the window changed.
    if (needFull_ || target != windowSurface_ || target->pixels != targetPixels_ ||
        target->w != surfaceWidth_ || target->h != surfaceHeight_) {
        int visibleWidth = target->w;
        int visibleHeight = target->h;
        int realWidth = 0;
        int realHeight = 0;
        if (realDrawableSize(window_, realWidth, realHeight)) {
            visibleWidth = std::min(visibleWidth, realWidth);
            visibleHeight = std::min(visibleHeight, realHeight);
        }
        const SDL_PixelFormat& f = *target->format;
        TargetFormat format;
        format.bytesPerPixel = f.BytesPerPixel;
        format.redShift = f.Rshift;
        format.greenShift = f.Gshift;
        format.blueShift = f.Bshift;
        const bool rgb565 = f.format == SDL_PIXELFORMAT_RGB565;
        // A loss of 0 means that a channel keeps all 8 bits. Layouts of 4 bytes may therefore
        // differ in channel order, which the shifts describe, but not in channel depth.
        const bool eightBit = f.BytesPerPixel == 4 && f.Rloss == 0 && f.Gloss == 0 && f.Bloss == 0;
        if (!rgb565 && !eightBit) {
            throw VideoError(std::string("window surface of pixel format ") +
                             SDL_GetPixelFormatName(f.format) + " cannot be drawn; try " + kPresentVariable +
                             "=renderer");
        }
        presenter_.SetTarget(static_cast<std::uint8_t*>(target->pixels), visibleWidth, visibleHeight,
                             target->pitch, format, width_, height_);
        // Remembered so that the next frame can tell whether the target is still the same one. The
        // pixel pointer and the size are kept besides the surface address, as either can change
        // while the address stays the same.
        windowSurface_ = target;
        targetPixels_ = target->pixels;
        surfaceWidth_ = target->w;
        surfaceHeight_ = target->h;
        // A new target holds none of the earlier picture, so drawing just the changes would leave
        // the rest of it wrong.
        needFull_ = true;
    }
    // Placed after the target check, so a replaced surface is redrawn even when the game's picture
    // has not changed.
    if (changes_.empty() && !needFull_) {
        return;
    }
    // Records whether a lock was really taken, so that the unlock below is paired with it.
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    if (needFull_) {
        presenter_.PresentFull(surface, written_);
    } else {
        presenter_.PresentRects(surface, changes_.Rects(), written_);
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
    // written_ is in window pixels, after scaling, and is what SDL must send. The vector is a
    // member so its memory is reused from frame to frame.
    sdlRects_.clear();
    for (const Rect& r : written_) {
        sdlRects_.push_back(SDL_Rect{r.left, r.top, r.Width(), r.Height()});
    }
    if (!sdlRects_.empty()) {
        SDL_UpdateWindowSurfaceRects(window_, sdlRects_.data(), static_cast<int>(sdlRects_.size()));
    }
    // Cleared only here, once the frame is drawn. The early return for a missing surface leaves it
    // set.
    needFull_ = false;
}

void SdlVideo::PresentRenderer(const Surface16& surface) {
    // Without changes the last flipped picture still stands, so neither upload nor flip is needed.
    if (changes_.empty() && !needFull_) {
        return;
    }
    // The distance in bytes between rows of the source surface, not of the rectangle: at a width
    // of 640 with 2-byte pixels it is 1280, even for an area 10 pixels wide.
    const int pitch = width_ * static_cast<int>(sizeof(Pixel16));
    for (const Rect& r : changes_.Rects()) {
        const SDL_Rect area{r.left, r.top, r.Width(), r.Height()};
        SDL_UpdateTexture(texture_, &area, surface.Row(r.top).data() + r.left, pitch);
    }
    // The picture size stands in if SDL cannot tell the output size.
    int outW = width_;
    int outH = height_;
    SDL_GetRendererOutputSize(renderer_, &outW, &outH);
    // The real size is looked up only after something marked the window as changed, and visible_
    // serves the frames in between. needFull_ starts out true, so visible_ is set before its first
    // use.
    if (needFull_) {
        // As on the software path, only the part of the output the window really has is seen.
        // An OpenGL renderer counts its rows from the bottom, so there the seen part is the
        // bottom-left corner of what SDL draws.
        visible_ = Rect{0, 0, outW, outH};
        int realWidth = 0;
        int realHeight = 0;
        if (realDrawableSize(window_, realWidth, realHeight) && (realWidth < outW || realHeight < outH)) {
            SDL_RendererInfo info{};
            const bool openGl = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr &&
                                std::string_view(info.name).starts_with("opengl");
            const int w = std::min(outW, realWidth);
            const int h = std::min(outH, realHeight);
            // With an output 1080 rows high and a real height of 1000, OpenGL gives rows 80 to
            // 1080 and other drivers rows 0 to 1000.
            visible_ = openGl ? Rect{0, outH - h, w, outH} : Rect{0, 0, w, h};
        }
    }
    const Letterbox box = Letterbox::Fit(width_, height_, visible_.Width(), visible_.Height());
    // The letterbox is relative to the visible part, so that part's corner is added to get output
    // coordinates.
    const SDL_Rect dst{visible_.left + box.destination.left, visible_.top + box.destination.top,
                       box.destination.Width(), box.destination.Height()};
    // The back buffers of a renderer hold nothing reliable after a flip: each frame is whole.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, texture_, nullptr, &dst);
    SDL_RenderPresent(renderer_);
    // The flip replaces the whole output, so that is what gets reported, even if one small
    // rectangle was uploaded.
    written_.push_back(Rect{0, 0, outW, outH});
    needFull_ = false;
}

// Both sizes are set to 0 first, so the renderer path or a missing surface gives an empty vector
// with matching sizes.
std::vector<std::uint32_t> SdlVideo::WindowPixels(int& width, int& height) const {
    width = 0;
    height = 0;
    std::vector<std::uint32_t> out;
    SDL_Surface* target = software_ ? SDL_GetWindowSurface(window_) : nullptr;
    if (target == nullptr) {
        return out;
    }
    width = target->w;
    height = target->h;
    out.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    const bool locked = SDL_MUSTLOCK(target) && SDL_LockSurface(target) == 0;
    for (int y = 0; y < height; ++y) {
        const auto* line =
            static_cast<const std::uint8_t*>(target->pixels) + static_cast<std::ptrdiff_t>(y) * target->pitch;
        for (int x = 0; x < width; ++x) {
            // Starts at zero because a 2-byte pixel fills only part of the value.
            Uint32 value = 0;
            std::memcpy(&value, line + static_cast<std::ptrdiff_t>(x) * target->format->BytesPerPixel,
                        target->format->BytesPerPixel);
            Uint8 r = 0;
            Uint8 g = 0;
            Uint8 b = 0;
            SDL_GetRGB(value, target->format, &r, &g, &b);
            // Red 255, green 128 and blue 0 become 0xFF8000.
            out.push_back((static_cast<std::uint32_t>(r) << 16) | (static_cast<std::uint32_t>(g) << 8) | b);
        }
    }
    if (locked) {
        SDL_UnlockSurface(target);
    }
    return out;
}

void SdlVideo::PollEvents(PlatformEvents& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        Translate(event, out);
    }
}

// Sleeps until one event arrives or the time is up, then drains whatever else is queued, so a
// burst of events is delivered by a single call. Events are appended to out.
void SdlVideo::WaitEvents(PlatformEvents& out, std::chrono::milliseconds timeout) {
    SDL_Event event;
    // A negative timeout becomes 0 and does not wait. The upper bound of 1 << 30 ms, about 12
    // days, keeps the value within an int.
    const int ms = static_cast<int>(std::clamp<long long>(timeout.count(), 0, 1 << 30));
    if (SDL_WaitEventTimeout(&event, ms) != 0) {
        Translate(event, out);
    }
    PollEvents(out);
}

// Ends a WaitEvents early by queueing an event that carries no data; Translate drops it, so the
// game sees no input from it.
void SdlVideo::WakeUp() {
    SDL_Event event{};
    event.type = wakeEvent_;
    SDL_PushEvent(&event);
}

DisplaySize SdlVideo::DesktopSize() const {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window_);
    // If the window's display cannot be determined, the first display is used.
    if (display < 0) {
        display = 0;
    }
    if (SDL_GetDesktopDisplayMode(display, &mode) != 0) {
        return {};
    }
    return {mode.w, mode.h};
}

void SdlVideo::SetFullScreen(bool value) {
    // State changes only if SDL accepts the switch, so FullScreen() keeps telling the truth after
    // a failure.
    if (SDL_SetWindowFullscreen(window_, value ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
        fullScreen_ = value;
        needFull_ = true;
        if (!value) {
            // Back in a window, the size returns to that of the game's picture, centred on the
            // display.
            SDL_SetWindowSize(window_, width_, height_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }
}

void SdlVideo::WarpMouse(int x, int y) {
    int wx = 0;
    int wy = 0;
    // Clamped in picture coordinates before the mapping, so the pointer cannot be sent into the
    // black bars: at a width of 640, x = 700 becomes 639.
    CurrentLetterbox().ToWindow(std::clamp(x, 0, width_ - 1), std::clamp(y, 0, height_ - 1), wx, wy);
    SDL_WarpMouseInWindow(window_, wx, wy);
}

void SdlVideo::SetSystemCursorVisible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void SdlVideo::RaiseWindow() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window_);
    }
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    needFull_ = true;
}

// Reports a move only if the picture coordinates differ from the last reported ones. In an
// enlarged window several window pixels can fall on one picture pixel, and moves between them add
// no event.
void SdlVideo::AddMouseMove(int windowX, int windowY, PlatformEvents& out) {
    int x = 0;
    int y = 0;
    CurrentLetterbox().ToSurface(windowX, windowY, x, y);
    if (x != lastMouseX_ || y != lastMouseY_) {
        lastMouseX_ = x;
        lastMouseY_ = y;
        out.input.push_back(InputEvent::MouseMove(x, y));
    }
}

int SdlVideo::SlotOf(std::int32_t instance) const {
    for (int i = 0; i < kMaxJoysticks; ++i) {
        // Unused slots have to be skipped explicitly, since their instance is -1 and would match a
        // search for -1.
        if ((sticks_[static_cast<std::size_t>(i)].joystick != nullptr ||
             sticks_[static_cast<std::size_t>(i)].controller != nullptr) &&
            sticks_[static_cast<std::size_t>(i)].instance == instance) {
            return i;
        }
    }
    return -1;
}

// SDL reports an opened controller through joystick events as well as controller events. Translate
// uses this test to take just one of the two kinds for each device, so that no press arrives
// twice.
bool SdlVideo::IsController(std::int32_t instance) const {
    const int slot = SlotOf(instance);
    return slot >= 0 && sticks_[static_cast<std::size_t>(slot)].controller != nullptr;
}

void SdlVideo::OpenStick(int deviceIndex, PlatformEvents& out) {
    // A device index shifts as sticks come and go, while the instance id stays with a device as
    // long as it is plugged in. The id is therefore used to spot a stick that is already open.
    const SDL_JoystickID instance = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (instance < 0 || SlotOf(instance) >= 0) {
        return;
    }
    // The lowest free slot is taken: if the stick in slot 0 is unplugged while slot 1 is in use,
    // the next one plugged in becomes slot 0.
    auto free = std::find_if(sticks_.begin(), sticks_.end(),
                             [](const Stick& s) { return s.joystick == nullptr && s.controller == nullptr; });
    if (free == sticks_.end()) {
        return;  // more sticks than the game reads
    }
    Stick stick;
    if (SDL_IsGameController(deviceIndex)) {
        stick.controller = SDL_GameControllerOpen(deviceIndex);
        if (stick.controller != nullptr) {
            // Borrowed from the controller, which remains its owner; it is kept so that the
            // instance id can be read below.
            stick.joystick = SDL_GameControllerGetJoystick(stick.controller);
        }
    }
    if (stick.controller == nullptr) {
        // Reached for a plain joystick, and also when opening the device as a controller failed.
        stick.joystick = SDL_JoystickOpen(deviceIndex);
    }
    if (stick.joystick == nullptr) {
        return;
    }
    stick.instance = SDL_JoystickInstanceID(stick.joystick);
    *free = stick;
    out.input.push_back(InputEvent::JoyPlug(static_cast<int>(free - sticks_.begin()), true));
}

void SdlVideo::CloseStick(std::int32_t instance, PlatformEvents& out) {
    const int slot = SlotOf(instance);
    // A stick that never got a slot was never announced, so its removal is not announced either.
    if (slot < 0) {
        return;
    }
    Stick& s = sticks_[static_cast<std::size_t>(slot)];
    if (s.controller != nullptr) {
        SDL_GameControllerClose(s.controller);
    } else {
        SDL_JoystickClose(s.joystick);
    }
    s = Stick{};
    out.input.push_back(InputEvent::JoyPlug(slot, false));
}

// Turns a direction of -1, 0 or 1 per axis into full axis deflection, with right and down
// positive. Both axes are sent each time, so letting go returns them to 0.
void SdlVideo::AddHat(int slot, int x, int y, PlatformEvents& out) {
    out.input.push_back(InputEvent::JoyAxis(slot, kHatAxisX, x * 32767));
    out.input.push_back(InputEvent::JoyAxis(slot, kHatAxisY, y * 32767));
}

void SdlVideo::TranslateKey(const SDL_Event& event, PlatformEvents& out) {
    const SDL_Keysym& key = event.key.keysym;
    const int code = virtualKeyFromSdl(key.sym);
    if (code == 0) {
        return;
    }
    if (event.type == SDL_KEYDOWN) {
        // Auto-repeat is left out: the key table sees a held key either way, and replays must
        // not depend on the desktop's repeat rate.
        if (event.key.repeat != 0) {
            return;
        }
        // Comes after the repeat test, so holding Alt+Enter switches once and not over and over.
        if (code == vk::Return && (key.mod & KMOD_ALT) != 0) {
            // The game never saw this press, so the release must be held back as well; the key is
            // noted here and taken out again on its key-up.
            swallowedKeys_.insert(code);
            SetFullScreen(!fullScreen_);
            return;
        }
        out.input.push_back(
            InputEvent::KeyDown(code, modifiersFromSdl(key.mod), typedCharacterFromSdl(key.sym, key.mod)));
    } else {
        if (swallowedKeys_.erase(code) != 0) {
            return;
        }
        out.input.push_back(InputEvent::KeyUp(code));
    }
}

void SdlVideo::Translate(const SDL_Event& event, PlatformEvents& out) {
    // The wake type is handed out at run time, so it cannot be a case label and is tested ahead of
    // the switch.
    if (event.type == wakeEvent_) {
        return;
    }
    switch (event.type) {
        case SDL_QUIT:
            out.window.push_back(WindowEvent::Quit);
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    // SDL also sends SDL_QUIT when the last window is closed, so one click on the
                    // close button can add Quit twice.
                    out.window.push_back(WindowEvent::Quit);
                    break;
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_RESTORED:
                    // After each of these the window's contents can no longer be relied on.
                    // Nothing is drawn here; the next present does it.
                    needFull_ = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.window.push_back(WindowEvent::Activated);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.window.push_back(WindowEvent::Deactivated);
                    break;
                default:
                    break;
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            TranslateKey(event, out);
            break;
        case SDL_MOUSEMOTION:
            AddMouseMove(event.motion.x, event.motion.y, out);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            MouseButton button;
            if (event.button.button == SDL_BUTTON_LEFT) {
                button = MouseButton::Left;
            } else if (event.button.button == SDL_BUTTON_RIGHT) {
                button = MouseButton::Right;
            } else if (event.button.button == SDL_BUTTON_MIDDLE) {
                button = MouseButton::Middle;
            } else {
                // Leaves the switch before the move is added, so other buttons have no effect at
                // all.
                break;
            }
            // The position goes first, so the game handles the click at the place where it
            // happened even if no motion event came before it.
            AddMouseMove(event.button.x, event.button.y, out);
            out.input.push_back(InputEvent::MouseButton(event.type == SDL_MOUSEBUTTONDOWN, button));
            break;
        }
        case SDL_JOYDEVICEADDED:
            // For an added device "which" is a device index, but for a removed one it is an
            // instance id, hence the different parameters of the two methods.
            OpenStick(event.jdevice.which, out);
            break;
        case SDL_JOYDEVICEREMOVED:
            CloseStick(event.jdevice.which, out);
            break;
        case SDL_JOYAXISMOTION:
            // Raw axes count only for sticks that hold a slot and are not open as controllers, and
            // only for axis numbers below the game's limit.
            if (!IsController(event.jaxis.which) && SlotOf(event.jaxis.which) >= 0 &&
                event.jaxis.axis < kMaxJoystickAxes) {
                out.input.push_back(
                    InputEvent::JoyAxis(SlotOf(event.jaxis.which), event.jaxis.axis, event.jaxis.value));
            }
            break;
        case SDL_JOYBUTTONDOWN:
        case SDL_JOYBUTTONUP:
            if (!IsController(event.jbutton.which) && SlotOf(event.jbutton.which) >= 0 &&
                event.jbutton.button < kMaxJoystickButtons) {
                out.input.push_back(InputEvent::JoyButton(SlotOf(event.jbutton.which), event.jbutton.button,
                                                          event.type == SDL_JOYBUTTONDOWN));
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (IsController(event.caxis.which) && event.caxis.axis < kMaxJoystickAxes) {
                out.input.push_back(
                    InputEvent::JoyAxis(SlotOf(event.caxis.which), event.caxis.axis, event.caxis.value));
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (IsController(event.cbutton.which) && event.cbutton.button < kMaxJoystickButtons) {
                const int slot = SlotOf(event.cbutton.which);
                const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
                // D-pad presses are sent as ordinary buttons too, besides the hat axes below.
                out.input.push_back(InputEvent::JoyButton(slot, event.cbutton.button, down));
                int bit = 0;
                switch (event.cbutton.button) {
                    case SDL_CONTROLLER_BUTTON_DPAD_UP:
                        bit = 1;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
                        bit = 2;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
                        bit = 4;
                        break;
                    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
                        bit = 8;
                        break;
                    default:
                        break;
                }
                if (bit != 0) {
                    int& dpad = sticks_[static_cast<std::size_t>(slot)].dpad;
                    dpad = down ? (dpad | bit) : (dpad & ~bit);
                    // With up held (1), pressing right (8) makes dpad 9 and sends x = 1, y = -1.
                    // Letting go of up leaves 8, which sends x = 1, y = 0. Opposite directions
                    // held together cancel to 0.
                    AddHat(slot, ((dpad & 8) ? 1 : 0) - ((dpad & 4) ? 1 : 0),
                           ((dpad & 2) ? 1 : 0) - ((dpad & 1) ? 1 : 0), out);
                }
            }
            break;
        case SDL_JOYHATMOTION:
            // Only the first hat of a stick is read. SDL gives diagonals as two bits set together,
            // so right and up yield x = 1, y = -1, the same as from a D-pad.
            if (!IsController(event.jhat.which) && SlotOf(event.jhat.which) >= 0 && event.jhat.hat == 0) {
                const int v = event.jhat.value;
                AddHat(SlotOf(event.jhat.which), ((v & SDL_HAT_RIGHT) ? 1 : 0) - ((v & SDL_HAT_LEFT) ? 1 : 0),
                       ((v & SDL_HAT_DOWN) ? 1 : 0) - ((v & SDL_HAT_UP) ? 1 : 0), out);
            }
            break;
        default:
            break;
    }
}

}  // namespace zorbrix::platform
