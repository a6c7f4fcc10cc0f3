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

platform::Rect AreaOf(const TPatternDraw& pattern) {
    const platform::Rect source = pattern.Picture->patternRect(pattern.Index);
    if (source.empty()) {
        return platform::Rect{};
    }
    return platform::Rect{pattern.X, pattern.Y, pattern.X + source.width(), pattern.Y + source.height()};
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
    ~DamageRecorded() { surface_.SetDamage(nullptr); }
    DamageRecorded(const DamageRecorded&) = delete;
    DamageRecorded& operator=(const DamageRecorded&) = delete;

private:
    platform::Surface16& surface_;
};

}  // namespace

bool TStaticLayer::TakesFrame(TGPKernel& kernel) {
    if (kernel.Condition == ck_Interface || kernel.Condition == ck_MainInterface || kernel.PointerTest()) {
        return false;
    }
    const TGPMap* map = kernel.Map();
    if (map == nullptr || map->DrawMode != 0 || map->OnDrawSurface ||
        (map->Children() != nullptr && map->Children()->Count() > 0)) {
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
        if (game == nullptr || !game->DrawsOnePattern()) {
            return false;
        }
    }
    return true;
}

void TStaticLayer::Collect(TGPKernel& kernel, const platform::Surface16& surface) {
    // In the order the whole frame draws them: the background, then the first nation's objects.
    TGPMap& map = *kernel.Map();
    TGPMapElement* first = map.ElementCount() > 0 ? map.Element(0) : nullptr;
    nextBackground_ = TBackground{};
    nextBackground_.Fill = first == nullptr || first->Slide() == nullptr || first->Slide()->IDName == -1;
    if (first != nullptr) {
        nextBackground_.Drawn = first->PrepareDraw(nextBackground_.Pattern);
    }
    next_.clear();
    if (kernel.Nations().Count() > 0) {
        for (TGPStructure* object : kernel.Nations().Get(0)->Objects()) {
            if ((object->KindFlags & kRidesOnTop) != 0) {
                continue;
            }
            TItem item;
            item.Object = object;
            item.Drawn = object->GameObject()->PrepareDraw(item.Pattern);
            if (item.Drawn) {
                item.Area = AreaOf(item.Pattern).intersect(surface.bounds());
            }
            next_.push_back(item);
        }
    }
}

bool TStaticLayer::Holds(const platform::Surface16& surface) const {
    if (nextBackground_.Fill) {
        return true;
    }
    if (!nextBackground_.Drawn || nextBackground_.Pattern.Picture->transparent()) {
        return false;
    }
    const platform::Rect field = AreaOf(nextBackground_.Pattern).intersect(surface.bounds());
    for (const TItem& item : next_) {
        if (item.Drawn && !item.Area.empty() && !Inside(item.Area, field)) {
            return false;
        }
    }
    return !field.empty();
}

void TStaticLayer::DrawStanding(platform::Surface16& surface) const {
    if (nextBackground_.Fill) {
        surface.fill(0);
    }
    if (nextBackground_.Drawn) {
        const TPatternDraw& p = nextBackground_.Pattern;
        platform::drawPattern(surface, *p.Picture, p.Index, p.X, p.Y);
    }
    for (const TItem& item : next_) {
        if (item.Drawn) {
            platform::drawPattern(surface, *item.Pattern.Picture, item.Pattern.Index, item.Pattern.X,
                                  item.Pattern.Y);
        }
    }
}

