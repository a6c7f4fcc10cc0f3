/*
 * Turns a packed archive back into source notation, either as text for one item or as a tree of
 * .zs files with the assets beside them. Dumper does the translating; its constructor loads the
 * name tables that other methods use to turn class numbers into names. dumpItem goes through Item
 * and Dispatch, which pick a method by section. unpackTree calls those methods directly to group
 * items into files and marks what they covered. Its final loop writes the asset bytes and sends
 * whatever is left through Item into items.zs.
 */
#include "tools/pack/dumper.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/script/code_instruction.h"
#include "engine/script/code_unit_io.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/one_slide.h"
#include "engine/sprite/property_stream.h"
#include "engine/stream/config_records.h"
#include "engine/stream/interface_classes.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/text/codepage.h"
#include "tools/pack/archive_compiler.h"
#include "tools/pack/content_tree.h"
#include "tools/pack/definitions.h"
#include "tools/pack/pictures.h"
#include "tools/pack/source_parser.h"
#include "tools/pack/unit_classes.h"

namespace fs = std::filesystem;

namespace zorbrix::pack {

namespace {

std::string realText(double v) {
    char buf[64];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    std::string s(buf, p);
    if (s.find_first_of(".eE") == std::string::npos && s.find("inf") == std::string::npos) {
        s += ".0";
    }
    return s;
}

// Reads four bytes, lowest first: 10 00 00 00 in hex gives 16. There is no bounds check, so the
// caller must know that at + 4 lies within b. The top byte is widened to unsigned before the shift
// because shifting it as an int could reach the sign bit.
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// Splits a key into base name and language code: "Title_409" gives the base "Title" and returns
// "409". A key without a listed suffix, or one that is nothing but the suffix, stays whole and has
// an empty language. Both spellings of 40C are returned as found, so they end up in separate
// language blocks.
std::string languageOf(const std::string& key, std::string& base) {
    for (const char* code : {"409", "407", "40C", "40c", "419"}) {
        std::string suffix = std::string("_") + code;
        if (key.size() > suffix.size() &&
            key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
            base = key.substr(0, key.size() - suffix.size());
            return code;
        }
    }
    base = key;
    return "";
}

platform::CodePage pageOf(const std::string& language) {
    auto e = platform::languageEncoding(language);
    return e ? e->codePage : platform::CodePage::Western;
}

// Reads a long string that fills the item exactly, or a string list that does.
enum class TextShape { Text, List, Neither };
// On Text, out holds exactly one element; on List it holds the entries. The text test comes first,
// so an item of four zero bytes counts as an empty text and not as an empty list.
TextShape textShape(const std::vector<std::uint8_t>& b, std::vector<std::string>& out) {
    out.clear();
    if (b.size() < 4) {
        return TextShape::Neither;
    }
    // The length goes through a signed 32-bit value so that an absurd one shows up as negative and
    // fails the test below. A text of five characters needs nine bytes: 5 + 4 == 9.
    std::int64_t n = static_cast<std::int32_t>(u32At(b, 0));
    if (n >= 0 && static_cast<std::size_t>(n) + 4 == b.size()) {
        out.emplace_back(b.begin() + 4, b.end());
        return TextShape::Text;
    }
    ByteReader r(b);
    std::int32_t count = r.I32();
    // A count larger than a quarter of the item's bytes is refused before the loop, so the first
    // bytes of an ordinary text, read as a count, cannot start a very long run. A list is accepted
    // only when its strings use up the item to the last byte.
    if (count >= 0 && static_cast<std::size_t>(count) <= b.size() / 4) {
        for (std::int32_t i = 0; i < count && r.Ok(); ++i) {
            out.push_back(r.String());
        }
        if (r.Ok() && r.Remaining() == 0) {
            return TextShape::List;
        }
    }
    // Not filling its range: the first long string, as the game reads it.
    ByteReader s(b);
    std::string first = s.String();
    out.assign(1, first);
    return s.Ok() ? TextShape::Text : TextShape::Neither;
}

// Translates the items of one archive. It keeps a reference to the view, which must outlive it.
// consumed_ grows while Single writes pictures, so a caller that wants the full set has to ask
// after the last such call.
class Dumper {
public:
    // `assetPath` turns (section, item) into the file a statement names for that picture or wave.
    Dumper(const ArchiveView& view,
           std::function<std::string(const std::string&, const std::string&)> assetPath)
        : view_(view), assetPath_(std::move(assetPath)) {
        // The tables are read into a local and taken over only on success, so a damaged item
        // cannot leave tables_ half filled. The archive can still be dumped without them:
        // ClassName falls back to numbers and TableId to 0.
        if (view_.Find("Strings", "PixSetGP")) {
            auto b = view_.Bytes("Strings", "PixSetGP");
            ByteReader r(b);
            PixSetFile f;
            try {
                if (ReadPixSetFile(r, f) == kPixSetOk) {
                    tables_ = f;
                }
            } catch (const std::exception&) {
            }
        }
    }

    // Looks the item up by its exact stored name. Errors from the engine's readers gain the
    // section and item as a prefix, while a PackError passes unchanged because it already carries
    // its report text.
    std::string Item(const std::string& section, const std::string& item) {
        const ArchiveView::Entry* e = view_.Find(section, item);
        if (!e) {
            throw PackError(view_.Path().string() + ": no item " + section + "/" + item);
        }
        try {
            return Dispatch(section, item, view_.Bytes(*e));
        } catch (const PackError&) {
            throw;
        } catch (const std::exception& ex) {
            throw PackError(section + "/" + item + ": " + ex.what());
        }
    }

    // Ids are positions counted from 1, which leaves 0 free to mean that the name is not in the
    // table. For a name listed twice the first position is returned.
    std::int32_t TableId(int table, const std::string& name) const {
        const auto& run = tables_.runs[static_cast<std::size_t>(table)];
        for (std::size_t i = 0; i < run.size(); ++i) {
            if (run[i] == name) {
                return static_cast<std::int32_t>(i + 1);
            }
        }
        return 0;
    }
    const PixSetFile& Tables() const { return tables_; }

