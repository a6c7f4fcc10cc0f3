/*
 * Turns method calls into the 32-bit words of script sections. The named CodeAssembler methods put
 * their arguments in the order operandLayout sets for the instruction and pass them through Emit
 * to Append, where the words are encoded and added. CodeUnitBuilder keeps one assembler per
 * section number and a running variable counter, and Build copies the collected words into a
 * CodeUnit. Operand kinds and name lengths are checked during each call by encodeInstruction, but
 * variable indices are not compared here with the number of declared variables.
 */
#include "engine/script/code_assembler.h"

#include <string>
#include <utility>

namespace zorbrix {

CodeAssembler& CodeAssembler::Emit(CodeOp op, std::vector<CodeOperand> operands, std::int32_t word) {
    CodeInstruction in;
    in.op = op;
    in.word = word;
    in.operands = std::move(operands);
    return Append(in);
}

// Encodes into a separate vector first, so an instruction that encodeInstruction rejects by
// throwing leaves words_ as it was.
CodeAssembler& CodeAssembler::Append(const CodeInstruction& instruction) {
    std::vector<std::int32_t> encoded;
    encodeInstruction(instruction, encoded);
    words_.insert(words_.end(), encoded.begin(), encoded.end());
    return *this;
}

CodeAssembler& CodeAssembler::DeclareVar(std::string_view name, std::int32_t typeCode) {
    return Emit(CodeOp::DeclareVar, {CodeOperand::Text(name), CodeOperand::Plain(typeCode)});
}

CodeAssembler& CodeAssembler::PhantomBind(std::int32_t phantom, std::int32_t owner, std::int32_t classId) {
    return Emit(CodeOp::PhantomBind,
                {CodeOperand::Variable(phantom), CodeOperand::Variable(owner), CodeOperand::Plain(classId)});
}

CodeAssembler& CodeAssembler::PhantomSet(std::int32_t phantom, CodeOperand code, CodeOperand value) {
    return Emit(CodeOp::PhantomSet, {CodeOperand::Variable(phantom), std::move(code), std::move(value)});
}

CodeAssembler& CodeAssembler::PhantomAttach(std::int32_t phantom, std::int32_t target, std::int32_t mode) {
    return Emit(CodeOp::PhantomAttach,
                {CodeOperand::Variable(phantom), CodeOperand::Variable(target), CodeOperand::Plain(mode)});
}

CodeAssembler& CodeAssembler::ObjectBind(std::int32_t object, std::int32_t owner, std::int32_t classId) {
    // The marker writes -1 in the slot where ObjectBindProperty stores its variable index. Both
    // forms begin with 7 1, so this word is what tells them apart when decoding.
    return Emit(CodeOp::ObjectBindOwner, {CodeOperand::Variable(object), CodeOperand::Marker(),
                                          CodeOperand::Variable(owner), CodeOperand::Plain(classId)});
}

CodeAssembler& CodeAssembler::ObjectBindProperty(std::int32_t object, std::int32_t variable,
                                                 std::string_view property, std::int32_t classId) {
    return Emit(CodeOp::ObjectBindProperty, {CodeOperand::Variable(object), CodeOperand::Variable(variable),
                                             CodeOperand::Text(property), CodeOperand::Plain(classId)});
}

CodeAssembler& CodeAssembler::ObjectCreate(std::int32_t object, CodeOperand code, CodeOperand value) {
    return Emit(CodeOp::ObjectCreate, {CodeOperand::Variable(object), std::move(code), std::move(value)});
}

CodeAssembler& CodeAssembler::ObjectSplinter(std::int32_t object, CodeOperand count, CodeOperand class1,
                                             CodeOperand class2) {
    return Emit(CodeOp::ObjectSplinter,
                {CodeOperand::Variable(object), std::move(count), std::move(class1), std::move(class2)});
}

CodeAssembler& CodeAssembler::ObjectSound(std::int32_t object, CodeOperand wave, CodeOperand loop,
                                          CodeOperand play) {
    return Emit(CodeOp::ObjectSound,
                {CodeOperand::Variable(object), std::move(wave), std::move(loop), std::move(play)});
}

CodeAssembler& CodeAssembler::Skip(std::int32_t word) {
    return Emit(CodeOp::Skip, {}, word);
}

CodeAssembler& CodeUnitBuilder::Section(std::int32_t number) {
    if (codeSectionName(number).empty()) {
        throw ECodeUnitFormat("section number " + std::to_string(number) + " outside 1..13");
    }
    for (auto& [n, assembler] : sections_) {
        if (n == number) {
            return assembler;
        }
    }
    // The reference points into sections_. Adding another section may move the elements, so fetch
    // the assembler again after asking for a new section.
    return sections_.emplace_back(number, CodeAssembler{}).second;
}

CodeAssembler& CodeUnitBuilder::Section(std::string_view name) {
    const std::int32_t number = codeSectionNumber(name);
    if (number < 0) {
        throw ECodeUnitFormat("no section is named \"" + std::string(name) + "\"");
    }
    return Section(number);
}

// The index comes from one counter shared by all sections: with 4 predeclared variables the first
// call returns 4 and the next 5. A DeclareVar added directly through Section() does not advance
// the counter, so mixing the two ways shifts the indices. If the section or the name is rejected,
// the exception leaves before the counter moves.
std::int32_t CodeUnitBuilder::Declare(std::string_view sectionName, std::string_view name,
                                      std::int32_t typeCode) {
    Section(sectionName).DeclareVar(name, typeCode);
    return nextVariable_++;
}

// Copies the words, so the builder can be extended and built again. No decoding or index check
// happens here; writeCodeUnit does both.
CodeUnit CodeUnitBuilder::Build() const {
    CodeUnit unit;
    for (const auto& [number, assembler] : sections_) {
        unit.sections.push_back({number, assembler.Words()});
    }
    return unit;
}

}  // namespace zorbrix
