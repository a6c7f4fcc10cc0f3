#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

// Opcode words and group sub-operations of the instruction set.
inline constexpr std::int32_t kWordDeclareVar = 1111;
inline constexpr std::int32_t kWordPhantomGroup = 6;
inline constexpr std::int32_t kWordObjectGroup = 7;
// In a value operand this word announces a literal; any other word names a variable.
inline constexpr std::int32_t kWordLiteral = -1;
// Longest name an instruction may carry.
inline constexpr std::int32_t kMaxCodeNameLength = 257;

enum class CodeOp : std::uint8_t {
    Skip,                // a word the engine steps over
    DeclareVar,          // 1111 name, type
    PhantomBind,         // 6 1 p, o, c
    PhantomSet,          // 6 2 p, A, B
    PhantomAttach,       // 6 3 p, t, m
    PhantomOther,        // 6 and an unknown sub-operation
    ObjectBindOwner,     // 7 1 v, -1, o, c
    ObjectBindProperty,  // 7 1 v, i, name, c
    ObjectCreate,        // 7 2 v, A, B
    ObjectSplinter,      // 7 3 v, N, C1, C2
    ObjectSound,         // 7 5 v, K, P1, P2
    ObjectOther,         // 7 and an unknown sub-operation
};

enum class OperandKind : std::uint8_t {
    Variable,  // one word: a variable index
    Word,      // one word taken as it is (class, mode, type code)
    Marker,    // the word -1 that selects the owner form of ObjectBind
    Name,      // a length word, then the bytes packed little-endian into ceil(length / 4) words
    Value,     // -1 and a literal word, or a variable index and a property name
};

struct CodeOperand {
    OperandKind kind = OperandKind::Word;
    // Variable: the index; Word: the word; Value: the literal, or the variable index.
    std::int32_t word = 0;
    // Value only: true for a literal.
    bool literal = false;
    // Name: the text; Value naming a variable: the property name.
    std::string name;

    static CodeOperand Variable(std::int32_t index) { return {OperandKind::Variable, index, false, {}}; }
    static CodeOperand Plain(std::int32_t w) { return {OperandKind::Word, w, false, {}}; }
    static CodeOperand Marker() { return {OperandKind::Marker, -1, false, {}}; }
    static CodeOperand Text(std::string_view s) { return {OperandKind::Name, 0, false, std::string(s)}; }
    static CodeOperand LiteralValue(std::int32_t v) { return {OperandKind::Value, v, true, {}}; }
    static CodeOperand VariableValue(std::int32_t index, std::string_view property) {
        return {OperandKind::Value, index, false, std::string(property)};
    }
    bool operator==(const CodeOperand&) const = default;
};

struct CodeInstruction {
    CodeOp op = CodeOp::Skip;
    // Skip: the word stepped over; PhantomOther / ObjectOther: the unknown sub-operation.
    std::int32_t word = 0;
    std::vector<CodeOperand> operands;
    // Word offset of the instruction in its section (set by decoding).
    std::size_t position = 0;

    bool operator==(const CodeInstruction& o) const {
        return op == o.op && word == o.word && operands == o.operands;
    }
};

// How many words hold a name of `length` bytes.
std::size_t codeNameWords(std::int32_t length);
// The name of `length` bytes packed little-endian into the front of `words`, which holds at
// least codeNameWords(length) of them.
std::string unpackCodeName(std::span<const std::int32_t> words, std::int32_t length);

// The operand kinds an instruction carries, in stored order.
std::span<const OperandKind> operandLayout(CodeOp op);
std::string_view codeOpName(CodeOp op);

// Decodes a whole section the way the engine reads it. Throws ECodeUnitFormat when an
// instruction is cut short by the end of the section or a name length lies outside 0..257.
std::vector<CodeInstruction> decodeSection(std::span<const std::int32_t> words);

// Appends the words of one instruction. Throws ECodeUnitFormat when the operands do not fit
// the instruction's layout or a name is longer than 257 bytes.
void encodeInstruction(const CodeInstruction& instruction, std::vector<std::int32_t>& out);

// Throws ECodeUnitFormat when an instruction names a variable index outside 0..limit-1 or
// declares a type code outside 0..7.
void checkOperands(std::span<const CodeInstruction> instructions, std::int32_t variableLimit);

// One line of text per instruction, for dumps: "PhantomSet v4, #100, v0.X".
std::string formatInstruction(const CodeInstruction& instruction);

}  // namespace zorbrix
