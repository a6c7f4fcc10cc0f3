// The level pack's stream: header, game record and the levels with their object placements.
#include <limits>

#include "engine/kernel/class_roles.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/level_stream_writer.h"
#include "tools/pack/compile_context.h"
#include "tools/pack/level_preview.h"

namespace zorbrix::pack {

namespace {

constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Reads a statement that has exactly one integer argument. Callers treat nullopt as "leave the
// field as it was", so a default survives a bad value. A narrower range has to stay within 32
// bits, because the result is cast.
std::optional<std::int32_t> oneInt(CompileContext& ctx, const Node& n, std::int64_t min = kIntMin,
                                   std::int64_t max = kIntMax) {
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(1, 1)) {
        return std::nullopt;
    }
    auto v = a.Integer(0, min, max);
    return v ? std::optional<std::int32_t>(static_cast<std::int32_t>(*v)) : std::nullopt;
}

void readPanel(CompileContext& ctx, const Node& n, THierarchyOfInterface& panel) {
    if (auto v = oneInt(ctx, n)) {
        panel.IDClass = *v;
    }
    // Sub-panels are read even when the class number above failed, so mistakes deeper in the tree
    // show up in the same run.
    for (const Node& c : n.children) {
        if (c.key != "panel") {
            ctx.diag.Error(c.at, "a panel holds only sub-panels, not \"" + c.key + "\"");
            continue;
        }
        // The sub-panel is created first and filled in place. The recursive call appends only to
        // that element's own list, so the reference to back() stays valid while it runs.
        panel.SubPanels.emplace_back();
        readPanel(ctx, c, panel.SubPanels.back());
    }
}

// Sets defaults first and lets the child statements replace them, so a bad or absent statement
// mostly leaves a usable value behind. The previews flag is written only by a previews statement;
// otherwise the caller's initial value stands.
void readPack(CompileContext& ctx, const Node& n, TLevelStreamContent& content, bool& previews) {
    // Cuts at the last dot: Demo.dat gives Demo, and so the default PixSetName Demo.pix, while
    // a.b.dat gives a.b. A name without a dot is kept whole, since rfind then returns npos.
    std::string base = ctx.source.fileName.substr(0, ctx.source.fileName.rfind('.'));
    std::string title = base;
    std::string preview = base;
    TRecordInterfaceGame& g = content.GameRecord;
    g.PixSetName = base + ".pix";
    // These sizes also bound the placements of each level. Without a Field statement, x may run
    // from 0 to 575 and y from 0 to 511.
    g.FieldLeft = 34;
    g.FieldTop = 48;
    g.FieldWidth = 576;
    g.FieldHeight = 512;
    for (const Node& c : n.children) {
        ArgReader a(c, ctx.diag);
        if (c.key == "title" || c.key == "preview") {
            if (!a.ExpectCount(1, 1)) {
                continue;
            }
            // The length is counted in bytes, so 20 pass and 21 do not. A text that is too long is
            // reported and the earlier value stays.
            if (c.args[0].text.size() > 20) {
                ctx.diag.Error(c.at, "the " + c.key + " is stored in 20 characters; \"" + c.args[0].text +
                                         "\" is longer");
                continue;
            }
            (c.key == "title" ? title : preview) = c.args[0].text;
        } else if (c.key == "PixSetName") {
            if (a.ExpectCount(1, 1)) {
                g.PixSetName = c.args[0].text;
                if (g.PixSetName.empty()) {
                    ctx.diag.Error(c.at, "PixSetName must not be empty");
                }
            }
        } else if (c.key == "UseInterfaceScript") {
            if (a.ExpectCount(1, 1)) {
                if (auto b = a.Boolean(0)) {
                    g.UseInterfaceScript = *b;
                }
            }
        } else if (c.key == "Field") {
            if (!a.ExpectCount(4, 4)) {
                continue;
            }
            // The pointers follow the argument order left, top, width, height. Each number is
            // stored on its own, so one bad value leaves just that field at its default.
            std::int32_t* f[4] = {&g.FieldLeft, &g.FieldTop, &g.FieldWidth, &g.FieldHeight};
            for (std::size_t i = 0; i < 4; ++i) {
                if (auto v = a.Integer(i, kIntMin, kIntMax)) {
                    *f[i] = static_cast<std::int32_t>(*v);
                }
            }
        } else if (c.key == "panel") {
            g.Panels.emplace_back();
            readPanel(ctx, c, g.Panels.back());
        } else if (c.key == "font") {
            if (a.ExpectCount(1, 1)) {
                // Fonts stays unset in a pack without font statements, which keeps that case apart
                // from an empty list. The first font creates the list and later ones append to it.
                if (!g.Fonts) {
                    g.Fonts.emplace();
                }
                g.Fonts->push_back(c.args[0].text);
            }
        } else if (c.key == "identification") {
            if (!a.ExpectCount(6, 6)) {
                continue;
            }
            // The arguments form two groups of text, integer and real: 0 to 2 fill the first set
            // of fields and 3 to 5 the second. All the numbers are read before any is stored, and
            // a failed one is stored as 0.
            TIdentificationBlock& id = content.Identification;
            id.Text1 = c.args[0].text;
            id.Text2 = c.args[3].text;
            auto n1 = a.Integer(1, kIntMin, kIntMax);
            auto v1 = a.Real(2);
            auto n2 = a.Integer(4, kIntMin, kIntMax);
            auto v2 = a.Real(5);
            id.Number1 = n1 ? static_cast<std::int32_t>(*n1) : 0;
            id.Value1 = v1 ? *v1 : 0;
            id.Number2 = n2 ? static_cast<std::int32_t>(*n2) : 0;
            id.Value2 = v2 ? *v2 : 0;
        } else if (c.key == "previews") {
            if (a.ExpectCount(1, 1)) {
                if (auto b = a.Boolean(0)) {
                    previews = *b;
                }
            }
        } else if (c.key == "TypeIG") {
            // This value goes straight into the Default section, not into the level stream. It
            // collides with a TypeIG given among the game constants, and the item table reports
            // the second one.
            if (auto v = oneInt(ctx, c)) {
                ByteWriter w;
                w.I32(*v);
                ctx.items.Add("Default", "TypeIG", w.Take(), c.at, ctx.diag);
            }
        } else {
            ctx.diag.Error(c.at, "unknown statement \"" + c.key + "\" in a pack");
        }
    }
    // The header has to be made after the loop, because a title or preview statement may stand
    // anywhere among the children.
    content.Header = TStreamHeader::Make(kLevelStreamVersion, title, preview);
}

// Looks the keyword up in the table of placement fields and stores the value in the matching
// member. False means an unknown name or a wrong argument count. A value that cannot be read still
// gives true and leaves the field as it was.
bool applyPlacementField(CompileContext& ctx, const Node& n, TGPGObj_1& p) {
    for (const PlacementField& f : placementFields()) {
        if (n.key != f.name) {
            continue;
        }
        ArgReader a(n, ctx.diag);
        if (!a.ExpectCount(1, 1)) {
            return false;
        }
        // The kind decides which member pointer of the table entry is used, so an entry must have
        // the pointer set that belongs to its kind.
        switch (f.kind) {
            case PlacementField::Byte:
                if (auto v = a.Integer(0, 0, 255)) {
                    p.*f.byteField = static_cast<std::uint8_t>(*v);
                }
                break;
            case PlacementField::Integer:
                if (auto v = a.Integer(0, kIntMin, kIntMax)) {
                    p.*f.intField = static_cast<std::int32_t>(*v);
                }
                break;
            case PlacementField::Real:
                if (auto v = a.Real(0)) {
                    p.*f.realField = *v;
                }
                break;
            case PlacementField::Text:
                p.*f.textField = n.args[0].text;
                break;
            case PlacementField::Boolean:
                if (auto v = a.Boolean(0)) {
                    p.*f.boolField = *v;
                }
                break;
        }
        return true;
    }
    ctx.diag.Error(n.at, "a placement has no value \"" + n.key + "\"");
    return false;
}

// The order gives the precedence: class defaults first, then the position, then the override
// blocks, where a later statement replaces an earlier one. Null means that the class was not found
// and that the error is already reported; callers then skip the placement.
std::shared_ptr<TGPGObj_1> makePlacement(CompileContext& ctx, const Node& at, const std::string& cls,
                                         std::int32_t x, std::int32_t y,
                                         const std::vector<const Node*>& overrideBlocks) {
    const UnitClass* unit = ctx.FindUnit(cls);
    if (!unit) {
        ctx.diag.Error(at.at, "class \"" + cls + "\" has no definitions in this pack");
        return nullptr;
    }
    auto p = std::make_shared<TGPGObj_1>(placementDefaults(*unit));
    p->X = x;
    p->Y = y;
    for (const Node* block : overrideBlocks) {
        for (const Node& o : block->children) {
            applyPlacementField(ctx, o, *p);
        }
    }
    return p;
}

// Where a level's placements must lie: inside the play field. Prize and monster placements only
// describe what may drop or appear, so their position is never used.
struct FieldBounds {
    std::int32_t width = 0;
    std::int32_t height = 0;
    // readGroup clears this for prizes and monsters in its own copy of the bounds, after which
    // insideField accepts any position.
    bool checked = true;
};

// The coordinates are 64-bit because grid cells are computed from 32-bit factors and may exceed 32
// bits before they are checked. The upper bounds are exclusive: in a field 576 wide, x = 575 is
// accepted and x = 576 is reported.
bool insideField(CompileContext& ctx, const Node& at, const FieldBounds& field, const std::string& cls,
                 std::int64_t x, std::int64_t y) {
    if (!field.checked || (x >= 0 && y >= 0 && x < field.width && y < field.height)) {
        return true;
    }
    ctx.diag.Error(at.at, "\"" + cls + "\" at (" + std::to_string(x) + ", " + std::to_string(y) +
                              ") lies outside the play field (x 0 to " + std::to_string(field.width - 1) +
                              ", y 0 to " + std::to_string(field.height - 1) + ")");
    return false;
}

// The four arguments are the x and y of the first cell, the step between columns and the step
// between rows. Children are handled in order, so a key must stand before the rows that use it.
// Each filled cell becomes a placement of its own.
void readGrid(CompileContext& ctx, const Node& n, TStructurNation_1& group, const FieldBounds& field) {
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(4, 4)) {
        return;
    }
    std::int32_t v[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        auto x = a.Integer(i, kIntMin, kIntMax);
        if (!x) {
            return;
        }
        v[i] = static_cast<std::int32_t>(*x);
    }
    // The node is kept because the children of a key statement are the overrides for each cell
    // drawn with that key. The pointer refers into n.children, which outlives this map.
    struct Key {
        std::string cls;
        const Node* node;
        bool usable;
    };
    std::map<char, Key> keys;
    int row = 0;
    for (const Node& c : n.children) {
        ArgReader ca(c, ctx.diag);
        if (c.key == "key") {
            if (!ca.ExpectCount(2, 2)) {
                continue;
            }
            if (c.args[0].text.size() != 1 || c.args[0].text == ".") {
                ctx.diag.Error(c.at, "a grid key is one character other than \".\"");
                continue;
            }
            // A key whose class is missing is reported once here, not at every cell that uses it.
            const bool usable = ctx.FindUnit(c.args[1].text) != nullptr;
            if (!usable) {
                ctx.diag.Error(c.at, "class \"" + c.args[1].text + "\" has no definitions in this pack");
            }
            // Assignment replaces an earlier key with the same character, which affects the rows
            // that follow; rows already read keep their placements. An unusable key is stored too,
            // so that its cells are not reported as undefined.
            keys[c.args[0].text[0]] = Key{c.args[1].text, &c, usable};
        } else if (c.key == "row") {
            if (!ca.ExpectCount(1, 1)) {
                continue;
            }
            const std::string& cells = c.args[0].text;
            for (std::size_t col = 0; col < cells.size(); ++col) {
                char k = cells[col];
                if (k == '.' || k == ' ') {
                    continue;
                }
                auto it = keys.find(k);
                if (it == keys.end()) {
                    ctx.diag.Error(c.at, std::string("grid key '") + k + "' is not defined");
                    continue;
                }
                if (!it->second.usable) {
                    continue;
                }
                // With the arguments 10 20 32 16, the cell in column 3 of row 2, both counted from
                // 0, lies at x = 10 + 3 * 32 = 106 and y = 20 + 2 * 16 = 52. Dots and spaces place
                // nothing but still take up a column.
                const std::int64_t x = std::int64_t{v[0]} + static_cast<std::int64_t>(col) * v[2];
                const std::int64_t y = std::int64_t{v[1]} + std::int64_t{row} * v[3];
                if (!insideField(ctx, c, field, it->second.cls, x, y)) {
                    // One report per row: the rest of it lies further out.
                    break;
                }
                auto p = makePlacement(ctx, c, it->second.cls, static_cast<std::int32_t>(x),
                                       static_cast<std::int32_t>(y), {it->second.node});
                if (p) {
                    group.Placements.push_back(std::move(p));
                }
            }
            // The row number advances even when the row was empty or was left early, so the rows
            // below keep their height. Key statements between rows do not count.
            ++row;
        } else {
            ctx.diag.Error(c.at, "a grid holds key and row statements, not \"" + c.key + "\"");
        }
    }
}

