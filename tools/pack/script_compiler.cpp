// Behaviour scripts in their assembly notation, assembled into compiled units.
#include <limits>

#include "engine/script/code_assembler.h"
#include "engine/script/code_unit_io.h"
#include "tools/pack/compile_context.h"

namespace zorbrix::pack {

namespace {

// Both limits are 64-bit, so a parsed value is compared before it is narrowed: 0xFFFFFFFF is
// 4294967295, above kIntMax and refused, where casting first would give -1.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The position in this list is the variable's index: SELF 0, KERNEL 1, MYNATION 2, MAP 3.
const char* const kPredeclared[kPredeclaredVariables] = {"SELF", "KERNEL", "MYNATION", "MAP"};

// Name to index for one script. Declared names are numbered upwards from next, which starts just
// after the predeclared ones; a refused declaration takes no number.
struct Variables {
    std::map<std::string, std::int32_t> index;
    std::int32_t next = kPredeclaredVariables;
};

// Tries UNTYPED, then the names TypeCodeOf knows (a result above 0), then a number from 0 to
// kMaxTypeCode. It reports nothing itself: compileScript reports the empty result in its first
// pass and skips the instruction on it in the second.
std::optional<std::int32_t> typeCode(const std::string& t) {
    if (t == "UNTYPED") {
        return kTypeUntyped;
    }
    std::int32_t c = TypeCodeOf(t);
    if (c > 0) {
        return c;
    }
    if (auto v = parseInteger(t); v && *v >= 0 && *v <= kMaxTypeCode) {
        return static_cast<std::int32_t>(*v);
    }
    return std::nullopt;
}

// Turns the operand at position i of a statement into an index, a number or a CodeOperand. A
// nullopt has already been reported, so callers only test for it. The context and the variable
// table are held by reference and must outlive the reader.
class ScriptReader {
public:
    ScriptReader(CompileContext& ctx, const Variables& vars) : ctx_(ctx), vars_(vars) {}

