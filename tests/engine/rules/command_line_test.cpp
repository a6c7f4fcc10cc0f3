/*
 * Checks the reusable record pools, the behaviour table, the packed command line and the executor
 * that carries its records out. Rules append records to a TExecuteLine as runs of words whose
 * first word holds the kind. RunCommands later walks the line and hands the records to the
 * executor, which marks them as done in the upper half of that word. Appends made during a run go
 * to a pending line that becomes the next run. The executor tests use a real kernel with two
 * logging forms, so the log shows which actions ran and in which order.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/behaviour_table.h"
#include "engine/rules/execute_line.h"
#include "engine/rules/gp_cmd0.h"
#include "engine/rules/gp_orders.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

// ---- Record pools

TEST(OrderPool, ReleasingTheOnlyOrderMakesItTheNextOne) {
    // Release hands the record back without wiping it, so whoever acquires it next must set each
    // field it relies on.
    TListOrder pool;
    TOrder& a = pool.Acquire();
    a.ParamA = 7;
    pool.Release(a);
    EXPECT_EQ(pool.Used(), 0);
    TOrder& again = pool.Acquire();
    EXPECT_EQ(&again, &a);
    EXPECT_EQ(again.ParamA, 7);  // values of the previous use stay
}

TEST(OrderPool, ReleasingFromTheMiddleKeepsTheOthersInOrder) {
    TListOrder pool;
    TOrder& a = pool.Acquire();
    TOrder& b = pool.Acquire();
    TOrder& c = pool.Acquire();
    // The freed record moves behind the used ones: a, b, c becomes a, c, b with two in use, and
    // the next Acquire takes b from position 2.
    pool.Release(b);
    EXPECT_EQ(pool.Used(), 2);
    EXPECT_EQ(&pool.Get(0), &a);
    EXPECT_EQ(&pool.Get(1), &c);
    EXPECT_EQ(&pool.Get(2), &b);
    EXPECT_EQ(&pool.Acquire(), &b);
}

// Release looks only among the used records, so a second release or a record from elsewhere leaves
// Used() at 1. Get checks against Count(), free records included: with two records, index 2 is the
// first one out of range.
TEST(OrderPool, ReleasingAFreeOrForeignRecordChangesNothing) {
    TListOrder pool;
    TOrder& a = pool.Acquire();
    TOrder& b = pool.Acquire();
    pool.Release(b);
    pool.Release(b);  // already free
    TOrder stranger;
    pool.Release(stranger);
    EXPECT_EQ(pool.Used(), 1);
    EXPECT_EQ(&pool.Get(0), &a);
    EXPECT_EQ(pool.Count(), 2);
    try {
        pool.Get(2);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

// Clear empties the free records as well as the used ones, so no stale pointer to a structure
// stays behind in a slot. The slots themselves remain, and the next Add fills slot 0 again.
TEST(MoveRequests, ClearResetsUsedAndFreeRecords) {
    TListAskMove requests;
    TGPStructure a(nullptr, 0), b(nullptr, 0);
    requests.Add(&a, &b, TGPRect{1, 2, 3, 4}, TGPRect{5, 6, 7, 8});
    TAskMove& second = requests.Add(&b, &a, TGPRect{}, TGPRect{});
    EXPECT_TRUE(second.Active);
    EXPECT_EQ(requests.Get(0).ObstacleBox, (TGPRect{1, 2, 3, 4}));
    requests.Clear();
    EXPECT_EQ(requests.Used(), 0);
    for (std::int32_t i = 0; i < requests.Count(); ++i) {
        EXPECT_EQ(requests.Get(i).Mover, nullptr);
        EXPECT_EQ(requests.Get(i).Obstacle, nullptr);
        EXPECT_FALSE(requests.Get(i).Active);
    }
    EXPECT_EQ(&requests.Add(&a, &b, TGPRect{}, TGPRect{}), &requests.Get(0));
}

// Registering at -1 or at kTypes, just outside the table, has no effect. Routine still returns
// something callable for an empty slot such as 6 and for an index as far out as 1000, so callers
// need no null check. Only the call for type 5 reaches the counter.
TEST(BehaviourTable, UnknownTypesIdle) {
    TBehaviourTable table;
    static int ran = 0;
    table.Register(5, [](TGPStructure&, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) { ++ran; });
    table.Register(-1, nullptr);
    table.Register(TBehaviourTable::kTypes, nullptr);
    TGPStructure object(nullptr, 0);
    TOrder order;
    table.Routine(5)(object, order, 0, TGPRect{}, nullptr);
    table.Routine(6)(object, order, 0, TGPRect{}, nullptr);
    table.Routine(1000)(object, order, 0, TGPRect{}, nullptr);
    EXPECT_EQ(ran, 1);
    EXPECT_TRUE(table.Has(5));
    EXPECT_FALSE(table.Has(6));
}

// ---- The command line

std::vector<TCommandWord> Kinds(TExecuteLine& line) {
    // Starts from the beginning of the line and leaves the read position at its end. The test for
    // an empty record stops the loop if Next has nothing to return although AtEnd was still false.
    std::vector<TCommandWord> kinds;
    line.Rewind();
    while (!line.AtEnd()) {
        auto record = line.Next();
        if (record.empty()) {
            break;
        }
        kinds.push_back(record[0]);
    }
    return kinds;
}

TEST(ExecuteLine, RecordSizesAndOrder) {
    TExecuteLine line;
    TGPStructure form(nullptr, 0);
    line.AddEndGames();
    line.AddSound(3, nullptr, 10, 20, 1, 0, 1);
    line.AddShowMain(&form, nullptr);
    line.AddHide(&form);
    line.AddShow(&form, nullptr);
    line.AddNextLevel();
    EXPECT_EQ(line.End(), 1 + 6 + 3 + 2 + 3 + 1);
    EXPECT_EQ(Kinds(line), (std::vector<TCommandWord>{4, 8, 9, 10, 11, 6}));
    const auto words = line.Words();
    // The sound record starts at word 1, after the one-word end-games record. Wave 3 sits in the
    // low half of its second word with 0xFFFF above it, and the position packs y = 20 above x =
    // 10. Word 7 opens the show-main record, so word 8 is its form pointer, which means a command
    // word must be wide enough for a pointer.
    EXPECT_EQ(static_cast<std::uint32_t>(words[2]), 0xFFFF0003u);
    EXPECT_EQ(static_cast<std::uint32_t>(words[4]), (20u << 16) | 10u);
    EXPECT_EQ(static_cast<std::uint32_t>(words[5]), (1u << 16) | 0u);
    EXPECT_EQ(words[6], 1);
    EXPECT_EQ(reinterpret_cast<TGPStructure*>(words[8]), &form);
}

// A record is accepted only if the end after it stays below 512, so the last word is never filled.
// One that does not fit is dropped whole and without an error, and a shorter one may still follow
// it.
TEST(ExecuteLine, RoomRuleIsStrict) {
    TExecuteLine line;
    for (int i = 0; i < 507; ++i) {
        line.AddEndGames();
    }
    line.AddSound(1, nullptr, 0, 0, 1, 0, 1);  // 507 + 6 is not below 512
    EXPECT_EQ(line.End(), 507);
    line.AddNextLevel();
    EXPECT_EQ(line.End(), 508);
    // From 508, three of these ten fit and bring the end to 511; the next would reach 512 and is
    // refused, as are the rest.
    for (int i = 0; i < 10; ++i) {
        line.AddNextLevel();
    }
    EXPECT_EQ(line.End(), 511);
}

// A filter works when a record is appended, so a filtered command never takes up room.
// cf_AllSounds stops plain and script sounds alike, whereas cf_Sound lets the script sound
// through, and both sorts share kind 8.
TEST(ExecuteLine, FiltersDropTheirAppends) {
    TExecuteLine line;
    TGPStructure form(nullptr, 0);
    line.SetFilters(cf_AllSounds);
    line.AddSound(1, nullptr, 0, 0, 1, 0, 1);
    line.AddScriptSound(0xFFFF0001u, nullptr, 0, 0, 1, 0, 1);
    line.AddShowMain(&form, nullptr);
    EXPECT_EQ(Kinds(line), (std::vector<TCommandWord>{9}));
    line.Clear();
    line.SetFilters(cf_Sound);
    line.AddSound(1, nullptr, 0, 0, 1, 0, 1);
    line.AddScriptSound(0xFFFF0001u, nullptr, 0, 0, 1, 0, 1);
    EXPECT_EQ(Kinds(line), (std::vector<TCommandWord>{8}));
    line.Clear();
    line.SetFilters(cf_EndGames | cf_NextLevel | cf_Show | cf_Hide);
    line.AddEndGames();
    line.AddNextLevel();
    line.AddShow(&form, nullptr);
    line.AddHide(&form);
    EXPECT_EQ(line.End(), 0);
}

// Wave, coordinates and the second last argument must each fit a signed 16-bit half word. The
// check comes before any word is stored, so a throwing append leaves both the end and the read
// position at 0. The limits -32768 and 32767 themselves are accepted.
TEST(ExecuteLine, SoundValuesOutsideSixteenBitsAreRangeErrors) {
    TExecuteLine line;
    EXPECT_THROW(line.AddSound(40000, nullptr, 0, 0, 1, 0, 1), ERangeError);
    EXPECT_THROW(line.AddSound(1, nullptr, 32768, 0, 1, 0, 1), ERangeError);
    EXPECT_THROW(line.AddSound(1, nullptr, 0, -32769, 1, 0, 1), ERangeError);
    EXPECT_THROW(line.AddScriptSound(1, nullptr, 0, 0, 1, 70000, 1), ERangeError);
    EXPECT_EQ(line.End(), 0);
    EXPECT_EQ(line.Position(), 0);
    EXPECT_NO_THROW(line.AddSound(-32768, nullptr, -32768, 32767, 1, 0, 1));
}

TEST(ExecuteLine, ExecutingSendsAppendsToPending) {
    TExecuteLine line;
    line.AddEndGames();
    ASSERT_TRUE(line.BeginExecute());
    // A second BeginExecute during a run is refused, which keeps a handler from starting a nested
    // run over the same records.
    EXPECT_FALSE(line.BeginExecute());
    EXPECT_TRUE(line.Executing());
    line.AddNextLevel();
    EXPECT_EQ(line.End(), 1);
    ASSERT_NE(line.Pending(), nullptr);
    EXPECT_EQ(line.Pending()->End(), 1);
    // The executed records are cleared first; EndExecute then moves the pending ones into the line
    // and leaves the pending line empty.
    line.Clear();
    line.EndExecute();
    EXPECT_FALSE(line.Executing());
    EXPECT_EQ(Kinds(line), (std::vector<TCommandWord>{6}));
    EXPECT_EQ(line.Pending()->End(), 0);
}

TEST(ExecuteLine, ExecutedRecordsAreSkipped) {
    TExecuteLine line;
    line.AddEndGames();
    line.Rewind();
    auto record = line.Next();
    // Next returns a view into the line itself, so setting the mark here changes the stored record
    // and AtEnd then passes over it.
    record[0] |= kCommandExecuted << 16;
    line.Rewind();
    EXPECT_TRUE(line.AtEnd());
}

// ---- The executor, through a kernel

class LoggingForm : public TGPStructure, public IFormWidget {
public:
    LoggingForm(TGPKernel& kernel, std::string name, std::vector<std::string>& log)
        : TGPStructure(&kernel, 0), log_(log) {
        Name = std::move(name);
    }
    TGPRect WidgetRect() const override { return {0, 0, 800, 600}; }
    bool IsForm() const override { return true; }
    std::int32_t ShowMain(TGPStructure*) override {
        log_.push_back("showmain " + Name);
        // The hook runs after the log entry, so a hook that throws still leaves a trace that the
        // form was reached.
        if (onShowMain) {
            onShowMain();
        }
        return 0;
    }
    void Show(TGPStructure*) override { log_.push_back("show " + Name); }
    void Hide() override { log_.push_back("hide " + Name); }
    std::function<void()> onShowMain;

private:
    std::vector<std::string>& log_;
};

struct ExecutorWorld {
    ExecutorWorld() : kernel(TKernelDevices{}) {
        // Called for its effect: it makes sure the kernel has its rules, and with them the command
        // line, before a test queues anything.
        RulesOf(kernel);
        a = &static_cast<LoggingForm&>(
            TGPStructure::AddWidget(kernel, std::make_unique<LoggingForm>(kernel, "A", log)));
        b = &static_cast<LoggingForm&>(
            TGPStructure::AddWidget(kernel, std::make_unique<LoggingForm>(kernel, "B", log)));
        kernel.OnGPNextLevel = [this](TGPStructure& sender) {
            log.push_back(&sender == &kernel ? "next level from kernel" : "next level");
        };
    }
    TGPKernel kernel;
    std::vector<std::string> log;
    LoggingForm* a;
    LoggingForm* b;
};

// The show queued by the handler waits in the pending line, so one RunCommands shows the form once
// even though the handler asks for itself again. Without the reset of the hook, each later run
// would queue yet another show.
TEST(Executor, AHandlerQueuingTheSameKindRunsItNextTick) {
    ExecutorWorld w;
    w.a->onShowMain = [&] { w.kernel.ShowForm("A", nullptr); };
    w.kernel.ShowForm("A", nullptr);
    w.kernel.RunCommands();
    EXPECT_EQ(w.log, (std::vector<std::string>{"showmain A"}));
    w.a->onShowMain = nullptr;
    w.kernel.RunCommands();
    EXPECT_EQ(w.log, (std::vector<std::string>{"showmain A", "showmain A"}));
    w.kernel.RunCommands();
    EXPECT_EQ(w.log.size(), 2u);
}

TEST(Executor, AnErrorDiscardsTheRestOfTheRunButKeepsPendingRecords) {
    ExecutorWorld w;
    w.a->onShowMain = [&] {
        w.kernel.HideForm("B");  // queued during the run: next run
        throw std::runtime_error("show failed");
    };
    w.kernel.ShowForm("A", nullptr);
    w.kernel.PopupForm("B", nullptr);
    RulesOf(w.kernel).CommandLine().AddNextLevel();
    // The exception passes through to the caller, yet the run is closed properly: the line no
    // longer counts as executing, and the popup of B and the next level are gone. Only the hide
    // queued before the throw survives into the next run.
    EXPECT_THROW(w.kernel.RunCommands(), std::runtime_error);
    EXPECT_EQ(w.log, (std::vector<std::string>{"showmain A"}));
    EXPECT_FALSE(RulesOf(w.kernel).CommandLine().Executing());
    w.a->onShowMain = nullptr;
    w.kernel.RunCommands();
    EXPECT_EQ(w.log, (std::vector<std::string>{"showmain A", "hide B"}));
}

TEST(Executor, KindsReachTheirActions) {
    ExecutorWorld w;
    TGPNation& nation = w.kernel.NationByKey(0);
    (void)nation;
    TExecuteLine& line = RulesOf(w.kernel).CommandLine();
    line.AddNextLevel();
    line.AddShow(nullptr, nullptr);  // no form: nothing, not even music
    line.AddEndGames();
    w.kernel.RunCommands();
    EXPECT_EQ(w.log, (std::vector<std::string>{"next level from kernel"}));
    EXPECT_EQ(w.kernel.Condition, ck_EndGames);
}

class CountingSounds : public ISoundRequests {
public:
    void PlaySoundRequest(TGPKernel&, std::span<const TCommandWord> record, TGPStructure*) override {
        // Sign-extends the low half of the word: -2 comes back as -2, and the script value
        // 0xFFFF0003 comes back as 3.
        waves.push_back(static_cast<std::int16_t>(record[1] & 0xFFFF));
    }
    std::vector<std::int32_t> waves;
};

TEST(Executor, SoundRequestsGoToTheSoundPlayer) {
    ExecutorWorld w;
    auto sounds = std::make_unique<CountingSounds>();
    // The kernel takes ownership of the player below, so this plain pointer is kept to read the
    // results and is valid only while the kernel holds it.
    CountingSounds* seen = sounds.get();
    w.kernel.SoundRequests = std::move(sounds);
    RulesOf(w.kernel).CommandLine().AddSound(-2, nullptr, 1, 1, 1, 0, 1);
    RulesOf(w.kernel).CommandLine().AddScriptSound(0xFFFF0003u, nullptr, 1, 1, 1, 0, 1);
    w.kernel.RunCommands();
    EXPECT_EQ(seen->waves, (std::vector<std::int32_t>{-2, 3}));
}

// The mark is set even when no action belongs to the kind, so a record with an unknown kind is not
// tried again.
TEST(Executor, UnknownKindsDoNothingButAreMarked) {
    ExecutorWorld w;
    std::array<TCommandWord, 1> record{99};
    RulesOf(w.kernel).Executor().Execute(record);
    EXPECT_EQ((record[0] >> 16) & 0xFFFF, kCommandExecuted);
    EXPECT_TRUE(w.log.empty());
}

}  // namespace
}  // namespace zorbrix
