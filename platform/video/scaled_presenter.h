#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/graphics/surface16.h"
#include "platform/video/letterbox.h"

namespace zorbrix::platform {

// Where a 32-bit display pixel keeps its 8-bit channels; the unused byte is written as 0xFF.
struct TargetFormat {
    int bytesPerPixel = 4;  // 4, or 2 for a display that is RGB565 itself
    int redShift = 16;
    int greenShift = 8;
    int blueShift = 0;
    friend bool operator==(const TargetFormat&, const TargetFormat&) = default;
};

// Converts RGB565 back-surface pixels straight into a display buffer of any size (the window
// surface of the software path), scaled by nearest neighbour with the aspect kept and black bars
// around. A rectangle of the back surface lands on the display pixels that sample it, so that
// presenting only the changed rectangles gives the same picture as presenting the whole frame.
class ScaledPresenter {
public:
    // A target of another size or format makes the next present a full one.
    void SetTarget(std::uint8_t* pixels, int width, int height, int pitch, TargetFormat format,
                   int surfaceWidth, int surfaceHeight);
    bool HasTarget() const { return pixels_ != nullptr; }
    const Letterbox& CurrentLetterbox() const { return box_; }

    // The whole display: the frame and the bars. Appends the display rectangles written.
    void PresentFull(const Surface16& frame, std::vector<Rect>& written);
    // Only the given back-surface rectangles.
    void PresentRects(const Surface16& frame, std::span<const Rect> rects, std::vector<Rect>& written);

private:
    Rect ToDisplay(const Rect& surfaceRect) const;
    void Convert(const Surface16& frame, const Rect& displayRect);

    std::uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    int pitch_ = 0;
    TargetFormat format_{};
    bool lutReady_ = false;
    Letterbox box_{};
    std::vector<std::uint32_t> lut_;  // RGB565 to the display's 32-bit pixel
    std::vector<int> sourceColumn_;   // display column inside the picture to surface column
    std::vector<int> sourceRow_;
};

}  // namespace zorbrix::platform
