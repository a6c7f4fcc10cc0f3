#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

namespace platform {
class Picture;
}

class TGPStructure;
class TGPObject;
struct TGPGeneralObject;
struct TGPGObj_1;
struct TOneSlide;

// Map cells an object covers: columns Column .. Column + Across and rows Row .. Row + Down, both
// bounds included.
struct TMapCells {
    std::int32_t Column = 0;
    std::int32_t Row = 0;
    std::int32_t Across = 1;
    std::int32_t Down = 1;
};

// The motion values that make up an object's part of the world's state digest.
struct TObjectDigest {
    std::int32_t X = 0;          // 16.16
    std::int32_t Y = 0;          // 16.16
    std::int32_t VelocityX = 0;  // 16.16
    std::int32_t VelocityY = 0;  // 16.16
    std::int32_t HitPoints = 0;
    std::int32_t State = 0;
};

// One pattern of a picture at its own size: what a plain object puts on the frame.
struct TPatternDraw {
    const platform::Picture* Picture = nullptr;
    std::int32_t Index = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    friend bool operator==(const TPatternDraw&, const TPatternDraw&) = default;
};

// What the kernel, the nations and the map need of a game object. The object class implements
// it and names itself with TGPStructure::BindGameObject; the kernel reaches it through
// TGPStructure::GameObject().
class IGameObject {
public:
    virtual TGPStructure& Structure() = 0;

    // Whole-pixel position (X's whole part, Y rounded as the object's Y property reads).
    virtual std::int32_t ObjectX() const = 0;
    virtual std::int32_t ObjectY() const = 0;
    // The frame's size (the slide's pattern size).
    virtual std::int32_t ObjectWidth() const = 0;
    virtual std::int32_t ObjectHeight() const = 0;
    // Sets X and Y as the properties do (whole pixels, fraction cleared).
    virtual void PlaceAt(std::int32_t x, std::int32_t y) = 0;
    // The collision box relative to the position, and moved to the position (GetBox).
    virtual TGPRect CollisionBox() const = 0;
    virtual TGPRect GetBox() const = 0;
    virtual TMapCells MapCells() const = 0;
    // The class definition and slides loaded (the sprite's loaded flag).
    virtual bool ClassLoaded() const = 0;
    // The state (IDCondition) of the current slide, 0 without one. State 4 counts as moving.
    virtual std::int32_t CurrentState() const = 0;
    // The class's shake lock (bit value 2 of AddParamInt3): shake steps keep the offsets.
    virtual bool ShakeLocked() const = 0;
    // Hands back what the object holds before it goes to the pool with the rest of a list:
    // its attached phantoms, its weapon, its passengers.
    virtual void ReleaseAttachments() = 0;
    virtual TObjectDigest Digest() const = 0;

    // What applying a level placement touches (SendObject, AttachObject).
    virtual TGPObject* AsObject() = 0;
    // The nation's shared class definition of the object's class, or nullptr.
    virtual TGPGeneralObject* ClassDefinition() = 0;
    virtual void SetColumn(std::int32_t column) = 0;
    virtual void SetHitPoints(std::int32_t hitPoints) = 0;
    // DGCMinSpeed, DGCMaxSpeed, Acceleration, then DGCSpeed through its setter.
    virtual void SetSpeeds(double minSpeed, double maxSpeed, double acceleration, double speed) = 0;
    virtual void LoadOneSlide(std::int32_t state) = 0;
    // The current slide (a state of the class, shared by all its objects), or nullptr.
    virtual TOneSlide* CurrentSlide() = 0;
    virtual void ApplySlideOrder() = 0;
    // The placement the object was made from (one counted reference), or none.
    virtual const std::shared_ptr<TGPGObj_1>& Placement() const = 0;
    virtual void SetPlacement(std::shared_ptr<TGPGObj_1> placement) = 0;

    // For the kernel's cached layer of standing objects: whether Draw would put at most one
    // pattern on the frame and do nothing else (no riders, no attached effects, no pointer
    // test), so that the pattern can be kept in the layer instead of drawn each frame.
    virtual bool DrawsOnePattern() const { return false; }
    // Everything Draw does but the drawing (the picture looked up, the animation stepped), for an
    // object that DrawsOnePattern; the pattern is in Out, or false when nothing is drawn.
    virtual bool PrepareDraw(TPatternDraw& out) {
        static_cast<void>(out);
        return false;
    }
    // Like DrawsOnePattern, but attached effects that draw one pattern each are allowed.
    virtual bool DrawsPatterns() const { return DrawsOnePattern(); }
    // Everything Draw does but the drawing, for an object that DrawsPatterns: its own pattern in
    // Out (false when nothing is drawn), its effects' patterns appended to Effects in drawing
    // order.
    virtual bool PrepareDrawWithEffects(TPatternDraw& out, std::vector<TPatternDraw>& effects) {
        static_cast<void>(effects);
        return PrepareDraw(out);
    }

protected:
    ~IGameObject() = default;
};

// A sprite that its owner draws (phantoms attached to the kernel, the map or an object): the
// owner calls DrawOn with itself as the target after drawing itself.
class IChildSprite {
public:
    virtual void DrawOn(TGPStructure* target) = 0;
    // For the kernel's cached layer: whether DrawOn steps the sprite and draws at most one
    // pattern, nothing else.
    virtual bool DrawsOnePatternOn() const { return false; }
    // Everything DrawOn does but the drawing, for a sprite that DrawsOnePatternOn; the pattern
    // is in Out, or false when nothing is drawn.
    virtual bool PrepareDrawOn(TGPStructure* target, TPatternDraw& out) {
        static_cast<void>(target);
        static_cast<void>(out);
        return false;
    }

protected:
    ~IChildSprite() = default;
};

}  // namespace zorbrix
