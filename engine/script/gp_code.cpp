/*
 * Runs compiled script sections, kept as flat lists of 32-bit words, for one game object. Load
 * copies the sections in, Start runs VAR and ONCREATE and then binds sections to events, and Run
 * executes the section bound to an event. A section run creates a LineReader and an Interpreter
 * that work on the unit's one variable list, so what one section binds is seen by the next.
 * Guarded turns failures into a report and a flag that stops later runs. Load has to come before
 * Start, and Run does nothing until Start has bound the events.
 */
#include "engine/script/gp_code.h"

#include <algorithm>
#include <exception>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/sprite_pool.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/rules/kernel_rules.h"
#include "engine/script/code_instruction.h"
#include "engine/script/script_errors.h"
#include "engine/script/script_properties.h"

namespace zorbrix {

namespace {

// Sound requests of scripts carry their wave number in the low half and ones in the high half.
constexpr std::uint32_t kScriptWaveMark = 0xFFFF0000u;
constexpr std::int32_t kScriptSoundWord5 = 1;
// The most fragments of each class one ObjectSplinter makes. The count comes from the unit; a
// count in the tens of thousands would fill the unlimited fragment nation and stall every tick.
constexpr std::int32_t kMaxSplinterCount = 64;

// Puts the class name before the message, as in "ECodeVariable: SetAsVariant", when the exception
// is one of the engine's own. Others give their message alone.
std::string Describe(const std::exception& e) {
    if (const auto* ours = dynamic_cast<const Exception*>(&e); ours != nullptr) {
        return std::string(ours->ClassName()) + ": " + e.what();
    }
    return e.what();
}

// Reads the words of a running section. Every read checks what is left, so a cut-short
// instruction fails instead of reading past the section.
class LineReader {
public:
    explicit LineReader(std::span<const std::int32_t> words) : words_(words) {}

    bool AtEnd() const { return pos_ >= words_.size(); }
    std::size_t Position() const { return pos_; }

    std::int32_t Word() {
        if (pos_ >= words_.size()) {
            throw EReadError("Instruction cut short at word " + std::to_string(pos_));
        }
        return words_[pos_++];
    }

    // A name is stored as its character count followed by the packed characters. The count is
    // checked before codeNameWords uses it, so a negative or huge value cannot become a word
    // count.
    std::string Name() {
        const std::int32_t length = Word();
        if (length < 0 || length > kMaxCodeNameLength) {
            // Word() has already moved on, so the length itself sits one word back.
            throw EReadError("Name length " + std::to_string(length) + " at word " +
                             std::to_string(pos_ - 1));
        }
        const std::size_t count = codeNameWords(length);
        // Comparing with the words left cannot wrap around, because pos_ never exceeds the size.
        // Adding count to pos_ happens only after the name was unpacked.
        if (count > words_.size() - pos_) {
            throw EReadError("Name cut short at word " + std::to_string(pos_));
        }
        std::string text = unpackCodeName(words_.subspan(pos_), length);
        pos_ += count;
        return text;
    }

private:
    // A view of the section's words, not a copy: the section must stay in place and unchanged
    // while it runs.
    std::span<const std::int32_t> words_;
    std::size_t pos_ = 0;
};

// The instructions of one section run, with the unit's variables and kernel.
class Interpreter {
public:
    Interpreter(TGPCode& code, TVariableList& variables, TGPKernel* kernel, LineReader& in)
        : code_(code), vars_(variables), kernel_(kernel), in_(in) {}

    // Has no try block of its own, unlike the groups. The EAbort for a repeated name therefore
    // reaches Guarded unchanged and ends the section quietly instead of switching the unit off.
    void DeclareVar() {
        TVariable v;
        v.Name = in_.Name();
        v.VarType = in_.Word();
        v.Size = variableStorageSize(v.VarType);
        code_.AddVariable(std::move(v));
    }

