/*
 * Keeps the local high-score list in the registry and renders it as an HTML page. The list is one
 * text value with a line per player, fields separated by '|', best score first. AddLocalPlayer
 * reads it, inserts the new line in order, trims it to the configured size, stores it and rewrites
 * the page; the query methods read the registry afresh on each call. The index of the latest
 * insertion is kept in memory between these steps, so that the page can highlight that row.
 */
#include "netquill/local_top_list.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <locale>
#include <sstream>
#include <stdexcept>

#include "netquill/text_rules.h"
#include "netquill/update_session.h"
#include "platform/system/file_replace.h"

namespace zorbrix::netquill {
namespace {

constexpr const char* kCrLf = "\r\n";

// Works byte by byte; UTF-8 text passes through intact because the four replaced characters are
// ASCII and never occur inside a multi-byte sequence.
std::string escapeHtml(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Picture names go into SRC values: characters outside the plain set are percent-encoded.
std::string encodePathPart(std::string_view text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char ch : text) {
        // Without the unsigned cast a byte above 0x7F could be negative and index outside the hex
        // table. Byte 0xE9 is written as "%E9", a blank as "%20".
        auto c = static_cast<unsigned char>(ch);
        // The slash counts as plain so that a whole relative path can be encoded in one go.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || c == '/';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0xF];
        }
    }
    return out;
}

// Blanks that remain after normalise become underscores, so the picture files on disk must be
// named that way.
std::string pictureName(std::string_view name) {
    std::string n = normalise(name);
    for (char& c : n) {
        if (c == ' ') {
            c = '_';
        }
    }
    return n;
}

// Accepts the extension with or without its dot: "gif" and ".gif" both give ".gif".
std::string withDot(const std::string& ext) {
    return ext.find('.') == std::string::npos ? "." + ext : ext;
}

std::string withSlash(std::string dir) {
    if (dir.empty() || dir.back() != '/') {
        dir += '/';
    }
    return dir;
}

// A field may not carry the separator or a line break into the stored line.
std::string fieldText(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '|' || c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return out;
}

// Reports a missing file through found, so that the caller can tell it from an empty template and
// use its built-in text.
std::vector<std::string> readTemplate(const std::filesystem::path& path, const std::string& templateDir,
                                      bool& found) {
    std::ifstream in(path, std::ios::binary);
    found = static_cast<bool>(in);
    std::vector<std::string> lines;
    if (!found) {
        return lines;
    }
    std::stringstream text;
    text << in.rdbuf();
    for (std::string line : splitLines(text.str())) {
        const std::string marker = "<<TEMPLATE_PATH>>";
        // The replacement brings the opening quote, and the template itself supplies the closing
        // one. With folder "tpl", SRC=<<TEMPLATE_PATH>>bg.gif" becomes SRC="tpl/bg.gif".
        const std::string replacement = "\"" + templateDir + "/";
        // The search resumes behind the inserted text, so a folder name containing the marker
        // cannot make the loop run forever.
        for (std::size_t at = line.find(marker); at != std::string::npos;
             at = line.find(marker, at + replacement.size())) {
            line.replace(at, marker.size(), replacement);
        }
        lines.push_back(line);
    }
    return lines;
}

// Fills up to 41 characters and leaves longer text alone; "<TR>" gains 37 blanks.
std::string padded(std::string s) {
    if (s.size() < 41) {
        s.append(41 - s.size(), ' ');
    }
    return s;
}

}  // namespace

// The single table that ties registry value names to members. GetSetup and SetSetup both walk it,
// so a setting added to the record is loaded and stored only once it is listed here.
const std::vector<std::pair<const char*, std::string LocalTopListSetup::*>>& LocalTopListSetup::Fields() {
    using S = LocalTopListSetup;
    static const std::vector<std::pair<const char*, std::string S::*>> fields = {
        {"HTMLDir", &S::HTMLDir},         {"MedalsDir", &S::MedalsDir},   {"RanksDir", &S::RanksDir},
        {"TemplateDir", &S::TemplateDir}, {"LevelDir", &S::LevelDir},     {"MaxCount", &S::MaxCount},
        {"FileName", &S::FileName},       {"ImgHeight", &S::ImgHeight},   {"LevelWidth", &S::LevelWidth},
        {"RanksWidth", &S::RanksWidth},   {"MedalWidth", &S::MedalWidth}, {"RanksExp", &S::RanksExp},
        {"MedalExp", &S::MedalExp},       {"LevelExp", &S::LevelExp}};
    return fields;
}

