/*
 * Moves a ball by one tick and answers what it runs into. BallBehaviour is the entry: in mode 0 it
 * fixes the speed, runs the timed effects, then either posts move requests for what the ball
 * touches or steps it and bounces it off the walls; in another mode it replies to the hits handed
 * in. Both paths end in the floor test, which can cost the ball or the life. Directions count 256
 * to the turn: 0 is right, 64 down, 128 left, 192 up. The timed effects share one EffectCounter
 * and EffectLimit per ball.
 */
#include "engine/rules/ball_behaviour.h"

#include <cmath>
#include <cstdlib>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/direction.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/play_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"

namespace zorbrix {

using rule_support::ObjectOf;

namespace {

using namespace ball_kind;

// Bits of the paddle's KindFlags, read in PaddleBounceCatches; the ball's own bits come from
// ball_kind.
constexpr std::uint32_t kPaddleFlies = 0x4;
constexpr std::uint32_t kPaddleCatches = 0x8;
constexpr std::uint32_t kPaddleCarries = 0x400000;
constexpr std::int32_t kWorkState = 3;
constexpr std::int32_t kQuietnessState = 2;
constexpr std::int32_t kBounceSound = 1;
constexpr std::int32_t kDefaultBlastRadius = 50;
constexpr std::int32_t kBarrierFlashClass = 1;
constexpr std::uint16_t kCounterMax = 0xFFFF;

// Both rectangles hold a common point (the boxes' right and bottom edges are exclusive).
bool Overlap(const TGPRect& a, const TGPRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// Boxes that do not meet give Right <= Left or Bottom <= Top, which Empty recognises.
TGPRect Intersection(const TGPRect& a, const TGPRect& b) {
    return TGPRect{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                   std::min(a.Bottom, b.Bottom)};
}

bool Empty(const TGPRect& r) {
    return r.Right <= r.Left || r.Bottom <= r.Top;
}

// Within 10 (exclusive) of a.
bool Near(std::int32_t d, std::int32_t a) {
    return a - 10 < d && d < a + 10;
}

// A random turn of up to Range tenths, left or right: a random c in 0 .. range - 1 gives c / 10
// below the split and -c / 10 from it, rounded to the nearest integer.
std::int32_t RandomNudge(TGPRandom& random, std::int32_t range) {
    // With a range of 80, c = 39 gives 3.9 and so 4, while c = 40 gives -4 and c = 79 gives -8:
    // the result is 0 to 4 or -4 to -8.
    const std::int32_t c = random.Next(range);
    const double r = c < range / 2 ? c / 10.0 : -c / 10.0;
    return static_cast<std::int32_t>(RoundHalfEven(r));
}

void Turn(TGPObject& ball, std::int32_t by) {
    ball.SetDGCDirection(ball.DGCDirection() + by);
}

void CountEffect(TGPObject& ball) {
    // The counter stops at its maximum; wrapping to 0 would start an expired effect again.
    if (ball.EffectCounter < kCounterMax) {
        ++ball.EffectCounter;
    }
}

// The timed flag ends when the counter reaches the limit; otherwise the counter grows.
void RunEffectTimer(TGPObject& ball, std::uint32_t flag) {
    // BallBehaviour also counts at the start of a tick, so in mode 0 the counter grows by two
    // while an effect runs: from 0 with a limit of 30, the flag falls on the 16th tick.
    if (ball.EffectLimit <= ball.EffectCounter) {
        ball.KindFlags &= ~flag;
    } else {
        CountEffect(ball);
    }
}

// The quotient of a paddle angle term; a zero-size paddle box gives no angle term.
std::int32_t AngleTerm(std::int32_t scale, std::int32_t d, std::int32_t size) {
    if (size == 0) {
        return 0;
    }
    // Truncates toward zero, so equal distances left and right of the centre give equal turns.
    // Scale 100, d = -20 and size 80 give -25.
    return static_cast<std::int32_t>(std::trunc(static_cast<double>(scale) * d / size));
}

std::int32_t Mod256(std::int32_t v) {
    // The remainder of a negative number is negative in C++, hence the second step: -10 becomes
    // 246.
    return ((v % 256) + 256) % 256;
}

double DurationOverFactor(const TClassClock& clock, const TGPObject& ball) {
    // A larger factor shortens the effect: a Duration of 600 at factor 2 runs out when Counter
    // reaches 300.
    return clock.Duration / ball.Settings().SuperSpeedFactor();
}

// Step 5 of a tick: a blast, pass or fast ball goes back to the starting ball when its class
// clock runs out.
void RunSpecialBallClock(TGPObject& ball) {
    if (ball.ClassDef == nullptr) {
        return;
    }
    TClassClock clock = TClassClock::Of(ball.ClassDef->AddParamInt1);
    if (DurationOverFactor(clock, ball) <= clock.Counter) {
        // The column is saved and set again so that the class change does not lose it.
        const std::int32_t column = ball.Column;
        ball.SetIDClass(roles::kStartingBall);
        ball.SetColumn(column);
        clock.Counter = 0;
    } else {
        ++clock.Counter;
    }
    if (ball.ClassDef != nullptr) {
        ball.ClassDef->AddParamInt1 = clock.Value();
    }
}

void RunSlowClock(TGPObject& ball) {
    if (ball.ClassDef == nullptr) {
        return;
    }
    TClassClock clock = TClassClock::Of(ball.ClassDef->AddParamInt1);
    if (DurationOverFactor(clock, ball) <= clock.Counter) {
        // Both flags hang on this one clock and end together.
        ball.KindFlags &= ~(kSlowed | kReversedAngle);
        clock.Counter = 0;
    } else {
        ++clock.Counter;
    }
    ball.ClassDef->AddParamInt1 = clock.Value();
}

void RunTurning(TGPObject& ball) {
    // OrderParam carries the turn per tick: kTurning reads the top byte as 0 to 255, the two spins
    // read the low half as a signed number, so 0xFFFE turns by -2. One effect runs per tick,
    // kTurning first, and the turn is made before the timer is tested.
    TOneSlide* slide = ball.UnitSlide();
    const std::int32_t p = slide != nullptr ? slide->OrderParam : 0;
    const auto low = static_cast<std::int16_t>(p & 0xFFFF);
    if ((ball.KindFlags & kTurning) != 0) {
        Turn(ball, static_cast<std::int32_t>((static_cast<std::uint32_t>(p) >> 24) & 0xFF));
        RunEffectTimer(ball, kTurning);
    } else if ((ball.KindFlags & kSpinning) != 0) {
        Turn(ball, low);
        RunEffectTimer(ball, kSpinning);
    } else if ((ball.KindFlags & kPaddleSpin) != 0) {
        Turn(ball, low);
        RunEffectTimer(ball, kPaddleSpin);
    }
}

// Counts the balls in play that a lost ball leaves behind: class 69 balls do not count.
std::int32_t CountedBalls(TGPKernel& kernel) {
    std::int32_t count = 0;
    for (TGPStructure* s : kernel.NationByKey(static_cast<std::uint32_t>(roles::kNationBalls)).Objects()) {
        const TGPObject* o = ObjectOf(s);
        // Dead objects can still be listed in the nation, so they are left out here.
        if (o != nullptr && o->IDClass != roles::kExitBall && !o->Dead) {
            ++count;
        }
    }
    return count;
}

// Step 9: below the floor line the ball is lost. True when the tick ends there.
bool BallFloor(TGPObject& ball) {
    TGPKernel* kernel = ball.Kernel();
    TGameValues& values = ball.Settings().Values();
    TGPMap* map = ball.Map();
    const bool barrier = map != nullptr && (map->KindFlags & kBarrierUp) != 0;
    // On an ordinary field this is the ball's bottom edge. With a FloorLine of 440, a bottom at
    // 459 is still in play and 460 is lost.
    const std::int32_t depth =
        values.ReversedField ? TGameValues::kReversedFieldHeight - ball.Y() + 20 : ball.Y() + ball.Height;
    if (barrier || depth <= values.FloorLine + 19) {
        return false;
    }
    ball.KindFlags = 0;
    if (!roles::IsBall(ball.IDClass) || kernel == nullptr) {
        return false;
    }
    // A lost exit ball only goes while a counted ball is left; any other ball while another is.
    const std::int32_t threshold = ball.IDClass == roles::kExitBall ? 1 : 2;
    // A lost ordinary ball is still among the counted ones, so a count of 1 means it was the last.
    // An exit ball is never counted, so for it a count of 0 ends the life.
    if (CountedBalls(*kernel) < threshold) {
        ball.RunEvent(TCodeEvent::ONCARRION);
        kernel->EndLife();
        return true;
    }
    // Another ball is still in play, so this one dies alone and the life goes on.
    ball.ClearOrders();
    RegisterHitBy(ball, ball);
    ball.Die(true);
    return true;
}

// What a ball's test passes over whether it touches it or not: what is not solid for balls, an
// object at work (a working monster apart), and other balls at difficulty 1 or untouchable ones.
bool PassedByBalls(const TGPObject& o, std::int32_t difficulty) {
    if (!roles::IsSolidForBalls(o.IDClass)) {
        return true;
    }
    // The working monster let through here is one whose slide has Ord_Default 4; without a slide
    // it is passed over like other objects at work.
    if (o.CurrentState() == kWorkState) {
        const TOneSlide* slide = o.UnitSlide();
        const bool workingMonster =
            roles::IsMonster(o.IDClass) && slide != nullptr && slide->Ord_Default == 4;
        if (!workingMonster) {
            return true;
        }
    }
    return roles::IsBall(o.IDClass) && (difficulty == 1 || (o.KindFlags & kUntouchable) != 0);
}

void NudgeAfterWall(TGPObject& ball) {
    // A ball flying straight up and down, or level, would otherwise retrace its line after the
    // flip. Near 64 means 55 to 73. Close to level the turn is a fixed 6 toward down: 128 becomes
    // 122 and 0 becomes 6.
    const std::int32_t d = ball.DGCDirection();
    TGPRandom& random = ball.Random();
    if (Near(d, 64)) {
        Turn(ball, RandomNudge(random, 80));
    } else if (Near(d, 192)) {
        Turn(ball, RandomNudge(random, 60));
    } else if (Near(d, 128)) {
        Turn(ball, -6);
    } else if (d >= 247 && d <= 255) {
        // The directions around 0 lie on both sides of the wrap, so Near cannot test them in one
        // call.
        Turn(ball, 6);
    } else if (d >= 0 && d <= 9) {
        Turn(ball, 6);
    } else {
        Turn(ball, RandomNudge(random, 40));
    }
    ball.Accelerate();
}

}  // namespace

TClassClock TClassClock::Of(std::int32_t value) {
    // A value of 0x000A0258 splits into Duration 600 and Counter 10. Going through unsigned keeps
    // the shift from spreading a sign bit into the counter.
    const auto bits = static_cast<std::uint32_t>(value);
    return TClassClock{static_cast<std::int16_t>(bits & 0xFFFF), static_cast<std::uint16_t>(bits >> 16)};
}

std::int32_t TClassClock::Value() const {
    // Duration is narrowed to 16 unsigned bits first, since a negative one would otherwise fill
    // the high half and overwrite the counter.
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(Counter) << 16) |
                                     static_cast<std::uint16_t>(Duration));
}

