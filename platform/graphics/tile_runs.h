#pragma once

#include <algorithm>
#include <vector>

#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// Merges the marked tiles of a frame into rectangles, one band of tile rows at a time: tiles of a
// band join sideways into runs, and a run with the same columns as one of the band above grows
// down into it. Past a cap the rectangles become their bounding box.
class TileRunMerger {
public:
    void Start() { open_.clear(); }
    void BeginBand() { band_.clear(); }
    void AddTile(const Rect& tile) {
        if (!band_.empty() && band_.back().right == tile.left) {
            band_.back().right = tile.right;
        } else {
            band_.push_back(tile);
        }
    }
    // Runs of the band above that do not go on are closed into `rects`.
    void EndBand(std::vector<Rect>& rects) {
        stillOpen_.clear();
        for (const Rect& o : open_) {
            auto same = std::find_if(band_.begin(), band_.end(),
                                     [&](const Rect& r) { return r.left == o.left && r.right == o.right; });
            if (same != band_.end()) {
                Rect grown = o;
                grown.bottom = same->bottom;
                stillOpen_.push_back(grown);
                band_.erase(same);
            } else {
                rects.push_back(o);
            }
        }
        stillOpen_.insert(stillOpen_.end(), band_.begin(), band_.end());
        open_.swap(stillOpen_);
    }
    void Finish(std::vector<Rect>& rects, std::size_t maxRects) {
        rects.insert(rects.end(), open_.begin(), open_.end());
        if (rects.size() > maxRects) {
            Rect all = rects.front();
            for (const Rect& r : rects) {
                all = Rect{std::min(all.left, r.left), std::min(all.top, r.top), std::max(all.right, r.right),
                           std::max(all.bottom, r.bottom)};
            }
            rects.assign(1, all);
        }
    }

private:
    std::vector<Rect> band_;
    std::vector<Rect> open_;
    std::vector<Rect> stillOpen_;
};

}  // namespace zorbrix::platform
