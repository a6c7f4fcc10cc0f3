#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/kernel/game_object.h"
#include "engine/kernel/hud_cache.h"
#include "platform/graphics/damage_tiles.h"
#include "platform/graphics/surface16.h"

namespace zorbrix {

class TGPKernel;
class TGPStructure;

// The standing part of a frame, composed once and kept: the play field's background and the
// objects of the first nation (the bricks), each one pattern. A frame then copies back from the
// layer only where something was drawn over it or where a standing object changed (appeared,
// went, moved, showed another picture), and draws only the rest of the world over it, so the
// drawing routines' marks say exactly which parts of the frame can differ from the last one.
// The effects the map and the bricks draw among the standing part (each one pattern) are drawn
// each frame where they lie, in the standing part's order: the background, the map's effects,
// then each brick and its effects.
//
// The frame it gives equals the frame drawn whole, pixel for pixel, because it only takes frames
// whose order of drawing it can keep: nothing of the map but its effects is drawn between the
// background and the bricks, every brick draws just its pattern and its effects' patterns, and
// the background either fills the frame or is an opaque picture (what lies outside it is kept
// from frame to frame either way, and the parts of standing objects and effects there are drawn
// over it each frame, as the whole frame draws them). The surface's write
// count tells when something drew on it between frames. Every other frame is drawn whole and
// composes the layer afresh afterwards. The status display over it keeps its pixels while it
// looks the same (THudCache).
class TStaticLayer {
public:
    enum class TResult {
        // Nothing was done: the kernel draws the frame whole.
        NotTaken,
        // The background and the bricks were drawn onto the frame as the whole frame draws them
        // (their animation already stepped); the kernel draws the rest over them.
        StandingDrawn,
        // The frame is drawn: the layer where needed and the rest of the world over it.
        Layered,
    };

    // Draws the kernel's frame onto Surface from the layer when the frame allows it.
    TResult Draw(TGPKernel& kernel, platform::Surface16& surface);
    // The parts of the frame a Layered draw may have changed since the frame before.
    std::span<const platform::Rect> Changed() { return changed_.Rects(); }
    // The layer is composed afresh at the next frame (a new level, map or picture set).
    void Forget() {
        valid_ = false;
        hud_.Forget();
    }
    // The status display's pixels kept over frames that look the same.
    const THudCache& Hud() const { return hud_; }

    // Frames drawn from the layer and drawn whole, for the figures.
    std::uint64_t LayeredFrames() const { return layeredFrames_; }
    std::uint64_t WholeFrames() const { return wholeFrames_; }
    // Layered frames that drew effects of the map or of bricks among the standing part.
    std::uint64_t EffectFrames() const { return effectFrames_; }
    // Pixels copied back from the layer, and pixels of the layer composed again, in all.
    std::uint64_t RestoredPixels() const { return restoredPixels_; }
    std::uint64_t ComposedPixels() const { return composedPixels_; }

private:
    struct TBackground {
        bool Fill = false;   // the frame is cleared to black first
        bool Drawn = false;  // the pattern is drawn
        TPatternDraw Pattern;
        friend bool operator==(const TBackground&, const TBackground&) = default;
    };
    // An effect drawn among the standing part, before the standing item of index Before.
    struct TMoving {
        TPatternDraw Pattern;
        platform::Rect Area;
        std::size_t Before = 0;
        bool Outside = false;  // as TItem::Outside
    };
    struct TItem {
        const TGPStructure* Object = nullptr;
        bool Drawn = false;
        TPatternDraw Pattern;
        platform::Rect Area;  // what the pattern covers on the frame
        // Part of the pattern lies outside the layer's part of the frame; that part is drawn on
        // the frame each time, over what the frame kept there, as the whole frame does.
        bool Outside = false;
        bool SameAs(const TItem& other) const {
            return Object == other.Object && Drawn == other.Drawn && (!Drawn || Pattern == other.Pattern);
        }
    };

    static bool TakesFrame(TGPKernel& kernel);
    void Collect(TGPKernel& kernel, const platform::Surface16& surface);
    bool Holds(const platform::Surface16& surface);
    void MarkChangedItems();
    void Compose(const platform::Rect& area);
    void ComposeChanged();
    void ComposeClipped(const TPatternDraw& pattern, const platform::Rect& clip);
    void DrawStanding(platform::Surface16& surface) const;
    // Draws the standing part as the whole frame does, with its effects, wherever one lies.
    void DrawMoving(platform::Surface16& surface);
    // Draws the parts of the standing objects and their effects that lie outside the layer's part
    // of the frame, in the standing part's order.
    void DrawOutside(platform::Surface16& surface) const;

    platform::Surface16 layer_;
    bool valid_ = false;
    TBackground background_;
    TBackground nextBackground_;
    // The part of the frame the layer stands for: the whole frame when the background fills
    // it, else the background picture's area.
    platform::Rect area_{};
    std::vector<TItem> items_;
    std::vector<TItem> next_;
    std::vector<TMoving> moving_;
    std::vector<TMoving> nextMoving_;
    std::vector<TPatternDraw> effects_;
    platform::DamageTiles movingTiles_;
    std::unordered_map<const TGPStructure*, std::size_t> positions_;
    platform::DamageTiles layerChanged_;
    platform::DamageTiles restore_;
    platform::DamageTiles written_;
    platform::DamageTiles changed_;
    platform::DamageTiles hudWritten_;
    THudCache hud_;
    // The surface drawn on and its write count after the last frame: a write between frames
    // (a level's start clearing the screen) makes the next frame whole.
    const platform::Surface16* surface_ = nullptr;
    std::uint64_t writesSeen_ = 0;
    std::uint64_t layeredFrames_ = 0;
    std::uint64_t wholeFrames_ = 0;
    std::uint64_t effectFrames_ = 0;
    std::uint64_t restoredPixels_ = 0;
    std::uint64_t composedPixels_ = 0;
};

}  // namespace zorbrix
