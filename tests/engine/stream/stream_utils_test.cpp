/*
 * Checks how the stream helpers treat odd or damaged length prefixes, and how a text block is
 * split into lines and written back. Input bytes are built with a ByteWriter and read through a
 * ByteReader. The reader's state is looked at apart from the data, because a helper can keep what
 * it has read and still leave the reader failed.
 */
#include "engine/stream/stream_utils.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

// The count is written as given and not taken from the strings, so a case can claim more or fewer
// entries than follow, or a negative number.
std::vector<std::uint8_t> list(std::int32_t count, const std::vector<std::string>& strings) {
    ByteWriter w;
    w.I32(count);
    for (const auto& s : strings) {
        w.String(s);
    }
    return w.Take();
}

TEST(StreamUtils, StringListCounts) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> appended;
        bool ok;
    };
    const Case cases[] = {
        {"two", list(2, {"a", "bc"}), {"a", "bc"}, true},
        {"zero", list(0, {"a"}), {}, true},
        {"negative", list(-3, {"a"}), {}, true},
        // More strings claimed than stored: what is there is kept, then the reader stops.
        {"huge count", list(0x7FFFFFFF, {"a", "b"}), {"a", "b"}, false},
        {"count cut", {2, 0}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old entry must survive: this helper appends, while ReadTextBlock replaces its
        // output.
        std::vector<std::string> out{"old"};
        ByteReader in(c.bytes);
        ReadStringList(in, out);
        std::vector<std::string> expected{"old"};
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(out, expected);
        EXPECT_EQ(in.Ok(), c.ok);
    }
}

TEST(StreamUtils, LongStringLengths) {
    ByteWriter neg;
    neg.I32(-1);
    neg.Bytes(std::vector<std::uint8_t>{'x'});
    ByteReader a(neg.data());
    EXPECT_EQ(ReadLongString(a), "");
    EXPECT_TRUE(a.Ok());
    // Only the four length bytes are consumed; a negative length leaves the 'x' unread.
    EXPECT_EQ(a.Position(), 4u);

    ByteWriter past;
    past.I32(10);
    past.Bytes(std::vector<std::uint8_t>{'a', 'b', 'c'});
    ByteReader b(past.data());
    EXPECT_EQ(ReadLongString(b), "abc");
    EXPECT_TRUE(b.Failed());
}

TEST(StreamUtils, TextBlockLines) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"one", {"one"}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ByteWriter w;
        w.String(c.text);
        std::vector<std::string> out{"replaced"};
        ByteReader in(w.data());
        ReadTextBlock(in, out);
        EXPECT_EQ(out, c.lines);
    }
    ByteWriter w;
    WriteTextBlock(w, {"x", "y"});
    ByteReader in(w.data());
    // The last line gets its line end too.
    EXPECT_EQ(ReadLongString(in), "x\r\ny\r\n");
}

}  // namespace
}  // namespace zorbrix
