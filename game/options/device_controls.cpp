/*
 * Maps mouse and joystick codes to display names and back, and stores such a code beside a state's
 * keyboard key. ControlName is the base of the rest: ControlCode searches through it, and
 * FindControlConflict and AssignControl take an empty name to mean that a code is no control.
 * AssignControl runs the conflict search before it writes, so it never gives one state a control
 * that another holds.
 */
#include "game/options/device_controls.h"

#include <array>

#include "platform/video/input_component.h"

namespace zorbrix {

namespace {

// Indexed by the offset from kMouseButtonCode, so the order must follow the button codes.
constexpr std::array<const char*, platform::kMaxMouseButtons> kMouseNames = {"Mouse L", "Mouse R", "Mouse M"};

// The hat (or a controller's D-pad) reports as two axes; its directions get their own names.
std::string hatName(int axis, bool positive) {
    if (axis == platform::kHatAxisX) {
        return positive ? "Hat Right" : "Hat Left";
    }
    return positive ? "Hat Down" : "Hat Up";
}

}  // namespace

std::string ControlName(std::int32_t code) {
    if (platform::IsMouseButtonCode(code)) {
        return kMouseNames[static_cast<std::size_t>(code - platform::kMouseButtonCode)];
    }
    if (platform::IsJoystickButtonCode(code)) {
        return "Button " + std::to_string(code - platform::kJoystickButtonCode + 1);
    }
    if (platform::IsJoystickAxisCode(code)) {
        const int n = code - platform::kJoystickAxisCode;
        // Each axis has two codes, negative direction first: offset 5 is axis 2, positive, shown
        // as "Axis 3+" unless axis 2 belongs to the hat.
        const int axis = n / 2;
        const bool positive = n % 2 == 1;
        if (axis == platform::kHatAxisX || axis == platform::kHatAxisY) {
            return hatName(axis, positive);
        }
        return "Axis " + std::to_string(axis + 1) + (positive ? "+" : "-");
    }
    return {};
}

std::int32_t ControlCode(std::string_view name) {
    if (name.empty()) {
        return -1;
    }
    auto find = [&](std::int32_t first, int count) -> std::int32_t {
        for (std::int32_t c = first; c < first + count; ++c) {
            if (ControlName(c) == name) {
                return c;
            }
        }
        return -1;
    };
    // Axes need twice their number of codes, one for each direction.
    for (const auto& [first, count] :
         {std::pair{platform::kMouseButtonCode, platform::kMaxMouseButtons},
          std::pair{platform::kJoystickButtonCode, platform::kMaxJoystickButtons},
          std::pair{platform::kJoystickAxisCode, 2 * platform::kMaxJoystickAxes}}) {
        if (const std::int32_t c = find(first, count); c != -1) {
            return c;
        }
    }
    return -1;
}

std::optional<std::size_t> FindControlConflict(const TKeyAssignTable& table, std::size_t state,
                                               std::int32_t code) {
    // Codes that are no control may repeat between states, so they are never compared.
    if (ControlName(code).empty()) {
        return std::nullopt;
    }
    // Looks at every input state, not just the assignable ones, and at every code of each entry.
    for (std::size_t other = 0; other < kInputStateCount; ++other) {
        if (other == state) {
            continue;
        }
        for (std::int32_t c : table.Codes[other]) {
            if (c == code) {
                return other;
            }
        }
    }
    return std::nullopt;
}

TKeyAssignResult AssignControl(TKeyAssignTable& table, std::size_t state, std::int32_t code,
                               std::size_t* conflict) {
    // The state is tested first because it later indexes the table.
    if (state >= kAssignableStates || ControlName(code).empty()) {
        return TKeyAssignResult::Refused;
    }
    if (const auto other = FindControlConflict(table, state, code)) {
        if (conflict != nullptr) {
            *conflict = *other;
        }
        return TKeyAssignResult::Conflict;
    }
    table.Codes[state][kControlSlot] = code;
    return TKeyAssignResult::Assigned;
}

}  // namespace zorbrix
