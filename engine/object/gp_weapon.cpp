/*
 * Fires weapons for their carriers, dresses the carriers with skins and recycles weapons through a
 * pool. InstallWeaponPool registers the pool and the firing hook; FireWeapon then checks the
 * delay, shows the flash and goes on to FireStems or FireOne. The carrier is looked up from the
 * weapon's owner, so the owner must be set before a skin is taken or a shot is fired. The
 * definition is loaded once in the constructor and stays with the weapon while it passes between
 * owners.
 */
#include "engine/object/gp_weapon.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/direction.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/rules/kernel_rules.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kCentred = 5;
constexpr std::int32_t kStraightUp = 192;
// Turns a definition's velocity into a step: a rotated velocity of 600 gives 2.
constexpr double kShotStepDivisor = 300;

// A null owner fails both casts and throws as well, so a weapon cannot be built or popped without
// an object or a nation.
TGPNation* NationOfOwner(TGPStructure* owner) {
    if (auto* object = dynamic_cast<TGPObject*>(owner); object != nullptr) {
        return object->Nation();
    }
    if (auto* nation = dynamic_cast<TGPNation*>(owner); nation != nullptr) {
        return nation;
    }
    throw std::logic_error("a weapon belongs to an object or a nation");
}

double Rounded(double v) {
    return static_cast<double>(RoundHalfEven(v));
}

// Class numbers of 0 and below mean no phantom. Callers must expect null, which also comes back
// when the new sprite is not a phantom.
TGPPhantom* TakePhantom(TGPKernel& kernel, TGPObject& carrier, std::int32_t idClass) {
    if (idClass <= 0) {
        return nullptr;
    }
    return dynamic_cast<TGPPhantom*>(kernel.NewSprite(sk_Phantom, &carrier, idClass, false));
}

void MuzzleFlash(TGPKernel& kernel, TGPObject& carrier, const TGPWeaponStructure& d) {
    if (TGPPhantom* flash = TakePhantom(kernel, carrier, d.IDActionClass); flash != nullptr) {
        flash->SetParam(1, d.Direction);
        flash->SetParam(4, d.OffX);
        flash->SetParam(5, d.OffY);
        flash->SetParam(6, 1);
        flash->SetParam(7, d.ActionTimeLifes);
    }
}

