#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/kernel/gp_structure.h"
#include "engine/sprite/dx_register.h"
#include "engine/sprite/gp_general_objects.h"

namespace zorbrix {

// The live objects of a nation in order of entry, each at most once; not owning.
class TListGPObject {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    bool Empty() const { return items_.empty(); }
    // Throws EListError "List index out of bounds (%d)".
    TGPStructure* Get(std::int32_t index) const;
    TGPStructure* First() const { return items_.empty() ? nullptr : items_.front(); }
    bool Contains(const TGPStructure* object) const;
    // Appends unless present; the new index, or -1.
    std::int32_t AddUnique(TGPStructure* object);
    bool Remove(const TGPStructure* object);
    // Each object's attachments go back first, then the object itself, to the object pool.
    void ReleaseAll();
    std::vector<TGPStructure*> Snapshot() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TGPStructure*> items_;
};

using TNewObjectEvent = std::function<void(TGPNation& sender, TGPStructure& object)>;

// A group of objects that belong together (bricks, prizes, monsters, paddle, balls ...). Its key
// is SortKey; the kernel moves and draws the nations in list order.
class TGPNation : public TGPStructure {
public:
    // The kernel makes nations through NationByKey, which appends them to Nations.
    TGPNation(TGPKernel& kernel, std::int32_t idClass);
    ~TGPNation() override;

    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override;
    void ClearChildren() override;
    void Draw() override;

    // An object of the class from the kernel's object pool, placed (Snap: on the 64-pixel grid
    // less its box's top-left) and entered into the map; nullptr when the limit is reached, the
    // class is -1 or above 166, or no object can be had.
    TGPStructure* NewObject(std::int32_t x, std::int32_t y, std::int32_t idClass, bool snap);
    // A brand-new object, not entered into the map (the object pool's maker).
    TGPStructure* CreateObject(std::int32_t x, std::int32_t y, std::int32_t idClass);
    TGPStructure* FindObjectOfClass(std::int32_t idClass) const;
    void SetObjectLimit(std::int32_t limit);
    bool HasRoom() const;
    void Reset();

    TGPGeneralObjects& Classes() { return *classes_; }
    TDXRegisterAnimate& Pictures() { return *pictures_; }
    TListGPObject& Objects() { return objects_; }
    const TListGPObject& Objects() const { return objects_; }
    // The nation's selection set; the crowd's own class comes with the mouse. Not owning.
    TListGPObject& Crowd() { return crowd_; }
    std::int32_t ObjectLimit() const { return objectLimit_; }
    TGPKernel& OwnerKernel() const { return *Kernel(); }

    TNewObjectEvent OnNewObject;

private:
    std::unique_ptr<TGPGeneralObjects> classes_;
    std::unique_ptr<TDXRegisterAnimate> pictures_;
    TListGPObject objects_;
    TListGPObject crowd_;
    std::int32_t objectLimit_ = -1;
};

// The kernel's nations, owned, in moving and drawing order.
class TListNation {
public:
    TListNation() = default;
    ~TListNation();
    TListNation(const TListNation&) = delete;
    TListNation& operator=(const TListNation&) = delete;

    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    // Throws EListError "List index out of bounds (%d)".
    TGPNation* Get(std::int32_t index) const;
    TGPNation& Add(std::unique_ptr<TGPNation> nation);
    // ClearChildren of every nation in list order; the nations stay.
    void ClearAll();
    // Reset of every nation, then frees them all and empties the list.
    void FreeAll();
    // Ascending by SortKey.
    void Sort();
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<TGPNation>> items_;
};

}  // namespace zorbrix