    std::string Names() const {
        std::string out;
        for (int t = 0; t < kNameTableCount; ++t) {
            const auto& run = tables_.runs[static_cast<std::size_t>(t)];
            for (std::size_t i = 0; i < run.size(); ++i) {
                out += std::string("name ") + nameTableKeyword(t) + " " + std::to_string(i + 1) + " " +
                       word(run[i]) + "\n";
            }
        }
        return out;
    }

    // Groups the keys by language suffix and keeps their given order within each group. The map is
    // ordered, so the empty language comes first; its block is headed "strings", where the others
    // are headed "language 409" and so on. Only the base name is printed, because the block
    // carries the suffix.
    std::string TextItems(const std::vector<std::string>& keys) const {
        std::map<std::string, std::string> byLanguage;
        for (const std::string& key : keys) {
            std::string base;
            std::string lang = languageOf(key, base);
            platform::CodePage page = pageOf(lang);
            std::vector<std::string> parts;
            TextShape shape = textShape(view_.Bytes("Strings", key), parts);
            std::string& out = byLanguage[lang];
            if (shape == TextShape::List) {
                out += "    list " + word(base) + " {\n";
                for (const std::string& p : parts) {
                    out += "        line " + quote(platform::decodeToUtf8(p, page)) + "\n";
                }
                out += "    }\n";
            } else if (shape == TextShape::Text) {
                out += "    text " + word(base) + " " + quote(platform::decodeToUtf8(parts[0], page)) + "\n";
            } else {
                throw PackError("Strings/" + key + " is neither a text nor a list");
            }
        }
        std::string out;
        for (const auto& [lang, body] : byLanguage) {
            out += (lang.empty() ? std::string("strings {\n") : "language " + lang + " {\n") + body + "}\n";
        }
        return out;
    }

    // Joins a unit's two items, the definition and the components of its states, in one class
    // block. Either may be missing and its part is then left out, so the method also serves names
    // found in just one of the sections.
    std::string UnitClassOf(const std::string& name) {
        std::int32_t id = TableId(0, name);
        std::string out = "class " + std::to_string(id) + " " + word(name) + " {\n";
        if (view_.Find("GeneralObject_Unit", name)) {
            auto b = view_.Bytes("GeneralObject_Unit", name);
            ByteReader r(b);
            PropertyComponent c = ReadComponent(r);
            out += "    definition {\n" + propertyLines(c.properties, "        ") + "    }\n";
        }
        if (view_.Find("Classes_Unit", name)) {
            auto b = view_.Bytes("Classes_Unit", name);
            ByteReader r(b);
            // The components lie one behind another and the loop takes the state from the position
            // alone, so the order of kStateNames must match the stored order.
            for (int k = 0; k < kUnitStateCount; ++k) {
                PropertyComponent c = ReadComponent(r);
                std::string state(kStateNames[k]);
                out += "    state " + state + " {\n";
                std::string picture = name + "_" + state;
                // Unlike the pictures in Single, these are not added to consumed_; unpackTree
                // marks the state pictures itself.
                if (view_.Find("BMP_Unit", picture)) {
                    out += "        picture " + quote(assetPath_("BMP_Unit", picture)) + "\n";
                }
                out += propertyLines(c.properties, "        ") + "    }\n";
            }
        }
        return out + "}\n";
    }

    // Cursors, effects, HUD classes, map elements and weapons: one component each.
    std::string Single(const std::string& keyword, const std::string& section, const std::string& name,
                       const std::string& pictureSection, int table) {
        auto b = view_.Bytes(section, name);
        ByteReader r(b);
        PropertyComponent c = ReadComponent(r);
        std::string out;
        // The table number selects the name table that supplies the id. A negative table stands
        // for weapons, whose ids come from WeaponClassName instead, counted from 1. A weapon's
        // head shows the number alone, so a name without a number cannot be written.
        if (table >= 0) {
            out = keyword + " " + std::to_string(TableId(table, name)) + " " + word(name) + " {\n";
        } else {
            std::int32_t id = 0;
            for (int w = 1; w <= kWeaponClassCount; ++w) {
                if (WeaponClassName(w) == name) {
                    id = w;
                }
            }
            if (id == 0) {
                throw PackError("Classes_Weapons/" + name + " is not a weapon class name");
            }
            out = keyword + " " + std::to_string(id) + " {\n";
        }
        if (!pictureSection.empty()) {
            // The picture goes by the text in IDClasse when that property is present, otherwise by
            // the component's own name. Map elements use their own name whatever IDClasse says, so
            // that test has to come second.
            std::string pictureName = name;
            if (const Property* p = c.Find("IDClasse"); p && p->value.IsText()) {
                pictureName = p->value.text;
            }
            if (keyword == "element") {
                pictureName = name;
            }
            if (view_.Find(pictureSection, pictureName)) {
                out += "    picture " + quote(assetPath_(pictureSection, pictureName)) + "\n";
                // Remembering the picture lets unpackTree leave out a separate statement for it;
                // the image file itself is still written.
                consumed_.insert({pictureSection, pictureName});
            }
        }
        return out + propertyLines(c.properties, "    ") + "}\n";
    }

