/*
 * Recycles objects and phantoms instead of making new ones each time. Push takes a sprite out of
 * play and marks it pooled; Pop brings one of the same class back under a new owner, or has one
 * made when none is waiting. InstallObjectPools connects both pools and the object factory to a
 * kernel. The objects' shared settings live inside the object pool and are reached through
 * ObjectSettingsOf.
 */
#include "engine/object/object_pools.h"

#include <memory>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/placement.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

// The owner may be a nation or an object, whose nation then counts. The room test comes before the
// pool is touched, so a refusal leaves a pooled object where it is.
TGPStructure* TStackObject::Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) {
    TGPNation* nation = dynamic_cast<TGPNation*>(owner);
    if (nation == nullptr && dynamic_cast<TGPObject*>(owner) != nullptr) {
        nation = owner->Nation();
    }
    if (onlyIfRoom && (nation == nullptr || !nation->HasRoom())) {
        return nullptr;
    }
    TGPStructure* pooled = TakePooled(idClass);
    if (pooled == nullptr) {
        // Without a nation nobody can make the object, so an empty pool then gives nullptr.
        return nation != nullptr ? nation->CreateObject(100, 100, idClass) : nullptr;
    }
    auto& object = static_cast<TGPObject&>(*pooled);
    object.Die(false);
    // The new owner is set before Nation() is asked, so the class events and the object list below
    // belong to the nation the object now serves.
    object.SetOwner(owner);
    if (TGPNation* own = object.Nation(); own != nullptr) {
        own->ApplyClassEvents(2, object);
    }
    object.InitFromClass();
    // A placement decides how the object starts; without one the order of its slide does.
    if (object.Placement()) {
        SendObject(*object.Placement(), object);
    } else {
        object.ApplySlideOrder();
    }
    if (TGPNation* own = object.Nation(); own != nullptr) {
        // Push took the object out of its nation's list, so it is entered again, without a double
        // entry.
        own->Objects().AddUnique(&object);
    }
    object.FrameRow = 0;
    object.Refresh = true;
    return &object;
}

void TStackObject::Push(TGPStructure& sprite) {
    auto* object = dynamic_cast<TGPObject*>(&sprite);
    // An object that is already pooled is left alone, so a second Push does nothing.
    if (object == nullptr || IsPooled(sprite)) {
        return;
    }
    // A rider leaves its host, so the host never launches an object that is pooled or reused.
    if (auto* host = dynamic_cast<TGPObject*>(object->Owner()); host != nullptr) {
        TGPObject::RemovePassenger(*host, *object);
    }
    if (TListStructure* children = object->Children(); children != nullptr) {
        // Works on a snapshot because releasing a phantom can take it out of the very list being
        // walked. This comes before ClearChildren, while the children can still be found.
        for (TGPStructure* child : children->Snapshot()) {
            if (TGPKernel* kernel = child->Kernel(); kernel != nullptr) {
                kernel->ReleaseSprite(sk_Phantom, *child);
            }
        }
    }
    object->SetParam(111, 0);
    object->ClearChildren();
    // Pooled before the order ends, so a further Push of the same object during the calls below
    // returns at once.
    AddPooled(*object);
    object->EndOrder();
    if (TGPNation* nation = object->Nation(); nation != nullptr) {
        nation->Objects().Remove(object);
        object->TakeOffMap();
    }
    object->Refresh = true;
}

TGPStructure* TStackPhantom::Pop(TGPStructure* owner, std::int32_t idClass, bool) {
    TGPStructure* pooled = TakePooled(idClass);
    if (pooled == nullptr) {
        // The pool adopts the phantom it makes; the caller gets only a borrowed pointer.
        TGPStructure& made = Adopt(std::make_unique<TGPPhantom>(owner, idClass));
        static_cast<TGPSprite&>(made).FrameRow = 0;
        return &made;
    }
    auto& phantom = static_cast<TGPPhantom&>(*pooled);
    // A pooled phantom still carries the flags of its last use.
    phantom.Carrion = false;
    phantom.Visible = true;
    phantom.SetOwner(owner);
    phantom.FrameRow = 0;
    return &phantom;
}

void TStackPhantom::Restore(TGPPhantom& phantom) {
    RemovePooled(phantom);
    phantom.Carrion = false;
    // Setting the same owner again is done for its effect on the owner's list, from which Push
    // removed the phantom.
    phantom.SetOwner(phantom.Owner());
}

// Only the list entry goes; the phantom keeps its owner, which Restore relies on.
void TStackPhantom::Push(TGPStructure& sprite) {
    if (IsPooled(sprite)) {
        return;
    }
    AddPooled(sprite);
    if (TListStructure* list = PhantomListOf(sprite.Owner()); list != nullptr) {
        list->Remove(&sprite);
    }
}

// A new object pool brings new settings with it, so settings filled in before this call are not
// carried over.
void InstallObjectPools(TGPKernel& kernel) {
    RulesOf(kernel);
    kernel.SetPool(sk_Phantom, std::make_unique<TStackPhantom>());
    kernel.SetPool(sk_Object, std::make_unique<TStackObject>());
    kernel.SetObjectFactory([](TGPNation& nation, std::int32_t idClass) -> std::unique_ptr<TGPStructure> {
        return std::make_unique<TGPObject>(nation, idClass);
    });
}

TObjectSettings& ObjectSettingsOf(TGPKernel* kernel) {
    if (kernel != nullptr) {
        if (auto* pool = dynamic_cast<TStackObject*>(kernel->Pool(sk_Object)); pool != nullptr) {
            return pool->Settings();
        }
    }
    // Objects without a kernel (tests of a lone object) share one default set.
    static TObjectSettings detached;
    // All callers without such a pool share this one set, so a change made by one is seen by the
    // others.
    return detached;
}

double TObjectSettings::SuperSpeedFactor() const {
    if (Difficulty < 1 || Difficulty > 3) {
        throw ERangeError(kRangeErrorMessage);
    }
    // Difficulty 2 reads entry 1, which is 1.3 by default; the test above keeps the index inside
    // the array.
    return SuperSpeedup[static_cast<std::size_t>(Difficulty - 1)];
}

}  // namespace zorbrix
