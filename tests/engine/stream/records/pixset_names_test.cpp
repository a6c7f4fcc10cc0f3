/*
 * Tests the picture-name file: a signature, a version and five runs of names, one for each table.
 * ReadPixSetFile returns the runs as stored, while ReadPixSet copies them into the numbered tables
 * of PixSetNames under a mask. A wrong signature or version comes back as a status, whereas short
 * data and overfull tables throw. In all these failures the target tables must stay as they were.
 */
#include <gtest/gtest.h>

#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Picture-name files byte by byte.
struct RawPixSet {
    ByteWriter w;
    // The signature is five bytes including its final zero, so the view needs an explicit length;
    // a plain literal would stop before the zero.
    explicit RawPixSet(std::string_view signature = std::string_view("GP_R\0", 5), double version = 1.1) {
        for (char c : signature) {
            w.U8(static_cast<std::uint8_t>(c));
        }
        w.F64(version);
    }
    RawPixSet& Name(std::string_view n) {
        w.String(n);
        return *this;
    }
    RawPixSet& length(std::int32_t n) {
        w.I32(n);
        return *this;
    }
    // A run has no count in front. It ends at this special value, stored where the length of the
    // next name would be.
    RawPixSet& end() { return length(kPixSetRunEnd); }
    RawPixSet& EmptyRuns(int n) {
        for (int i = 0; i < n; ++i) {
            end();
        }
        return *this;
    }
    Bytes Contents() const { return w.data(); }
};

PixSetFile sampleFile() {
    PixSetFile f;
    f.runs[0] = {"Paddle", "Brick"};
    f.runs[1] = {"Back"};
    f.runs[2] = {"Arrow", "Hand", "Wait"};
    f.runs[3] = {"Spark"};
    f.runs[4] = {"Panel"};
    return f;
}

std::int32_t load(const Bytes& b, std::uint32_t mask, PixSetNames& target) {
    ByteReader in(b);
    return ReadPixSet(in, mask, target);
}

TEST(PixSet, WriterAndReaderRoundTrip) {
    const Bytes stored = WritePixSet(sampleFile());
    ByteReader in(stored);
    PixSetFile read;
    ASSERT_EQ(ReadPixSetFile(in, read), kPixSetOk);
    EXPECT_EQ(read, sampleFile());
    EXPECT_EQ(in.Remaining(), 0u);

    PixSetNames names;
    ASSERT_EQ(load(stored, kPixSetMaskContent, names), kPixSetOk);
    EXPECT_EQ(names.Name(1, 1), "Paddle");
    EXPECT_EQ(names.Name(1, 2), "Brick");
    EXPECT_EQ(names.Name(3, 3), "Wait");
    EXPECT_EQ(names.Name(5, 1), "Panel");
    EXPECT_EQ(names.Name(1, 3), "");
    // Tables and entries count from 1. Reading outside them gives an empty string, here for entry
    // 0, entry 167 of a table of 166 and table 6, while SetName throws ERangeError.
    EXPECT_EQ(names.Name(1, 0), "");
    EXPECT_EQ(names.Name(1, 167), "");
    EXPECT_EQ(names.Name(6, 1), "");
}

TEST(PixSet, TableSizesAndStateNames) {
    PixSetNames names;
    for (std::size_t t = 1; t <= kPixSetTableCount; ++t) {
        EXPECT_EQ(names.Table(t).size(), kPixSetTableSizes[t - 1]);
    }
    EXPECT_EQ(kPixSetTableSizes, (std::array<std::size_t, 5>{166, 17, 20, 35, 120}));
    EXPECT_THROW(names.SetName(2, 18, "x"), ERangeError);
    EXPECT_THROW(names.SetName(1, 0, "x"), ERangeError);
    EXPECT_EQ(AnimationStateName(1), "Birth");
    EXPECT_EQ(AnimationStateName(7), "Sail");
    EXPECT_EQ(AnimationStateName(8), "");
}

TEST(PixSet, UnitTableIsStoredOnlyWithMaskBitTwo) {
    PixSetNames names;
    names.SetName(1, 1, "Old");
    names.SetName(2, 1, "OldBack");
    // 0x1C has the bits 4, 8 and 16 but not 2, so the first table keeps Old. Its run must still be
    // read past, or Back would not reach the second table.
    ASSERT_EQ(load(WritePixSet(sampleFile()), 0x1C, names), kPixSetOk);
    EXPECT_EQ(names.Name(1, 1), "Old");
    EXPECT_EQ(names.Name(2, 1), "Back");
    ASSERT_EQ(load(WritePixSet(sampleFile()), kPixSetMaskLevelPack, names), kPixSetOk);
    EXPECT_EQ(names.Name(1, 1), "Paddle");
}

TEST(PixSet, EntriesTheRunDoesNotReachKeepTheirValue) {
    PixSetNames names;
    names.SetName(3, 4, "Kept");
    ASSERT_EQ(load(WritePixSet(sampleFile()), kPixSetMaskContent, names), kPixSetOk);
    EXPECT_EQ(names.Name(3, 4), "Kept");
}

