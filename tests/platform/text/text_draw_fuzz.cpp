#include <cstddef>
#include <cstdint>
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
// without crashing or writing outside the surface. Layout of the input: 8 bytes of parameters,
// then the text.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8) {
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
    const int w = data[7] % 120;
    const Rect rect{-20 + (data[7] & 0x0F), -10 + (data[6] >> 4), -20 + w * 2, 40 + w};
    const std::string_view text(reinterpret_cast<const char*>(data + 8), size - 8);
    const EncodedText encoded =
        (data[2] & 8) != 0 ? EncodedText::utf8(text) : EncodedText::ansi(text, data[0]);

    Surface16 surface(160, 100, 0);
    library().drawText(surface, rect, encoded, font, paint);
    library().measureText(rect, encoded, font, paint.flags);
    return 0;
}
