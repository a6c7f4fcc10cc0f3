/*
 * Checks the stored form of a whole code unit: a four-byte signature, a section count, then for
 * each section its number, its word count and its words. Good units come from CodeUnitBuilder and
 * pass through writeCodeUnit and readCodeUnit; damaged ones are put together with UnitBytes, which
 * writes whatever it is told. The reader must reject damage with one fixed message, and the writer
 * must refuse units that would not read back the same. The remaining tests cover the tables of
 * section names and type codes and the naming of archive entries.
 */
#include <gtest/gtest.h>

#include "engine/script/code_assembler.h"
#include "engine/script/code_unit.h"
#include "engine/script/code_unit_io.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix {
namespace {

using A = CodeAssembler;
using Words = std::vector<std::int32_t>;
using Bytes = std::vector<std::uint8_t>;

// Stored units byte by byte, so that damaged ones can be made as easily as good ones.
struct UnitBytes {
    ByteWriter w;
    // The count is written as given and not compared with the records added later, so a test can
    // promise more sections than it stores.
    explicit UnitBytes(std::int32_t count, std::string_view signature = "_CPC") {
        for (char c : signature) {
            w.U8(static_cast<std::uint8_t>(c));
        }
        w.I32(count);
    }
    UnitBytes& Record(std::int32_t number, const Words& words) { return Record(number, words, words.size()); }
    // The declared word count is separate from the words really written, which lets a test store a
    // false one. It is narrowed to 32 bits, so a size_t of -1 is stored as -1.
    UnitBytes& Record(std::int32_t number, const Words& words, std::size_t declared) {
        w.I32(number);
        w.I32(static_cast<std::int32_t>(declared));
        for (std::int32_t x : words) {
            w.I32(x);
        }
        return *this;
    }
    Bytes Contents() const { return w.data(); }
};

// The first four variables exist before any declaration, so spark becomes variable 4 and shard
// variable 5. The expected dump text in the round-trip test relies on that numbering.
CodeUnit sampleUnit() {
    CodeUnitBuilder b;
    const std::int32_t spark = b.Declare("VAR", "Spark", kTypePhantom);
    const std::int32_t shard = b.Declare("VAR", "Shard", kTypeObject);
    b.Section("ONCREATE").PhantomBind(spark, 0, 17).ObjectBind(shard, 2, 44);
    b.Section("ONCOLLISION")
        .PhantomSet(spark, A::Literal(100), A::Property(0, "X"))
        .PhantomAttach(spark, 0, 1)
        .ObjectSound(0, A::Literal(3), A::Literal(0), A::Literal(1));
    b.Section("ONCARRION").ObjectSplinter(0, A::Literal(4), A::Literal(44), A::Literal(-1));
    return b.Build();
}

TEST(CodeUnit, SectionNamesAndTypeCodes) {
    EXPECT_EQ(codeSectionName(1), "VAR");
    EXPECT_EQ(codeSectionName(11), "ONCOLLISION");
    EXPECT_EQ(codeSectionName(13), "ONMODIFICATION");
    // Valid section numbers run from 1 to 13. The numbers on either side give an empty name, and
    // an unknown name gives -1.
    EXPECT_EQ(codeSectionName(0), "");
    EXPECT_EQ(codeSectionName(14), "");
    EXPECT_EQ(codeSectionNumber("ONBIRTH"), 12);
    // Section names match by exact case.
    EXPECT_EQ(codeSectionNumber("onbirth"), -1);

    EXPECT_EQ(TypeCodeOf("integer"), 1);
    EXPECT_EQ(TypeCodeOf("TGPObject"), 7);
    EXPECT_EQ(TypeCodeOf("TGPPhantom"), 6);
    // The whole name must match: a known type name with one more letter is unknown.
    EXPECT_EQ(TypeCodeOf("TGPObjects"), -1);
    EXPECT_EQ(TypeCodeOf(""), -1);
    EXPECT_EQ(variableStorageSize(kTypeInteger), 4);
    EXPECT_EQ(variableStorageSize(kTypeReal), 8);
    EXPECT_EQ(variableStorageSize(kTypeBoolean), 1);
    // An object variable reports no storage size, unlike the integer, real and boolean types
    // above.
    EXPECT_EQ(variableStorageSize(kTypeObject), 0);
}

TEST(CodeUnit, WriterAndReaderRoundTrip) {
    const CodeUnit unit = sampleUnit();
    const Bytes stored = writeCodeUnit(unit);
    EXPECT_EQ(readCodeUnit(stored), unit);
    ASSERT_NE(readCodeUnit(stored).Find("ONCOLLISION"), nullptr);
    EXPECT_EQ(readCodeUnit(stored).Find("ONBIRTH"), nullptr);
    const std::string dump = dumpCodeUnit(unit);
    EXPECT_NE(dump.find("ONCOLLISION"), std::string::npos);
    EXPECT_NE(dump.find("PhantomSet v4, #100, v0.X"), std::string::npos);
}

TEST(CodeUnit, EmptyUnitAndSectionsOfOtherWordsLoad) {
    EXPECT_TRUE(readCodeUnit(UnitBytes(0).Contents()).sections.empty());
    // None of these words opens an instruction, so the section has nothing to complete, and the
    // reader keeps the words unchanged instead of dropping them.
    const CodeUnit plain = readCodeUnit(UnitBytes(1).Record(2, {0, 5, 1110, -1}).Contents());
    ASSERT_EQ(plain.sections.size(), 1u);
    EXPECT_EQ(plain.sections[0].words, (Words{0, 5, 1110, -1}));
}

TEST(CodeUnit, SectionNumbersOutsideTheTableAreDroppedAndRepeatsReplaceWords) {
    // The count of 5 includes the records that are dropped. Sections 0 and 14 hold cut-short
    // instructions, yet they cause no error because their words are not kept. Section 11 keeps the
    // place of its first record but has the words of its last, so the result is 11 with {3, 4},
    // then 2.
    const CodeUnit unit = readCodeUnit(UnitBytes(5)
                                           .Record(11, {1})
                                           .Record(0, {6})  // would be cut short, but is never kept
                                           .Record(2, {2})
                                           .Record(14, {7, 1})
                                           .Record(11, {3, 4})
                                           .Contents());
    ASSERT_EQ(unit.sections.size(), 2u);
    EXPECT_EQ(unit.sections[0].number, 11);
    EXPECT_EQ(unit.sections[0].words, (Words{3, 4}));
    EXPECT_EQ(unit.sections[1].number, 2);
}

TEST(CodeUnit, VariableBoundCountsPredeclaredAndEveryDeclarationOfTheUnit) {
    // Variable 5 exists once both declarations ran, the second one in an event section.
    const Bytes stored =
        UnitBytes(2)
            .Record(1, A().DeclareVar("a", 1).Take())
            .Record(11, A().DeclareVar("b", 1).PhantomSet(5, A::Literal(0), A::Literal(0)).Take())
            .Contents();
    // The bound is the predeclared variables plus the unit's declarations: 4 + 2 = 6 allows index
    // 5. With 3 predeclared it is 3 + 2 = 5, and index 5 is out of range.
    EXPECT_NO_THROW(readCodeUnit(stored));
    EXPECT_THROW(readCodeUnit(stored, 3), ECodeUnitFormat);  // a unit without the owner's SELF
}

TEST(CodeUnit, EveryShortenedCopyOfAGoodUnitIsRejected) {
    const Bytes stored = writeCodeUnit(sampleUnit());
    // The loop covers the empty input up to one byte less than the full size. A cut exactly
    // between two records fails as well, because the header still promises the sections that are
    // gone.
    for (std::size_t n = 0; n < stored.size(); ++n) {
        const Bytes cut(stored.begin(), stored.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(readCodeUnit(cut), ECodeUnitFormat) << "length " << n;
    }
}

struct BadUnit {
    const char* what;
    Bytes bytes;
};

class CodeUnitBadInput : public testing::TestWithParam<BadUnit> {};

TEST_P(CodeUnitBadInput, IsRejectedWithTheLoadMessage) {
    // A try block instead of EXPECT_THROW, because the text of the exception is checked as well as
    // its type.
    try {
        readCodeUnit(GetParam().bytes);
        FAIL() << GetParam().what << " was accepted";
    } catch (const ECodeUnitFormat& e) {
        // Compared character by character, so the spelling here has to stay the same as in the
        // reader. What exactly was wrong with the input goes into Detail(), which must not be
        // empty.
        EXPECT_STREQ(e.what(), "TGPCode.LoadFromFile (Signature - Erroe)");
        EXPECT_FALSE(e.Detail().empty());
    }
}

// The huge word count is 0x40000000: times four bytes that is 2 to the power 32, which becomes 0
// in 32-bit arithmetic, so a size check done in 32 bits would let it through. In "variable beyond
// the unit" nothing is declared, so only indices 0 to 3 exist and 4 is the first one missing.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeUnitBadInput,
    testing::Values(
        BadUnit{"empty", {}}, BadUnit{"bad signature", UnitBytes(0, "_CPX").Contents()},
        BadUnit{"lower-case signature", UnitBytes(0, "_cpc").Contents()},
        BadUnit{"signature only", {'_', 'C', 'P', 'C'}},
        BadUnit{"negative section count", UnitBytes(-1).Contents()},
        BadUnit{"section count overflow", UnitBytes(0x7FFFFFFF).Record(1, {}).Contents()},
        BadUnit{"more records than stored", UnitBytes(2).Record(1, {}).Contents()},
        BadUnit{"negative word count", UnitBytes(1).Record(1, {}, static_cast<std::size_t>(-1)).Contents()},
        BadUnit{"word count past the end", UnitBytes(1).Record(1, {1, 2}, 3).Contents()},
        BadUnit{"huge word count", UnitBytes(1).Record(1, {1}, 0x40000000).Contents()},
        BadUnit{"cut-short instruction", UnitBytes(1).Record(2, {6, 2, 4, -1}).Contents()},
        BadUnit{"name longer than 257", UnitBytes(1).Record(2, {1111, 300}).Contents()},
        BadUnit{"variable beyond the unit", UnitBytes(1).Record(2, {6, 1, 4, 0, 1}).Contents()},
        BadUnit{"negative variable", UnitBytes(1).Record(2, {7, 2, -3, -1, 0, -1, 0}).Contents()}),
    [](const testing::TestParamInfo<BadUnit>& c) { return "Case" + std::to_string(c.index); });

TEST(CodeUnit, WriterRefusesUnitsTheReaderWouldRejectOrChange) {
    CodeUnit outside;
    // Section 0 lies outside the table, so the reader would silently drop it.
    outside.sections.push_back({0, {}});
    EXPECT_THROW(writeCodeUnit(outside), ECodeUnitFormat);
    CodeUnit twice;
    // Two sections with the same number would come back as one, since the reader lets the later
    // words replace the earlier ones.
    twice.sections = {{2, {}}, {2, {}}};
    EXPECT_THROW(writeCodeUnit(twice), ECodeUnitFormat);
    CodeUnit cut;
    // The words 7, 5 open a sound instruction but none of its operands follow.
    cut.sections.push_back({2, {7, 5}});
    EXPECT_THROW(writeCodeUnit(cut), ECodeUnitFormat);
    EXPECT_THROW(CodeUnitBuilder().Section("ONSOMETHING"), ECodeUnitFormat);
}

TEST(CodeUnit, ArchiveEntryNameDropsFolderAndFourCharactersFromTheFirstDot) {
    EXPECT_EQ(codeUnitEntryName("Ball.cpc"), "Ball");
    EXPECT_EQ(codeUnitEntryName("Scripts/Ball.cpc"), "Ball");
    // The folder has to go first; otherwise the first dot would be found in the leading "..".
    EXPECT_EQ(codeUnitEntryName("..\\Scripts\\Ball.cpc"), "Ball");
    EXPECT_EQ(codeUnitEntryName("Ball"), "Ball");
    // The cut starts at the first dot and takes four characters, whatever they are: ".b.c" goes
    // and "a" joins "pc".
    EXPECT_EQ(codeUnitEntryName("a.b.cpc"), "apc");
    // With fewer than four characters left, the cut ends at the end of the name.
    EXPECT_EQ(codeUnitEntryName("Brick.c"), "Brick");
}

}  // namespace
}  // namespace zorbrix