// The format follows the locale named by the environment, so the stored date is text for display
// and cannot be compared or parsed reliably.
std::string ShortDateToday() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream out;
    try {
        out.imbue(std::locale(""));
    } catch (const std::runtime_error&) {
        // An unknown locale in the environment: the classic one's format will do.
    }
    out << std::put_time(&local, "%x");
    return out.str();
}

LocalTopListSetup LocalTopList::GetSetup() const {
    LocalTopListSetup setup;
    for (const auto& [name, member] : LocalTopListSetup::Fields()) {
        // A value that is absent reads as an empty text, so callers must cope with blanks in any
        // setting.
        setup.*member = registry_.ReadString(ListKey(), name).value_or("");
    }
    return setup;
}

// Puts all values under the list's key within one Update call, creating the key if needed. The
// parameter what only completes the error message.
void LocalTopList::WriteValues(const std::vector<std::pair<std::string, platform::RegistryValue>>& values,
                               const char* what) {
    std::string key = ListKey();
    std::string error;
    bool ok = registry_.Update(
        [&](platform::RegistryTree& tree) {
            auto* node = tree.FindOrCreate(key);
            if (!node) {
                return false;
            }
            for (const auto& [name, value] : values) {
                node->SetValue(name, value);
            }
            return true;
        },
        &error);
    if (!ok) {
        throw std::runtime_error(std::string("cannot write the local top list ") + what + ": " + error);
    }
}

void LocalTopList::SetSetup(const LocalTopListSetup& setup) {
    std::vector<std::pair<std::string, platform::RegistryValue>> values;
    for (const auto& [name, member] : LocalTopListSetup::Fields()) {
        values.emplace_back(name, platform::RegistryValue::String(setup.*member));
    }
    WriteValues(values, "setup");
}

// This is the score of the lowest entry on the list, stored by InsertEntry, not the score of the
// latest game. It is 0 before anything is stored.
int LocalTopList::GetLastScore() const {
    auto v = registry_.ReadInteger(ListKey(), "LastScore");
    return v ? *v : 0;
}

std::vector<std::string> LocalTopList::ReadList() const {
    auto text = registry_.ReadString(ListKey(), "List");
    return text ? splitLines(*text) : std::vector<std::string>{};
}

// The field order here is the storage format and must match ParseLine: name, score, rank,
// difficulty, medals, date. Each field is cleaned of '|' and line breaks first, or it would shift
// the fields behind it or split the entry in two.
std::string LocalTopList::FormatLine(const LocalPlayer& e) {
    std::string line = fieldText(e.Name) + "|" + fieldText(e.Score) + "|" + fieldText(e.Rank) + "|" +
                       fieldText(e.Difficulty) + "|" + fieldText(e.Medals) + "|" + fieldText(e.Date) + "|";
    return normalise(line);
}

LocalPlayer LocalTopList::ParseLine(const std::string& line) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t bar = line.find('|', start);
        parts.push_back(line.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    LocalPlayer p;
    // A stored line ends in '|' and so splits into seven parts, the last one empty; six are
    // enough. A shorter line yields a blank player instead of a partly filled one.
    if (parts.size() < 6) {
        return p;
    }
    p.Name = parts[0];
    p.Score = parts[1];
    p.Rank = parts[2];
    p.Difficulty = parts[3];
    p.Medals = parts[4];
    p.Date = parts[5];
    return p;
}

// A line without a readable score counts as 0 and therefore ranks with the lowest.
int LocalTopList::ScoreOf(const std::string& line) {
    auto n = toInteger(ParseLine(line).Score);
    return n ? *n : 0;
}

void LocalTopList::InsertEntry(std::vector<std::string>& list, const std::string& line) {
    int s = ScoreOf(line);
    std::size_t at = list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The strict comparison places a new score behind equal older ones: inserting 700 into
        // 900, 700, 700, 500 gives index 3.
        if (ScoreOf(list[i]) < s) {
            at = i;
            break;
        }
    }
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), line);
    // Recorded before trimming. If the new line itself is cut off, say index 10 with a limit of
    // 10, no row has number 11 and nothing is highlighted.
    newEntryIndex_ = static_cast<int>(at);
    auto maxText = registry_.ReadString(ListKey(), "MaxCount");
    auto parsed = maxText ? toInteger(*maxText) : std::nullopt;
    // A limit that is missing or not a number becomes 100.
    int max = parsed ? *parsed : 100;
    // The test for an empty list matters with a negative limit, which the size would exceed even
    // at zero.
    while (static_cast<int>(list.size()) > max && !list.empty()) {
        list.pop_back();
    }
    std::string joined;
    for (const auto& l : list) {
        joined += l + kCrLf;
    }
    // The three values are written together so that Count and LastScore keep describing the stored
    // List. The list is sorted, so its last line holds the lowest score.
    WriteValues({{"Count", platform::RegistryValue::Integer(static_cast<std::int32_t>(list.size()))},
                 {"LastScore", platform::RegistryValue::Integer(list.empty() ? 0 : ScoreOf(list.back()))},
                 {"List", platform::RegistryValue::String(joined)}},
                "entries");
}