double SpinFactor(std::int32_t difficulty) {
    static constexpr double kSpin[3] = {1.3, 1.6, 2.0};
    // Difficulties outside 1 to 3 take the nearest entry, which keeps the index inside the table.
    const std::int32_t d = std::clamp(difficulty, 1, 3);
    return kSpin[d - 1];
}

void QueueObjectSound(TGPObject& object, std::int32_t number) {
    TGPKernel* kernel = object.Kernel();
    if (kernel == nullptr) {
        return;
    }
    RulesOf(*kernel).CommandLine().AddSound(number, &object, object.X() + object.Width / 2,
                                            object.Y() + object.Height / 2, 1, 0, 1);
}

std::int32_t ReflectDirection(const TGPRect& i, const TGPRect& b) {
    const std::int32_t icx = i.Left + (i.Right - i.Left) / 2;
    const std::int32_t icy = i.Top + (i.Bottom - i.Top) / 2;
    const std::int32_t bcx = b.Left + (b.Right - b.Left) / 2;
    const std::int32_t bcy = b.Top + (b.Bottom - b.Top) / 2;
    // Equal middles leave no direction to push in, so the callers must handle -1 before using the
    // result as a direction.
    if (icx == bcx && icy == bcy) {
        return -1;
    }
    // Points from the overlap's middle to the ball's. A ball box of 100 to 110 both ways with an
    // overlap in its rows 106 to 110 has middles at 105 and 108, so the push is straight up, 192.
    return DirectionOf(bcy - icy, bcx - icx);
}

