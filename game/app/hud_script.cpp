/*
 * Builds the widgets of a status panel from the text lines of a pack's script. BuildScriptedPanel
 * draws the lines for its panel out of a shared list with TakeScriptLine, cuts values out of each
 * with ScriptValue and turns them into numbers, field types, alignments and field variables. A
 * line is searched for keys and class names, not parsed as a statement, so the order of its parts
 * hardly matters. Lines that belong to other panels stay in the list for later calls.
 */
#include "game/app/hud_script.h"

#include <charconv>
#include <optional>

#include "engine/stream/data_fields.h"
#include "gui/gp_hud.h"

namespace zorbrix {

namespace {

// The whole text must be one number in range: "12" and "-1" pass, while "", "12 " and "+12" give
// nullopt.
std::optional<std::int32_t> Integer(std::string_view text) {
    std::int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// A line without a type counts as an integer field. An unknown name gives nullopt, which makes the
// caller leave out icons and counts.
std::optional<TGPFieldType> FieldType(const std::string& name) {
    if (name.empty() || name == "ftInteger") {
        return TGPFieldType::ftInteger;
    }
    if (name == "ftNo") {
        return TGPFieldType::ftNo;
    }
    if (name == "ftArray") {
        return TGPFieldType::ftArray;
    }
    return std::nullopt;
}

std::optional<TGPAlignment> Alignment(const std::string& name) {
    if (name == "gaNo") {
        return gaNo;
    }
    if (name == "gaLeftJustify") {
        return gaLeftJustify;
    }
    if (name == "gaRightJustify") {
        return gaRightJustify;
    }
    if (name == "gaCenter") {
        return gaCenter;
    }
    return std::nullopt;
}

// The game-wide field variable a script names, among the ones the widget kind accepts.
TGPField** FieldVariable(const std::string& name, std::initializer_list<const char*> accepted) {
    TGPFieldVariables& f = GameFields();
    // The list is a filter: a known name that the widget kind does not accept gives null as well,
    // such as "fd_Life" for a data text.
    for (const char* a : accepted) {
        if (name != a) {
            continue;
        }
        if (name == "fd_Level") {
            return &f.fd_Level;
        }
        if (name == "fd_Count") {
            return &f.fd_Count;
        }
        if (name == "fd_FPS") {
            return &f.fd_FPS;
        }
        if (name == "fd_Difficulty") {
            return &f.fd_Difficulty;
        }
        if (name == "fd_Life") {
            return &f.fd_Life;
        }
        if (name == "fd_Prizes") {
            return &f.fd_Prizes;
        }
        if (name == "fd_Count_1") {
            return &f.fd_Count_1;
        }
    }
    return nullptr;
}

// "Correspondence=[23, x, 25]" gives {23, 25}: an item that is not a number is left out and the
// later ones move up. A missing word or bracket gives an empty list.
std::vector<std::int32_t> IconClasses(std::string_view line) {
    std::vector<std::int32_t> classes;
    const std::size_t at = line.find("Correspondence");
    if (at == std::string_view::npos) {
        return classes;
    }
    const std::size_t open = line.find('[', at);
    // Without an opening bracket close becomes npos too, so the one test below covers both
    // brackets.
    const std::size_t close = open == std::string_view::npos ? open : line.find(']', open);
    if (close == std::string_view::npos) {
        return classes;
    }
    std::string_view list = line.substr(open + 1, close - open - 1);
    while (!list.empty()) {
        const std::size_t comma = list.find(',');
        std::string_view item = list.substr(0, comma);
        // Blanks have to go first, because Integer refuses them.
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        if (const auto v = Integer(item)) {
            classes.push_back(*v);
        }
        if (comma == std::string_view::npos) {
            break;
        }
        list.remove_prefix(comma + 1);
    }
    return classes;
}

}  // namespace

// The key carries its "=", so the value starts right behind it: "Top=" in "Top=122, ..." gives
// "122". The end marks are tried in turn over the whole rest, so a comma further on wins over a
// nearer ")" or ";". A missing key and an empty value both give an empty string, and blanks are
// kept.
std::string ScriptValue(std::string_view line, std::string_view key) {
    const std::size_t at = line.find(key);
    if (at == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = line.substr(at + key.size());
    for (char end : {',', ')', ';'}) {
        const std::size_t stop = rest.find(end);
        if (stop != std::string_view::npos) {
            return std::string(rest.substr(0, stop));
        }
    }
    return std::string(rest);
}

// Moves the first matching line out of the list, so no line is used twice and the others keep
// their order. Lines that start with ";" are passed over and stay. A line without a valid owner
// counts as -1 and so matches no panel with another class. The return right after erase matters,
// as the iterator is no longer valid.
bool TakeScriptLine(std::vector<std::string>& lines, std::int32_t panelClass, std::string& line) {
    for (auto it = lines.begin(); it != lines.end(); ++it) {
        if (!it->empty() && it->front() == ';') {
            continue;
        }
        if (Integer(ScriptValue(*it, "OwnerClass=")).value_or(-1) == panelClass) {
            line = std::move(*it);
            lines.erase(it);
            return true;
        }
    }
    return false;
}

// The loop ends because each pass removes a line. A line without a valid IDClass is dropped with
// no report, and so is one whose widget name or field is not accepted.
void BuildScriptedPanel(TGPStructure& panel, std::int32_t panelClass, std::vector<std::string>& lines,
                        const std::string& playerName,
                        const std::function<void(std::string_view, std::string_view)>& report) {
    std::string line;
    while (TakeScriptLine(lines, panelClass, line)) {
        const std::optional<std::int32_t> id = Integer(ScriptValue(line, "IDClass="));
        if (!id) {
            continue;
        }
        // A missing key leaves the widget's own value and is no error; a value that is not a
        // number leaves it too, but is reported.
        auto integer = [&](const char* key, auto& target) {
            const std::string text = ScriptValue(line, key);
            if (text.empty()) {
                return;
            }
            if (const auto v = Integer(text)) {
                target = static_cast<std::remove_reference_t<decltype(target)>>(*v);
            } else if (report) {
                report("Script_Interface", "'" + text + "' is not a valid integer value");
            }
        };
        auto place = [&](TGPInterface& w) {
            integer("Left=", w.Left);
            integer("Top=", w.Top);
        };
        auto flag = [&](TGPInterface& w) {
            const std::string v = ScriptValue(line, "FlagChange=");
            if (v == "True" || v == "False") {
                w.FlagChange = v == "True";
            }
        };
        auto text = [&](TGPText& t) {
            place(t);
            integer("PatternWidth=", t.PatternWidth);
            integer("PatternHeight=", t.PatternHeight);
            if (t.Font) {
                integer("Font.Size=", t.Font->Size);
            }
            if (const auto a = Alignment(ScriptValue(line, "Alignment="))) {
                t.Alignment = *a;
            }
        };
        const std::string field = ScriptValue(line, "Field=");
        const std::optional<TGPFieldType> type = FieldType(ScriptValue(line, "Type="));
        // The ".Create" names do not contain one another, so a data text line does not match
        // "TGPText.Create", nor a count array line "TGPCount.Create".
        if (line.find("TGPDataText.Create") != std::string::npos) {
            if (TGPField** v = FieldVariable(field, {"fd_Level", "fd_Count", "fd_FPS"})) {
                auto& w = CreateHudWidget<TGPDataText>(&panel, v, TGPFieldType::ftInteger, *id);
                text(w);
                // ScriptValue cuts at a comma, so a format cannot contain one.
                w.TxtFormat = ScriptValue(line, "TxtFormat=");
                integer("Offset=", w.Offset);
            }
        }
        if (line.find("TGPText.Create") != std::string::npos) {
            auto& w = CreateHudWidget<TGPText>(&panel, *id);
            text(w);
            // Only the presence of a value counts: "UserName=False" also shows the player's name.
            if (!ScriptValue(line, "UserName=").empty()) {
                w.Text = playerName;
            }
        }
        if (line.find("TGPProgress.Create") != std::string::npos && field == "fd_Count_1") {
            auto& w =
                CreateHudWidget<TGPProgress>(&panel, &GameFields().fd_Count_1, TGPFieldType::ftInteger, *id);
            place(w);
            integer("MinValue=", w.MinValue);
            integer("MaxValue=", w.MaxValue);
        }
        if (line.find("TGPIcon.Create") != std::string::npos && type) {
            // An icon needs no field. Without an accepted one it is made with ftNo, whatever type
            // the line gives, whereas the counts below are not made at all.
            TGPField** v = FieldVariable(field, {"fd_Level", "fd_Count", "fd_FPS", "fd_Difficulty"});
            auto& w = CreateHudWidget<TGPIcon>(&panel, v, v != nullptr ? *type : TGPFieldType::ftNo, *id);
            place(w);
            flag(w);
            w.SetIconClasses(IconClasses(line));
        }
        if (line.find("TGPCountArray.Create") != std::string::npos && type) {
            // This widget kind alone accepts fd_Prizes, as TGPCount alone accepts fd_Life.
            if (TGPField** v =
                    FieldVariable(field, {"fd_Level", "fd_Count", "fd_FPS", "fd_Difficulty", "fd_Prizes"})) {
                auto& w = CreateHudWidget<TGPCountArray>(&panel, v, *type, *id);
                place(w);
            }
        } else if (line.find("TGPCount.Create") != std::string::npos && type) {
            if (TGPField** v =
                    FieldVariable(field, {"fd_Level", "fd_Count", "fd_FPS", "fd_Difficulty", "fd_Life"})) {
                auto& w = CreateHudWidget<TGPCount>(&panel, v, *type, *id);
                place(w);
                flag(w);
                integer("MinValue=", w.MinValue);
                integer("MaxValue=", w.MaxValue);
            }
        }
    }
}

}  // namespace zorbrix
