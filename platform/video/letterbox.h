#pragma once

#include "platform/graphics/surface16.h"

namespace zorbrix::platform {

// Where a back surface lands in a window of another size: scaled by one factor for both axes,
// as large as fits, centred, with bars on the two sides that are left over.
struct Letterbox {
    Rect destination;  // in window pixels
    int surfaceWidth = 0;
    int surfaceHeight = 0;

    static Letterbox Fit(int surfaceWidth, int surfaceHeight, int windowWidth, int windowHeight);

    // Window pixel to back-surface pixel, clamped to the surface: a pointer over a bar reads as
    // the nearest edge.
    void ToSurface(int windowX, int windowY, int& surfaceX, int& surfaceY) const;
    // Back-surface pixel (inside the surface) to the first window pixel that shows it.
    void ToWindow(int surfaceX, int surfaceY, int& windowX, int& windowY) const;
};

}  // namespace zorbrix::platform