    // Decodes the declaring sections first to give each variable slot a name, then decodes each
    // section again to print it with those names in place of slot numbers.
    std::string Script(const std::string& name) {
        auto b = view_.Bytes("Code_Unit", name);
        CodeUnit unit = readCodeUnit(b);
        std::map<std::int32_t, std::string> vars = {{0, "SELF"}, {1, "KERNEL"}, {2, "MYNATION"}, {3, "MAP"}};
        std::set<std::string> used = {"SELF", "KERNEL", "MYNATION", "MAP"};
        std::int32_t next = kPredeclaredVariables;
        // Slots are numbered in order of declaration after the predeclared ones, with VAR counted
        // before ONCREATE. Changing that order would attach names to the wrong slots.
        for (const char* s : {"VAR", "ONCREATE"}) {
            if (const CodeSection* sec = unit.Find(s)) {
                for (const CodeInstruction& in : decodeSection(sec->words)) {
                    if (in.op == CodeOp::DeclareVar) {
                        const std::string& vn = in.operands[0].name;
                        // A stored name is used only if it reads back as a variable: it needs no
                        // quoting, has no dot (which separates variable and property in a value
                        // operand), does not start with @, is not a number and is not taken yet.
                        // The insert stands last so that a name refused for another reason is not
                        // reserved. If slots 5 and 6 are both declared as X, slot 6 is printed as
                        // @6.
                        bool plain = !vn.empty() && word(vn) == vn && vn.find('.') == std::string::npos &&
                                     vn[0] != '@' && !parseInteger(vn) && used.insert(vn).second;
                        vars[next] = plain ? vn : "@" + std::to_string(next);
                        // The slot counts even when its name was not usable, or the later names
                        // would shift.
                        ++next;
                    }
                }
            }
        }
        auto varName = [&](std::int32_t i) {
            auto it = vars.find(i);
            return it != vars.end() ? it->second : "@" + std::to_string(i);
        };
        std::string out = "script " + word(name) + " {\n";
        for (const CodeSection& sec : unit.sections) {
            out += "    section " + std::string(codeSectionName(sec.number)) + " {\n";
            for (const CodeInstruction& in : decodeSection(sec.words)) {
                out += "        " + Instruction(in, varName) + "\n";
            }
            out += "    }\n";
        }
        return out + "}\n";
    }

    std::string DumpSoundList() {
        auto b = view_.Bytes("Strings", "ListWave");
        ByteReader r(b);
        SoundList list = ReadSoundList(r);
        static const char* const groups[] = {"paddles", "bricks", "monsters", "prizes",
                                             "balls",   "shots",  "widgets"};
        std::string out = "sounds {\n";
        // Labels and bases are matched by index, so groups must follow the stored order and needs
        // an entry for each of the kSoundGroupCount bases.
        for (std::size_t g = 0; g < kSoundGroupCount; ++g) {
            out += std::string("    base ") + groups[g] + " " + std::to_string(list.bases[g]) + "\n";
        }
        for (const std::string& n : list.names) {
            out += "    line " + word(n) + "\n";
        }
        return out + "}\n";
    }

    std::string Defaults(const std::vector<std::string>& names) {
        std::string out = "defaults {\n";
        for (const std::string& n : names) {
            auto b = view_.Bytes("Default", n);
            ByteReader r(b);
            // The item's name decides how many values are read and of which type: six integers,
            // three doubles or a single integer.
            if (n == "SpeedDifficulty") {
                out += "    SpeedDifficulty";
                for (int i = 0; i < 6; ++i) {
                    out += " " + std::to_string(r.I32());
                }
            } else if (n == "SuperSpeedup") {
                out += "    SuperSpeedup";
                for (int i = 0; i < 3; ++i) {
                    out += " " + realText(r.F64());
                }
            } else {
                out += "    " + n + " " + std::to_string(r.I32());
            }
            if (!r.Ok()) {
                throw PackError("Default/" + n + " is shorter than its value");
            }
            out += "\n";
        }
        return out + "}\n";
    }

    std::string Forms() {
        auto b = view_.Bytes("Forms", "GPInterface");
        InterfaceStream s = ReadInterfaceStream(b);
        std::string out;
        for (const InterfaceWidget& w : s.widgets) {
            out += Widget(w, "", true) + "\n";
        }
        return out;
    }
    std::vector<std::string> FormTexts() {
        auto b = view_.Bytes("Forms", "GPInterface");
        InterfaceStream s = ReadInterfaceStream(b);
        std::vector<std::string> out;
        for (const InterfaceWidget& w : s.widgets) {
            out.push_back(Widget(w, "", true));
        }
        return out;
    }

    // The pack statement and the levels, each level text separately.
    std::pair<std::string, std::vector<std::string>> LevelStream() {
        // The levels are read through the engine's own resource and stream classes, which open the
        // file at view_.Path() for reading with sharing allowed. The bytes the view hands out are
        // not used here.
        TGPResource res(view_.Path().string(), FileMode::fmOpenRead | FileMode::fmShareDenyNone);
        if (!res.SeekItem("Subjects", "Subject")) {
            throw PackError("no Subjects/Subject");
        }
        TStreamHeader header = TStreamHeader::Make(2);
        TLevelStream stream("", 0, header, &res);
        if (stream.ErrorCode() != 0 || !stream.GameRecord()) {
            throw PackError("Subjects/Subject is not a level stream of version 11");
        }
        const TRecordInterfaceGame& g = *stream.GameRecord();
        std::string pack = "pack {\n";
        pack += "    title " + quote(stream.Header().Title()) + "\n";
        pack += "    preview " + quote(stream.Header().PictureName()) + "\n";
        pack += "    PixSetName " + quote(g.PixSetName) + "\n";
        pack += std::string("    UseInterfaceScript ") + (g.UseInterfaceScript ? "True" : "False") + "\n";
        // previews already in the archive come back as picture items
        pack += "    previews False\n";
        pack += "    Field " + std::to_string(g.FieldLeft) + " " + std::to_string(g.FieldTop) + " " +
                std::to_string(g.FieldWidth) + " " + std::to_string(g.FieldHeight) + "\n";
        // A lambda cannot name itself, so it is held in a std::function that it captures by
        // reference; that lets it descend into SubPanels. A panel without children takes one line,
        // one with children opens a block that is closed at the same indent.
        std::function<void(const THierarchyOfInterface&, const std::string&)> panel =
            [&](const THierarchyOfInterface& p, const std::string& indent) {
                pack += indent + "panel " + std::to_string(p.IDClass) + (p.SubPanels.empty() ? "\n" : " {\n");
                for (const auto& sp : p.SubPanels) {
                    panel(sp, indent + "    ");
                }
                if (!p.SubPanels.empty()) {
                    pack += indent + "}\n";
                }
            };
        for (const auto& p : g.Panels) {
            panel(p, "    ");
        }
        if (g.Fonts) {
            for (const auto& f : *g.Fonts) {
                pack += "    font " + quote(f) + "\n";
            }
        }
        pack += "}\n";
        std::vector<std::string> levels;
        const TTableIndex* index = stream.LevelIndex();
        for (std::int32_t i = 0; i < stream.LevelCount(); ++i) {
            // Key and flag of a level stand in the index, the rest in the level record. Both are
            // fetched with the same position i and must stay paired.
            auto level = stream.LoadLevel(i);
            levels.push_back(LevelText(index->Entry(static_cast<std::size_t>(i)), *level));
        }
        return {pack, levels};
    }

