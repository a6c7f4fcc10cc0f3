/*
 * Runs groups of live objects whose memory belongs to the kernel's object pool: a nation lists
 * bare pointers, moves and draws through them, and hands them back for release. Both ways of
 * making an object test limit and class first, place the object, give it up if its class did not
 * load, and then list it and fire OnNewObject. Each releasing loop takes the front entry and
 * checks whether the release has already unlisted it, so the loop ends either way. The list of
 * nations owns its entries and resets them all before it frees the first.
 */
#include "engine/kernel/gp_nation.h"

#include <algorithm>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

// ---- TListGPObject

TGPStructure* TListGPObject::Get(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(ListIndexMessage(index));
    }
    return items_[static_cast<std::size_t>(index)];
}

bool TListGPObject::Contains(const TGPStructure* object) const {
    return std::find(items_.begin(), items_.end(), object) != items_.end();
}

std::int32_t TListGPObject::AddUnique(TGPStructure* object) {
    if (Contains(object)) {
        return -1;
    }
    items_.push_back(object);
    return Count() - 1;
}

bool TListGPObject::Remove(const TGPStructure* object) {
    const auto it = std::find(items_.begin(), items_.end(), object);
    if (it == items_.end()) {
        return false;
    }
    // Erasing keeps the order of the rest, so a walk by index finds the next object at the same
    // index.
    items_.erase(it);
    return true;
}

void TListGPObject::ReleaseAll() {
    // Only the first object is asked for a kernel; if it has none, the list is left as it is.
    if (items_.empty() || items_.front()->Kernel() == nullptr) {
        return;
    }
    while (!items_.empty()) {
        TGPStructure* first = items_.front();
        if (TGPKernel* kernel = first->Kernel()) {
            // Attachments go back while the object is still in use; after ReleaseSprite, first is
            // only compared as an address and not read again.
            if (IGameObject* object = first->GameObject()) {
                object->ReleaseAttachments();
            }
            kernel->ReleaseSprite(sk_Object, *first);
        }
        if (!items_.empty() && items_.front() == first) {
            items_.erase(items_.begin());
        }
    }
}

// ---- TGPNation

TGPNation::TGPNation(TGPKernel& kernel, std::int32_t idClass)
    : TGPStructure(&kernel, idClass),
      classes_(std::make_unique<TGPGeneralObjects>()),
      pictures_(std::make_unique<TDXRegisterAnimate>()) {}

TGPNation::~TGPNation() = default;

void TGPNation::Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) {
    // The area comes by reference, so a copy keeps it the same for each object even if one of the
    // moves changes the caller's rectangle.
    const TGPRect copy = area;
    // The count is read again before each step: objects added during the pass move in it, and
    // one released shifts the rest down.
    for (std::int32_t i = 0; i < objects_.Count(); ++i) {
        objects_.Get(i)->Move(mode, copy, data);
    }
}

void TGPNation::Draw() {
    for (std::int32_t i = 0; i < objects_.Count(); ++i) {
        TGPStructure* object = objects_.Get(i);
        // Objects with this bit set are passed over here, though Move still reaches them.
        if ((object->KindFlags & 0x100000u) == 0) {
            object->Draw();
        }
    }
}

// Unlike ReleaseAll, this does not hand attachments back itself and does not stop at an object
// without a kernel, which is just unlisted. Classes, pictures and crowd stay.
void TGPNation::ClearChildren() {
    while (!objects_.Empty()) {
        TGPStructure* first = objects_.First();
        if (TGPKernel* kernel = first->Kernel()) {
            kernel->ReleaseSprite(sk_Object, *first);
        }
        if (!objects_.Empty() && objects_.First() == first) {
            objects_.Remove(first);
        }
    }
    TGPStructure::ClearChildren();
}

bool TGPNation::HasRoom() const {
    // A limit of -1 means none. With a limit of 3, two objects leave room and three do not.
    return objectLimit_ == -1 || objects_.Count() < objectLimit_;
}

