/*
 * Scales an RGB565 frame into a caller's pixel buffer by nearest neighbour. SetTarget() comes
 * first: it stores the buffer, fits the picture into it and precomputes which surface column and
 * row each display pixel samples. Both present calls then go through Convert(), which reads those
 * tables, so a partial present picks the same source pixels as a full one. Until a non-null buffer
 * is set they write nothing and report nothing.
 */
#include "platform/video/scaled_presenter.h"

#include <algorithm>
#include <cstring>

namespace zorbrix::platform {

namespace {

// The first display pixel (relative to the picture) whose sample lies at or after surface
// offset Offset: display pixel d samples surface pixel floor(d * Size / Span).
int firstSampling(int offset, int span, int size) {
    // The smallest d with floor(d * size / span) >= offset is offset * span / size rounded up.
    // With size 640 and span 320, offset 3 gives (960 + 639) / 640 = 2, and display pixel 2
    // samples surface pixel 4.
    const std::int64_t n = static_cast<std::int64_t>(offset) * span;
    return static_cast<int>((n + size - 1) / size);
}

// Arithmetic rather than a table: a 256 KiB table misses the cache on every other pixel, while
// this loop is turned into vector code.
std::uint32_t expand(Pixel16 p, std::uint32_t opaque, int rs, int gs, int bs) {
    // Widens 5 and 6 bits to 8 by repeating the top bits at the bottom, so that full intensity
    // reaches 255: red 31 gives 248 | 7 = 255, and red 16 gives 128 | 4 = 132.
    const std::uint32_t r = (p >> 11) & 0x1Fu;
    const std::uint32_t g = (p >> 5) & 0x3Fu;
    const std::uint32_t b = p & 0x1Fu;
    return opaque | (((r << 3) | (r >> 2)) << rs) | (((g << 2) | (g >> 4)) << gs) |
           (((b << 3) | (b >> 2)) << bs);
}

void expandRow(const Pixel16* src, std::uint32_t* out, int count, const TargetFormat& f) {
    // Sets the bits that no channel occupies: shifts 16, 8 and 0 give 0xFF000000.
    const std::uint32_t opaque =
        0xFFFFFFFFu & ~((0xFFu << f.redShift) | (0xFFu << f.greenShift) | (0xFFu << f.blueShift));
    // The same loop with constant shifts, which the compiler can fold once expand() is inlined;
    // the result matches the general loop below.
    if (f.redShift == 16 && f.greenShift == 8 && f.blueShift == 0) {
        for (int i = 0; i < count; ++i) {
            out[i] = expand(src[i], opaque, 16, 8, 0);
        }
        return;
    }
    for (int i = 0; i < count; ++i) {
        out[i] = expand(src[i], opaque, f.redShift, f.greenShift, f.blueShift);
    }
}

}  // namespace

void ScaledPresenter::SetTarget(std::uint8_t* pixels, int width, int height, int pitch, TargetFormat format,
                                int surfaceWidth, int surfaceHeight) {
    pixels_ = pixels;
    width_ = width;
    height_ = height;
    pitch_ = pitch;
    // The table depends on the format alone, so a new buffer or size keeps it and skips the 65536
    // conversions.
    if (!lutReady_ || !(format == format_)) {
        format_ = format;
        // A 2-byte target takes surface pixels as they are and needs no table.
        if (format.bytesPerPixel == 4) {
            lut_.resize(65536);
            for (std::uint32_t p = 0; p < 65536; ++p) {
                const auto q = static_cast<Pixel16>(p);
                lut_[p] = (0xFFFFFFFFu & ~((0xFFu << format.redShift) | (0xFFu << format.greenShift) |
                                           (0xFFu << format.blueShift))) |
                          (static_cast<std::uint32_t>(red8(q)) << format.redShift) |
                          (static_cast<std::uint32_t>(green8(q)) << format.greenShift) |
                          (static_cast<std::uint32_t>(blue8(q)) << format.blueShift);
            }
        }
        lutReady_ = true;
    }
    // The fit must come before the sampling tables, which are sized and filled from its
    // destination.
    box_ = Letterbox::Fit(surfaceWidth, surfaceHeight, width, height);
    const int w = box_.destination.Width();
    const int h = box_.destination.Height();
    sourceColumn_.resize(static_cast<std::size_t>(std::max(w, 0)));
    sourceRow_.resize(static_cast<std::size_t>(std::max(h, 0)));
    // Rounds down, the rule that firstSampling() inverts: 320 surface columns over 640 display
    // columns make display column 5 sample surface column 2. The product is formed in 64 bits so
    // that it cannot overflow.
    for (int d = 0; d < w; ++d) {
        sourceColumn_[static_cast<std::size_t>(d)] =
            static_cast<int>(static_cast<std::int64_t>(d) * surfaceWidth / w);
    }
    for (int d = 0; d < h; ++d) {
        sourceRow_[static_cast<std::size_t>(d)] =
            static_cast<int>(static_cast<std::int64_t>(d) * surfaceHeight / h);
    }
}

// Maps left and right edges by the same rounding, so rectangles that touch on the surface touch on
// the display without gap or overlap. At double size columns 3 to 5 become 6 to 10; at half size
// columns 1 to 2 become 1 to 1, which is empty.
Rect ScaledPresenter::ToDisplay(const Rect& r) const {
    const Rect& dst = box_.destination;
    const int w = dst.Width();
    const int h = dst.Height();
    return Rect{dst.left + firstSampling(r.left, w, box_.surfaceWidth),
                dst.top + firstSampling(r.top, h, box_.surfaceHeight),
                dst.left + firstSampling(r.right, w, box_.surfaceWidth),
                dst.top + firstSampling(r.bottom, h, box_.surfaceHeight)}
        .Intersect(dst);
}

// The display rectangle must lie inside the picture, because its coordinates less the picture's
// corner index the sampling tables directly.
void ScaledPresenter::Convert(const Surface16& frame, const Rect& d) {
    const Rect& dst = box_.destination;
    const bool oneToOne = dst.Width() == frame.Width() && dst.Height() == frame.Height();
    for (int y = d.top; y < d.bottom; ++y) {
        const int sy = sourceRow_[static_cast<std::size_t>(y - dst.top)];
        const Pixel16* src = frame.Row(sy).data();
        std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
        // Scaled up, a surface row shows on several display rows: convert it once.
        if (y > d.top && sourceRow_[static_cast<std::size_t>(y - 1 - dst.top)] == sy) {
            // The row above was written earlier in this same call over the same columns; the y >
            // d.top test guarantees that, so it can be copied as finished pixels.
            const std::size_t bytes = static_cast<std::size_t>(format_.bytesPerPixel);
            std::memcpy(line + static_cast<std::size_t>(d.left) * bytes,
                        line - pitch_ + static_cast<std::size_t>(d.left) * bytes,
                        static_cast<std::size_t>(d.Width()) * bytes);
            continue;
        }
        if (format_.bytesPerPixel == 2) {
            auto* out = reinterpret_cast<Pixel16*>(line);
            if (oneToOne) {
                std::memcpy(out + d.left, src + (d.left - dst.left),
                            static_cast<std::size_t>(d.Width()) * sizeof(Pixel16));
            } else {
                for (int x = d.left; x < d.right; ++x) {
                    out[x] = src[sourceColumn_[static_cast<std::size_t>(x - dst.left)]];
                }
            }
            continue;
        }
        auto* out = reinterpret_cast<std::uint32_t*>(line);
        const std::uint32_t* lut = lut_.data();
        if (oneToOne) {
            // At equal sizes the sampling tables are the identity, so the row is converted
            // straight through without them.
            expandRow(src + (d.left - dst.left), out + d.left, d.Width(), format_);
        } else {
            const int* column = sourceColumn_.data() - dst.left;
            for (int x = d.left; x < d.right; ++x) {
                out[x] = lut[src[column[x]]];
            }
        }
    }
}

void ScaledPresenter::PresentFull(const Surface16& frame, std::vector<Rect>& written) {
    if (pixels_ == nullptr) {
        return;
    }
    const Rect& dst = box_.destination;
    const std::size_t bytes = static_cast<std::size_t>(format_.bytesPerPixel);
    // Entry 0 is black with the unused bits set, matching the picture's pixels. The table may be
    // empty for a 2-byte target, hence the plain 0.
    const std::uint32_t black = format_.bytesPerPixel == 4 ? lut_[0] : 0;
    auto bar = [&](const Rect& r) {
        if (r.empty()) {
            return;
        }
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint8_t* line = pixels_ + static_cast<std::ptrdiff_t>(y) * pitch_;
            if (bytes == 4) {
                std::fill_n(reinterpret_cast<std::uint32_t*>(line) + r.left, r.Width(), black);
            } else {
                std::memset(line + static_cast<std::size_t>(r.left) * bytes, 0,
                            static_cast<std::size_t>(r.Width()) * bytes);
            }
        }
    };
    // The top and bottom bars take the full width, and the side bars only the picture's height, so
    // no pixel is filled twice.
    bar(Rect{0, 0, width_, dst.top});
    bar(Rect{0, dst.bottom, width_, height_});
    bar(Rect{0, dst.top, dst.left, dst.bottom});
    bar(Rect{dst.right, dst.top, width_, dst.bottom});
    if (!dst.empty()) {
        Convert(frame, dst);
    }
    written.push_back(Rect{0, 0, width_, height_});
}

void ScaledPresenter::PresentRects(const Surface16& frame, std::span<const Rect> rects,
                                   std::vector<Rect>& written) {
    if (pixels_ == nullptr) {
        return;
    }
    for (const Rect& r : rects) {
        // Clipped to the frame first, so that a rectangle reaching past its edge does not map
        // outside the picture.
        const Rect d = ToDisplay(r.Intersect(frame.Bounds()));
        if (d.empty()) {
            continue;  // shrunk so far that no display pixel samples it
        }
        Convert(frame, d);
        written.push_back(d);
    }
}

}  // namespace zorbrix::platform
