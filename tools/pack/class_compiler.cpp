// Object classes, map elements, effects, HUD classes, cursors and weapons: definition records
// with their pictures and name-table entries.
#include <limits>

#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/one_cursor.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_interface.h"
#include "tools/pack/compile_context.h"
#include "tools/pack/definitions.h"

namespace zorbrix::pack {

namespace {

// The child blocks a unit class may hold. Record fields belong inside definition, slide or state,
// so a field placed directly in the class is reported as unknown.
const std::set<std::string> kReserved = {"picture", "definition", "slide", "state"};

// "KEYWORD ID NAME {" : the id within its table and the name.
bool readHeader(CompileContext& ctx, const Node& n, int table, std::int32_t& id, std::string& name) {
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(2, 2)) {
        return false;
    }
    // The full 32-bit range is allowed here so that an id outside the table gets the clearer
    // message from NameEntry, which names the table and its limit.
    auto v = a.Integer(0, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (!v) {
        return false;
    }
    id = static_cast<std::int32_t>(*v);
    name = n.args[1].text;
    return ctx.NameEntry(table, id, name, n.at);
}

// The frame period is stored as 1.5 x HTicksPerChange in a byte when a slide is taken.
void checkFramePeriod(CompileContext& ctx, const Node& block) {
    for (const Node& c : block.children) {
        if (c.key == "HTicksPerChange" && !c.args.empty()) {
            // The limit follows from the byte: 1.5 x 170 = 255 just fits, while 171 gives 256.5. A
            // value that does not parse as an integer is passed over here.
            auto v = parseInteger(c.args[0].text);
            if (v && *v > 170) {
                ctx.diag.Error(c.at, "HTicksPerChange " + std::to_string(*v) +
                                         " is above 170 (the frame period would not fit a byte)");
            }
        }
    }
}

// An empty result means either no picture statement or a malformed one; in the second case
// PictureArgs has already reported the error.
std::optional<PictureRef> pictureOf(CompileContext& ctx, const Node& block) {
    const Node* p = block.Child("picture");
    if (!p) {
        return std::nullopt;
    }
    return ctx.PictureArgs(*p, 0);
}

}  // namespace

// Builds one definition record and one slide per state. The state blocks are first sorted into
// slots by state, then the slides are filled from class-wide settings overlaid with each state's
// own. A bad header ends the compile at once, while later errors are reported and the work goes
// on, so that more of them show up in one run.
void compileUnitClass(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    UnitClass u;
    if (!readHeader(ctx, n, 0, u.id, u.name)) {
        return;
    }
    u.at = n.at;
    u.definition.IDClass = u.id;
    for (const Node& c : n.children) {
        if (!kReserved.count(c.key)) {
            ctx.diag.Error(
                c.at, "unknown statement \"" + c.key + "\" in a class (picture, definition, slide, state)");
        }
    }
    if (const Node* d = n.Child("definition")) {
        applyStatements(u.definition, *d, ctx.diag, {});
    }
    auto classPicture = pictureOf(ctx, n);
    const Node* shared = n.Child("slide");
    if (shared) {
        checkFramePeriod(ctx, *shared);
    }
    std::array<const Node*, kUnitStateCount> stateNodes{};
    for (const Node* s : n.ChildrenNamed("state")) {
        ArgReader a(*s, ctx.diag);
        if (!a.ExpectCount(1, 1)) {
            continue;
        }
        // Zero stands for no match, so states are numbered from 1 and kept in slot number - 1.
        int number = 0;
        for (int k = 0; k < kUnitStateCount; ++k) {
            if (s->args[0].text == kStateNames[k]) {
                number = k + 1;
            }
        }
        if (number == 0) {
            ctx.diag.Error(s->at,
                           "\"" + s->args[0].text +
                               "\" is not a state (Birth, Quietness, Work, Move, Attack, Death, Sail)");
            continue;
        }
        // The first block for a state keeps its slot; a second one is reported with the place of
        // the first and otherwise ignored.
        if (stateNodes[number - 1]) {
            ctx.diag.Error(s->at, "state " + s->args[0].text + " is already given at " +
                                      stateNodes[number - 1]->at.Text());
            continue;
        }
        stateNodes[number - 1] = s;
        checkFramePeriod(ctx, *s);
    }
    // Runs over all states, including those the class does not mention: they still get a slide
    // from the class picture and the shared slide block.
    for (int k = 0; k < kUnitStateCount; ++k) {
        TOneSlide& slide = u.slides[k];
        slide.IDName = u.id;
        slide.IDCondition = k + 1;
        std::optional<PictureRef> picture = classPicture;
        if (stateNodes[k]) {
            // A state's own picture replaces the class picture. Without one the class picture is
            // added again under this state's item name.
            if (auto own = pictureOf(ctx, *stateNodes[k])) {
                picture = own;
            }
        }
        // For a class named Tank, the state Move gives the item "Tank_Move".
        std::string item = u.name + "_" + std::string(kStateNames[k]);
        if (picture) {
            slide.IDSlide = item;
            ctx.AddPicture(st, "BMP_Unit", item, *picture);
        }
        // The order sets the priority: the shared slide block is applied first and the state's
        // block second, so a field given in both ends with the state's value.
        if (shared) {
            applyStatements(slide, *shared, ctx.diag, {"picture"});
        }
        if (stateNodes[k]) {
            applyStatements(slide, *stateNodes[k], ctx.diag, {"picture"});
        }
    }
    // The slides are written back to back into one item in state order, so a slide's position
    // follows from its state number.
    ByteWriter slides;
    for (const TOneSlide& s : u.slides) {
        WriteRecord(slides, s);
    }
    ctx.items.Add("Classes_Unit", u.name, slides.Take(), n.at, ctx.diag);
    ctx.items.Add("GeneralObject_Unit", u.name, definitionBytes(u.definition), n.at, ctx.diag);
    // FindUnit goes from id to name to class, so both maps have to be filled. The id entry comes
    // first because u is moved from in the next statement.
    ctx.unitById[u.id] = u.name;
    ctx.units[u.name] = std::move(u);
}

// An element has a single slide, so its fields stand directly in the statement's block, with no
// slide or state blocks around them.
void compileElement(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    std::int32_t id = 0;
    std::string name;
    if (!readHeader(ctx, n, 1, id, name)) {
        return;
    }
    checkFramePeriod(ctx, n);
    TOneSlide slide;
    slide.IDName = id;
    if (auto picture = pictureOf(ctx, n)) {
        slide.IDSlide = name;
        ctx.AddPicture(st, "BMP_MapElement", name, *picture);
    }
    applyStatements(slide, n, ctx.diag, {"picture"});
    ctx.items.Add("Classes_MapElement", name, definitionBytes(slide), n.at, ctx.diag);
}

void compileEffect(CompileContext& ctx, const Statement& st, bool interfaceClass) {
    const Node& n = *st.node;
    std::int32_t id = 0;
    std::string name;
    if (!readHeader(ctx, n, interfaceClass ? 4 : 3, id, name)) {
        return;
    }
    checkFramePeriod(ctx, n);
    auto picture = pictureOf(ctx, n);
    // The lambda is generic because the two record types are unrelated but share the field names
    // IDName and IDClasse. The caller chooses the record and its sections.
    auto fill = [&](auto& record, const char* pictureSection, const char* section) {
        record.IDName = id;
        if (picture) {
            record.IDClasse = name;
        }
        applyStatements(record, n, ctx.diag, {"picture"});
        // The picture is added after the statements are applied, because they may change IDClasse.
        // Storing it under the final value keeps the record and its picture item under the same
        // name.
        if (picture) {
            ctx.AddPicture(st, pictureSection, record.IDClasse, *picture);
        }
        ctx.items.Add(section, name, definitionBytes(record), n.at, ctx.diag);
    };
    if (interfaceClass) {
        TOneInterface record;
        fill(record, "BMP_Interface", "Classes_Interface");
    } else {
        TOneEffects record;
        fill(record, "BMP_Effects", "Classes_Effects");
    }
}

void compileCursor(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    std::int32_t id = 0;
    std::string name;
    if (!readHeader(ctx, n, 2, id, name)) {
        return;
    }
    checkFramePeriod(ctx, n);
    // Follows the same order as compileEffect: IDClasse gets its default, the statements are
    // applied, and then the picture is stored under the resulting name.
    TOneCursor record;
    record.IDName = id;
    auto picture = pictureOf(ctx, n);
    if (picture) {
        record.IDClasse = name;
    }
    applyStatements(record, n, ctx.diag, {"picture"});
    if (picture) {
        ctx.AddPicture(st, "BMP_Cursors", record.IDClasse, *picture);
    }
    ctx.items.Add("Cursors", name, definitionBytes(record), n.at, ctx.diag);
}

// Weapons have no name table entry. The number, 1 .. kWeaponClassCount, selects a fixed class
// name, which becomes the item name.
void compileWeapon(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(1, 1)) {
        return;
    }
    auto id = a.Integer(0, 1, kWeaponClassCount);
    if (!id) {
        return;
    }
    TGPWeaponStructure record;
    applyStatements(record, n, ctx.diag, {});
    ctx.items.Add("Classes_Weapons", std::string(WeaponClassName(static_cast<int>(*id))),
                  definitionBytes(record), n.at, ctx.diag);
}

// Names an entry without defining a class for it. This runs in the second pass of compileArchive,
// after the class headers have registered theirs, so a conflict is reported at the name statement.
void compileNames(CompileContext& ctx, const Statement& st) {
    const Node& n = *st.node;
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(3, 3)) {
        return;
    }
    int table = nameTableOf(n.args[0].text);
    if (table < 0) {
        ctx.diag.Error(n.at, "\"" + n.args[0].text +
                                 "\" is not a name table (units, elements, cursors, effects, interfaces)");
        return;
    }
    // As in readHeader, the range is left wide so that NameEntry checks the id against the size of
    // the chosen table.
    auto id =
        a.Integer(1, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    if (id) {
        ctx.NameEntry(table, static_cast<std::int32_t>(*id), n.args[2].text, n.at);
    }
}

}  // namespace zorbrix::pack
