#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/object_settings.h"
#include "engine/script/code_unit.h"
#include "engine/script/script_reports.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;
class TGPPhantom;
class TGPStructure;

// One script variable. Object types hold a structure (kernel, map, phantom or object) in Value;
// the scalar types keep no storage, since no instruction writes one, and read as 0.
struct TVariable {
    std::string Name;
    // The published property the next read returns; set by every operand that names the variable.
    std::string PropName;
    std::int32_t VarType = kTypeUntyped;
    std::int32_t ClassID = 0;
    TGPStructure* Value = nullptr;
    // What new phantoms or objects of ClassID are made for.
    TGPStructure* Owner = nullptr;
    std::int32_t Size = 0;

    // The value as an integer (GetAsVariant converted): 0 for scalars, an empty Value or an empty
    // PropName, else the held structure's ordinal property PropName (0 when it has none). Throws
    // ECodeVariable "SetAsVariant" when the read fails.
    std::int32_t GetAsInteger();
};

// The unit's variables; a variable's index is its position.
class TVariableList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Throws EListError "List index out of bounds (%d)".
    TVariable& At(std::int32_t index);
    // Throws EAbort "Repeated name" when a variable of that name (exact case) exists.
    void Add(TVariable variable);
    std::int32_t IndexOf(std::string_view name) const;

private:
    std::vector<TVariable> items_;
};

// One section: its words, as loaded.
struct TGPCodeLine {
    std::string Name;
    std::vector<std::int32_t> Words;
    std::int32_t Count() const { return static_cast<std::int32_t>(Words.size()); }
};

// One object's instance of a compiled unit: its variables, its sections and the sections bound
// to its events. A failure while a section runs is reported once for the unit (with the section,
// the word and the instruction) and switches the unit off for this object, which goes on without
// it; the silent abort ("Repeated name") only ends the section.
class TGPCode : public IObjectScript {
public:
    // Declares SELF (with the owner), KERNEL, MYNATION and MAP (with the kernel).
    TGPCode(TGPObject* owner, TGPKernel* kernel, std::string unitName = {},
            std::shared_ptr<TScriptReports> reports = nullptr);

    // Replaces every line by the unit's sections; the variables stay.
    void Load(const CodeUnit& unit);
    // Runs VAR and then ONCREATE once, and binds the event sections.
    void Start();
    const TGPCodeLine* FindLine(std::string_view name) const;
    TGPCodeLine& AddLine(std::string_view name, std::int32_t capacity);
    void AddVariable(TVariable variable) { variables_.Add(std::move(variable)); }

    // Runs a section from its first word; failures leave as ERunCPC (groups), EAbort or the
    // declaration's own error. Instructions already run keep their effects.
    void Execute(const TGPCodeLine& line);

    // IObjectScript: runs the event's bound section under the guard.
    void Run(TCodeEvent event) override;

    TVariableList& Variables() { return variables_; }
    const std::string& UnitName() const { return unitName_; }
    bool Started() const { return started_; }
    // A section failed: the unit runs nothing more.
    bool Failed() const { return failed_; }
    const TGPCodeLine* BoundLine(TCodeEvent event) const { return events_[static_cast<std::size_t>(event)]; }

private:
    void Guarded(const TGPCodeLine& line);
    void ExecuteFrom(const TGPCodeLine& line);
    void ReportFailure(const TGPCodeLine& line, std::size_t position, std::string_view tag,
                       std::string_view cause);

    TGPObject* owner_ = nullptr;
    TGPKernel* kernel_ = nullptr;
    std::string unitName_;
    std::shared_ptr<TScriptReports> reports_;
    TVariableList variables_;
    std::vector<std::unique_ptr<TGPCodeLine>> lines_;
    std::array<const TGPCodeLine*, kCodeEventCount> events_{};
    bool bound_ = false;
    bool started_ = false;
    bool failed_ = false;
    // Where the last failure happened: the word the failing instruction began at.
    std::size_t failedAt_ = 0;
};

}  // namespace zorbrix
