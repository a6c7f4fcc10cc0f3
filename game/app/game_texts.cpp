/*
 * Finds a text for the player's language and fills arguments into text formats. The lookups all go
 * through ItemFor, which settles the item's name, and then read that item from the archive.
 * FormatTexts stands apart and uses only its arguments.
 */
#include "game/app/game_texts.h"

#include "engine/stream/resource.h"

namespace zorbrix {

namespace {
constexpr const char* kStrings = "Strings";
}

// For key "Title" and code "407" this tries "Title_407", then "Title_409". It also returns empty
// without an archive, so callers that test for an empty name never use a null archive_.
std::string GameTexts::ItemFor(std::string_view key) const {
    if (archive_ == nullptr) {
        return {};
    }
    std::string chosen = std::string(key) + "_" + langCode_;
    if (archive_->FindItem(kStrings, chosen) != nullptr) {
        return chosen;
    }
    std::string fallback = std::string(key) + "_" + kFallbackLangCode;
    if (archive_->FindItem(kStrings, fallback) != nullptr) {
        return fallback;
    }
    return {};
}

std::string GameTexts::Text(std::string_view key) const {
    const std::string item = ItemFor(key);
    return item.empty() ? std::string() : archive_->ReadString(kStrings, item);
}

bool GameTexts::HasText(std::string_view key) const {
    return !ItemFor(key).empty();
}

bool GameTexts::TextList(std::string_view key, std::vector<std::string>& lines) const {
    const std::string item = ItemFor(key);
    return !item.empty() && archive_->ReadStringList(kStrings, item, lines);
}

std::optional<std::string> FormatTexts(std::string_view format, const std::vector<std::string>& arguments) {
    constexpr std::size_t kMaxWidth = 1024;
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%') {
            out.push_back(format[i]);
            continue;
        }
        if (++i >= format.size()) {
            return std::nullopt;
        }
        if (format[i] == '%') {
            out.push_back('%');
            continue;
        }
        // Reads digits at i and moves i past them. It stops once the value exceeds 1024, so the
        // value cannot overflow; a digit left over then fails the check for 's'.
        auto number = [&](std::size_t& value) {
            const std::size_t start = i;
            value = 0;
            while (i < format.size() && format[i] >= '0' && format[i] <= '9' && value <= kMaxWidth) {
                value = value * 10 + static_cast<std::size_t>(format[i] - '0');
                ++i;
            }
            return i > start;
        };
        // Digits are an index only if a colon follows. In "%5s" there is none, so i goes back and
        // 5 is read again as the width.
        std::size_t value = 0;
        const std::size_t mark = i;
        if (number(value) && i < format.size() && format[i] == ':') {
            next = value;
            ++i;
        } else {
            i = mark;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        std::size_t width = 0;
        number(width);
        std::size_t precision = std::string::npos;
        if (i < format.size() && format[i] == '.') {
            ++i;
            number(precision);
        }
        if (i >= format.size() || (format[i] != 's' && format[i] != 'S') || width > kMaxWidth ||
            next >= arguments.size()) {
            return std::nullopt;
        }
        // An index also moves the position for later directives: "%1:s %s" takes arguments 1 and
        // 2, counted from 0. Precision cuts before width pads, so "%5.2s" turns "abc" into three
        // spaces and "ab".
        std::string text = arguments[next++].substr(0, precision);
        if (text.size() < width) {
            const std::string pad(width - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace zorbrix