// The bounds are taken by value because the checked flag is changed for this group; other groups
// of the level must not see that change.
void readGroup(CompileContext& ctx, const Node& n, TStructureOfLevel_1& level, FieldBounds field) {
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(1, 1)) {
        return;
    }
    // A known group name is tried first and a plain number second. The key is settled before
    // anything is added, so an unknown name leaves the level's groups untouched.
    std::optional<std::int32_t> key = groupKeyOf(n.args[0].text);
    if (!key) {
        if (auto v = parseInteger(n.args[0].text)) {
            key = static_cast<std::int32_t>(*v);
        } else {
            ctx.diag.Error(n.at, "\"" + n.args[0].text +
                                     "\" is not a group (bricks, prizes, monsters, paddle, balls, shots, "
                                     "fragments or a number)");
            return;
        }
    }
    TStructurNation_1& group = level.Groups.Add(*key);
    field.checked = *key != roles::kNationPrizes && *key != roles::kNationMonsters;
    for (const Node& c : n.children) {
        if (c.key == "place") {
            ArgReader pa(c, ctx.diag);
            if (!pa.ExpectCount(3, 3)) {
                continue;
            }
            auto x = pa.Integer(1, kIntMin, kIntMax);
            auto y = pa.Integer(2, kIntMin, kIntMax);
            // The tests run left to right, so x and y are dereferenced only once both are known to
            // hold a value.
            if (!x || !y || !insideField(ctx, c, field, c.args[0].text, *x, *y)) {
                continue;
            }
            // The place statement is its own override block: its children replace the class
            // defaults for this one object.
            auto p = makePlacement(ctx, c, c.args[0].text, static_cast<std::int32_t>(*x),
                                   static_cast<std::int32_t>(*y), {&c});
            if (p) {
                group.Placements.push_back(std::move(p));
            }
        } else if (c.key == "grid") {
            readGrid(ctx, c, group, field);
        } else {
            ctx.diag.Error(c.at, "a group holds place and grid statements, not \"" + c.key + "\"");
        }
    }
}

