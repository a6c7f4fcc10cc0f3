#include "platform/video/letterbox.h"

#include <algorithm>
#include <cstdint>

namespace zorbrix::platform {

Letterbox Letterbox::Fit(int surfaceWidth, int surfaceHeight, int windowWidth, int windowHeight) {
    Letterbox box;
    box.surfaceWidth = surfaceWidth;
    box.surfaceHeight = surfaceHeight;
    if (surfaceWidth <= 0 || surfaceHeight <= 0 || windowWidth <= 0 || windowHeight <= 0) {
        return box;
    }
    // Compare the aspect ratios exactly in integers: window wider than the surface means bars
    // left and right.
    const std::int64_t wide = static_cast<std::int64_t>(windowWidth) * surfaceHeight;
    const std::int64_t tall = static_cast<std::int64_t>(windowHeight) * surfaceWidth;
    int width = windowWidth;
    int height = windowHeight;
    if (wide > tall) {
        width = static_cast<int>(tall / surfaceHeight);
    } else if (wide < tall) {
        height = static_cast<int>(wide / surfaceWidth);
    }
    const int left = (windowWidth - width) / 2;
    const int top = (windowHeight - height) / 2;
    box.destination = Rect{left, top, left + width, top + height};
    return box;
}

void Letterbox::ToSurface(int windowX, int windowY, int& surfaceX, int& surfaceY) const {
    const int w = destination.Width();
    const int h = destination.Height();
    if (w <= 0 || h <= 0) {
        surfaceX = 0;
        surfaceY = 0;
        return;
    }
    // Floor division, so that pixels left of the picture do not round toward it.
    auto scale = [](int offset, int size, int span) {
        const std::int64_t n = static_cast<std::int64_t>(offset) * size;
        std::int64_t q = n / span;
        if (n % span != 0 && n < 0) {
            --q;
        }
        return static_cast<int>(q);
    };
    surfaceX = std::clamp(scale(windowX - destination.left, surfaceWidth, w), 0, surfaceWidth - 1);
    surfaceY = std::clamp(scale(windowY - destination.top, surfaceHeight, h), 0, surfaceHeight - 1);
}

void Letterbox::ToWindow(int surfaceX, int surfaceY, int& windowX, int& windowY) const {
    if (surfaceWidth <= 0 || surfaceHeight <= 0) {
        windowX = 0;
        windowY = 0;
        return;
    }
    // Round the pixel's left (top) edge up: the first window pixel that lies inside it.
    auto scale = [](int offset, int span, int size) {
        const std::int64_t n = static_cast<std::int64_t>(offset) * span;
        return static_cast<int>((n + size - 1) / size);
    };
    // In a window smaller than the surface the last pixels round past the picture.
    windowX = std::min(destination.left + scale(surfaceX, destination.Width(), surfaceWidth),
                       destination.right - 1);
    windowY = std::min(destination.top + scale(surfaceY, destination.Height(), surfaceHeight),
                       destination.bottom - 1);
}

}  // namespace zorbrix::platform
