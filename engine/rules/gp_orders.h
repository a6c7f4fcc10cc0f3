#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"
#include "engine/kernel/move_requests.h"
#include "engine/kernel/record_pool.h"

namespace zorbrix {

struct TOrder;

// A behaviour routine: one step of an object's current order, with the arguments of the
// object's movement tick (Mode 1 is a collision reply with the obstacles' union and hit list).
using TOrderRoutine = void (*)(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                               TMoveData* data);

// One behaviour of an object. A record taken from the pool keeps the values of its previous
// use until the installer overwrites them.
struct TOrder {
    TOrder* Next = nullptr;
    std::uint8_t Priority = 0;  // 7 bits used
    std::uint8_t State = 0;
    TOrderRoutine Handler = nullptr;
    std::int32_t ParamA = 0;
    std::int32_t ParamB = 0;
    std::int32_t Source = 0;
    std::uint8_t Stepped = 0;
    std::int32_t Countdown = 0;
};

class TListOrder : public TRecordPool<TOrder> {};

// An in-line command of an object. Nothing in the game creates one; the pool exists so that an
// object can hand its (absent) command back.
struct TInLineCom {
    std::int32_t Kind = 0;
};

class TListInLineCom : public TRecordPool<TInLineCom> {};

}  // namespace zorbrix
