/*
 * Manages the pixel memory of an RGB565 surface and fills rectangles in it. Size, pixels and clip
 * travel together in copies and moves, while the link to a damage record and the write count
 * follow only a move. Drawing is cut to the clip first, and the area actually touched is then
 * reported through NoteDrawn.
 */
#include "platform/graphics/surface16.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/graphics/damage_tiles.h"

namespace zorbrix::platform {

namespace {

// Sets every pixel of Line to Colour with memset, or by copying the pixels already set in
// doubling steps: a few block writes instead of a loop over the pixels, which the checked and
// instrumented builds pay for pixel by pixel.
void FillLine(std::span<Pixel16> line, Pixel16 colour) {
    if (line.empty()) {
        return;
    }
    const auto low = static_cast<unsigned char>(colour & 0xFFu);
    // Equal halves, such as 0xFFFF or 0x2121, let a byte-wise memset produce the right pixels.
    if (low == static_cast<unsigned char>(colour >> 8)) {
        std::memset(line.data(), low, line.size_bytes());
        return;
    }
    line[0] = colour;
    for (std::size_t done = 1; done < line.size();) {
        // count never exceeds done, so source and target do not overlap. Ten pixels are finished
        // by copies of 1, 2, 4 and 2.
        const std::size_t count = std::min(done, line.size() - done);
        std::memcpy(line.data() + done, line.data(), count * sizeof(Pixel16));
        done += count;
    }
}

}  // namespace

Surface16::Surface16(int width, int height, Pixel16 colour) {
    if (width > 0 && height > 0) {
        width_ = width;
        height_ = height;
        pixels_ = std::make_unique<Pixel16[]>(PixelCount());
        // make_unique has already zeroed the array, so colour 0 needs no fill.
        if (colour != 0) {
            FillLine(Pixels(), colour);
        }
    }
    clip_ = Bounds();
}

// damage_ and writes_ are not copied, so drawing on the copy does not report to the original's
// record.
Surface16::Surface16(const Surface16& other)
    : width_(other.width_), height_(other.height_), clip_(other.clip_) {
    if (other.pixels_ != nullptr) {
        pixels_ = std::make_unique_for_overwrite<Pixel16[]>(PixelCount());
        std::copy_n(other.pixels_.get(), PixelCount(), pixels_.get());
    }
}

Surface16& Surface16::operator=(const Surface16& other) {
    if (this != &other) {
        // Allocates before anything changes: if that throws, the target keeps its old picture. Its
        // damage_ and writes_ stay as they were.
        Surface16 copy(other);
        width_ = copy.width_;
        height_ = copy.height_;
        pixels_ = std::move(copy.pixels_);
        clip_ = copy.clip_;
    }
    return *this;
}

// The source is left with size 0, no pixels and no damage record, which matches an empty surface.
Surface16::Surface16(Surface16&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      pixels_(std::move(other.pixels_)),
      clip_(std::exchange(other.clip_, Rect{})),
      damage_(std::exchange(other.damage_, nullptr)),
      writes_(std::exchange(other.writes_, 0)) {}

Surface16& Surface16::operator=(Surface16&& other) noexcept {
    if (this != &other) {
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
        pixels_ = std::move(other.pixels_);
        clip_ = std::exchange(other.clip_, Rect{});
        damage_ = std::exchange(other.damage_, nullptr);
        writes_ = std::exchange(other.writes_, 0);
    }
    return *this;
}

void Surface16::Fill(const Rect& area, Pixel16 colour) {
    // Row and subspan below rely on this result lying inside the surface.
    const Rect r = area.Intersect(clip_);
    if (r.empty()) {
        return;
    }
    // The first row is filled and the others are copies of it.
    const std::span<Pixel16> first =
        Row(r.top).subspan(static_cast<std::size_t>(r.left), static_cast<std::size_t>(r.Width()));
    FillLine(first, colour);
    for (int y = r.top + 1; y < r.bottom; ++y) {
        std::memcpy(Row(y).data() + r.left, first.data(), first.size_bytes());
    }
    NoteDrawn(r);
}

// damage_ must not be null here; a moved-from surface has none.
void Surface16::AddDamage(const Rect& area) {
    damage_->Add(area);
}

}  // namespace zorbrix::platform
