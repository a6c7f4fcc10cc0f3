#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/kernel/game_object.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_sprite.h"
#include "engine/object/object_settings.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/stream/level_records.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

class TGPKernel;
class TGPMap;
class TGPNation;
struct TOrder;
struct TInLineCom;
class TWaveCollectionItem;

// Kind flags of objects.
namespace object_kind {
inline constexpr std::uint32_t kWeaponCycles = 0x2;
inline constexpr std::uint32_t kFlies = 0x4;
inline constexpr std::uint32_t kCatches = 0x8;
inline constexpr std::uint32_t kFrozen = 0x10;
inline constexpr std::uint32_t kSlow = 0x200;
inline constexpr std::uint32_t kBallSlow = 0x800;
inline constexpr std::uint32_t kSuperSpeed = 0x8000;
inline constexpr std::uint32_t kHidden = 0x80000;
inline constexpr std::uint32_t kRidesOnTop = 0x100000;
inline constexpr std::uint32_t kRidesAnywhere = 0x200000;
inline constexpr std::uint32_t kCarries = 0x400000;
inline constexpr std::uint32_t kClearAll = 0x800000;
// SetKind values that clear: the negated flags as the callers write them.
constexpr std::int32_t Clear(std::uint32_t flags) {
    return static_cast<std::int32_t>(0u - flags);
}
}  // namespace object_kind

// Classes of prize capsules.
bool IsPrizeClass(std::int32_t idClass);

// The moving thing of the game: ball, paddle, brick, prize, monster, shot. Position, velocity
// and speeds are 16.16 fixed point; the life of an object runs from its nation's making through
// the object pool and back.
class TGPObject : public TGPSprite, public IGameObject {
public:
    // Made by its nation when the pool has no object of the class.
    TGPObject(TGPNation& nation, std::int32_t idClass);
    ~TGPObject() override;

    // Structure and sprite slots.
    void SetIDClass(std::int32_t id) override;
    // The object's own rules for riding, carrying, super speed and the paddle's attachments;
    // OnGPSetKind is not fired.
    void SetKind(std::int32_t value) override;
    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override;
    void SetParam(std::int32_t code, std::int32_t value) override;
    void Draw() override;
    void SetSlide(TSpriteDefinition definition) override;
    void LoadImages() override;
    void LoadOneSlide(std::int32_t state) override;
    bool Attach(TGPStructure* host, std::int32_t mode) override;
    // The slots objects add, in this order.
    virtual void Splinter(TGPStructure* sender, std::int32_t count, const std::vector<std::int32_t>& classes);
    virtual void RaiseSplinter(TGPStructure* dest, const std::vector<std::int32_t>& kinds,
                               const std::vector<std::int32_t>& classes);

    // Animation.
    // Advances the frame grid and returns the picture index to draw.
    std::int32_t AnimationStep();
    void SetColumn(std::int32_t column) override;
    void ApplySlideOrder() override;
    // The current slide's Type_Ord_Default; sets the refresh flag.
    std::int32_t Ord_Default();
    void SetFixedColumn(bool fixed) { fixedColumn_ = fixed; }

    // Motion.
    std::int32_t X() const { return WholePart(x_); }
    std::int32_t Y() const { return RoundedPart(y_); }
    void SetX(std::int32_t x);
    void SetY(std::int32_t y);
    std::int32_t DGCX() const { return X(); }
    std::int32_t DGCY() const { return Y(); }
    std::int32_t OLDX() const { return WholePart(oldX_); }
    std::int32_t OLDY() const { return RoundedPart(oldY_); }
    void SetOLDX(std::int32_t x);
    void SetOLDY(std::int32_t y);
    std::int32_t XVisible() const;
    std::int32_t YVisible() const;
    Fixed RawX() const { return x_; }
    Fixed RawY() const { return y_; }