    // Case 1 only records class and owner in the variable. The phantom itself is made when case 2
    // or 3 first needs it, through RefreshPhantom.
    void PhantomGroup() {
        try {
            switch (in_.Word()) {
                case 1: {
                    const std::int32_t p = in_.Word();
                    const std::int32_t o = in_.Word();
                    const std::int32_t c = in_.Word();
                    // Both lookups come before the first write, so a bad index leaves the variable
                    // as it was.
                    TGPStructure* owner = vars_.At(o).Value;
                    TVariable& v = vars_.At(p);
                    v.ClassID = c;
                    v.Owner = owner;
                    break;
                }
                case 2: {
                    const std::int32_t p = in_.Word();
                    // Operands go into separate locals because C++ does not fix the order in which
                    // call arguments are evaluated, and the words must be read in sequence. They
                    // are also read before RefreshPhantom, so an operand naming this same variable
                    // sees the phantom it held before.
                    const std::int32_t a = Value();
                    const std::int32_t b = Value();
                    if (TGPPhantom* phantom = RefreshPhantom(vars_.At(p)); phantom != nullptr) {
                        phantom->SetParam(a, b);
                    }
                    break;
                }
                case 3: {
                    const std::int32_t p = in_.Word();
                    const std::int32_t t = in_.Word();
                    const std::int32_t m = in_.Word();
                    TGPStructure* target = vars_.At(t).Value;
                    if (TGPPhantom* phantom = RefreshPhantom(vars_.At(p)); phantom != nullptr) {
                        phantom->Attach(target, m);
                    }
                    break;
                }
                default:
                    break;
            }
        } catch (const std::exception& e) {
            // Every standard exception raised in the group leaves as ERunCPC, with the inner class
            // and message kept as the cause. Even an EAbort from a called method would count as a
            // failure here.
            throw ERunCPC(kPhantomGroupError, Describe(e));
        }
    }

    void ObjectGroup() {
        try {
            switch (in_.Word()) {
                case 1:
                    ObjectBind();
                    break;
                case 2: {
                    const std::int32_t v = in_.Word();
                    const std::int32_t a = Value();
                    const std::int32_t b = Value();
                    TVariable& var = vars_.At(v);
                    // Each run makes another object. The variable's Value is not set to it, so
                    // later instructions cannot reach the new object through this variable.
                    if (kernel_ != nullptr && var.Owner != nullptr) {
                        if (TGPStructure* made =
                                kernel_->NewSprite(sk_Object, var.Owner, var.ClassID, true)) {
                            made->SetParam(a, b);
                        }
                    }
                    break;
                }
                case 3: {
                    const std::int32_t v = in_.Word();
                    const std::int32_t n = Value();
                    const std::int32_t c1 = Value();
                    const std::int32_t c2 = Value();
                    if (auto* object = dynamic_cast<TGPObject*>(vars_.At(v).Value); object != nullptr) {
                        // The clamp turns -5 into 0 and 100 into 64. A variable that holds
                        // something other than a TGPObject makes no fragments, but its operands
                        // have been consumed by then.
                        object->Splinter(object, std::clamp(n, 0, kMaxSplinterCount), {c1, c2});
                    }
                    break;
                }
                case 5: {
                    const std::int32_t v = in_.Word();
                    const std::int32_t k = Value();
                    const std::int32_t loop = Value();
                    const std::int32_t play = Value();
                    if (auto* object = dynamic_cast<TGPObject*>(vars_.At(v).Value); object != nullptr) {
                        ObjectSound(*object, k, loop, play);
                    }
                    break;
                }
                default:
                    break;
            }
        } catch (const std::exception& e) {
            throw ERunCPC(kObjectGroupError, Describe(e));
        }
    }

private:
    // A literal (-1 and the word) or a variable index with a property name.
    std::int32_t Value() {
        // Two layouts follow: the literal mark and one word, or a variable index, a name length
        // and the packed name. PropName is set just before the read and stays on the variable
        // afterwards.
        const std::int32_t k = in_.Word();
        if (k == kWordLiteral) {
            return in_.Word();
        }
        std::string name = in_.Name();
        TVariable& v = vars_.At(k);
        v.PropName = std::move(name);
        return v.GetAsInteger();
    }

    void ObjectBind() {
        const std::int32_t v = in_.Word();
        // This word selects the layout. The literal mark is followed by an owner index and a
        // class; any other value is itself a variable index, followed by a property name and a
        // class.
        const std::int32_t form = in_.Word();
        if (form == kWordLiteral) {
            const std::int32_t o = in_.Word();
            const std::int32_t c = in_.Word();
            TGPStructure* owner = vars_.At(o).Value;
            TVariable& var = vars_.At(v);
            var.ClassID = c;
            var.Owner = owner;
            return;
        }
        std::string name = in_.Name();
        const std::int32_t c = in_.Word();
        vars_.At(form).PropName = std::move(name);
        TVariable& var = vars_.At(v);
        var.ClassID = c;
        // This form names no structure to make objects for.
        var.Owner = nullptr;
    }

