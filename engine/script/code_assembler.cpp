#include "engine/script/code_assembler.h"

#include <string>
#include <utility>

namespace zorbrix {

CodeAssembler& CodeAssembler::emit(CodeOp op, std::vector<CodeOperand> operands, std::int32_t word) {
    CodeInstruction in;
    in.op = op;
    in.word = word;
    in.operands = std::move(operands);
    return append(in);
}

CodeAssembler& CodeAssembler::append(const CodeInstruction& instruction) {
    std::vector<std::int32_t> encoded;
    encodeInstruction(instruction, encoded);
    words_.insert(words_.end(), encoded.begin(), encoded.end());
    return *this;
}

CodeAssembler& CodeAssembler::declareVar(std::string_view name, std::int32_t typeCode) {
    return emit(CodeOp::DeclareVar, {CodeOperand::text(name), CodeOperand::plain(typeCode)});
}

CodeAssembler& CodeAssembler::phantomBind(std::int32_t phantom, std::int32_t owner, std::int32_t classId) {
    return emit(CodeOp::PhantomBind,
                {CodeOperand::variable(phantom), CodeOperand::variable(owner), CodeOperand::plain(classId)});
}

CodeAssembler& CodeAssembler::phantomSet(std::int32_t phantom, CodeOperand code, CodeOperand value) {
    return emit(CodeOp::PhantomSet, {CodeOperand::variable(phantom), std::move(code), std::move(value)});
}

CodeAssembler& CodeAssembler::phantomAttach(std::int32_t phantom, std::int32_t target, std::int32_t mode) {
    return emit(CodeOp::PhantomAttach,
                {CodeOperand::variable(phantom), CodeOperand::variable(target), CodeOperand::plain(mode)});
}

CodeAssembler& CodeAssembler::objectBind(std::int32_t object, std::int32_t owner, std::int32_t classId) {
    return emit(CodeOp::ObjectBindOwner, {CodeOperand::variable(object), CodeOperand::marker(),
                                          CodeOperand::variable(owner), CodeOperand::plain(classId)});
}

CodeAssembler& CodeAssembler::objectBindProperty(std::int32_t object, std::int32_t variable,
                                                 std::string_view property, std::int32_t classId) {
    return emit(CodeOp::ObjectBindProperty, {CodeOperand::variable(object), CodeOperand::variable(variable),
                                             CodeOperand::text(property), CodeOperand::plain(classId)});
}

CodeAssembler& CodeAssembler::objectCreate(std::int32_t object, CodeOperand code, CodeOperand value) {
    return emit(CodeOp::ObjectCreate, {CodeOperand::variable(object), std::move(code), std::move(value)});
}

CodeAssembler& CodeAssembler::objectSplinter(std::int32_t object, CodeOperand count, CodeOperand class1,
                                             CodeOperand class2) {
    return emit(CodeOp::ObjectSplinter,
                {CodeOperand::variable(object), std::move(count), std::move(class1), std::move(class2)});
}

CodeAssembler& CodeAssembler::objectSound(std::int32_t object, CodeOperand wave, CodeOperand loop,
                                          CodeOperand play) {
    return emit(CodeOp::ObjectSound,
                {CodeOperand::variable(object), std::move(wave), std::move(loop), std::move(play)});
}

CodeAssembler& CodeAssembler::skip(std::int32_t word) {
    return emit(CodeOp::Skip, {}, word);
}

CodeAssembler& CodeUnitBuilder::section(std::int32_t number) {
    if (codeSectionName(number).empty()) {
        throw ECodeUnitFormat("section number " + std::to_string(number) + " outside 1..13");
    }
    for (auto& [n, assembler] : sections_) {
        if (n == number) {
            return assembler;
        }
    }
    return sections_.emplace_back(number, CodeAssembler{}).second;
}

CodeAssembler& CodeUnitBuilder::section(std::string_view name) {
    const std::int32_t number = codeSectionNumber(name);
    if (number < 0) {
        throw ECodeUnitFormat("no section is named \"" + std::string(name) + "\"");
    }
    return section(number);
}

std::int32_t CodeUnitBuilder::declare(std::string_view sectionName, std::string_view name,
                                      std::int32_t typeCode) {
    section(sectionName).declareVar(name, typeCode);
    return nextVariable_++;
}

CodeUnit CodeUnitBuilder::build() const {
    CodeUnit unit;
    for (const auto& [number, assembler] : sections_) {
        unit.sections.push_back({number, assembler.words()});
    }
    return unit;
}

}  // namespace zorbrix
