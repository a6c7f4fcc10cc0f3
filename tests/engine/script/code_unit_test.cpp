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
    explicit UnitBytes(std::int32_t count, std::string_view signature = "_CPC") {
        for (char c : signature) {
            w.u8(static_cast<std::uint8_t>(c));
        }
        w.i32(count);
    }
    UnitBytes& record(std::int32_t number, const Words& words) { return record(number, words, words.size()); }
    UnitBytes& record(std::int32_t number, const Words& words, std::size_t declared) {
        w.i32(number);
        w.i32(static_cast<std::int32_t>(declared));
        for (std::int32_t x : words) {
            w.i32(x);
        }
        return *this;
    }
    Bytes bytes() const { return w.data(); }
};

CodeUnit sampleUnit() {
    CodeUnitBuilder b;
    const std::int32_t spark = b.declare("VAR", "Spark", kTypePhantom);
    const std::int32_t shard = b.declare("VAR", "Shard", kTypeObject);
    b.section("ONCREATE").phantomBind(spark, 0, 17).objectBind(shard, 2, 44);
    b.section("ONCOLLISION")
        .phantomSet(spark, A::literal(100), A::property(0, "X"))
        .phantomAttach(spark, 0, 1)
        .objectSound(0, A::literal(3), A::literal(0), A::literal(1));
    b.section("ONCARRION").objectSplinter(0, A::literal(4), A::literal(44), A::literal(-1));
    return b.build();
}

TEST(CodeUnit, SectionNamesAndTypeCodes) {
    EXPECT_EQ(codeSectionName(1), "VAR");
    EXPECT_EQ(codeSectionName(11), "ONCOLLISION");
    EXPECT_EQ(codeSectionName(13), "ONMODIFICATION");
    EXPECT_EQ(codeSectionName(0), "");
    EXPECT_EQ(codeSectionName(14), "");
    EXPECT_EQ(codeSectionNumber("ONBIRTH"), 12);
    EXPECT_EQ(codeSectionNumber("onbirth"), -1);

    EXPECT_EQ(TypeCodeOf("integer"), 1);
    EXPECT_EQ(TypeCodeOf("TGPObject"), 7);
    EXPECT_EQ(TypeCodeOf("TGPPhantom"), 6);
    EXPECT_EQ(TypeCodeOf("TGPObjects"), -1);
    EXPECT_EQ(TypeCodeOf(""), -1);
    EXPECT_EQ(variableStorageSize(kTypeInteger), 4);
    EXPECT_EQ(variableStorageSize(kTypeReal), 8);
    EXPECT_EQ(variableStorageSize(kTypeBoolean), 1);
    EXPECT_EQ(variableStorageSize(kTypeObject), 0);
}

TEST(CodeUnit, WriterAndReaderRoundTrip) {
    const CodeUnit unit = sampleUnit();
    const Bytes stored = writeCodeUnit(unit);
    EXPECT_EQ(readCodeUnit(stored), unit);
    ASSERT_NE(readCodeUnit(stored).find("ONCOLLISION"), nullptr);
    EXPECT_EQ(readCodeUnit(stored).find("ONBIRTH"), nullptr);
    const std::string dump = dumpCodeUnit(unit);
    EXPECT_NE(dump.find("ONCOLLISION"), std::string::npos);
    EXPECT_NE(dump.find("PhantomSet v4, #100, v0.X"), std::string::npos);
}

TEST(CodeUnit, EmptyUnitAndSectionsOfOtherWordsLoad) {
    EXPECT_TRUE(readCodeUnit(UnitBytes(0).bytes()).sections.empty());
    const CodeUnit plain = readCodeUnit(UnitBytes(1).record(2, {0, 5, 1110, -1}).bytes());
    ASSERT_EQ(plain.sections.size(), 1u);
    EXPECT_EQ(plain.sections[0].words, (Words{0, 5, 1110, -1}));
}

TEST(CodeUnit, SectionNumbersOutsideTheTableAreDroppedAndRepeatsReplaceWords) {
    const CodeUnit unit = readCodeUnit(UnitBytes(5)
                                           .record(11, {1})
                                           .record(0, {6})  // would be cut short, but is never kept
                                           .record(2, {2})
                                           .record(14, {7, 1})
                                           .record(11, {3, 4})
                                           .bytes());
    ASSERT_EQ(unit.sections.size(), 2u);
    EXPECT_EQ(unit.sections[0].number, 11);
    EXPECT_EQ(unit.sections[0].words, (Words{3, 4}));
    EXPECT_EQ(unit.sections[1].number, 2);
}

