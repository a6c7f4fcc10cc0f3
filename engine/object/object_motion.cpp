/*
 * Keeps an object's position, speed and velocity in fixed point and files the object under a map
 * cell. Speed and direction are the source; VelocityFromDirection derives vx_ and vy_ from them,
 * and the step methods add these to the position. A kernel with OnCheckVelocity set takes over the
 * limits, otherwise values are held to the object's own minimum and maximum. Those limits must
 * therefore be set before the speed.
 */
#include <cmath>
#include <limits>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/direction.h"
#include "engine/object/gp_object.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kCellPixels = 64;

// Positions must fit a signed 16-bit value, -32768 to 32767. The setters call this first, so a
// throw leaves the stored value unchanged.
void CheckPosition(std::int32_t value) {
    if (value < std::numeric_limits<std::int16_t>::min() ||
        value > std::numeric_limits<std::int16_t>::max()) {
        throw ERangeError(kRangeErrorMessage);
    }
}

}  // namespace

// The division cuts toward zero: 130 is column 2, and -10 is still column 0.
void TGPObject::SetX(std::int32_t x) {
    CheckPosition(x);
    x_ = FixedFromInt(x);
    column_ = x / kCellPixels;
}

void TGPObject::SetY(std::int32_t y) {
    CheckPosition(y);
    y_ = FixedFromInt(y);
    row_ = y / kCellPixels;
}

void TGPObject::SetOLDX(std::int32_t x) {
    CheckPosition(x);
    oldX_ = FixedFromInt(x);
}

void TGPObject::SetOLDY(std::int32_t y) {
    CheckPosition(y);
    oldY_ = FixedFromInt(y);
}

void TGPObject::PlaceAt(std::int32_t x, std::int32_t y) {
    SetX(x);
    SetY(y);
}

std::int32_t TGPObject::XVisible() const {
    const TGPMap* map = Map();
    return X() - (map != nullptr ? map->FieldOffsetX() : 0);
}

std::int32_t TGPObject::YVisible() const {
    const TGPMap* map = Map();
    return Y() - (map != nullptr ? map->FieldOffsetY() : 0);
}

// Sets checked when the hook has run, which tells the caller to leave out its own limits. The kind
// passed in this code is 0 for x, 1 for y and 4 for the speed.
double TGPObject::CheckVelocity(double value, std::int32_t kind, bool& checked) {
    TGPKernel* kernel = Kernel();
    checked = kernel != nullptr && static_cast<bool>(kernel->OnCheckVelocity);
    if (checked) {
        kernel->OnCheckVelocity(value, *this, kind);
    }
    return value;
}

void TGPObject::SetDGCVelocityX(double value) {
    bool checked = false;
    value = CheckVelocity(value, 0, checked);
    if (!checked && std::fabs(value) > DGCMaxSpeed()) {
        // Keeps the sign: with a maximum of 8, -12 becomes -8.
        value = std::copysign(DGCMaxSpeed(), value);
    }
    vx_ = ToFixed(value);
}

void TGPObject::SetDGCVelocityY(double value) {
    bool checked = false;
    value = CheckVelocity(value, 1, checked);
    if (!checked && std::fabs(value) > DGCMaxSpeed()) {
        value = std::copysign(DGCMaxSpeed(), value);
    }
    vy_ = ToFixed(value);
}

void TGPObject::StoreSpeedClamped(double value) {
    bool checked = false;
    value = CheckVelocity(value, 4, checked);
    // Clamped before it is stored, as the velocity setters do: a value past the fixed-point range
    // (a start speed read from a class whose clock is running) becomes the maximum instead of a
    // range error.
    Fixed speed = 0;
    if (checked) {
        speed = ToFixed(value);
    } else if (value >= DGCMaxSpeed()) {
        // The stored fixed-point limit is taken as it is, so the equality test in Accelerate holds
        // exactly at full speed.
        speed = maxSpeed_;
    } else if (value <= DGCMinSpeed()) {
        speed = minSpeed_;
    } else {
        speed = ToFixed(value);
    }
    speed_ = speed;
}

void TGPObject::SetDGCSpeed(double value) {
    StoreSpeedClamped(value);
    VelocityFromDirection(false);
}

// The velocity keeps its old value until something derives it again, such as SetDGCDirection.
void TGPObject::SetSpeedOnly(double value) {
    StoreSpeedClamped(value);
}

// DGCA and DGCB scale the two axes. Through the setters each component meets the hook or the
// limit; otherwise the products are stored unlimited.
void TGPObject::VelocityFromDirection(bool throughSetters) {
    const double speed = DGCSpeed();
    const double vx = Cos256(direction_) * DGCA * speed;
    const double vy = Sin256(direction_) * DGCB * speed;
    if (throughSetters) {
        SetDGCVelocityX(vx);
        SetDGCVelocityY(vy);
        return;
    }
    // Both components are computed before either is stored, so a range error changes nothing.
    const Fixed fx = ToFixed(vx);
    const Fixed fy = ToFixed(vy);
    vx_ = fx;
    vy_ = fy;
}