// Spreads the shots over the carrier's box in random order, one slot per shot. Slots lie g pixels
// apart, with the same gap left at the edges.
void FireStems(TGPWeapon& weapon, TGPKernel& kernel, TGPObject& carrier, const TGPWeaponStructure& d) {
    std::int32_t n = d.NumberOfStems;
    const std::int32_t b = carrier.Box.Width();
    std::int32_t g = b / (n + 1);
    // Too little room per stem lowers the number of stems. A box 60 wide with 5 stems gives g =
    // 10; if AreaForStem is 20, n becomes 3 and g becomes 15, putting slots at 15, 30 and 45. A
    // box narrower than AreaForStem gives n = 0, so nothing is fired.
    if (g < d.AreaForStem) {
        n = b / d.AreaForStem;
        g = b / (n + 1);
    }
    // Slots count from 1 to n, hence the extra element; index 0 stays unused.
    std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
    TGPNation& shots = kernel.NationByKey(static_cast<std::uint32_t>(roles::kNationBarrelShots));
    bool lastMade = false;
    for (std::int32_t k = 0; k < n; ++k) {
        auto* shot = dynamic_cast<TGPObject*>(kernel.NewSprite(sk_Object, &shots, d.IDFlyClass, true));
        lastMade = shot != nullptr;
        if (shot == nullptr) {
            continue;
        }
        shot->Weapon = &weapon;
        // The shot is made under the barrel shots nation but is owned by the carrier from here on.
        shot->SetOwner(&carrier);
        shot->SetDGCDirection(kStraightUp);
        const auto range = static_cast<std::int32_t>(RoundHalfEven(shot->DGCMinSpeed()) +
                                                     RoundHalfEven(shot->DGCMaxSpeed()));
        shot->SetDGCSpeed(shot->Random().Next(range));
        std::int32_t s = 0;
        // Draws until a free slot turns up. This ends because the loop makes at most n shots for n
        // slots, so one is still free at every draw.
        do {
            s = 1 + shot->Random().Next(n);
        } while (used[static_cast<std::size_t>(s)]);
        used[static_cast<std::size_t>(s)] = true;
        // Centres the shot on its slot: carrier at 100, Box.Left 5, slot 2, g 15 and a shot 8 wide
        // give 100 + 5 + 30 - 4 = 131.
        shot->PlaceAt(carrier.X() + carrier.Box.Left + s * g - shot->Width / 2,
                      carrier.Y() - shot->Height / 2);
        shot->RunEvent(TCodeEvent::ONBIRTH);
        if (TGPPhantom* flash = TakePhantom(kernel, carrier, d.IDActionClass); flash != nullptr) {
            flash->SetParam(6, 1);
            flash->SetParam(7, d.ActionTimeLifes);
            flash->OffX = s * g - flash->Width / 2;
            flash->OffY = -(flash->Height / 2);
        }
        shot->PutOnMap();
    }
    // One sound serves the whole salvo, and it depends on the last stem having produced a shot.
    if (lastMade && d.SoundID != -1) {
        RulesOf(kernel).CommandLine().AddSound(d.SoundID, &carrier, carrier.X() + carrier.Width / 2,
                                               carrier.Y() + carrier.Height / 2, 1, 0, 1);
    }
}

void FireOne(TGPWeapon& weapon, TGPKernel& kernel, TGPObject& carrier, const TGPWeaponStructure& d) {
    auto* shot = dynamic_cast<TGPObject*>(kernel.NewSprite(sk_Object, &carrier, d.IDFlyClass, true));
    if (shot == nullptr) {
        return;
    }
    shot->Weapon = &weapon;
    shot->SetOwner(&carrier);
    // Angles here are whole steps of a 256-step circle, so the mask wraps them: column 20 with a
    // quantum of 16 gives 320, which becomes 64. The mask also brings negative results back, as 10
    // - 32 becomes 234 below.
    const std::int32_t h = (carrier.Column * carrier.DirectionQuantum) & 0xFF;
    shot->Heading = h;
    const std::int32_t theta = (h - 32) & 0xFF;
    const double px = Rounded(-d.VelX * Cos256(theta) + d.VelX * Sin256(theta));
    const double py = Rounded(-d.VelY * Sin256(theta) - d.VelY * Cos256(theta));
    // The shot inherits the carrier's motion, read before the recoil changes it.
    shot->StepDX = px / kShotStepDivisor + carrier.StepDX;
    shot->StepDY = py / kShotStepDivisor + carrier.StepDY;
    // The carrier loses a fraction of the shot's step: 1.5 with a share of 3 takes off 0.5. The
    // zero test guards the division.
    if (d.Recoil && d.ShareOfRecoil != 0) {
        carrier.StepDX -= shot->StepDX / d.ShareOfRecoil;
        carrier.StepDY -= shot->StepDY / d.ShareOfRecoil;
    }
    // The muzzle position turns with the carrier's Heading plus the weapon's Direction, whereas
    // the flight angle above comes from the drawn column.
    const std::int32_t a = (carrier.Heading + d.Direction - 32) & 0xFF;
    // Aligns the two centres first, then adds the rotated offset. For widths of 40 and 8 the first
    // part is 20 - 4 = 16. Both parts are whole numbers, so the later cast drops no fraction.
    const double x = (carrier.Width / 2 - shot->Width / 2) +
                     Rounded(carrier.X() - d.OffX * Cos256(a) + d.OffX * Sin256(a));
    const double y = (carrier.Height / 2 - shot->Height / 2) +
                     Rounded(carrier.Y() - d.OffY * Sin256(a) - d.OffY * Cos256(a));
    shot->PlaceAt(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y));
    shot->RunEvent(TCodeEvent::ONBIRTH);
    shot->PutOnMap();
}

}  // namespace