    // The "Cfg" records as one config statement; nullopt when they are not the records the
    // notation writes (then they are kept as raw items).
    std::optional<std::string> Config() {
        // Built once: every Cfg item of every archive is compared with the same defaults.
        static const auto defaults = DefaultConfigItems();
        // The statement written below has no words for the other records, so these must equal the
        // defaults byte for byte. The options and the key table are exempt because they are
        // examined field by field further on. A missing item also rules the statement out.
        for (const auto& [name, bytes] : defaults) {
            if (!view_.Find("Cfg", name)) {
                return std::nullopt;
            }
            if (name != kGameOptionsItem && name != kKeyAssignItem && view_.Bytes("Cfg", name) != bytes) {
                return std::nullopt;
            }
        }
        // Returns the record without its header. The header is rebuilt from the payload and the
        // whole compared with the stored bytes, so one that ConfigItemBytes would not produce is
        // noticed and not silently replaced.
        auto body = [&](std::string_view item, std::size_t size) -> std::optional<std::vector<std::uint8_t>> {
            auto b = view_.Bytes("Cfg", std::string(item));
            if (b.size() != TDataRecordHeader::kSize + size) {
                return std::nullopt;
            }
            std::vector<std::uint8_t> out(b.begin() + TDataRecordHeader::kSize, b.end());
            if (ConfigItemBytes(out) != b) {
                return std::nullopt;
            }
            return out;
        };
        auto ob = body(kGameOptionsItem, TGameOptions::kSize);
        auto kb = body(kKeyAssignItem, TKeyAssignTable::kSize);
        if (!ob || !kb) {
            return std::nullopt;
        }
        auto o = TGameOptions::Read(*ob);
        auto k = TKeyAssignTable::Read(*kb);
        if (!o || !k) {
            return std::nullopt;
        }
        auto written = o->Write();
        if (std::vector<std::uint8_t>(written.begin(), written.end()) != *ob) {
            return std::nullopt;  // reserved bytes the notation cannot give
        }
        auto tf = [](bool b) { return std::string(b ? "True" : "False"); };
        std::string out = "config {\n";
        out += "    KeyboardEnabled " + tf(o->KeyboardEnabled) + "\n";
        out += "    MouseControl " + tf(o->MouseControl) + "\n";
        out += "    JoystickEnabled " + tf(o->JoystickEnabled) + "\n";
        out += "    SoundOn " + tf(o->SoundOn) + "\n";
        out += "    SoundVolume " + std::to_string(o->SoundVolume) + "\n";
        out += "    MusicOn " + tf(o->MusicOn) + "\n";
        out += "    MusicVolume " + std::to_string(o->MusicVolume) + "\n";
        TKeyAssignTable d = TKeyAssignTable::Defaults();
        // Only input states whose codes differ from the defaults get a line. A code outside 0 to
        // 255 makes the whole result nullopt, even though part of the text is already built.
        for (std::size_t s = 0; s < kInputStateCount; ++s) {
            if (k->Codes[s] != d.Codes[s]) {
                out += "    key " + std::to_string(s);
                for (std::int32_t c : k->Codes[s]) {
                    if (c < 0 || c > 255) {
                        return std::nullopt;
                    }
                    out += " " + std::to_string(c);
                }
                out += "\n";
            }
        }
        if (view_.Find("Cfg", "MsgPos")) {
            auto m = view_.Bytes("Cfg", "MsgPos");
            // 13 entries of four 32-bit numbers make 13 * 16 = 208 bytes. Entries of four zeros
            // are left out; the tag is the entry's position, so the others keep their numbers.
            if (m.size() != 208) {
                return std::nullopt;
            }
            ByteReader r(m);
            for (int tag = 0; tag < 13; ++tag) {
                // Braced initialisers are evaluated left to right, so the four reads fill v in
                // stored order; as function arguments they would have no guaranteed order.
                std::int32_t v[4] = {r.I32(), r.I32(), r.I32(), r.I32()};
                if (v[0] || v[1] || v[2] || v[3]) {
                    out += "    MsgPos " + std::to_string(tag);
                    for (std::int32_t x : v) {
                        out += " " + std::to_string(x);
                    }
                    out += "\n";
                }
            }
        }
        return out + "}\n";
    }

