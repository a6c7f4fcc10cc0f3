/*
 * Parses and writes back records whose fields each end in "||", and searches or loads lists of
 * them. A list holds plain lines plus one parsed current record, so a search works by moving the
 * position and comparing Current. Loading rewrites each line in its normalised form before the
 * first one becomes current.
 */
#include "netquill/update_list.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "netquill/text_rules.h"

namespace zorbrix::netquill {
namespace {

// Takes the text up to the next "||" from `rest`, normalised; false when there is none.
bool takeField(std::string_view& rest, std::string& field) {
    // A field counts only when its closing "||" is present, so an empty field is accepted but an
    // unfinished one is not.
    std::size_t bar = rest.find("||");
    if (bar == std::string_view::npos) {
        return false;
    }
    field = normalise(rest.substr(0, bar));
    rest.remove_prefix(bar + 2);
    return true;
}

}  // namespace

bool TUpdateFile::Parse(std::string_view line) {
    *this = TUpdateFile{};
    // This order is the order in the line and must match Normalised. Text after the eighth "||" is
    // ignored.
    std::string* fields[] = {&FileName, &DisplayName, &Component, &ComponentVersion,
                             &Category, &Price,       &Location,  &Size};
    for (std::string* f : fields) {
        if (!takeField(line, *f)) {
            return false;
        }
    }
    return true;
}

std::string TUpdateFile::Normalised() const {
    return FileName + "||" + DisplayName + "||" + Component + "||" + ComponentVersion + "||" + Category +
           "||" + Price + "||" + Location + "||" + Size + "||";
}

bool TExsistComponent::Parse(std::string_view line) {
    *this = TExsistComponent{};
    return takeField(line, Name) && takeField(line, Version);
}

std::string TExsistComponent::Normalised() const {
    return Name + "||" + Version + "||";
}

// Lands on each line from the top and stops at the first match, which stays current for the caller
// to read; with duplicates the earliest wins. Without a match the earlier position is restored if
// it was valid.
template <typename Match>
bool TUpdateList::Find(Match match) {
    int before = Index;
    for (int i = 0; i < Count(); ++i) {
        Land(i);
        if (match(Current)) {
            return true;
        }
    }
    if (before >= 0 && before < Count()) {
        Land(before);
    }
    return false;
}

bool TUpdateList::FindByDisplayName(std::string text) {
    return Find([&](const TUpdateFile& f) { return f.DisplayName == text; });
}

bool TUpdateList::FindByFileName(std::string text) {
    return Find([&](const TUpdateFile& f) { return equalsIgnoringCase(f.FileName, text); });
}

void TExsistList::Put() {
    if (Index >= 0 && Index < Count()) {
        TExsistComponent c;
        // Parsed from CurrentLine, not taken from Current, so callers set Index and CurrentLine
        // first. "engine || 1.0||" is stored as "engine||1.0||".
        c.Parse(CurrentLine);
        Lines[static_cast<std::size_t>(Index)] = c.Normalised();
    }
}

void TExsistList::LoadFromFile(std::string_view fileName) {
    std::filesystem::path path(normalise(fileName));
    std::error_code ec;
    // A missing file leaves the list already in memory untouched.
    if (!std::filesystem::is_regular_file(path, ec)) {
        return;
    }
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    Clear();
    Lines = splitLines(text.str());
    for (int i = 0; i < Count(); ++i) {
        Index = i;
        CurrentLine = Lines[static_cast<std::size_t>(i)];
        Put();
    }
    if (!Lines.empty()) {
        // Landing again parses the rewritten first line, so CurrentLine and Current agree with
        // Lines.
        Land(0);
    } else {
        Clear();
    }
}

}  // namespace zorbrix::netquill
