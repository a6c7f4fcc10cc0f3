/*
 * Scans a picture row by row and turns each stretch of pixels unlike the key into a rectangle.
 */
#include "platform/video/window_shape.h"

namespace zorbrix::platform {

std::vector<Rect> ShapeRuns(const Image& picture) {
    std::vector<Rect> runs;
    if (picture.width < 2 || picture.height < 2) {
        return runs;
    }
    const std::uint32_t key = picture.At(1, 1);
    for (int y = 0; y < picture.height; ++y) {
        int x = 0;
        while (x < picture.width) {
            while (x < picture.width && picture.At(x, y) == key) {
                ++x;
            }
            const int start = x;
            while (x < picture.width && picture.At(x, y) != key) {
                ++x;
            }
            if (x > start) {
                // The end column and row are exclusive: pixels 2 to 4 of row 3 give {2, 3, 5, 4}.
                runs.push_back(Rect{start, y, x, y + 1});
            }
        }
    }
    return runs;
}

}  // namespace zorbrix::platform