    const std::set<std::pair<std::string, std::string>>& Consumed() const { return consumed_; }
    void Consume(const std::string& s, const std::string& i) { consumed_.insert({s, i}); }

private:
    // Chooses the method for an item, with specially named items tested before the general
    // handling of their section. Anything no test claims reaches the end, where its content
    // decides between a picture statement and a raw item statement.
    std::string Dispatch(const std::string& section, const std::string& item,
                         const std::vector<std::uint8_t>& b) {
        if (section == "Strings") {
            if (item == "PixSetGP") {
                return Names();
            }
            if (item == "ListWave") {
                return DumpSoundList();
            }
            if (item == "MIDI_List" || item == "Script_Interface") {
                std::vector<std::string> parts;
                TextShape shape = textShape(b, parts);
                if (item == "MIDI_List") {
                    std::string out;
                    for (const auto& p : parts) {
                        out += "music " + quote(p) + "\n";
                    }
                    return shape == TextShape::List ? out : TextItems({item});
                }
                std::string out = "hud {\n";
                std::string all = parts.empty() ? "" : parts[0];
                std::size_t pos = 0;
                // Splits the text at CR LF. pos may equal the length, so a text that ends in a
                // line break yields a last empty line: "a" followed by CR LF gives the line "a",
                // moves pos to 3 and then gives "". A completely empty text yields no line.
                while (shape == TextShape::Text && pos <= all.size() && !all.empty()) {
                    std::size_t end = all.find("\r\n", pos);
                    out += "    line " +
                           quote(all.substr(pos, end == std::string::npos ? std::string::npos : end - pos)) +
                           "\n";
                    if (end == std::string::npos) {
                        break;
                    }
                    pos = end + 2;
                }
                return out + "}\n";
            }
            return TextItems({item});
        }
        if (section == "Default") {
            return Defaults({item});
        }
        if (section == "Subjects" && item == "Subject") {
            auto [pack, levels] = LevelStream();
            for (const auto& l : levels) {
                pack += "\n" + l;
            }
            return pack;
        }
        if (section == "Forms" && item == "GPInterface") {
            return Forms();
        }
        if (section == "Cfg") {
            // Any Cfg item prints the whole config statement. When Config declines, control falls
            // through to the picture and raw item tests at the end.
            if (auto c = Config()) {
                return *c;
            }
        }
        if (section == "Classes_Unit" || section == "GeneralObject_Unit") {
            return UnitClassOf(item);
        }
        if (section == "Cursors") {
            return Single("cursor", section, item, "BMP_Cursors", 2);
        }
        if (section == "Classes_Effects") {
            return Single("effect", section, item, "BMP_Effects", 3);
        }
        if (section == "Classes_Interface") {
            return Single("interface", section, item, "BMP_Interface", 4);
        }
        if (section == "Classes_MapElement") {
            return Single("element", section, item, "BMP_MapElement", 1);
        }
        if (section == "Classes_Weapons") {
            return Single("weapon", section, item, "", -1);
        }
        if (section == "Code_Unit") {
            return Script(item);
        }
        if (section == "Wav") {
            return "wave " + word(item) + " " + quote(assetPath_(section, item)) + "\n";
        }
        std::string ext;
        pictureFileOfItem(b, ext);
        if (ext != ".bin") {
            return "picture " + word(section) + " " + word(item) + " " + quote(assetPath_(section, item)) +
                   "\n";
        }
        return "item " + word(section) + " " + word(item) + " file " + quote(assetPath_(section, item)) +
               "\n";
    }

    // Writes one instruction as one line. Declarations and skips return straight away; the other
    // operations with a word only set it in the switch and share the operand loop below.
    std::string Instruction(const CodeInstruction& in,
                            const std::function<std::string(std::int32_t)>& varName) {
        std::string m;
        switch (in.op) {
            case CodeOp::DeclareVar: {
                std::int32_t t = in.operands[1].word;
                static const char* const types[] = {"UNTYPED", "INTEGER", "REAL",       "STRING",
                                                    "BOOLEAN", "CHAR",    "TGPPHANTOM", "TGPOBJECT"};
                std::string tn = t >= 0 && t <= kMaxTypeCode ? types[t] : std::to_string(t);
                return "var " + word(in.operands[0].name) + " " + tn;
            }
            case CodeOp::PhantomBind:
                m = "phantom-bind";
                break;
            case CodeOp::PhantomSet:
                m = "phantom-set";
                break;
            case CodeOp::PhantomAttach:
                m = "phantom-attach";
                break;
            case CodeOp::ObjectBindOwner:
                m = "object-bind";
                break;
            case CodeOp::ObjectBindProperty:
                m = "object-bind-property";
                break;
            case CodeOp::ObjectCreate:
                m = "object-create";
                break;
            case CodeOp::ObjectSplinter:
                m = "splinter";
                break;
            case CodeOp::ObjectSound:
                m = "sound";
                break;
            case CodeOp::Skip:
                return "skip " + std::to_string(in.word);
            case CodeOp::PhantomOther:
            case CodeOp::ObjectOther:
                throw PackError("the unit uses group sub-operation " + std::to_string(in.word) +
                                ", which the notation has no word for");
        }
        // The class word of a bind: by name when the archive names that class.
        int classTable = in.op == CodeOp::PhantomBind                                              ? 3
                         : in.op == CodeOp::ObjectBindOwner || in.op == CodeOp::ObjectBindProperty ? 0
                                                                                                   : -1;
        // The class is taken to be the last operand of a bind and is recognised in the loop by its
        // address. That works because the loop runs by reference; with a copy, &o would never
        // equal classWord and the class would be printed as a number.
        const CodeOperand* classWord = classTable >= 0 ? &in.operands.back() : nullptr;
        for (const CodeOperand& o : in.operands) {
            switch (o.kind) {
                case OperandKind::Variable:
                    m += " " + varName(o.word);
                    break;
                case OperandKind::Word:
                    m += " " + (&o == classWord ? ClassName(classTable, o.word) : std::to_string(o.word));
                    break;
                case OperandKind::Marker:
                    break;
                case OperandKind::Name:
                    m += " " + word(o.name);
                    break;
                case OperandKind::Value:
                    // A literal is a plain number, anything else a property of a variable, written
                    // as SELF, a dot and the property name. The dot is why Script accepts no
                    // variable name that contains one.
                    m += " " + (o.literal ? std::to_string(o.word) : varName(o.word) + "." + o.name);
                    break;
            }
        }
        return m;
    }

    // Uses the name only where it stays unambiguous: one that needs quoting, reads as a number or
    // starts with "Unused_" is replaced by the id. Ids count from 1, so with three names id 3
    // reads index 2 and id 4 is printed as 4.
    std::string ClassName(int table, std::int32_t id) const {
        const auto& run = tables_.runs[static_cast<std::size_t>(table)];
        if (id >= 1 && static_cast<std::size_t>(id) <= run.size()) {
            const std::string& n = run[static_cast<std::size_t>(id - 1)];
            if (word(n) == n && !parseInteger(n) && n.rfind("Unused_", 0) != 0) {
                return n;
            }
        }
        return std::to_string(id);
    }

