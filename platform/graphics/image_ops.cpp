/*
 * Resizes images and reduces them to a palette, reading the source through its rgb pixels and
 * returning a new image. toPalettized tries the cheapest way first: it keeps a palette that is
 * small enough, then collects the exact colours, and only when there are too many builds a
 * median-cut palette. That last way works on a histogram of 15-bit colours called bins, splits
 * boxes of bins until there are enough, averages each box into a palette entry and maps pixels
 * through their bin.
 */
#include "platform/graphics/image_ops.h"

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace zorbrix::platform {
namespace {

// Image::At checks no bounds, so rgb must hold exactly width * height pixels before the loops run.
bool wellFormed(const Image& image) {
    return !image.empty() &&
           image.rgb.size() == static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

// 0 is red, 1 green and 2 blue, shifted down by 16, 8 and 0 bits.
int channel(std::uint32_t c, int which) {
    return static_cast<int>((c >> (16 - 8 * which)) & 0xFF);
}

// A box of the 15-bit colour histogram for median cut.
struct Box {
    // Bins are colours with 5 bits a channel, red on top. The weight is the number of pixels in
    // them, not the number of bins.
    std::vector<std::uint16_t> bins;
    std::uint64_t weight = 0;
};

// Finds the channel whose 5-bit values spread furthest over the box, counting each bin once
// whatever its pixel count. On a tie the earlier channel wins, so red goes before green and green
// before blue.
int widestAxis(const Box& box, int& range) {
    int best = 0;
    range = -1;
    for (int axis = 0; axis < 3; ++axis) {
        int lo = 31;
        int hi = 0;
        for (auto bin : box.bins) {
            const int v = (bin >> (10 - 5 * axis)) & 31;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        if (hi - lo > range) {
            range = hi - lo;
            best = axis;
        }
    }
    return best;
}

}  // namespace

Image scaleImage(const Image& image, int width, int height) {
    if (!wellFormed(image)) {
        throw ImageFormatError("scale: the source picture is empty or damaged");
    }
    Image out = makeImage(width, height);
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(std::int64_t{y} * image.height / height);
        // Blocks meet without gaps when shrinking: 10 rows to 4 gives 0-1, 2-4, 5-6 and 7-9. When
        // growing, a block could come out empty, so it is kept at one row or more; this also keeps
        // n below from being zero.
        const int y1 = std::max(y0 + 1, static_cast<int>(std::int64_t{y + 1} * image.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(std::int64_t{x} * image.width / width);
            const int x1 = std::max(x0 + 1, static_cast<int>(std::int64_t{x + 1} * image.width / width));
            std::uint64_t sum[3] = {0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                for (int sx = x0; sx < x1; ++sx) {
                    const std::uint32_t c = image.At(sx, sy);
                    for (int k = 0; k < 3; ++k) {
                        sum[k] += static_cast<std::uint64_t>(channel(c, k));
                    }
                }
            }
            const std::uint64_t n = static_cast<std::uint64_t>(x1 - x0) * static_cast<std::uint64_t>(y1 - y0);
            // Adding n / 2 rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
            out.rgb[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint32_t>(
                (((sum[0] + n / 2) / n) << 16) | (((sum[1] + n / 2) / n) << 8) | ((sum[2] + n / 2) / n));
        }
    }
    return out;
}

Image toPalettized(const Image& image, int colours) {
    if (!wellFormed(image)) {
        throw ImageFormatError("palette: the source picture is empty or damaged");
    }
    const std::size_t limit = static_cast<std::size_t>(std::clamp(colours, 1, 256));
    Image out;
    out.width = image.width;
    out.height = image.height;
    out.bitsPerPixel = 8;
    const std::size_t count = image.rgb.size();

    // The palette is kept as it stands, with equal or unused entries, so indices keep their
    // meaning.
    if (image.HasPalette() && image.palette.size() <= limit && image.indices.size() == count) {
        out.palette = image.palette;
        out.indices = image.indices;
        out.rgb = image.rgb;
        return out;
    }

    // Few colours: an exact palette in order of first appearance.
    std::unordered_map<std::uint32_t, std::uint8_t> exact;
    bool fits = true;
    for (std::uint32_t c : image.rgb) {
        if (exact.find(c) == exact.end()) {
            // Checked before a new colour is added, so the palette never passes the limit and
            // indices stay within 0..255.
            if (exact.size() == limit) {
                fits = false;
                break;
            }
            exact.emplace(c, static_cast<std::uint8_t>(out.palette.size()));
            out.palette.push_back(c);
        }
    }
    if (fits) {
        out.indices.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            out.indices[i] = exact[image.rgb[i]];
        }
        out.rgb = image.rgb;
        return out;
    }
    // The abandoned attempt left its colours here; the box averages are appended below and must
    // start at index 0.
    out.palette.clear();

    // Keeps the top 5 bits of each channel: 0xFF8040 becomes 31, 16, 8, packed as 0x7E08.
    auto binOf = [](std::uint32_t c) {
        return static_cast<std::uint16_t>(((c >> 9) & 0x7C00) | ((c >> 6) & 0x03E0) | ((c >> 3) & 0x001F));
    };
    std::vector<std::uint32_t> histogram(32768, 0);
    // Totals of the full 8-bit channels, so averages are finer than the 15-bit bins.
    std::vector<std::array<std::uint64_t, 3>> sums(32768, {0, 0, 0});
    for (std::uint32_t c : image.rgb) {
        const auto bin = binOf(c);
        ++histogram[bin];
        for (int k = 0; k < 3; ++k) {
            sums[bin][static_cast<std::size_t>(k)] += static_cast<std::uint64_t>(channel(c, k));
        }
    }
    // The first box takes all used bins. Only bins with pixels get in and a split leaves no side
    // empty, so no box has a weight of 0 to divide by later.
    std::vector<Box> boxes(1);
    for (std::uint32_t bin = 0; bin < 32768; ++bin) {
        if (histogram[bin] != 0) {
            boxes[0].bins.push_back(static_cast<std::uint16_t>(bin));
            boxes[0].weight += histogram[bin];
        }
    }
    while (boxes.size() < limit) {
        // Split the heaviest box that still has two bins, along its widest axis, at the median.
        std::size_t pick = boxes.size();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            if (boxes[i].bins.size() > 1 && (pick == boxes.size() || boxes[i].weight > boxes[pick].weight)) {
                pick = i;
            }
        }
        // With one bin left in each box nothing can be split, and the palette stays shorter than
        // the limit.
        if (pick == boxes.size()) {
            break;
        }
        Box& box = boxes[pick];
        int range = 0;
        const int axis = widestAxis(box, range);
        const int shift = 10 - 5 * axis;
        std::sort(box.bins.begin(), box.bins.end(), [shift](std::uint16_t a, std::uint16_t b) {
            return ((a >> shift) & 31) < ((b >> shift) & 31);
        });
        std::uint64_t half = 0;
        std::size_t cut = 0;
        // Moves bins to the lower part while their pixels fit in half the weight. Bins of 5, 3 and
        // 2 pixels are cut after the first, giving 5 and 5. The loop leaves at least one bin for
        // the upper part, and the max below gives the lower part one even when the first bin alone
        // exceeds half, as with 9 and 1.
        while (cut + 1 < box.bins.size() && half + histogram[box.bins[cut]] <= box.weight / 2) {
            half += histogram[box.bins[cut]];
            ++cut;
        }
        cut = std::max<std::size_t>(cut, 1);
        Box upper;
        upper.bins.assign(box.bins.begin() + static_cast<std::ptrdiff_t>(cut), box.bins.end());
        box.bins.resize(cut);
        box.weight = 0;
        for (auto bin : box.bins) {
            box.weight += histogram[bin];
        }
        for (auto bin : upper.bins) {
            upper.weight += histogram[bin];
        }
        // This may move the vector's storage, so the reference box must not be used after it.
        boxes.push_back(std::move(upper));
    }
    for (const Box& box : boxes) {
        std::uint64_t total[3] = {0, 0, 0};
        for (auto bin : box.bins) {
            for (int k = 0; k < 3; ++k) {
                total[k] += sums[bin][static_cast<std::size_t>(k)];
            }
        }
        const std::uint64_t n = box.weight;
        out.palette.push_back(static_cast<std::uint32_t>(
            (((total[0] + n / 2) / n) << 16) | (((total[1] + n / 2) / n) << 8) | ((total[2] + n / 2) / n)));
    }
    // Every used bin maps to the nearest palette entry.
    std::vector<std::uint8_t> nearest(32768, 0);
    for (std::uint32_t bin = 0; bin < 32768; ++bin) {
        if (histogram[bin] == 0) {
            continue;
        }
        // The bin is matched by the mean of its real pixels. Searching once per used bin instead
        // of once per pixel limits the work to 32768 searches.
        const int r = static_cast<int>(sums[bin][0] / histogram[bin]);
        const int g = static_cast<int>(sums[bin][1] / histogram[bin]);
        const int b = static_cast<int>(sums[bin][2] / histogram[bin]);
        int best = 0;
        // Larger than the greatest possible distance, 3 * 255 * 255 = 195075, so some entry is
        // always taken. Equal distances keep the lower index.
        int bestDistance = 1 << 30;
        for (std::size_t i = 0; i < out.palette.size(); ++i) {
            const int dr = channel(out.palette[i], 0) - r;
            const int dg = channel(out.palette[i], 1) - g;
            const int db = channel(out.palette[i], 2) - b;
            const int d = dr * dr + dg * dg + db * db;
            if (d < bestDistance) {
                bestDistance = d;
                best = static_cast<int>(i);
            }
        }
        nearest[bin] = static_cast<std::uint8_t>(best);
    }
    out.indices.resize(count);
    out.rgb.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Pixels that differ only in the low 3 bits of a channel, such as 0x000000 and 0x070707,
        // share an entry. rgb is then read back from the palette so that both forms agree.
        out.indices[i] = nearest[binOf(image.rgb[i])];
        out.rgb[i] = out.palette[out.indices[i]];
    }
    return out;
}

}  // namespace zorbrix::platform
