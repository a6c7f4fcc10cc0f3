#pragma once

#include <cstdint>

#include "engine/kernel/sprite_pool.h"
#include "engine/object/object_settings.h"

namespace zorbrix {

class TGPKernel;
class TGPPhantom;

// The pool of released objects. Pop hands out a pooled object of the class (reset from its class
// and placement) or has the nation make a new one; Push takes an object out of play: off the map,
// out of its nation and off its host, its phantoms released and its behaviour ended.
class TStackObject : public TSpritePool {
public:
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) override;
    void Push(TGPStructure& sprite) override;

    // The game-wide values and hooks of this kernel's objects.
    TObjectSettings& Settings() { return settings_; }

private:
    TObjectSettings settings_;
};

// The pool of released phantoms.
class TStackPhantom : public TSpritePool {
public:
    // OnlyIfRoom is not used.
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) override;
    void Push(TGPStructure& sprite) override;
    // Takes the phantom out of the pool when it is there and back into its owner's list.
    void Restore(TGPPhantom& phantom);
};

// Gives the kernel its object and phantom pools, the maker of new objects and its rules.
void InstallObjectPools(TGPKernel& kernel);

// The settings of the kernel's object pool; a fixed default set without one.
TObjectSettings& ObjectSettingsOf(TGPKernel* kernel);

}  // namespace zorbrix
