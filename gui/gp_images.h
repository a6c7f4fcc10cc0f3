#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/gp_interface.h"

namespace zorbrix {

namespace platform {
class Picture;
}

// Picture widgets of the forms: a still picture, a picture cycling through its frames, a slide
// show of numbered pictures and a logo that fades in, stands and fades out. Each draws its
// children after itself and reports a click in every frame the mouse button is held over it.
class TGPImage : public TGPBaseInterface {
public:
    TGPImage(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPImage"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Show(TGPStructure* sender) override;
    void Draw() override;
    // While the widget that showed this one is visible, a new name releases the old picture,
    // loads the new one at once and takes its whole size as the pattern size; otherwise only the
    // name is stored and the picture loads on the next draw.
    virtual void SetPaint(std::string_view value);

    // The picture is the loose file "<Paint>.BMP" of the resource folder, one frame with the
    // widget's own transparency; the game sets it for pictures it writes itself.
    bool FromFile = false;

protected:
    // The drawing position: GetScreenPos, centred on the surface for gaCenter (not stored).
    TScreenPos DrawPosition() const;
    // The picture named Paint, loaded on first use (FromFile choosing the source); nullptr when
    // there is none, after which Paint is empty if the loose file could not be read.
    platform::Picture* ImagePicture();
    // Children, then the hit test and the click of a held mouse button.
    void EndDraw(TScreenPos p);
    bool OwnerVisible() const;
};

// A picture whose frames follow one another: the frame changes every RollTick + 1 drawn frames.
class TGPRollImage : public TGPImage {
public:
    TGPRollImage(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPRollImage"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Draw() override;

    std::uint8_t RollTick = 0;
    std::uint8_t TickCounter = 0;
};

// Pictures Paint + "0" ... Paint + (CountSlide - 1) in turn, each for Interval + 1 drawn frames
// (the first for Interval). Only the slide on show stays loaded.
class TGPSlideShow : public TGPImage {
public:
    static constexpr std::int32_t kDefaultInterval = 1000;

    TGPSlideShow(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPSlideShow"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Draw() override;
    // Only stores the name.
    void SetPaint(std::string_view value) override;
    // The picture name of slide Index.
    std::string SlideName(std::int32_t index) const;

    std::int32_t CurrentSlide = 0;
    std::int32_t Interval = kDefaultInterval;
    std::int32_t CountSlide = 0;
    bool Enabled = false;
    std::int32_t FrameCounter = 0;
};

// The logo phases: fading in, fading out, standing at full opacity.
enum TLogoPhase : std::uint8_t { lpFadeIn = 0, lpFadeOut = 1, lpStand = 2 };

inline constexpr std::int32_t kOpaque = 255;

// A picture that fades in by StepUp per frame (OnBeginStand at full opacity), stands for Stand + 1
// frames (OnEndStand), fades out by StepDown per frame and hides itself (OnGPHide). Every show
// starts a new fade-in.
class TGPLogo : public TGPImage {
public:
    TGPLogo(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPLogo"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Show(TGPStructure* sender) override;
    void Draw() override;

    // Restarts the stand count.
    void SetStand(std::int32_t value);
    // Fading in starts from transparent, fading out and standing from opaque; standing restarts
    // the stand count.
    void SetPhase(TLogoPhase phase);
    TLogoPhase Phase() const { return phase_; }
    std::int32_t Opacity() const { return opacity_; }
    std::int32_t Stand() const { return stand_; }
    std::int32_t StandCounter() const { return standCounter_; }

    std::int32_t StepUp = 0;
    std::int32_t StepDown = 0;
    TNotifyEvent OnBeginStand;
    TNotifyEvent OnEndStand;

private:
    void Step();

    std::int32_t stand_ = 0;
    TLogoPhase phase_ = lpFadeIn;
    std::int32_t opacity_ = 0;
    std::int32_t standCounter_ = 0;
};

}  // namespace zorbrix
