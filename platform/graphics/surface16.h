#pragma once

#include <cstdint>
#include <memory>
#include <span>

namespace zorbrix::platform {

using Pixel16 = std::uint16_t;

constexpr Pixel16 rgb565(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return static_cast<Pixel16>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

// Expands with the high bits repeated into the low ones, so white stays 255.
constexpr std::uint8_t red8(Pixel16 p) {
    return static_cast<std::uint8_t>(((p >> 11) << 3) | (p >> 13));
}
constexpr std::uint8_t green8(Pixel16 p) {
    return static_cast<std::uint8_t>((((p >> 5) & 0x3F) << 2) | ((p >> 9) & 0x3));
}
constexpr std::uint8_t blue8(Pixel16 p) {
    return static_cast<std::uint8_t>(((p & 0x1F) << 3) | ((p >> 2) & 0x7));
}

// Half-open rectangle in pixels: left/top inclusive, right/bottom exclusive.
struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool empty() const { return right <= left || bottom <= top; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr Rect Intersect(const Rect& o) const {
        Rect r{left > o.left ? left : o.left, top > o.top ? top : o.top, right < o.right ? right : o.right,
               bottom < o.bottom ? bottom : o.bottom};
        if (r.empty()) {
            return Rect{};
        }
        return r;
    }
    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

class DamageTiles;

// A 16-bit RGB565 pixel surface: the 800 x 600 back surface and every picture in memory.
class Surface16 {
public:
    Surface16() = default;
    // A width or height <= 0 gives an empty surface.
    Surface16(int width, int height, Pixel16 fill = 0);
    // A copy has the pixels and the clip, never the original's damage record.
    Surface16(const Surface16& other);
    Surface16& operator=(const Surface16& other);
    // A moved-from surface is empty.
    Surface16(Surface16&& other) noexcept;
    Surface16& operator=(Surface16&& other) noexcept;
    ~Surface16() = default;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool empty() const { return width_ <= 0 || height_ <= 0; }
    Rect Bounds() const { return Rect{0, 0, width_, height_}; }

    Pixel16 Pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, Pixel16 p) { pixels_[static_cast<std::size_t>(y) * width_ + x] = p; }
    std::span<Pixel16> Row(int y) {
        return {pixels_.get() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_)};
    }
    std::span<const Pixel16> Row(int y) const {
        return {pixels_.get() + static_cast<std::size_t>(y) * width_, static_cast<std::size_t>(width_)};
    }
    std::span<Pixel16> Pixels() { return {pixels_.get(), PixelCount()}; }
    std::span<const Pixel16> Pixels() const { return {pixels_.get(), PixelCount()}; }

    // Fills the part of the rectangle that lies inside the clip rectangle (the whole surface
    // unless setClip narrowed it).
    void Fill(const Rect& area, Pixel16 colour);
    void Fill(Pixel16 colour) { Fill(Bounds(), colour); }

    // When set, drawing is limited to this rectangle (intersected with the bounds).
    void SetClip(const Rect& clip) { clip_ = clip.Intersect(Bounds()); }
    void ResetClip() { clip_ = Bounds(); }
    const Rect& Clip() const { return clip_; }

    // While set, every drawing routine of the platform marks there the part it wrote (already
    // clipped), so that a frame's changes are known without comparing frames. Not owned.
    void SetDamage(DamageTiles* damage) { damage_ = damage; }
    DamageTiles* Damage() const { return damage_; }
    void NoteDrawn(const Rect& area) {
        ++writes_;
        if (damage_ != nullptr) {
            AddDamage(area);
        }
    }
    // How many drawing operations wrote to the surface so far.
    std::uint64_t Writes() const { return writes_; }

private:
    void AddDamage(const Rect& area);
    std::size_t PixelCount() const {
        return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    }

    int width_ = 0;
    int height_ = 0;
    // An array rather than a vector: it is zeroed with one memset when made, not pixel by pixel.
    std::unique_ptr<Pixel16[]> pixels_;
    Rect clip_{};
    DamageTiles* damage_ = nullptr;
    std::uint64_t writes_ = 0;
};

}  // namespace zorbrix::platform
