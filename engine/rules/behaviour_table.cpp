/*
 * Maps order types from 0 to kTypes - 1 to routines, with one that does nothing wherever none is
 * registered.
 */
#include "engine/rules/behaviour_table.h"

namespace zorbrix {

TBehaviourTable::TBehaviourTable() {
    routines_.fill(nullptr);
}

void TBehaviourTable::Register(std::int32_t type, TOrderRoutine routine) {
    // A type out of range is ignored silently; registering null empties the slot again.
    if (type >= 0 && type < kTypes) {
        routines_[static_cast<std::size_t>(type)] = routine;
    }
}

TOrderRoutine TBehaviourTable::Routine(std::int32_t type) const {
    if (!Has(type)) {
        return &Idle;
    }
    return routines_[static_cast<std::size_t>(type)];
}

bool TBehaviourTable::Has(std::int32_t type) const {
    return type >= 0 && type < kTypes && routines_[static_cast<std::size_t>(type)] != nullptr;
}

void TBehaviourTable::Idle(TGPStructure&, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {}

}  // namespace zorbrix
