#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "platform/text/font_library.h"

using namespace zorbrix::platform;

namespace {

FontLibrary& library() {
    static FontLibrary fonts;
    return fonts;
}

}  // namespace

// Texts, sizes, angles and flags all come from level and interface data: any of them must draw
// without crashing or writing outside the surface. Layout of the input: 12 bytes of parameters,
// then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 12) {
        return 0;
    }
    static const char* const kFamilies[] = {"Arial", "Times New Roman", "Courier New", "", "Unknown"};
    FontSpec font;
    font.family = kFamilies[data[0] % 5];
    font.pixelHeight = static_cast<int>(data[1] % 64) - 2;
    font.style = FontStyle{(data[2] & 1) != 0, (data[2] & 2) != 0};
    font.escapement = static_cast<std::int16_t>(data[3] | (data[4] << 8));
    TextPaint paint(0xFFFF,
                    static_cast<std::uint32_t>(data[5]) | (static_cast<std::uint32_t>(data[6] & 0x09) << 8));
    if ((data[2] & 4) != 0) {
        paint.background = 0x1234;
    }
    // Mostly small rectangles around the surface, sometimes the extremes of int.
    const auto coordinate = [](std::uint8_t b) {
        switch (b) {
            case 0xFF:
                return std::numeric_limits<int>::max();
            case 0xFE:
                return std::numeric_limits<int>::min();
            case 0xFD:
                return 1 << 30;
            default:
                return static_cast<int>(b) - 40;
        }
    };
    const Rect rect{coordinate(data[8]), coordinate(data[9]), coordinate(data[10]), coordinate(data[11])};
    if ((data[7] & 1) != 0) {
        paint.clip =
            Rect{coordinate(data[11]), coordinate(data[10]), coordinate(data[9]), coordinate(data[8])};
    }
    const std::string_view text(reinterpret_cast<const char*>(data + 12), size - 12);
    const EncodedText encoded =
        (data[2] & 8) != 0 ? EncodedText::Utf8(text) : EncodedText::Ansi(text, data[0]);

    // Made once: what an input draws is drawn over by the next, and making it per input cost a
    // fifth of the run.
    static Surface16 surface(160, 100, 0);
    library().DrawText(surface, rect, encoded, font, paint);
    library().MeasureText(rect, encoded, font, paint.flags);
    return 0;
}
