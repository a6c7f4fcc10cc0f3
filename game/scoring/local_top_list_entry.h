#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stream/save_record.h"
#include "game/scoring/scoring.h"
#include "netquill/internet_game_interface.h"

namespace zorbrix {

// The result as the top lists show it: the texts of a `TPlayer` record. Date stays empty (the
// library fills it).
struct TTopListEntry {
    std::string Name;
    std::string Difficulty;
    std::string Score;
    std::string Rank;
    std::string Medals;
    std::string Subject;

    bool operator==(const TTopListEntry&) const = default;
};

// The entry for a result record: difficulty, rank and medal names from the text items
// "Name_Difficulty_%D", "Name_Rank_%D" and "Name_Medals_%D" (medals joined by ","). A rank
// outside 1 .. 19 is named as rank 19 and adds the log line ("InsertToList", "Rank=%D").
TTopListEntry MakeTopListEntry(const TSaveRecord& record, const TTextLookup& texts,
                               std::vector<std::pair<std::string, std::string>>& log);

// A `TPlayer` record owning copies of the entry's texts.
class TPlayerRecord {
public:
    explicit TPlayerRecord(const TTopListEntry& entry);
    ~TPlayerRecord() { netquill::FreeRecord(record_); }
    TPlayerRecord(const TPlayerRecord&) = delete;
    TPlayerRecord& operator=(const TPlayerRecord&) = delete;

    const netquill::TPlayer* get() const { return &record_; }

private:
    netquill::TPlayer record_{};
};

// `InsertToList` after game over, while the internet library is available.
class TLocalTopListInsert {
public:
    enum class Outcome {
        BelowMinimum,  // score below "MinCountForTopList": nothing asked
        NotEntered,    // the library says the score does not enter the local list
        Added,         // added (the page opened the first time in this run)
        Failed,        // a library call failed: treat the library as unavailable from now on
    };
    struct Result {
        Outcome What = Outcome::Failed;
        bool PageShown = false;
        std::vector<std::pair<std::string, std::string>> Log;  // (tag, text) for the program log
    };

    Result InsertToList(netquill::IInternetGame& library, const TSaveRecord& result,
                        std::int32_t minCountForTopList, const TTextLookup& texts);

    bool PageShownThisRun() const { return pageShown_; }

private:
    bool pageShown_ = false;
};

}  // namespace zorbrix
