/*
 * Checks when a weapon fires, what its shots look like and how the weapon pool hands weapons out
 * again. A test fills in a TGPWeaponStructure, and Armed stores it in a world, installs the weapon
 * pool and gives a carrier a weapon made from it. FireWeapon then puts shots into the world, where
 * Armed::Shots finds them by class. The kernel is not ticked here, so shots stay where they were
 * made and the carrier's age is what a test writes into it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/kernel/class_roles.h"
#include "engine/object/gp_weapon.h"
#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// Both unit numbers are unused in StandardWorld. Its effect 4 does not clash, because effects have
// their own numbering.
constexpr std::int32_t kShotClass = 4;
constexpr std::int32_t kCarrierClass = 33;
constexpr std::int32_t kFireBal = 2;  // "Fire_Bal"

// With stored false the weapon's record is left out of the section, which yields a weapon whose
// definition cannot be loaded.
ObjectWorldBuilder WeaponWorld(const TGPWeaponStructure& weapon, bool stored = true) {
    ObjectWorldBuilder b = StandardWorld();
    UnitClass carrier = MakeUnit("Carrier", 100, 20, {0, 0, 100, 20});
    carrier.definition.DefaultSlide = 4;
    b.Unit(kCarrierClass, carrier);
    UnitClass shot = MakeUnit("Shot", 8, 8, {0, 0, 8, 8});
    shot.definition.DefaultSlide = 4;
    shot.definition.MinSpeed = 2;
    shot.definition.MaxSpeed = 4;
    b.Unit(kShotClass, shot);
    if (stored) {
        b.Item(std::string(kWeaponSection), std::string(WeaponClassName(kFireBal)), RecordBytes(weapon));
    }
    return b;
}

// Tests start from this record and change the fields they are about.
TGPWeaponStructure ShotWeapon() {
    TGPWeaponStructure w;
    w.IDFlyClass = kShotClass;
    w.MaxDamage = 3;
    w.VelX = 300;
    w.VelY = 300;
    w.SoundID = -1;
    return w;
}

struct Armed {
    explicit Armed(const TGPWeaponStructure& definition, bool stored = true)
        : world(WeaponWorld(definition, stored)) {
        // The pool has to be installed before the kernel is asked for a sprite of kind sk_Weapon.
        InstallWeaponPool(*world.kernel);
        carrier = world.Make(2, kCarrierClass, 100, 300);
        carrier->Weapon = world.kernel->NewSprite(sk_Weapon, carrier, kFireBal, false);
        // The cast gives null when the kernel returned no weapon, so tests can check the pointer
        // before using it.
        weapon = dynamic_cast<TGPWeapon*>(carrier->Weapon);
    }
    std::vector<TGPObject*> Shots() {
        std::vector<TGPObject*> shots;
        // Single shots join the carrier's nation 2, while shots from stems go to the barrel
        // nation. The carrier stands in nation 2 as well, hence the test on the class.
        for (std::uint32_t key : {2u, static_cast<std::uint32_t>(roles::kNationBarrelShots)}) {
            for (TGPStructure* s : world.Nation(key).Objects()) {
                if (s->IDClass == kShotClass) {
                    shots.push_back(s->GameObject()->AsObject());
                }
            }
        }
        return shots;
    }
    ObjectWorld world;
    TGPObject* carrier = nullptr;
    TGPWeapon* weapon = nullptr;
};

TEST(WeaponFiring, TheDelayAllowsOneShotEveryTenCarrierTicks) {
    TGPWeaponStructure d = ShotWeapon();
    d.TimeOfDelays = 10;
    Armed armed(d);
    ASSERT_NE(armed.weapon, nullptr);
    ASSERT_TRUE(armed.weapon->DefinitionLoaded());
    std::vector<std::int32_t> firedAt;
    // The shot at age 10 starts a new wait of ten ticks, which ends at 20; the next would fall at
    // 30, after the loop.
    for (std::int32_t age = 0; age <= 25; ++age) {
        armed.carrier->AgeTicks = age;
        const std::size_t before = armed.Shots().size();
        FireWeapon(*armed.weapon);
        if (armed.Shots().size() > before) {
            firedAt.push_back(age);
        }
    }
    EXPECT_EQ(firedAt, (std::vector<std::int32_t>{10, 20}));
}

TEST(WeaponFiring, AShotBorrowsTheWeaponAndJoinsTheCarriersNation) {
    Armed armed(ShotWeapon());
    FireWeapon(*armed.weapon);
    ASSERT_EQ(armed.Shots().size(), 1u);
    TGPObject* shot = armed.Shots()[0];
    EXPECT_EQ(shot->Weapon, armed.weapon);
    EXPECT_EQ(shot->Owner(), armed.carrier);
    EXPECT_EQ(armed.carrier->Weapon, armed.weapon) << "the carrier keeps it";
}

TEST(WeaponFiring, DamageIsTheMaximumOrDrawnBelowIt) {
    TGPWeaponStructure d = ShotWeapon();
    d.MinDamage = 2;
    d.MaxDamage = 5;
    Armed fixed(d);
    EXPECT_EQ(WeaponDamage(*fixed.weapon), 5);
    d.RamdomDamage = true;
    Armed random(d);
    std::set<std::int32_t> seen;
    // The draw is MinDamage plus a number below MaxDamage - MinDamage: 2 plus 0, 1 or 2 gives 2 to
    // 4, so the maximum itself is not drawn.
    for (int i = 0; i < 200; ++i) {
        seen.insert(WeaponDamage(*random.weapon));
    }
    EXPECT_EQ(seen, (std::set<std::int32_t>{2, 3, 4}));
    d.MinDamage = 5;
    d.MaxDamage = 5;
    Armed empty(d);
    EXPECT_EQ(WeaponDamage(*empty.weapon), 5) << "an empty range draws 0";
}

struct StemCase {
    std::uint8_t stems;
    std::vector<std::int32_t> centres;
};

TEST(WeaponFiring, StemsFireARowOfShotsSpacedOverTheCarriersBox) {
    // The carrier is 100 wide. Three stems divide it by 3 + 1, a step of 25. For six stems, an
    // area of 20 each leaves room for 100 / 20 = 5, and 100 / (5 + 1) rounds down to a step of 16.
    for (const StemCase& c : {StemCase{3, {25, 50, 75}}, StemCase{6, {16, 32, 48, 64, 80}}}) {
        TGPWeaponStructure d = ShotWeapon();
        d.NumberOfStems = c.stems;
        d.AreaForStem = 20;
        Armed armed(d);
        FireWeapon(*armed.weapon);
        std::vector<std::int32_t> centres;
        for (TGPObject* shot : armed.Shots()) {
            centres.push_back(shot->X() + shot->Width / 2 - armed.carrier->X());
            EXPECT_EQ(shot->DGCDirection(), 192);
            EXPECT_EQ(shot->Nation(),
                      &armed.world.Nation(static_cast<std::uint32_t>(roles::kNationBarrelShots)));
        }
        // The order in which the stems fire is not part of the rule.
        std::sort(centres.begin(), centres.end());
        EXPECT_EQ(centres, c.centres) << int{c.stems} << " stems";
    }
}

TEST(WeaponFiring, RecoilPushesTheCarrierBackByItsShare) {
    TGPWeaponStructure d = ShotWeapon();
    d.Recoil = true;
    d.ShareOfRecoil = 4;
    Armed armed(d);
    // The carrier starts at rest, so its step afterwards is the recoil alone.
    armed.carrier->StepDX = 0;
    armed.carrier->StepDY = 0;
    FireWeapon(*armed.weapon);
    ASSERT_EQ(armed.Shots().size(), 1u);
    const TGPObject* shot = armed.Shots()[0];
    // A shot without horizontal movement would make the share below 0 and prove nothing.
    EXPECT_NE(shot->StepDX, 0.0);
    EXPECT_DOUBLE_EQ(armed.carrier->StepDX, -shot->StepDX / 4);
    EXPECT_DOUBLE_EQ(armed.carrier->StepDY, -shot->StepDY / 4);
}

TEST(WeaponFiring, AWeaponWithoutADefinitionNeverFires) {
    Armed armed(ShotWeapon(), false);
    ASSERT_NE(armed.weapon, nullptr);
    EXPECT_FALSE(armed.weapon->DefinitionLoaded());
    armed.carrier->AgeTicks = 100;
    FireWeapon(*armed.weapon);
    EXPECT_TRUE(armed.Shots().empty());
}

TEST(WeaponFiring, TheCarriersFireUsesTheHook) {
    Armed armed(ShotWeapon());
    armed.carrier->Fire(true);
    EXPECT_EQ(armed.Shots().size(), 1u);
}

TEST(WeaponPool, APushedWeaponLeavesItsCarrierAndKeepsItsLastShot) {
    Armed armed(ShotWeapon());
    armed.carrier->AgeTicks = 30;
    FireWeapon(*armed.weapon);
    armed.world.kernel->ReleaseSprite(sk_Weapon, *armed.weapon);
    EXPECT_EQ(armed.carrier->Weapon, nullptr);
    TGPObject* other = armed.world.Make(2, kCarrierClass, 10, 10);
    TGPStructure* again = armed.world.kernel->NewSprite(sk_Weapon, other, kFireBal, false);
    EXPECT_EQ(again, armed.weapon) << "reused";
    // The carrier's field is filled by NewSprite itself; nothing here assigns it.
    EXPECT_EQ(other->Weapon, again);
    EXPECT_EQ(armed.weapon->LastShotTick, 30);
}

TEST(WeaponPool, TheSkinShowsOnTheCarrierAndGoesWithTheWeapon) {
    TGPWeaponStructure d = ShotWeapon();
    d.IDSkinType = 1;
    d.IDSkinClass = kGlow;
    Armed armed(d);
    ASSERT_NE(armed.weapon->Skin(), nullptr);
    EXPECT_EQ(armed.weapon->Skin()->Owner(), armed.carrier);
    // The pointer is kept because Skin() is null once the weapon has been released.
    TGPPhantom* skin = armed.weapon->Skin();
    armed.world.kernel->ReleaseSprite(sk_Weapon, *armed.weapon);
    EXPECT_TRUE(armed.world.Phantoms().IsPooled(*skin));
    EXPECT_EQ(armed.weapon->Skin(), nullptr);
}

}  // namespace
}  // namespace zorbrix