    // A variable by name, or "@N" for a raw index (kept for units that name an index directly).
    std::optional<std::int32_t> Variable(const Node& n, std::size_t i) {
        if (i >= n.args.size()) {
            ctx_.diag.Error(n.at, "\"" + n.key + "\" needs more operands");
            return std::nullopt;
        }
        const std::string& t = n.args[i].text;
        // "@7" gives 7 without consulting the table. If no 32-bit number follows the "@", the
        // whole text is looked up as a name instead.
        if (!t.empty() && t[0] == '@') {
            if (auto v = parseInteger(t.substr(1)); v && *v >= kIntMin && *v <= kIntMax) {
                return static_cast<std::int32_t>(*v);
            }
        }
        auto it = vars_.index.find(t);
        if (it == vars_.index.end()) {
            ctx_.diag.Error(n.at, "variable \"" + t + "\" is not declared");
            return std::nullopt;
        }
        return it->second;
    }
    // A class by number, or by its name in name table `table` (3 effects, 0 units).
    std::optional<std::int32_t> ClassId(const Node& n, std::size_t i, int table) {
        // Text that reads as a number goes to Plain, so it is never matched against the names. A
        // missing operand goes there too and is reported by it.
        if (i < n.args.size() && !parseInteger(n.args[i].text)) {
            for (const auto& [id, name] : ctx_.tables.names[static_cast<std::size_t>(table)]) {
                if (name == n.args[i].text) {
                    return id;
                }
            }
            ctx_.diag.Error(n.at, std::string(table == 3 ? "effect" : "class") + " \"" + n.args[i].text +
                                      "\" is not declared in this archive");
            return std::nullopt;
        }
        return Plain(n, i);
    }
    // A value operand naming a class: a class name stands for its number.
    std::optional<CodeOperand> ClassValue(const Node& n, std::size_t i) {
        // Names are tried before numbers here, the reverse of ClassId, and before any dot is
        // looked at, so a class name containing a dot is still found. Text that matches no class
        // gets its reading, or its error, from Value.
        if (i < n.args.size()) {
            for (const auto& [id, name] : ctx_.tables.names[0]) {
                if (name == n.args[i].text) {
                    return CodeAssembler::Literal(id);
                }
            }
        }
        return Value(n, i);
    }
    std::optional<std::int32_t> Plain(const Node& n, std::size_t i) {
        ArgReader a(n, ctx_.diag);
        auto v = a.Integer(i, kIntMin, kIntMax);
        return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
    }
    // A value operand: an integer literal, or VARIABLE.Property.
    std::optional<CodeOperand> Value(const Node& n, std::size_t i) {
        if (i >= n.args.size()) {
            ctx_.diag.Error(n.at, "\"" + n.key + "\" needs more operands");
            return std::nullopt;
        }
        const std::string& t = n.args[i].text;
        if (auto v = parseInteger(t)) {
            if (*v < kIntMin || *v > kIntMax) {
                ctx_.diag.Error(n.at, "operand " + t + " does not fit 32 bits");
                return std::nullopt;
            }
            return CodeAssembler::Literal(static_cast<std::int32_t>(*v));
        }
        // The first dot splits the operand: SELF.A.B is property A.B of SELF. A decimal is split
        // as well, so 1.5 means property 5 of a variable named 1 and fails unless that is
        // declared.
        auto dot = t.find('.');
        if (dot == std::string::npos || dot == 0 || dot + 1 == t.size()) {
            ctx_.diag.Error(n.at, "operand \"" + t + "\" is neither a number nor VARIABLE.Property");
            return std::nullopt;
        }
        // Variable takes its name from a statement's arguments, so the part before the dot becomes
        // argument 0 of a copy. The copy keeps the line and keyword for error reports, and
        // "@4.Name" works as a raw index.
        Node probe = n;
        probe.args = {Token{t.substr(0, dot), false}};
        auto var = Variable(probe, 0);
        if (!var) {
            return std::nullopt;
        }
        std::string prop = t.substr(dot + 1);
        if (prop.size() > static_cast<std::size_t>(kMaxCodeNameLength)) {
            ctx_.diag.Error(n.at,
                            "property name longer than " + std::to_string(kMaxCodeNameLength) + " bytes");
            return std::nullopt;
        }
        return CodeAssembler::Property(*var, prop);
    }

private:
    CompileContext& ctx_;
    const Variables& vars_;
};

bool count(CompileContext& ctx, const Node& n, std::size_t k) {
    ArgReader a(n, ctx.diag);
    return a.ExpectCount(k, k);
}

// Emits one instruction into the section's assembler. The operands are read into optionals before
// they are tested together, so several bad ones are reported in one run, and nothing is emitted
// unless all were read. An ECodeUnitFormat thrown on the way is left to compileScript.
void assemble(CompileContext& ctx, const Node& n, CodeAssembler& as, ScriptReader& r) {
    const std::string& k = n.key;
    if (k == "var") {
        if (count(ctx, n, 2)) {
            // The dereference relies on compileScript, which skips a two-operand var with an
            // unreadable type before calling here.
            as.DeclareVar(n.args[0].text, *typeCode(n.args[1].text));
        }
    } else if (k == "phantom-bind" || k == "object-bind") {
        if (!count(ctx, n, 3)) {
            return;
        }
        auto p = r.Variable(n, 0), o = r.Variable(n, 1);
        auto c = r.ClassId(n, 2, k == "phantom-bind" ? 3 : 0);
        if (p && o && c) {
            k == "phantom-bind" ? as.PhantomBind(*p, *o, *c) : as.ObjectBind(*p, *o, *c);
        }
    } else if (k == "object-bind-property") {
        if (!count(ctx, n, 4)) {
            return;
        }
        auto v = r.Variable(n, 0), i = r.Variable(n, 1);
        auto c = r.ClassId(n, 3, 0);
        if (v && i && c) {
            as.ObjectBindProperty(*v, *i, n.args[2].text, *c);
        }
    } else if (k == "phantom-set" || k == "object-create") {
        if (!count(ctx, n, 3)) {
            return;
        }
        auto p = r.Variable(n, 0);
        auto a = r.Value(n, 1), b = r.Value(n, 2);
        if (p && a && b) {
            k == "phantom-set" ? as.PhantomSet(*p, *a, *b) : as.ObjectCreate(*p, *a, *b);
        }
    } else if (k == "phantom-attach") {
        if (!count(ctx, n, 3)) {
            return;
        }
        auto p = r.Variable(n, 0), t = r.Variable(n, 1);
        auto m = r.Plain(n, 2);
        if (p && t && m) {
            as.PhantomAttach(*p, *t, *m);
        }
    } else if (k == "splinter" || k == "sound") {
        if (!count(ctx, n, 4)) {
            return;
        }
        auto v = r.Variable(n, 0);
        auto a = r.Value(n, 1);
        // The last two operands of a splinter may be class names; for a sound they must be numbers
        // or properties.
        auto b = k == "splinter" ? r.ClassValue(n, 2) : r.Value(n, 2);
        auto c = k == "splinter" ? r.ClassValue(n, 3) : r.Value(n, 3);
        if (v && a && b && c) {
            k == "splinter" ? as.ObjectSplinter(*v, *a, *b, *c) : as.ObjectSound(*v, *a, *b, *c);
        }
    } else if (k == "skip") {
        if (count(ctx, n, 1)) {
            if (auto w = r.Plain(n, 0)) {
                // These three values begin instructions, so a bare word with one of them could not
                // be told from an instruction.
                if (*w == kWordDeclareVar || *w == kWordPhantomGroup || *w == kWordObjectGroup) {
                    ctx.diag.Error(
                        n.at, "word " + std::to_string(*w) + " starts an instruction and cannot be skipped");
                } else {
                    as.Skip(*w);
                }
            }
        }
    } else {
        ctx.diag.Error(n.at, "unknown instruction \"" + k +
                                 "\" (var, phantom-bind, phantom-set, phantom-attach, object-bind, "
                                 "object-bind-property, object-create, splinter, sound, skip)");
    }
}

}  // namespace

// Works in two passes. The first collects the variables, so an instruction may use a name declared
// further down in the source; the second assembles each section with the filled table. The single
// argument is the name the unit is stored under.
void compileScript(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(1, 1)) {
        return;
    }
    // Variables get their indices in the order their declarations run: "VAR", then "ONCREATE".
    Variables vars;
    for (std::int32_t i = 0; i < kPredeclaredVariables; ++i) {
        vars.index[kPredeclared[i]] = i;
    }
    std::set<std::int32_t> seen;
    // With four predeclared names, a script that puts ONCREATE declaring B above VAR declaring A
    // still gives A index 4 and B index 5.
    for (const char* first : {"VAR", "ONCREATE"}) {
        for (const Node& s : n.children) {
            if (s.key != "section" || s.args.empty() || s.args[0].text != first) {
                continue;
            }
            for (const Node& i : s.children) {
                // A wrong operand count is left to assemble, which reports it; a report here would
                // double it.
                if (i.key != "var" || i.args.size() != 2) {
                    continue;
                }
                // The predeclared names are in the table already, so declaring SELF ends here too.
                if (vars.index.count(i.args[0].text)) {
                    ctx.diag.Error(i.at, "variable \"" + i.args[0].text + "\" is already declared");
                    continue;
                }
                if (!typeCode(i.args[1].text)) {
                    ctx.diag.Error(i.at,
                                   "\"" + i.args[1].text +
                                       "\" is not a variable type (INTEGER, REAL, STRING, BOOLEAN, CHAR, "
                                       "TGPPHANTOM, TGPOBJECT, UNTYPED)");
                    continue;
                }
                vars.index[i.args[0].text] = vars.next++;
            }
        }
    }
    CodeUnitBuilder unit;
    ScriptReader reader(ctx, vars);
    std::size_t errorsBefore = ctx.diag.Count();
    for (const Node& s : n.children) {
        ArgReader sa(s, ctx.diag);
        if (s.key != "section") {
            ctx.diag.Error(s.at, "a script holds sections, not \"" + s.key + "\"");
            continue;
        }
        if (!sa.ExpectCount(1, 1)) {
            continue;
        }
        std::int32_t number = codeSectionNumber(s.args[0].text);
        if (number < 1) {
            ctx.diag.Error(s.at,
                           "\"" + s.args[0].text + "\" is not a section (VAR, ONCREATE, ... ONMODIFICATION)");
            continue;
        }
        // insert fails for a number seen before, so each assembler is filled from a single source
        // section.
        if (!seen.insert(number).second) {
            ctx.diag.Error(s.at, "section " + s.args[0].text + " is given twice");
            continue;
        }
        CodeAssembler& as = unit.Section(number);
        for (const Node& i : s.children) {
            if (i.key == "var" && number != 1 && number != 2) {
                // a declaration in an event section runs again with every event and fails then
                ctx.diag.Error(i.at, "variables are declared in section VAR or ONCREATE");
                continue;
            }
            // Catching per instruction puts the error on its own line and lets the rest of the
            // section be checked in the same run.
            try {
                if (i.key == "var" && i.args.size() == 2 && !typeCode(i.args[1].text)) {
                    continue;  // reported with the declarations
                }
                assemble(ctx, i, as, reader);
            } catch (const ECodeUnitFormat& e) {
                ctx.diag.Error(i.at, e.Detail());
            }
        }
    }
    if (ctx.diag.Count() != errorsBefore) {
        return;
    }
    // Building and writing concern the unit as a whole, so a failure has no single instruction to
    // point at and is reported at the script statement.
    try {
        ctx.items.Add("Code_Unit", n.args[0].text, writeCodeUnit(unit.Build()), n.at, ctx.diag);
    } catch (const ECodeUnitFormat& e) {
        ctx.diag.Error(n.at, e.Detail());
    }
}

}  // namespace zorbrix::pack
