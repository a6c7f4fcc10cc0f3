/*
 * Plays the paddle by producing key events as a player's keyboard would. Produce finds the paddle,
 * lets Decide choose a target and the keys wanted for it, and has Change turn the differences from
 * the held keys into events. The held flags record what has been sent, so the events returned must
 * be delivered in order or the flags no longer match the keyboard. Times are counted in ticks,
 * since velocities are distances per tick.
 */
#include "engine/rules/autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/rules/player_input.h"
#include "engine/rules/rule_support.h"
#include "engine/stream/config_records.h"

namespace zorbrix {

using rule_support::FindNation;
using rule_support::ObjectOf;

namespace {

// A ball with either flag sits on something and is not in flight, so Decide passes over it.
constexpr std::uint32_t kRidingFlags = object_kind::kRidesOnTop | object_kind::kRidesAnywhere;
// A ball due sooner than this many ticks keeps the paddle from chasing prizes.
constexpr double kPrizeWindow = 45;
// Prizes above this line are left to fall further first.
constexpr std::int32_t kPrizeLine = 250;
// The paddle part, as a share of its width, off which the ball is sent toward the bricks.
constexpr double kAimShare = 0.3;
// Added to the paddle's travel per tick to form the zone in which no direction key is held.
constexpr std::int32_t kStopMargin = 2;

// Folds a free-flight x back into the field as the side walls reflect it.
double Fold(double x, double low, double high) {
    const double span = high - low;
    // A field without width has nothing to reflect in, and the fmod below would divide by zero.
    if (span <= 0) {
        return low;
    }
    // One full trip there and back is twice the span. Between 10 and 110, x = 130 gives t = 120
    // and folds to 90; x = -10 gives t = -20, raised to 180, and folds to 30.
    double t = std::fmod(x - low, 2 * span);
    if (t < 0) {
        t += 2 * span;
    }
    return t <= span ? low + t : low + 2 * span - t;
}

}  // namespace

platform::KeyAssignment DefaultKeyAssignment() {
    const TKeyAssignTable table = TKeyAssignTable::Defaults();
    platform::KeyAssignment keys{};
    for (std::size_t state = 0; state < keys.size(); ++state) {
        for (std::size_t k = 0; k < keys[state].size(); ++k) {
            keys[state][k] = table.Codes[state][k];
        }
    }
    return keys;
}

// Prefers the kernel's current player; otherwise takes the first object of the player paddle class
// in the paddle nation, or nullptr when there is none.
TGPObject* PlayerPaddle(TGPKernel& kernel) {
    if (TGPObject* player = ObjectOf(kernel.Player); player != nullptr) {
        return player;
    }
    if (TGPNation* paddles = FindNation(kernel, roles::kNationPaddle); paddles != nullptr) {
        for (TGPStructure* s : paddles->Objects()) {
            if (s->IDClass == roles::kPlayerPaddle) {
                return ObjectOf(s);
            }
        }
    }
    return nullptr;
}

TAutopilot::TAutopilot(platform::KeyAssignment keys) : keys_(keys) {}

// Takes the first usable code bound to the state, from 1 to 255; 0 means no key. The state must be
// a valid index of the key table.
std::int32_t TAutopilot::KeyOf(int state) const {
    for (std::int32_t code : keys_[static_cast<std::size_t>(state)]) {
        if (code >= 1 && code <= 255) {
            return code;
        }
    }
    return 0;
}

// Adds an event only when the key has to change, so holding a key does not repeat it. A state
// without a key leaves its held flag alone too, since nothing was sent.
void TAutopilot::Change(std::vector<platform::InputEvent>& events, int state, bool& held, bool want) {
    const std::int32_t key = KeyOf(state);
    if (key == 0 || held == want) {
        return;
    }
    held = want;
    events.push_back(want ? platform::InputEvent::KeyDown(key) : platform::InputEvent::KeyUp(key));
}

// Lets go only of the keys that are held; with none held the list is empty.
std::vector<platform::InputEvent> TAutopilot::Release() {
    std::vector<platform::InputEvent> events;
    Change(events, kStateLeft, leftHeld_, false);
    Change(events, kStateRight, rightHeld_, false);
    Change(events, kStateFire, fireHeld_, false);
    return events;
}

std::vector<platform::InputEvent> TAutopilot::Produce() {
    target_ = -1;
    TGPObject* paddle = kernel_ != nullptr ? PlayerPaddle(*kernel_) : nullptr;
    if (paddle == nullptr) {
        // With no paddle to steer, held keys are let go so that none stays down.
        return Release();
    }
    const Wanted want = Decide(*paddle);
    std::vector<platform::InputEvent> events;
    // Let go first, so that a turn never holds both directions.
    if (!want.left) {
        Change(events, kStateLeft, leftHeld_, false);
    }
    if (!want.right) {
        Change(events, kStateRight, rightHeld_, false);
    }
    // For a direction that is not wanted these calls do nothing, as its key was let go above.
    Change(events, kStateLeft, leftHeld_, want.left);
    Change(events, kStateRight, rightHeld_, want.right);
    Change(events, kStateFire, fireHeld_, want.fire);
    return events;
}

// Settles the target in steps: the ball's landing point, a prize instead if there is time, a shift
// toward the bricks, then the limits of the field. Only the last step turns the distance into a
// direction. A negative target means that there is nothing to go for.
TAutopilot::Wanted TAutopilot::Decide(TGPObject& paddle) {
    TGPKernel& kernel = *kernel_;
    const TGameValues& values = paddle.Settings().Values();
    const double fieldWidth = values.FieldWidth;
    const TGPRect p = paddle.GetBox();
    const double paddleCentre = p.Left + p.Width() / 2.0;
    const double paddleTop = p.Top;
    Wanted want;
    want.fire = (paddle.KindFlags & object_kind::kCarries) != 0 || paddle.Weapon != nullptr;

    // The ball that reaches the paddle's line first, else the lowest one in flight.
    double bestTime = std::numeric_limits<double>::infinity();
    double ballTarget = -1;
    double lowest = -std::numeric_limits<double>::infinity();
    double lowestX = -1;
    if (TGPNation* balls = FindNation(kernel, roles::kNationBalls); balls != nullptr) {
        for (TGPStructure* s : balls->Objects()) {
            TGPObject* ball = ObjectOf(s);
            if (ball == nullptr || ball->Dead || (ball->KindFlags & kRidingFlags) != 0 ||
                !roles::IsBall(ball->IDClass)) {
                continue;
            }
            const TGPRect b = ball->GetBox();
            const double cx = b.Left + b.Width() / 2.0;
            const double bottom = b.Bottom;
            const double vx = ball->DGCVelocityX();
            const double vy = ball->DGCVelocityY();
            if (bottom > lowest) {
                lowest = bottom;
                lowestX = cx;
            }
            // A rising ball, or one already below the paddle, has no landing point; it still
            // counts as a candidate for the lowest ball.
            if (vy <= 0 || bottom > paddleTop + p.Height()) {
                continue;
            }
            // With the paddle top at 440, a ball bottom at 380 and vy 4, the ball lands in 15
            // ticks; from x 300 with vx 3 that is 345 before folding. A ball already past the top
            // line counts as due now.
            const double t = std::max(0.0, (paddleTop - bottom) / vy);
            if (t < bestTime) {
                bestTime = t;
                const double half = b.Width() / 2.0;
                // The ball's centre turns back half its width before the wall, so the fold uses
                // the narrowed field.
                ballTarget = Fold(cx + vx * t, half, fieldWidth - half);
            }
        }
    }
    // While no ball is coming down to the paddle, it follows the lowest one.
    double target = ballTarget >= 0 ? ballTarget : lowestX;
    const bool ballComing = ballTarget >= 0;

    // A prize worth going for while no ball needs the paddle soon.
    if (!ballComing || bestTime > kPrizeWindow) {
        if (TGPNation* prizes = FindNation(kernel, roles::kNationPrizes); prizes != nullptr) {
            double nearest = std::numeric_limits<double>::infinity();
            for (TGPStructure* s : prizes->Objects()) {
                TGPObject* prize = ObjectOf(s);
                if (prize == nullptr || prize->Dead || !roles::IsPrize(prize->IDClass)) {
                    continue;
                }
                const TGPRect b = prize->GetBox();
                // Leaves out prizes that are still high up and those already below the paddle.
                if (b.Bottom < kPrizeLine || b.Top > p.Bottom) {
                    continue;
                }
                const double cx = b.Left + b.Width() / 2.0;
                const double distance = std::abs(cx - paddleCentre);
                if (distance < nearest) {
                    nearest = distance;
                    // The prize nearest to the paddle replaces the ball as the target.
                    target = cx;
                }
            }
        }
    }
    if (target < 0) {
        target_ = -1;
        // Only the fire key may still be wanted here; both directions are let go.
        return want;
    }

    // Send the ball toward the middle of the bricks that are left: hit it off the paddle part
    // on the far side.
    if (ballComing && target == ballTarget) {
        // Reached only while the target is still the landing point itself, so a prize chosen above
        // is approached without a shift.
        double sum = 0;
        std::int32_t count = 0;
        if (TGPNation* bricks = FindNation(kernel, roles::kNationBricks); bricks != nullptr) {
            for (TGPStructure* s : bricks->Objects()) {
                TGPObject* brick = ObjectOf(s);
                if (brick == nullptr || !roles::IsBrick(brick->IDClass) ||
                    brick->HitPoints >= roles::kIndestructible) {
                    // Indestructible bricks stay for good and would pull the average away from
                    // those that can be cleared.
                    continue;
                }
                const TGPRect b = brick->GetBox();
                sum += b.Left + b.Width() / 2.0;
                ++count;
            }
        }
        if (count > 0) {
            const double aim = sum / count;
            const double offset = p.Width() * kAimShare;
            // An 80 wide paddle shifts by 24. With the bricks to the left its centre goes 24 to
            // the right of the landing point, so the ball meets its left part.
            target += aim < target ? offset : -offset;
        }
    }
    // Keeps the target where the paddle's centre can get to: 40 to 600 for a paddle of 80 in a
    // field of 640. Beyond that it would press against the wall without arriving. The paddle must
    // not be wider than the field, or the limits would be reversed.
    target = std::clamp(target, p.Width() / 2.0, fieldWidth - p.Width() / 2.0);
    target_ = static_cast<std::int32_t>(std::lround(target));

    const double distance = target - paddleCentre;
    const double speed = std::abs(paddle.DGCVelocityX());
    // Closer than one tick of travel the paddle would overshoot and turn back again and again. At
    // speed 6 no direction is held within 8 pixels of the target.
    if (std::abs(distance) > speed + kStopMargin) {
        want.left = distance < 0;
        want.right = distance > 0;
    }
    return want;
}

}  // namespace zorbrix