    // The variable's phantom, or a new one of its class for its owner when it holds none, its
    // phantom died or the variable was bound to another class. Without an owner nothing is made.
    TGPPhantom* RefreshPhantom(TVariable& v) {
        auto* phantom = dynamic_cast<TGPPhantom*>(v.Value);
        // All three tests must hold for reuse. After a rebinding to another class, IDClass no
        // longer equals ClassID and the next use makes a new phantom.
        if (phantom != nullptr && !phantom->Carrion && phantom->IDClass == v.ClassID) {
            return phantom;
        }
        if (kernel_ == nullptr || v.Owner == nullptr) {
            return nullptr;
        }
        // Only the variable's pointer is replaced; the phantom it held before is not removed here.
        // If no sprite is made, Value becomes null and the next use tries again.
        v.Value = kernel_->NewSprite(sk_Phantom, v.Owner, v.ClassID, true);
        return dynamic_cast<TGPPhantom*>(v.Value);
    }

    void ObjectSound(TGPObject& object, std::int32_t k, std::int32_t loop, std::int32_t play) {
        if (kernel_ == nullptr) {
            return;
        }
        // Only the low 16 bits of k survive: 3 gives 0xFFFF0003, and 65537 gives 0xFFFF0001. The
        // cast to unsigned keeps a negative k well defined.
        const std::uint32_t wave = kScriptWaveMark | (static_cast<std::uint32_t>(k) & 0xFFFFu);
        // The sound is placed at the object's middle: with X 100 and Width 32 it plays at 116.
        RulesOf(*kernel_).CommandLine().AddScriptSound(wave, &object, object.X() + object.Width / 2,
                                                       object.Y() + object.Height / 2, kScriptSoundWord5,
                                                       loop, play);
    }

    TGPCode& code_;
    TVariableList& vars_;
    TGPKernel* kernel_;
    LineReader& in_;
};

}  // namespace

// The empty Value test comes first, so the dereference further down always has a structure.
// MYNATION, declared without a Value, reads as 0 this way.
std::int32_t TVariable::GetAsInteger() {
    if (Value == nullptr) {
        return 0;
    }
    switch (VarType) {
        case kTypeInteger:
        case kTypeReal:
        case kTypeBoolean:
            // No instruction gives a scalar its storage.
            return 0;
        default:
            break;
    }
    if (PropName.empty()) {
        return 0;
    }
    try {
        return ReadOrdinalProperty(*Value, PropName).value_or(0);
    } catch (const std::exception&) {
        // Within a group this is wrapped again, so the log shows for example "TGPOBJECT_CLASS_EXE
        // (ECodeVariable: SetAsVariant)".
        throw ECodeVariable(kVariableReadError);
    }
}

// The reference is good only until the next Add, which may move the vector's items.
TVariable& TVariableList::At(std::int32_t index) {
    if (index < 0 || index >= Count()) {
        throw EListError(ListIndexMessage(index));
    }
    return items_[static_cast<std::size_t>(index)];
}

void TVariableList::Add(TVariable variable) {
    if (IndexOf(variable.Name) >= 0) {
        throw EAbort(kRepeatedNameError);
    }
    items_.push_back(std::move(variable));
}

std::int32_t TVariableList::IndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Name == name) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Instructions name variables by position, so the order of these declarations matters. With both
// an owner and a kernel, SELF is 0, KERNEL 1, MYNATION 2 and MAP 3, and the unit's first own
// variable is 4.
TGPCode::TGPCode(TGPObject* owner, TGPKernel* kernel, std::string unitName,
                 std::shared_ptr<TScriptReports> reports)
    : owner_(owner), kernel_(kernel), unitName_(std::move(unitName)), reports_(std::move(reports)) {
    if (owner != nullptr) {
        TVariable self;
        self.Name = "SELF";
        // A negative type code is stored as 0.
        self.VarType = std::max(TypeCodeOf("TGPObject"), 0);
        self.Value = owner;
        variables_.Add(std::move(self));
    }
    if (kernel != nullptr) {
        TVariable k;
        k.Name = "KERNEL";
        k.Value = kernel;
        variables_.Add(std::move(k));
        TVariable nation;
        nation.Name = "MYNATION";
        variables_.Add(std::move(nation));
        TVariable map;
        map.Name = "MAP";
        map.Value = kernel->Map();
        variables_.Add(std::move(map));
    }
}

// Clearing the lines destroys what events_ points to, so the bindings are cleared as well and
// Start must be called again. The started and failed flags stay: a second Load does not rerun VAR
// or ONCREATE, nor revive a failed unit.
void TGPCode::Load(const CodeUnit& unit) {
    lines_.clear();
    events_.fill(nullptr);
    bound_ = false;
    for (const CodeSection& s : unit.sections) {
        const std::string_view name = codeSectionName(s.number);
        if (name.empty()) {
            continue;
        }
        TGPCodeLine& line = AddLine(name, static_cast<std::int32_t>(s.words.size()));
        line.Words = s.words;
    }
}

