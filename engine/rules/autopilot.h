#pragma once

#include <cstdint>
#include <vector>

#include "platform/video/input_component.h"
#include "platform/video/input_event.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;

// The default key table's keys for the states the autopilot presses (left, right, fire).
platform::KeyAssignment DefaultKeyAssignment();

// Plays the paddle the way a player would: it only presses and lets go of the keys of the key
// table (Left, Right, the first fire button), never moves the paddle itself. Each tick it looks
// at the field, follows the ball that will come down first (or the lowest one) to where it will
// meet the paddle's line, aims the bounce toward the bricks that are left, catches a falling
// prize when no ball needs it, and fires while balls ride on the paddle.
//
// Use: Attach to the kernel once, then call Produce before every tick and hand the events to
// the input layer (an InputJournal's submit) so that they take effect in that tick.
class TAutopilot {
public:
    explicit TAutopilot(platform::KeyAssignment keys = DefaultKeyAssignment());

    void Attach(TGPKernel& kernel) { kernel_ = &kernel; }
    void Detach() { kernel_ = nullptr; }
    TGPKernel* Kernel() const { return kernel_; }

    // The key events that turn the keys held now into the keys wanted for this tick.
    std::vector<platform::InputEvent> Produce();
    // Lets go of every key it holds.
    std::vector<platform::InputEvent> Release();

    // Where it wants the paddle's centre this tick (for tests), or -1 without a paddle.
    std::int32_t TargetX() const { return target_; }

private:
    struct Wanted {
        bool left = false;
        bool right = false;
        bool fire = false;
    };
    Wanted Decide(TGPObject& paddle);
    std::int32_t KeyOf(int state) const;
    void Change(std::vector<platform::InputEvent>& events, int state, bool& held, bool want);

    platform::KeyAssignment keys_;
    TGPKernel* kernel_ = nullptr;
    bool leftHeld_ = false;
    bool rightHeld_ = false;
    bool fireHeld_ = false;
    std::int32_t target_ = -1;
};

// The paddle the player steers: the kernel's Player, else the first paddle of the paddle nation.
TGPObject* PlayerPaddle(TGPKernel& kernel);

}  // namespace zorbrix
