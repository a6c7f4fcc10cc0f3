#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/graphics/picture.h"
#include "platform/graphics/surface16.h"

namespace zorbrix {

class TGPKernel;
class TGPStructure;

// What a status display widget draws in a frame, as far as its pixels go.
struct THudLook {
    // Everything the drawing depends on (values, pictures, place, font), compared byte for byte.
    std::string Key;
    // Where the drawing may write on the frame (empty for nothing).
    platform::Rect Area{};
    // A panel: the pattern it draws at the top left of Area. Widgets on the pattern's opaque
    // pixels show the same whatever lay under the panel.
    const platform::Picture* Panel = nullptr;
    int PanelIndex = 0;
    int PanelX = 0;
    int PanelY = 0;
    // False when the widget cannot say what its drawing depends on: it is drawn every frame.
    bool Known = true;

    void Clear() {
        Key.clear();
        Area = platform::Rect{};
        Panel = nullptr;
        PanelIndex = 0;
        PanelX = 0;
        PanelY = 0;
        Known = true;
    }
    template <class T>
    void Append(const T& value) {
        Key.append(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    void AppendText(std::string_view text) {
        Append(text.size());
        Key.append(text);
    }
};

// A status display widget that steps apart from drawing: Prepare does what a frame's drawing
// does to the widget (animation step, chosen picture, text) and says how it will look; Paint
// then draws exactly that. Draw is Prepare followed by Paint.
class IHudWidget {
public:
    virtual ~IHudWidget() = default;
    virtual void PrepareHud(THudLook& look) = 0;
    virtual void PaintHud() = 0;
};

// Draws the kernel's status display widgets in a frame; the static layer passes one that keeps
// the pixels of a status display that looks as it did.
class IHudPainter {
public:
    virtual ~IHudPainter() = default;
    virtual void DrawHud(TGPKernel& kernel, std::span<const std::unique_ptr<TGPStructure>> widgets) = 0;
};

}  // namespace zorbrix
