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
    static CodeOperand literal(std::int32_t value) { return CodeOperand::literalValue(value); }
    static CodeOperand property(std::int32_t variable, std::string_view name) {
        return CodeOperand::variableValue(variable, name);
    }

    CodeAssembler& declareVar(std::string_view name, std::int32_t typeCode);
    CodeAssembler& phantomBind(std::int32_t phantom, std::int32_t owner, std::int32_t classId);
    CodeAssembler& phantomSet(std::int32_t phantom, CodeOperand code, CodeOperand value);
    CodeAssembler& phantomAttach(std::int32_t phantom, std::int32_t target, std::int32_t mode);
    CodeAssembler& objectBind(std::int32_t object, std::int32_t owner, std::int32_t classId);
    CodeAssembler& objectBindProperty(std::int32_t object, std::int32_t variable, std::string_view property,
                                      std::int32_t classId);
    CodeAssembler& objectCreate(std::int32_t object, CodeOperand code, CodeOperand value);
    CodeAssembler& objectSplinter(std::int32_t object, CodeOperand count, CodeOperand class1,
                                  CodeOperand class2);
    CodeAssembler& objectSound(std::int32_t object, CodeOperand wave, CodeOperand loop, CodeOperand play);
    // A word the engine steps over (anything but 6, 7 and 1111).
    CodeAssembler& skip(std::int32_t word);
    // Any decoded instruction, as it came from decodeSection.
    CodeAssembler& append(const CodeInstruction& instruction);

    const std::vector<std::int32_t>& words() const { return words_; }
    std::vector<std::int32_t> take() { return std::move(words_); }

private:
    CodeAssembler& emit(CodeOp op, std::vector<CodeOperand> operands, std::int32_t word = 0);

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
    CodeAssembler& section(std::string_view name);
    CodeAssembler& section(std::int32_t number);
    // Adds a DeclareVar to the section and returns the variable's index.
    std::int32_t declare(std::string_view sectionName, std::string_view name, std::int32_t typeCode);

    CodeUnit build() const;

private:
    std::vector<std::pair<std::int32_t, CodeAssembler>> sections_;
    std::int32_t nextVariable_;
};

}  // namespace zorbrix
