/*
 * Builds a ready-to-run kernel world for rule tests in two steps. RulesWorld() returns a builder
 * that holds the unit classes, and a caller may change it before handing it on, as BusyWorld()
 * does in the benchmark. RulesWorldFixture turns the builder into a world, registers and fills the
 * data fields, points the settings at its own values, installs the rules and makes the paddle. A
 * test then adds objects with Make and table rows with AddPrize or AddMonster, runs the kernel,
 * and reads the outcome through Count, Score, Lives and HasLetter.
 */
#pragma once

// A small play field for the rule tests: the classes of each role, the game's data fields, the
// rules installed, a paddle that is the kernel's player.

#include <initializer_list>
#include <string>

#include "engine/kernel/class_roles.h"
#include "engine/object/object_world.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/game_values.h"
#include "engine/stream/data_fields.h"

namespace zorbrix::testing {

namespace rules_world {
inline constexpr std::int32_t kPaddle = 1;
inline constexpr std::int32_t kGuard = 2;
inline constexpr std::int32_t kBigMonster = 3;
inline constexpr std::int32_t kShot = 5;
inline constexpr std::int32_t kPiercing = 10;
inline constexpr std::int32_t kBrick = 12;
inline constexpr std::int32_t kWall = 13;  // Toughness 256
inline constexpr std::int32_t kBrickRow = 14;
inline constexpr std::int32_t kMonster = 32;
inline constexpr std::int32_t kHunter = 33;
inline constexpr std::int32_t kVortex = 34;
inline constexpr std::int32_t kPrize = 42;
inline constexpr std::int32_t kOtherPrize = 43;
inline constexpr std::int32_t kRainPrize = 46;
inline constexpr std::int32_t kBonusPrize = 61;
inline constexpr std::int32_t kBarrierPrize = 99;
inline constexpr std::int32_t kBall = 62;
inline constexpr std::int32_t kBlastBall = 63;
inline constexpr std::int32_t kPassBall = 64;
inline constexpr std::int32_t kFastBall = 65;
inline constexpr std::int32_t kExitBall = 69;
inline constexpr std::int32_t kBreaker = 112;
inline constexpr std::int32_t kFirstLetter = 124;
// From here on the constants are prices for PriceForDeath, not class ids. They differ so that
// points can be told apart: a sum of 17 can only be one prize and one brick.
inline constexpr std::int32_t kPrizePrice = 7;
inline constexpr std::int32_t kBrickPrice = 10;
}  // namespace rules_world

inline ObjectWorldBuilder RulesWorld() {
    using namespace rules_world;
    ObjectWorldBuilder b;
    // Registers a plain class whose rectangle spans the full w by h. Toughness and price stay as
    // MakeUnit leaves them, so classes that need either are built by hand below.
    auto unit = [&b](std::int32_t id, std::string name, std::int32_t w, std::int32_t h,
                     std::int32_t columns = 1) {
        UnitClass u = MakeUnit(std::move(name), w, h, {0, 0, w, h});
        u.definition.DefaultSlide = 4;
        u.definition.MinSpeed = 2;
        u.definition.MaxSpeed = 8;
        // The column count goes into every slide, so whichever slide an object shows has the same
        // width in columns.
        for (TOneSlide& s : u.slides) {
            s.LinesWidth = columns;
        }
        b.Unit(id, u);
        return u;
    };
    unit(kPaddle, "Paddle", 96, 16, 3);
    unit(kGuard, "Guard", 64, 16);
    unit(kBigMonster, "Big", 32, 32);
    unit(kShot, "Shot", 8, 8);
    unit(kPiercing, "Piercer", 8, 8);
    // Brick and wall share size, price and columns and differ only in name and toughness, so a
    // different outcome between them comes from toughness alone.
    for (std::int32_t id : {kBrick, kWall}) {
        UnitClass brick = MakeUnit(id == kBrick ? "Brick" : "Wall", 48, 24, {0, 0, 48, 24});
        brick.definition.Toughness = id == kBrick ? 3 : roles::kIndestructible;
        brick.definition.PriceForDeath = kBrickPrice;
        for (TOneSlide& s : brick.slides) {
            s.LinesWidth = 3;
        }
        b.Unit(id, brick);
    }
    unit(kBrickRow, "Row", 48, 24);
    unit(kMonster, "Monster", 32, 32);
    unit(kHunter, "Hunter", 32, 32);
    unit(kVortex, "Vortex", 64, 64);
    // Prizes get the narrower speed range 3 to 5, against 2 to 8 for the classes made by the
    // lambda, and a price of their own.
    for (std::int32_t id : {kPrize, kOtherPrize, kRainPrize, kBonusPrize, kBarrierPrize}) {
        UnitClass prize = MakeUnit("Prize" + std::to_string(id), 32, 16, {0, 0, 32, 16});
        prize.definition.DefaultSlide = 4;
        prize.definition.MinSpeed = 3;
        prize.definition.MaxSpeed = 5;
        prize.definition.PriceForDeath = kPrizePrice;
        b.Unit(id, prize);
    }
    // Letter i gets class id 124 + i without gaps, so kFirstLetter + i finds it again. The ids
    // after 124 must stay free for kLetterCount classes.
    for (std::int32_t i = 0; i < roles::kLetterCount; ++i) {
        UnitClass letter = MakeUnit("Letter" + std::to_string(i), 32, 16, {0, 0, 32, 16});
        letter.definition.DefaultSlide = 4;
        letter.definition.PriceForDeath = kPrizePrice;
        b.Unit(kFirstLetter + i, letter);
    }
    for (std::int32_t id : {kBall, kBlastBall, kPassBall, kFastBall, kExitBall}) {
        unit(id, "Ball" + std::to_string(id), 16, 16, 3);
    }
    unit(kBreaker, "Breaker", 48, 24);
    return b;
}

// The world with the data fields of a game, the rules in the kernel and the player's paddle
// resting on the floor line in the middle of the field.
struct RulesWorldFixture {
    // The fixed default seed gives each run the same starting point for random choices; a test
    // that needs another sequence passes its own seed.
    explicit RulesWorldFixture(const ObjectWorldBuilder& builder = RulesWorld(), std::uint32_t seed = 7)
        : world(builder, seed) {
        TGPData& data = world.kernel->Data();
        TGPFieldVariables& fields = GameFields();
        // Each field is added before SetValue writes to it below. A game starts with 0 points, 3
        // lives and difficulty 1, while fd_Prizes gets no starting value here.
        data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Count);
        data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Life);
        data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Difficulty);
        data.AddField(nullptr, TGPFieldType::ftArray, fields.fd_Prizes);
        SetValue(fields.fd_Count, std::int32_t{0});
        SetValue(fields.fd_Life, std::int32_t{3});
        SetValue(fields.fd_Difficulty, std::int32_t{1});
        // The settings keep the address of this fixture's own member, so rows added to the tables
        // later land in the same object. A copied or moved fixture would still have its world
        // pointing at the old one.
        world.Settings().GameValues = &values;
        InstallGameRules(*world.kernel);
        // The floor line is read once, here; changing values.FloorLine afterwards does not move
        // the paddle.
        paddle = world.Make(static_cast<std::uint32_t>(roles::kNationPaddle), rules_world::kPaddle, 240,
                            values.FloorLine);
        world.kernel->Player = paddle;
    }

    TGPObject* Make(std::int64_t nation, std::int32_t idClass, std::int32_t x, std::int32_t y) {
        return world.Make(static_cast<std::uint32_t>(nation), idClass, x, y);
    }
    TGPNation& Nation(std::int64_t key) { return world.Nation(static_cast<std::uint32_t>(key)); }
    // Counts by walking the nation's object list at the time of the call. An idClass of -1 matches
    // every class; any other value must equal the object's class id.
    std::int32_t Count(std::int64_t nation, std::int32_t idClass = -1) {
        std::int32_t n = 0;
        for (TGPStructure* s : Nation(nation).Objects()) {
            if (idClass == -1 || s->IDClass == idClass) {
                ++n;
            }
        }
        return n;
    }
    // Static because the value is reached through GameFields() and not through a member, so the
    // benchmark can call it without naming its fixture.
    static std::int32_t Score() { return VariantToInteger(GetValue(GameFields().fd_Count)); }
    static std::int32_t Lives() { return VariantToInteger(GetValue(GameFields().fd_Life)); }
    static bool HasLetter(std::int32_t letter) {
        // 32 bytes hold 256 bits, one for each possible member of the set; the buffer starts with
        // no member in it.
        std::array<std::uint8_t, 32> set{};
        GetValueSet(GameFields().fd_Prizes, set);
        return InValueSet(set, letter);
    }
    void AddPrize(std::int32_t idClass, std::int32_t low, std::int32_t high, std::int32_t code) {
        values.PrizeTable.push_back(TPrizeTableEntry{kPrizeEntryKind, low, high, code, idClass});
    }
    // Monster rows use the same entry type as prize rows; the kind marks them apart and the code,
    // which has no parameter here, is 0.
    void AddMonster(std::int32_t idClass, std::int32_t low, std::int32_t high) {
        values.MonsterTable.push_back(TPrizeTableEntry{kMonsterEntryKind, low, high, 0, idClass});
    }

    // Declared before world so that it is built first and destroyed last: the world's settings
    // hold a pointer to it.
    TGameValues values;
    ObjectWorld world;
    TGPObject* paddle = nullptr;
};

}  // namespace zorbrix::testing
