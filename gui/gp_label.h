#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "gui/gp_interface.h"

namespace zorbrix {

// A text on a form or on its own. Inside a form a label that is not PaintAlways shows from the
// third draw after each show of the form; a PaintAlways label with Twinkle blinks, shown for
// Twinkle frames and hidden while its phase falls back by 2 a frame.
class TGPLabel : public TGPBaseInterface {
public:
    TGPLabel(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPLabel"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Draw() override;

    TGPFont& EnsureFont();

    std::string Text;
    bool PaintAlways = false;
    // The label's own alignment of its text; the base's Alignment (placement) stays gaNo.
    TGPAlignment Alignment = gaNo;
    std::uint16_t Twinkle = 0;
    std::int32_t TwinklePhase = 0;
    std::int32_t TwinkleStep = 0;

private:
    static constexpr std::int32_t kShownDraw = 2;
};

}  // namespace zorbrix