    // Writes a widget and, by recursion, its children one level deeper. Properties come first,
    // then event bindings, then children. The word "form" replaces the class name only for a
    // TGPForm at the top; a nested one keeps its class name.
    std::string Widget(const InterfaceWidget& w, const std::string& indent, bool top) {
        const WidgetClassSpec* spec = FindWidgetClass(w.className);
        std::string head = top && w.className == "TGPForm" ? "form" : w.className;
        std::string out = indent + head + " " + word(w.Name()) + " {\n";
        std::string in = indent + "    ";
        for (const PropertySetting& s : w.properties) {
            if (s.name == "Name") {
                continue;
            }
            std::string v;
            switch (s.kind) {
                case PropertyKind::Integer:
                    v = std::to_string(s.integer);
                    break;
                case PropertyKind::Enumeration: {
                    const PropertySpec* p = spec ? spec->Find(s.name) : nullptr;
                    // Without a spec for the class or the property the list of names is empty, so
                    // any ordinal fails the range test and is reported rather than written as a
                    // bare number.
                    auto names = p ? EnumValueNames(p->enumType) : std::span<const std::string_view>{};
                    if (s.integer < 0 || static_cast<std::size_t>(s.integer) >= names.size()) {
                        throw PackError("enumeration " + s.name + " holds ordinal " +
                                        std::to_string(s.integer));
                    }
                    v = std::string(names[static_cast<std::size_t>(s.integer)]);
                    break;
                }
                case PropertyKind::Float:
                    v = realText(s.real);
                    break;
                case PropertyKind::Text:
                    v = quote(platform::decodeToUtf8(s.text, platform::CodePage::Western));
                    break;
                default:
                    // This continues the property loop, not just the switch: a setting of another
                    // kind produces no line at all.
                    continue;
            }
            out += in + s.name + " " + v + "\n";
        }
        for (const EventBinding& e : w.events) {
            out += in + e.event + " " + word(e.handler) + "\n";
        }
        for (const InterfaceWidget& c : w.children) {
            out += Widget(c, in, false);
        }
        return out + indent + "}\n";
    }

    std::string UnitNameOf(std::int32_t id) const {
        const auto& run = tables_.runs[0];
        return id >= 1 && static_cast<std::size_t>(id) <= run.size() ? run[static_cast<std::size_t>(id - 1)]
                                                                     : std::to_string(id);
    }

    // The pack's class as the level compiler sees it, for placement defaults.
    std::optional<UnitClass> UnitOf(std::int32_t id) {
        std::string name = UnitNameOf(id);
        // Both items are needed to fill a UnitClass. With just one of them the class counts as
        // undefined, and LevelText compares its placements with blank values.
        if (!view_.Find("Classes_Unit", name) || !view_.Find("GeneralObject_Unit", name)) {
            return std::nullopt;
        }
        UnitClass u;
        u.id = id;
        u.name = name;
        auto sb = view_.Bytes("Classes_Unit", name);
        ByteReader sr(sb);
        for (auto& s : u.slides) {
            ReadRecord(sr, s);
        }
        auto db = view_.Bytes("GeneralObject_Unit", name);
        ByteReader dr(db);
        ReadRecord(dr, u.definition);
        return u;
    }

    // Writes one level: key and flag from the index entry, then the level's own numbers, its
    // elements and its groups with their placements. A placement shows only the values that differ
    // from what its class would give, so reading it back depends on that class.
    std::string LevelText(const TTableIndexEntry& entry, const TStructureOfLevel_1& r) {
        std::string out = "level " + std::to_string(entry.Key) + " " + quote(r.LevelName) + " {\n";
        if (entry.LevelFlag) {
            out += "    LevelFlag " + std::to_string(entry.LevelFlag) + "\n";
        }
        out += "    SpeedFactors";
        for (double d : r.SpeedFactors) {
            out += " " + realText(d);
        }
        out += "\n";
        const std::pair<const char*, std::int32_t> ints[] = {
            {"PrizePercent", r.PrizePercent}, {"MonsterPercent", r.MonsterPercent},
            {"MonsterLimit", r.MonsterLimit}, {"BallLimit", r.BallLimit},
            {"PaddleLine", r.PaddleLine},     {"Group5Limit", r.Group5Limit},
            {"HoldTicks", r.HoldTicks},       {"BarrierTicks", r.BarrierTicks},
            {"ChargeMax", r.ChargeMax}};
        for (const auto& [n, v] : ints) {
            out += std::string("    ") + n + " " + std::to_string(v) + "\n";
        }
        if (r.Elements && !r.Elements->empty()) {
            out += "    Elements";
            for (const TElement& e : *r.Elements) {
                const auto& run = tables_.runs[1];
                // The range test must precede the lookup, since IDClass - 1 indexes the table. An
                // element goes by name only if the archive also holds its Classes_MapElement
                // record; otherwise its number is written.
                bool named = e.IDClass >= 1 && static_cast<std::size_t>(e.IDClass) <= run.size() &&
                             view_.Find("Classes_MapElement", run[static_cast<std::size_t>(e.IDClass - 1)]);
                out += " " + (named ? word(run[static_cast<std::size_t>(e.IDClass - 1)])
                                    : std::to_string(e.IDClass));
            }
            out += "\n";
        }
        for (std::size_t g = 0; g < r.Groups.Count(); ++g) {
            const TStructurNation_1& group = r.Groups.Group(g);
            out += "    group " + groupNameOf(group.Key) + " {\n";
            for (const auto& p : group.Placements) {
                auto unit = UnitOf(p->IDClass);
                // A class the pack does not define: every value is printed against all-zero
                // defaults (building it back reports the missing class).
                TGPGObj_1 d;
                if (unit) {
                    d = placementDefaults(*unit);
                }
                std::string overrides;
                for (const PlacementField& f : placementFields()) {
                    std::string v;
                    // The kind tells which member pointer in f to use. The call to get() is needed
                    // because standard smart pointers offer no ->* operator. A Byte field of 5
                    // over a default of 3 gives "5"; equal values leave v empty and the field is
                    // dropped.
                    switch (f.kind) {
                        case PlacementField::Byte:
                            if (p.get()->*f.byteField != d.*f.byteField) {
                                v = std::to_string(p.get()->*f.byteField);
                            }
                            break;
                        case PlacementField::Integer:
                            if (p.get()->*f.intField != d.*f.intField) {
                                v = std::to_string(p.get()->*f.intField);
                            }
                            break;
                        case PlacementField::Real:
                            // Compared without tolerance, so a tiny departure from the default is
                            // still written.
                            if (p.get()->*f.realField != d.*f.realField) {
                                v = realText(p.get()->*f.realField);
                            }
                            break;
                        case PlacementField::Text:
                            if (p.get()->*f.textField != d.*f.textField) {
                                v = quote(p.get()->*f.textField);
                            }
                            break;
                        case PlacementField::Boolean:
                            if (p.get()->*f.boolField != d.*f.boolField) {
                                v = p.get()->*f.boolField ? "True" : "False";
                            }
                            break;
                    }
                    if (!v.empty()) {
                        overrides += std::string("            ") + f.name + " " + v + "\n";
                    }
                }
                // Without the class records the number is written, even if the name table has a
                // name for it.
                std::string cls = unit ? word(unit->name) : std::to_string(p->IDClass);
                out += "        place " + cls + " " + std::to_string(p->X) + " " + std::to_string(p->Y);
                out += overrides.empty() ? "\n" : " {\n" + overrides + "        }\n";
            }
            out += "    }\n";
        }
        return out + "}\n";
    }

