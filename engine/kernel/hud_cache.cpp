#include "engine/kernel/hud_cache.h"

#include "engine/kernel/gp_kernel.h"

namespace zorbrix {

namespace {

bool SameLook(const THudLook& a, const THudLook& b) {
    return a.Known && b.Known && a.Panel == b.Panel && a.PanelIndex == b.PanelIndex && a.PanelX == b.PanelX &&
           a.PanelY == b.PanelY && a.Area == b.Area && a.Key == b.Key;
}

bool Inside(const platform::Rect& inner, const platform::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Whether every pixel of Area lies on a pixel the panel draws (none its colour key leaves out).
bool OnOpaquePart(const THudLook& panel, const platform::Rect& area) {
    if (!Inside(area, panel.Area)) {
        return false;
    }
    const platform::Picture& picture = *panel.Panel;
    if (!picture.Transparent()) {
        return true;
    }
    const platform::Rect source = picture.PatternRect(panel.PanelIndex);
    const platform::Surface16& pixels = picture.Surface();
    for (int y = area.top; y < area.bottom; ++y) {
        const int sy = source.top + (y - panel.PanelY);
        for (int x = area.left; x < area.right; ++x) {
            if (pixels.Pixel(source.left + (x - panel.PanelX), sy) == picture.ColourKey()) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

void THudCache::BeginFrame(platform::DamageTiles& writes, platform::DamageTiles& displayWrites, bool keepable,
                           const platform::Rect& restored) {
    writes_ = &writes;
    displayWrites_ = &displayWrites;
    restored_ = restored;
    keepable_ = keepable && valid_ && !touchedAfter_;
    sawDisplay_ = false;
    // The panels as last drawn: whatever the world draws on them now lies under the display.
    writes.Watch(panels_);
}

bool THudCache::Covered(std::size_t widget) {
    // The answer stands while the widget's area and the panels stay (texts change, their
    // rectangles rarely do).
    if (widget < covers_.size() && covers_[widget].Known && covers_[widget].Area == looks_[widget].Area) {
        return covers_[widget].Covered;
    }
    bool covered = false;
    for (std::size_t i = 0; i < widget && !covered; ++i) {
        const THudLook& panel = looks_[i];
        covered = panel.Panel != nullptr && OnOpaquePart(panel, looks_[widget].Area);
    }
    if (covers_.size() <= widget) {
        covers_.resize(widget + 1);
    }
    covers_[widget] = TCover{true, looks_[widget].Area, covered};
    return covered;
}

void THudCache::DrawHud(TGPKernel& kernel, std::span<const std::unique_ptr<TGPStructure>> widgets) {
    sawDisplay_ = true;
    platform::Surface16* surface = kernel.Surface();
    huds_.clear();
    for (const auto& widget : widgets) {
        huds_.push_back(dynamic_cast<IHudWidget*>(widget.get()));
    }
    bool eligible = surface != nullptr && writes_ != nullptr && surface->Damage() == writes_;
    for (IHudWidget* hud : huds_) {
        eligible = eligible && hud != nullptr;
    }
    if (!eligible) {
        // Drawn as every frame draws it.
        valid_ = false;
        panels_.clear();
        ++drawnFrames_;
        for (const auto& widget : widgets) {
            widget->Draw();
        }
        return;
    }

    // Every widget steps first, then they are drawn in order; a widget that fails leaves the
    // ones before it drawn, as drawing them one by one would.
    looks_.resize(widgets.size());
    std::size_t prepared = 0;
    std::exception_ptr error;
    try {
        for (; prepared < huds_.size(); ++prepared) {
            looks_[prepared].Clear();
            huds_[prepared]->PrepareHud(looks_[prepared]);
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        valid_ = false;
        panels_.clear();
        ++drawnFrames_;
        for (std::size_t i = 0; i < prepared; ++i) {
            huds_[i]->PaintHud();
        }
        std::rethrow_exception(error);
    }

    bool same = keepable_ && shown_.size() == looks_.size();
    for (std::size_t i = 0; same && i < looks_.size(); ++i) {
        same = SameLook(looks_[i], shown_[i]);
    }
    if (same && !writes_->Touched()) {
        ++keptFrames_;
        writes_->Watch(panels_);
        return;
    }
    if (same) {
        // Only the part of the panels the world drew on is drawn again; clipped drawing gives
        // the same pixels there.
        ++repairedFrames_;
        const platform::Rect clip = writes_->TouchedArea();
        const platform::Rect saved = surface->Clip();
        surface->SetClip(clip.Intersect(saved));
        surface->SetDamage(displayWrites_);
        for (std::size_t i = 0; i < huds_.size(); ++i) {
            if (!looks_[i].Area.Intersect(clip).empty()) {
                huds_[i]->PaintHud();
            }
        }
        surface->SetDamage(writes_);
        surface->SetClip(saved);
        writes_->Watch(panels_);
        return;
    }

    // The display's pixels depend on nothing but itself when every widget lies on the opaque
    // part of a panel drawn before it and no panel meets the part of the frame the layer
    // restores; what shows through a panel stays as it was, since nothing else draws there.
    panels_.clear();
    panelLooks_.clear();
    for (const THudLook& look : looks_) {
        if (look.Panel != nullptr) {
            panelLooks_.push_back(TPanel{look.Panel, look.PanelIndex, look.PanelX, look.PanelY, look.Area});
        }
    }
    if (panelLooks_ != checkedPanels_) {
        covers_.clear();
        checkedPanels_ = panelLooks_;
    }
    for (std::size_t i = 0; i < looks_.size(); ++i) {
        const THudLook& look = looks_[i];
        if (!look.Known) {
            eligible = false;
        } else if (look.Panel != nullptr) {
            eligible = eligible && look.Area.Intersect(restored_).empty();
            panels_.push_back(look.Area);
        } else if (!look.Area.empty() && !Covered(i)) {
            eligible = false;
        }
    }
    ++drawnFrames_;
    // The display's own writes are kept apart: they lie only on its panels, which the layer
    // never restores.
    if (eligible) {
        surface->SetDamage(displayWrites_);
    }
    for (IHudWidget* hud : huds_) {
        hud->PaintHud();
    }
    surface->SetDamage(writes_);
    shown_.swap(looks_);
    valid_ = eligible;
    if (!eligible) {
        panels_.clear();
    }
    writes_->Watch(panels_);
}

void THudCache::EndFrame() {
    if (!sawDisplay_) {
        valid_ = false;
    }
    touchedAfter_ = writes_ != nullptr && writes_->Touched();
    if (writes_ != nullptr) {
        writes_->Watch({});
    }
    writes_ = nullptr;
    displayWrites_ = nullptr;
}

}  // namespace zorbrix