void TGPObject::SetDGCDirection(std::int32_t direction) {
    // Directions wrap at 256 to a full turn: 256 becomes 0 and -1 becomes 255.
    direction_ = direction & 0xFF;
    VelocityFromDirection(false);
    if (const TOneSlide* slide = UnitSlide();
        slide != nullptr && slide->StyleAniSprite == TStyleAniSprite::swDirection) {
        // With 8 columns direction 96 gives column 3, and 255 gives 7, so the result stays inside
        // the grid.
        SetColumn(slide->LinesWidth * direction_ / 256);
    }
}

// The limits go first because SetDGCSpeed clamps against them.
void TGPObject::SetSpeeds(double minSpeed, double maxSpeed, double acceleration, double speed) {
    SetDGCMinSpeed(minSpeed);
    SetDGCMaxSpeed(maxSpeed);
    SetAcceleration(acceleration);
    SetDGCSpeed(speed);
}

// Adds with wrapping and no range check, so UndoStepX can restore the exact former value.
void TGPObject::StepX() {
    x_ = WrappingAdd(x_, vx_);
    // A step files the object under the cell of its rounded position (X itself reads the whole
    // part); only the undo uses the whole part.
    column_ = RoundedPart(x_) / kCellPixels;
}

void TGPObject::StepY() {
    y_ = WrappingAdd(y_, vy_);
    row_ = RoundedPart(y_) / kCellPixels;
}

// Exact only while vx_ is the one the step used, so undo before flipping or changing speed. At
// 63.75 a step files the object under column 1, the undo under column 0.
void TGPObject::UndoStepX() {
    x_ = WrappingSub(x_, vx_);
    column_ = WholePart(x_) / kCellPixels;
}

void TGPObject::UndoStepY() {
    y_ = WrappingSub(y_, vy_);
    row_ = WholePart(y_) / kCellPixels;
}

// Mirrors the vertical part: 32 becomes 224.
void TGPObject::FlipVertical() {
    SetDGCDirection(direction_ == 0 ? 0 : 256 - direction_);
}

// Mirrors the horizontal part: 32 becomes 96.
void TGPObject::FlipHorizontal() {
    SetDGCDirection((128 - direction_) & 0xFF);
}

void TGPObject::Accelerate() {
    TGPKernel* kernel = Kernel();
    const double s = DGCSpeed();
    const double a = Acceleration();
    const TObjectSettings& settings = Settings();
    if (kernel != nullptr && kernel->OnCheckVelocity) {
        double value = 0;
        if ((KindFlags & object_kind::kSuperSpeed) != 0) {
            value = s + a * 5 * settings.SuperSpeedFactor();
        } else if ((KindFlags & object_kind::kBallSlow) != 0) {
            value = s + a / 5;
        } else {
            value = s + a * settings.LevelSpeedFactor;
        }
        kernel->OnCheckVelocity(value, *this, 4);
        speed_ = ToFixed(value);
    } else {
        if (speed_ == maxSpeed_) {
            return;
        }
        Fixed speed = ToFixed(s + a * settings.LevelSpeedFactor);
        speed_ = speed > maxSpeed_ ? maxSpeed_ : speed;
    }
    VelocityFromDirection(true);
}

// Uses neither the level factor nor the speed hook, though the components still pass through the
// velocity setters.
void TGPObject::Decelerate() {
    if (speed_ == minSpeed_) {
        return;
    }
    const Fixed speed = ToFixed(DGCSpeed() - Acceleration());
    speed_ = speed < minSpeed_ ? minSpeed_ : speed;
    VelocityFromDirection(true);
}

TMapCells TGPObject::MapCells() const {
    return TMapCells{column_, row_, cellsAcross_, cellsDown_};
}

void TGPObject::ComputeCells() {
    const TGPMap* map = Map();
    const std::int32_t cell = map != nullptr && map->CellSize > 0 ? map->CellSize : kCellPixels;
    auto cells = [cell](std::int32_t pixels) {
        // Half values go to the even number: with 64-pixel cells, 96 pixels make 2 cells and 160
        // also make 2.
        std::int64_t n = RoundHalfEven(static_cast<double>(pixels) / cell);
        if (n < 1) {
            n = 1;
        }
        if (n > 255) {
            throw ERangeError(kRangeErrorMessage);
        }
        return static_cast<std::int32_t>(n);
    };
    const std::int32_t across = cells(Width);
    const std::int32_t down = cells(Height);
    // Stored only after both counts are known, so a range error changes neither.
    cellsAcross_ = across;
    cellsDown_ = down;
}

}  // namespace zorbrix
