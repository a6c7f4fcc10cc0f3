#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/script/code_instruction.h"
#include "engine/script/code_unit.h"

namespace zorbrix {

// Assembles the words of one section, one call per instruction. Value operands are given as
// CodeAssembler::literal(5) or CodeAssembler::property(0, "X") (variable 0's property X).
class CodeAssembler {
public:
    static CodeOperand Literal(std::int32_t value) { return CodeOperand::LiteralValue(value); }
    static CodeOperand Property(std::int32_t variable, std::string_view name) {
        return CodeOperand::VariableValue(variable, name);
    }

    CodeAssembler& DeclareVar(std::string_view name, std::int32_t typeCode);
    CodeAssembler& PhantomBind(std::int32_t phantom, std::int32_t owner, std::int32_t classId);
    CodeAssembler& PhantomSet(std::int32_t phantom, CodeOperand code, CodeOperand value);
    CodeAssembler& PhantomAttach(std::int32_t phantom, std::int32_t target, std::int32_t mode);
    CodeAssembler& ObjectBind(std::int32_t object, std::int32_t owner, std::int32_t classId);
    CodeAssembler& ObjectBindProperty(std::int32_t object, std::int32_t variable, std::string_view property,
                                      std::int32_t classId);
    CodeAssembler& ObjectCreate(std::int32_t object, CodeOperand code, CodeOperand value);
    CodeAssembler& ObjectSplinter(std::int32_t object, CodeOperand count, CodeOperand class1,
                                  CodeOperand class2);
    CodeAssembler& ObjectSound(std::int32_t object, CodeOperand wave, CodeOperand loop, CodeOperand play);
    // A word the engine steps over (anything but 6, 7 and 1111).
    CodeAssembler& Skip(std::int32_t word);
    // Any decoded instruction, as it came from decodeSection.
    CodeAssembler& Append(const CodeInstruction& instruction);

    const std::vector<std::int32_t>& Words() const { return words_; }
    std::vector<std::int32_t> Take() { return std::move(words_); }

private:
    CodeAssembler& Emit(CodeOp op, std::vector<CodeOperand> operands, std::int32_t word = 0);

    std::vector<std::int32_t> words_;
};

// Builds a whole unit. Sections keep the order in which they were first asked for. declare()
// hands out variable indices in call order, which are the engine's indices when the calls follow
// the order the declarations run in ("VAR" first, then "ONCREATE").
class CodeUnitBuilder {
public:
    explicit CodeUnitBuilder(std::int32_t predeclaredVariables = kPredeclaredVariables)
        : nextVariable_(predeclaredVariables) {}

    // Throws ECodeUnitFormat for a name that is not a section name.
    CodeAssembler& Section(std::string_view name);
    CodeAssembler& Section(std::int32_t number);
    // Adds a DeclareVar to the section and returns the variable's index.
    std::int32_t Declare(std::string_view sectionName, std::string_view name, std::int32_t typeCode);

    CodeUnit Build() const;

private:
    std::vector<std::pair<std::int32_t, CodeAssembler>> sections_;
    std::int32_t nextVariable_;
};

}  // namespace zorbrix
