/*
 * Drives the charged shot through SteerPlayer on a small play field and counts what leaves the
 * paddle. ChargeWorld builds a paddle class with a weapon list and a charged weapon of three
 * barrels. Charging places that paddle on the field, makes it the kernel's player and feeds it one
 * input per Tick. The charge level is kept in the kernel's fd_Count_1 data field, while
 * TChargeState carries the rest from tick to tick, so both have to outlive a single SteerPlayer
 * call.
 */
#include <gtest/gtest.h>

#include "engine/rules/player_input.h"
#include "engine/stream/data_fields.h"
#include "play_world.h"

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kFloor = TGameValues::kDefaultFloorLine;

ObjectWorldBuilder ChargeWorld(const char* weapons) {
    ObjectWorldBuilder b = PlayWorld();
    UnitClass paddle = MakeUnit("Paddle", 96, 16, {0, 0, 96, 16});
    paddle.definition.DefaultSlide = 4;
    paddle.definition.MaxSpeed = 30;
    paddle.definition.MaxSpeedUp = 1.5;
    paddle.definition.IDWeapon = weapons;
    paddle.slides[3].Type_Ord_Default = 3;
    b.Unit(kPlayPaddle, paddle);
    TGPWeaponStructure charged;
    charged.IDFlyClass = kPlayShot;
    charged.NumberOfStems = 3;
    charged.AreaForStem = 10;
    charged.SoundID = -1;
    b.Item(std::string(kWeaponSection), std::string(WeaponClassName(kChargedWeaponClass)),
           RecordBytes(charged));
    return b;
}

struct Charging {
    explicit Charging(const char* weapons = "2\n8") : field(ChargeWorld(weapons)) {
        // The counter field is added before the first SetValue, because the steering code and
        // Charge() both work on this stored value.
        field.world.kernel->Data().AddField(nullptr, TGPFieldType::ftInteger, GameFields().fd_Count_1);
        SetValue(GameFields().fd_Count_1, Variant(std::int32_t{0}));
        field.Values().ChargeMax = 5;
        paddle = field.Paddle(200, kFloor);
        field.world.kernel->Player = paddle;
    }
    void Tick(bool second) {
        TPlayerInput input;
        input.States.set(kStateSecondFire, second);
        SteerPlayer(*field.world.kernel, input, false, &charge);
    }
    std::int32_t Charge() { return std::get<std::int32_t>(GetValue(GameFields().fd_Count_1)); }
    // Every shot lands in the barrel shot nation, so its object count tells how many barrels have
    // fired so far.
    std::size_t Shots() {
        return static_cast<std::size_t>(
            field.world.Nation(static_cast<std::uint32_t>(roles::kNationBarrelShots)).Objects().Count());
    }

    PlayField field;
    TGPObject* paddle = nullptr;
    TChargeState charge;
};

TEST(ChargedShot, FiresAfterTheMaximumPlusOneTicksOfHoldingAndStartsAgain) {
    Charging c;
    for (int i = 1; i <= 5; ++i) {
        c.Tick(true);
        EXPECT_EQ(c.Charge(), i);
        EXPECT_EQ(c.Shots(), 0u);
    }
    // With ChargeMax at 5, ticks one to five only count up; the sixth fires and puts the counter
    // back to 0.
    c.Tick(true);
    EXPECT_EQ(c.Charge(), 0);
    EXPECT_EQ(c.Shots(), 3u) << "the charged weapon's three barrels";
    EXPECT_EQ(c.charge.Shots, 1);
    EXPECT_EQ(c.paddle->Weapon, nullptr) << "the paddle had no weapon of its own";
}

TEST(ChargedShot, LettingGoEarlyDrainsAndANewChargeWaitsUntilEmpty) {
    Charging c;
    for (int i = 0; i < 3; ++i) {
        c.Tick(true);
    }
    // Three ticks of holding gave 3, so the first tick without the button leaves 2 and clears
    // Ready.
    c.Tick(false);
    EXPECT_EQ(c.Charge(), 2);
    EXPECT_FALSE(c.charge.Ready);
    c.Tick(true);
    EXPECT_EQ(c.Charge(), 1) << "holding again keeps draining";
    c.Tick(true);
    EXPECT_EQ(c.Charge(), 0);
    // This tick starts at 0 and only sets Ready again; counting resumes one tick later, which is
    // why the next check expects 1.
    c.Tick(true);
    EXPECT_TRUE(c.charge.Ready);
    c.Tick(true);
    EXPECT_EQ(c.Charge(), 1);
}

// The list here ends in 3 instead of the default 8, so holding the button leaves the counter at 0.
TEST(ChargedShot, OnlyAPaddleWhoseListEndsWithTheChargedWeaponCharges) {
    Charging c("2\n3");
    c.Tick(true);
    c.Tick(true);
    EXPECT_EQ(c.Charge(), 0);
}

// FireChargedShot has to put back the very same weapon structure, hence the pointer comparison and
// not just a check for non-null.
TEST(ChargedShot, ThePaddlesOwnWeaponComesBack) {
    Charging c;
    c.paddle->SetKind(static_cast<std::int32_t>(object_kind::kWeaponCycles));
    TGPStructure* own = c.paddle->Weapon;
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(FireChargedShot(*c.paddle));
    EXPECT_EQ(c.paddle->Weapon, own);
    EXPECT_EQ(c.Shots(), 3u);
}

}  // namespace
}  // namespace zorbrix