std::int32_t MirrorOrPush(std::int32_t n, std::int32_t current) {
    for (std::int32_t corner : {32, 96, 160, 224}) {
        if (Near(n, corner)) {
            return n;
        }
    }
    // A ball falling to the right at 40 that is pushed up by 192 leaves at 384 - 40 - 128 = 216,
    // up and to the right. Within 9 of a corner direction the push itself is used instead.
    return Mod256(2 * n - current - 128);
}

bool BallTest(TGPObject& ball, bool post) {
    TMoveData& hits = SharedHitList();
    // Cleared before the early return, so a ball without a map or kernel leaves no old hits in the
    // shared list.
    hits.clear();
    TGPMap* map = ball.Map();
    TGPKernel* kernel = ball.Kernel();
    if (map == nullptr || kernel == nullptr) {
        return false;
    }
    const std::int32_t difficulty = ball.Settings().Difficulty;
    const TGPRect ballBox = ball.GetBox();
    if (ball.IDClass != roles::kBlastBall) {
        // Only a blast ball acts on what it does not touch: the others test the touch first,
        // which leaves few of the many neighbours to list.
        map->GetNeighboursWhere(hits, ball, [&](TGPStructure& s) {
            const TGPObject* o = ObjectOf(&s);
            return o != nullptr && Overlap(o->GetBox(), ballBox) && !roles::IsBreaker(o->IDClass) &&
                   !PassedByBalls(*o, difficulty);
        });
    } else {
        map->GetNeighbours(hits, ball);
        std::erase_if(hits, [&](TGPStructure* s) {
            const TGPObject* o = ObjectOf(s);
            return o == nullptr || PassedByBalls(*o, difficulty);
        });
        // The blast radius comes from the class definition when it is positive, else the default
        // is used.
        const std::int32_t radius = ball.ClassDef != nullptr && ball.ClassDef->AddParamInt2 > 0
                                        ? ball.ClassDef->AddParamInt2
                                        : kDefaultBlastRadius;
        const double bx = ballBox.Left + ballBox.Width() / 2.0;
        const double by = ballBox.Top + ballBox.Height() / 2.0;
        // Marks bricks by the distance between middles, the radius included, whether the ball
        // touches them or not. Breakers and indestructible bricks are left alone.
        for (TGPStructure* s : hits) {
            TGPObject* o = ObjectOf(s);
            if (!roles::IsBrick(o->IDClass) || roles::IsBreaker(o->IDClass) ||
                o->HitPoints == roles::kIndestructible) {
                continue;
            }
            const TGPRect box = o->GetBox();
            const double dx = box.Left + box.Width() / 2.0 - bx;
            const double dy = box.Top + box.Height() / 2.0 - by;
            if (std::sqrt(dx * dx + dy * dy) <= radius) {
                o->SetParam(100, 1);
                o->SetVibrationTarget(&ball);
            }
        }
        // Narrows the list to what the ball really touches, as on the other path. Without this, a
        // brick merely in blast range would stop the ball and get a move request.
        std::erase_if(hits, [&](TGPStructure* s) {
            TGPObject* o = ObjectOf(s);
            return roles::IsBreaker(o->IDClass) || !Overlap(o->GetBox(), ballBox);
        });
    }
    if (post) {
        // Boxes are recorded as they are now, before the ball or its targets move.
        for (TGPStructure* s : hits) {
            kernel->MoveRequests().Add(&ball, s, ObjectOf(s)->GetBox(), ballBox);
        }
    }
    return !hits.empty();
}

