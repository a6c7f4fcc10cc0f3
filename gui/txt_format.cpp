/*
 * Expands a format string around one 32-bit integer in a single left-to-right pass. Run copies
 * plain text and hands each conversion to Conversion, which reads its parts through Peek and
 * Number and takes the value through Argument. These share a cursor into the format and an
 * argument index, so the order of the reads is the grammar. A malformed format leaves through Fail
 * as an exception, and the partly built text is dropped.
 */
#include "gui/txt_format.h"

#include <optional>

#include "engine/stream/framework_errors.h"

namespace zorbrix {

namespace {

// The one argument the data texts format.
constexpr std::int32_t kArgumentCount = 1;

// One object serves one Run, since the cursor and argument index are not reset. It keeps a view of
// the format, so the caller's text must outlive it.
class IntegerFormatter {
public:
    IntegerFormatter(std::string_view format, std::int32_t value) : format_(format), value_(value) {}

    std::string Run() {
        std::string out;
        while (pos_ < format_.size()) {
            const char c = format_[pos_++];
            if (c != '%') {
                out += c;
                continue;
            }
            // A lone "%" at the very end fails this test and goes on to Conversion, where Peek
            // throws.
            if (pos_ < format_.size() && format_[pos_] == '%') {
                out += '%';
                ++pos_;
                continue;
            }
            Conversion(out);
        }
        return out;
    }

private:
    [[noreturn]] void Fail() const {
        throw EConvertError("Format '" + std::string(format_) + "' invalid or incompatible with argument");
    }

    // Throwing at the end of the text is what rejects a format such as "%5", so the parsing code
    // needs no end checks of its own.
    char Peek() const {
        if (pos_ >= format_.size()) {
            Fail();
        }
        return format_[pos_];
    }

    // Each call uses up an argument: in "%d %d" the second conversion finds index 1 and fails,
    // while "%0:d %0:d" works because the index is set back to 0. The index can be negative when
    // it came from "*".
    std::int32_t Argument() {
        if (argIndex_ < 0 || argIndex_ >= kArgumentCount) {
            Fail();
        }
        ++argIndex_;
        return value_;
    }

    // Digits or "*"; nothing when neither stands here.
    std::optional<std::int32_t> Number() {
        if (Peek() == '*') {
            ++pos_;
            return Argument();
        }
        if (Peek() < '0' || Peek() > '9') {
            return std::nullopt;
        }
        std::int64_t n = 0;
        while (Peek() >= '0' && Peek() <= '9') {
            n = n * 10 + (format_[pos_++] - '0');
            // Checking after each digit keeps n at 10249 or less, so a long run of digits cannot
            // overflow. A value taken by "*" skips this check and is tested in Conversion.
            if (n > kMaxFormatWidth) {
                Fail();
            }
        }
        return static_cast<std::int32_t>(n);
    }

    static std::string Digits(std::uint32_t v, unsigned base) {
        static constexpr char kDigits[] = "0123456789ABCDEF";
        std::string s;
        // The loop runs at least once so that zero gives "0" and not an empty text.
        do {
            s.insert(s.begin(), kDigits[v % base]);
            v /= base;
        } while (v != 0);
        return s;
    }

    void Conversion(std::string& out) {
        // A leading number is an index if ":" follows and otherwise the width, which is known only
        // after reading it. In "%0:5d" the 0 is the index and 5 the width.
        std::optional<std::int32_t> first = Number();
        if (first && Peek() == ':') {
            ++pos_;
            argIndex_ = *first;
            first.reset();
        }
        bool left = false;
        if (!first && Peek() == '-') {
            left = true;
            ++pos_;
        }
        std::optional<std::int32_t> width = first ? first : Number();
        std::optional<std::int32_t> precision;
        if (Peek() == '.') {
            ++pos_;
            precision = Number();
            if (!precision) {
                precision = 0;
            }
        }
        if ((width && (*width < 0 || *width > kMaxFormatWidth)) ||
            (precision && (*precision < 0 || *precision > kMaxFormatWidth))) {
            Fail();
        }
        // Setting this bit turns an upper-case letter into its lower-case form, so "D" and "d"
        // match the same case.
        const char type = static_cast<char>(Peek() | 0x20);
        ++pos_;
        std::string text;
        bool negative = false;
        switch (type) {
            case 'd': {
                const std::int32_t v = Argument();
                negative = v < 0;
                // Negating as unsigned also covers the lowest value: -2147483648 gives 2147483648,
                // which a signed negation could not hold.
                const auto magnitude =
                    negative ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
                text = Digits(magnitude, 10);
                break;
            }
            case 'u':
                text = Digits(static_cast<std::uint32_t>(Argument()), 10);
                break;
            case 'x':
                text = Digits(static_cast<std::uint32_t>(Argument()), 16);
                break;
            default:
                Fail();
        }
        // Zeros go in before the sign and blanks after it, so the precision counts digits only and
        // the width counts the sign too. For -5, "%6.3d" builds "005", then "-005", then "  -005".
        if (precision && text.size() < static_cast<std::size_t>(*precision)) {
            text.insert(0, static_cast<std::size_t>(*precision) - text.size(), '0');
        }
        if (negative) {
            text.insert(text.begin(), '-');
        }
        if (width && text.size() < static_cast<std::size_t>(*width)) {
            const std::string pad(static_cast<std::size_t>(*width) - text.size(), ' ');
            text = left ? text + pad : pad + text;
        }
        out += text;
    }

    std::string_view format_;
    std::int32_t value_;
    std::size_t pos_ = 0;
    std::int32_t argIndex_ = 0;
};

}  // namespace

std::string FormatInteger(std::string_view format, std::int32_t value) {
    return IntegerFormatter(format, value).Run();
}

// Any exception clears the format, running out of memory included. The error message holds its own
// copy of the format, so clearing does not damage it.
std::string FormatDataText(std::string& format, std::int32_t value) {
    try {
        return FormatInteger(format, value);
    } catch (...) {
        format.clear();
        throw;
    }
}

}  // namespace zorbrix