    const ArchiveView& view_;
    std::function<std::string(const std::string&, const std::string&)> assetPath_;
    // Run 0 holds the unit names, 1 the map elements, 2 the cursors, 3 the effects and 4 the
    // interface classes.
    PixSetFile tables_;
    std::set<std::pair<std::string, std::string>> consumed_;
};

// Waves are told by their section, everything else by its content. The same function serves the
// statements and the file writing, so a statement and its file agree on the extension.
std::string extensionOf(const ArchiveView& view, const std::string& section, const std::string& item) {
    if (section == "Wav") {
        return ".wav";
    }
    std::string ext;
    pictureFileOfItem(view.Bytes(section, item), ext);
    return ext;
}

}  // namespace

std::string dumpItem(const ArchiveView& view, const std::string& section, const std::string& item) {
    Dumper d(view, [&view](const std::string& s, const std::string& i) {
        return "assets/" + s + "/" + i + extensionOf(view, s, i);
    });
    // Names are looked up as the game looks them up: without regard to letter case.
    std::string storedSection = section;
    std::string storedItem = item;
    // Where several stored names differ only in letter case, the first one returned is taken. With
    // no match the names stay as given and Item throws with them in its message.
    if (const auto stored = view.FindAnyCase(section, item); !stored.empty()) {
        storedSection = stored.front()->section;
        storedItem = stored.front()->item;
    }
    std::string text = d.Item(storedSection, storedItem);
    if (!text.empty() && text.back() != '\n') {
        text += '\n';
    }
    return text;
}

namespace {

// Section and item names become parts of paths, so each pair goes through checkFileName before the
// first file is written.
void checkFileNames(const ArchiveView& view) {
    for (const auto& e : view.Entries()) {
        checkFileName(e.section, e.item);
    }
}

// Writes below one folder, creating the folders on the way.
class FolderSink : public UnpackSink {
public:
    explicit FolderSink(fs::path root) : root_(std::move(root)) {}
    void Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) override {
        writeBinaryFile(root_ / relative, bytes);
    }

private:
    fs::path root_;
};

// Every file of the tree into the sink; the item names are already known to be file names.
void unpackTree(const ArchiveView& view, UnpackSink& sink) {
    // This must give the same path as the asset write in the last loop: statements name files by
    // this string, and a difference would leave them pointing at nothing.
    auto assetFile = [&](const std::string& s, const std::string& i) {
        return "assets/" + s + "/" + i + extensionOf(view, s, i);
    };
    Dumper d(view, assetFile);
    auto write = [&](const std::string& rel, const std::string& text) {
        sink.Write(rel, std::vector<std::uint8_t>(text.begin(), text.end()));
    };
    // Letters, digits, underscore and hyphen stay, any other byte becomes an underscore. An empty
    // name becomes "_" so that the file still has a stem.
    auto fileName = [](const std::string& s) {
        std::string out;
        for (char c : s) {
            out += (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-') ? c : '_';
        }
        return out.empty() ? std::string("_") : out;
    };
    // Names that differ only where a file name keeps '_' ("A.B", "A_B") get files of their own:
    // one file for both would keep only the second.
    std::set<std::string> sourceFiles;
    auto sourceFile = [&](const std::string& folder, const std::string& name) {
        const std::string base = folder + fileName(name);
        std::string file = base + ".zs";
        // The insert reports false for a path already given out, which moves on to the next
        // number. With "A.B" and then "A_B" in classes/, the files are A_B.zs and A_B_2.zs. The
        // set holds folder and name, so equal names in classes/ and scripts/ do not clash.
        for (int k = 2; !sourceFiles.insert(file).second; ++k) {
            file = base + "_" + std::to_string(k) + ".zs";
        }
        return file;
    };
    // Items already expressed by a statement. The last loop writes a statement for each entry not
    // in here, so a forgotten mark would describe an item twice.
    std::set<std::pair<std::string, std::string>> done;
    auto mark = [&](const std::string& s, const std::string& i) { done.insert({s, i}); };

    std::vector<std::string> texts;
    for (const std::string& key : view.ItemsOf("Strings")) {
        if (key == "PixSetGP") {
            write("names.zs", d.Names());
        } else if (key == "ListWave") {
            write("sounds.zs", d.Item("Strings", key));
        } else if (key == "MIDI_List" || key == "Script_Interface") {
            write(key == "MIDI_List" ? "music.zs" : "hud.zs", d.Item("Strings", key));
        } else {
            // Plain texts are held back so that TextItems can group them by language in one file.
            // The continue skips the mark, which is made once that file is written.
            texts.push_back(key);
            continue;
        }
        mark("Strings", key);
    }
    if (!texts.empty()) {
        write("strings.zs", d.TextItems(texts));
        for (const auto& k : texts) {
            mark("Strings", k);
        }
    }
    if (!view.ItemsOf("Default").empty()) {
        write("defaults.zs", d.Defaults(view.ItemsOf("Default")));
        for (const auto& k : view.ItemsOf("Default")) {
            mark("Default", k);
        }
    }
    if (view.Find("Subjects", "Subject")) {
        auto [pack, levels] = d.LevelStream();
        write("pack.zs", pack);
        for (std::size_t i = 0; i < levels.size(); ++i) {
            char name[32];
            // Numbered from 1 with leading zeros, so the first level is levels/0001.zs.
            // loadContentTree sorts sources by path, and without the zeros 10 would come before 2.
            std::snprintf(name, sizeof name, "levels/%04zu.zs", i + 1);
            write(name, levels[i]);
        }
        mark("Subjects", "Subject");
    }
    if (view.Find("Forms", "GPInterface")) {
        auto forms = d.FormTexts();
        for (std::size_t i = 0; i < forms.size(); ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "forms/%04zu.zs", i + 1);
            write(name, forms[i]);
        }
        mark("Forms", "GPInterface");
    }
    // When the records fit the notation, the section's entries are marked here. Otherwise they
    // stay unmarked and the last loop writes them as files with a statement each.
    if (auto c = d.Config()) {
        write("config.zs", *c);
        for (const auto& e : view.Entries()) {
            if (e.section == "Cfg") {
                mark("Cfg", e.item);
            }
        }
    }
    std::set<std::string> classes;
    for (const char* s : {"Classes_Unit", "GeneralObject_Unit"}) {
        for (const auto& n : view.ItemsOf(s)) {
            classes.insert(n);
        }
    }
    for (const std::string& n : classes) {
        write(sourceFile("classes/", n), d.UnitClassOf(n));
        mark("Classes_Unit", n);
        mark("GeneralObject_Unit", n);
        // Marked whether the pictures exist or not; surplus marks have no effect, since done is
        // only asked about existing entries.
        for (std::string_view st : kStateNames) {
            mark("BMP_Unit", n + "_" + std::string(st));
        }
    }
    struct Single {
        const char* keyword;
        const char* section;
        const char* pictures;
        int table;
        const char* file;
    };
    // Keywords, picture sections and table numbers repeat those in Dispatch and must change
    // together with them, or a single dump and the unpacked tree would differ.
    for (const Single& s : {Single{"cursor", "Cursors", "BMP_Cursors", 2, "cursors.zs"},
                            Single{"effect", "Classes_Effects", "BMP_Effects", 3, "effects.zs"},
                            Single{"interface", "Classes_Interface", "BMP_Interface", 4, "interfaces.zs"},
                            Single{"element", "Classes_MapElement", "BMP_MapElement", 1, "elements.zs"},
                            Single{"weapon", "Classes_Weapons", "", -1, "weapons.zs"}}) {
        std::string text;
        for (const auto& n : view.ItemsOf(s.section)) {
            text += d.Single(s.keyword, s.section, n, s.pictures, s.table) + "\n";
            mark(s.section, n);
        }
        if (!text.empty()) {
            write(s.file, text);
        }
    }
    // This has to come after the loop above, because Single records its pictures only while it
    // runs.
    for (const auto& c : d.Consumed()) {
        mark(c.first, c.second);
    }
    for (const auto& n : view.ItemsOf("Code_Unit")) {
        write(sourceFile("scripts/", n), d.Script(n));
        mark("Code_Unit", n);
    }
    std::string rest;
    for (const auto& e : view.Entries()) {
        // Asset entries are written even when marked, since the statements that cover them just
        // name the file. Other entries get a file only if no statement covers them.
        bool isAsset = e.section.rfind("BMP", 0) == 0 || e.section == "PreView_Level" || e.section == "Wav";
        if (isAsset || !done.count({e.section, e.item})) {
            std::string ext = extensionOf(view, e.section, e.item);
            std::vector<std::uint8_t> b = view.Bytes(e);
            if (ext == ".bmp" || ext == ".jpg") {
                b = pictureFileOfItem(b, ext);
            } else if (ext == ".wav" && b.size() >= 8) {
                // A RIFF header keeps at offset 4 the number of bytes that follow its first eight,
                // so a value of 36 means a file of 44 bytes; anything behind that is cut off. If
                // the header claims more than the item holds, the bytes are left alone. The size
                // test above makes the four-byte read possible.
                std::size_t riff = static_cast<std::size_t>(u32At(b, 4)) + 8;
                if (riff <= b.size()) {
                    b.resize(riff);
                }
            }
            sink.Write("assets/" + e.section + "/" + e.item + ext, b);
        }
        if (!done.count({e.section, e.item})) {
            rest += d.Item(e.section, e.item);
        }
    }
    if (!rest.empty()) {
        write("items.zs", rest);
    }
}

}  // namespace

