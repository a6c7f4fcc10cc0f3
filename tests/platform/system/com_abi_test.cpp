/*
 * Checks the binary conventions that separately built component libraries rely on: the layout and
 * text form of GUIDs, the bit patterns of result codes, and the memory layout and ownership of
 * length-prefixed UTF-16 strings. The string tests start at the raw allocation functions, go on to
 * conversion from and to UTF-8, and end with the owning wrapper. Raw strings are freed by hand
 * with SysFreeString, while a UniqueBstr frees what it still holds.
 */
#include "platform/system/com_abi.h"

#include <gtest/gtest.h>

#include <cstring>

namespace zorbrix::platform {
namespace {

TEST(Guid, ParseAndFormatRoundTrip) {
    constexpr GUID clsid = MakeGuid("{7FB3E3A1-829B-11D3-8032-00A0C941A56C}");
    EXPECT_EQ(clsid.Data1, 0x7FB3E3A1u);
    EXPECT_EQ(clsid.Data2, 0x829Bu);
    EXPECT_EQ(clsid.Data3, 0x11D3u);
    // The first three groups are numbers, but the last two are bytes in text order: 8032 gives the
    // first two, 00A0C941A56C the other six.
    const std::uint8_t tail[8] = {0x80, 0x32, 0x00, 0xA0, 0xC9, 0x41, 0xA5, 0x6C};
    EXPECT_EQ(std::memcmp(clsid.Data4, tail, 8), 0);
    EXPECT_EQ(FormatGuid(clsid), "{7FB3E3A1-829B-11D3-8032-00A0C941A56C}");
    EXPECT_EQ(ParseGuid("{7fb3e3a1-829b-11d3-8032-00a0c941a56c}"), clsid);
    EXPECT_FALSE(clsid == MakeGuid("{4D7ED800-82BC-11D3-8032-00A0C941A56C}"));
}

TEST(Guid, MalformedTextsAreRejected) {
    // The entries with a wrong separator, a moved separator, a non-hex digit or a blank all have
    // the correct 38 characters, so each position has to be checked as well as the length.
    const char* bad[] = {
        "",
        "7FB3E3A1-829B-11D3-8032-00A0C941A56C",     // no braces
        "{7FB3E3A1-829B-11D3-8032-00A0C941A56C",    // one brace
        "{7FB3E3A1-829B-11D3-8032-00A0C941A56CC}",  // too long
        "{7FB3E3A1+829B-11D3-8032-00A0C941A56C}",   // separator
        "{7FB3E3A1-829B-11D3-80320-0A0C941A56C}",   // separator moved
        "{7FB3E3G1-829B-11D3-8032-00A0C941A56C}",   // not hex
        "{7FB3E3A1-829B-11D3-8032-00A0C941A5 C}",   // blank
    };
    for (const char* text : bad)
        EXPECT_EQ(ParseGuid(text), std::nullopt) << text;
}

TEST(Hresult, CodesKeepTheirBitPatterns) {
    EXPECT_EQ(static_cast<std::uint32_t>(E_NOINTERFACE), 0x80004002u);
    EXPECT_EQ(static_cast<std::uint32_t>(CLASS_E_CLASSNOTAVAILABLE), 0x80040111u);
    // S_FALSE counts as success although it differs from S_OK, so a yes-or-no answer must be
    // compared with S_OK itself.
    EXPECT_TRUE(Succeeded(S_FALSE));
    EXPECT_TRUE(Failed(E_FAIL));
}

TEST(Bstr, LengthLivesInFrontOfTheCharacters) {
    BSTR s = SysAllocString(u"Zorbrix");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(SysStringLen(s), 7u);
    EXPECT_EQ(SysStringByteLen(s), 14u);
    // The four bytes before the first character hold the length in bytes without the terminator: 7
    // characters of 2 bytes give 14.
    std::uint32_t prefix = 0;
    std::memcpy(&prefix, reinterpret_cast<unsigned char*>(s) - 4, 4);
    EXPECT_EQ(prefix, 14u);
    EXPECT_EQ(s[7], u'\0');
    SysFreeString(s);

    // Embedded zeros count; a null source gives zeroed characters.
    BSTR z = SysAllocStringLen(u"a\0b", 3);
    EXPECT_EQ(SysStringLen(z), 3u);
    EXPECT_EQ(z[2], u'b');
    SysFreeString(z);
    BSTR blank = SysAllocStringLen(nullptr, 4);
    EXPECT_EQ(SysStringLen(blank), 4u);
    EXPECT_EQ(blank[3], u'\0');
    SysFreeString(blank);

    EXPECT_EQ(SysAllocString(nullptr), nullptr);
    EXPECT_EQ(SysStringLen(nullptr), 0u);
    SysFreeString(nullptr);
    // 0x40000000 characters would take 0x80000000 bytes. The request must be refused before any
    // copying, because the source holds nothing but its terminator.
    EXPECT_EQ(SysAllocStringLen(u"", 0x40000000u), nullptr);
}

TEST(Bstr, Utf8ConversionTable) {
    struct Case {
        std::string utf8;
        std::u16string utf16;
        std::string back;
    };
    // Malformed input does not round-trip: each offending byte becomes one U+FFFD, which returns
    // as EF BF BD, so the cut-off E2 82 gives two. U+1F3AE needs two UTF-16 units, D83C DFAE. The
    // literals with a stray FF are split because the b after it would be read as another hex digit
    // of the escape.
    const Case cases[] = {
        {"", u"", ""},
        {"plain", u"plain", "plain"},
        {"\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0", u"\u0418\u0433\u0440\u0430", "\xD0\x98\xD0\xB3\xD1\x80\xD0\xB0"},
        {"\xF0\x9F\x8E\xAE", u"\U0001F3AE", "\xF0\x9F\x8E\xAE"},
        {"a\xFF"
         "b",
         u"a\uFFFDb",
         "a\xEF\xBF\xBD"
         "b"},                                                                            // stray byte
        {"\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                        // overlong
        {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"\xE2\x82", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},                        // cut short
    };
    for (const Case& c : cases) {
        UniqueBstr s(BstrFromUtf8(c.utf8));
        ASSERT_NE(s.get(), nullptr);
        EXPECT_EQ(std::u16string(s.get(), s.size()), c.utf16) << c.utf8;
        EXPECT_EQ(s.Utf8(), c.back);
    }
    // A high surrogate without its partner is replaced alone; the y after it must survive.
    const char16_t lone[] = {u'x', 0xD800, u'y'};
    EXPECT_EQ(Utf8FromUtf16(lone, 3), "x\xEF\xBF\xBDy");
}

TEST(Bstr, UniqueBstrOwnsAndReleases) {
    UniqueBstr a(SysAllocString(u"one"));
    UniqueBstr b = std::move(a);
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.Utf8(), "one");
    *b.Out() = SysAllocString(u"two");
    EXPECT_EQ(b.Utf8(), "two");
    // Release gives up the string without freeing it, so raw now has to be freed by hand. The
    // reallocation takes the pointer's address because the string may move.
    BSTR raw = b.Release();
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_TRUE(SysReAllocStringLen(&raw, u"three", 5));
    EXPECT_EQ(Utf8FromBstr(raw), "three");
    SysFreeString(raw);
}

}  // namespace
}  // namespace zorbrix::platform
