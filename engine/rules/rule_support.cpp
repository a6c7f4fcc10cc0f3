/*
 * Gives the rules their common steps for looking up nations, reading integer fields, running class
 * clocks and moving objects on the map. The functions keep no state of their own. What they change
 * lives in the field, object or class definition passed in, so a clock reset or ticked for one
 * object changes for its whole class.
 */
#include "engine/rules/rule_support.h"

#include <exception>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/stream/data_fields.h"

namespace zorbrix::rule_support {

TGPNation* FindNation(const TGPKernel& kernel, std::int64_t key) {
    for (const auto& nation : kernel.Nations()) {
        // Compared in 64 bits, while NationOf cuts the key to 32: a key of -1 becomes 4294967295
        // there.
        if (static_cast<std::int64_t>(nation->SortKey) == key) {
            return nation.get();
        }
    }
    return nullptr;
}

TGPNation& NationOf(TGPKernel& kernel, std::int64_t key) {
    return kernel.NationByKey(static_cast<std::uint32_t>(key));
}

bool BarrierUp(const TGPKernel& kernel) {
    const TGPMap* map = kernel.Map();
    return map != nullptr && (map->KindFlags & kMapBarrier) != 0;
}

std::int32_t FieldInteger(TGPField* field) {
    return VariantToInteger(GetValue(field));
}

std::int32_t FieldInteger(TGPField* field, std::int32_t absent) {
    if (field == nullptr) {
        return absent;
    }
    try {
        return VariantToInteger(GetValue(field));
    } catch (const std::exception&) {
        return absent;
    }
}

void AddToField(TGPField* field, std::int32_t delta) {
    if (field == nullptr) {
        return;
    }
    const std::int32_t value = VariantToInteger(GetValue(field));
    SetValue(field, WrapAdd(value, delta));
}

void ResetClassClock(TGPObject& object) {
    if (object.ClassDef != nullptr) {
        TClassClock clock = TClassClock::Of(object.ClassDef->AddParamInt1);
        clock.Counter = 0;
        object.ClassDef->AddParamInt1 = clock.Value();
    }
}

bool ClassClockTick(TGPObject& object) {
    if (object.ClassDef == nullptr) {
        return false;
    }
    TClassClock clock = TClassClock::Of(object.ClassDef->AddParamInt1);
    // With a Duration of 100 and a speed factor of 2 the limit is 50: fifty calls count up from 0
    // and the next returns true. Two objects of one class tick the same counter, so it runs out in
    // about half the time.
    const bool runOut = clock.Duration / object.Settings().SuperSpeedFactor() <= clock.Counter;
    if (runOut) {
        clock.Counter = 0;
    } else {
        ++clock.Counter;
    }
    object.ClassDef->AddParamInt1 = clock.Value();
    return runOut;
}

void MoveOnMap(TGPObject& object, std::int32_t x, std::int32_t y) {
    object.TakeOffMap();
    object.PlaceAt(x, y);
    object.PutOnMap();
}

}  // namespace zorbrix::rule_support
