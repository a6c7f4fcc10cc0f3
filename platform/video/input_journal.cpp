/*
 * Collects input between ticks and applies it in one batch in BeginTick, taken either from the
 * device queue or from the replay script, and records what was applied.
 */
#include "platform/video/input_journal.h"

namespace zorbrix::platform {

void InputJournal::StartRecording(std::unique_ptr<std::ostream> out) {
    recorder_ = std::move(out);
}

void InputJournal::StartReplay(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
    replaying_ = true;
    queued_.clear();
}

void InputJournal::Submit(const InputEvent& event) {
    if (!replaying_) {
        queued_.push_back(event);
    }
}

const std::vector<InputEvent>& InputJournal::BeginTick(std::uint32_t tick) {
    current_.clear();
    if (replaying_) {
        // Events stamped with a tick that was skipped still apply, in order, at the next one.
        while (next_ < script_.size() && script_[next_].tick <= tick) {
            current_.push_back(script_[next_].event);
            ++next_;
        }
    } else {
        // The swap leaves the queue empty, since current_ was just cleared.
        current_.swap(queued_);
    }
    // Taken before the events apply, so the difference to the new position is this tick's
    // movement.
    previousMouseX_ = state_.MouseX();
    previousMouseY_ = state_.MouseY();
    for (const InputEvent& e : current_) {
        state_.Apply(e);
        if (recorder_) {
            *recorder_ << formatInputScriptLine({tick, e}) << '\n';
        }
    }
    // Flushed per tick with events, so recorded lines don't linger in the stream's buffer.
    if (recorder_ && !current_.empty()) {
        recorder_->flush();
    }
    return current_;
}

}  // namespace zorbrix::platform
