#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

namespace platform {
class FontLibrary;
class Surface16;
struct Rect;
}  // namespace platform

class TGPKernel;

// The drawing component: the 800 x 600 back surface, the page flip, the application's activity
// and the system cursor.
class IKernelDisplay {
public:
    virtual ~IKernelDisplay() = default;
    virtual platform::Surface16& BackSurface() = 0;
    virtual void Flip() = 0;
    // Flip, when only these rectangles of the back surface can differ from the last frame shown.
    virtual void FlipChanged(std::span<const platform::Rect> changed) {
        static_cast<void>(changed);
        Flip();
    }
    virtual bool ApplicationActive() const = 0;
    // Screen position of the system cursor.
    virtual void CursorPosition(std::int32_t& x, std::int32_t& y) const = 0;
    virtual void SetCursorPosition(std::int32_t x, std::int32_t y) = 0;
    // The back surface's text canvas: the typefaces widgets draw their texts with (nullptr: no
    // text is drawn) and the character set of the game's 8-bit texts (1 Western, 204 Cyrillic,
    // 238 Central European).
    virtual platform::FontLibrary* TextFonts() { return nullptr; }
    virtual std::uint8_t FontCharset() const { return 1; }
};

// The sound device as the kernel's tick sees it: deferred 3-D settings are committed at the end
// of every tick. The kernel owns it from creation on.
class ISoundDevice {
public:
    virtual ~ISoundDevice() = default;
    virtual void CommitDeferredSettings() = 0;
};

// Plays a sound request record (command kind 8) at the end of a tick. Source is the record's
// sound source, already checked to be still held by the kernel, or nullptr for none.
class ISoundRequests {
public:
    virtual ~ISoundRequests() = default;
    virtual void PlaySoundRequest(TGPKernel& kernel, std::span<const TCommandWord> record,
                                  TGPStructure* source) = 0;
    // A level is released: stop and remove every loaded sound.
    virtual void ReleaseSounds() {}
};

// The game rules as the kernel sees them: the command line that forms are queued on and that
// runs at the end of every tick. The rules library installs its implementation
// (TGPKernel::SetRules); without one, nothing is queued and nothing runs.
class IKernelRules {
public:
    virtual ~IKernelRules() = default;
    virtual void QueueShowMain(TGPStructure* form, TGPStructure* caller) = 0;
    virtual void QueueShow(TGPStructure* form, TGPStructure* parameter) = 0;
    virtual void QueueHide(TGPStructure* form) = 0;
    // Runs the queued commands once; re-entry does nothing.
    virtual void RunCommands(TGPKernel& kernel) = 0;
    // The level was released: sprites the pools freed are gone.
    virtual void LevelReleased() {}
};

// The music player: files from the music folder.
class IMusicPlayer {
public:
    virtual ~IMusicPlayer() = default;
    // The player found an output device.
    virtual bool DevicePresent() const = 0;
    // Queues Path to play (Loop, from Position); false when the player refuses it.
    virtual bool QueueFile(const std::string& path, bool loop, std::int32_t position) = 0;
    virtual void Continue() = 0;
    virtual void SetAutoPlay(bool value) = 0;
    virtual void SetRepeat(bool value) = 0;
    virtual void Stop() = 0;
};

// What the kernel needs of an in-game widget or form.
class IFormWidget {
public:
    virtual ~IFormWidget() = default;
    // Left, Top, Left + Width, Top + Height on the surface.
    virtual TGPRect WidgetRect() const = 0;
    // Forms: the music file their showing starts (empty: none).
    virtual std::string_view MIDIFile() const { return {}; }
    virtual bool IsForm() const { return false; }
    // Called when the widget joins a structure's Widgets.
    virtual void AttachedTo(TGPStructure& /*parent*/) {}
    // The cursor class the mouse takes over the widget.
    virtual std::int32_t Cursor() const { return 0; }
};

// The kernel's mouse sprite as the form drawing sees it: hover tracking is suspended (with the
// hover lock set) while the inactive forms draw, and the widget under the pointer picks the
// cursor.
class IKernelMouse {
public:
    virtual ~IKernelMouse() = default;
    virtual void SuspendHover() = 0;
    virtual void ResumeHover() = 0;
    virtual TGPStructure* HotWidget() const = 0;
    // What the widgets' hot widget rule needs besides; a mouse that widgets can use overrides
    // them all.
    virtual void SetHotWidget(TGPStructure* /*widget*/) {}
    virtual bool HoverSuspended() const { return false; }
    // A mouse button is held (set by the main window's mouse handlers).
    virtual bool ButtonDown() const { return false; }
    virtual void SetButtonDown(bool /*down*/) {}
    // The level's sprites are about to be freed: a hot object or phantom is let go.
    virtual void ForgetSprites() {}
    // Puts back what the pointer covered when it was last drawn; the kernel calls it before it
    // draws a frame.
    virtual void EraseFromSurface() {}
};

// A control that takes typed keys (the kernel's FocusControl).
class IFocusControl {
public:
    virtual ~IFocusControl() = default;
    // The control's own key handler; returns false when it has none. May set Key to 266.
    virtual bool KeyDown(std::int32_t& key, std::uint32_t shift) = 0;
    // An edit field: its text, edited by the kernel; nullptr for other controls.
    virtual std::string* EditText() { return nullptr; }
    virtual void EndEditing() {}
};

}  // namespace zorbrix
