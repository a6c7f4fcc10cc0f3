#include <gtest/gtest.h>

#include "engine/script/code_assembler.h"
#include "engine/script/code_instruction.h"
#include "engine/script/code_unit.h"

namespace zorbrix {
namespace {

using A = CodeAssembler;
using Words = std::vector<std::int32_t>;

TEST(CodeInstruction, NameLengthsZeroFiveAndEightFillOneThreeAndThreeWords) {
    struct Case {
        std::string name;
        std::size_t nameWords;
    };
    for (const Case& c : {Case{"", 1}, Case{"ABCDE", 3}, Case{"ABCDEFGH", 3}, Case{"ABCD", 2}}) {
        SCOPED_TRACE(c.name);
        const Words w = A().declareVar(c.name, kTypeInteger).take();
        ASSERT_EQ(w.size(), 1 + c.nameWords + 1);  // opcode, name, type
        EXPECT_EQ(w[0], kWordDeclareVar);
        EXPECT_EQ(w[1], static_cast<std::int32_t>(c.name.size()));
        EXPECT_EQ(w.back(), kTypeInteger);

        const auto decoded = decodeSection(w);
        ASSERT_EQ(decoded.size(), 1u);
        EXPECT_EQ(decoded[0].operands[0].name, c.name);
        EXPECT_EQ(decoded[0].operands[1].word, kTypeInteger);
    }
}

TEST(CodeInstruction, NameBytesArePackedLittleEndianAndTheTailIsIgnored) {
    EXPECT_EQ(A().declareVar("ABCDE", 1).take(), (Words{1111, 5, 0x44434241, 0x45, 1}));
    // The unused bytes of the last word carry anything.
    const auto decoded = decodeSection(Words{1111, 5, 0x44434241, 0x7A7A7A45, 1});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].operands[0].name, "ABCDE");
}

TEST(CodeInstruction, ValueOperandIsLiteralAfterMinusOneElseAVariableWithAProperty) {
    const Words w = A().phantomSet(4, A::literal(5), A::property(0, "x")).take();
    EXPECT_EQ(w, (Words{
                     6,
                     2,
                     4,
                     -1,
                     5,
                     0,
                     1,
                     'x',
                 }));
    const auto decoded = decodeSection(w);
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].op, CodeOp::PhantomSet);
    EXPECT_TRUE(decoded[0].operands[1].literal);
    EXPECT_EQ(decoded[0].operands[1].word, 5);
    EXPECT_FALSE(decoded[0].operands[2].literal);
    EXPECT_EQ(decoded[0].operands[2].word, 0);
    EXPECT_EQ(decoded[0].operands[2].name, "x");
    // A literal may itself be -1.
    EXPECT_EQ(decodeSection(A().objectCreate(5, A::literal(-1), A::literal(-1)).take())[0].operands[2].word,
              -1);
}

TEST(CodeInstruction, ObjectBindFormIsChosenByTheWordAfterTheVariable) {
    const auto owner = decodeSection(Words{7, 1, 4, -1, 0, 12});
    ASSERT_EQ(owner.size(), 1u);
    EXPECT_EQ(owner[0].op, CodeOp::ObjectBindOwner);
    EXPECT_EQ(owner[0].operands[2].word, 0);
    EXPECT_EQ(owner[0].operands[3].word, 12);

    const auto property = decodeSection(Words{7, 1, 4, 0, 1, 'X', 12});
    ASSERT_EQ(property.size(), 1u);
    EXPECT_EQ(property[0].op, CodeOp::ObjectBindProperty);
    EXPECT_EQ(property[0].operands[1].word, 0);
    EXPECT_EQ(property[0].operands[2].name, "X");
    EXPECT_EQ(property[0].operands[3].word, 12);
}

TEST(CodeInstruction, OtherWordsAndUnknownSubOperationsConsumeOneWordEach) {
    const auto decoded = decodeSection(Words{0, 42, -1, 6, 9, 7, 4, 1110});
    ASSERT_EQ(decoded.size(), 6u);
    EXPECT_EQ(decoded[0].op, CodeOp::Skip);
    EXPECT_EQ(decoded[2].word, -1);
    EXPECT_EQ(decoded[3].op, CodeOp::PhantomOther);
    EXPECT_EQ(decoded[3].word, 9);
    EXPECT_EQ(decoded[4].op, CodeOp::ObjectOther);
    EXPECT_EQ(decoded[4].word, 4);
    EXPECT_EQ(decoded[5].position, 7u);
}

