#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorbrix::platform {

// The 8-bit code pages the game's texts are written in. Bytes 0x00-0x7F are ASCII in all of them.
enum class CodePage : std::uint16_t {
    Western = 1252,
    Cyrillic = 1251,
    CentralEuropean = 1250,
};

// Character set bytes as fonts and texts carry them.
inline constexpr std::uint8_t kAnsiCharset = 0;
inline constexpr std::uint8_t kDefaultCharset = 1;
inline constexpr std::uint8_t kRussianCharset = 204;
inline constexpr std::uint8_t kEastEuropeCharset = 238;

// 0 and 1 are Western, 204 Cyrillic, 238 Central European; any other byte is read as Western so
// that a text always draws.
CodePage codePageForCharset(std::uint8_t charset);
// The charset byte that selects the code page (0 for Western).
std::uint8_t charsetForCodePage(CodePage page);

// Every byte decodes to one code point. The few bytes a code page leaves unassigned decode to the
// C1 control of the same value, so decoding never fails and encoding gives the byte back.
char32_t decodeByte(CodePage page, std::uint8_t byte);
std::u32string decodeToUtf32(std::string_view bytes, CodePage page);
std::string decodeToUtf8(std::string_view bytes, CodePage page);

// The byte for a code point, or nothing when the code page cannot show it.
std::optional<std::uint8_t> encodeChar(CodePage page, char32_t ch);

struct EncodeError {
    std::size_t offset = 0;  // byte offset of the failing character in the UTF-8 input
    char32_t character = 0;  // U+FFFD when the input is not valid UTF-8 there
    bool invalidUtf8 = false;
};

struct EncodeResult {
    std::string bytes;                 // the whole text when ok, else the bytes before the error
    std::optional<EncodeError> error;  // the first character that could not be encoded

    bool Ok() const { return !error.has_value(); }
};

EncodeResult encodeToCodePage(std::string_view utf8, CodePage page);

// How the texts of a language ("409" English, "407" German, "40C" French, "419" Russian; hex
// letters in either case) are stored: their code page and the charset byte that draws it.
struct LanguageEncoding {
    CodePage codePage = CodePage::Western;
    std::uint8_t charset = kAnsiCharset;
    friend bool operator==(const LanguageEncoding&, const LanguageEncoding&) = default;
};

std::optional<LanguageEncoding> languageEncoding(std::string_view langCode);

}  // namespace zorbrix::platform