bool BallWalls(TGPObject& ball) {
    const TGameValues& values = ball.Settings().Values();
    const TGPRect& box = ball.Box;
    const std::int32_t w = values.FieldWidth;
    const std::uint32_t spin = kSpinning | kPaddleSpin;
    bool wall = true;
    // One wall is handled per call, the sides before the top. Box.Left is the empty margin beside
    // the ball's visible part and serves for the right side too. A bounce ends the spins, which
    // would otherwise keep bending the new course in RunTurning.
    if (ball.X() + box.Left < 0) {
        ball.SetX(-box.Left);
        ball.KindFlags &= ~spin;
        ball.FlipHorizontal();
    } else if (ball.X() + ball.Width - box.Left > w) {
        ball.SetX(w + box.Left - ball.Width);
        ball.KindFlags &= ~spin;
        ball.FlipHorizontal();
    } else if (ball.Y() + box.Top < 0) {
        ball.KindFlags &= ~spin;
        ball.FlipVertical();
        ball.SetY(-box.Top);
    } else if (values.ReversedField && ball.Y() + ball.Height - box.Top > w) {
        ball.KindFlags &= ~spin;
        ball.FlipVertical();
    } else {
        wall = false;
    }
    if (wall) {
        QueueObjectSound(ball, kBounceSound);
        return true;
    }
    TGPMap* map = ball.Map();
    const bool barrier = map != nullptr && (map->KindFlags & kBarrierUp) != 0;
    if (!barrier || values.ReversedField || ball.Y() + ball.Height <= values.FloorLine + 10) {
        return false;
    }
    // Puts the ball's bottom 10 above the floor line: with a FloorLine of 440, a bottom at 451
    // goes back to 430. The barrier's reach begins before BallFloor's limit, and BallFloor loses
    // no ball while the barrier is up.
    ball.SetY(values.FloorLine - ball.Height - 10);
    ball.KindFlags &= ~spin;
    ball.FlipVertical();
    if (TGPKernel* kernel = ball.Kernel(); kernel != nullptr) {
        if (auto* flash =
                dynamic_cast<TGPPhantom*>(kernel->NewSprite(sk_Phantom, kernel, kBarrierFlashClass, false));
            flash != nullptr) {
            flash->SetParam(6, 1);
            flash->Attach(&ball, 5);
        }
    }
    RegisterHitBy(ball, ball);
    return true;
}

