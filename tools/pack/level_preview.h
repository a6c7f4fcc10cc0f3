#pragma once

#include <cstdint>
#include <vector>

#include "engine/stream/level_records.h"
#include "tools/pack/compile_context.h"

namespace zorbrix::pack {

// Size of the level previews the save slots copy (a 160 x 120 picture of 8 bits per pixel with
// a full palette, so every preview has the same byte size as the slot it is copied into).
inline constexpr int kLevelPreviewWidth = 160;
inline constexpr int kLevelPreviewHeight = 120;

// The level as the player first sees it: the background, then every placed brick, the paddle
// and the balls, each with its start frame; scaled down and stored as an 8-bit BMP.
std::vector<std::uint8_t> levelPreview(const CompileContext& ctx, const TRecordInterfaceGame& game,
                                       const TStructureOfLevel_1& level);

}  // namespace zorbrix::pack
