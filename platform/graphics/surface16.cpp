#include "platform/graphics/surface16.h"

#include <algorithm>

#include "platform/graphics/damage_tiles.h"

namespace zorbrix::platform {

Surface16::Surface16(int width, int height, Pixel16 colour) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), colour);
    }
    clip_ = Bounds();
}

void Surface16::Fill(const Rect& area, Pixel16 colour) {
    const Rect r = area.Intersect(clip_);
    if (r.empty()) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        auto line = Row(y);
        std::fill(line.begin() + r.left, line.begin() + r.right, colour);
    }
    NoteDrawn(r);
}

void Surface16::AddDamage(const Rect& area) {
    damage_->Add(area);
}

}  // namespace zorbrix::platform
