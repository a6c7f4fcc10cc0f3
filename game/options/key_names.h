#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/rules/player_input.h"
#include "engine/stream/config_records.h"

namespace zorbrix {

// Input states with a key of their own in the options form: the paddle's states and these.
inline constexpr std::size_t kStateChargedShot = 5;
// The options key: a loaded table whose first key here is not F8 is replaced by the defaults.
inline constexpr std::size_t kStateOptions = 7;
inline constexpr std::int32_t kOptionsKeyCode = 119;  // F8
// Rows of the key grid: states 0 .. 5.
inline constexpr std::size_t kAssignableStates = 6;

// The short key name the option and help forms show ("Up", "F5", "A", "*"); empty for a code
// without a name.
std::string KeyName(std::int32_t code);
// The code of a key name; -1 for the empty text and for any text that is not a key name.
std::int32_t KeyCode(std::string_view name);

// Codes the key grid ignores while a key is being assigned (left to the form, not consumed).
// Backspace (8), Enter (13) and Escape (27) are handled by the grid itself and are not refused.
bool IsRefusedKey(std::int32_t code);
// Codes a loaded table may hold that stand for a key; any other stored code means "no key".
inline bool IsKeyCode(std::int32_t code) {
    return code >= 1 && code <= 255;
}

// The other input state whose first key is Code, if any: two actions cannot share a key. A
// code that is no key never conflicts.
std::optional<std::size_t> FindKeyConflict(const TKeyAssignTable& table, std::size_t state,
                                           std::int32_t code);

enum class TKeyAssignResult {
    Assigned,
    Conflict,  // another action has that key; the table is unchanged
    NoName,    // the key has no name to show, so it cannot be assigned
    Refused,   // a refused code, or not an assignable state
};
// Assigns Code as the first key of State (0 .. 5); Conflict names the other state when there is
// one.
TKeyAssignResult AssignKey(TKeyAssignTable& table, std::size_t state, std::int32_t code,
                           std::size_t* conflict = nullptr);

}  // namespace zorbrix
