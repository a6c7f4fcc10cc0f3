/*
 * Moves monsters, shots, guards and special bricks by one tick per call, through free functions of
 * one signature that are entered in a table by type number. Each behaviour first asks Self for a
 * live object and does nothing without one. Movers take the object off the map before changing its
 * position, then put it back or register it so that its neighbours land in a hit list. That list
 * is shared by the collision walks here, so results are kept in locals and the list is emptied
 * before a shot deals its hit. Counters sit in the object, or in its class definition for timed
 * lives.
 */
#include "engine/rules/simple_behaviours.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/placement.h"
#include "engine/object/direction.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/behaviour_table.h"
#include "engine/rules/collision_rules.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/prize_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

namespace {

using namespace rule_support;

// The field the free movers keep to.
constexpr std::int32_t kFieldWidth = 576;
constexpr std::int32_t kFieldHeight = 512;
// Wanderers stay this far above the floor line.
constexpr std::int32_t kWanderCeiling = 110;
constexpr std::int32_t kScrollMargin = 64;
constexpr std::int32_t kShotLeftEdge = 20;
constexpr std::int32_t kPiercingShot = 10;
constexpr std::int32_t kHitMode = 5;
constexpr std::int32_t kQuietnessState = 2;
constexpr std::int32_t kMoveState = 4;
constexpr std::int32_t kGuardReach = 2000;
constexpr std::int32_t kWanderTurnTicks = 60;
constexpr std::int32_t kHunterAimTicks = 150;
constexpr std::int32_t kHunterLead = 40;

// What a shot of type 6 can hit: monsters, bricks and breakers.
constexpr roles::ClassRange kShotTargets[] = {{3, 3}, {12, 41}, {71, 90}, {100, 119}, {131, 156}};

// Dead objects count as missing, so a behaviour called once more after a death changes nothing.
TGPObject* Self(TGPStructure& object) {
    TGPObject* o = ObjectOf(&object);
    return o != nullptr && !o->Dead ? o : nullptr;
}

std::int32_t Rounded(double value) {
    return static_cast<std::int32_t>(RoundHalfEven(value));
}

std::int32_t LinesWidth(const TGPObject& o) {
    const TOneSlide* slide = o.UnitSlide();
    return slide != nullptr ? slide->LinesWidth : 0;
}

std::int32_t OrderParam(const TGPObject& o) {
    const TOneSlide* slide = o.UnitSlide();
    return slide != nullptr ? slide->OrderParam : 0;
}

// Bytes count from the lowest: for 0x0A0B0C0D, index 2 gives 11 and index 3 gives 10. The shift is
// done unsigned so that a negative parameter brings in no sign bits.
std::int32_t ParamByte(std::int32_t p, int index) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(p) >> (8 * index)) & 0xFF);
}

void Turn(TGPObject& o, std::int32_t by) {
    o.SetDGCDirection(o.DGCDirection() + by);
}

void CheckedPlace(TGPObject& o, std::int32_t x, std::int32_t y) {
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
        throw ERangeError("Range check error");
    }
    o.PlaceAt(x, y);
}

// The last neighbour in the list, other than the object and its owner, whose box overlaps the
// object's and that passes the filter.
template <class Filter>
TGPObject* LastOverlapping(const TMoveData& hits, TGPObject& o, Filter filter) {
    const TGPRect box = o.GetBox();
    TGPObject* found = nullptr;
    for (TGPStructure* s : hits) {
        TGPObject* n = ObjectOf(s);
        if (n == nullptr || n == &o || s == o.Owner() || n->Dead || !filter(*n)) {
            continue;
        }
        if (BoxesOverlap(n->GetBox(), box)) {
            found = n;
        }
    }
    return found;
}

void RunEventOf(TGPObject& o, TCodeEvent event) {
    o.RunEvent(event);
}

