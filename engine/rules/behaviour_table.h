#pragma once

#include <array>
#include <cstdint>

#include "engine/rules/gp_orders.h"

namespace zorbrix {

// The routines of the behaviour types an order can run, by type number. A type without a
// routine gets one that does nothing, so an object of that type simply stands still.
class TBehaviourTable {
public:
    static constexpr std::int32_t kTypes = 64;

    TBehaviourTable();

    // Types outside 0 .. kTypes - 1 are ignored.
    void Register(std::int32_t type, TOrderRoutine routine);
    // The routine of the type; the idle routine for an unknown or unset type.
    TOrderRoutine Routine(std::int32_t type) const;
    bool Has(std::int32_t type) const;

    static void Idle(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);

private:
    std::array<TOrderRoutine, kTypes> routines_{};
};

}  // namespace zorbrix
