/*
 * Tests how carriers obtain, share and give back weapons, using a small weapon pool that is
 * installed in the kernel before an object is made. An armed class takes a weapon from its list
 * when the object is handed out, whereas the paddle steps through its list by the weapon cycle
 * kind. The pool owns the weapons, so its counts show whether one was duplicated or returned. The
 * last tests cover firing and the report of objects under the pointer.
 */
#include <gtest/gtest.h>

#include <memory>

#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// The weapon pool as objects use it: a weapon is a plain structure of its class carried by its
// owner (firing and definitions belong to the weapons themselves).
class WeaponPool : public TSpritePool {
public:
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool) override {
        TGPStructure* weapon = TakePooled(idClass);
        // A reused weapon may come from another carrier, so the owner is set below on both paths.
        // Adopt passes ownership to the pool, and callers hold a plain pointer.
        if (weapon == nullptr) {
            weapon = &Adopt(std::make_unique<TGPStructure>(owner, idClass));
        }
        weapon->SetOwner(owner);
        return weapon;
    }
    void Push(TGPStructure& sprite) override { AddPooled(sprite); }
};

constexpr std::int32_t kGunner = 33;

ObjectWorldBuilder ArmedWorld() {
    ObjectWorldBuilder b = StandardWorld();
    UnitClass gunner = MakeUnit("Gunner", 32, 32, {0, 0, 32, 32});
    gunner.definition.DefaultSlide = 4;
    gunner.definition.ConnectWeapon = true;
    // One class id per line; CurrentWeapon counts from 0, so 1 selects class 3. The paddle below
    // separates its ids by a bare line feed and doesn't set ConnectWeapon, so it starts unarmed.
    gunner.definition.IDWeapon = "2\r\n3\r\n8";
    gunner.definition.CurrentWeapon = 1;
    b.Unit(kGunner, gunner);
    UnitClass paddle = MakeUnit("Paddle", 96, 16, {0, 0, 96, 16});
    paddle.definition.DefaultSlide = 4;
    paddle.definition.IDWeapon = "2\n3\n8";
    b.Unit(kPaddle, paddle);
    return b;
}

class Weapons : public ::testing::Test {
protected:
    void SetUp() override {
        auto pool = std::make_unique<WeaponPool>();
        // The raw pointer is taken before the move, which leaves the unique_ptr empty and the
        // kernel as owner.
        weapons = pool.get();
        world.kernel->SetPool(sk_Weapon, std::move(pool));
    }

    ObjectWorld world{ArmedWorld()};
    WeaponPool* weapons = nullptr;
};

TEST_F(Weapons, AnArmedClassTakesTheWeaponOfItsCurrentEntry) {
    TGPObject* gunner = world.Make(2, kGunner);
    ASSERT_NE(gunner->Weapon, nullptr);
    EXPECT_EQ(gunner->Weapon->IDClass, 3);
    EXPECT_EQ(gunner->Weapon->Owner(), gunner);
    EXPECT_EQ(gunner->ClassDef->SizeWeapon, 3);
}

TEST_F(Weapons, APooledObjectHandedOutAgainHoldsExactlyOneWeapon) {
    TGPObject* gunner = world.Make(2, kGunner);
    TGPStructure* weapon = gunner->Weapon;
    gunner->Die(true);
    EXPECT_EQ(gunner->Weapon, weapon) << "kept while pooled";
    TGPObject* again = world.Make(2, kGunner);
    ASSERT_EQ(again, gunner);
    EXPECT_EQ(again->Weapon, weapon) << "handed back and taken again";
    // One owned and none pooled means the same weapon went round and no second one was made.
    EXPECT_EQ(weapons->OwnedCount(), 1u);
    EXPECT_EQ(weapons->PooledCount(), 0u);
}

TEST_F(Weapons, AShotOnlyBorrowsItsCarriersWeapon) {
    TGPObject* gunner = world.Make(2, kGunner);
    TGPObject* shot = world.Make(5, kBall);
    shot->Weapon = gunner->Weapon;
    shot->SetOwner(gunner);
    // Releases only the shot's nation. The weapon names the gunner as its owner, not the shot, and
    // so must not go to the pool with the shot.
    world.Nation(5).Objects().ReleaseAll();
    EXPECT_TRUE(world.Objects().IsPooled(*shot));
    EXPECT_EQ(gunner->Weapon->Owner(), gunner);
    EXPECT_EQ(weapons->PooledCount(), 0u) << "the carrier keeps its weapon";
}

TEST_F(Weapons, ThePaddleCyclesItsWeaponsButNeverTakesTheLastClass) {
    TGPObject* paddle = world.Make(3, kPaddle, 200, 400);
    ASSERT_EQ(paddle->Weapon, nullptr);
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kWeaponCycles));
    ASSERT_NE(paddle->Weapon, nullptr);
    EXPECT_EQ(paddle->Weapon->IDClass, 2);
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kWeaponCycles));
    EXPECT_EQ(paddle->Weapon->IDClass, 3);
    // The next entry is class 8, so the paddle stays at 3 and exchanges nothing; just the class 2
    // weapon lies in the pool.
    paddle->SetKind(static_cast<std::int32_t>(object_kind::kWeaponCycles));
    EXPECT_EQ(paddle->Weapon->IDClass, 3) << "class 8 is the game's own";
    EXPECT_EQ(weapons->PooledCount(), 1u) << "the first weapon went back";
    paddle->SetKind(object_kind::Clear(object_kind::kWeaponCycles));
    EXPECT_EQ(paddle->Weapon, nullptr);
    EXPECT_EQ(weapons->PooledCount(), 2u);
}

TEST_F(Weapons, FireReachesTheWeaponOnlyInTheMoveState) {
    TGPObject* gunner = world.Make(2, kGunner);
    int fired = 0;
    world.Settings().FireWeapon = [&](TGPStructure& weapon, TGPObject& carrier) {
        EXPECT_EQ(&weapon, gunner->Weapon);
        EXPECT_EQ(&carrier, gunner);
        ++fired;
    };
    gunner->Fire(true);
    gunner->Fire(false);
    gunner->LoadOneSlide(2);
    gunner->Fire(true);
    EXPECT_EQ(fired, 1);
}

TEST_F(Weapons, ObjectsUnderThePointerAreReported) {
    TGPObject* gunner = world.Make(2, kGunner, 100, 100);
    TGPStructure* hot = nullptr;
    world.Settings().PointerOver = [&hot](TGPStructure& s) { hot = &s; };
    world.kernel->MouseTracking = 3;
    // The map starts at 34, 48 on the screen and the last column of the 32 pixel box is 31, so
    // this is the box's top right pixel.
    world.kernel->MouseX = 100 + 34 + 31;
    world.kernel->MouseY = 100 + 48;
    gunner->Draw();
    EXPECT_EQ(hot, gunner);
    hot = nullptr;
    world.kernel->MouseTracking = 2;
    gunner->Draw();
    EXPECT_EQ(hot, nullptr) << "only while the kernel tests the pointer for objects";
}

}  // namespace
}  // namespace zorbrix
