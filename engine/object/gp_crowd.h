#pragma once

#include "engine/kernel/gp_nation.h"

namespace zorbrix {

class TGPObject;

// A nation's selection: the set of its objects that are selected, kept consistent with each
// object's Selected flag. The list itself is the nation's (Crowd); this is its rule.
class TGPCrowd {
public:
    explicit TGPCrowd(TGPNation& nation) : nation_(nation) {}

    // O of the crowd's nation and not yet selected: joins (alone unless Add). Otherwise O leaves
    // (with Add, only O; without, all), and without Add O stays the one selected when the crowd
    // had more than one. An object of another nation changes nothing with Add.
    void Select(TGPObject& object, bool add);
    // With OnlyThis: O leaves when it is there. Without: everyone leaves.
    void Deselect(TGPObject& object, bool onlyThis);
    // Everyone leaves and loses the Selected flag.
    void ClearChildren();

    TGPNation& Nation() const { return nation_; }
    TListGPObject& Members() const { return nation_.Crowd(); }

private:
    TGPNation& nation_;
};

// Joins (true) or leaves (false) the crowd of O's own nation; nothing for an object without one.
void SetSelected(TGPObject& object, bool flag);

}  // namespace zorbrix