TGPWeapon::TGPWeapon(TGPStructure* owner, std::int32_t idClass)
    : TGPStructure(owner, idClass), definition_(std::make_unique<TGPWeaponStructure>()) {
    SetNation(NationOfOwner(owner));
    if (TGPKernel* kernel = Kernel(); kernel != nullptr) {
        loaded_ = LoadWeaponDefinition(kernel->Definitions(), *definition_, idClass) != nullptr;
    }
    // Comes last because it reads the definition loaded above and finds the carrier through the
    // owner.
    TakeSkin(false);
}

TGPWeapon::~TGPWeapon() = default;

TGPObject* TGPWeapon::Carrier() const {
    return dynamic_cast<TGPObject*>(Owner());
}

// With offset set, the skin is placed by the definition's SkinOffX and SkinOffY; otherwise it is
// attached centred. It overwrites skin_ without giving back an earlier skin, so call ReleaseSkin
// first when one is held.
void TGPWeapon::TakeSkin(bool offset) {
    TGPObject* carrier = Carrier();
    TGPKernel* kernel = Kernel();
    if (definition_->IDSkinType != 1 || carrier == nullptr || kernel == nullptr) {
        return;
    }
    skin_ = TakePhantom(*kernel, *carrier, definition_->IDSkinClass);
    if (skin_ == nullptr) {
        return;
    }
    if (offset) {
        skin_->SetParam(6, 1);
        skin_->OffX = definition_->SkinOffX;
        skin_->OffY = definition_->SkinOffY;
    } else {
        skin_->Attach(carrier, kCentred);
        skin_->SetParam(6, 1);
    }
}

void TGPWeapon::ReleaseSkin() {
    TGPPhantom* skin = skin_;
    // Cleared before any early return, so a second call finds nothing to release.
    skin_ = nullptr;
    TGPKernel* kernel = Kernel();
    if (skin == nullptr || kernel == nullptr) {
        return;
    }
    // The carrier's attachments may have gone back already, and the phantom may be another
    // owner's by now.
    TSpritePool* phantoms = kernel->Pool(sk_Phantom);
    if (phantoms != nullptr && !phantoms->IsPooled(*skin) && skin->Owner() == Owner()) {
        kernel->ReleaseSprite(sk_Phantom, *skin);
    }
}

// Random damage starts at MinDamage and stops short of MaxDamage: 10 and 20 give 10 to 19. The
// random sum wraps at 256; fixed damage is returned as it stands.
std::int32_t WeaponDamage(TGPWeapon& weapon) {
    const TGPWeaponStructure& d = weapon.Definition();
    if (!d.RamdomDamage) {
        return d.MaxDamage;
    }
    return (d.MinDamage + weapon.Random().Next(d.MaxDamage - d.MinDamage)) % 256;
}

TImpactEffect ImpactEffect(const TGPWeapon& weapon) {
    return TImpactEffect{weapon.Definition().FlagEffectClass, weapon.Definition().IDEffectsClass};
}