bool PaddleBounceCatches(TGPObject& ball, TGPObject& paddle, std::int32_t n);

// Drops the answer about a catch; the caller can still tell it from kRiding on the ball and the
// emptied shared hit list.
void PaddleBounce(TGPObject& ball, TGPObject& paddle, std::int32_t n) {
    PaddleBounceCatches(ball, paddle, n);
}

// The paddle's side of a bounce; true when the paddle caught the ball (the hit list is then
// emptied and the reply ends).
bool PaddleBounceCatches(TGPObject& ball, TGPObject& paddle, std::int32_t n) {
    if (paddle.IDClass != roles::kPlayerPaddle) {
        return false;
    }
    TGameValues& values = ball.Settings().Values();
    const TGPRect p = paddle.GetBox();
    const std::int32_t wp = p.Width();
    const std::int32_t hp = p.Height();
    const std::int32_t cx = p.Left + wp / 2;
    const std::int32_t cy = p.Top + hp / 2;
    const std::int32_t bx = ball.X() + ball.Width / 2;
    const std::int32_t by = ball.Y() + ball.Height / 2;
    const bool reversed = (ball.KindFlags & kReversedAngle) != 0;
    // While the ball has kReversedAngle, the side of the paddle it meets steers it the opposite
    // way.
    const std::int32_t sign = reversed ? -1 : 1;
    const bool onFloor = paddle.Y() == values.FloorLine;

    // Super speed ends at the paddle unless the ball is a fast ball; the cases below may grant it
    // again, so this must come first.
    if (ball.IDClass != roles::kFastBall) {
        ball.KindFlags &= ~kSuperSpeed;
    }
    values.PaddleTouch = 0;

    if (ball.ObjectMode == 0 && (paddle.KindFlags & kPaddleCatches) != 0) {
        // The catching area is 5 narrower on either side and reaches 10 above the paddle: a paddle
        // from 100 to 160 with its top at 440 catches from 105 to 155, starting at 430.
        const TGPRect catchBox{p.Left + 5, p.Top - 10, p.Right - 5, p.Bottom};
        if (Overlap(ball.GetBox(), catchBox)) {
            ball.ClearOrders();
            paddle.SetKind(object_kind::Clear(kPaddleCarries));
            ball.SetOwner(&paddle);
            // kRiding also tells BallBehaviour not to put the ball back on the map after the
            // reply.
            ball.SetKind(static_cast<std::int32_t>(kRiding));
            const std::int32_t column = ball.Column;
            ball.LoadOneSlide(kQuietnessState);
            ball.SetColumn(column);
            SharedHitList().clear();
            return true;
        }
    }

    if ((paddle.KindFlags & kPaddleFlies) != 0 && !onFloor) {
        // An exact 192 is a hit square on top, where the distance from the middle sets the angle;
        // other pushes are taken as they are.
        if (n != 192) {
            ball.SetDGCDirection(n);
        } else {
            ball.SetDGCDirection(192 - sign * AngleTerm(80, cx - bx, wp));
        }
        ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
        ball.Accelerate();
    } else if (n == 192) {
        if (onFloor) {
            // A ball 20 right of the middle of a paddle 80 wide gets 192 + 25 = 217, up and to the
            // right. A hit in the middle goes straight up.
            ball.SetDGCDirection(192 - sign * AngleTerm(100, cx - bx, wp));
        } else {
            // Off the floor line the direction from the caller's mirror step stands.
            ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
        }
    } else if (n == 64) {
        if (onFloor) {
            ball.SetDGCDirection(64 - sign * AngleTerm(64, cx - bx, wp));
        }
        ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
    } else if (n == 0) {
        if (onFloor) {
            // A ball 6 above the middle of a paddle 24 high gives -8, which wraps to 248: to the
            // right and slightly up.
            ball.SetDGCDirection(Mod256(0 + sign * AngleTerm(32, by - cy, hp)));
        }
        // The paddle is moving into the ball it pushes, so the ball gains super speed.
        if (paddle.DGCVelocityX() > 0) {
            ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
        }
    } else if (n == 128) {
        if (onFloor) {
            ball.SetDGCDirection(Mod256(128 + sign * AngleTerm(32, by - cy, hp)));
        }
        if (paddle.DGCVelocityX() < 0) {
            ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
        }
    } else {
        ball.SetDGCDirection(n);
    }

    // The harder the difficulty, the slower a paddle move that gives spin: a limit of 36 needs
    // more than about 15.4 at difficulty 1 and more than 10 at difficulty 3.
    const double spinSpeed = values.PaddleSpeedLimit / 1.8 / SpinFactor(ball.Settings().Difficulty);
    // An untouchable ball gets no spin, because setting the shared counter and limit would change
    // how long it stays untouchable.
    if ((ball.KindFlags & kUntouchable) == 0 && std::abs(paddle.DGCVelocityX()) > spinSpeed) {
        const std::int32_t s = cx - bx >= 0 ? 2 : -2;
        ball.KindFlags |= kPaddleSpin;
        ball.EffectLimit = 30;
        ball.EffectCounter = 0;
        if (TOneSlide* slide = ball.UnitSlide(); slide != nullptr) {
            // RunTurning reads this turn back from the slide's low half on later ticks.
            slide->OrderParam = s;
        }
        QueueObjectSound(ball, kBounceSound);
    }
    ball.Accelerate();
    ball.StepX();
    ball.StepY();
    ++values.PaddleHits;
    return false;
}