TEST(CodeInstruction, EveryInstructionRoundTripsThroughTheAssembler) {
    A a;
    a.declareVar("Spark", kTypePhantom)
        .phantomBind(4, 0, 17)
        .phantomSet(4, A::literal(100), A::property(0, "X"))
        .phantomAttach(4, 0, 2)
        .objectBind(5, 2, 33)
        .objectBindProperty(5, 0, "Owner", 34)
        .objectCreate(5, A::literal(1), A::literal(2))
        .objectSplinter(0, A::literal(3), A::literal(44), A::literal(-1))
        .objectSound(0, A::literal(-2), A::literal(1), A::literal(1))
        .skip(99);
    const auto decoded = decodeSection(a.words());
    ASSERT_EQ(decoded.size(), 10u);
    A again;
    for (const auto& in : decoded) {
        again.append(in);
    }
    EXPECT_EQ(again.words(), a.words());
    EXPECT_EQ(formatInstruction(decoded[2]), "PhantomSet v4, #100, v0.X");
    EXPECT_EQ(formatInstruction(decoded[4]), "ObjectBind v5, v2, 33");
}

struct CutShort {
    const char* what;
    Words words;
};

class CodeInstructionCutShort : public testing::TestWithParam<CutShort> {};

TEST_P(CodeInstructionCutShort, IsRejected) {
    EXPECT_THROW(decodeSection(GetParam().words), ECodeUnitFormat) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, CodeInstructionCutShort,
    testing::Values(
        CutShort{"group word alone", {6}}, CutShort{"object group alone", {7}},
        CutShort{"declare without name", {1111}}, CutShort{"declare without type", {1111, 0}},
        CutShort{"name past the section", {1111, 5, 0x41414141}}, CutShort{"name length 258", {1111, 258}},
        CutShort{"negative name length", {1111, -1, 1}}, CutShort{"phantom bind short", {6, 1, 4, 0}},
        CutShort{"literal without its word", {6, 2, 4, -1}}, CutShort{"property name missing", {6, 2, 4, 0}},
        CutShort{"second value missing", {6, 2, 4, -1, 5}}, CutShort{"attach without mode", {6, 3, 4, 0}},
        CutShort{"bind with only v", {7, 1, 4}}, CutShort{"owner form short", {7, 1, 4, -1, 0}},
        CutShort{"property form short", {7, 1, 4, 0, 1, 'X'}},
        CutShort{"splinter short", {7, 3, 0, -1, 1, -1, 2}},
        CutShort{"sound short", {0, 7, 5, 0, -1, 3, -1, 1}}),
    [](const testing::TestParamInfo<CutShort>& c) { return "Case" + std::to_string(c.index); });

TEST(CodeInstruction, OperandsNamingMissingVariablesAreRejected) {
    const auto ok = decodeSection(A().phantomSet(5, A::literal(1), A::property(4, "X")).take());
    EXPECT_NO_THROW(checkOperands(ok, 6));
    EXPECT_THROW(checkOperands(ok, 5), ECodeUnitFormat);
    EXPECT_THROW(checkOperands(decodeSection(Words{6, 2, 4, -2, 1, 'X', -1, 0}), 10), ECodeUnitFormat);
    // PhantomAttach takes its target as a plain index, so -1 is a missing variable there.
    EXPECT_THROW(checkOperands(decodeSection(Words{6, 3, 4, -1, 0}), 10), ECodeUnitFormat);
}

TEST(CodeInstruction, TheAssemblerRefusesWhatWouldReadBackDifferently) {
    EXPECT_THROW(A().skip(1111), ECodeUnitFormat);
    EXPECT_THROW(A().skip(6), ECodeUnitFormat);
    EXPECT_THROW(A().declareVar(std::string(258, 'a'), 1), ECodeUnitFormat);
    EXPECT_NO_THROW(A().declareVar(std::string(257, 'a'), 1));
    EXPECT_THROW(A().objectBindProperty(4, -1, "X", 1), ECodeUnitFormat);
    EXPECT_THROW(A().phantomSet(4, A::property(-1, "X"), A::literal(0)), ECodeUnitFormat);
    CodeInstruction wrong;
    wrong.op = CodeOp::PhantomSet;
    wrong.operands = {CodeOperand::variable(4), CodeOperand::plain(1), CodeOperand::literalValue(2)};
    EXPECT_THROW(A().append(wrong), ECodeUnitFormat);
}

}  // namespace
}  // namespace zorbrix
