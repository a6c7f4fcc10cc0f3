// A level pack turned into a running game through the shared level assembly: the drop tables,
// the placed bricks and the level index the game starts.

#include <gtest/gtest.h>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/object/object_settings.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/level_records.h"
#include "engine/stream/level_stream.h"
#include "game/app/game_harness.h"
#include "game/app/game_setup.h"

namespace zorbrix {
namespace {

using test::GameHarness;
using test::KeyPresser;

// Starts a new game from a level pack inside a headless run and compares what the level assembly
// produced with the placements it read. The callback does all the work in one tick after the
// intro: Inspect copies values out of the level, the settings and the kernel into a Started
// record, and the expectations read that record once the run has returned. A flag set at the end
// of that tick keeps later ticks from repeating the work.
constexpr std::uint32_t kLimit = 2000;

struct Started {
    bool done = false;
    std::int32_t levels = 0;
    std::int32_t indexAfterCount = -1;
    std::vector<std::int32_t> effectCodes;
    std::vector<std::int32_t> placementValues;
    std::int32_t bricks = 0;
    std::int32_t bricksPastLastColumn = 0;
};

void Inspect(TGPKernel& k, GameSetup& setup, Started& s) {
    const TStructureOfLevel_1* level = setup.Level();
    ASSERT_NE(level, nullptr);
    // Values are gathered in group and placement order, because the later comparison with the drop
    // table is entry by entry.
    for (std::size_t g = 0; g < level->Groups.Count(); ++g) {
        const TStructurNation_1& group = level->Groups.Group(g);
        if (group.Key == roles::kNationPrizes) {
            for (const auto& placement : group.Placements) {
                s.placementValues.push_back(placement->AddParamInt1);
            }
        }
    }
    const TGameValues* values = ObjectSettingsOf(&k).GameValues;
    ASSERT_NE(values, nullptr);
    for (const TPrizeTableEntry& entry : values->PrizeTable) {
        s.effectCodes.push_back(entry.EffectCode);
    }
    for (TGPStructure* brick : k.NationByKey(roles::kNationBricks).Objects()) {
        auto* o = dynamic_cast<TGPObject*>(brick);
        // An object without a current slide has no column count to check against, so it is not
        // counted as a brick.
        if (o == nullptr || o->CurrentSlide() == nullptr) {
            continue;
        }
        ++s.bricks;
        // Columns count from zero: with a LinesWidth of 4, columns 0 to 3 pass and column 4 is
        // counted as past the end.
        if (o->Column >= o->CurrentSlide()->LinesWidth) {
            ++s.bricksPastLastColumn;
        }
    }
}

TEST(GameSetup, ALevelTakesItsDropValuesAndColumnsFromItsPlacementsAndAnIndexPastTheLastIsTheFirst) {
    GameHarness game;
    GameArguments args;
    args.ticks = kLimit;
    Started s;
    const int code = game.Run(args, [&](TDlg_Zorbrix& w, GameFlow& flow, KeyPresser& keys) {
        if (s.done) {
            return;
        }
        if (!test::PastTheIntro(w, keys)) {
            return;
        }
        TGPKernel& k = *w.Kernel();
        GameSetup& setup = *flow.Setup();
        setup.StartNewGame(1, (game.GameResource() / "Crystal.ig").string());
        // A failed assertion leaves only this callback, with done still false.
        ASSERT_TRUE(setup.GameCreated());
        Inspect(k, setup, s);
        s.levels = k.LevelStream()->LevelCount();
        // The level count is itself one past the last index: with 5 levels the valid indices are 0
        // to 4, and asking for 5 has to end at 0.
        setup.StartLevel(s.levels, true);
        s.indexAfterCount = setup.LevelIndex();
        s.done = true;
        w.Close();
    });
    ASSERT_TRUE(s.done) << "exit " << code << ": " << game.errors.str();
    // The drop table's value is the placement's first extra parameter, entry by entry.
    EXPECT_FALSE(s.effectCodes.empty());
    // Vector equality covers length and order. Two empty lists would be equal too, hence the check
    // for entries before it.
    EXPECT_EQ(s.effectCodes, s.placementValues);
    EXPECT_GT(s.bricks, 0);
    EXPECT_EQ(s.bricksPastLastColumn, 0);
    EXPECT_GT(s.levels, 1);
    EXPECT_EQ(s.indexAfterCount, 0);
}

}  // namespace
}  // namespace zorbrix