TEST(PixSet, ZeroAndNegativeLengthsTakeNoIndex) {
    // B gets index 2, not 4, because the lengths 0 and -3 are skipped without using up an entry.
    // Four empty runs complete the five.
    const Bytes stored = RawPixSet().Name("A").length(0).length(-3).Name("B").end().EmptyRuns(4).Contents();
    PixSetNames names;
    ASSERT_EQ(load(stored, kPixSetMaskContent, names), kPixSetOk);
    EXPECT_EQ(names.Name(1, 1), "A");
    EXPECT_EQ(names.Name(1, 2), "B");
}

TEST(PixSet, SignatureAndVersionResultsLeaveTheTablesAlone) {
    PixSetNames names;
    names.SetName(4, 1, "Before");
    const PixSetNames before = names;
    struct Case {
        Bytes bytes;
        std::int32_t status;
    };
    // The comparison is exact: another letter, lower case or a non-zero fifth byte spoils the
    // signature, and even 1.1000001 is not version 1.1.
    const Case cases[] = {
        {RawPixSet(std::string_view("GP_X\0", 5)).EmptyRuns(5).Contents(), kPixSetBadSignature},
        {RawPixSet(std::string_view("GP_RX", 5)).EmptyRuns(5).Contents(), kPixSetBadSignature},
        {RawPixSet(std::string_view("gp_r\0", 5)).EmptyRuns(5).Contents(), kPixSetBadSignature},
        // The text ends at its zero byte; what follows it in the five bytes is not compared.
        {RawPixSet(std::string_view("GP_R\0", 5), 1.2).EmptyRuns(5).Contents(), kPixSetBadVersion},
        {RawPixSet(std::string_view("GP_R\0", 5), 1.1000001).EmptyRuns(5).Contents(), kPixSetBadVersion},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(load(c.bytes, kPixSetMaskContent, names), c.status);
        EXPECT_EQ(names, before);
    }
}

TEST(PixSet, MoreEntriesThanATableHoldsIsARangeErrorThatChangesNothing) {
    for (std::size_t t = 0; t < kPixSetTableCount; ++t) {
        RawPixSet raw;
        raw.EmptyRuns(static_cast<int>(t));
        raw.Name("First");
        // Together with First this is one name more than the table holds, 167 for the first table.
        // Empty runs before and after keep the total at five.
        for (std::size_t i = 1; i <= kPixSetTableSizes[t]; ++i) {
            raw.Name("n" + std::to_string(i));
        }
        raw.end().EmptyRuns(static_cast<int>(kPixSetTableCount - t - 1));
        PixSetNames names;
        const PixSetNames before = names;
        EXPECT_THROW(load(raw.Contents(), kPixSetMaskLevelPack, names), ERangeError) << "table " << t + 1;
        EXPECT_EQ(names, before);
    }
    // A table filled to its size exactly is fine.
    PixSetFile full;
    for (std::size_t i = 0; i < 17; ++i) {
        full.runs[1].push_back("e" + std::to_string(i));
    }
    PixSetNames names;
    EXPECT_EQ(load(WritePixSet(full), kPixSetMaskContent, names), kPixSetOk);
    EXPECT_EQ(names.Name(2, 17), "e16");
}

TEST(PixSet, ShortDataIsAReadError) {
    const Bytes stored = WritePixSet(sampleFile());
    // Every possible cut is tried, from no bytes to one byte missing, and none may leave some of
    // the names behind in the tables.
    for (std::size_t n = 0; n < stored.size(); ++n) {
        const Bytes cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(n));
        PixSetNames names;
        const PixSetNames before = names;
        try {
            const std::int32_t status = load(cut, kPixSetMaskContent, names);
            // Only a cut inside the signature's padding can still report the version.
            ADD_FAILURE() << "length " << n << " gave " << status;
        } catch (const EReadError& e) {
            EXPECT_STREQ(e.what(), "Stream read error");
        }
        EXPECT_EQ(names, before);
    }
    // Both lengths promise text that is not there. The larger one must end in the same read error.
    EXPECT_THROW(
        load(RawPixSet().length(1000).Contents(), kPixSetMaskContent, *std::make_unique<PixSetNames>()),
        EReadError);
    EXPECT_THROW(
        load(RawPixSet().length(0x7FFFFFFF).Contents(), kPixSetMaskContent, *std::make_unique<PixSetNames>()),
        EReadError);
}

// Each refusal guards the round trip: 21 names exceed the 20 entries of the third table, an empty
// name would be skipped on reading, and a name as long as kPixSetRunEnd would be taken for the end
// of its run.
TEST(PixSet, WriterRefusesNamesItCannotStore) {
    PixSetFile f;
    f.runs[2].assign(21, "x");
    EXPECT_THROW(WritePixSet(f), std::invalid_argument);
    f = {};
    f.runs[0] = {""};
    EXPECT_THROW(WritePixSet(f), std::invalid_argument);
    f = {};
    f.runs[0] = {std::string(kPixSetRunEnd, 'a')};
    EXPECT_THROW(WritePixSet(f), std::invalid_argument);
}

}  // namespace
}  // namespace zorbrix
