#pragma once

#include <cstdint>
#include <memory>

#include "engine/kernel/gp_structure.h"
#include "engine/kernel/sprite_pool.h"
#include "engine/sprite/gp_weapon_structure.h"

namespace zorbrix {

class TGPKernel;
class TGPObject;
class TGPPhantom;

// What an object fires: a plain structure of weapon class 1..8 carried by one object, with the
// definition read from the level pack. Firing makes shot objects that fly by their own
// behaviours and carry the weapon (borrowed) so that their hits use its damage.
class TGPWeapon : public TGPStructure {
public:
    // Owner is the carrier (an object) or a nation; any other owner is a programming error
    // (std::logic_error). Loads the definition and shows the skin on an object carrier.
    TGPWeapon(TGPStructure* owner, std::int32_t idClass);
    ~TGPWeapon() override;

    const TGPWeaponStructure& Definition() const { return *definition_; }
    TGPWeaponStructure& Definition() { return *definition_; }
    // The definition was read; a weapon without one never fires.
    bool DefinitionLoaded() const { return loaded_; }
    // The carrier, when the owner is an object.
    TGPObject* Carrier() const;
    TGPPhantom* Skin() const { return skin_; }
    void SetSkin(TGPPhantom* skin) { skin_ = skin; }
    // Shows the skin phantom on the carrier (with the skin offset when Offset is set).
    void TakeSkin(bool offset);
    // Hands the skin back to the phantom pool when the carrier still holds it.
    void ReleaseSkin();

    // The carrier's AgeTicks at the last shot; kept while the weapon is pooled.
    std::int32_t LastShotTick = 0;

private:
    std::unique_ptr<TGPWeaponStructure> definition_;
    bool loaded_ = false;
    TGPPhantom* skin_ = nullptr;
};

// The damage of one hit: MaxDamage, or with RamdomDamage MinDamage + a random 0 .. Max - Min - 1.
std::int32_t WeaponDamage(TGPWeapon& weapon);

struct TImpactEffect {
    bool Shown = false;
    std::int32_t IDClass = 0;
};
TImpactEffect ImpactEffect(const TGPWeapon& weapon);

// Fires the weapon from its carrier when the delay since the last shot allows: muzzle flash,
// then a row of shots from several barrels or one aimed shot with its recoil. Errors while
// firing are swallowed (the shot is simply missing).
void FireWeapon(TGPWeapon& weapon);

// The weapon class of the charged shot; the paddle's weapon cycle never takes it.
inline constexpr std::int32_t kChargedWeaponClass = 8;

// Fires the charged shot from the carrier: a weapon of class 8 is taken for it, fired and
// handed back, and the carrier's own weapon (if any) is put back with its skin. False when no
// such weapon could be had.
bool FireChargedShot(TGPObject& carrier);

// The pool of released weapons (sprite pool kind 3).
class TStackWeapon : public TSpritePool {
public:
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) override;
    void Push(TGPStructure& sprite) override;
};

// Gives the kernel its weapon pool and lets carriers fire through it.
void InstallWeaponPool(TGPKernel& kernel);

}  // namespace zorbrix