TGPStructure* TGPNation::NewObject(std::int32_t x, std::int32_t y, std::int32_t idClass, bool snap) {
    if ((objectLimit_ != -1 && objects_.Count() >= objectLimit_) || idClass == -1 ||
        idClass > roles::kLastClass) {
        return nullptr;
    }
    TGPStructure* sprite = Kernel()->NewSprite(sk_Object, this, idClass, true);
    if (sprite == nullptr) {
        return nullptr;
    }
    IGameObject* object = sprite->GameObject();
    if (object == nullptr) {
        return nullptr;
    }
    std::int32_t px = x;
    std::int32_t py = y;
    if (snap) {
        // Clearing the low six bits rounds down to a multiple of 64, for negative values too: 130
        // gives 128 and -5 gives -64. With x = 130 and a box whose Left is 8, px becomes 120.
        const TGPRect box = object->CollisionBox();
        px = (x & ~63) - box.Left;
        py = (y & ~63) - box.Top;
    }
    object->PlaceAt(px, py);
    // The test comes after PlaceAt. A failed object is unlisted before the pool discards it, so no
    // pointer to it stays in the list.
    if (!object->ClassLoaded()) {
        if (TSpritePool* pool = Kernel()->Pool(sk_Object)) {
            objects_.Remove(sprite);
            pool->Discard(*sprite);
        }
        return nullptr;
    }
    // Has no effect if the object is already listed, so its place in the order is kept.
    objects_.AddUnique(sprite);
    // Registered before OnNewObject fires, so a handler can count on the map entry whenever there
    // is a map.
    if (TGPMap* map = Kernel()->Map()) {
        map->RegisterObject(nullptr, *sprite);
    }
    if (OnNewObject) {
        OnNewObject(*this, *sprite);
    }
    sprite->SetParam(111, 0);
    return sprite;
}

// Takes the object from the kernel's factory instead of NewSprite, uses the position as given, and
// copies this nation's class event bindings into it.
TGPStructure* TGPNation::CreateObject(std::int32_t x, std::int32_t y, std::int32_t idClass) {
    if ((objectLimit_ != -1 && objects_.Count() >= objectLimit_) || idClass == -1 ||
        idClass > roles::kLastClass) {
        return nullptr;
    }
    TGPKernel& kernel = *Kernel();
    TSpritePool* pool = kernel.Pool(sk_Object);
    if (!kernel.ObjectFactory() || pool == nullptr) {
        return nullptr;
    }
    std::unique_ptr<TGPStructure> made = kernel.ObjectFactory()(*this, idClass);
    // Rejected here, the structure is still held by made and is freed on return.
    if (!made || made->GameObject() == nullptr) {
        return nullptr;
    }
    // From here on the pool owns the object, so a later failure has to go through Discard.
    TGPStructure& sprite = pool->Adopt(std::move(made));
    IGameObject& object = *sprite.GameObject();
    object.PlaceAt(x, y);
    if (!object.ClassLoaded()) {
        pool->Discard(sprite);
        return nullptr;
    }
    objects_.AddUnique(&sprite);
    // Bound handlers go in before OnNewObject, which can therefore still replace them.
    ApplyClassEvents(2, sprite);
    if (OnNewObject) {
        OnNewObject(*this, sprite);
    }
    sprite.SetParam(111, 0);
    return &sprite;
}

TGPStructure* TGPNation::FindObjectOfClass(std::int32_t idClass) const {
    for (TGPStructure* object : objects_) {
        if (object->IDClass == idClass) {
            return object;
        }
    }
    return nullptr;
}

void TGPNation::SetObjectLimit(std::int32_t limit) {
    if (limit == objectLimit_) {
        return;
    }
    // Going from five objects to a limit of 3 releases the two oldest. A negative limit trims
    // nothing, but only -1 lifts the limit for new objects.
    if (limit >= 0) {
        while (objects_.Count() > limit) {
            TGPStructure* oldest = objects_.First();
            if (TGPKernel* kernel = oldest->Kernel()) {
                kernel->ReleaseSprite(sk_Object, *oldest);
            }
            if (!objects_.Empty() && objects_.First() == oldest) {
                objects_.Remove(oldest);
            }
        }
    }
    objectLimit_ = limit;
}

void TGPNation::Reset() {
    // Objects go first, while the pictures and classes they may refer to still exist.
    objects_.ReleaseAll();
    crowd_ = TListGPObject{};
    // Fresh containers keep Pictures() and Classes() valid to call, but references taken from them
    // before the reset are dead. The limit and OnNewObject are kept.
    pictures_ = std::make_unique<TDXRegisterAnimate>();
    classes_ = std::make_unique<TGPGeneralObjects>();
}

// ---- TListNation

TListNation::~TListNation() {
    FreeAll();
}

TGPNation* TListNation::Get(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(ListIndexMessage(index));
    }
    return items_[static_cast<std::size_t>(index)].get();
}

// The reference stays good as the list grows, because only the owning pointers move. Add does not
// sort.
TGPNation& TListNation::Add(std::unique_ptr<TGPNation> nation) {
    items_.push_back(std::move(nation));
    return *items_.back();
}

void TListNation::ClearAll() {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->ClearChildren();
    }
}

void TListNation::FreeAll() {
    // All nations are reset before any is destroyed, so a release can still reach the other
    // nations.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i]->Reset();
    }
    items_.clear();
}

void TListNation::Sort() {
    // Stable, so nations with equal keys keep their order: keys 2, 1, 2 become 1, then the first
    // 2, then the second.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const auto& a, const auto& b) { return a->SortKey < b->SortKey; });
}

}  // namespace zorbrix
