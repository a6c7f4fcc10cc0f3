#pragma once

#include <cstdint>

#include "engine/kernel/game_object.h"
#include "engine/object/gp_sprite.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

// A decoration showing one effect definition (explosion, spark, glow, trail, attachment, muzzle
// flash): the definition comes from the effect cache by class, the frames are one strip.
class TGPEffects : public TGPSprite, public IChildSprite {
public:
    TGPEffects(TGPStructure* owner, std::int32_t idClass);

    void SetIDClass(std::int32_t id) override;
    void SetSlide(TSpriteDefinition definition) override;
    void LoadImages() override {}
    void LoadOneSlide(std::int32_t state) override;
    // Places the effect over Target by Mode: 3 and 5 centred, 4 centred just below. False for
    // mode -1, the kernel as target, a target that is neither the map nor an object, or another
    // mode.
    bool Attach(TGPStructure* target, std::int32_t mode) override;
    // The slots effects add, in this order: the frame to draw next, and drawing relative to the
    // structure that draws it (its owner, after drawing itself).
    virtual std::int32_t StepFrame();
    void DrawOn(TGPStructure* target) override {}
    bool DrawsOnePatternOn() const override { return true; }

    TOneEffects* Definition() const { return EffectSlide(); }

    std::int32_t FrameIndex = 0;
    std::int32_t LifeCounter = 0;
};

// The kind of effect the engine makes: it belongs to an owner (the kernel, the map or an object)
// whose child list holds it and which draws it after itself, places itself by a coordinate rule,
// steps its frames by the definition's imposition style and, for most styles, dies when its life
// runs out. Dead phantoms wait in the phantom pool.
class TGPPhantom : public TGPEffects {
public:
    TGPPhantom(TGPStructure* owner, std::int32_t idClass);

    // Also joins the owner's child list (the kernel's, the map's or an object's).
    void SetOwner(TGPStructure* owner) override;
    // 1 OrbitAngle, 2 X, 3 Y, 4 and 5 the radii, 6 Visible (non-zero also takes the phantom back
    // from the pool and rewinds the strip), 7 life limit, 8 coordinate mode, 9 OffX, 10 OffY.
    // Phantoms never shake: every other code is ignored.
    void SetParam(std::int32_t code, std::int32_t value) override;
    void SetSlide(TSpriteDefinition definition) override;
    std::int32_t StepFrame() override;
    void DrawOn(TGPStructure* target) override;
    // A phantom the mouse pointer is tested against does more than draw.
    bool DrawsOnePatternOn() const override;
    bool PrepareDrawOn(TGPStructure* target, TPatternDraw& out) override;

    // Setting it true lets the kernel release the phantom.
    void SetCarrion(bool value);
    platform::Picture* ResolvedPicture() const { return picture_; }

    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t OffX = 0;
    std::int32_t OffY = 0;
    double OrbitAngle = 0;
    std::int32_t RadiusX = 0;
    std::int32_t RadiusY = 0;
    std::uint8_t CoordinateMode = 0;
    std::uint8_t LifeLimit = 0;

private:
    void JoinOwnerChildren();
    void DieOfAge();

    platform::Picture* picture_ = nullptr;
};

// The child list an owner keeps its phantoms in: the kernel's, the map's or an object's; none
// for other owners.
TListStructure* PhantomListOf(TGPStructure* owner);

}  // namespace zorbrix
