#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::netquill {

// One file offered by the server's update list.
struct TUpdateFile {
    std::string FileName, DisplayName, Component, ComponentVersion, Category, Price, Location, Size;
    bool Installed = false;

    // Parses one reply line: eight fields, each ended by "||". False when a "||" is missing
    // (the fields parsed so far stay filled).
    bool Parse(std::string_view line);
    // The eight fields, each followed by "||".
    std::string Normalised() const;
};

// An installed component: name and version, each ended by "||".
struct TExsistComponent {
    std::string Name, Version;
    bool Parse(std::string_view line);
    std::string Normalised() const;
};

// A list of lines with a current position whose line is kept parsed in `Current`.
template <typename Record>
class TLineList {
public:
    std::vector<std::string> Lines;
    std::string CurrentLine;
    Record Current;
    int Index = -1;

    int Count() const { return static_cast<int>(Lines.size()); }
    void Clear() {
        Lines.clear();
        CurrentLine.clear();
        Current = Record{};
        Index = -1;
    }
    // Makes Line current, parses it and appends its normalised form.
    void Add(std::string_view line) {
        CurrentLine = std::string(line);
        Current = Record{};
        Current.Parse(CurrentLine);
        Lines.push_back(Current.Normalised());
        Index = Count() - 1;
    }
    void First() { GoTo(0); }
    void Last() { GoTo(Count() - 1); }
    void Next() { GoTo(Index + 1 < Count() ? Index + 1 : Count() - 1); }
    // False, and on the last line, when I is beyond the end.
    bool GoTo(int i) {
        if (Lines.empty()) {
            Clear();
            return false;
        }
        bool inside = i >= 0 && i < Count();
        Land(inside ? i : Count() - 1);
        return inside;
    }
    bool IsLast() const { return Index == Count() - 1; }

protected:
    void Land(int i) {
        Index = i;
        CurrentLine = Lines[static_cast<std::size_t>(i)];
        Current = Record{};
        Current.Parse(CurrentLine);
    }
};

// `TUpdateList`: the entries of the last good update query.
class TUpdateList : public TLineList<TUpdateFile> {
public:
    // Exact comparison of the display name. Searching moves Current, so the text is a copy.
    bool FindByDisplayName(std::string text);
    // Comparison of the file name ignoring letter case.
    bool FindByFileName(std::string text);

private:
    template <typename Match>
    bool Find(Match match);
};

// `TExsistList`: the installed components the caller declares.
class TExsistList : public TLineList<TExsistComponent> {
public:
    // Stores the normalised current line back at Index.
    void Put();
    void LoadFromFile(std::string_view fileName);
};

}  // namespace zorbrix::netquill
