#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"
#include "engine/rules/gp_orders.h"

namespace zorbrix {

class TGPObject;

// Kind flags of the paddle.
namespace paddle_kind {
inline constexpr std::uint32_t kFlies = 0x4;
inline constexpr std::uint32_t kFrozen = 0x10;
inline constexpr std::uint32_t kReversedX = 0x20;
inline constexpr std::uint32_t kReversedY = 0x40;
inline constexpr std::uint32_t kHovers = 0x100;
inline constexpr std::uint32_t kSlow = 0x200;
inline constexpr std::uint32_t kFast = 0x400;
}  // namespace paddle_kind

// Input sources of a paddle order (ParamA's and ParamB's high halves, the order's Source).
inline constexpr std::int32_t kInputKeys = 1;
inline constexpr std::int32_t kInputMouse = 2;
// The highest point the paddle may reach.
inline constexpr std::int32_t kPaddleTopLimit = 24;

// A paddle order's ParamA or ParamB: the input in the low half, its source in the high half.
constexpr std::int32_t PaddleInputWord(std::int32_t input, std::int32_t source) {
    return static_cast<std::int32_t>((static_cast<std::uint32_t>(source) << 16) |
                                     (static_cast<std::uint32_t>(input) & 0xFFFF));
}

// Behaviour type 3: one step of the paddle from the input of its order.
void PaddleBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);

// Fills the shared hit list with what the paddle overlaps, leaving only obstacles; touching the
// level exit (class 69) ends the level. True when an obstacle is left.
bool PaddleTest(TGPObject& paddle);

}  // namespace zorbrix
