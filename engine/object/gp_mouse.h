#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/kernel_services.h"
#include "engine/object/gp_sprite.h"
#include "engine/sprite/dx_register.h"

namespace zorbrix {

class TGPKernel;

// The kernel's one mouse sprite: the game's own pointer, an animated cursor drawn last in every
// frame at the polled pointer position less the cursor's hot spot. Its class (a cursor, 1..20)
// follows what lies under the pointer: the hot widget's cursor, or the cursor an object or a
// phantom asks for while the pointer is over it.
class TGPMouse : public TGPSprite, public IKernelMouse {
public:
    // Made after the kernel's object pools, it also becomes where objects and phantoms under the
    // pointer report (TObjectSettings::PointerOver).
    TGPMouse(TGPKernel& kernel, std::int32_t idClass);

    // The current class only restarts the TimeLifes count; another takes that cursor's
    // definition (an unknown one keeps the picture shown).
    void SetIDClass(std::int32_t id) override;
    void SetSlide(TSpriteDefinition definition) override;
    void LoadImages() override {}
    void Draw() override;
    // Clear or set the hidden flag; both let go of the button.
    void Show(TGPStructure* sender) override;
    void Hide() override;

    // IKernelMouse.
    void SuspendHover() override { hoverSuspended_ = true; }
    void ResumeHover() override { hoverSuspended_ = false; }
    bool HoverSuspended() const override { return hoverSuspended_; }
    TGPStructure* HotWidget() const override { return hot_; }
    void SetHotWidget(TGPStructure* widget) override;
    bool ButtonDown() const override { return buttonDown_; }
    void SetButtonDown(bool down) override { buttonDown_ = down; }
    void ForgetSprites() override;
    void EraseFromSurface() override;

    // An object or phantom under the pointer made itself hot.
    void SetHotSprite(TGPStructure* sprite);

    bool Hidden() const;
    TDXRegisterCursor& Images() { return images_; }

    std::int32_t FrameIndex = 0;
    std::int32_t LifeCounter = 0;
    // The button last pressed: 0 left, 1 right, 2 middle.
    std::uint8_t PressedButton = 0;

private:
    TDXRegisterCursor images_;
    TGPStructure* hot_ = nullptr;
    // The hot sprite came from a sprite pool, which frees it at a level release.
    bool hotFromPool_ = false;
    bool buttonDown_ = false;
    bool hoverSuspended_ = false;
    // The pixels under the pointer's last picture. A frame does not paint everything again (the
    // margins around the field, a label drawn once), so the pointer is taken off before each
    // frame instead of leaving its picture behind where it went.
    platform::Rect savedArea_;
    std::vector<platform::Pixel16> saved_;
    std::vector<platform::Pixel16> drawn_;  // the same pixels with the pointer on them
};

// Makes the kernel's mouse with cursor IDClass, hidden until a form shows it. Call it after the
// object pools are installed.
TGPMouse& InstallMouse(TGPKernel& kernel, std::int32_t idClass);

// When the kernel has a mouse: its cursor class becomes IDClass and Sprite the hot widget.
void PointAt(TGPKernel& kernel, std::int32_t idClass, TGPStructure* sprite);

}  // namespace zorbrix