void TGPCode::Start() {
    if (!started_) {
        // Set before the sections run, so a Start called from within them would not run them
        // again.
        started_ = true;
        for (std::string_view name : {"VAR", "ONCREATE"}) {
            if (const TGPCodeLine* line = FindLine(name); line != nullptr && !failed_) {
                Guarded(*line);
            }
        }
    }
    if (!bound_) {
        for (std::size_t i = 0; i < kCodeEventCount; ++i) {
            // Event i belongs to section number i + 1, so event 0 gets section 1. An event without
            // a section keeps a null pointer, which Run skips.
            events_[i] = FindLine(codeSectionName(static_cast<std::int32_t>(i + 1)));
        }
        bound_ = true;
    }
}

const TGPCodeLine* TGPCode::FindLine(std::string_view name) const {
    for (const auto& line : lines_) {
        if (line->Name == name) {
            return line.get();
        }
    }
    return nullptr;
}

// Returns an existing line of that name untouched, ignoring capacity. Lines are held by
// unique_ptr, so pointers handed out earlier survive growth of the list.
TGPCodeLine& TGPCode::AddLine(std::string_view name, std::int32_t capacity) {
    for (const auto& line : lines_) {
        if (line->Name == name) {
            return *line;
        }
    }
    auto line = std::make_unique<TGPCodeLine>();
    line->Name = std::string(name);
    line->Words.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    lines_.push_back(std::move(line));
    return *lines_.back();
}

void TGPCode::Execute(const TGPCodeLine& line) {
    ExecuteFrom(line);
}

// Handles one instruction per pass, and each handler must consume exactly its own operands, since
// the next word is taken as a new instruction.
void TGPCode::ExecuteFrom(const TGPCodeLine& line) {
    LineReader in(line.Words);
    Interpreter run(*this, variables_, kernel_, in);
    while (!in.AtEnd()) {
        const std::size_t start = in.Position();
        try {
            switch (in.Word()) {
                case kWordDeclareVar:
                    run.DeclareVar();
                    break;
                case kWordPhantomGroup:
                    run.PhantomGroup();
                    break;
                case kWordObjectGroup:
                    run.ObjectGroup();
                    break;
                default:
                    break;
            }
        } catch (...) {
            // Keeps the instruction's first word rather than the word that failed: one that starts
            // at 12 and is cut short at 15 is reported at 12.
            failedAt_ = start;
            throw;
        }
    }
}

void TGPCode::Run(TCodeEvent event) {
    if (failed_) {
        return;
    }
    if (const TGPCodeLine* line = events_[static_cast<std::size_t>(event)]; line != nullptr) {
        Guarded(*line);
    }
}

// The specific handlers must stand before the std::exception one, which would otherwise catch
// their types too. The failed flag is set even when there is no report sink.
void TGPCode::Guarded(const TGPCodeLine& line) {
    try {
        ExecuteFrom(line);
    } catch (const EAbort&) {
        // Silent by design: the section ends, the unit stays.
    } catch (const ERunCPC& e) {
        failed_ = true;
        ReportFailure(line, failedAt_, e.ClassName(), std::string(e.what()) + " (" + e.Cause() + ")");
    } catch (const std::exception& e) {
        failed_ = true;
        const auto* ours = dynamic_cast<const Exception*>(&e);
        ReportFailure(line, failedAt_, ours != nullptr ? ours->ClassName() : "Exception", e.what());
    }
}

void TGPCode::ReportFailure(const TGPCodeLine& line, std::size_t position, std::string_view tag,
                            std::string_view cause) {
    if (!reports_) {
        return;
    }
    std::string instruction = "?";
    try {
        // Decodes the section again only to print the failing instruction, matched by its starting
        // word. Without a match the text stays "?".
        for (const CodeInstruction& in : decodeSection(line.Words)) {
            if (in.position == position) {
                instruction = formatInstruction(in);
                break;
            }
        }
    } catch (const std::exception&) {
        // A section that does not decode to its end still names the word.
    }
    reports_->Report(unitName_, tag,
                     "unit " + unitName_ + ", section " + line.Name + ", word " + std::to_string(position) +
                         " (" + instruction + "): " + std::string(cause) + "; the object goes on without it");
}

}  // namespace zorbrix
