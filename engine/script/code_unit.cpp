/*
 * Maps section numbers, section names, type names and storage sizes to one another, and finds
 * sections in a unit. Numbers are 1-based positions in the two name tables, so the order of the
 * entries is part of the stored format. Failed lookups return an empty view, -1, 0 or a null
 * pointer instead of throwing.
 */
#include "engine/script/code_unit.h"

#include <algorithm>

namespace zorbrix {

namespace {

constexpr std::array<std::string_view, kCodeSectionCount> kSectionNames = {
    "VAR",           "ONCREATE",          "ONMOVEENTER",      "ONMOVEEXIT", "ONROTATELEFT",
    "ONROTATERIGHT", "ONENLARGEVELOCITY", "ONREDUCEVELOCITY", "ONCARRION",  "ONVISIBLE",
    "ONCOLLISION",   "ONBIRTH",           "ONMODIFICATION",
};

constexpr std::array<std::string_view, 7> kTypeNames = {
    "INTEGER", "REAL", "STRING", "BOOLEAN", "CHAR", "TGPPHANTOM", "TGPOBJECT",
};

// Changes only ASCII letters and does not depend on the locale.
char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string_view codeSectionName(std::int32_t number) {
    if (number < 1 || number > kCodeSectionCount) {
        return {};
    }
    return kSectionNames[static_cast<std::size_t>(number - 1)];
}

std::int32_t codeSectionNumber(std::string_view name) {
    for (std::size_t i = 0; i < kSectionNames.size(); ++i) {
        if (kSectionNames[i] == name) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return -1;
}

std::int32_t TypeCodeOf(std::string_view name) {
    for (std::size_t i = 0; i < kTypeNames.size(); ++i) {
        const std::string_view candidate = kTypeNames[i];
        // Sizes are compared first because std::equal reads name.size() characters from the
        // candidate. Only the input is folded, so the table entries must stay upper-case.
        if (candidate.size() == name.size() && std::equal(name.begin(), name.end(), candidate.begin(),
                                                          [](char a, char b) { return upper(a) == b; })) {
            return static_cast<std::int32_t>(i + 1);
        }
    }
    return -1;
}

std::int32_t variableStorageSize(std::int32_t typeCode) {
    switch (typeCode) {
        case kTypeInteger:
            return 4;
        case kTypeReal:
            return 8;
        case kTypeBoolean:
            return 1;
        default:
            return 0;
    }
}

// The pointer refers into sections and is valid only until that vector changes.
const CodeSection* CodeUnit::Find(std::int32_t number) const {
    for (const CodeSection& s : sections) {
        if (s.number == number) {
            return &s;
        }
    }
    return nullptr;
}

}  // namespace zorbrix