void SpecialMonsterRule(TGPObject& ball, TGPObject& monster) {
    if (!roles::IsSpecialMonster(monster.IDClass)) {
        return;
    }
    const TOneSlide* slide = monster.UnitSlide();
    const std::int32_t p = slide != nullptr ? slide->OrderParam : 0;
    if (p == 0) {
        return;
    }
    // The low half of the parameter picks the effect. For 2, the next byte is the time limit and
    // the top byte the turn per tick: 0x051E0002 gives limit 30 and turn 5.
    const std::int32_t a = p & 0xFFFF;
    auto speedFromVelocity = [&] { ball.SetSpeedOnly(std::hypot(ball.DGCVelocityX(), ball.DGCVelocityY())); };
    if (a == 2) {
        if ((ball.KindFlags & kUntouchable) == 0) {
            ball.EffectCounter = 0;
            ball.EffectLimit = static_cast<std::uint16_t>((static_cast<std::uint32_t>(p) >> 16) & 0xFF);
            if (TOneSlide* own = ball.UnitSlide(); own != nullptr) {
                own->OrderParam = p;
            }
            ball.KindFlags |= kTurning;
        }
    } else if (a == 3) {
        // Speed is taken from the velocity before the direction is replaced.
        speedFromVelocity();
        // Sends the ball roughly down, to 54 to 59 or 64 to 69.
        ball.SetDGCDirection(64 + RandomNudge(ball.Random(), 100));
    } else if (a == 4) {
        speedFromVelocity();
        ball.SetDGCDirection(0);
    }
    const std::int32_t kind = monster.ClassDef != nullptr ? monster.ClassDef->AddParamInt1 : 0;
    if (kind == 5) {
        ball.Accelerate();
    } else if (kind == 6) {
        ball.SetKind(static_cast<std::int32_t>(kSuperSpeed));
        ball.Accelerate();
        QueueObjectSound(ball, kBounceSound);
    }
    // Reached for any nonzero parameter, even one that picks no effect above.
    ball.StepX();
    ball.StepY();
}

