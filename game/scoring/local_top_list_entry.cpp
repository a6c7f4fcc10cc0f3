/*
 * Turns a finished game's save record into display texts and offers it to the internet library's
 * local top list. InsertToList checks the minimum score, builds the entry with MakeTopListEntry,
 * wraps it in a TPlayerRecord, asks whether the score enters and then adds it. Log lines from both
 * the conversion and the library calls collect in the returned Result.
 */
#include "game/scoring/local_top_list_entry.h"

#include "game/scoring/scoring.h"

namespace zorbrix {

namespace {

// Taking a 32-bit number makes the uint8_t medals print as digits, so medal 4 gives
// "Name_Medals_4" and not a character code.
std::string numbered(std::string_view prefix, std::int32_t n) {
    return std::string(prefix) + std::to_string(n);
}

}  // namespace

TTopListEntry MakeTopListEntry(const TSaveRecord& record, const TTextLookup& texts,
                               std::vector<std::pair<std::string, std::string>>& log) {
    TTopListEntry entry;
    entry.Name = record.PlayerName;
    entry.Difficulty = texts(numbered("Name_Difficulty_", record.Difficulty));
    entry.Score = std::to_string(record.Score);
    // A local copy is corrected, so the log line and the record keep the stored value: rank 25
    // logs "Rank=25" and looks up "Name_Rank_19".
    std::int32_t rank = record.Rank;
    if (rank < kFirstRank || rank > kLastRank) {
        log.emplace_back("InsertToList", "Rank=" + std::to_string(rank));
        rank = kLastRank;
    }
    entry.Rank = texts(numbered("Name_Rank_", rank));
    for (std::uint8_t medal : record.Medals()) {
        if (!entry.Medals.empty()) {
            entry.Medals += ',';
        }
        entry.Medals += texts(numbered("Name_Medals_", medal));
    }
    entry.Subject = record.PackTitle;
    return entry;
}

// Each text becomes a BSTR held by record_, which the destructor passes to FreeRecord; the pointer
// from get() is good only while this object lives.
TPlayerRecord::TPlayerRecord(const TTopListEntry& entry) {
    using platform::BstrFromUtf8;
    record_.Date = BstrFromUtf8("");
    record_.Name = BstrFromUtf8(entry.Name);
    record_.Difficulty = BstrFromUtf8(entry.Difficulty);
    record_.Score = BstrFromUtf8(entry.Score);
    record_.Rank = BstrFromUtf8(entry.Rank);
    record_.Medals = BstrFromUtf8(entry.Medals);
    record_.Subject = BstrFromUtf8(entry.Subject);
}

TLocalTopListInsert::Result TLocalTopListInsert::InsertToList(netquill::IInternetGame& library,
                                                              const TSaveRecord& result,
                                                              std::int32_t minCountForTopList,
                                                              const TTextLookup& texts) {
    Result out;
    // A failed call is named in the log, so a player's report says which step broke.
    auto failed = [&out, &library](const char* call, platform::HRESULT status) {
        if (!platform::Failed(status)) {
            return false;
        }
        std::string why;
        platform::ComPtr<netquill::IErrorInfo> info;
        if (library.QueryInterface(netquill::IID_IErrorInfo, info.Out()) == platform::S_OK && info) {
            platform::UniqueBstr text;
            info->GetDescription(text.Out());
            why = ": " + text.Utf8();
        }
        out.Log.emplace_back("InsertToList", std::string(call) + " failed" + why);
        return true;
    };
    // A score equal to the minimum goes on; a lower one returns before any library call.
    if (result.Score < minCountForTopList) {
        out.What = Outcome::BelowMinimum;
        return out;
    }
    // Built before the library is asked, so a bad rank is logged even when the score then does not
    // enter.
    const TPlayerRecord player(MakeTopListEntry(result, texts, out.Log));
    netquill::WordBool enters = 0;
    if (failed("IsLocalTopListScore", library.IsLocalTopListScore(result.Score, &enters))) {
        out.What = Outcome::Failed;
        return out;
    }
    if (enters == 0) {
        out.What = Outcome::NotEntered;
        return out;
    }
    if (failed("AddLocalPlayer", library.AddLocalPlayer(player.get()))) {
        out.What = Outcome::Failed;
        return out;
    }
    out.What = Outcome::Added;
    // The flag is set only after the page opened, so a failed attempt leaves it unset. The player
    // is already added by then, even when this step turns the outcome into Failed.
    if (!pageShown_) {
        if (failed("ShowLocalTopList", library.ShowLocalTopList())) {
            out.What = Outcome::Failed;
            return out;
        }
        pageShown_ = true;
        out.PageShown = true;
    }
    return out;
}

}  // namespace zorbrix