TEST(CodeUnit, VariableBoundCountsPredeclaredAndEveryDeclarationOfTheUnit) {
    // Variable 5 exists once both declarations ran, the second one in an event section.
    const Bytes stored =
        UnitBytes(2)
            .record(1, A().declareVar("a", 1).take())
            .record(11, A().declareVar("b", 1).phantomSet(5, A::literal(0), A::literal(0)).take())
            .bytes();
    EXPECT_NO_THROW(readCodeUnit(stored));
    EXPECT_THROW(readCodeUnit(stored, 3), ECodeUnitFormat);  // a unit without the owner's SELF
}

TEST(CodeUnit, EveryShortenedCopyOfAGoodUnitIsRejected) {
    const Bytes stored = writeCodeUnit(sampleUnit());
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
    try {
        readCodeUnit(GetParam().bytes);
        FAIL() << GetParam().what << " was accepted";
    } catch (const ECodeUnitFormat& e) {
        EXPECT_STREQ(e.what(), "TGPCode.LoadFromFile (Signature - Erroe)");
        EXPECT_FALSE(e.detail().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodeUnitBadInput,
    testing::Values(BadUnit{"empty", {}}, BadUnit{"bad signature", UnitBytes(0, "_CPX").bytes()},
                    BadUnit{"lower-case signature", UnitBytes(0, "_cpc").bytes()},
                    BadUnit{"signature only", {'_', 'C', 'P', 'C'}},
                    BadUnit{"negative section count", UnitBytes(-1).bytes()},
                    BadUnit{"section count overflow", UnitBytes(0x7FFFFFFF).record(1, {}).bytes()},
                    BadUnit{"more records than stored", UnitBytes(2).record(1, {}).bytes()},
                    BadUnit{"negative word count",
                            UnitBytes(1).record(1, {}, static_cast<std::size_t>(-1)).bytes()},
                    BadUnit{"word count past the end", UnitBytes(1).record(1, {1, 2}, 3).bytes()},
                    BadUnit{"huge word count", UnitBytes(1).record(1, {1}, 0x40000000).bytes()},
                    BadUnit{"cut-short instruction", UnitBytes(1).record(2, {6, 2, 4, -1}).bytes()},
                    BadUnit{"name longer than 257", UnitBytes(1).record(2, {1111, 300}).bytes()},
                    BadUnit{"variable beyond the unit", UnitBytes(1).record(2, {6, 1, 4, 0, 1}).bytes()},
                    BadUnit{"negative variable", UnitBytes(1).record(2, {7, 2, -3, -1, 0, -1, 0}).bytes()}),
    [](const testing::TestParamInfo<BadUnit>& c) { return "Case" + std::to_string(c.index); });

TEST(CodeUnit, WriterRefusesUnitsTheReaderWouldRejectOrChange) {
    CodeUnit outside;
    outside.sections.push_back({0, {}});
    EXPECT_THROW(writeCodeUnit(outside), ECodeUnitFormat);
    CodeUnit twice;
    twice.sections = {{2, {}}, {2, {}}};
    EXPECT_THROW(writeCodeUnit(twice), ECodeUnitFormat);
    CodeUnit cut;
    cut.sections.push_back({2, {7, 5}});
    EXPECT_THROW(writeCodeUnit(cut), ECodeUnitFormat);
    EXPECT_THROW(CodeUnitBuilder().section("ONSOMETHING"), ECodeUnitFormat);
}

TEST(CodeUnit, ArchiveEntryNameDropsFolderAndFourCharactersFromTheFirstDot) {
    EXPECT_EQ(codeUnitEntryName("Ball.cpc"), "Ball");
    EXPECT_EQ(codeUnitEntryName("Scripts/Ball.cpc"), "Ball");
    EXPECT_EQ(codeUnitEntryName("..\\Scripts\\Ball.cpc"), "Ball");
    EXPECT_EQ(codeUnitEntryName("Ball"), "Ball");
    EXPECT_EQ(codeUnitEntryName("a.b.cpc"), "apc");
    EXPECT_EQ(codeUnitEntryName("Brick.c"), "Brick");
}

}  // namespace
}  // namespace zorbrix