void BallCollisionReply(TGPObject& ball, const TGPRect& area, TMoveData& hits) {
    if (hits.empty()) {
        return;
    }
    const TGPRect b = ball.GetBox();
    const TGPRect i = Intersection(area, b);
    // The ball has already left the place of the contact, so there is nothing to bounce from.
    if (Empty(i)) {
        return;
    }
    const std::int32_t n = ReflectDirection(i, b);
    // Must come before the loop, since a paddle hit in it can set kPaddleSpin anew.
    ball.KindFlags &= ~(kSpinning | kPaddleSpin);
    const bool passBall = ball.IDClass == roles::kPassBall;
    // The live count is read each time: a catch on the paddle empties the list.
    for (std::size_t k = 0; k < hits.size(); ++k) {
        TGPObject* t = ObjectOf(hits[k]);
        if (t == nullptr) {
            continue;
        }
        const bool breaker = roles::IsBreaker(t->IDClass);
        // A breaker dies without turning the ball, and hits listed after it get no reply.
        if (breaker && !roles::IsBreaker(ball.IDClass)) {
            t->Die(true);
            break;
        }
        if (!breaker) {
            // A pass ball keeps its course through breakable bricks but still registers the hit
            // below. Indestructible ones turn it like any other ball.
            if (passBall && roles::IsBrick(t->IDClass) && t->HitPoints != roles::kIndestructible) {
                // passes through
            } else if (n == -1) {
                // Without a push direction the ball takes back its last step and returns the way
                // it came.
                ball.UndoStepX();
                ball.UndoStepY();
                ball.FlipHorizontal();
                ball.FlipVertical();
            } else {
                ball.SetDGCDirection(MirrorOrPush(n, ball.DGCDirection()));
            }
        }
        // Read before the hit is registered, so the test below uses the class the ball struck even
        // if the hit changes it.
        const std::int32_t targetClass = t->IDClass;
        RegisterHitBy(*t, ball);
        if (n != -1 && PaddleBounceCatches(ball, *t, n)) {
            hits.clear();
            return;
        }
        SpecialMonsterRule(ball, *t);
        // The paddle's angle is the player's aim, so no random turn is added to it.
        if (targetClass != roles::kPlayerPaddle) {
            Turn(ball, RandomNudge(ball.Random(), 40));
        }
        if (!passBall) {
            ball.Accelerate();
        }
        ball.StepX();
        ball.StepY();
        if (!passBall) {
            // Frees the ball from the contact area so that it does not hit again at once; the cap
            // of three keeps a slow or stopped ball from looping forever.
            for (int extra = 0; extra < 3 && Overlap(ball.GetBox(), area); ++extra) {
                ball.StepX();
                ball.StepY();
            }
        }
    }
    hits.clear();
}

