/*
 * Checks the 8-bit code pages and the UTF-8 converter they work with. Decoding is compared with
 * iconv byte by byte and with a list of known letters, and round trips show that encoding is its
 * inverse. Invalid UTF-8 turns into U+FFFD when decoded, but stops an encode with an error. The
 * remaining tests cover how charset bytes and language codes select a page.
 */
#include "platform/text/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <set>
#include <string>
#include <vector>

#include "platform/text/utf8.h"

namespace zorbrix::platform {
namespace {

// The loops below cover just these pages; a new page gets its byte-by-byte checks only once it is
// listed here.
const CodePage kAllPages[] = {CodePage::Western, CodePage::Cyrillic, CodePage::CentralEuropean};

// glibc's own converter serves as an independent reference for every byte it assigns.
std::optional<char32_t> referenceDecode(CodePage page, std::uint8_t byte) {
    // The enumerator's numeric value serves as the code page number in the converter's name.
    const std::string from = "CP" + std::to_string(static_cast<int>(page));
    iconv_t cd = iconv_open("UTF-32LE", from.c_str());
    // iconv_open reports failure as -1 cast to the handle type, not as null.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    char in[1] = {static_cast<char>(byte)};
    // Room for two UTF-32 units, so exactly 4 bytes left over proves that a single character was
    // written.
    unsigned char out[8] = {};
    char* inPtr = in;
    char* outPtr = reinterpret_cast<char*>(out);
    std::size_t inLeft = 1;
    std::size_t outLeft = sizeof out;
    const std::size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    if (rc == static_cast<std::size_t>(-1) || outLeft != 4) {
        return std::nullopt;
    }
    // Putting the bytes together by hand keeps the result independent of the host's byte order.
    return static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) | (out[3] << 24));
}

TEST(CodePage, EveryByteMatchesTheSystemConverterOrItsOwnControlCode) {
    for (CodePage page : kAllPages) {
        const std::string name = "CP" + std::to_string(static_cast<int>(page));
        // referenceDecode returns nullopt both for a missing converter and for an unassigned byte.
        // Probing first separates the two; otherwise a missing converter would look like 256
        // unassigned bytes.
        iconv_t probe = iconv_open("UTF-32LE", name.c_str());
        if (probe == reinterpret_cast<iconv_t>(-1)) {
            GTEST_SKIP() << "no system converter for " << name;
        }
        iconv_close(probe);
        int unassigned = 0;
        for (int b = 0; b < 256; ++b) {
            const auto byte = static_cast<std::uint8_t>(b);
            const std::optional<char32_t> expected = referenceDecode(page, byte);
            if (expected) {
                EXPECT_EQ(decodeByte(page, byte), *expected) << name << " byte " << b;
            } else {
                // Bytes the reference leaves unassigned must decode to their own value, which
                // keeps them reversible.
                ++unassigned;
                EXPECT_EQ(decodeByte(page, byte), static_cast<char32_t>(b)) << name << " byte " << b;
            }
        }
        // The cap stops a reference that rejects nearly everything from letting the test pass.
        EXPECT_LE(unassigned, 5) << name;
    }
}

TEST(CodePage, KnownLetters) {
    struct Case {
        CodePage page;
        std::uint8_t byte;
        char32_t ch;
    };
    // The same character can sit at different bytes: the euro sign is 0x80 in Western but 0x88 in
    // Cyrillic.
    const Case cases[] = {
        {CodePage::Western, 0x41, U'A'},
        {CodePage::Western, 0x80, U'\u20AC'},
        {CodePage::Western, 0xE4, U'\u00E4'},
        {CodePage::Western, 0xDF, U'\u00DF'},
        {CodePage::Western, 0xE9, U'\u00E9'},
        {CodePage::Cyrillic, 0xC0, U'\u0410'},
        {CodePage::Cyrillic, 0xFF, U'\u044F'},
        {CodePage::Cyrillic, 0xA8, U'\u0401'},
        {CodePage::Cyrillic, 0xB8, U'\u0451'},
        {CodePage::Cyrillic, 0x88, U'\u20AC'},
        {CodePage::CentralEuropean, 0x8A, U'\u0160'},
        {CodePage::CentralEuropean, 0xE4, U'\u00E4'},
        {CodePage::CentralEuropean, 0xF8, U'\u0159'},
        {CodePage::CentralEuropean, 0xB9, U'\u0105'},
    };
    for (const Case& c : cases) {
        // The braces widen the byte to int, so that it prints as a number and not as a character.
        EXPECT_EQ(decodeByte(c.page, c.byte), c.ch) << static_cast<int>(c.page) << " " << int{c.byte};
    }
}

TEST(CodePage, EveryByteRoundTripsAndNoTwoBytesShareACodePoint) {
    for (CodePage page : kAllPages) {
        std::string all;
        for (int b = 0; b < 256; ++b) {
            all.push_back(static_cast<char>(b));
        }
        const std::u32string wide = decodeToUtf32(all, page);
        ASSERT_EQ(wide.size(), 256u);
        // If two bytes shared a code point, encoding could restore only one of them, so all 256
        // must differ.
        EXPECT_EQ(std::set<char32_t>(wide.begin(), wide.end()).size(), 256u);
        EXPECT_EQ(decodeUtf8(decodeToUtf8(all, page)), wide);
        const EncodeResult back = encodeToCodePage(decodeToUtf8(all, page), page);
        ASSERT_TRUE(back.Ok());
        EXPECT_EQ(back.bytes, all);
    }
}

