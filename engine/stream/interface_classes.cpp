/*
 * Describes, as fixed tables, which properties each widget class has and what kind of value each
 * property takes, and offers lookups over them. Short constexpr lists are joined into one full
 * list per class when the tables are first asked for, and after that they are only read. A caller
 * finds a class by name, then a property within it, and uses the property's enumeration type or
 * integer width to turn a text into an ordinal or to check and narrow a number.
 */
#include "engine/stream/interface_classes.h"

#include <array>
#include <vector>

namespace zorbrix {

namespace {

using K = PropertyKind;
using W = IntegerWidth;
using E = EnumType;

constexpr PropertySpec event(std::string_view n) {
    return {n, K::Event};
}
constexpr PropertySpec integer(std::string_view n, W w = W::Int32) {
    return {n, K::Integer, w};
}
constexpr PropertySpec text(std::string_view n) {
    return {n, K::Text};
}
// The width is spelled out only because it stands before the enumeration type in the initialiser;
// it carries no meaning for this kind.
constexpr PropertySpec enumeration(std::string_view n, E e) {
    return {n, K::Enumeration, W::Int32, e};
}
constexpr PropertySpec real(std::string_view n) {
    return {n, K::Float};
}
constexpr PropertySpec object(std::string_view n) {
    return {n, K::Object};
}

// Structure events, TGPInterface, TGPBaseInterface: the prefix every class shares.
constexpr std::array kCommon = {
    event("OnGPBeginVibration"),
    event("OnGPVibration"),
    event("OnGPEndVibration"),
    event("OnGPSplinterEvent"),
    event("OnGPMove"),
    event("OnGPSetKind"),
    event("OnDXKeyDown"),
    event("OnGPMouseDown"),
    integer("Cursor", W::Int16),
    integer("PatternWidth"),
    integer("PatternHeight"),
    text("Name"),
    text("Paint"),
    enumeration("Transparent", E::Boolean),
    integer("TransparentColor"),
    enumeration("Visible", E::Boolean),
    event("OnGPClick"),
    event("OnGPExit"),
    event("OnGPEnter"),
};

// These follow the common prefix not only in TGPForm but also in the button, check box, track bar,
// edit and grid lists, so an addition here reaches all six. Labels and images do not include them.
constexpr std::array kForm = {
    enumeration("Alignment", E::Alignment),
    enumeration("Condition", E::Condition),
    text("MIDIFile"),
    integer("TimeShow", W::Int16),
    integer("TicksShow"),
    event("OnGPCreate"),
    event("OnGPShow"),
    event("OnGPHide"),
};

constexpr std::array kButton = {
    enumeration("Enabled", E::Boolean),
    integer("Left"),
    integer("Top"),
    text("FocusAnimat"),
};

constexpr std::array kCheckBox = {enumeration("Checked", E::Boolean)};

constexpr std::array kTrackBar = {
    integer("Min"), integer("Max"), integer("Value"), integer("Width"), integer("Height"),
};

constexpr std::array kEdit = {
    object("Font"),
    text("FontName"),
    integer("FontSize", W::UInt8),
    integer("FontColorFront"),
    integer("FontColorBackground"),
    event("OnGPKeyDown"),
};

// The grid list builds on the edit list, which makes it the longest: 19 common + 8 form + 4 button
// + 6 edit + 7 of its own = 44 properties.
constexpr std::array kGrid = {
    integer("ColCount"), integer("RowCount"), integer("FixedCols"), integer("FixedRows"),
    text("ColPaint"),    text("RowPaint"),    text("NameEdit"),
};

constexpr std::array kLabel = {
    text("Text"),
    object("Font"),
    integer("Left"),
    integer("Top"),
    enumeration("Alignment", E::Alignment),
    enumeration("PaintAlways", E::Boolean),
    integer("Twinkle", W::UInt16),
    text("FontName"),
    integer("FontSize", W::UInt8),
    integer("FontCopies", W::UInt8),
    enumeration("FontCopiesDirection", E::CopiesDirection),
    real("FontDX"),
    real("FontDY"),
    real("FontRotated"),
    integer("FontColorFront"),
    integer("FontColorBackground"),
    real("FontDirection"),
};

// Roll images, slide shows and logos start with these three as well, right after the common
// prefix.
constexpr std::array kImage = {
    enumeration("Alignment", E::Alignment),
    integer("Left"),
    integer("Top"),
};

constexpr std::array kRollImage = {integer("RollTick", W::UInt8)};

constexpr std::array kSlideShow = {
    integer("Interval"),
    integer("CountSlide"),
    integer("CurrentSlide"),
    enumeration("Enabled", E::Boolean),
};

constexpr std::array kLogo = {
    integer("StepUp"),     integer("StepDown"), integer("Stand"),
    event("OnBeginStand"), event("OnEndStand"), event("OnGPHide"),
};

// The fold over the comma operator appends the parts from left to right, so the result keeps the
// order of the arguments and the order within each part.
template <typename... Parts>
std::vector<PropertySpec> join(const Parts&... parts) {
    std::vector<PropertySpec> all;
    (all.insert(all.end(), parts.begin(), parts.end()), ...);
    return all;
}

// Members are initialised in the order they are declared, so the property lists must stay above
// the class array that is built from them. A new class needs its list here, an entry in the array
// and a larger array size.
struct Tables {
    std::vector<PropertySpec> form = join(kCommon, kForm);
    std::vector<PropertySpec> button = join(kCommon, kForm, kButton);
    std::vector<PropertySpec> checkBox = join(kCommon, kForm, kButton, kCheckBox);
    std::vector<PropertySpec> trackBar = join(kCommon, kForm, kButton, kTrackBar);
    std::vector<PropertySpec> edit = join(kCommon, kForm, kButton, kEdit);
    std::vector<PropertySpec> grid = join(kCommon, kForm, kButton, kEdit, kGrid);
    std::vector<PropertySpec> label = join(kCommon, kLabel);
    std::vector<PropertySpec> image = join(kCommon, kImage);
    std::vector<PropertySpec> rollImage = join(kCommon, kImage, kRollImage);
    std::vector<PropertySpec> slideShow = join(kCommon, kImage, kSlideShow);
    std::vector<PropertySpec> logo = join(kCommon, kImage, kLogo);
    std::array<WidgetClassSpec, 11> classes = {{
        {"TGPForm", form},
        {"TGPLabel", label},
        {"TGPButton", button},
        {"TGPCheckBox", checkBox},
        {"TGPTrackBar", trackBar},
        {"TGPCustomGrid", grid},
        {"TGPEdit", edit},
        {"TGPImage", image},
        {"TGPRollImage", rollImage},
        {"TGPSlideShow", slideShow},
        {"TGPLogo", logo},
    }};
};

const Tables& tables() {
    // A local static is built once, on the first call, even when several threads arrive together.
    // It lasts until the program ends, so the pointers and spans handed out below stay usable.
    static const Tables t;
    return t;
}

// The position of a name in these four arrays is its ordinal, so reordering or inserting names
// changes the numbers that EnumOrdinal returns.
constexpr std::array<std::string_view, 2> kBoolean = {"False", "True"};
constexpr std::array<std::string_view, 4> kAlignment = {"gaNo", "gaLeftJustify", "gaRightJustify",
                                                        "gaCenter"};
constexpr std::array<std::string_view, 6> kCondition = {"ck_Play",      "ck_EndLife",       "ck_Designer",
                                                        "ck_Interface", "ck_MainInterface", "ck_EndGames"};
constexpr std::array<std::string_view, 2> kCopiesDirection = {"cdDown", "cdUp"};

}  // namespace

// Compares the exact spelling, letter case included, and returns null for a property the class
// does not have.
const PropertySpec* WidgetClassSpec::Find(std::string_view property) const {
    for (const PropertySpec& p : properties) {
        if (p.name == property) {
            return &p;
        }
    }
    return nullptr;
}

std::span<const WidgetClassSpec> WidgetClasses() {
    return tables().classes;
}

const WidgetClassSpec* FindWidgetClass(std::string_view className) {
    for (const WidgetClassSpec& c : tables().classes) {
        if (c.name == className) {
            return &c;
        }
    }
    return nullptr;
}

std::span<const std::string_view> EnumValueNames(EnumType type) {
    switch (type) {
        case EnumType::Boolean:
            return kBoolean;
        case EnumType::Alignment:
            return kAlignment;
        case EnumType::Condition:
            return kCondition;
        case EnumType::CopiesDirection:
            return kCopiesDirection;
        case EnumType::None:
            break;
    }
    // The type None ends here with an empty span, which makes EnumOrdinal return -1 for it
    // whatever the text.
    return {};
}

// The match is exact: for Alignment, "gaCenter" gives 3 while "gacenter" gives -1.
std::int32_t EnumOrdinal(EnumType type, std::string_view text) {
    const auto names = EnumValueNames(type);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == text) {
            return static_cast<std::int32_t>(i);
        }
    }
    return -1;
}

// Keeps the low 8 or 16 bits and reads them as the target type, so excess values wrap instead of
// being clamped: 40000 as Int16 becomes -25536, 300 as UInt8 becomes 44 and -1 as UInt16 becomes
// 65535.
std::int32_t NarrowToWidth(std::int32_t value, IntegerWidth width) {
    const auto bits = static_cast<std::uint32_t>(value);
    switch (width) {
        case IntegerWidth::Int16:
            return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
        case IntegerWidth::UInt16:
            return static_cast<std::uint16_t>(bits);
        case IntegerWidth::UInt8:
            return static_cast<std::uint8_t>(bits);
        case IntegerWidth::Int32:
            break;
    }
    return value;
}

bool FitsWidth(std::int32_t value, IntegerWidth width) {
    // A value fits when narrowing leaves it unchanged: for UInt8, 255 fits, 256 becomes 0 and does
    // not, and -1 becomes 255 and does not. Every value fits Int32.
    return NarrowToWidth(value, width) == value;
}

}  // namespace zorbrix