void TStaticLayer::MarkChangedItems() {
    // Kept objects are found in the same order in both lists; an object that went or came
    // shifts the rest by one. Whatever does not pair up marks where it was and where it is.
    std::size_t i = 0;
    std::size_t j = 0;
    auto mark = [this](const TItem& item) {
        if (item.Drawn) {
            layerChanged_.Add(item.Area);
        }
    };
    while (i < items_.size() && j < next_.size()) {
        const TItem& before = items_[i];
        const TItem& now = next_[j];
        if (before.Object == now.Object) {
            if (!before.SameAs(now)) {
                mark(before);
                mark(now);
            }
            ++i;
            ++j;
        } else if (i + 1 < items_.size() && items_[i + 1].Object == now.Object) {
            mark(before);  // gone
            ++i;
        } else if (j + 1 < next_.size() && before.Object == next_[j + 1].Object) {
            mark(now);  // new
            ++j;
        } else {
            mark(before);
            mark(now);
            ++i;
            ++j;
        }
    }
    for (; i < items_.size(); ++i) {
        mark(items_[i]);
    }
    for (; j < next_.size(); ++j) {
        mark(next_[j]);
    }
}

void TStaticLayer::Compose(const platform::Rect& area) {
    const platform::Rect clip = area.intersect(area_);
    if (clip.empty()) {
        return;
    }
    layer_.setClip(clip);
    if (background_.Fill) {
        layer_.fill(clip, 0);
    }
    if (background_.Drawn) {
        const TPatternDraw& p = background_.Pattern;
        platform::drawPattern(layer_, *p.Picture, p.Index, p.X, p.Y);
    }
    for (const TItem& item : items_) {
        if (item.Drawn && !item.Area.intersect(clip).empty()) {
            platform::drawPattern(layer_, *item.Pattern.Picture, item.Pattern.Index, item.Pattern.X,
                                  item.Pattern.Y);
        }
    }
    layer_.resetClip();
}

TStaticLayer::TResult TStaticLayer::Draw(TGPKernel& kernel, platform::Surface16& surface) {
    if (!TakesFrame(kernel)) {
        valid_ = false;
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
        valid_ = false;
        ++wholeFrames_;
        DrawStanding(surface);
        return TResult::StandingDrawn;
    }

    if (layer_.width() != surface.width() || layer_.height() != surface.height()) {
        layer_ = platform::Surface16(surface.width(), surface.height());
        valid_ = false;
    }
    if (layerChanged_.Width() != surface.width() || layerChanged_.Height() != surface.height()) {
        for (platform::DamageTiles* tiles : {&layerChanged_, &restore_, &changed_}) {
            tiles->Reset(surface.width(), surface.height());
        }
    }
    if (written_.Width() != surface.width() || written_.Height() != surface.height()) {
        written_.Reset(surface.width(), surface.height());
        valid_ = false;
    }
    if (&surface != surface_) {
        surface_ = &surface;
        valid_ = false;
    }
    if (surface.Writes() != writesSeen_) {
        valid_ = false;  // drawn on between frames: the marks of the last frame do not say where
    }
    layerChanged_.Clear();
    const bool whole = !valid_ || !(nextBackground_ == background_);
    if (!whole) {
        MarkChangedItems();
    }
    background_ = nextBackground_;
    area_ = background_.Fill ? surface.bounds() : AreaOf(background_.Pattern).intersect(surface.bounds());
    items_.swap(next_);
    // Past about half of the tiles, one pass over everything is cheaper than one per part.
    if (whole || layerChanged_.All() || layerChanged_.Rects().size() >= platform::DamageTiles::kMaxRects) {
        layerChanged_.AddAll();
        Compose(layer_.bounds());
    } else {
        for (const platform::Rect& r : layerChanged_.Rects()) {
            Compose(r);
        }
    }
    valid_ = true;

    // Back to the layer wherever something was drawn over it since the last frame, or it changed.
    restore_.Clear();
    restore_.Add(written_);
    restore_.Add(layerChanged_);
    written_.Clear();
    for (const platform::Rect& r : restore_.Rects()) {
        const platform::Rect inside = r.intersect(area_);
        if (!inside.empty()) {
            platform::blit(surface, layer_, inside, inside.left, inside.top);
        }
    }
    {
        DamageRecorded record(surface, written_);
        kernel.DrawFrame(TFrameStart::AfterStanding);
    }
    writesSeen_ = surface.Writes();
    changed_.Clear();
    changed_.Add(restore_);
    changed_.Add(written_);
    ++layeredFrames_;
    return TResult::Layered;
}

}  // namespace zorbrix