    double DGCVelocityX() const { return FromFixed(vx_); }
    double DGCVelocityY() const { return FromFixed(vy_); }
    void SetDGCVelocityX(double value);
    void SetDGCVelocityY(double value);
    double DGCSpeed() const { return FromFixed(speed_); }
    void SetDGCSpeed(double value);
    void SetSpeedOnly(double value);
    double DGCMinSpeed() const { return FromFixed(minSpeed_); }
    double DGCMaxSpeed() const { return FromFixed(maxSpeed_); }
    void SetDGCMinSpeed(double value) { minSpeed_ = ToFixed(value); }
    void SetDGCMaxSpeed(double value) { maxSpeed_ = ToFixed(value); }
    std::int32_t DGCMaxSpeedValue() const { return maxSpeed_; }
    double Acceleration() const { return FromFixed(acceleration_); }
    double Decceleration() const { return FromFixed(decceleration_); }
    void SetAcceleration(double value) { acceleration_ = ToFixed(value); }
    void SetDecceleration(double value) { decceleration_ = ToFixed(value); }
    std::int32_t DGCDirection() const { return direction_; }
    void SetDGCDirection(std::int32_t direction);
    double DGCA = 1.0;
    double DGCB = 1.0;

    void StepX();
    void StepY();
    void UndoStepX();
    void UndoStepY();
    void FlipVertical();
    void FlipHorizontal();
    void Accelerate();
    void Decelerate();

    std::int32_t MapColumn() const { return column_; }
    std::int32_t MapRow() const { return row_; }
    std::int32_t CellsAcross() const { return cellsAcross_; }
    std::int32_t CellsDown() const { return cellsDown_; }

    // Life.
    void LoadClassDef(std::int32_t idClass);
    void InitFromClass();
    void EndOrder();
    void ClearOrders();
    // Replaces every behaviour by a new one of the type (0..14; others do nothing).
    void SetOrder(std::int32_t type, std::int32_t source, std::int32_t a, std::int32_t b,
                  std::int32_t priority);
    void Die(bool flag);
    void SetVisibleState(std::uint8_t value);
    // Final and inline: the collision tests ask it of every neighbour.
    TGPRect GetBox() const final {
        const std::int32_t x = X();
        const std::int32_t y = Y();
        return TGPRect{Box.Left + x, Box.Top + y, Box.Right + x, Box.Bottom + y};
    }
    static void AddPassenger(TGPObject& host, TGPObject& passenger);
    static void RemovePassenger(TGPObject& host, TGPObject& passenger);
    void Fire(bool fireWeapon);
    void DropPrizes(const std::vector<std::int32_t>& kinds, const std::vector<std::int32_t>& classes);
    void RunEvent(TCodeEvent event);
    // Off the map and back on it (the cells follow the position in between).
    void TakeOffMap();
    void PutOnMap();

    TGPNation* OwnNation() const { return Nation(); }
    TGPMap* Map() const;
    TObjectSettings& Settings() const;
    const std::vector<TGPObject*>& Passengers() const { return passengers_; }
    TOrder* CurrentOrder() const { return order_; }
    TInLineCom* InLineCommand() const { return inLine_; }
    platform::Picture* ResolvedPicture() const { return picture_; }

    // IGameObject.
    TGPStructure& Structure() override { return *this; }
    std::int32_t ObjectX() const override { return X(); }
    std::int32_t ObjectY() const override { return Y(); }
    std::int32_t ObjectWidth() const override { return Width; }
    std::int32_t ObjectHeight() const override { return Height; }
    void PlaceAt(std::int32_t x, std::int32_t y) override;
    TGPRect CollisionBox() const override { return Box; }
    TMapCells MapCells() const override;
    bool ClassLoaded() const override { return Loaded; }
    std::int32_t CurrentState() const override;
    bool ShakeLocked() const override;
    void ReleaseAttachments() override;
    TObjectDigest Digest() const override;
    TGPObject* AsObject() override { return this; }
    TGPGeneralObject* ClassDefinition() override { return ClassDef; }
    void SetHitPoints(std::int32_t hitPoints) override { HitPoints = hitPoints; }
    void SetSpeeds(double minSpeed, double maxSpeed, double acceleration, double speed) override;
    TOneSlide* CurrentSlide() override { return UnitSlide(); }
    const std::shared_ptr<TGPGObj_1>& Placement() const override { return placement_; }
    void SetPlacement(std::shared_ptr<TGPGObj_1> placement) override { placement_ = std::move(placement); }
    bool DrawsOnePattern() const override;
    bool PrepareDraw(TPatternDraw& out) override;
    bool DrawsPatterns() const override;
    bool PrepareDrawWithEffects(TPatternDraw& out, std::vector<TPatternDraw>& effects) override;

