#include "engine/stream/name_hash.h"

#include <gtest/gtest.h>

#include "stream_test_support.h"

namespace zorbrix {
namespace {

TEST(NameHash, KnownValues) {
    EXPECT_EQ(NameHash("abc"), 0x8822);
    EXPECT_EQ(NameBucket("abc"), 0x22);
    EXPECT_EQ(NameHash(""), 0);
    EXPECT_EQ(NameBucket(""), 0);
    // One byte is XORed into an empty low byte.
    EXPECT_EQ(NameHash("A"), 0x41);
    // The rotation carries the top bits round to the bottom.
    EXPECT_EQ(NameHash(test::Bytes({0xFF, 0xFF, 0xFF, 0xFF})), 0x6363);
}

TEST(NameHash, LetterCaseChangesTheHash) {
    EXPECT_NE(NameHash("Strings"), NameHash("strings"));
    EXPECT_NE(NameBucket("Strings"), NameBucket("strings"));
}

TEST(NameHash, BytesAndTextAgree) {
    const std::string text = "Save_6";
    EXPECT_EQ(NameHash(text), NameHash(std::span<const std::uint8_t>(
                                  reinterpret_cast<const std::uint8_t*>(text.data()), text.size())));
}

}  // namespace
}  // namespace zorbrix
