#pragma once

#include <span>
#include <vector>

#include "platform/graphics/damage_tiles.h"
#include "platform/graphics/surface16.h"
#include "platform/graphics/tile_runs.h"

namespace zorbrix::platform {

// The rectangles of a frame that differ from the frame shown before it, found by comparing the
// two in tiles. Comparing costs a read of both frames, far less than converting and sending a
// whole frame to the display; it also sees every pixel any drawing code changed, so nothing
// that was drawn can be missed.
class FrameChanges {
public:
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;
    // More rectangles than this are sent as the one rectangle around them all.
    static constexpr std::size_t kMaxRects = 48;

    // Both surfaces must have the same size; a size change is a full frame.
    void Find(const Surface16& before, const Surface16& after);
    void SetFull(const Surface16& frame);
    // Like find, but only inside the parts the caller knows were drawn (the rest is the same as
    // before): a frame that drew a small part costs a read of that part only, and a part drawn
    // again exactly as it was is not sent.
    void FindWithin(const Surface16& before, const Surface16& after, std::span<const Rect> drawn);

    std::span<const Rect> Rects() const { return rects_; }
    bool empty() const { return rects_.empty(); }
    // Pixels inside the rectangles, for the figures.
    long long Area() const;

private:
    std::vector<Rect> rects_;
    TileRunMerger runs_;
    DamageTiles drawn_;
    DamageTiles changed_;
};

}  // namespace zorbrix::platform