void LocalTopList::AddLocalPlayer(const LocalPlayer& player) {
    LocalPlayer entry;
    entry.Name = player.Name;
    entry.Difficulty = player.Difficulty;
    entry.Score = player.Score;
    entry.Rank = player.Rank;
    entry.Medals = normalise(player.Medals);
    // The date is always today's; the one in the passed player is ignored.
    entry.Date = ShortDateToday();
    // An entry with a blank name, difficulty or rank, or a score that is not a number, is dropped
    // silently: nothing is stored and the page stays as it is.
    if (normalise(entry.Name).empty() || normalise(entry.Difficulty).empty() ||
        normalise(entry.Rank).empty() || !toInteger(normalise(entry.Score))) {
        return;
    }
    std::vector<std::string> list = ReadList();
    InsertEntry(list, FormatLine(entry));
    // Comes after storing because the page is built from the registry. If writing it throws, the
    // entry is already saved.
    WriteLocalTopListPage();
}

// With a limit of 10 and nine entries any score but 0 enters. With ten entries and a lowest score
// of 500, 501 enters and 500 does not.
bool LocalTopList::IsLocalTopListScore(int score) const {
    if (score == 0) {
        return false;
    }
    auto parsed = toInteger(GetSetup().MaxCount);
    // An unreadable limit counts as 0 here, so there is no free place and only the comparison with
    // the lowest score decides.
    int max = parsed ? *parsed : 0;
    if (static_cast<int>(ReadList().size()) < max) {
        return true;
    }
    return GetLastScore() < score;
}

int LocalTopList::GetLocalTopListCount() const {
    return static_cast<int>(ReadList().size());
}

bool LocalTopList::GetLocalPlayer(int index, LocalPlayer& player) const {
    auto list = ReadList();
    // Cleared before the range check, so a false result leaves a blank player and not the caller's
    // old data.
    player = LocalPlayer{};
    if (index < 0 || index >= static_cast<int>(list.size())) {
        return false;
    }
    LocalPlayer e = ParseLine(list[static_cast<std::size_t>(index)]);
    player.Date = e.Date;
    player.Name = e.Name;
    player.Difficulty = e.Difficulty;
    player.Score = e.Score;
    player.Rank = e.Rank;
    player.Medals = e.Medals;
    return true;
}

std::string LocalTopList::FormatRow(const std::string& line, int number, const LocalTopListSetup& s) const {
    LocalPlayer e = ParseLine(line);
    // Row numbers start at 1, the remembered index at 0.
    bool highlight = number == newEntryIndex_ + 1;
    std::string open = highlight ? "<FONT COLOR=\"#FFFF00\">" : "";
    std::string close = highlight ? "</FONT>" : "";
    std::string ranksExp = withDot(s.RanksExp);
    std::string medalExp = withDot(s.MedalExp);
    std::string levelExp = withDot(s.LevelExp);
    auto src = [](const std::string& dir, const std::string& name, const std::string& ext) {
        // Encoding comes first and leaves no character that HTML treats specially; slashes inside
        // the folder survive it.
        return escapeHtml(encodePathPart(dir + "/" + pictureName(name) + ext));
    };
    std::string rankPicture = "<IMG SRC=\"" + src(s.RanksDir, e.Rank, ranksExp) + "\" WIDTH=\"" +
                              escapeHtml(s.RanksWidth) + "\" HEIGHT=\"" + escapeHtml(s.ImgHeight) +
                              "\" BORDER=0>";
    std::string levelPicture = "<IMG SRC=\"" + src(s.LevelDir, e.Difficulty, levelExp) + "\" alt=\"" +
                               escapeHtml(e.Difficulty) + "\" WIDTH=\"" + escapeHtml(s.LevelWidth) +
                               "\" HEIGHT=\"" + escapeHtml(s.ImgHeight) + "\" BORDER=0>";
    std::string medals;
    std::size_t start = 0;
    // Medals are a comma-separated list with one picture each. Blank parts are skipped, so
    // "Star,,Cross" gives two pictures.
    while (start <= e.Medals.size()) {
        std::size_t comma = e.Medals.find(',', start);
        std::string part =
            e.Medals.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!normalise(part).empty()) {
            medals += " <IMG SRC=\"" + src(s.MedalsDir, part, medalExp) + "\" alt=\"" + escapeHtml(part) +
                      "\" WIDTH=\"" + escapeHtml(s.MedalWidth) + "\" HEIGHT=\"" + escapeHtml(s.ImgHeight) +
                      "\" BORDER=0>";
        }
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // A non-breaking space keeps the cell from being empty when there are no medals.
    if (medals.empty()) {
        medals = "&nbsp";
    }
    return "<TR> <TD align=middle> " + open + std::to_string(number) + close + " <TD align=middle> " + open +
           escapeHtml(e.Name) + close + " <TD align=middle width=\"" + escapeHtml(s.LevelWidth) + "\"> " +
           levelPicture + " <TD align=middle> <B>" + open + escapeHtml(e.Score) + close + "</B>" +
           " <TD align=middle> " + open + escapeHtml(e.Date) + close + " <TD align=middle> " + open +
           escapeHtml(e.Rank) + close + " <TD align=middle width=\"" + escapeHtml(s.RanksWidth) + "\"> " +
           rankPicture + " <TD align=left> " + medals + " </TD> </TR>";
}

