#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/surface16.h"
#include "platform/graphics/tile_runs.h"

namespace zorbrix::platform {

// The parts of a frame that were drawn, kept as a grid of tiles: marking a rectangle costs a few
// byte writes however often the same place is drawn over, and the marked tiles come back as a
// short list of rectangles for the display.
class DamageTiles {
public:
    static constexpr int kTileWidth = 32;
    static constexpr int kTileHeight = 16;
    // More rectangles than this are given as the one rectangle around them all.
    static constexpr std::size_t kMaxRects = 48;

    // An empty grid over a frame of this size.
    void Reset(int width, int height);
    void Clear();
    // Marks the tiles the rectangle touches (clipped to the frame).
    void Add(const Rect& area);
    void AddAll();
    // Marks every tile the other grid (of the same size) marks.
    void Add(const DamageTiles& other);
    bool Empty() const { return marked_ == 0; }
    bool All() const { return marked_ == tiles_.size() && !tiles_.empty(); }

    // From now on an Add that meets one of these rectangles (to the pixel, not by tile) sets
    // Touched; the rectangles are kept until the next Watch.
    void Watch(std::span<const Rect> areas);
    bool Touched() const { return touched_; }
    // The smallest rectangle around the watched parts that were touched.
    const Rect& TouchedArea() const { return touchedArea_; }
    void MarkTile(int column, int row);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool Marked(int column, int row) const {
        return tiles_[static_cast<std::size_t>(row) * columns_ + column] != 0;
    }
    // The tile's area, cut at the frame's edges.
    Rect TileRect(int column, int row) const;

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The marked tiles merged into rectangles: runs of a tile row, grown down while the row below
    // has a run with the same columns.
    std::span<const Rect> Rects();

private:
    void Touch(const Rect& area);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    std::size_t marked_ = 0;
    std::vector<std::uint8_t> tiles_;
    std::vector<Rect> watched_;
    bool touched_ = false;
    Rect touchedArea_{};
    std::vector<Rect> rects_;
    TileRunMerger runs_;
};

}  // namespace zorbrix::platform
