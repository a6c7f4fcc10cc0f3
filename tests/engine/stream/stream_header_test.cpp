#include "engine/stream/stream_header.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

TEST(StreamHeader, LayoutOfAPreparedHeader) {
    TStreamHeader h = TStreamHeader::Make(11, "Pack title", "pic");
    EXPECT_EQ(h.Bytes[0], 3);
    EXPECT_EQ(h.Bytes[1], 'K');
    EXPECT_EQ(h.Bytes[3], 'A');
    EXPECT_EQ(h.HeaderSize(), 136);
    EXPECT_EQ(h.Version(), 11);
    EXPECT_EQ(h.Bytes[12], 10);
    EXPECT_EQ(h.Bytes[13], 'P');
    EXPECT_EQ(h.Bytes[72], 3);
    EXPECT_EQ(h.Title(), "Pack title");
    EXPECT_EQ(h.PictureName(), "pic");
}

TEST(StreamHeader, ShortStringsHoldTwentyCharacters) {
    TStreamHeader h = TStreamHeader::Make(1);
    h.SetTitle("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(h.Title(), "abcdefghijklmnopqrst");
    EXPECT_EQ(h.Bytes[33], 0);  // the byte after the 21-byte field is untouched
    // A length byte above 20 reads as 20 characters.
    h.Bytes[72] = 200;
    EXPECT_EQ(h.PictureName().size(), 20u);
}

TEST(StreamHeader, SignatureComparisonUsesTheLengthByte) {
    const TStreamHeader expected = TStreamHeader::Make(2);
    TStreamHeader h = TStreamHeader::Make(11, "other");
    EXPECT_TRUE(h.SignatureMatches(expected));
    h.Bytes[3] = 'B';
    EXPECT_FALSE(h.SignatureMatches(expected));
    h = TStreamHeader::Make(11);
    h.Bytes[0] = 2;  // "KL" only: a shorter prefix, but the length byte itself differs
    EXPECT_FALSE(h.SignatureMatches(expected));
    // A length byte of 255 compares the whole header, never past it.
    TStreamHeader a;
    a.Bytes.fill(0xFF);
    TStreamHeader b = a;
    EXPECT_TRUE(a.SignatureMatches(b));
    b.Bytes[135] = 0;
    EXPECT_FALSE(a.SignatureMatches(b));
}

TEST(StreamHeader, ReadAndWrite) {
    TStreamHeader h = TStreamHeader::Make(1, "t", "p");
    ByteWriter w;
    h.WriteTo(w);
    ASSERT_EQ(w.size(), 136u);
    ByteReader in(w.data());
    auto back = TStreamHeader::ReadFrom(in);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->Bytes, h.Bytes);
    ByteReader shortIn(std::span<const std::uint8_t>(w.data()).first(135));
    EXPECT_FALSE(TStreamHeader::ReadFrom(shortIn).has_value());
    EXPECT_TRUE(shortIn.Failed());
}

}  // namespace
}  // namespace zorbrix
