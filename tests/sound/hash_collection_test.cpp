/*
 * Checks the name-hashed item list through its public calls: tests fill a collection, then read
 * back list positions, bucket heads and chain links. An item lives in two structures at once, a
 * list that gives its index and, once named, a chain in the bucket chosen by the low byte of
 * NameHash16. The cases follow how adding, renaming, deleting and clearing keep the two in step.
 */
#include "sound/hash_collection.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

THashCollectionItem& AddNamed(THashCollection& c, const std::string& name) {
    THashCollectionItem& item = c.Add(std::make_unique<THashCollectionItem>(c));
    item.SetName(name);
    return item;
}

TEST(THashCollection, HashRotatesAndMixesEachByte) {
    EXPECT_EQ(NameHash16(""), 0);
    EXPECT_EQ(NameHash16("A"), 0x41);
    EXPECT_EQ(NameHash16("AB"), ((0x41 << 5) ^ 0x42));
    auto step = [](std::uint16_t h, std::uint8_t byte) {
        return static_cast<std::uint16_t>(((h << 5) | (h >> 11)) ^ byte);
    };
    // From the fourth byte on, bits leave the top and come round at the bottom.
    const std::uint16_t h4 = step(step(step(step(0, 'A'), 'B'), 'C'), 'D');
    // The state runs 0x41, 0x862, 0x0C02, 0x8005: the last step shifts 0x0C02 to 0x8040, wraps bit
    // 11 round as 1 and mixes in 0x44.
    EXPECT_EQ(h4, 0x8005);
    EXPECT_EQ(NameHash16("ABCD"), h4);
}

TEST(THashCollection, LookupIgnoresCaseOnlyWithinTheSameBucket) {
    THashCollection c;
    AddNamed(c, "12");
    AddNamed(c, "Boom");
    EXPECT_EQ(c.IndexOfName("12"), 0);
    EXPECT_EQ(c.IndexOfName("Boom"), 1);
    // The case bit of the first letter, 0x20, is rotated 15 places in all and lands on 0x10 in the
    // low byte, so the two spellings use different buckets.
    ASSERT_NE(NameHash16("boom") & 0xFF, NameHash16("Boom") & 0xFF);
    EXPECT_EQ(c.IndexOfName("boom"), -1);
    EXPECT_EQ(c.IndexOfName("missing"), -1);
}

TEST(THashCollection, NewItemsJoinABucketOnlyWhenNamed) {
    THashCollection c;
    THashCollectionItem& item = c.Add(std::make_unique<THashCollectionItem>(c));
    EXPECT_EQ(item.BucketIndex(), -1);
    EXPECT_EQ(c.IndexOfName(""), -1);
    item.SetName("7");
    EXPECT_EQ(item.BucketIndex(), NameHash16("7") & 0xFF);
}

TEST(THashCollection, RenamingMovesTheItemToTheEnd) {
    THashCollection c;
    THashCollectionItem& a = AddNamed(c, "a");
    AddNamed(c, "b");
    AddNamed(c, "c");
    a.SetName("z");
    EXPECT_EQ(&c.Items(2), &a);
    EXPECT_EQ(a.ListIndex(), 2);
    EXPECT_EQ(c.IndexOfName("z"), 2);
    EXPECT_EQ(c.IndexOfName("a"), -1);
    EXPECT_EQ(c.Count(), 3u);
}

TEST(THashCollection, ChainsKeepTheNewestAtTheHead) {
    THashCollection c;
    // Two names whose hashes agree in the low byte share a bucket.
    std::string first = "x0";
    std::string second;
    // The search stops at "x81": "x0" hashes to 0x0F30 and "x81" to 0xE730, both bucket 0x30.
    for (int i = 1; i < 5000 && second.empty(); ++i) {
        std::string n = "x" + std::to_string(i);
        if ((NameHash16(n) & 0xFF) == (NameHash16(first) & 0xFF)) {
            second = n;
        }
    }
    ASSERT_FALSE(second.empty());
    THashCollectionItem& one = AddNamed(c, first);
    THashCollectionItem& two = AddNamed(c, second);
    EXPECT_EQ(c.BucketHead(NameHash16(first) & 0xFF), &two);
    EXPECT_EQ(two.Next(), &one);
    EXPECT_EQ(one.Previous(), &two);
    c.Delete(two);
    EXPECT_EQ(c.BucketHead(NameHash16(first) & 0xFF), &one);
    EXPECT_EQ(one.Previous(), nullptr);
    EXPECT_EQ(c.IndexOfName(first), 0);
}

TEST(THashCollection, ClearFreesNamedAndUnnamedItems) {
    THashCollection c;
    AddNamed(c, "1");
    AddNamed(c, "2");
    // This item hangs in no bucket, so Clear has to reach it through the list and not the chains.
    c.Add(std::make_unique<THashCollectionItem>(c));
    c.Clear();
    EXPECT_EQ(c.Count(), 0u);
    EXPECT_EQ(c.IndexOfName("1"), -1);
    for (std::size_t b = 0; b < THashCollection::kBuckets; ++b) {
        EXPECT_EQ(c.BucketHead(b), nullptr);
    }
}

}  // namespace
}  // namespace zorbrix
