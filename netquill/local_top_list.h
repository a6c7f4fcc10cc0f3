#pragma once

#include <string>
#include <vector>

#include "platform/system/registry.h"

namespace zorbrix::netquill {

// The fourteen look-and-place settings of the local top list page, each also a registry value.
struct LocalTopListSetup {
    std::string HTMLDir, MedalsDir, RanksDir, TemplateDir, LevelDir, MaxCount, FileName, ImgHeight,
        LevelWidth, RanksWidth, MedalWidth, RanksExp, MedalExp, LevelExp;

    // Name and member, in the order of the record.
    static const std::vector<std::pair<const char*, std::string LocalTopListSetup::*>>& Fields();
};

// One result as the game hands it over and gets it back.
struct LocalPlayer {
    std::string Date, Name, Difficulty, Score, Rank, Medals, Subject;
};

// The local hall of fame: lines of text in the registry under LocalListKey + "\Local Top List",
// best first, published as an HTML page.
class LocalTopList {
public:
    LocalTopList(platform::Registry registry, std::string localListKey)
        : registry_(std::move(registry)), key_(std::move(localListKey)) {}

    void SetLocalListKey(std::string key) { key_ = std::move(key); }
    std::string ListKey() const { return key_ + "\\Local Top List"; }

    LocalTopListSetup GetSetup() const;
    void SetSetup(const LocalTopListSetup& setup);
    int GetLastScore() const;
    // Inserts a valid result and rewrites the page; an invalid one changes nothing.
    // Throws when the page cannot be written.
    void AddLocalPlayer(const LocalPlayer& player);
    // Throws when the page cannot be written.
    void WriteLocalTopListPage();
    // The page's path, written first when missing.
    std::string PreparePageToShow();
    bool GetLocalBestPlayer(LocalPlayer& player) const { return GetLocalPlayer(0, player); }
    bool IsLocalTopListScore(int score) const;
    int GetLocalTopListCount() const;
    bool GetLocalPlayer(int index, LocalPlayer& player) const;

    int NewEntryIndex() const { return newEntryIndex_; }

    // Pure pieces, exposed for tests.
    static std::string FormatLine(const LocalPlayer& entry);
    static LocalPlayer ParseLine(const std::string& line);
    static int ScoreOf(const std::string& line);
    std::string FormatRow(const std::string& line, int number, const LocalTopListSetup& setup) const;
    std::string PageText(const LocalTopListSetup& setup) const;

private:
    std::vector<std::string> ReadList() const;
    void InsertEntry(std::vector<std::string>& list, const std::string& line);
    // One atomic change of values of the list's key; throws when the store cannot be written.
    void WriteValues(const std::vector<std::pair<std::string, platform::RegistryValue>>& values,
                     const char* what);

    platform::Registry registry_;
    std::string key_;
    int newEntryIndex_ = 0;
};

// Today's date in the user's short date format.
std::string ShortDateToday();

}  // namespace zorbrix::netquill