void unpackArchive(const ArchiveView& view, UnpackSink& sink) {
    checkFileNames(view);
    unpackTree(view, sink);
}

void unpackArchive(const ArchiveView& view, const fs::path& dir) {
    checkFileNames(view);
    // The folder takes the archive's full name, extension included, because loadContentTree
    // recognises archive folders by it.
    fs::path root = dir / view.Path().filename();
    fs::create_directories(root);
    FolderSink sink(root);
    unpackTree(view, sink);
    // The tunes lie in a MIDI folder beside the archive, not inside it, so they cannot come from
    // the view. The version that writes to a sink leaves them out.
    fs::path midi = view.Path().parent_path() / "MIDI";
    if (fs::is_directory(midi)) {
        std::string loose;
        std::vector<fs::path> files;
        for (const auto& f : fs::directory_iterator(midi)) {
            files.push_back(f.path());
        }
        std::sort(files.begin(), files.end());
        // The tunes are copied beside the source, so the unpacked tree builds wherever it is moved.
        fs::create_directories(dir / "MIDI");
        for (const auto& f : files) {
            fs::copy_file(f, dir / "MIDI" / f.filename(), fs::copy_options::overwrite_existing);
            loose +=
                "midi " + quote(f.filename().string()) + " " + quote("MIDI/" + f.filename().string()) + "\n";
        }
        std::vector<std::uint8_t> bytes(loose.begin(), loose.end());
        // loose.zs goes into dir itself and not into the archive's folder, because loadContentTree
        // takes .zs files directly in the root as loose ones.
        writeBinaryFile(dir / "loose.zs", bytes);
    }
}

}  // namespace zorbrix::pack