void FireWeapon(TGPWeapon& weapon) {
    TGPObject* carrier = weapon.Carrier();
    TGPKernel* kernel = weapon.Kernel();
    if (carrier == nullptr || kernel == nullptr || !weapon.DefinitionLoaded()) {
        return;
    }
    const TGPWeaponStructure& d = weapon.Definition();
    // Time is counted in the carrier's age. With a delay of 20 and the last shot at 100, tick 119
    // is refused and tick 120 fires.
    if (carrier->AgeTicks - weapon.LastShotTick < d.TimeOfDelays) {
        return;
    }
    // Stored before the attempt, so the delay also runs after a shot that fails or a weapon that
    // only flashes.
    weapon.LastShotTick = carrier->AgeTicks;
    try {
        // Weapons with several stems are left out because FireStems makes a flash per shot.
        if (d.IDActionType == 1 && d.NumberOfStems < 2) {
            MuzzleFlash(*kernel, *carrier, d);
        }
        if (d.IDFlyType != 0) {
            return;
        }
        if (d.NumberOfStems >= 2) {
            FireStems(weapon, *kernel, *carrier, d);
        } else {
            FireOne(weapon, *kernel, *carrier, d);
        }
    } catch (const std::exception&) {
        // A shot that failed is simply missing.
    }
}

// Lends the carrier a charged weapon for one firing, then puts its own back. True means the
// charged weapon was obtained, even if FireWeapon produced no shot.
bool FireChargedShot(TGPObject& carrier) {
    TGPKernel* kernel = carrier.Kernel();
    if (kernel == nullptr) {
        return false;
    }
    // Must be read before NewSprite, since Pop puts a recycled weapon straight into
    // carrier.Weapon.
    TGPStructure* own = carrier.Weapon;
    auto* charged =
        dynamic_cast<TGPWeapon*>(kernel->NewSprite(sk_Weapon, &carrier, kChargedWeaponClass, true));
    if (charged == nullptr) {
        return false;
    }
    carrier.Weapon = charged;
    FireWeapon(*charged);
    kernel->ReleaseSprite(sk_Weapon, *charged);
    // Follows the release because Push sets carrier.Weapon to null when it still holds the
    // returned weapon.
    carrier.Weapon = own;
    if (auto* weapon = dynamic_cast<TGPWeapon*>(own); weapon != nullptr) {
        weapon->ReleaseSkin();
        weapon->TakeSkin(false);
    }
    return true;
}

// A recycled weapon keeps its definition, so only owner, nation and skin are renewed. Only this
// path sets the carrier's Weapon; for a newly built one that is left to the caller.
TGPStructure* TStackWeapon::Pop(TGPStructure* owner, std::int32_t idClass, bool) {
    if (auto* weapon = dynamic_cast<TGPWeapon*>(TakePooled(idClass)); weapon != nullptr) {
        weapon->SetOwner(owner);
        weapon->SetNation(NationOfOwner(owner));
        if (auto* carrier = dynamic_cast<TGPObject*>(owner); carrier != nullptr) {
            carrier->Weapon = weapon;
        }
        weapon->TakeSkin(true);
        return weapon;
    }
    return &Adopt(std::make_unique<TGPWeapon>(owner, idClass));
}

void TStackWeapon::Push(TGPStructure& sprite) {
    // Ignores weapons of another pool and a second return of the same weapon, which would
    // otherwise be listed twice.
    if (!Owns(sprite) || IsPooled(sprite)) {
        return;
    }
    AddPooled(sprite);
    auto* weapon = dynamic_cast<TGPWeapon*>(&sprite);
    if (weapon == nullptr) {
        return;
    }
    // The owner is still set at this point; ReleaseSkin compares it with the skin's owner before
    // giving the skin back.
    if (TGPObject* carrier = weapon->Carrier(); carrier != nullptr) {
        if (carrier->Weapon == weapon) {
            carrier->Weapon = nullptr;
        }
        weapon->ReleaseSkin();
    }
}

void InstallWeaponPool(TGPKernel& kernel) {
    kernel.SetPool(sk_Weapon, std::make_unique<TStackWeapon>());
    // The hook ignores its object argument because FireWeapon finds the carrier through the
    // weapon's owner.
    ObjectSettingsOf(&kernel).FireWeapon = [](TGPStructure& weapon, TGPObject&) {
        if (auto* w = dynamic_cast<TGPWeapon*>(&weapon); w != nullptr) {
            FireWeapon(*w);
        }
    };
}

}  // namespace zorbrix