std::string LocalTopList::PageText(const LocalTopListSetup& s) const {
    std::string htmlDir = withSlash(s.HTMLDir);
    std::vector<std::string> lines;
    bool found = false;
    // The template is read from its folder below HTMLDir, while links inside it get TemplateDir
    // alone, because the finished page lies in HTMLDir and resolves them from there.
    auto header = readTemplate(htmlDir + s.TemplateDir + "/header.htm", s.TemplateDir, found);
    if (!found) {
        header = {"<HTML>",
                  "  <BODY TEXT=\"#FAEBD7\" BGCOLOR=\"#000033\" LEFTMARGIN=0 BOTTOMMARGIN=0>",
                  "  <HEAD>",
                  "    <TITLE>",
                  "        Top List for Zorbrix",
                  "    </TITLE>",
                  "  </HEAD>"};
    }
    // Header and footer fall back separately, so one may come from a file and the other from the
    // built-in text.
    auto footer = readTemplate(htmlDir + s.TemplateDir + "/footer.htm", s.TemplateDir, found);
    if (!found) {
        footer = {"  </TBODY>", "</TABLE>", "    <HR>", "</BODY>", "</HTML>"};
    }
    lines = header;
    // The table is opened here whatever the header's origin, but closed by the footer, so a custom
    // footer.htm has to end TBODY and TABLE itself.
    for (const char* head : {"<TABLE align=center border=1 width=100%> ", "<TBODY>", "<TR>", "  <TH> Place",
                             "  <TH> Player", "  <TH> Difficulty", "  <TH> Score", "  <TH> Date",
                             "  <TH  colSpan=2> Rank", "  <TH> Medals", "</TR>"}) {
        lines.push_back(padded(head));
    }
    lines.emplace_back();
    auto list = ReadList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        lines.push_back(FormatRow(list[i], static_cast<int>(i) + 1, s));
    }
    lines.emplace_back();
    lines.insert(lines.end(), footer.begin(), footer.end());
    std::string page;
    for (const auto& l : lines) {
        page += l + kCrLf;
    }
    return page;
}

void LocalTopList::WriteLocalTopListPage() {
    namespace fs = std::filesystem;
    LocalTopListSetup s = GetSetup();
    // Checked before the path is joined, since an absolute name would replace the folder and one
    // with ".." could lead out of it.
    if (!IsBareFileName(s.FileName)) {
        throw std::runtime_error("the local top list page name \"" + s.FileName +
                                 "\" is not a plain file name");
    }
    std::string page = PageText(s);
    fs::path target = fs::path(withSlash(s.HTMLDir)) / s.FileName;
    if (std::string error; !zorbrix::platform::WriteFileReplacing(target, page, &error)) {
        throw std::runtime_error("cannot write the local top list page " + target.string() + ": " + error);
    }
}

// An existing page is returned as it is, so a changed setup shows only after the next rewrite. An
// unsuitable name is sent to WriteLocalTopListPage as well, which throws the explaining error.
std::string LocalTopList::PreparePageToShow() {
    LocalTopListSetup s = GetSetup();
    std::filesystem::path page = std::filesystem::path(withSlash(s.HTMLDir)) / s.FileName;
    // With an error code the existence test does not throw; a failed test counts as a missing page
    // and leads to an attempt to write it.
    std::error_code ec;
    if (!IsBareFileName(s.FileName) || !std::filesystem::exists(page, ec)) {
        WriteLocalTopListPage();
    }
    return page.string();
}

}  // namespace zorbrix::netquill
