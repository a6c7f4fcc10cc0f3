/*
 * Checks the word format of script code from both sides. CodeAssembler turns calls into a flat
 * list of 32-bit words, decodeSection turns such a list back into instructions, and checkOperands
 * then compares variable indices with a variable count. Word lists written by hand pin the layout
 * itself, while round trips show that assembler and decoder agree. Input that is cut short, names
 * a missing variable or would read back as something else must end in ECodeUnitFormat.
 */
#include <gtest/gtest.h>

#include "engine/script/code_assembler.h"
#include "engine/script/code_instruction.h"
#include "engine/script/code_unit.h"

namespace zorbrix {
namespace {

using A = CodeAssembler;
using Words = std::vector<std::int32_t>;

// A name is stored as one length word followed by its bytes, four to a word and rounded up. Five
// bytes need 1 + 2 = 3 words, the same as eight, while four need 1 + 1 = 2 and an empty name only
// the length word.
TEST(CodeInstruction, NameLengthsZeroFiveAndEightFillOneThreeAndThreeWords) {
    struct Case {
        std::string name;
        std::size_t nameWords;
    };
    for (const Case& c : {Case{"", 1}, Case{"ABCDE", 3}, Case{"ABCDEFGH", 3}, Case{"ABCD", 2}}) {
        SCOPED_TRACE(c.name);
        const Words w = A().DeclareVar(c.name, kTypeInteger).Take();
        // ASSERT, not EXPECT, because the lines below index into the list and must not run on a
        // shorter one.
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
    // The first byte goes into the lowest eight bits: A, B, C, D are 0x41 to 0x44 and give
    // 0x44434241, and E is alone in the next word as 0x45. The length 5 tells the decoder to stop
    // there, so the three bytes above 0x45 in the list below do not reach the name.
    EXPECT_EQ(A().DeclareVar("ABCDE", 1).Take(), (Words{1111, 5, 0x44434241, 0x45, 1}));
    // The unused bytes of the last word carry anything.
    const auto decoded = decodeSection(Words{1111, 5, 0x44434241, 0x7A7A7A45, 1});
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(decoded[0].operands[0].name, "ABCDE");
}

TEST(CodeInstruction, ValueOperandIsLiteralAfterMinusOneElseAVariableWithAProperty) {
    const Words w = A().PhantomSet(4, A::Literal(5), A::Property(0, "x")).Take();
    // Read in order: group 6, operation 2, target variable 4, then two values. The pair -1, 5 is
    // the literal 5; 0, 1, 'x' is variable 0 with a property name one byte long.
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
    // For a variable the word holds its index, not a value, and the name holds the property.
    EXPECT_FALSE(decoded[0].operands[2].literal);
    EXPECT_EQ(decoded[0].operands[2].word, 0);
    EXPECT_EQ(decoded[0].operands[2].name, "x");
    // A literal may itself be -1.
    EXPECT_EQ(decodeSection(A().ObjectCreate(5, A::Literal(-1), A::Literal(-1)).Take())[0].operands[2].word,
              -1);
}

// Both forms begin with 7, 1 and the variable to bind. If the next word is -1, two plain words
// follow, here 0 and 12. Any other word is a variable index followed by a property name and the
// last number, so the second list is one word longer.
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
    // These 8 words make 6 instructions. The words 0, 42, -1 and 1110 stand alone, while 6, 9 and
    // 7, 4 each join a group word with an unknown operation, whose number is kept. The last
    // instruction therefore starts at position 7.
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
    a.DeclareVar("Spark", kTypePhantom)
        .PhantomBind(4, 0, 17)
        .PhantomSet(4, A::Literal(100), A::Property(0, "X"))
        .PhantomAttach(4, 0, 2)
        .ObjectBind(5, 2, 33)
        .ObjectBindProperty(5, 0, "Owner", 34)
        .ObjectCreate(5, A::Literal(1), A::Literal(2))
        .ObjectSplinter(0, A::Literal(3), A::Literal(44), A::Literal(-1))
        .ObjectSound(0, A::Literal(-2), A::Literal(1), A::Literal(1))
        .Skip(99);
    const auto decoded = decodeSection(a.Words());
    ASSERT_EQ(decoded.size(), 10u);
    A again;
    for (const auto& in : decoded) {
        again.Append(in);
    }
    // Comparing the words, not the decoded instructions, shows that decoding lost nothing needed
    // to write the section again.
    EXPECT_EQ(again.Words(), a.Words());
    // In the text form v4 is a variable, #100 a literal and v0.X a property of variable 0; a plain
    // number such as the 33 below has no mark.
    EXPECT_EQ(formatInstruction(decoded[2]), "PhantomSet v4, #100, v0.X");
    EXPECT_EQ(formatInstruction(decoded[4]), "ObjectBind v5, v2, 33");
}

struct CutShort {
    // Shown when a case fails. The test names themselves use the index, because GoogleTest names
    // cannot contain spaces.
    const char* what;
    Words words;
};

class CodeInstructionCutShort : public testing::TestWithParam<CutShort> {};

TEST_P(CodeInstructionCutShort, IsRejected) {
    EXPECT_THROW(decodeSection(GetParam().words), ECodeUnitFormat) << GetParam().what;
}

// Each list stops before its instruction is complete. In "declare without type" the empty name is
// whole and only the type is absent; in "name past the section" five bytes need two words but one
// is there. The "sound short" list starts with a complete one-word instruction, so the decoder
// must also notice a shortage after it has already decoded something.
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
    const auto ok = decodeSection(A().PhantomSet(5, A::Literal(1), A::Property(4, "X")).Take());
    // The second argument is a count, so 6 allows indices 0 to 5 and variable 5 passes; with a
    // count of 5 the same index is one too high.
    EXPECT_NO_THROW(checkOperands(ok, 6));
    EXPECT_THROW(checkOperands(ok, 5), ECodeUnitFormat);
    // Only -1 marks a literal. The -2 is read as a variable index with property X, and no count
    // makes a negative index valid.
    EXPECT_THROW(checkOperands(decodeSection(Words{6, 2, 4, -2, 1, 'X', -1, 0}), 10), ECodeUnitFormat);
    // PhantomAttach takes its target as a plain index, so -1 is a missing variable there.
    EXPECT_THROW(checkOperands(decodeSection(Words{6, 3, 4, -1, 0}), 10), ECodeUnitFormat);
}

TEST(CodeInstruction, TheAssemblerRefusesWhatWouldReadBackDifferently) {
    // A skipped word must not be one that opens an instruction: 1111 would read back as a
    // declaration and 6 as the start of a phantom group.
    EXPECT_THROW(A().Skip(1111), ECodeUnitFormat);
    EXPECT_THROW(A().Skip(6), ECodeUnitFormat);
    // 257 bytes is the longest name accepted, so 258 is the first length refused.
    EXPECT_THROW(A().DeclareVar(std::string(258, 'a'), 1), ECodeUnitFormat);
    EXPECT_NO_THROW(A().DeclareVar(std::string(257, 'a'), 1));
    // A variable of -1 would be taken for a marker on reading: here it would select the owner
    // form, and in the PhantomSet below it would turn the property into a literal.
    EXPECT_THROW(A().ObjectBindProperty(4, -1, "X", 1), ECodeUnitFormat);
    EXPECT_THROW(A().PhantomSet(4, A::Property(-1, "X"), A::Literal(0)), ECodeUnitFormat);
    // Append checks operand kinds too. The second operand of PhantomSet must be a literal or a
    // variable with a property, and a plain word carries no marker to tell which.
    CodeInstruction wrong;
    wrong.op = CodeOp::PhantomSet;
    wrong.operands = {CodeOperand::Variable(4), CodeOperand::Plain(1), CodeOperand::LiteralValue(2)};
    EXPECT_THROW(A().Append(wrong), ECodeUnitFormat);
}

}  // namespace
}  // namespace zorbrix