TEST(CodePage, CharsetBytesSelectCodePages) {
    // 0, 1 and charsets without a page here, such as 161, select Western.
    EXPECT_EQ(codePageForCharset(0), CodePage::Western);
    EXPECT_EQ(codePageForCharset(1), CodePage::Western);
    EXPECT_EQ(codePageForCharset(204), CodePage::Cyrillic);
    EXPECT_EQ(codePageForCharset(238), CodePage::CentralEuropean);
    EXPECT_EQ(codePageForCharset(161), CodePage::Western);
    for (CodePage page : kAllPages) {
        EXPECT_EQ(codePageForCharset(charsetForCodePage(page)), page);
    }
    // The same six bytes give a Russian word or accented Latin letters, depending only on the
    // charset.
    const std::string privet = "\xCF\xF0\xE8\xE2\xE5\xF2";
    EXPECT_EQ(decodeToUtf8(privet, codePageForCharset(204)), "Привет");
    EXPECT_EQ(decodeToUtf8(privet, codePageForCharset(1)), "Ïðèâåò");
}

TEST(CodePage, EncodeReportsTheFirstCharacterItCannotEncode) {
    struct Case {
        const char* utf8;
        CodePage page;
        std::string bytes;
        std::optional<EncodeError> error;
    };
    // Offsets count bytes of the UTF-8 input, not characters or output bytes. In the "Dé日本" row D
    // takes one byte and é two, so the error is at 3 while the output holds two bytes. The last
    // member of the error tells broken UTF-8 from a valid character the page lacks. Some literals
    // are split because a hex escape would otherwise swallow the next letter.
    const Case cases[] = {
        {"Привет", CodePage::Cyrillic, "\xCF\xF0\xE8\xE2\xE5\xF2", std::nullopt},
        {"Grüße €5", CodePage::Western,
         "Gr\xFC\xDF"
         "e \x80"
         "5",
         std::nullopt},
        {"Žluťoučký", CodePage::CentralEuropean, "\x8Elu\x9Dou\xE8k\xFD", std::nullopt},
        {"", CodePage::Western, "", std::nullopt},
        {"abЖcd", CodePage::Western, "ab", EncodeError{2, U'\u0416', false}},
        {"Dé日本", CodePage::CentralEuropean, "D\xE9", EncodeError{3, U'\u65E5', false}},
        {"ok😀", CodePage::Cyrillic, "ok", EncodeError{2, U'\U0001F600', false}},
        {"a\xFF"
         "b",
         CodePage::Western, "a", EncodeError{1, kReplacementChar, true}},
        {"ab\xC3", CodePage::Western, "ab", EncodeError{2, kReplacementChar, true}},
        {"\xC0\x80", CodePage::Western, "", EncodeError{0, kReplacementChar, true}},
    };
    for (const Case& c : cases) {
        const EncodeResult result = encodeToCodePage(c.utf8, c.page);
        EXPECT_EQ(result.bytes, c.bytes) << c.utf8;
        // Stops the test when only one side has an error, so the dereferences below always have a
        // value.
        ASSERT_EQ(result.error.has_value(), c.error.has_value()) << c.utf8;
        if (c.error) {
            EXPECT_EQ(result.error->offset, c.error->offset) << c.utf8;
            EXPECT_EQ(result.error->character, c.error->character) << c.utf8;
            EXPECT_EQ(result.error->invalidUtf8, c.error->invalidUtf8) << c.utf8;
        }
    }
}

TEST(CodePage, LanguageCodes) {
    const LanguageEncoding western{CodePage::Western, kAnsiCharset};
    const LanguageEncoding cyrillic{CodePage::Cyrillic, kRussianCharset};
    EXPECT_EQ(languageEncoding("409"), western);
    EXPECT_EQ(languageEncoding("407"), western);
    EXPECT_EQ(languageEncoding("40C"), western);
    EXPECT_EQ(languageEncoding("40c"), western);
    EXPECT_EQ(languageEncoding("419"), cyrillic);
    // The code must be exactly three characters, is not trimmed, and must be a known language even
    // when it is well-formed.
    for (const char* bad : {"", "41", "4190", "415", " 409", "abc"}) {
        EXPECT_FALSE(languageEncoding(bad).has_value()) << bad;
    }
}

TEST(Utf8, DecodesValidAndReplacesInvalidSequences) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    // A sequence that is merely cut short gives one U+FFFD for all its bytes: E2 82 becomes one.
    // Where the second byte is already illegal, each byte is replaced alone: ED A0 80 becomes
    // three.
    const Case cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", U"A\u00E9\u20AC\U0001F600"},
        {"\x80", U"\uFFFD"},
        {"\xC3", U"\uFFFD"},
        {"\xE2\x82", U"\uFFFD"},
        {"\xE2\x82"
         "A",
         U"\uFFFD"
         "A"},
        {"\xC1\xBF", U"\uFFFD\uFFFD"},                      // overlong
        {"\xE0\x80\x80", U"\uFFFD\uFFFD\uFFFD"},            // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {"\xF5", U"\uFFFD"},
        {"\xF0\x9F\x98", U"\uFFFD"},
        {std::string("a\0b", 3), std::u32string(U"a\0b", 3)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(decodeUtf8(c.in), c.out);
    }
}

TEST(Utf8, EncodesAndRejectsSurrogatesAndOutOfRange) {
    // The characters sit around the length boundaries: U+0800 is the first to need three bytes,
    // U+FFFF the last, and U+10000 the first to need four.
    const std::u32string text = U"z\u00FF\u0800\uFFFF\U00010000\U0010FFFF";
    EXPECT_EQ(decodeUtf8(encodeUtf8(text)), text);
    // EF BF BD is U+FFFD in UTF-8, so unencodable values are replaced and the output stays valid.
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t{0xD800})), "\xEF\xBF\xBD");
    EXPECT_EQ(encodeUtf8(std::u32string(1, char32_t{0x110000})), "\xEF\xBF\xBD");
}

}  // namespace
}  // namespace zorbrix::platform
