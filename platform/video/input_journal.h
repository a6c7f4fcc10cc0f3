#pragma once

#include <cstdint>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/video/input_event.h"
#include "platform/video/input_script.h"
#include "platform/video/input_state.h"

namespace zorbrix::platform {

// The one way in for the player's input. Device events are queued as they arrive and take
// effect together at the start of the next tick; a recorder writes them out stamped with that
// tick, and a replay feeds a script's events at the same points instead, so a replayed run sees
// exactly the input the recorded one saw.
class InputJournal {
public:
    InputJournal() = default;

    // Every later tick's events are appended to `out` as input script lines.
    void StartRecording(std::unique_ptr<std::ostream> out);
    // From now on device input is ignored and the script's events are applied instead.
    void StartReplay(InputScript script);
    bool Replaying() const { return replaying_; }
    // All of the script's events have been applied.
    bool ReplayFinished() const { return replaying_ && next_ >= script_.size(); }

    // Device side: an event reported by the platform.
    void Submit(const InputEvent& event);

    // Applies the events that belong before `tick` and returns them in order (the key-down
    // events among them are the typed keys of this tick). Ticks must not decrease.
    const std::vector<InputEvent>& BeginTick(std::uint32_t tick);

    const InputState& State() const { return state_; }
    // Previous mouse position, for the movement since the last tick.
    int PreviousMouseX() const { return previousMouseX_; }
    int PreviousMouseY() const { return previousMouseY_; }

private:
    InputState state_;
    std::vector<InputEvent> queued_;
    std::vector<InputEvent> current_;
    std::unique_ptr<std::ostream> recorder_;
    bool replaying_ = false;
    InputScript script_;
    std::size_t next_ = 0;
    int previousMouseX_ = 0;
    int previousMouseY_ = 0;
};

}  // namespace zorbrix::platform
