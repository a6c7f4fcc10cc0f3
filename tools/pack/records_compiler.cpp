// Content-archive records: the sound list, the menus' interface stream and the name tables.
#include <algorithm>
#include <cctype>
#include <limits>

#include "engine/script/code_unit_io.h"
#include "engine/stream/config_records.h"
#include "engine/stream/interface_classes.h"
#include "engine/stream/interface_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/sound_list.h"
#include "gui/interfaces_stream_handlers.h"
#include "platform/text/codepage.h"
#include "tools/pack/compile_context.h"

namespace zorbrix::pack {

namespace {

// The 32-bit limits are kept as 64-bit values, so that a number is compared with them before it is
// narrowed.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();

// The position of a name here is its index in SoundList::bases, so the order must not change.
const char* const kSoundGroups[kSoundGroupCount] = {"paddles", "bricks", "monsters", "prizes",
                                                    "balls",   "shots",  "widgets"};

// Gives the key under which widget and form names are compared without regard to case. The lambda
// takes unsigned char because std::tolower is undefined for negative values.
std::string lowerAscii(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Keeps the place of use with the name, so that a missing picture can be reported there after all
// forms are read.
struct PictureUse {
    std::string name;
    SourceLocation at;
};

// Turns statement trees into widget trees. Mistakes go to the diagnostics and reading continues,
// so one run can show many of them. One reader serves all forms and gathers their picture names
// for a single check at the end.
class FormReader {
public:
    explicit FormReader(CompileContext& ctx) : ctx_(ctx) {}

    // A widget statement: "TGPButton NAME {" (the form itself also as "form NAME {").
    bool Read(const Node& n, const std::string& className, InterfaceWidget& w, platform::CodePage page) {
        // Read returns false only for an unknown class or a wrong count of names. Bad properties
        // and children are reported but still give true, so the caller must look at the
        // diagnostics before it writes the result.
        const WidgetClassSpec* spec = FindWidgetClass(className);
        if (!spec) {
            ctx_.diag.Error(n.at, "the interface stream knows no widget class \"" + className + "\"");
            return false;
        }
        ArgReader a(n, ctx_.diag);
        if (!a.ExpectCount(1, 1)) {
            return false;
        }
        w.className = className;
        w.Set(PropertySetting::Text("Name", n.args[0].text));
        // Names need to be unique only among the direct children of one widget: "Start" and
        // "start" clash side by side, but not under different parents.
        std::map<std::string, SourceLocation> childNames;
        std::set<std::string> given;
        for (const Node& c : n.children) {
            // Any statement whose key begins with TGP is taken as a nested widget, and the rest as
            // properties. Children inherit the code page of their form.
            if (c.key.rfind("TGP", 0) == 0) {
                InterfaceWidget child;
                if (!Read(c, c.key, child, page)) {
                    continue;
                }
                std::string key = lowerAscii(child.Name());
                // emplace leaves an existing entry alone, so on a clash the iterator gives the
                // location of the first widget for the message. The second one is dropped with all
                // it contains.
                auto [it, fresh] = childNames.emplace(key, c.at);
                if (!fresh) {
                    ctx_.diag.Error(c.at, "a widget named \"" + child.Name() + "\" already exists in \"" +
                                              n.args[0].text + "\" (" + it->second.Text() + ")");
                    continue;
                }
                w.children.push_back(std::move(child));
                continue;
            }
            if (c.key == "Name") {
                ctx_.diag.Error(c.at, "the widget's name is given after its class");
                continue;
            }
            const PropertySpec* p = spec->Find(c.key);
            if (!p) {
                ctx_.diag.Error(c.at, className + " has no property \"" + c.key + "\"");
                continue;
            }
            // The key is recorded before its value is checked, so a repeat is an error even when
            // the first value was refused.
            if (!given.insert(c.key).second) {
                ctx_.diag.Error(c.at, "property " + c.key + " is given twice");
                continue;
            }
            SetProperty(c, *p, w, page);
        }
        return true;
    }

    const std::vector<PictureUse>& Pictures() const { return pictures_; }

private:
    // Checks the single argument against the kind of the property and stores it in the matching
    // form. A value that fails is reported and the property is left unset.
    void SetProperty(const Node& c, const PropertySpec& p, InterfaceWidget& w, platform::CodePage page) {
        ArgReader a(c, ctx_.diag);
        if (!a.ExpectCount(1, 1)) {
            return;
        }
        const std::string& v = c.args[0].text;
        switch (p.kind) {
            case PropertyKind::Event:
                // Handlers are checked in two steps, first that the name is published and then
                // that its arguments suit the event, so each mistake gets its own message.
                if (PublishedHandlerName(v).empty()) {
                    ctx_.diag.Error(c.at, "\"" + v + "\" is not a handler the game publishes (" + c.key +
                                              " would stay unbound)");
                    return;
                }
                if (HandlerShapeOf(PublishedHandlerName(v)) != EventShapeOf(c.key)) {
                    ctx_.diag.Error(c.at, "handler \"" + v + "\" does not take the arguments of " + c.key +
                                              " (it would stay unbound)");
                    return;
                }
                w.Bind(c.key, v);
                return;
            case PropertyKind::Integer: {
                auto i = a.Integer(0, kIntMin, kIntMax);
                if (!i) {
                    return;
                }
                // The number already fits 32 bits here, which makes the cast exact; the property
                // itself may be narrower.
                if (!FitsWidth(static_cast<std::int32_t>(*i), p.width)) {
                    ctx_.diag.Error(c.at, c.key + " value " + v + " does not fit the property");
                    return;
                }
                w.Set(PropertySetting::Integer(c.key, static_cast<std::int32_t>(*i)));
                return;
            }
            case PropertyKind::Enumeration: {
                // A negative ordinal means the name is unknown. The message then lists the
                // accepted names, to spare the reader a search.
                std::int32_t ord = EnumOrdinal(p.enumType, v);
                if (ord < 0) {
                    std::string names;
                    for (std::string_view e : EnumValueNames(p.enumType)) {
                        names += (names.empty() ? "" : ", ") + std::string(e);
                    }
                    ctx_.diag.Error(c.at, "\"" + v + "\" is not a value of " + c.key + " (" + names + ")");
                    return;
                }
                w.Set(PropertySetting::Ordinal(c.key, ord));
                return;
            }
            case PropertyKind::Float: {
                if (auto r = a.Real(0)) {
                    w.Set(PropertySetting::Real(c.key, *r));
                }
                return;
            }
            case PropertyKind::Text: {
                // The stream gets the bytes of the form's code page, not the source text, so a
                // character the page lacks must be an error here.
                auto e = platform::encodeToCodePage(v, page);
                if (!e.Ok()) {
                    ctx_.diag.Error(c.at, "text \"" + v + "\" cannot be written in code page " +
                                              std::to_string(static_cast<int>(page)));
                    return;
                }
                w.Set(PropertySetting::Text(c.key, e.bytes));
                // These properties name pictures. The name is noted as written in the source, and
                // an empty one means no picture, so it is not looked up later.
                if ((c.key == "Paint" || c.key == "ColPaint" || c.key == "RowPaint") && !v.empty()) {
                    pictures_.push_back({v, c.at});
                }
                return;
            }
            case PropertyKind::Object:
                ctx_.diag.Error(c.at, c.key + " is not set in the data; use FontName and FontSize");
                return;
        }
    }

    CompileContext& ctx_;
    // Grows over all Read calls and is not cleared between forms.
    std::vector<PictureUse> pictures_;
};

// Slide shows name their pictures Paint + "0" ... Paint + (CountSlide - 1).
void slideShowPictures(const InterfaceWidget& w, const Node& n, std::vector<PictureUse>& out) {
    // Goes through the whole tree, since a slide show may sit at any depth. Widgets keep no source
    // location, so each use is given that of the form.
    for (std::size_t i = 0; i < w.children.size(); ++i) {
        slideShowPictures(w.children[i], n, out);
    }
    if (w.className == "TGPSlideShow") {
        auto paint = w.Text("Paint");
        auto count = w.Integer("CountSlide");
        if (paint && !paint->empty() && count) {
            // With Paint "Intro" and CountSlide 3 this adds Intro0, Intro1 and Intro2. The limit
            // of 1000 stops a huge count from filling the list, and a count of 0 or less adds
            // nothing.
            for (std::int32_t k = 0; k < *count && k < 1000; ++k) {
                out.push_back({*paint + std::to_string(k), n.at});
            }
        }
    }
}

}  // namespace

// Compiles the first sound list and reports each further one. Base statements set the start number
// of a group, and line statements append names in source order. Unlike the forms, the item is
// added even when statements were refused.
void compileSoundList(CompileContext& ctx, const std::vector<Statement>& lists) {
    if (lists.empty()) {
        return;
    }
    for (std::size_t i = 1; i < lists.size(); ++i) {
        ctx.diag.Error(lists[i].node->at, "the sound list is already given at " + lists[0].node->at.Text());
    }
    const Node& n = *lists[0].node;
    SoundList list;
    for (const Node& c : n.children) {
        ArgReader a(c, ctx.diag);
        if (c.key == "base") {
            if (!a.ExpectCount(2, 2)) {
                continue;
            }
            int group = -1;
            // An unknown name leaves group at -1, which is caught before it can serve as an index.
            for (std::size_t g = 0; g < kSoundGroupCount; ++g) {
                if (c.args[0].text == kSoundGroups[g]) {
                    group = static_cast<int>(g);
                }
            }
            if (group < 0) {
                ctx.diag.Error(
                    c.at,
                    "\"" + c.args[0].text +
                        "\" is not a sound group (paddles, bricks, monsters, prizes, balls, shots, widgets)");
                continue;
            }
            // A second base for the same group replaces the first.
            if (auto v = a.Integer(1, kIntMin, kIntMax)) {
                list.bases[static_cast<std::size_t>(group)] = static_cast<std::int32_t>(*v);
            }
        } else if (c.key == "line") {
            if (!a.ExpectCount(1, 1)) {
                continue;
            }
            const std::string& name = c.args[0].text;
            // The size of the list before the push is the number of this line, counted from 0. A
            // line without its item is reported but still added, so that the numbers of the lines
            // after it do not shift.
            if (!ctx.items.Has("Wav", name)) {
                ctx.diag.Error(c.at, "sound line " + std::to_string(list.names.size()) + " \"" + name +
                                         "\" has no \"Wav\" item");
            }
            list.names.push_back(name);
        } else {
            ctx.diag.Error(c.at, "a sound list holds base and line statements, not \"" + c.key + "\"");
        }
    }
    // Published in the context for other steps, whether or not writing the item succeeds.
    ctx.soundLines = list.names;
    try {
        ctx.items.Add("Strings", "ListWave", WriteSoundList(list), n.at, ctx.diag);
    } catch (const std::exception& e) {
        ctx.diag.Error(n.at, e.what());
    }
}

// Reads each form into one stream, checks all picture names together, and adds the item only if no
// error stands. The BMP items must already be in ctx.items when this runs, or their uses are
// reported as missing.
void compileForms(CompileContext& ctx, const std::vector<Statement>& forms) {
    if (forms.empty()) {
        return;
    }
    InterfaceStream stream;
    FormReader reader(ctx);
    std::map<std::string, SourceLocation> names;
    std::vector<PictureUse> slideShows;
    for (const Statement& st : forms) {
        const Node& n = *st.node;
        // Set anew for each form, so a CodePage statement does not carry over to the next one.
        platform::CodePage page = platform::CodePage::Western;
        // The reader would refuse CodePage as an unknown property, so it gets a copy of the form
        // without it. Taking it out beforehand also lets the statement stand anywhere in the form
        // and still apply to all its texts.
        Node body = n;
        body.children.clear();
        for (const Node& c : n.children) {
            if (c.key == "CodePage") {
                ArgReader a(c, ctx.diag);
                // A wrong count or a number outside 0 to 65535 leaves v empty, and the form is
                // read on as Western.
                auto v = a.ExpectCount(1, 1) ? a.Integer(0, 0, 65535) : std::nullopt;
                if (v && *v == 1251) {
                    page = platform::CodePage::Cyrillic;
                } else if (v && *v == 1250) {
                    page = platform::CodePage::CentralEuropean;
                } else if (v && *v != 1252) {
                    ctx.diag.Error(c.at,
                                   "code page " + std::to_string(*v) + " is not one of 1250, 1251, 1252");
                }
            } else {
                body.children.push_back(c);
            }
        }
        InterfaceWidget form;
        if (!reader.Read(body, n.key == "form" ? "TGPForm" : n.key, form, page)) {
            continue;
        }
        // Form names share one set over all statements, compared in lower case. The first form
        // keeps the name and a later one is left out of the stream.
        auto [it, fresh] = names.emplace(lowerAscii(form.Name()), n.at);
        if (!fresh) {
            ctx.diag.Error(n.at,
                           "a form named \"" + form.Name() + "\" already exists (" + it->second.Text() + ")");
            continue;
        }
        // Must come before the move below, which empties form. It also has to wait until the form
        // is read whole, because Paint and CountSlide may come in either order.
        slideShowPictures(form, n, slideShows);
        stream.widgets.push_back(std::move(form));
    }
    std::vector<PictureUse> all = reader.Pictures();
    all.insert(all.end(), slideShows.begin(), slideShows.end());
    for (const PictureUse& p : all) {
        if (!ctx.items.Has("BMP", p.name)) {
            ctx.diag.Error(p.at, "picture \"" + p.name + "\" does not exist in section BMP");
        }
    }
    // The diagnostics are shared through the context, so errors from earlier steps also hold the
    // stream back.
    if (!ctx.diag.Ok()) {
        return;
    }
    try {
        ctx.items.Add("Forms", "GPInterface", WriteInterfaceStream(stream), forms.front().node->at, ctx.diag);
    } catch (const std::exception& e) {
        ctx.diag.Error(forms.front().node->at, e.what());
    }
}

// Writes each name table as a run of names without gaps, from id 1 up to the highest id in use.
// Without any names no item is added.
void compileNameTables(CompileContext& ctx) {
    if (!ctx.tables.Any()) {
        return;
    }
    PixSetFile file;
    for (int t = 0; t < kNameTableCount; ++t) {
        const auto& names = ctx.tables.names[t];
        if (names.empty()) {
            continue;
        }
        // The map is sorted by id, so its last entry has the highest one.
        std::int32_t last = names.rbegin()->first;
        // Entries take their index by position, so unused ids below the last need a name too;
        // no item carries these names, so they load nothing.
        for (std::int32_t id = 1; id <= last; ++id) {
            auto it = names.find(id);
            file.runs[static_cast<std::size_t>(t)].push_back(
                it != names.end() ? it->second
                                  : "Unused_" + std::string(nameTableKeyword(t)) + "_" + std::to_string(id));
        }
    }
    try {
        ctx.items.Add("Strings", "PixSetGP", WritePixSet(file), SourceLocation{ctx.source.fileName, 0},
                      ctx.diag);
    } catch (const std::exception& e) {
        ctx.diag.Error(ctx.source.fileName + ": name tables: " + e.what());
    }
}

// Starts from the default options and keys and lets the statements change single values, so
// whatever the source leaves out keeps its default. The items are written after all statements are
// read.
void compileConfig(CompileContext& ctx, const std::vector<Statement>& configs) {
    if (configs.empty()) {
        return;
    }
    for (std::size_t i = 1; i < configs.size(); ++i) {
        ctx.diag.Error(configs[i].node->at,
                       "the configuration is already given at " + configs[0].node->at.Text());
    }
    const Node& n = *configs[0].node;
    TGameOptions options;
    TKeyAssignTable keys = TKeyAssignTable::Defaults();
    std::map<std::int32_t, std::array<std::int32_t, 4>> msgPos;
    struct Flag {
        const char* name;
        bool TGameOptions::*field;
    };
    // Each entry ties a statement name to a member of TGameOptions; a further on/off option needs
    // only a line here.
    static const Flag flags[] = {{"KeyboardEnabled", &TGameOptions::KeyboardEnabled},
                                 {"MouseControl", &TGameOptions::MouseControl},
                                 {"JoystickEnabled", &TGameOptions::JoystickEnabled},
                                 {"SoundOn", &TGameOptions::SoundOn},
                                 {"MusicOn", &TGameOptions::MusicOn}};
    for (const Node& c : n.children) {
        ArgReader a(c, ctx.diag);
        bool done = false;
        for (const Flag& f : flags) {
            if (c.key == f.name) {
                done = true;
                if (a.ExpectCount(1, 1)) {
                    if (auto b = a.Boolean(0)) {
                        options.*f.field = *b;
                    }
                }
            }
        }
        // A flag statement ends here even when its value was bad; otherwise it would also be
        // reported as unknown.
        if (done) {
            continue;
        }
        if (c.key == "SoundVolume" || c.key == "MusicVolume") {
            if (!a.ExpectCount(1, 1)) {
                continue;
            }
            // The two volumes have different ranges: sound runs from -20000 to 0, music from 0 to
            // 65535.
            auto v = c.key == "SoundVolume" ? a.Integer(0, -20000, 0) : a.Integer(0, 0, 65535);
            if (v) {
                (c.key == "SoundVolume" ? options.SoundVolume : options.MusicVolume) =
                    static_cast<std::int32_t>(*v);
            }
        } else if (c.key == "key") {
            // key STATE CODE [CODE CODE]: the keyboard keys of one input state
            if (!a.ExpectCount(2, 1 + kKeysPerState)) {
                continue;
            }
            auto state = a.Integer(0, 0, static_cast<std::int64_t>(kInputStateCount) - 1);
            if (!state) {
                continue;
            }
            // Argument 0 is the state, so the code in argument k goes to slot k - 1; the count
            // check above keeps that below kKeysPerState. "key 2 65" changes only the first slot
            // of state 2, and its other slots keep their defaults.
            for (std::size_t k = 1; k < c.args.size(); ++k) {
                if (auto code = a.Integer(k, 0, 255)) {
                    keys.Codes[static_cast<std::size_t>(*state)][k - 1] = static_cast<std::int32_t>(*code);
                }
            }
        } else if (c.key == "MsgPos") {
            // MsgPos TAG LEFT TOP WIDTH HEIGHT: a control of the windowed message box
            if (!a.ExpectCount(5, 5)) {
                continue;
            }
            auto tag = a.Integer(0, 0, 12);
            std::array<std::int32_t, 4> r{};
            bool ok = tag.has_value();
            // The loop goes on after a bad number so that all four are checked, but the rectangle
            // is stored only if the tag and every number are good. A repeated tag replaces the
            // earlier rectangle.
            for (std::size_t k = 0; k < 4; ++k) {
                auto v = a.Integer(k + 1, kIntMin, kIntMax);
                ok = ok && v;
                r[k] = v ? static_cast<std::int32_t>(*v) : 0;
            }
            if (ok) {
                msgPos[static_cast<std::int32_t>(*tag)] = r;
            }
        } else {
            ctx.diag.Error(c.at, "unknown statement \"" + c.key + "\" in the configuration");
        }
    }
    // Tested after the loop, because any key statement may have changed state 7.
    if (keys.FirstKey(7) != 119) {
        ctx.diag.Error(
            n.at, "input state 7 must keep F8 (119): the game replaces any other key table by the defaults");
    }
    // The default set decides which items exist. Two of them get the bytes built from the source,
    // and the others are added with their default content.
    for (auto& [name, bytes] : DefaultConfigItems()) {
        if (name == kGameOptionsItem) {
            auto body = options.Write();
            bytes = ConfigItemBytes(body);
        } else if (name == kKeyAssignItem) {
            auto body = keys.Write();
            bytes = ConfigItemBytes(body);
        }
        ctx.items.Add(std::string(kConfigSection), name, bytes, n.at, ctx.diag);
    }
    // The item exists only if at least one position was given. It then holds 13 tags of four
    // 32-bit numbers, 208 bytes, with zeros for tags not mentioned, since a reader can find a tag
    // only by its position.
    if (!msgPos.empty()) {
        ByteWriter w;
        for (std::int32_t tag = 0; tag < 13; ++tag) {
            auto it = msgPos.find(tag);
            for (std::size_t k = 0; k < 4; ++k) {
                w.I32(it != msgPos.end() ? it->second[k] : 0);
            }
        }
        ctx.items.Add(std::string(kConfigSection), "MsgPos", w.Take(), n.at, ctx.diag);
    }
}

}  // namespace zorbrix::pack

namespace zorbrix::pack {

namespace {

// The weapon list is read one decimal number per line, at most 256 of them.
void checkWeaponList(CompileContext& ctx, const std::string& list, const SourceLocation& at) {
    // An empty list is valid and means there is nothing to check.
    if (list.empty()) {
        return;
    }
    std::size_t lines = 0, pos = 0;
    while (pos <= list.size()) {
        std::size_t end = list.find_first_of("\r\n", pos);
        std::string line = list.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        ++lines;
        auto v = parseInteger(line);
        // The characters $, x and X are refused separately, so a hexadecimal number is an error
        // even if parseInteger can read it. The first bad line ends the check.
        if (!v || line.find_first_of("$xX") != std::string::npos || *v < kIntMin || *v > kIntMax) {
            ctx.diag.Error(at, "IDWeapon line \"" + line + "\" is not a decimal integer");
            return;
        }
        if (end == std::string::npos) {
            break;
        }
        // A CR LF pair counts as one line break, and a lone CR or LF as one too. In "5\r\n7" the
        // break is at 1, so the next line starts at 3; stepping by 1 would give an empty line
        // between the numbers.
        pos = end + ((list.compare(end, 2, "\r\n") == 0) ? 2 : 1);
    }
    if (lines > 256) {
        ctx.diag.Error(at,
                       "IDWeapon holds " + std::to_string(lines) + " lines; the weapon list has 256 entries");
    }
}

}  // namespace

// Looks for names that point to nothing, so it has to run after the units, scripts and sounds are
// in the context. It only reports and changes no item.
void checkReferences(CompileContext& ctx) {
    for (const auto& [name, unit] : ctx.units) {
        const TGPGeneralObject& d = unit.definition;
        checkWeaponList(ctx, d.IDWeapon, unit.at);
        // A script is required only if the class processes events and names one; a name on a class
        // that does not process events is not checked.
        if (d.ProcessingEvents && !d.MDName.empty()) {
            std::string entry = codeUnitEntryName(d.MDName);
            if (!ctx.items.Has("Code_Unit", entry)) {
                ctx.diag.Error(unit.at, "class " + name + " runs script \"" + d.MDName +
                                            "\", but there is no script " + entry);
            }
        }
    }
    if (ctx.IsPack() && ctx.contentSoundLines) {
        // while a game runs every sound comes from the pack, menu sounds included
        std::set<std::string> missing;
        // Missing names are gathered in a set first, so a sound listed on several lines is
        // reported once, and the messages come in sorted order.
        for (const std::string& line : *ctx.contentSoundLines) {
            if (!ctx.items.Has("Wav", line)) {
                missing.insert(line);
            }
        }
        for (const std::string& line : missing) {
            ctx.diag.Error(ctx.source.fileName + ": the content archive's sound \"" + line +
                           "\" has no \"Wav\" item in this pack");
        }
    }
}

}  // namespace zorbrix::pack