void BallBehaviour(TGPStructure& object, TOrder&, std::uint8_t mode, const TGPRect& area, TMoveData* data) {
    TGPObject* ballPtr = ObjectOf(&object);
    if (ballPtr == nullptr) {
        return;
    }
    TGPObject& ball = *ballPtr;
    // The untouchable time runs on the same counter as the turning effects, so its end is tested
    // before this tick is counted.
    if ((ball.KindFlags & kUntouchable) != 0 && ball.EffectLimit <= ball.EffectCounter) {
        ball.KindFlags &= ~kUntouchable;
    } else {
        CountEffect(ball);
    }
    bool bounced = false;
    if (mode != 0) {
        // The ball is off the map while its position changes and goes back on at the new place,
        // here and in the free move below.
        ball.TakeOffMap();
        if (data != nullptr) {
            BallCollisionReply(ball, area, *data);
        }
        if ((ball.KindFlags & kRiding) == 0) {
            ball.PutOnMap();
        }
    } else {
        if (ball.DGCMinSpeed() <= 0) {
            ball.SetDGCMinSpeed(3);
        }
        if (ball.DGCSpeed() < ball.DGCMinSpeed()) {
            // A slowed ball may stay below the minimum speed, but not at a standstill.
            if ((ball.KindFlags & kSlowed) != 0) {
                if (ball.DGCSpeed() <= 0) {
                    ball.SetDGCSpeed(ball.DGCMinSpeed());
                }
            } else {
                ball.SetDGCSpeed(ball.DGCMinSpeed());
                ball.Accelerate();
            }
        }
        if (ball.IDClass == roles::kBlastBall || ball.IDClass == roles::kPassBall ||
            ball.IDClass == roles::kFastBall) {
            RunSpecialBallClock(ball);
        }
        if ((ball.KindFlags & (kSlowed | kReversedAngle)) != 0) {
            RunSlowClock(ball);
        }
        if ((ball.KindFlags & (kTurning | kSpinning | kPaddleSpin)) != 0) {
            RunTurning(ball);
        }
        // A ball that touches something does not move this tick; its requests are posted instead.
        // Effects have run by now, so the step uses the turned direction.
        if (!BallTest(ball, true)) {
            ball.TakeOffMap();
            ball.StepX();
            ball.StepY();
            bounced = BallWalls(ball);
            ball.PutOnMap();
        }
    }
    // The tick must stop here, as the ball may be dead or the life over.
    if (BallFloor(ball)) {
        return;
    }
    if (bounced) {
        NudgeAfterWall(ball);
    }
}

}  // namespace zorbrix
