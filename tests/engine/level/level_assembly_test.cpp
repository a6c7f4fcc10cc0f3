/*
 * Opens packs built in memory into a real kernel and checks what starting a level leaves behind:
 * map geometry, game values, prize and monster tables, and the objects in each nation.
 * AssemblyWorld does the fixed order of calls (caches cleared, kernel made, pools installed,
 * assembly made, pack opened), so a test goes straight on to start a level by position or by key.
 * Results are read from three places that must agree: the shared TGameValues, the kernel's nations
 * and Player, and the assembly's own index and path. The last tests check that a refused pack
 * leaves all of this as it was.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/level/level_assembly.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/resource.h"
#include "level_pack.h"

namespace zorbrix {
namespace {

using namespace testing;

// A kernel with its pools and a pack opened into it.
struct AssemblyWorld {
    // Caches are cleared first so that nothing from an earlier test is found in them. The pools
    // have to be in the kernel before a level is started, because placements become pooled
    // objects. A pack that is refused throws out of this constructor, so tests of bad packs open
    // them separately.
    explicit AssemblyWorld(const LevelPack& pack) {
        ClearAnimationCaches();
        TKernelDevices devices;
        devices.Display = &display;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        InstallObjectPools(*kernel);
        assembly = std::make_unique<TLevelAssembly>(*kernel, values);
        assembly->OpenPack(std::make_unique<TGPResource>("Test.ig", pack.Build()), "Test.ig");
    }
    // The kernel is reset by hand, ahead of the member destructors, so that its sprites are gone
    // before the caches are cleared and while the display it points to still exists.
    ~AssemblyWorld() {
        kernel.reset();
        ClearAnimationCaches();
    }
    // Takes a wide signed key so that role constants and plain numbers can both be passed, then
    // narrows it to the key type of the nations. It counts objects in play; pooled ones are not
    // included.
    std::int32_t Count(std::int64_t key) {
        return kernel->NationByKey(static_cast<std::uint32_t>(key)).Objects().Count();
    }

    // Declared before the kernel because the kernel gets its address: members are destroyed in
    // reverse order, so the display outlives its user.
    ObjectDisplay display;
    TGameValues values;
    std::unique_ptr<TLevelAssembly> assembly;
    std::unique_ptr<TGPKernel> kernel;
};

// A table entry rather than an object to play with, hence the position 0, 0. The weight sets the
// width of the entry's range and AddParamInt1 comes back as its EffectCode.
std::shared_ptr<TGPGObj_1> Weighted(std::int32_t idClass, std::int32_t weight, std::int32_t effect) {
    auto p = Place(idClass, 0, 0);
    p->Weight = weight;
    p->AddParamInt1 = effect;
    return p;
}

// The keys 5 and 9 differ from the positions 0 and 1 on purpose, so a test notices when one is
// taken for the other. Groups by key: 0 bricks, 1 prizes, 2 monsters, 3 paddles, 4 balls. The
// first level is filled completely before the second is added, since appending a level may move
// the records.
LevelPack TwoLevels() {
    LevelPack pack = StandardPack();
    TStructureOfLevel_1& first = pack.Level(5, "Five");
    first.PaddleLine = 470;
    first.BarrierTicks = 300;
    first.HoldTicks = 77;
    first.PrizePercent = 25;
    first.MonsterPercent = 4;
    first.MonsterLimit = 2;
    first.BallLimit = 3;
    first.ChargeMax = 40;
    // Difficulties 1 to 3 use the first three factors. The 9s are markers: one of them in a result
    // would mean the difficulty was used as an index without being limited.
    first.SpeedFactors = {1.0, 1.5, 2.0, 9, 9, 9};
    LevelPack::Add(first, 0, Place(12, 64, 64));
    LevelPack::Add(first, 0, Place(12, 128, 64));
    // Weights 1 and 3 add up to 4, so the prize ranges are a quarter and three quarters of 1000: 0
    // to 250 and 250 to 1000.
    LevelPack::Add(first, 1, Weighted(42, 1, 7));
    LevelPack::Add(first, 1, Weighted(43, 3, 9));
    // Two entries of one class with different weights show that ranges are kept per placement, not
    // merged per class.
    LevelPack::Add(first, 2, Weighted(32, 10, 0));
    LevelPack::Add(first, 2, Weighted(32, 25, 0));
    LevelPack::Add(first, 3, Place(1, 240, 480));
    LevelPack::Add(first, 4, Place(62, 280, 460));  // low: starts on the paddle
    LevelPack::Add(first, 4, Place(62, 280, 100));  // high: starts moving
    LevelPack::Add(first, 4, Place(63, 280, 100));  // not the main ball: released
    TStructureOfLevel_1& second = pack.Level(9, "Nine");
    LevelPack::Add(second, 0, Place(12, 0, 0));
    LevelPack::Add(second, 3, Place(1, 240, 480));
    return pack;
}

// The field of 576 x 512 gives 9 x 8 cells of 64 pixels. The origin is the field's left and top
// negated, so 34 and 48 become -34 and -48.
TEST(LevelAssembly, ThePackShapesTheMapAndListsItsKeys) {
    AssemblyWorld w(TwoLevels());
    EXPECT_EQ(w.assembly->LevelKeys(), (std::vector<std::int32_t>{5, 9}));
    const TGPMap& map = *w.kernel->Map();
    EXPECT_EQ(map.Columns, 9);
    EXPECT_EQ(map.Rows, 8);
    EXPECT_EQ(map.OriginX, -34);
    EXPECT_EQ(map.OriginY, -48);
    EXPECT_EQ(w.values.FieldWidth, 576);
}

// The level's own limits are 3 balls and 2 monsters. The ball limit drops to 2 above difficulty 1,
// while the monster limit is multiplied by the difficulty: 2, 4, 6. Difficulty 7 gives the same
// results as 3.
TEST(LevelAssembly, ALevelFillsTheGameValuesForItsDifficulty) {
    struct Case {
        std::int32_t difficulty;
        double speed;
        std::int32_t ballLimit;
        std::int32_t monsterLimit;
    };
    for (const Case& c : {Case{1, 1.0, 3, 2}, Case{2, 1.5, 2, 4}, Case{3, 2.0, 2, 6}, Case{7, 2.0, 2, 6}}) {
        // A new world for each case, so no value can be left over from the previous difficulty.
        // The difficulty is set before the start because the limits are worked out there.
        AssemblyWorld w(TwoLevels());
        w.assembly->SetDifficulty(c.difficulty);
        w.values.BarrierClock = 12;  // a new level resets it
        const TLevelStarted started = w.assembly->StartLevelByKey(5);
        EXPECT_EQ(started.Key, 5);
        EXPECT_EQ(started.Name, "Five");
        EXPECT_EQ(w.values.FloorLine, 470);
        EXPECT_EQ(w.values.BarrierTicks, 300);
        EXPECT_EQ(w.values.BarrierClock, 0);
        EXPECT_EQ(w.values.HoldLimit, 77);
        // Percentages become chances out of 1000: 25 gives 250 and 4 gives 40.
        EXPECT_EQ(w.values.PrizeChance, 250);
        EXPECT_EQ(w.values.MonsterChance, 40);
        EXPECT_EQ(w.values.ChargeMax, 40);
        EXPECT_DOUBLE_EQ(w.values.SpeedFactor, c.speed) << c.difficulty;
        // The speed factor is held twice, in the game values and in the kernel's object settings,
        // and the two must match.
        EXPECT_EQ(ObjectSettingsOf(w.kernel.get()).LevelSpeedFactor, c.speed);
        EXPECT_EQ(w.kernel->NationByKey(4).ObjectLimit(), c.ballLimit) << c.difficulty;
        EXPECT_EQ(w.kernel->NationByKey(2).ObjectLimit(), c.monsterLimit) << c.difficulty;
    }
}

// The placements of groups 1 and 2 are made as real sprites, turned into table entries and then
// released, so the tables, the nations and the pool are all checked.
TEST(LevelAssembly, PrizesAndMonstersBecomeTablesAndLeavePlay) {
    AssemblyWorld w(TwoLevels());
    w.assembly->StartLevelByKey(5);
    // Prize bounds are normalised by the total weight; monster bounds are not.
    const std::vector<TPrizeTableEntry> prizes{{kPrizeEntryKind, 0, 250, 7, 42},
                                               {kPrizeEntryKind, 250, 1000, 9, 43}};
    // Each monster weight counts ten: 10 gives 0 to 100, and 25 more gives 100 to 350. The range
    // from 350 to 1000 belongs to no monster.
    const std::vector<TPrizeTableEntry> monsters{{kMonsterEntryKind, 0, 100, 0, 32},
                                                 {kMonsterEntryKind, 100, 350, 0, 32}};
    ASSERT_EQ(w.values.PrizeTable.size(), prizes.size());
    for (std::size_t i = 0; i < prizes.size(); ++i) {
        const TPrizeTableEntry& e = w.values.PrizeTable[i];
        EXPECT_EQ((std::vector<std::int32_t>{e.Kind, e.Low, e.High, e.EffectCode, e.Class}),
                  (std::vector<std::int32_t>{prizes[i].Kind, prizes[i].Low, prizes[i].High,
                                             prizes[i].EffectCode, prizes[i].Class}))
            << i;
    }
    ASSERT_EQ(w.values.MonsterTable.size(), monsters.size());
    for (std::size_t i = 0; i < monsters.size(); ++i) {
        EXPECT_EQ(w.values.MonsterTable[i].Low, monsters[i].Low) << i;
        EXPECT_EQ(w.values.MonsterTable[i].High, monsters[i].High) << i;
    }
    // Nothing of them stays in play (drawn in the corner); made once, they wait in the pool.
    EXPECT_EQ(w.Count(roles::kNationPrizes), 0);
    EXPECT_EQ(w.Count(roles::kNationMonsters), 0);
    // The order is that of release: prizes, monsters, then the ball of class 63, which is not kept
    // in play.
    std::vector<std::int32_t> pooled;
    for (const TGPStructure* sprite : w.kernel->Pool(sk_Object)->Pooled()) {
        pooled.push_back(sprite->IDClass);
    }
    // The second monster reused the first one's object.
    EXPECT_EQ(pooled, (std::vector<std::int32_t>{42, 43, 32, 63}));
    EXPECT_EQ(w.Count(roles::kNationBricks), 2);
}

// Each share is cut to a whole percent before it is added: 1 of 3 is 33, so the bounds advance by
// 330 and end at 990. Rounding the running total instead would have ended at 1000.
TEST(LevelAssembly, EqualWeightsLeaveTheRestOfTheRangeEmpty) {
    LevelPack pack = StandardPack();
    TStructureOfLevel_1& level = pack.Level(1, "Thirds");
    for (std::int32_t i = 0; i < 3; ++i) {
        LevelPack::Add(level, 1, Weighted(42, 1, i));
    }
    LevelPack::Add(level, 1, Weighted(43, 0, 3));  // no weight: an empty range
    AssemblyWorld w(pack);
    w.assembly->StartLevel(0);
    std::vector<std::int32_t> bounds;
    for (const TPrizeTableEntry& e : w.values.PrizeTable) {
        bounds.push_back(e.Low);
        bounds.push_back(e.High);
    }
    EXPECT_EQ(bounds, (std::vector<std::int32_t>{0, 330, 330, 660, 660, 990, 990, 990}));
}

// Both balls of class 62 share an x and differ in height alone, so the height decides which one
// the paddle owns. Direction 209 lies between straight up (192) and up right (224).
TEST(LevelAssembly, ThePaddleIsThePlayerAndTheBallsStartByHeight) {
    AssemblyWorld w(TwoLevels());
    w.assembly->StartLevelByKey(5);
    TGPStructure* paddle = w.kernel->Player;
    ASSERT_NE(paddle, nullptr);
    EXPECT_EQ(paddle->IDClass, roles::kPlayerPaddle);
    EXPECT_EQ(paddle->GameObject()->CurrentState(), 1);
    ASSERT_EQ(w.Count(roles::kNationBalls), 2);  // the ball of class 63 went back
    // The nation lists its objects in placement order, so index 0 is the ball at y 460 and index 1
    // the one at y 100.
    auto* low = static_cast<TGPObject*>(w.kernel->NationByKey(4).Objects().Get(0));
    auto* high = static_cast<TGPObject*>(w.kernel->NationByKey(4).Objects().Get(1));
    EXPECT_EQ(low->Owner(), paddle);
    EXPECT_NE(low->KindFlags & object_kind::kRidesAnywhere, 0u);
    EXPECT_NE(high->Owner(), paddle);
    EXPECT_EQ(high->DGCDirection(), 209);
}

// The spare comes first in the group, so taking the first paddle as the player would fail here.
// The x of 240 tells which of the two was left.
TEST(LevelAssembly, APaddleNotKeptIsReleased) {
    LevelPack pack = StandardPack();
    TStructureOfLevel_1& level = pack.Level(1, "Spare");
    auto spare = Place(1, 0, 480);
    spare->Keep = false;
    LevelPack::Add(level, 3, spare);
    LevelPack::Add(level, 3, Place(1, 240, 480));
    AssemblyWorld w(pack);
    w.assembly->StartLevel(0);
    EXPECT_EQ(w.Count(roles::kNationPaddle), 1);
    ASSERT_NE(w.kernel->Player, nullptr);
    EXPECT_EQ(w.kernel->Player->GameObject()->ObjectX(), 240);
}

// The failed start happens while level 9 is current, so an index still at 1 proves that the key
// was looked up before anything was changed.
TEST(LevelAssembly, KeysNameLevelsAndAMissingKeyListsTheOthers) {
    AssemblyWorld w(TwoLevels());
    EXPECT_EQ(w.assembly->StartLevelByKey(9).Index, 1);
    try {
        w.assembly->StartLevelByKey(3);
        FAIL() << "no level 3";
    } catch (const ELevelPackError& e) {
        EXPECT_STREQ(e.what(), "the pack has no level 3 (its levels: 5, 9)");
    }
    EXPECT_EQ(w.assembly->CurrentIndex(), 1);     // nothing changed
    EXPECT_EQ(w.assembly->StartLevel(2).Key, 5);  // a position past the end starts the first level
}

TEST(LevelAssembly, TheNextLevelReplacesTheObjectsOfTheLastOne) {
    AssemblyWorld w(TwoLevels());
    w.assembly->StartLevel(0);
    std::int32_t announced = 0;
    // Installed after the first level has started, so the count covers just the change of level.
    w.kernel->OnPUSH = [&](TGPStructure&) { ++announced; };
    TLevelStarted next;
    ASSERT_TRUE(w.assembly->NextLevel(&next));
    EXPECT_EQ(next.Key, 9);
    EXPECT_EQ(announced, 0);  // leaving a level loses nothing
    EXPECT_EQ(w.Count(roles::kNationBricks), 1);
    EXPECT_EQ(w.Count(roles::kNationBalls), 0);
    EXPECT_EQ(w.Count(roles::kNationPaddle), 1);
    // The second level has no prize group, so an empty table shows that the old entries were
    // dropped and not kept for want of new ones.
    EXPECT_TRUE(w.values.PrizeTable.empty());
    // At the last level NextLevel returns false and the index stays, with no wrap to the first
    // level.
    EXPECT_FALSE(w.assembly->NextLevel());
    EXPECT_EQ(w.assembly->CurrentIndex(), 1);
}

TEST(LevelAssembly, TheNextLevelStartsWhileThePaddlesClassClockRuns) {
    AssemblyWorld w(TwoLevels());
    w.assembly->StartLevel(0);
    auto* paddle = static_cast<TGPObject*>(w.kernel->Player);
    ASSERT_NE(paddle->ClassDef, nullptr);
    // A timed paddle state was counting when the level ended: the class's start-speed field
    // holds the clock, counter 172 over duration 500.
    paddle->ClassDef->AddParamInt1 = (172 << 16) | 500;
    // Read as a speed, the packed clock is 172 * 65536 + 500 = 11272692. The new paddle shares the
    // class definition, so its start has to cope with that value and stay within the maximum
    // speed.
    ASSERT_NO_THROW(w.assembly->NextLevel());
    auto* next = static_cast<TGPObject*>(w.kernel->Player);
    ASSERT_NE(next, nullptr);
    EXPECT_LE(next->DGCSpeed(), next->DGCMaxSpeed());
}

// The kernel is set up by hand because AssemblyWorld needs a pack that opens. After three refusals
// no pack is open, and starting a level is then an error too.
TEST(LevelAssembly, PacksThatCannotBeUsedAreErrors) {
    ObjectDisplay display;
    TKernelDevices devices;
    devices.Display = &display;
    TGPKernel kernel(std::move(devices));
    InstallObjectPools(kernel);
    TGameValues values;
    TLevelAssembly assembly(kernel, values);
    EXPECT_THROW(assembly.OpenPack("/nonexistent/pack.ig"), ELevelPackError);
    ArchiveBuilder empty;
    empty.AddItem("Strings", "Other", std::vector<std::uint8_t>{1});
    EXPECT_THROW(assembly.OpenPack(std::make_unique<TGPResource>("Empty.ig", empty.Build()), "Empty.ig"),
                 ELevelPackError);
    LevelPack noLevels = StandardPack();
    EXPECT_THROW(assembly.OpenPack(std::make_unique<TGPResource>("None.ig", noLevels.Build()), "None.ig"),
                 ELevelPackError);
    EXPECT_THROW(assembly.StartLevel(0), ELevelPackError);
}

// A pack is read and checked before the kernel is touched: a refused one leaves the open pack in
// play, and one read without a kernel opens as the file would.
TEST(LevelAssembly, APackIsCheckedBeforeTheKernelChanges) {
    // Level 9 has index 1 and one brick, which neither a fresh assembly (index -1) nor level 5
    // (two bricks) would show.
    AssemblyWorld w(TwoLevels());
    w.assembly->StartLevelByKey(9);
    const TGPResource* open = w.kernel->LevelArchive();
    // No level stream, damaged picture names, a game record without its picture set, no levels.
    LevelPack unnamedSet = TwoLevels();
    unnamedSet.content.GameRecord.PixSetName.clear();
    ArchiveBuilder empty;
    empty.AddItem("Strings", "Other", std::vector<std::uint8_t>{1});
    ArchiveBuilder damagedNames;
    damagedNames.AddItem("Strings", "PixSetGP", std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0x7F});
    for (const std::vector<std::uint8_t>& bytes :
         {empty.Build(), damagedNames.Build(), unnamedSet.Build(), StandardPack().Build()}) {
        // Both ways in are tried with their own copy of the bytes, since each resource is handed
        // over for good.
        EXPECT_THROW(TLevelAssembly::ReadPack(std::make_unique<TGPResource>("Bad.ig", bytes), "Bad.ig"),
                     ELevelPackError);
        EXPECT_THROW(w.assembly->OpenPack(std::make_unique<TGPResource>("Bad.ig", bytes), "Bad.ig"),
                     ELevelPackError);
        EXPECT_EQ(w.kernel->LevelArchive(), open);
        EXPECT_EQ(w.assembly->PackPath(), "Test.ig");
        EXPECT_EQ(w.assembly->CurrentIndex(), 1);
        EXPECT_EQ(w.Count(0), 1);
    }

    TLevelPack again =
        TLevelAssembly::ReadPack(std::make_unique<TGPResource>("Again.ig", TwoLevels().Build()), "Again.ig");
    ASSERT_NE(again.Stream, nullptr);
    EXPECT_EQ(again.Stream->LevelCount(), 2);
    // Opening a pack selects no level: the index is -1 until one is started. The pack is moved in
    // and must not be used afterwards.
    w.assembly->OpenPack(std::move(again));
    EXPECT_EQ(w.assembly->PackPath(), "Again.ig");
    EXPECT_EQ(w.assembly->CurrentIndex(), -1);
    EXPECT_EQ(w.assembly->StartLevelByKey(5).Name, "Five");
    EXPECT_EQ(w.Count(0), 2);
}

}  // namespace
}  // namespace zorbrix
