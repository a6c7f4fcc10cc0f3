/*
 * Translates key codes to short names and back, and decides which keys a state may take. KeyName
 * holds the mapping, KeyCode searches it in reverse, and AssignKey passes a code through refusal,
 * name and conflict tests in that order before it changes the table. Only the first code of an
 * entry is written here, so a control stored as the second stays.
 */
#include "game/options/key_names.h"

#include <array>
#include <utility>

namespace zorbrix {

namespace {

constexpr std::array<std::pair<std::int32_t, std::string_view>, 15> kNamedKeys = {{
    {16, "Shift"},
    {17, "Ctrl"},
    {18, "Alt"},
    {19, "Pause"},
    {27, "Esc"},
    {32, "Space"},
    {37, "Left"},
    {38, "Up"},
    {39, "Right"},
    {40, "Down"},
    {46, "Delete"},
    {106, "*"},
    {107, "+"},
    {109, "-"},
    {110, "."},
}};
constexpr std::int32_t kSlashCode = 111;
constexpr std::int32_t kFirstFunctionKey = 112;  // F1
constexpr std::int32_t kLastFunctionKey = 126;   // F15

constexpr std::int32_t kBackspace = 8;
constexpr std::int32_t kEnter = 13;
constexpr std::int32_t kEscape = 27;

// Inclusive ranges of refused codes.
constexpr std::array<std::pair<std::int32_t, std::int32_t>, 9> kRefusedRanges = {{
    {1, 15},
    {20, 31},
    {33, 36},
    {45, 47},
    {91, 93},
    {96, 105},
    {144, 145},
    {186, 192},
    {219, 222},
}};

}  // namespace

std::string KeyName(std::int32_t code) {
    for (const auto& [c, name] : kNamedKeys) {
        if (c == code) {
            return std::string(name);
        }
    }
    // Only capitals count as letters, since the character values of small letters overlap other
    // keys: 112 is 'p' but means F1.
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) {
        return std::string(1, static_cast<char>(code));
    }
    if (code == kSlashCode) {
        return "/";
    }
    if (code >= kFirstFunctionKey && code <= kLastFunctionKey) {
        // Code 119 gives 119 - 111 = 8, so "F8".
        return "F" + std::to_string(code - (kFirstFunctionKey - 1));
    }
    return {};
}

std::int32_t KeyCode(std::string_view name) {
    // KeyName is empty for nameless codes such as 1, so without this test the empty text would
    // return 1.
    if (name.empty()) {
        return -1;
    }
    // Every name belongs to one code below 127, so the table read backwards is a search.
    for (std::int32_t code = 1; code <= kLastFunctionKey; ++code) {
        if (KeyName(code) == name) {
            return code;
        }
    }
    return -1;
}

bool IsRefusedKey(std::int32_t code) {
    // These three lie inside the ranges 1 .. 15 and 20 .. 31, so they have to be let out before
    // the search.
    if (code == kBackspace || code == kEnter || code == kEscape) {
        return false;
    }
    for (const auto& [low, high] : kRefusedRanges) {
        if (code >= low && code <= high) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> FindKeyConflict(const TKeyAssignTable& table, std::size_t state,
                                           std::int32_t code) {
    if (!IsKeyCode(code)) {
        return std::nullopt;
    }
    for (std::size_t other = 0; other < kInputStateCount; ++other) {
        // The state's own key is skipped, so assigning it again succeeds.
        if (other != state && table.FirstKey(other) == code) {
            return other;
        }
    }
    return std::nullopt;
}

TKeyAssignResult AssignKey(TKeyAssignTable& table, std::size_t state, std::int32_t code,
                           std::size_t* conflict) {
    // IsRefusedKey answers false for the three grid keys, so they are turned down here by name.
    if (state >= kAssignableStates || IsRefusedKey(code) || code == kBackspace || code == kEnter ||
        code == kEscape) {
        return TKeyAssignResult::Refused;
    }
    // A code such as 200 is outside the refused ranges but has no name.
    if (KeyName(code).empty()) {
        return TKeyAssignResult::NoName;
    }
    if (const auto other = FindKeyConflict(table, state, code)) {
        if (conflict != nullptr) {
            *conflict = *other;
        }
        return TKeyAssignResult::Conflict;
    }
    table.Codes[state][0] = code;
    return TKeyAssignResult::Assigned;
}

}  // namespace zorbrix
