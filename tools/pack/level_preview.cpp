/*
 * Paints a level into an off-screen picture the size of the game field, then shrinks it to the
 * fixed preview size. levelPreview lays the background down first and copies one frame of each
 * placed unit over it, group key by group key, so later units cover earlier ones. Pictures come
 * through a PictureCache that lives for one call and decodes an item on its first use. A picture
 * that is missing or does not decode is left out, and the preview is still made.
 */
#include "tools/pack/level_preview.h"

#include <algorithm>
#include <map>
#include <optional>

#include "platform/graphics/bmp.h"
#include "platform/graphics/image_ops.h"
#include "platform/graphics/jpeg.h"
#include "tools/pack/pictures.h"

namespace zorbrix::pack {

namespace {

// A missing item, an unknown kind and a decoder exception all give the same empty result, so one
// bad picture cannot stop the preview.
std::optional<platform::Image> decodeItem(const std::vector<std::uint8_t>* item) {
    if (!item) {
        return std::nullopt;
    }
    try {
        std::string ext;
        auto file = pictureFileOfItem(*item, ext);
        if (ext == ".bmp") {
            return platform::decodeBmp(file);
        }
        if (ext == ".jpg") {
            return platform::decodeJpeg(file);
        }
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// Failed decodes are cached as well, as an empty optional, so a bad picture shared by many bricks
// is tried once. Pointers from get stay valid as long as the cache, because std::map does not move
// its nodes when others are inserted.
class PictureCache {
public:
    explicit PictureCache(const CompileContext& ctx) : ctx_(ctx) {}
    const platform::Image* get(const std::string& section, const std::string& item) {
        auto key = std::make_pair(section, item);
        auto it = cache_.find(key);
        if (it == cache_.end()) {
            it = cache_.emplace(key, decodeItem(ctx_.items.Bytes(section, item))).first;
        }
        return it->second ? &*it->second : nullptr;
    }

private:
    const CompileContext& ctx_;
    std::map<std::pair<std::string, std::string>, std::optional<platform::Image>> cache_;
};

}  // namespace

std::vector<std::uint8_t> levelPreview(const CompileContext& ctx, const TRecordInterfaceGame& game,
                                       const TStructureOfLevel_1& level) {
    // The clamp bounds the buffer: whatever the record says, the field has between 16 x 16 and
    // 2048 x 2048 pixels.
    int w = std::clamp(game.FieldWidth, 16, 2048);
    int h = std::clamp(game.FieldHeight, 16, 2048);
    platform::Image field;
    field.width = w;
    field.height = h;
    field.bitsPerPixel = 24;
    // This plain fill remains visible only when no background picture is found below.
    field.rgb.assign(static_cast<std::size_t>(w) * h, 0x080810);
    PictureCache pictures(ctx);
    if (level.Elements && !level.Elements->empty()) {
        auto name = ctx.tables.names[1].find(level.Elements->front().IDClass);
        if (name != ctx.tables.names[1].end()) {
            if (const platform::Image* bg = pictures.get("BMP_MapElement", name->second)) {
                field = platform::scaleImage(*bg, w, h);
            }
        }
    }
    // Prizes and monsters are drop tables, not placed objects.
    for (std::int32_t key : {0, 3, 4}) {
        for (std::size_t g = 0; g < level.Groups.Count(); ++g) {
            const TStructurNation_1& group = level.Groups.Group(g);
            if (group.Key != key) {
                continue;
            }
            for (const auto& p : group.Placements) {
                auto unitName = ctx.unitById.find(p->IDClass);
                if (unitName == ctx.unitById.end() || !p->Keep) {
                    continue;
                }
                const UnitClass& unit = ctx.units.at(unitName->second);
                // DefaultSlide counts from 1, so 0 or a negative value becomes 1 and selects
                // slides[0].
                int state = std::clamp<int>(p->DefaultSlide, 1, kUnitStateCount);
                const TOneSlide& slide = unit.slides[static_cast<std::size_t>(state - 1)];
                const platform::Image* pic = pictures.get("BMP_Unit", slide.IDSlide);
                if (!pic || pic->width <= 0 || pic->height <= 0 || slide.PatternWidth <= 0 ||
                    slide.PatternHeight <= 0) {
                    continue;
                }
                // A pattern larger than its picture makes the whole picture one frame; every loop
                // is bounded by the picture, never by the pattern size from the data.
                const int frameW = std::min(slide.PatternWidth, pic->width);
                const int frameH = std::min(slide.PatternHeight, pic->height);
                int columns = std::max(1, pic->width / frameW);
                // A column past the sheet falls back to the last full one: a picture 100 wide with
                // frames of 40 has 2 columns, so Column 5 becomes 1 and sx0 is 40.
                int column = std::clamp(p->Column, 0, columns - 1);
                int sx0 = column * frameW;
                int sy0 =
                    std::clamp<int>(slide.AnimationSprite, 0, std::max(0, pic->height / frameH - 1)) * frameH;
                for (int y = 0; y < frameH; ++y) {
                    for (int x = 0; x < frameW; ++x) {
                        const int sx = sx0 + x, sy = sy0 + y;
                        // Positions come from the data, so the sum is made in 64 bits, where it
                        // cannot overflow; pixels outside the field are then skipped one by one.
                        const std::int64_t dx = std::int64_t{p->X} + x, dy = std::int64_t{p->Y} + y;
                        if (sx >= pic->width || sy >= pic->height || dx < 0 || dy < 0 || dx >= w || dy >= h) {
                            continue;
                        }
                        std::uint32_t c = pic->At(sx, sy) & 0xFFFFFF;
                        // Black is the transparent colour, so what was drawn earlier shows
                        // through.
                        if (c != 0) {
                            field.rgb[static_cast<std::size_t>(dy) * static_cast<std::size_t>(w) +
                                      static_cast<std::size_t>(dx)] = c;
                        }
                    }
                }
            }
        }
    }
    platform::Image small = platform::scaleImage(field, kLevelPreviewWidth, kLevelPreviewHeight);
    return platform::encodeBmp(platform::toPalettized(small, 256));
}

}  // namespace zorbrix::pack
