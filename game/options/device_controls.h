#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/stream/config_records.h"
#include "game/options/key_names.h"

namespace zorbrix {

// A state's mouse button or joystick control is kept as the second code of its entry in the key
// assignment table (codes the keyboard never reads), so the keyboard key of the first code stays
// beside it and both are stored with the table.
inline constexpr std::size_t kControlSlot = 1;

// "Mouse L", "Mouse R", "Mouse M", "Button 1" .. "Button 32", "Axis 1-" .. "Axis 14+", "Hat Left",
// "Hat Right", "Hat Up", "Hat Down"; empty for a code that is no mouse or joystick control.
std::string ControlName(std::int32_t code);
// The code of a control name; -1 for the empty text and any text that is not one.
std::int32_t ControlCode(std::string_view name);

// The other input state that has Code as its control, if any.
std::optional<std::size_t> FindControlConflict(const TKeyAssignTable& table, std::size_t state,
                                               std::int32_t code);
// Makes Code the control of State (0 .. 5); a code that is no control is refused, one that
// another state has is a conflict (the table is unchanged then).
TKeyAssignResult AssignControl(TKeyAssignTable& table, std::size_t state, std::int32_t code,
                               std::size_t* conflict = nullptr);

}  // namespace zorbrix
