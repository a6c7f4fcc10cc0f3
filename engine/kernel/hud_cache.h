#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <vector>

#include "engine/kernel/hud_stage.h"
#include "platform/graphics/damage_tiles.h"
#include "platform/graphics/surface16.h"

namespace zorbrix {

// Keeps the status display's pixels from frame to frame while it looks as it did. That is exact
// only when its pixels depend on nothing but itself: every widget lies on the opaque part of a
// panel drawn before it, no panel meets the part of the frame the static layer restores, and
// nothing else wrote on the panels since they were drawn. Otherwise the display is drawn as
// every frame draws it.
class THudCache : public IHudPainter {
public:
    // Before the world is drawn over the restored layer. Writes: where the frame's drawing is
    // recorded until the display's turn. Keepable: the last frame's pixels are still on the
    // surface as they were shown. Restored: the part of the frame the static layer stands for.
    void BeginFrame(platform::DamageTiles& writes, platform::DamageTiles& displayWrites, bool keepable,
                    const platform::Rect& restored);
    void DrawHud(TGPKernel& kernel, std::span<const std::unique_ptr<TGPStructure>> widgets) override;
    // After the frame: writes after the display's turn (the mouse) count against the next frame.
    void EndFrame();
    // The next frame draws the display again.
    void Forget() { valid_ = false; }

    // Frames whose display was kept, kept but drawn again where the world drew on its panels,
    // and drawn, for the figures.
    std::uint64_t KeptFrames() const { return keptFrames_; }
    std::uint64_t RepairedFrames() const { return repairedFrames_; }
    std::uint64_t DrawnFrames() const { return drawnFrames_; }

private:
    // Whether widget Index of looks_ lies on the opaque part of a panel drawn before it.
    bool Covered(std::size_t widget);

    struct TPanel {
        const platform::Picture* Picture = nullptr;
        int Index = 0;
        int X = 0;
        int Y = 0;
        platform::Rect Area{};
        friend bool operator==(const TPanel&, const TPanel&) = default;
    };
    struct TCover {
        bool Known = false;
        platform::Rect Area{};
        bool Covered = false;
    };

    std::vector<IHudWidget*> huds_;
    std::vector<THudLook> looks_;
    std::vector<THudLook> shown_;
    std::vector<platform::Rect> panels_;
    // The panels the answers of covers_ were found for.
    std::vector<TPanel> panelLooks_;
    std::vector<TPanel> checkedPanels_;
    std::vector<TCover> covers_;
    platform::DamageTiles* writes_ = nullptr;
    platform::DamageTiles* displayWrites_ = nullptr;
    platform::Surface16* surface_ = nullptr;
    platform::Rect restored_{};
    bool keepable_ = false;
    bool valid_ = false;
    bool sawDisplay_ = false;
    // Something was drawn on the panels after them in the last frame.
    bool touchedAfter_ = false;
    std::uint64_t keptFrames_ = 0;
    std::uint64_t repairedFrames_ = 0;
    std::uint64_t drawnFrames_ = 0;
};

}  // namespace zorbrix