    // Animation state.
    std::int32_t Row = 0;
    std::int32_t Column = 0;
    TGPRect Box;
    std::uint8_t DirectionQuantum = 255;
    std::int32_t PictureIndex = 0;

    // The wave item this object last started looping (not owned; the sound side clears it
    // when it frees its waves).
    TWaveCollectionItem* LoopSound = nullptr;

    // Life state.
    TGPGeneralObject* ClassDef = nullptr;
    std::int32_t HitPoints = 0;
    std::int32_t LifeTicks = -1;
    bool Dead = false;
    std::uint8_t VisibleState = 1;
    std::int32_t ObjectMode = 0;
    std::uint8_t OrderPriority = 100;
    std::int32_t Heading = 0;
    double TurnRate = 0;
    double StepDX = 0.6;
    double StepDY = -0.6;
    double OrbitAngle = 0;
    double OrbitRadiusX = 0;
    double OrbitRadiusY = 0;
    double OrbitStep = 0;
    std::int32_t OrbitCentreX = 0;
    std::int32_t OrbitCentreY = 0;
    std::int32_t RotateCounter = 0;
    std::int32_t AgeTicks = 0;
    // The timer of the timed kind flags (a ball's 1, 4000, 10000 and 20000 hexadecimal).
    std::uint16_t EffectLimit = 0;
    std::uint16_t EffectCounter = 0;
    bool ProcessingEvents = false;
    std::uint8_t Media = 0;
    std::uint8_t CPBMoving = 0;
    std::unique_ptr<IObjectScript> ScriptUnit;
    // The object's weapon; a shot's is its carrier's, only borrowed.
    TGPStructure* Weapon = nullptr;
    std::uint8_t Selected = 0;

private:
    // The collision box for column c (growing with it where the slide says so).
    void SetBoxForColumn(std::int32_t column);
    void VelocityFromDirection(bool throughSetters);
    double CheckVelocity(double value, std::int32_t kind, bool& checked);
    void StoreSpeedClamped(double value);
    void ReturnWeapon();
    TGPObject* HostObject() const;
    void LaunchPassengers(bool byFire);
    void ReleasePhantomsOfClass(std::int32_t idClass);
    void TakePhantom(std::int32_t idClass, std::int32_t mode);
    void CycleWeapon();
    void ComputeCells();
    // PrepareDraw, with the unshaken area the pointer is tested against.
    bool PrepareDrawAt(TPatternDraw& out, TGPRect& pointerArea);

    Fixed x_ = 0;
    Fixed y_ = 0;
    Fixed oldX_ = 0;
    Fixed oldY_ = 0;
    Fixed vx_ = 0;
    Fixed vy_ = 0;
    Fixed speed_ = 0;
    Fixed minSpeed_ = 0;
    Fixed maxSpeed_ = 0;
    Fixed acceleration_ = 0;
    Fixed decceleration_ = 0;
    std::int32_t direction_ = 0;
    std::int32_t column_ = 0;
    std::int32_t row_ = 0;
    std::int32_t cellsAcross_ = 1;
    std::int32_t cellsDown_ = 1;

    bool fixedColumn_ = false;
    platform::Picture* picture_ = nullptr;
    TOrder* order_ = nullptr;
    TInLineCom* inLine_ = nullptr;
    std::vector<TGPObject*> passengers_;
    std::shared_ptr<TGPGObj_1> placement_;
};

}  // namespace zorbrix
