/*
 * Moves the paddle by one step of its current order: the input words are decoded and turned into a
 * velocity, the step is made, and overlaps with obstacles push it back. PaddleBehaviour drives the
 * rest: PaddleSteer settles the velocity within the field and the floor line, then PaddleTest
 * fills the shared hit list that the push-back loop reads. An order's first step follows the
 * input; later steps coast and fall until the paddle reaches the floor line, where the order
 * normally ends. The paddle is off the map from before the step until its place is final.
 */
#include "engine/rules/paddle_behaviour.h"

#include <cmath>
#include <cstdlib>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

using rule_support::ObjectOf;

namespace {

using namespace paddle_kind;

constexpr std::int32_t kWallSound = 7;
constexpr std::int32_t kTopSound = 8;
constexpr double kSlowDivisor = 3.5;
constexpr double kFastFactor = 3;
constexpr double kHeldUpwardSpeed = 8;
// Paddles, monsters, classes 4..10 and prizes never stop the paddle.
constexpr roles::ClassRange kNotObstacles[] = {{1, 11}, {32, 61}, {91, 111}, {120, 130}};

// The comparisons are strict, so boxes that share just an edge do not overlap: a right edge at 100
// against a left edge at 100 is no hit.
bool Overlap(const TGPRect& a, const TGPRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Inputs are signed 16-bit values, and -32768 has no positive counterpart in that range, so it
// raises a range error.
std::int32_t Reverse(std::int32_t input) {
    if (input == -32768) {
        throw ERangeError(kRangeErrorMessage);
    }
    return -input;
}

// The map's view width wins when it is positive; without a map, or with a width of 0, the
// settings' field width sets the right wall.
std::int32_t FieldWidthOf(TGPObject& paddle) {
    if (const TGPMap* map = paddle.Map(); map != nullptr && map->ViewWidth > 0) {
        return map->ViewWidth;
    }
    return paddle.Settings().Values().FieldWidth;
}

void StopLoop(TGPObject& paddle) {
    if (const TObjectSettings& settings = paddle.Settings(); settings.StopLoopSound) {
        settings.StopLoopSound(paddle);
    }
}

// Hitting a wall or the top faster than its own speed knocks and shakes the paddle.
void Knock(TGPObject& paddle, double velocity, std::int32_t sound) {
    // Arriving at exactly its own speed stays quiet: with a speed of 6, a velocity of -6 does
    // nothing and -6.5 knocks.
    if (paddle.DGCSpeed() < std::abs(velocity)) {
        QueueObjectSound(paddle, sound);
        paddle.SetParam(100, 1);
    }
}

// The working state of one PaddleSteer call. nx and ny are the proposed velocity; they reach the
// paddle at the end of PaddleSteer, once the limits have been applied.
struct Steering {
    TGPObject& paddle;
    TOrder& order;
    std::int32_t source;  // of the horizontal input, as the order was installed
    double nx = 0;
    double ny = 0;

    // Slow is tested first and wins if both flags are set. An acceleration of 0.7 becomes 0.2 when
    // slow and 2.1 when fast.
    double ScaledAcceleration() const {
        const double a = paddle.Acceleration();
        if ((paddle.KindFlags & kSlow) != 0) {
            return a / kSlowDivisor;
        }
        if ((paddle.KindFlags & kFast) != 0) {
            return a * kFastFactor;
        }
        return a;
    }

    // Reads the paddle's live velocity, so a caller that has just zeroed an opposite motion starts
    // the push from rest. Going up, thrust stops adding once the upward speed is 8 or more, and ny
    // keeps the value it had.
    void PushVertical(bool up) {
        const double vy = paddle.DGCVelocityY();
        if (!up) {
            ny = vy + ScaledAcceleration();
        } else if (-vy < kHeldUpwardSpeed) {
            ny = vy - ScaledAcceleration();
        }
    }

    void PushHorizontal(bool right) {
        // For the mouse, nx as PaddleSteer preset it is scaled and no acceleration is added; other
        // sources accelerate from the current velocity in the given direction.
        if (source == kInputMouse) {
            if ((paddle.KindFlags & kSlow) != 0) {
                nx = nx / kSlowDivisor;
            } else if ((paddle.KindFlags & kFast) != 0) {
                nx = nx * kFastFactor;
            }
            return;
        }
        const double vx = paddle.DGCVelocityX();
        nx = right ? vx + ScaledAcceleration() : vx - ScaledAcceleration();
    }
};

// Picks the velocity by phase and input, then clamps it to the field. A paddle that would cross a
// limit is placed exactly on it and that velocity component becomes 0, so the coming step cannot
// carry it over.
void PaddleSteer(Steering& s, std::int32_t dx, std::int32_t dy) {
    TGPObject& paddle = s.paddle;
    TOrder& order = s.order;
    const TGameValues& values = paddle.Settings().Values();
    const std::int32_t f = values.FloorLine;
    const std::int32_t w = FieldWidthOf(paddle);
    const TGPRect& box = paddle.Box;
    const double vx = paddle.DGCVelocityX();
    const double vy = paddle.DGCVelocityY();
    const double a = paddle.Acceleration();
    // With mouse control dx itself is the horizontal velocity; otherwise the paddle starts from
    // the velocity it already has.
    s.nx = order.Source == kInputMouse && values.MouseControl ? dx : vx;
    s.ny = vy;

    // Coasting: gravity acts and dy is ignored. Landing leaves Countdown at 0, which makes
    // PaddleBehaviour end the order in the same tick; in the air it is set back to 2, so the order
    // lives on.
    if (order.Stepped == 1) {
        s.ny = vy + a;
        if (paddle.Y() + s.ny >= f) {
            s.ny = 0;
            order.Countdown = 0;
            paddle.SetY(f);
        } else {
            if (vy < 0) {
                paddle.SetDGCVelocityY(0);
            }
            order.Countdown = 2;
        }
        // A hovering paddle gets its countdown renewed even on the floor line, so landing does not
        // end its order.
        if ((paddle.KindFlags & kHovers) != 0) {
            order.Countdown = 2;
        }
    } else {
        // Without the flying flag dy has no effect. With it, a negative dy climbs, and zero or
        // positive sinks toward the floor line.
        if ((paddle.KindFlags & kFlies) != 0) {
            if (dy < 0) {
                if (paddle.Y() + s.ny <= kPaddleTopLimit) {
                    paddle.SetY(kPaddleTopLimit);
                    s.ny = 0;
                    Knock(paddle, vy, kTopSound);
                } else {
                    if (vy > 0) {
                        paddle.SetDGCVelocityY(0);
                    }
                    s.PushVertical(true);
                }
                paddle.RunEvent(TCodeEvent::ONREDUCEVELOCITY);
            } else if (paddle.Y() + s.ny >= f) {
                paddle.SetY(f);
                s.ny = 0;
            } else {
                if (vy < 0) {
                    paddle.SetDGCVelocityY(0);
                }
                s.PushVertical(false);
            }
        }
        if (dx > 0) {
            // In a field 640 wide, with box.Right 40, X 595 and nx 8 give 643, so the paddle is
            // put at 600 and stops.
            if (paddle.X() + s.nx + box.Right >= w) {
                Knock(paddle, vx, kWallSound);
                paddle.SetX(w - box.Right);
                s.nx = 0;
            } else {
                if (vx < 0) {
                    paddle.SetDGCVelocityX(0);
                }
                s.PushHorizontal(true);
            }
        } else if (dx < 0) {
            if (paddle.X() + s.nx + box.Left <= 0) {
                Knock(paddle, vx, kWallSound);
                paddle.SetX(-box.Left);
                s.nx = 0;
            } else {
                if (vx > 0) {
                    paddle.SetDGCVelocityX(0);
                }
                s.PushHorizontal(false);
            }
        } else {
            s.nx = 0;
        }
        // A paddle that cannot fly falls whenever it is above the floor line, even while it is
        // steered sideways.
        if ((paddle.KindFlags & kFlies) == 0 && paddle.Y() < f) {
            s.ny = vy + a;
            StopLoop(paddle);
        }
    }

    // The pushes above may have changed nx and ny since the earlier checks, so the limits are
    // applied again to the final values. With the floor at 400, Y 398 and ny 5, the paddle lands
    // at 400.
    if (paddle.Y() + s.ny > f) {
        paddle.SetY(f);
        s.ny = 0;
        StopLoop(paddle);
    } else if (paddle.Y() + s.ny < kPaddleTopLimit) {
        paddle.SetY(kPaddleTopLimit);
        s.ny = 0;
    }
    if (paddle.X() + s.nx + box.Left < 0) {
        paddle.SetX(-box.Left);
        s.nx = 0;
    } else if (paddle.X() + s.nx + box.Right > w) {
        paddle.SetX(w - box.Right);
        s.nx = 0;
    }
    paddle.SetDGCVelocityY(s.ny);
    paddle.SetDGCVelocityX(s.nx);
}

// The clock is packed into the class's AddParamInt1, so it is unpacked, advanced and written back,
// and objects of one class share it. A duration of 300 at a super-speed factor of 1.5 counts 200
// ticks; the next one clears both reversals and rewinds the counter.
void RunReversalClock(TGPObject& paddle) {
    if (paddle.ClassDef == nullptr) {
        return;
    }
    TClassClock clock = TClassClock::Of(paddle.ClassDef->AddParamInt1);
    if (clock.Counter >= clock.Duration / paddle.Settings().SuperSpeedFactor()) {
        paddle.KindFlags &= ~(kReversedX | kReversedY);
        clock.Counter = 0;
    } else {
        ++clock.Counter;
    }
    paddle.ClassDef->AddParamInt1 = clock.Value();
}

}  // namespace

// Without a map or kernel the list is left empty and the answer is false. PaddleBehaviour reads
// the list after a true result, so nothing may refill it in between.
bool PaddleTest(TGPObject& paddle) {
    TMoveData& hits = SharedHitList();
    hits.clear();
    TGPMap* map = paddle.Map();
    TGPKernel* kernel = paddle.Kernel();
    if (map == nullptr || kernel == nullptr) {
        return false;
    }
    map->GetNeighbours(hits, paddle);
    if (hits.empty()) {
        return false;
    }
    const TGPRect box = paddle.GetBox();
    // By index against the live count: a removal must not skip the entry behind it.
    for (std::size_t i = 0; i < hits.size();) {
        TGPObject* o = ObjectOf(hits[i]);
        const bool notObstacle =
            o == nullptr || o == &paddle || roles::InTable(o->IDClass, kNotObstacles) ||
            (o->KindFlags & (object_kind::kRidesOnTop | object_kind::kRidesAnywhere)) != 0 ||
            !Overlap(o->GetBox(), box);
        if (notObstacle) {
            hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // The entry is removed before Die runs, so the list does not keep the dying exit, and the
        // exit does not push the paddle back.
        if (o->IDClass == roles::kExitBall) {
            RulesOf(*kernel).CommandLine().AddEndGames();
            RulesOf(*kernel).CommandLine().AddNextLevel();
            hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(i));
            o->Die(true);
            continue;
        }
        ++i;
    }
    return !hits.empty();
}

void PaddleBehaviour(TGPStructure& object, TOrder& order, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* paddlePtr = ObjectOf(&object);
    if (paddlePtr == nullptr) {
        return;
    }
    TGPObject& paddle = *paddlePtr;
    TObjectSettings& settings = paddle.Settings();
    const TGameValues& values = settings.Values();

    // While frozen, the tick returns before the input is read or Stepped is set, so the order
    // waits. Once the counter reaches HoldLimit the flag is cleared and this same tick goes on to
    // move the paddle.
    if ((paddle.KindFlags & kFrozen) != 0) {
        if (settings.FreezeCounter < values.HoldLimit) {
            if (order.Stepped == 0 && paddle.Shake.VibrationMode == 0) {
                paddle.SetParam(100, 1);
            }
            ++settings.FreezeCounter;
            return;
        }
        paddle.SetKind(object_kind::Clear(kFrozen));
    }
    if ((paddle.KindFlags & (kReversedX | kReversedY)) != 0) {
        RunReversalClock(paddle);
    }

    // The unsigned shift yields the source without sign bits, and the 16-bit cast restores the
    // input's sign: 0x0002FFFB is source 2 with dx -5.
    const auto source = static_cast<std::int32_t>(static_cast<std::uint32_t>(order.ParamA) >> 16);
    std::int32_t dx = static_cast<std::int16_t>(order.ParamA & 0xFFFF);
    std::int32_t dy = static_cast<std::int16_t>(order.ParamB & 0xFFFF);
    // The input is consumed here; a later tick with no fresh input reads 0.
    order.ParamA = 0;
    order.ParamB = 0;
    if ((paddle.KindFlags & kReversedX) != 0) {
        dx = Reverse(dx);
    }
    if ((paddle.KindFlags & kReversedY) != 0) {
        dy = Reverse(dy);
    }

    // Kept because PaddleSteer may zero the velocity at a limit, while the overlap reply below
    // still needs one to work with.
    const double startVx = paddle.DGCVelocityX();
    const double startVy = paddle.DGCVelocityY();
    Steering steering{paddle, order, source};
    PaddleSteer(steering, dx, dy);

    paddle.TakeOffMap();
    paddle.StepX();
    paddle.StepY();
    if (PaddleTest(paddle)) {
        // An obstacle halves the velocity, so 10 becomes 5. If steering left none, the velocity
        // from before it is halved instead, and if that was 0 too, the paddle gets 2 downward.
        if (paddle.DGCVelocityX() == 0 && paddle.DGCVelocityY() == 0) {
            paddle.SetDGCVelocityX(startVx);
            paddle.SetDGCVelocityY(startVy);
        }
        if (paddle.DGCVelocityX() != 0 || paddle.DGCVelocityY() != 0) {
            paddle.SetDGCVelocityX(paddle.DGCVelocityX() / 2);
            paddle.SetDGCVelocityY(paddle.DGCVelocityY() / 2);
        } else {
            paddle.SetDGCVelocityY(2);
        }
        TMoveData& hits = SharedHitList();
        // Balls push the paddle back only when it flies above the floor line and the list has a
        // single entry; otherwise they are passed over.
        const bool fewFlying =
            (paddle.KindFlags & kFlies) != 0 && paddle.Y() < values.FloorLine && hits.size() < 2;
        for (std::size_t i = 0; i < hits.size(); ++i) {
            TGPObject* o = ObjectOf(hits[i]);
            if (o == nullptr || (roles::IsBall(o->IDClass) && !fewFlying)) {
                continue;
            }
            // The box is read anew for each entry, since an earlier undo may already have freed
            // the paddle. A second undo follows if one was not enough.
            if (Overlap(paddle.GetBox(), o->GetBox())) {
                paddle.UndoStepX();
                paddle.UndoStepY();
                if (Overlap(paddle.GetBox(), o->GetBox())) {
                    paddle.UndoStepX();
                    paddle.UndoStepY();
                }
            }
        }
    }
    paddle.PutOnMap();

    // The order is touched only while it is still the paddle's current one. In the air the
    // countdown goes from 2 to 1 and the order stays; at 0 it ends and the paddle comes to rest.
    if (paddle.CurrentOrder() == &order && order.Stepped == 1) {
        if (order.Countdown >= 1) {
            --order.Countdown;
        } else {
            paddle.ObjectMode = 5;
            paddle.EndOrder();
            paddle.SetDGCVelocityY(0);
            paddle.SetDGCVelocityX(0);
            paddle.RunEvent(TCodeEvent::ONENLARGEVELOCITY);
        }
    }
    // Marks the first step as done, so the next tick coasts. The check is repeated because
    // EndOrder may have changed the current order.
    if (paddle.CurrentOrder() == &order) {
        order.Stepped = 1;
    }
}

}  // namespace zorbrix
