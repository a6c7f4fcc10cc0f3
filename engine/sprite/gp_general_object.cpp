/*
 * Splits the IDWeapon text into lines, then converts each line into a WeaponList entry. Splitting
 * ends before any conversion, so when a bad line throws, SizeWeapon already counts it and the
 * entries from it onward are 0.
 */
#include "engine/sprite/gp_general_object.h"

#include <charconv>
#include <vector>

namespace zorbrix {

namespace {

std::int32_t DecimalOrThrow(std::string_view line) {
    std::string_view digits = line;
    // from_chars takes a minus sign but not a plus sign.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        // Without this check "+-5" would be read as -5; emptied digits fail below.
        if (!digits.empty() && digits.front() == '-') {
            digits = {};
        }
    }
    std::int32_t value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
    // The end test rejects trailing characters, as in "12 ", and ec reports a number beyond 32
    // bits.
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size()) {
        throw EConvertError("'" + std::string(line) + "' is not a valid integer value");
    }
    return value;
}

}  // namespace

void ParseWeaponList(TGPGeneralObject& definition) {
    std::vector<std::string_view> lines;
    std::string_view text = definition.IDWeapon;
    std::size_t start = 0;
    while (start < text.size() && lines.size() < TGPGeneralObject::kWeaponSlots) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR LF is one break; taken as two, "3\r\n5" would gain an empty line, which throws.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') {
            ++start;
        }
    }
    definition.SizeWeapon = static_cast<std::int32_t>(lines.size());
    definition.WeaponList.fill(0);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        definition.WeaponList[i] = DecimalOrThrow(lines[i]);
    }
}

}  // namespace zorbrix
