/*
 * Finds which parts of a frame differ from the one before it, as a list of rectangles built from
 * fixed tiles. One search compares whole frames band by band and merges changed tiles into runs;
 * the other first marks the tiles that the caller's drawn rectangles touch and compares just
 * those. Both replace the stored list, and both fall back to the full frame when the sizes differ.
 */
#include "platform/video/frame_changes.h"

#include <algorithm>
#include <cstring>

namespace zorbrix::platform {

namespace {

// Compares the pixels [left, right) of one row as raw bytes; both surfaces must contain that
// range.
bool rowsDiffer(const Surface16& a, const Surface16& b, int y, int left, int right) {
    const auto ra = a.Row(y);
    const auto rb = b.Row(y);
    return std::memcmp(ra.data() + left, rb.data() + left,
                       static_cast<std::size_t>(right - left) * sizeof(Pixel16)) != 0;
}

}  // namespace

// An empty frame leaves the list empty instead of adding a rectangle without area.
void FrameChanges::SetFull(const Surface16& frame) {
    rects_.clear();
    if (!frame.empty()) {
        rects_.push_back(frame.Bounds());
    }
}

void FrameChanges::FindWithin(const Surface16& before, const Surface16& after, std::span<const Rect> drawn) {
    if (before.Width() != after.Width() || before.Height() != after.Height()) {
        SetFull(after);
        return;
    }
    // The tile grids follow the frame size and are rebuilt only when it changes; otherwise
    // clearing the old marks is enough.
    if (drawn_.Width() != after.Width() || drawn_.Height() != after.Height()) {
        drawn_.Reset(after.Width(), after.Height());
        changed_.Reset(after.Width(), after.Height());
    }
    drawn_.Clear();
    changed_.Clear();
    for (const Rect& r : drawn) {
        drawn_.Add(r);
    }
    static_assert(DamageTiles::kTileWidth == kTileWidth && DamageTiles::kTileHeight == kTileHeight);
    for (int row = 0; row < drawn_.Rows(); ++row) {
        for (int column = 0; column < drawn_.Columns(); ++column) {
            if (!drawn_.Marked(column, row)) {
                continue;
            }
            const Rect tile = drawn_.TileRect(column, row);
            for (int y = tile.top; y < tile.bottom; ++y) {
                if (rowsDiffer(before, after, y, tile.left, tile.right)) {
                    // One differing row settles the tile, so its remaining rows are not read.
                    changed_.MarkTile(column, row);
                    break;
                }
            }
        }
    }
    const std::span<const Rect> found = changed_.Rects();
    rects_.assign(found.begin(), found.end());
}

void FrameChanges::Find(const Surface16& before, const Surface16& after) {
    if (before.Width() != after.Width() || before.Height() != after.Height()) {
        SetFull(after);
        return;
    }
    rects_.clear();
    runs_.Start();
    const int width = after.Width();
    const int height = after.Height();
    for (int top = 0; top < height; top += kTileHeight) {
        // The last band and the last tile of a band may be cut short: at a height of 600 the final
        // band covers rows 592 to 600, 8 rows instead of 16.
        const int bottom = std::min(top + kTileHeight, height);
        runs_.BeginBand();
        // Most rows of a game frame are untouched: one compare per row rules them out.
        bool any = false;
        for (int y = top; y < bottom && !any; ++y) {
            any = rowsDiffer(before, after, y, 0, width);
        }
        if (any) {
            for (int left = 0; left < width; left += kTileWidth) {
                const int right = std::min(left + kTileWidth, width);
                bool changed = false;
                for (int y = top; y < bottom && !changed; ++y) {
                    changed = rowsDiffer(before, after, y, left, right);
                }
                if (changed) {
                    runs_.AddTile(Rect{left, top, right, bottom});
                }
            }
        }
        runs_.EndBand(rects_);
    }
    runs_.Finish(rects_, kMaxRects);
}

long long FrameChanges::Area() const {
    long long sum = 0;
    for (const Rect& r : rects_) {
        // Widening before the multiplication forms the product in the larger type.
        sum += static_cast<long long>(r.Width()) * r.Height();
    }
    return sum;
}

}  // namespace zorbrix::platform
