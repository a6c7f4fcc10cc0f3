/*
 * Draws a frame by keeping its standing part in layer_ and copying back only the tiles that need
 * it. Draw is the entry: TakesFrame and Holds decide whether the frame fits, and Collect gathers
 * the new background, bricks and effects into the next members. MarkChangedItems compares those
 * with the current ones before Draw swaps them in, after which Compose or ComposeChanged updates
 * the layer. The tiles in written_ carry over from one frame to the next to say what must be
 * restored. Effects, outer parts and the status display are then drawn straight onto the surface.
 */
#include "engine/kernel/static_layer.h"

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/picture.h"

namespace zorbrix {

namespace {

// Objects riding on another are drawn by their host, not by their nation.
constexpr std::uint32_t kRidesOnTop = 0x100000u;

// Right and bottom are exclusive: a 32 by 16 picture at 30, 40 covers 30, 40 to 62, 56. An empty
// source gives an empty area wherever the pattern lies.
platform::Rect AreaOf(const TPatternDraw& pattern) {
    const platform::Rect source = pattern.Picture->PatternRect(pattern.Index);
    if (source.empty()) {
        return platform::Rect{};
    }
    return platform::Rect{pattern.X, pattern.Y, pattern.X + source.Width(), pattern.Y + source.Height()};
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Marks the surface's writes in Tiles for the time of a scope.
class DamageRecorded {
public:
    DamageRecorded(platform::Surface16& surface, platform::DamageTiles& tiles) : surface_(surface) {
        surface_.SetDamage(&tiles);
    }
    // Runs on an exception too, so the surface is not left marking tiles after the scope.
    ~DamageRecorded() { surface_.SetDamage(nullptr); }
    DamageRecorded(const DamageRecorded&) = delete;
    DamageRecorded& operator=(const DamageRecorded&) = delete;

private:
    platform::Surface16& surface_;
};

// Calls Visit with each run of marked tiles in a tile row (columns First to Last), cut to Clip.
template <class Visit>
void ForEachRun(const platform::DamageTiles& tiles, int row, int firstColumn, int lastColumn,
                const platform::Rect& clip, Visit&& visit) {
    int column = firstColumn;
    while (column <= lastColumn) {
        if (!tiles.Marked(column, row)) {
            ++column;
            continue;
        }
        const int runStart = column;
        while (column <= lastColumn && tiles.Marked(column, row)) {
            ++column;
        }
        // Column has already stepped past the run, hence the minus one. With columns 2, 3 and 5
        // marked, visit gets one rectangle for 2 to 3 and another for 5.
        const platform::Rect left = tiles.TileRect(runStart, row);
        const platform::Rect right = tiles.TileRect(column - 1, row);
        const platform::Rect run =
            platform::Rect{left.left, left.top, right.right, right.bottom}.Intersect(clip);
        if (!run.empty()) {
            visit(run);
        }
    }
}

void DrawPattern(platform::Surface16& surface, const TPatternDraw& p) {
    platform::drawPattern(surface, *p.Picture, p.Index, p.X, p.Y);
}

}  // namespace

// Must come before Collect, because a refusal has to leave the frame's animation unstepped for the
// kernel to draw it whole.
bool TStaticLayer::TakesFrame(TGPKernel& kernel) {
    if (kernel.Condition == ck_Interface || kernel.Condition == ck_MainInterface || kernel.PointerTest()) {
        return false;
    }
    const TGPMap* map = kernel.Map();
    if (map == nullptr || map->DrawMode != 0 || map->OnDrawSurface || !map->ChildrenDrawPatterns()) {
        return false;
    }
    if (kernel.Nations().Count() == 0) {
        return true;
    }
    for (TGPStructure* object : kernel.Nations().Get(0)->Objects()) {
        if ((object->KindFlags & kRidesOnTop) != 0) {
            continue;
        }
        const IGameObject* game = object->GameObject();
        // Refusing an object without a GameObject here lets Collect call through that pointer
        // unchecked; both skip the same riding objects.
        if (game == nullptr || !game->DrawsPatterns()) {
            return false;
        }
    }
    return true;
}

void TStaticLayer::Collect(TGPKernel& kernel, const platform::Surface16& surface) {
    // In the order the whole frame draws them: the background, the map's effects, then the first
    // nation's objects, each followed by its effects.
    TGPMap& map = *kernel.Map();
    TGPMapElement* first = map.ElementCount() > 0 ? map.Element(0) : nullptr;
    nextBackground_ = TBackground{};
    nextBackground_.Fill = first == nullptr || first->Slide() == nullptr || first->Slide()->IDName == -1;
    if (first != nullptr) {
        nextBackground_.Drawn = first->PrepareDraw(nextBackground_.Pattern);
    }
    next_.clear();
    nextMoving_.clear();
    // Before is the number of items collected so far. The map's effects get 0 and come ahead of
    // the first brick; the effects of brick 0 are added after it was pushed, get 1, and so come
    // between bricks 0 and 1. Effects wholly off the surface are dropped.
    auto addEffects = [&](std::size_t before) {
        for (const TPatternDraw& pattern : effects_) {
            const platform::Rect area = AreaOf(pattern).Intersect(surface.Bounds());
            if (!area.empty()) {
                nextMoving_.push_back(TMoving{pattern, area, before});
            }
        }
        effects_.clear();
    };
    effects_.clear();
    map.PrepareChildren(effects_);
    addEffects(0);
    if (kernel.Nations().Count() > 0) {
        for (TGPStructure* object : kernel.Nations().Get(0)->Objects()) {
            if ((object->KindFlags & kRidesOnTop) != 0) {
                continue;
            }
            TItem item;
            item.Object = object;
            item.Drawn = object->GameObject()->PrepareDrawWithEffects(item.Pattern, effects_);
            if (item.Drawn) {
                item.Area = AreaOf(item.Pattern).Intersect(surface.Bounds());
            }
            // Items that draw nothing are kept too, so that Before stays a true index and a brick
            // that starts or stops drawing shows up as a change.
            next_.push_back(item);
            addEffects(next_.size());
        }
    }
}

bool TStaticLayer::Holds(const platform::Surface16& surface) {
    // A filled background makes the whole surface the layer's area, so the Outside flags can stay
    // false as Collect left them.
    if (nextBackground_.Fill) {
        return true;
    }
    // A transparent picture would let older pixels show through instead of covering them.
    if (!nextBackground_.Drawn || nextBackground_.Pattern.Picture->Transparent()) {
        return false;
    }
    const platform::Rect field = AreaOf(nextBackground_.Pattern).Intersect(surface.Bounds());
    for (TItem& item : next_) {
        // With a field from 100 to 700 across, an item from 690 to 722 gets the flag: its part up
        // to 700 comes from the layer and the rest is drawn on the frame by DrawOutside.
        item.Outside = item.Drawn && !item.Area.empty() && !Inside(item.Area, field);
    }
    for (TMoving& moving : nextMoving_) {
        moving.Outside = !Inside(moving.Area, field);
    }
    return !field.empty();
}

// Reads the next members, since Draw calls it before they are swapped in.
void TStaticLayer::DrawStanding(platform::Surface16& surface) const {
    if (nextBackground_.Fill) {
        surface.Fill(0);
    }
    if (nextBackground_.Drawn) {
        const TPatternDraw& p = nextBackground_.Pattern;
        platform::drawPattern(surface, *p.Picture, p.Index, p.X, p.Y);
    }
    std::size_t m = 0;
    // The loop runs one past the last item so that effects whose Before equals the item count,
    // those of the last brick, are drawn as well. m only moves forward, because nextMoving_ is in
    // rising order of Before.
    for (std::size_t i = 0; i <= next_.size(); ++i) {
        for (; m < nextMoving_.size() && nextMoving_[m].Before == i; ++m) {
            DrawPattern(surface, nextMoving_[m].Pattern);
        }
        if (i < next_.size() && next_[i].Drawn) {
            DrawPattern(surface, next_[i].Pattern);
        }
    }
}

void TStaticLayer::DrawOutside(platform::Surface16& surface) const {
    // The frame around the layer's part, as four bands: above, below, left and right of it.
    const platform::Rect bounds = surface.Bounds();
    // On an 800 by 600 surface with an area from 100, 50 to 700, 550, the bands are 0, 0 to 800,
    // 50; 0, 550 to 800, 600; 0, 50 to 100, 550; and 700, 50 to 800, 550. They do not overlap, so
    // no pixel gets the same pattern twice.
    const platform::Rect bands[] = {
        {bounds.left, bounds.top, bounds.right, area_.top},
        {bounds.left, area_.bottom, bounds.right, bounds.bottom},
        {bounds.left, area_.top, area_.left, area_.bottom},
        {area_.right, area_.top, bounds.right, area_.bottom},
    };
    auto draw = [&](const TPatternDraw& pattern, const platform::Rect& area) {
        for (const platform::Rect& band : bands) {
            const platform::Rect clip = band.Intersect(area);
            if (!clip.empty()) {
                surface.SetClip(clip);
                DrawPattern(surface, pattern);
            }
        }
    };
    std::size_t m = 0;
    for (std::size_t i = 0; i <= items_.size(); ++i) {
        for (; m < moving_.size() && moving_[m].Before == i; ++m) {
            if (moving_[m].Outside) {
                draw(moving_[m].Pattern, moving_[m].Area);
            }
        }
        if (i < items_.size() && items_[i].Outside) {
            draw(items_[i].Pattern, items_[i].Area);
        }
    }
    surface.ResetClip();
}

// An effect may lie under a later brick, so drawing it alone over the restored layer would put it
// on top. Instead each tile run touched by an effect is rebuilt from the background up, with
// bricks and effects in order. What lies beyond area_ is cut off here and left to DrawOutside.
void TStaticLayer::DrawMoving(platform::Surface16& surface) {
    movingTiles_.Clear();
    for (const TMoving& moving : moving_) {
        movingTiles_.Add(moving.Area);
    }
    for (int row = 0; row < movingTiles_.Rows(); ++row) {
        ForEachRun(movingTiles_, row, 0, movingTiles_.Columns() - 1, area_, [&](const platform::Rect& run) {
            surface.SetClip(run);
            if (background_.Fill) {
                surface.Fill(run, 0);
            }
            if (background_.Drawn) {
                DrawPattern(surface, background_.Pattern);
            }
            std::size_t m = 0;
            for (std::size_t i = 0; i <= items_.size(); ++i) {
                for (; m < moving_.size() && moving_[m].Before == i; ++m) {
                    if (!moving_[m].Area.Intersect(run).empty()) {
                        DrawPattern(surface, moving_[m].Pattern);
                    }
                }
                if (i < items_.size() && items_[i].Drawn && !items_[i].Area.Intersect(run).empty()) {
                    DrawPattern(surface, items_[i].Pattern);
                }
            }
        });
    }
    surface.ResetClip();
}

// Must run while items_ still holds the last composed frame and next_ the new one. A changed item
// is marked at both its old and its new area, as the old one has to be uncovered and the new one
// drawn.
void TStaticLayer::MarkChangedItems() {
    auto mark = [this](const TItem& item) {
        if (item.Drawn) {
            layerChanged_.Add(item.Area);
        }
    };
    // Most frames keep the same objects in the same order: walk both lists while they agree.
    std::size_t start = 0;
    while (start < items_.size() && start < next_.size() && items_[start].Object == next_[start].Object) {
        if (!items_[start].SameAs(next_[start])) {
            mark(items_[start]);
            mark(next_[start]);
        }
        ++start;
    }
    if (start == items_.size() && start == next_.size()) {
        return;
    }
    // From the first difference on, kept objects are paired in order; whatever does not pair up
    // (it went, came or changed places) marks where it was and where it is.
    positions_.clear();
    for (std::size_t j = start; j < next_.size(); ++j) {
        positions_.emplace(next_[j].Object, j);
    }
    std::size_t j = start;
    for (std::size_t i = start; i < items_.size(); ++i) {
        const auto found = positions_.find(items_[i].Object);
        // A position behind j means the object now comes earlier than one already paired. Going
        // from A, B to B, A, the old A pairs at 1 and marks the new B on the way; the old B is
        // then found at 0, behind j at 2, and is marked too.
        if (found == positions_.end() || found->second < j) {
            mark(items_[i]);
            continue;
        }
        for (; j < found->second; ++j) {
            mark(next_[j]);
        }
        if (!items_[i].SameAs(next_[j])) {
            mark(items_[i]);
            mark(next_[j]);
        }
        ++j;
    }
    for (; j < next_.size(); ++j) {
        mark(next_[j]);
    }
}

void TStaticLayer::Compose(const platform::Rect& area) {
    const platform::Rect clip = area.Intersect(area_);
    if (clip.empty()) {
        return;
    }
    layer_.SetClip(clip);
    composedPixels_ += static_cast<std::uint64_t>(clip.Width()) * static_cast<std::uint64_t>(clip.Height());
    if (background_.Fill) {
        layer_.Fill(clip, 0);
    }
    if (background_.Drawn) {
        const TPatternDraw& p = background_.Pattern;
        platform::drawPattern(layer_, *p.Picture, p.Index, p.X, p.Y);
    }
    for (const TItem& item : items_) {
        if (item.Drawn && !item.Area.Intersect(clip).empty()) {
            platform::drawPattern(layer_, *item.Pattern.Picture, item.Pattern.Index, item.Pattern.X,
                                  item.Pattern.Y);
        }
    }
    layer_.ResetClip();
}

// Leaves its clip set, so the caller resets it once after the last call.
void TStaticLayer::ComposeClipped(const TPatternDraw& pattern, const platform::Rect& clip) {
    layer_.SetClip(clip);
    platform::drawPattern(layer_, *pattern.Picture, pattern.Index, pattern.X, pattern.Y);
}

void TStaticLayer::ComposeChanged() {
    // Each marked tile run of each tile row is composed as the whole frame draws it: the
    // background, then every brick over it in order, each clipped to the run.
    const platform::DamageTiles& tiles = layerChanged_;
    auto forRuns = [&](int row, int firstColumn, int lastColumn, auto&& visit) {
        ForEachRun(tiles, row, firstColumn, lastColumn, area_, visit);
    };
    for (int row = 0; row < tiles.Rows(); ++row) {
        forRuns(row, 0, tiles.Columns() - 1, [&](const platform::Rect& run) {
            composedPixels_ +=
                static_cast<std::uint64_t>(run.Width()) * static_cast<std::uint64_t>(run.Height());
            if (background_.Fill) {
                layer_.Fill(run, 0);
            }
            if (background_.Drawn) {
                ComposeClipped(background_.Pattern, run);
            }
        });
    }
    // Bricks go on one by one over all their runs, not run by run. Overlaps still come out right,
    // because every marked run already has its background and the bricks are taken in order.
    for (const TItem& item : items_) {
        if (!item.Drawn || item.Area.empty()) {
            continue;
        }
        const int firstColumn = item.Area.left / platform::DamageTiles::kTileWidth;
        // Right and bottom are exclusive, so one is taken off: a brick that ends exactly on a tile
        // edge does not reach into the next tile.
        const int lastColumn = (item.Area.right - 1) / platform::DamageTiles::kTileWidth;
        const int firstRow = item.Area.top / platform::DamageTiles::kTileHeight;
        const int lastRow = (item.Area.bottom - 1) / platform::DamageTiles::kTileHeight;
        for (int row = firstRow; row <= lastRow; ++row) {
            forRuns(row, firstColumn, lastColumn, [&](const platform::Rect& run) {
                ComposeClipped(item.Pattern, run.Intersect(item.Area));
            });
        }
    }
    layer_.ResetClip();
}

TStaticLayer::TResult TStaticLayer::Draw(TGPKernel& kernel, platform::Surface16& surface) {
    if (!TakesFrame(kernel)) {
        Forget();
        ++wholeFrames_;
        return TResult::NotTaken;
    }
    // From here on the frame's animation has stepped: the standing part is drawn either way.
    try {
        Collect(kernel, surface);
    } catch (...) {
        valid_ = false;
        throw;
    }
    if (!Holds(surface)) {
        Forget();
        ++wholeFrames_;
        DrawStanding(surface);
        return TResult::StandingDrawn;
    }

    if (layer_.Width() != surface.Width() || layer_.Height() != surface.Height()) {
        layer_ = platform::Surface16(surface.Width(), surface.Height());
        valid_ = false;
    }
    if (layerChanged_.Width() != surface.Width() || layerChanged_.Height() != surface.Height()) {
        for (platform::DamageTiles* tiles :
             {&layerChanged_, &restore_, &changed_, &hudWritten_, &movingTiles_}) {
            tiles->Reset(surface.Width(), surface.Height());
        }
    }
    if (written_.Width() != surface.Width() || written_.Height() != surface.Height()) {
        written_.Reset(surface.Width(), surface.Height());
        // Resetting written_ loses the marks of the last frame, so the layer has to be put back
        // over its whole area.
        valid_ = false;
    }
    if (&surface != surface_) {
        surface_ = &surface;
        valid_ = false;
    }
    if (surface.Writes() != writesSeen_) {
        valid_ = false;  // drawn on between frames: the marks of the last frame do not say where
    }
    // The surface still shows the last frame as it was drawn.
    const bool shown = valid_;
    layerChanged_.Clear();
    // A changed background can alter any pixel of the layer, so comparing the items would gain
    // nothing.
    const bool whole = !valid_ || !(nextBackground_ == background_);
    if (!whole) {
        MarkChangedItems();
    }
    background_ = nextBackground_;
    area_ = background_.Fill ? surface.Bounds() : AreaOf(background_.Pattern).Intersect(surface.Bounds());
    items_.swap(next_);
    moving_.swap(nextMoving_);
    if (whole || layerChanged_.All()) {
        layerChanged_.AddAll();
        Compose(layer_.Bounds());
    } else if (!layerChanged_.Empty()) {
        ComposeChanged();
    }
    valid_ = true;

    // Back to the layer wherever something was drawn over it since the last frame, or it changed.
    restore_.Clear();
    // The last frame's marks have to be used before written_ is cleared, since it then records
    // this frame's drawing.
    restore_.Add(written_);
    restore_.Add(layerChanged_);
    written_.Clear();
    for (const platform::Rect& r : restore_.Rects()) {
        const platform::Rect inside = r.Intersect(area_);
        if (!inside.empty()) {
            restoredPixels_ +=
                static_cast<std::uint64_t>(inside.Width()) * static_cast<std::uint64_t>(inside.Height());
            // Copied before recording starts, so restored tiles do not count as written and are
            // not copied again in the next frame for nothing.
            platform::blit(surface, layer_, inside, inside.left, inside.top);
        }
    }
    hudWritten_.Clear();
    {
        DamageRecorded record(surface, written_);
        if (!moving_.empty()) {
            ++effectFrames_;
            DrawMoving(surface);
        }
        DrawOutside(surface);
        hud_.BeginFrame(written_, hudWritten_, shown, area_);
        kernel.DrawFrame(TFrameStart::AfterStanding, &hud_);
        hud_.EndFrame();
    }
    // Taken after this frame's own drawing, so that only writes made between two calls of Draw
    // make the counts differ.
    writesSeen_ = surface.Writes();
    changed_.Clear();
    // A sprite that moves from one tile to another changes both: the tile it left comes in through
    // restore_, the one it entered through written_.
    changed_.Add(restore_);
    changed_.Add(written_);
    changed_.Add(hudWritten_);
    ++layeredFrames_;
    return TResult::Layered;
}

}  // namespace zorbrix
