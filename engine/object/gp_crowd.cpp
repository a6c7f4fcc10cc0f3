/*
 * Keeps a nation's selection list and each object's Selected flag in step, with every change made
 * through Select, Deselect or ClearChildren.
 */
#include "engine/object/gp_crowd.h"

#include "engine/object/gp_object.h"

namespace zorbrix {

void TGPCrowd::Select(TGPObject& object, bool add) {
    TListGPObject& members = Members();
    if (!members.Contains(&object) && object.Nation() == &nation_) {
        if (!add) {
            ClearChildren();
        }
        members.AddUnique(&object);
        object.Selected = 1;
        return;
    }
    const std::int32_t before = members.Count();
    // Without add this empties the crowd, so the count was taken beforehand. With three selected,
    // a plain click on one clears all three and then selects that one again.
    Deselect(object, add);
    if (before > 1 && !add) {
        SetSelected(object, true);
    }
}

void TGPCrowd::Deselect(TGPObject& object, bool onlyThis) {
    if (!onlyThis) {
        ClearChildren();
        return;
    }
    if (Members().Remove(&object)) {
        object.Selected = 0;
    }
}

void TGPCrowd::ClearChildren() {
    TListGPObject& members = Members();
    // The loop removes members from the list, so it walks a snapshot instead.
    for (TGPStructure* member : members.Snapshot()) {
        if (auto* object = dynamic_cast<TGPObject*>(member); object != nullptr) {
            object->Selected = 0;
        }
        members.Remove(member);
    }
}

void SetSelected(TGPObject& object, bool flag) {
    TGPNation* nation = object.Nation();
    if (nation == nullptr) {
        return;
    }
    TGPCrowd crowd(*nation);
    if (flag) {
        crowd.Select(object, true);
    } else {
        crowd.Deselect(object, true);
    }
}

}  // namespace zorbrix