// The shared walk of types 7, 9 and 10; Turn is the type's own turn after a bounce.
template <class AfterBounce>
void BoundedWander(TGPObject& o, AfterBounce afterBounce) {
    o.TakeOffMap();
    if (o.DGCSpeed() < o.DGCMinSpeed()) {
        o.SetDGCSpeed(o.DGCMinSpeed());
    }
    o.StepX();
    o.StepY();
    TGPMap* map = o.Map();
    const std::int32_t w = map != nullptr ? map->ViewWidth : kFieldWidth;
    const std::int32_t f = o.Settings().Values().FloorLine;
    const TGPRect& box = o.Box;
    bool bounced = true;
    // One edge is handled per call, sides before top and bottom, so in a corner the second edge
    // waits for a later tick. The position is pulled back onto the edge as well as the direction
    // flipped; otherwise the next tick could find the object still outside and flip it back again.
    if (o.X() + box.Left < 0) {
        o.SetX(-box.Left);
        o.FlipHorizontal();
    } else if (o.X() + o.Width - box.Left > w) {
        o.SetX(w + box.Left - o.Width);
        o.FlipHorizontal();
    } else if (o.Y() + box.Top < 0) {
        o.SetY(-box.Top);
        o.FlipVertical();
    } else if (o.Y() + o.Height > f - kWanderCeiling) {
        o.FlipVertical();
        o.SetY(f - o.Height - kWanderCeiling);
    } else {
        bounced = false;
    }
    if (bounced) {
        o.Accelerate();
        afterBounce(o);
    }
    o.PutOnMap();
}

void SmallWobble(TGPObject& o) {
    Turn(o, SignedRandom(o.Random(), 5));
}

}  // namespace

void ThrustAndTurnBehaviour(TGPStructure& object, TOrder& order, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    // Headings run 0 to 255 for a full circle, and the mask brings a negative difference back into
    // that range: heading 0 gives 224.
    const std::int32_t theta = (o.Heading - 32) & 0xFF;
    // The vertical factors are half the horizontal ones, so thrust is weaker up and down. With a
    // cosine of 1 and a sine of 0, px is -5000 and py is -2500; forward thrust then adds 0.05 to
    // StepDX and 0.025 to StepDY. Backward thrust applies the same amounts with the opposite sign.
    const double px = static_cast<double>(Rounded(-5000 * Cos256(theta) + 5000 * Sin256(theta)));
    const double py = static_cast<double>(Rounded(-2500 * Sin256(theta) - 2500 * Cos256(theta)));
    if (order.ParamB >= 1) {
        o.StepDX -= px / 100000;
        o.StepDY -= py / 100000;
        RunEventOf(o, TCodeEvent::ONENLARGEVELOCITY);
    } else if (order.ParamB < 0) {
        o.StepDX += px / 100000;
        o.StepDY += py / 100000;
        RunEventOf(o, TCodeEvent::ONREDUCEVELOCITY);
    } else {
        // Drag works only on ticks without thrust, so a coasting object slows gradually instead of
        // stopping.
        o.StepDX *= 0.998;
        o.StepDY *= 0.998;
    }
    if (order.ParamA >= 1) {
        // The rate builds up in fractions while the heading takes only the rounded part. A rate
        // below one half leaves the heading as it is, so a turn starts gently and a short tap may
        // not show at all.
        o.TurnRate += 0.05;
        o.Heading = (o.Heading + Rounded(o.TurnRate)) & 0xFF;
        RunEventOf(o, TCodeEvent::ONROTATERIGHT);
    } else if (order.ParamA < 0) {
        o.TurnRate -= 0.05;
        o.Heading = (o.Heading + Rounded(o.TurnRate)) & 0xFF;
        RunEventOf(o, TCodeEvent::ONROTATELEFT);
    } else if (o.TurnRate != 0) {
        o.TurnRate *= 0.98;
        o.Heading = (o.Heading + Rounded(o.TurnRate)) & 0xFF;
    }
    // The velocity and rotation events above may have killed the object, so this is tested again
    // before it is drawn or moved.
    if (o.Dead) {
        return;
    }
    // Spreads the 256 headings over the picture's columns: with 64 columns, heading 128 shows
    // column 32. As the heading stays below 256, the column stays below the column count.
    o.SetColumn(LinesWidth(o) * o.Heading / 256);

    std::int32_t x = o.X() + Rounded(o.StepDX);
    std::int32_t y = o.Y() + Rounded(o.StepDY);
    // Hitting a field edge clears only the step on that axis, so the object can still slide along
    // the edge.
    if (x > kFieldWidth - o.Width) {
        x = kFieldWidth - o.Width;
        o.StepDX = 0;
    } else if (x < 0) {
        x = 0;
        o.StepDX = 0;
    }
    if (y > kFieldHeight - o.Height) {
        y = kFieldHeight - o.Height;
        o.StepDY = 0;
    } else if (y < 0) {
        y = 0;
        o.StepDY = 0;
    }
    if (x != o.X() || y != o.Y()) {
        MoveOnMap(o, x, y);
    }
    if (TGPMap* map = o.Map(); map != nullptr) {
        const std::int32_t ox = map->FieldOffsetX();
        const std::int32_t oy = map->FieldOffsetY();
        // The view scrolls by the object's own rounded step, which keeps pace with it. A step
        // cleared at the field edge above scrolls by 0.
        const std::int32_t sx = std::abs(Rounded(o.StepDX));
        const std::int32_t sy = std::abs(Rounded(o.StepDY));
        if (o.X() + o.Width - ox > kFieldWidth - 1) {
            map->Scroll(sx, 0);
        } else if (o.X() - ox <= kScrollMargin) {
            map->Scroll(-sx, 0);
        }
        if (o.Y() + o.Height - oy > kFieldHeight - 1) {
            map->Scroll(0, sy);
        } else if (o.Y() - oy <= kScrollMargin) {
            map->Scroll(0, -sy);
        }
    }
    // Thrust and turn last one tick: whoever steers must set both parameters again for the next.
    order.ParamA = 0;
    order.ParamB = 0;
}

void StraightFlightBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    // The target position is worked out before the event runs, so a change the event makes to the
    // steps takes effect on the next tick.
    const std::int32_t x = o.X() + Rounded(o.StepDX);
    const std::int32_t y = o.Y() + Rounded(o.StepDY);
    RunEventOf(o, TCodeEvent::ONENLARGEVELOCITY);
    if (!o.Dead && (x >= kFieldWidth || x <= kShotLeftEdge || y >= kFieldHeight || y <= 0)) {
        o.Die(true);
    }
    // Steps that round to 0 on both axes, such as 0.4 and 0.3, end the order just as a death does.
    if ((x == o.X() && y == o.Y()) || o.Dead) {
        o.EndOrder();
        return;
    }
    TMoveData& hits = SharedHitList();
    hits.clear();
    o.TakeOffMap();
    o.PlaceAt(x, y);
    if (TGPMap* map = o.Map(); map != nullptr) {
        // Stands where other movers call PutOnMap, and collects the neighbours for the hit test in
        // the same call. Without a weapon the flight goes on but hits nothing.
        map->RegisterObject(&hits, o);
    }
    if (o.Weapon == nullptr) {
        hits.clear();
        return;
    }
    TGPObject* target = LastOverlapping(hits, o, [](const TGPObject&) { return true; });
    // Emptied before TakeHit, because a hit can set off work that uses the same shared list.
    hits.clear();
    if (target != nullptr) {
        TakeHit(*target, o, o.Weapon);
        o.Die(true);
        o.EndOrder();
    }
}

void OrbitBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    o.TakeOffMap();
    const double angle = 2 * std::numbers::pi * o.OrbitAngle / 256;
    const double rx = static_cast<double>(Rounded(o.OrbitRadiusX));
    const double ry = static_cast<double>(Rounded(o.OrbitRadiusY));
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // The angle counts 256 to a turn. At angle 0, with centre 300, radius 50 and width 20, x is
    // 300 - 50 + 10 = 260. Sine and cosine are combined on each axis, so the path reaches out to
    // about 1.41 times the radius.
    const std::int64_t x = RoundHalfEven(o.OrbitCentreX - rx * c + rx * s + o.Width / 2);
    const std::int64_t y = RoundHalfEven(o.OrbitCentreY - ry * s - ry * c + o.Height / 2);
    o.OrbitAngle += o.OrbitStep;
    // Tested while still 64 bits wide, since narrowing first could turn a far value into a valid
    // one. The object goes back on the map before the throw, so a failed step leaves it registered
    // at its old place.
    if (x < INT16_MIN || x > INT16_MAX || y < INT16_MIN || y > INT16_MAX) {
        o.PutOnMap();
        throw ERangeError("Range check error");
    }
    CheckedPlace(o, static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    o.PutOnMap();
}

void ShotBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    o.TakeOffMap();
    o.Accelerate();
    o.StepX();
    o.StepY();
    // Only the top and bottom edges end a shot here. It has already been taken off the map and is
    // not put back.
    if (o.Y() >= kFieldHeight || o.Y() <= 0) {
        o.Die(true);
        return;
    }
    TMoveData& hits = SharedHitList();
    hits.clear();
    if (TGPMap* map = o.Map(); map != nullptr) {
        map->RegisterObject(&hits, o);
    }
    if (o.Weapon == nullptr) {
        hits.clear();
        return;
    }
    TGPObject* target =
        LastOverlapping(hits, o, [](const TGPObject& n) { return roles::InTable(n.IDClass, kShotTargets); });
    hits.clear();
    if (target == nullptr) {
        return;
    }
    const auto stop = [&o] {
        o.Die(true);
        o.ObjectMode = kHitMode;
        o.EndOrder();
    };
    // An ordinary shot registers a hit and is used up. The piercing class kills its target
    // outright and flies on, one target per tick, until a breaker stops it.
    if (o.IDClass != kPiercingShot) {
        target->Row = 0;
        RegisterHit(*target, o);
        stop();
    } else if (!roles::IsBreaker(target->IDClass)) {
        target->Die(true);
        target->ObjectMode = kHitMode;
        target->EndOrder();
    } else {
        stop();
    }
}

void WanderBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    // Sixty calls count up and the next one turns, so the larger random turn comes every 61 ticks.
    // Bounces add their small wobble in between.
    if (o.RotateCounter >= kWanderTurnTicks) {
        Turn(o, SignedRandom(o.Random(), 13));
        o.RotateCounter = 0;
    } else {
        ++o.RotateCounter;
    }
    BoundedWander(o, SmallWobble);
}

void HunterBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    // The counter is not cleared here: after 150 ticks of plain wandering the hunter aims on every
    // tick.
    if (o.RotateCounter >= kHunterAimTicks) {
        TGPKernel* kernel = o.Kernel();
        TGPNation* balls = kernel != nullptr ? FindNation(*kernel, roles::kNationBalls) : nullptr;
        if (TGPObject* p = balls != nullptr ? ObjectOf(balls->Objects().First()) : nullptr; p != nullptr) {
            const std::int32_t f = o.Settings().Values().FloorLine;
            // A riding ball, or one below the band wanderers keep to, is not chased; the hunter
            // turns a little at random instead. With a floor line of 480 that band ends at 370.
            if ((p->KindFlags & object_kind::kRidesAnywhere) != 0 || p->Y() >= f - kWanderCeiling) {
                Turn(o, SignedRandom(o.Random(), 3));
            } else {
                // The lead is added to the bearing toward the ball, so the hunter curves in rather
                // than flying straight at it. The mask wraps the sum: 230 + 40 = 270 becomes 14.
                o.SetDGCDirection((DirectionOf(p->Y() - o.Y(), p->X() - o.X()) + kHunterLead) & 0xFF);
            }
        }
    } else {
        ++o.RotateCounter;
    }
    BoundedWander(o, SmallWobble);
}

void SpinningWanderBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    const std::int32_t p = OrderParam(o);
    const std::int32_t p2 = ParamByte(p, 2);
    const std::int32_t p3 = ParamByte(p, 3);
    // Heading holds the turn added on each tick here, not the way the object faces. Zero means
    // none has been drawn yet, and a draw of 0 is simply repeated on the next tick.
    if (o.Heading == 0) {
        o.Heading = SignedRandom(o.Random(), p2);
    }
    if (o.EffectCounter < p3) {
        ++o.EffectCounter;
    } else {
        o.Heading = SignedRandom(o.Random(), p2);
        o.RotateCounter = 0;
    }
    if (o.EffectCounter < o.EffectLimit) {
        ++o.EffectCounter;
    } else {
        o.KindFlags &= ~ball_kind::kUntouchable;
    }
    Turn(o, o.Heading);
    BoundedWander(o, [](TGPObject&) {});
}

bool GuardTest(TGPObject& guard) {
    TMoveData& hits = SharedHitList();
    hits.clear();
    TGPMap* map = guard.Map();
    TGPKernel* kernel = guard.Kernel();
    if (map == nullptr || kernel == nullptr) {
        return false;
    }
    map->GetNeighbours(hits, guard);
    const TGPRect box = guard.GetBox();
    bool kept = false;
    for (TGPStructure* s : hits) {
        TGPObject* ball = ObjectOf(s);
        // Balls riding on top are passed over. Each other ball on the guard gets its own request,
        // since the loop does not stop at the first.
        if (ball == nullptr || ball->Dead || !roles::IsBall(ball->IDClass) ||
            (ball->KindFlags & object_kind::kRidesOnTop) != 0 || !BoxesOverlap(ball->GetBox(), box)) {
            continue;
        }
        kernel->MoveRequests().Add(&guard, ball, ball->GetBox(), box);
        kept = true;
    }
    hits.clear();
    return kept;
}

void BallGuardBehaviour(TGPStructure& object, TOrder&, std::uint8_t mode, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    // The clock ticks before the mode is looked at, so calls in other modes use up the guard's
    // life too.
    if (ClassClockTick(o)) {
        o.EndOrder();
        o.Die(true);
        return;
    }
    // While it holds a ball the guard stays where it is for this tick.
    if (mode != 0 || GuardTest(o)) {
        return;
    }
    o.TakeOffMap();
    // With a floor line of 480 and a height of 40 the guard stands at 460.
    const std::int32_t line = o.Settings().Values().FloorLine - o.Height / 4 - 10;
    if (o.Y() != line) {
        o.SetY(line);
    }
    TGPKernel* kernel = o.Kernel();
    TGPNation* balls = kernel != nullptr ? FindNation(*kernel, roles::kNationBalls) : nullptr;
    if (o.Y() == line && balls != nullptr) {
        TGPObject* nearest = nullptr;
        std::int32_t best = kGuardReach;
        for (TGPStructure* s : balls->Objects()) {
            TGPObject* ball = ObjectOf(s);
            if (ball == nullptr || ball->Dead) {
                continue;
            }
            // Nearest means vertical distance alone: a ball far to the side but low wins over one
            // straight above. On a tie the earlier ball in the nation stays chosen.
            const std::int32_t d = std::abs(ball->Y() - o.Y());
            if (d < best) {
                best = d;
                nearest = ball;
            }
        }
        if (nearest != nullptr) {
            // The velocity is the gap between the two centres: a ball at 200 of width 20 and a
            // guard at 100 of width 60 give 210 - 30 - 100 = 80.
            o.SetDGCVelocityX((nearest->X() + nearest->Width / 2) - (o.Width / 2) - o.X());
            o.StepX();
        }
    }
    o.PutOnMap();
}

bool EmergeTest(TGPObject& object) {
    TMoveData& hits = SharedHitList();
    hits.clear();
    TGPMap* map = object.Map();
    if (map == nullptr) {
        return false;
    }
    map->GetNeighbours(hits, object);
    const TGPRect box = object.GetBox();
    bool kept = false;
    for (TGPStructure* s : hits) {
        TGPObject* ball = ObjectOf(s);
        // Unlike GuardTest this counts riding balls as well and posts no move request.
        if (ball != nullptr && ball != &object && !ball->Dead && roles::IsBall(ball->IDClass) &&
            BoxesOverlap(ball->GetBox(), box)) {
            kept = true;
        }
    }
    hits.clear();
    return kept;
}

void EmergeBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    const TOneSlide* slide = o.UnitSlide();
    // Nothing happens before the last picture row: with 8 rows, row 7 is the first to pass.
    if (slide == nullptr || o.Row < slide->LinesHeight - 1) {
        return;
    }
    if (o.Placement()) {
        SendObject(*o.Placement(), o);
    }
    // Riding objects skip the ball test and come to rest at once; the others start moving only
    // when no ball is in the way.
    if ((o.KindFlags & (object_kind::kRidesOnTop | object_kind::kRidesAnywhere)) != 0) {
        o.LoadOneSlide(kQuietnessState);
    } else if (!EmergeTest(o)) {
        o.LoadOneSlide(kMoveState);
    } else {
        // A ball lies on it: it waits, still hidden.
        return;
    }
    o.KindFlags &= ~object_kind::kHidden;
}

void BrickRowBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    const TOneSlide* slide = o.UnitSlide();
    TGPKernel* kernel = o.Kernel();
    if (slide == nullptr || kernel == nullptr || o.Row + 1 != slide->LinesHeight) {
        return;
    }
    // Position and class parameters are read before Die, so the row does not depend on what the
    // death leaves in the object.
    const std::int32_t x0 = o.X();
    const std::int32_t y0 = o.Y();
    std::int32_t c = o.ClassDef != nullptr ? o.ClassDef->AddParamInt1 : 0;
    std::int32_t d = o.ClassDef != nullptr ? o.ClassDef->AddParamInt2 : 0;
    TGPRandom& random = o.Random();
    o.Die(true);
    TGPNation& bricks = NationOf(*kernel, roles::kNationBricks);
    if (c == 0) {
        std::vector<TGPObject*> shown;
        for (TGPStructure* s : bricks.Objects()) {
            TGPObject* b = ObjectOf(s);
            if (b != nullptr && !b->Dead && roles::IsBrick(b->IDClass) && b->VisibleState != 0) {
                shown.push_back(b);
            }
        }
        if (shown.empty()) {
            return;
        }
        const std::int32_t count = static_cast<std::int32_t>(shown.size());
        // The draw is among bricks, not classes, so a class with more visible bricks is likelier
        // to be copied.
        c = shown[static_cast<std::size_t>(random.Next(count - 1))]->IDClass;
    }
    if (d == 0) {
        // Direction 1 builds to the right and 2 upward: a draw of 7 gives 1, a draw of 14 gives 2.
        d = random.Next(19) / 10 + 1;
    }
    TGPObject* last = ObjectOf(bricks.NewObject(x0, y0, c, false));
    if (last == nullptr || (d != 1 && d != 2)) {
        return;
    }
    TGPMap* map = kernel->Map();
    const std::int32_t fieldW = map != nullptr ? map->ViewWidth : kFieldWidth;
    const std::int32_t fieldH = map != nullptr ? map->ViewHeight : kFieldHeight;
    while (true) {
        const std::int32_t w = last->Width;
        const std::int32_t h = last->Height;
        const std::int32_t step = d == 1 ? w : h;
        // A brick without size in the building direction would leave the next position unchanged
        // and the loop would never end.
        if (step <= 0) {
            return;
        }
        const std::int32_t x = d == 1 ? last->X() + w : last->X();
        const std::int32_t y = d == 2 ? last->Y() - h : last->Y();
        // The row stops at the first brick that would not fit whole. From x 500 with width 32 in a
        // field of 576, bricks stand at 500 and 532; the next would end at 596.
        if (x < 0 || y < 0 || x + w > fieldW || y + h > fieldH) {
            return;
        }
        last = ObjectOf(bricks.NewObject(x, y, c, false));
        if (last == nullptr) {
            return;
        }
    }
}

void TimedLifeBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    // The clock belongs to the class, so when it runs out only the object that ticked it dies and
    // the rest start a new count.
    if (ClassClockTick(*self)) {
        self->EndOrder();
        self->Die(true);
    }
}

