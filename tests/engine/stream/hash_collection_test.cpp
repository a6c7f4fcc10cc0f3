/*
 * Checks TGPHashCollection, a name table with one linked chain per hash bucket, and its stored
 * form. New entries go to the head of their chain and lookups start there, so the latest of
 * several equal names wins. Names compare without regard to ASCII case, but only within the bucket
 * the name hashes to. Chains are written from the head, and reading them back reverses their
 * order.
 */
#include "engine/stream/hash_collection.h"

#include <gtest/gtest.h>

#include "engine/stream/name_hash.h"
#include "stream_test_support.h"

namespace zorbrix {
namespace {

std::vector<std::string> chain(const TGPHashCollection& c, std::uint8_t bucket) {
    std::vector<std::string> names;
    for (auto* e = c.BucketHead(bucket); e != nullptr; e = e->Next()) {
        names.push_back(e->Name());
    }
    return names;
}

TEST(HashCollection, EntriesGoToTheFrontOfTheirBucket) {
    auto names = test::NamesInOneBucket("Item", 3);
    TGPHashCollection c;
    for (const auto& n : names) {
        c.Add(n);
    }
    c.Add("abc");
    EXPECT_EQ(c.Count(), 2);  // buckets, not entries
    EXPECT_EQ(c.ItemCount(), 4u);
    EXPECT_EQ(chain(c, NameBucket(names[0])), (std::vector<std::string>{names[2], names[1], names[0]}));
    // Four bytes for the bucket count, then for each entry its name plus 12 bytes: the name's
    // length, the offset and the follower count. "abc" therefore takes 3 + 12 = 15.
    EXPECT_EQ(c.StoredSize(), 4 + names[0].size() + names[1].size() + names[2].size() + 3 * 12 + (3 + 12));
}

TEST(HashCollection, LookupIgnoresAsciiCaseWithinTheBucket) {
    TGPHashCollection c;
    c.Add("ab").Offset = 7;
    c.Add("Strings").Offset = 9;
    // "Ab" hashes to the bucket of "ab", so the case-blind comparison finds it.
    ASSERT_EQ(NameBucket("Ab"), NameBucket("ab"));
    ASSERT_NE(c.FindItem("Ab"), nullptr);
    EXPECT_EQ(c.FindItem("Ab")->Offset, 7);
    // "strings" lands in another bucket and is not found.
    EXPECT_EQ(c.FindItem("strings"), nullptr);
    EXPECT_EQ(c.ItemOffset("Strings"), 9);
    EXPECT_EQ(c.ItemOffset("Missing"), -1);
    EXPECT_TRUE(c.SetItemOffset("Strings", 11));
    EXPECT_EQ(c.ItemOffset("Strings"), 11);
    EXPECT_FALSE(c.SetItemOffset("Missing", 11));
}

TEST(HashCollection, DuplicateNameNearestTheHeadWins) {
    TGPHashCollection c;
    c.Add("Save_1").Offset = 1;
    c.Add("Save_1").Offset = 2;
    EXPECT_EQ(c.ItemOffset("Save_1"), 2);
}

TEST(HashCollection, RenameMovesAndRemoveRenumbers) {
    TGPHashCollection c;
    auto& a = c.Add("a");
    auto& b = c.Add("b");
    auto& d = c.Add("d");
    // Renaming moves the same entry to the bucket of its new name, so the reference b stays valid.
    b.SetName("abc");
    EXPECT_EQ(c.FindItem("b"), nullptr);
    EXPECT_EQ(c.FindItem("abc"), &b);
    EXPECT_EQ(b.Bucket(), 0x22);
    // Removal closes the gap: b moves from index 1 to 0 and d from 2 to 1, so indexes kept from
    // before no longer fit.
    c.Remove(a);
    EXPECT_EQ(c.ItemCount(), 2u);
    EXPECT_EQ(b.Index(), 0u);
    EXPECT_EQ(d.Index(), 1u);
    EXPECT_EQ(c.FindItem("a"), nullptr);
}

TEST(HashCollection, WrittenChainsReadBackReversedWithFollowerCounts) {
    auto names = test::NamesInOneBucket("Level", 3);
    TGPHashCollection c;
    for (std::size_t i = 0; i < names.size(); ++i) {
        c.Add(names[i]).Offset = static_cast<std::int32_t>(100 + i);
    }
    ByteWriter w;
    c.WriteTo(w);
    // Follower counts: 2, 1, 0 from the head.
    ByteReader check(w.data());
    EXPECT_EQ(check.I32(), 1);
    for (int behind = 2; behind >= 0; --behind) {
        check.String();
        check.I32();
        EXPECT_EQ(check.I32(), behind);
    }
    std::vector<std::uint8_t> bytes = w.data();
    bytes.push_back(0);  // item data after the directory
    TGPHashCollection back;
    ByteReader in(bytes);
    EXPECT_EQ(back.ReadFrom(in), 0);
    // The chain was written as names 2, 1, 0; putting each at the front while reading leaves name
    // 0 at the head.
    EXPECT_EQ(chain(back, NameBucket(names[0])), names);
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(back.ItemOffset(names[i]), static_cast<std::int32_t>(100 + i));
    }
}

TEST(HashCollection, TooManyFollowersIsBad) {
    ByteWriter w;
    w.I32(1);
    w.String("x");
    w.I32(0);
    // One above the largest accepted follower count. The result -1 marks a bad count, unlike the 1
    // below for 65535, which is accepted but runs out of data.
    w.I32(65536);
    w.Zeros(8);
    TGPHashCollection c;
    ByteReader in(w.data());
    EXPECT_EQ(c.ReadFrom(in), -1);
    ByteWriter ok;
    ok.I32(1);
    ok.String("x");
    ok.I32(0);
    ok.I32(65535);
    ok.Zeros(8);
    TGPHashCollection c2;
    ByteReader in2(ok.data());
    EXPECT_EQ(c2.ReadFrom(in2), 1);  // the followers run into the end of the data
}

}  // namespace
}  // namespace zorbrix
