/*
 * Records which tiles of a frame were drawn on. Reset must size the grid before tiles are marked;
 * Add and AddAll then set tile bytes, while marked_ counts the set ones so that Empty and All need
 * no scan. Rects turns the grid into rectangles, feeding a TileRunMerger one tile row at a time.
 * Adding a rectangle or the whole frame also tracks pixel-exact overlap with the watched areas;
 * merging a grid of the same size leaves that state alone.
 */
#include "platform/graphics/damage_tiles.h"

#include <algorithm>

namespace zorbrix::platform {

void DamageTiles::Reset(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up so that a partial tile at the edge counts: a width of 100 gives 131 / 32 = 4
    // columns, the last one 4 pixels wide.
    columns_ = (width_ + kTileWidth - 1) / kTileWidth;
    rows_ = (height_ + kTileHeight - 1) / kTileHeight;
    tiles_.assign(static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_), 0);
    marked_ = 0;
}

void DamageTiles::Clear() {
    if (marked_ != 0) {
        std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{0});
        marked_ = 0;
    }
}

void DamageTiles::MarkTile(int column, int row) {
    // The position is not checked, so callers must stay inside the grid. Counting only the change
    // from 0 to 1 keeps marked_ exact when a tile is marked again.
    std::uint8_t& tile = tiles_[static_cast<std::size_t>(row) * columns_ + column];
    if (tile == 0) {
        tile = 1;
        ++marked_;
    }
}

void DamageTiles::Watch(std::span<const Rect> areas) {
    watched_.assign(areas.begin(), areas.end());
    touched_ = false;
    touchedArea_ = Rect{};
}

void DamageTiles::Touch(const Rect& area) {
    if (area.empty()) {
        return;
    }
    // The first touch replaces the reset rectangle instead of being joined to it, which would
    // stretch the result to a place nobody touched.
    touchedArea_ =
        touched_ ? Rect{std::min(touchedArea_.left, area.left), std::min(touchedArea_.top, area.top),
                        std::max(touchedArea_.right, area.right), std::max(touchedArea_.bottom, area.bottom)}
                 : area;
    touched_ = true;
}

void DamageTiles::Add(const Rect& area) {
    const Rect r = area.Intersect(Rect{0, 0, width_, height_});
    if (r.empty()) {
        return;
    }
    for (const Rect& watched : watched_) {
        Touch(r.Intersect(watched));
    }
    // Right and bottom are exclusive, hence the - 1: a rectangle ending at 64 stops in column 1,
    // not 2.
    const int lastColumn = (r.right - 1) / kTileWidth;
    const int lastRow = (r.bottom - 1) / kTileHeight;
    for (int row = r.top / kTileHeight; row <= lastRow; ++row) {
        for (int column = r.left / kTileWidth; column <= lastColumn; ++column) {
            MarkTile(column, row);
        }
    }
}

Rect DamageTiles::TileRect(int column, int row) const {
    return Rect{column * kTileWidth, row * kTileHeight, std::min((column + 1) * kTileWidth, width_),
                std::min((row + 1) * kTileHeight, height_)};
}

void DamageTiles::AddAll() {
    for (const Rect& watched : watched_) {
        Touch(watched.Intersect(Rect{0, 0, width_, height_}));
    }
    std::fill(tiles_.begin(), tiles_.end(), std::uint8_t{1});
    marked_ = tiles_.size();
}

void DamageTiles::Add(const DamageTiles& other) {
    // Grids with different tile counts cannot be matched by index; marking everything overstates
    // the damage but loses none.
    if (other.tiles_.size() != tiles_.size()) {
        AddAll();
        return;
    }
    if (other.marked_ == 0) {
        return;
    }
    for (std::size_t i = 0; i < tiles_.size(); ++i) {
        if (other.tiles_[i] != 0 && tiles_[i] == 0) {
            tiles_[i] = 1;
            ++marked_;
        }
    }
}

// The span points into rects_, so it holds only until the next call.
std::span<const Rect> DamageTiles::Rects() {
    rects_.clear();
    if (marked_ == 0) {
        return rects_;
    }
    if (All()) {
        rects_.push_back(Rect{0, 0, width_, height_});
        return rects_;
    }
    runs_.Start();
    for (int row = 0; row < rows_; ++row) {
        const int top = row * kTileHeight;
        const int bottom = std::min(top + kTileHeight, height_);
        runs_.BeginBand();
        const std::uint8_t* line = tiles_.data() + static_cast<std::size_t>(row) * columns_;
        for (int column = 0; column < columns_; ++column) {
            if (line[column] != 0) {
                const int left = column * kTileWidth;
                runs_.AddTile(Rect{left, top, std::min(left + kTileWidth, width_), bottom});
            }
        }
        runs_.EndBand(rects_);
    }
    runs_.Finish(rects_, kMaxRects);
    return rects_;
}

}  // namespace zorbrix::platform