void VortexBehaviour(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    TGPObject* self = Self(object);
    if (self == nullptr) {
        return;
    }
    TGPObject& o = *self;
    TGPMap* map = o.Map();
    if (map == nullptr) {
        return;
    }
    TMoveData& hits = SharedHitList();
    map->GetNeighbours(hits, o);
    if (hits.empty()) {
        return;
    }
    const std::int32_t kind = o.ClassDef != nullptr ? o.ClassDef->AddParamInt2 : 0;
    const std::int32_t push = o.ClassDef != nullptr ? o.ClassDef->AddParamInt1 : 0;
    TGPRect area = o.GetBox();
    if (kind == 1) {
        const std::int32_t left = o.X() - o.Width / 2;
        const std::int32_t top = o.Y() - o.Height / 2;
        area = TGPRect{left, top, left + o.Width + o.Width / 2, top + o.Height + o.Height / 2};
    }
    const std::int32_t p = OrderParam(o);
    const std::int32_t p2 = ParamByte(p, 2);
    const std::int32_t p3 = ParamByte(p, 3);
    // Hits run scripts, which may empty the list: the live count ends the walk.
    for (std::size_t i = 0; i < hits.size(); ++i) {
        TGPObject* ball = ObjectOf(hits[i]);
        // A ball that is already spinning is skipped, so a vortex does not catch it anew on every
        // tick it stays inside.
        if (ball == nullptr || ball->Dead || !roles::IsBall(ball->IDClass) ||
            (ball->KindFlags & ball_kind::kSpinning) != 0) {
            continue;
        }
        // Kind 2 takes every neighbour the map reports, without the overlap test.
        if ((kind != 2 && !BoxesOverlap(ball->GetBox(), area)) ||
            (ball->KindFlags & ball_kind::kUntouchable) != 0) {
            continue;
        }
        ball->KindFlags &= ~ball_kind::kPaddleSpin;
        ball->KindFlags |= ball_kind::kSpinning;
        // The cut to 16 bits keeps the sign of a negative turn out of the upper half, which
        // carries the vortex's own bytes. With 0x0A140003 and a turn of -5 the ball gets
        // 0x0A14FFFB, and its effect limit is 10.
        const auto turn = static_cast<std::uint16_t>(SignedRandom(o.Random(), p2));
        const auto q = static_cast<std::int32_t>((static_cast<std::uint32_t>(p) & 0xFFFF0000u) | turn);
        ball->EffectCounter = 0;
        ball->EffectLimit = static_cast<std::uint16_t>(p3);
        if (TOneSlide* ballSlide = ball->UnitSlide(); ballSlide != nullptr) {
            ballSlide->OrderParam = q;
        }
        // Other push values leave the ball's speed alone.
        if (push == 0) {
            ball->Accelerate();
        } else if (push == 1) {
            ball->SetKind(static_cast<std::int32_t>(ball_kind::kSuperSpeed));
        } else if (push == 2) {
            ball->Decelerate();
        }
        RegisterHit(o, *ball);
    }
    hits.clear();
}

void RegisterSimpleBehaviours(TBehaviourTable& table) {
    using namespace behaviour;
    // The table finds a behaviour by its constant, so a new one needs its own entry here.
    table.Register(kThrustAndTurn, &ThrustAndTurnBehaviour);
    table.Register(kStraightFlight, &StraightFlightBehaviour);
    table.Register(kOrbit, &OrbitBehaviour);
    table.Register(kFallingPrize, &FallingPrizeBehaviour);
    table.Register(kShot, &ShotBehaviour);
    table.Register(kWander, &WanderBehaviour);
    table.Register(kBallGuard, &BallGuardBehaviour);
    table.Register(kHunter, &HunterBehaviour);
    table.Register(kSpinningWander, &SpinningWanderBehaviour);
    table.Register(kEmerge, &EmergeBehaviour);
    table.Register(kBrickRow, &BrickRowBehaviour);
    table.Register(kTimedLife, &TimedLifeBehaviour);
    table.Register(kVortex, &VortexBehaviour);
}

}  // namespace zorbrix