void readLevel(CompileContext& ctx, const Node& n, TLevelStreamContent::Level& out,
               const FieldBounds& field) {
    ArgReader a(n, ctx.diag);
    if (!a.ExpectCount(2, 2)) {
        return;
    }
    if (auto k = a.Integer(0, kIntMin, kIntMax)) {
        out.Key = static_cast<std::int32_t>(*k);
    }
    TStructureOfLevel_1& r = out.Record;
    r.LevelName = n.args[1].text;
    // Values for a level that says nothing else; the statements read below replace them one by
    // one. They must be set before the loop, or they would overwrite what the source gives.
    r.SpeedFactors = {1.0, 1.0, 1.0, 0, 0, 0};
    r.BallLimit = 3;
    r.PaddleLine = 490;
    r.HoldTicks = 100;
    r.BarrierTicks = 300;
    r.ChargeMax = 600;
    struct IntField {
        const char* name;
        std::int32_t TStructureOfLevel_1::*field;
    };
    // Maps a keyword to the record member it sets. Another plain integer setting needs only a row
    // here, as the loop below handles the rows alike.
    static const IntField ints[] = {{"PrizePercent", &TStructureOfLevel_1::PrizePercent},
                                    {"MonsterPercent", &TStructureOfLevel_1::MonsterPercent},
                                    {"MonsterLimit", &TStructureOfLevel_1::MonsterLimit},
                                    {"BallLimit", &TStructureOfLevel_1::BallLimit},
                                    {"PaddleLine", &TStructureOfLevel_1::PaddleLine},
                                    {"Group5Limit", &TStructureOfLevel_1::Group5Limit},
                                    {"HoldTicks", &TStructureOfLevel_1::HoldTicks},
                                    {"BarrierTicks", &TStructureOfLevel_1::BarrierTicks},
                                    {"ChargeMax", &TStructureOfLevel_1::ChargeMax}};
    for (const Node& c : n.children) {
        ArgReader ca(c, ctx.diag);
        bool done = false;
        for (const IntField& f : ints) {
            if (c.key == f.name) {
                if (auto v = oneInt(ctx, c)) {
                    r.*f.field = *v;
                }
                // Set even when the number was bad, so that a known keyword is not reported a
                // second time as an unknown statement.
                done = true;
            }
        }
        if (done) {
            continue;
        }
        if (c.key == "LevelFlag") {
            // LevelFlag is stored in one byte, hence the narrower range.
            if (auto v = oneInt(ctx, c, 0, 255)) {
                out.LevelFlag = static_cast<std::uint8_t>(*v);
            }
        } else if (c.key == "SpeedFactors") {
            if (!ca.ExpectCount(1, 6)) {
                continue;
            }
            // Fewer than six values replace only the leading ones: SpeedFactors 1.5 2 gives 1.5,
            // 2, 1, 0, 0, 0.
            for (std::size_t i = 0; i < c.args.size(); ++i) {
                if (auto v = ca.Real(i)) {
                    r.SpeedFactors[i] = *v;
                }
            }
        } else if (c.key == "Elements") {
            if (!ca.ExpectCount(1, 255)) {
                continue;
            }
            // Creates the list, which stays unset in a level without this statement. A second
            // Elements statement starts a new list instead of adding to the first.
            r.Elements.emplace();
            for (const Token& t : c.args) {
                // -1 marks a name not found yet. Declared element names are tried first, and only
                // a word that matches none of them is read as a number, so a declared name made of
                // digits wins over its numeric meaning.
                std::int32_t id = -1;
                for (const auto& [eid, ename] : ctx.tables.names[1]) {
                    if (ename == t.text) {
                        id = eid;
                    }
                }
                if (id < 0) {
                    if (auto v = parseInteger(t.text)) {
                        id = static_cast<std::int32_t>(*v);
                    } else {
                        ctx.diag.Error(c.at, "map element \"" + t.text + "\" is not declared in this pack");
                        continue;
                    }
                }
                r.Elements->push_back(TElement{id});
            }
        } else if (c.key == "group") {
            readGroup(ctx, c, r, field);
        } else {
            ctx.diag.Error(c.at, "unknown statement \"" + c.key + "\" in a level");
        }
    }
}

}  // namespace

