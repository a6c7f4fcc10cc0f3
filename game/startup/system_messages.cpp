/*
 * Turns a message number and one text parameter into a title and a finished text. Compose takes
 * the built-in entry, lets the game's lookup replace it and runs the format through
 * FormatWithText, a small parser for "%s" directives. When the format is refused, the text becomes
 * "Error" but the entry's title stays.
 */
#include "game/startup/system_messages.h"

#include <array>
#include <cctype>

namespace zorbrix {

namespace {

// Situations: 0 an archive or level pack cannot be opened, 2 the in-game forms cannot be
// loaded, 3 a bad level stream, 4 the help file, 6 the display, 7 memory, 8 the processor,
// 10 the screen size, 12 the screen mode changed. The others are spare.
const std::array<SystemMessage, SystemMessageTable::kCount> kBuiltIn = {{
    {"File error", "The file \"%s\" cannot be opened. Please reinstall the game."},
    {"Message", "%s"},
    {"Data error", "The game's menus cannot be loaded (%s). Please reinstall the game."},
    {"Level error", "The level pack \"%s\" is damaged and cannot be played."},
    {"Help", "The help file cannot be opened: %s"},
    {"Message", "%s"},
    {"Display error", "The display cannot be set to 800 x 600 pixels in 16-bit colour."},
    {"Memory", "There is not enough memory to run the game."},
    {"Processor", "The game needs at least a Pentium processor."},
    {"Message", "%s"},
    {"Screen", "The screen must be at least 800 x 600 pixels."},
    {"Message", "%s"},
    {"Display changed", "The screen mode was changed while the game was running. The game ends."},
    {"Message", "%s"},
    {"Message", "%s"},
    {"Message", "%s"},
    {"Message", "%s"},
    {"Message", "%s"},
    {"Message", "%s"},
}};

}  // namespace

SystemMessage SystemMessageTable::BuiltIn(int index) {
    if (index < 0 || index >= kCount)
        return {"Message", "Error"};
    return kBuiltIn[static_cast<std::size_t>(index)];
}

ComposedMessage SystemMessageTable::Compose(int index, std::string_view parameter) const {
    if (index < 0 || index >= kCount)
        return {"Message", "Error"};
    SystemMessage entry = BuiltIn(index);
    if (lookup_) {
        // An entry from the lookup replaces title and format together; nullopt keeps the built-in
        // pair.
        if (std::optional<SystemMessage> own = lookup_(index))
            entry = std::move(*own);
    }
    std::optional<std::string> text = FormatWithText(entry.format, parameter);
    return {entry.title, text ? std::move(*text) : std::string("Error")};
}

std::optional<std::string> FormatWithText(std::string_view format, std::string_view argument) {
    // Formats come from archive data; widths repeated through "%0:s" must not make a text of
    // many megabytes.
    constexpr std::size_t kMaxText = 64 * 1024;
    std::string out;
    bool used = false;
    std::size_t i = 0;
    while (i < format.size()) {
        char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        // Reads digits at the shared position `i` and moves it past them. A number above 100000
        // stops on the digit that took it over the limit; that digit is later read as the
        // directive's type, so "%1000000s" ends in nullopt.
        auto digits = [&](std::size_t& value) {
            std::size_t start = i;
            value = 0;
            while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
                value = value * 10 + static_cast<std::size_t>(format[i] - '0');
                if (value > 100000)
                    return false;  // no sane width
                ++i;
            }
            return i > start;
        };
        std::size_t index = 0, width = 0, precision = std::string_view::npos;
        bool explicitIndex = false;
        // Digits are an index only when a colon follows. In "%0:5s" the 0 is the index and 5 the
        // width; "%5s" has no colon, so the position goes back and 5 is read again as the width.
        std::size_t save = i;
        if (digits(index) && i < format.size() && format[i] == ':') {
            explicitIndex = true;
            ++i;
        } else {
            i = save;
        }
        bool left = false;
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        if (i < format.size() && format[i] == '*')
            return std::nullopt;  // width from an argument
        digits(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            if (i < format.size() && format[i] == '*')
                return std::nullopt;
            // A point without digits means precision 0, so "%.s" inserts an empty text.
            std::size_t p = 0;
            digits(p);
            precision = p;
        }
        if (i >= format.size())
            return std::nullopt;
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i++])));
        if (type != 's')
            return std::nullopt;
        // "%0:s" may repeat the argument as often as it likes, but a plain "%s" is accepted only
        // while nothing has used it: "%s %0:s" works, "%0:s %s" fails.
        if (explicitIndex ? index != 0 : used)
            return std::nullopt;
        used = true;
        std::string_view text = argument.substr(0, precision);
        // The comparison keeps the unsigned subtraction from wrapping when the text is wider than
        // the field. "%-6.3s" with "abcdef" cuts the text to "abc", and three spaces follow it.
        std::string pad(width > text.size() ? width - text.size() : 0, ' ');
        if (out.size() + pad.size() + text.size() > kMaxText)
            return std::nullopt;
        if (left) {
            out += text;
            out += pad;
        } else {
            out += pad;
            out += text;
        }
    }
    // The check in the loop sees only directives, so literal characters after the last one are
    // counted here.
    if (out.size() > kMaxText)
        return std::nullopt;
    return out;
}

}  // namespace zorbrix