// Reads one pack description and its levels into a single content object, then registers the
// previews and the stream itself as items. Problems are reported along the way and reading
// continues where it can; only a missing pack statement ends it at once.
void compileLevelStream(CompileContext& ctx, const std::vector<Statement>& packs,
                        const std::vector<Statement>& levels) {
    if (packs.empty()) {
        if (!levels.empty()) {
            // The first level gives the error a place to point to. With neither a pack nor levels
            // there is no statement to name, so the message starts with the file name.
            ctx.diag.Error(levels.front().node->at, "levels need a \"pack\" statement in their pack");
        } else {
            ctx.diag.Error(ctx.source.fileName + ": a level pack needs a \"pack\" statement");
        }
        return;
    }
    for (std::size_t i = 1; i < packs.size(); ++i) {
        // Each extra pack statement is an error, but the first is still compiled so that mistakes
        // in it and in the levels appear in the same run.
        ctx.diag.Error(packs[i].node->at, "the pack is already described at " + packs[0].node->at.Text());
    }
    // Shared ownership is needed because the writer registered at the end runs during
    // ItemTable::Build, after this function has returned.
    auto content = std::make_shared<TLevelStreamContent>();
    bool previews = true;
    // The pack must be read before the levels, since its field size sets the bounds that their
    // placements are checked against.
    readPack(ctx, *packs[0].node, *content, previews);
    std::map<std::int32_t, SourceLocation> keys;
    for (const Statement& st : levels) {
        TLevelStreamContent::Level level;
        readLevel(ctx, *st.node, level,
                  FieldBounds{content->GameRecord.FieldWidth, content->GameRecord.FieldHeight});
        // emplace does not overwrite, so for a repeated key the iterator leads to the first
        // definition, whose location goes into the message. The repeated level is dropped.
        auto [it, fresh] = keys.emplace(level.Key, st.node->at);
        if (!fresh) {
            ctx.diag.Error(st.node->at, "level " + std::to_string(level.Key) + " is already defined at " +
                                            it->second.Text());
            continue;
        }
        content->Levels.push_back(std::move(level));
    }
    if (content->Levels.empty()) {
        ctx.diag.Error(packs[0].node->at, "the pack has no levels");
    }
    // The new-game menu shows the pack's preview; a level-start save copies the level's one.
    if (previews && ctx.diag.Ok()) {
        for (std::size_t i = 0; i < content->Levels.size(); ++i) {
            auto bmp = levelPreview(ctx, content->GameRecord, content->Levels[i].Record);
            // The first level's picture is stored twice, under the name from the header and as
            // LevelPreView_1, so it is copied here and moved below. The numbers follow position,
            // not level key: levels with keys 10 and 20 get LevelPreView_1 and LevelPreView_2.
            if (i == 0) {
                ctx.items.Add("PreView_Level", content->Header.PictureName(), bmp, packs[0].node->at,
                              ctx.diag);
            }
            ctx.items.Add("PreView_Level", "LevelPreView_" + std::to_string(i + 1), std::move(bmp),
                          packs[0].node->at, ctx.diag);
        }
    }
    // The stream is registered as a writer because WriteLevelStream takes an offset, which is not
    // known until the archive is put together. The lambda holds its own reference to content and
    // so keeps it alive until then.
    ctx.items.AddWriter(
        "Subjects", "Subject", [content](std::size_t offset) { return WriteLevelStream(*content, offset); },
        packs[0].node->at, ctx.diag);
}

}  // namespace zorbrix::pack
