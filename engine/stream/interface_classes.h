#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorbrix {

// The published properties of the widget classes that the interface stream creates, in stored
// order: ancestors' properties first, each in its declaring class's order.

enum class PropertyKind : std::uint8_t {
    Event,        // E: a method reference, bound by handler name
    Integer,      // I
    Text,         // T
    Enumeration,  // B: Boolean or another enumeration, stored by value name
    Float,        // F
    Object,       // O: an owned object (the font); its pair is read and ignored
};

// How many bits an integer property keeps; wider values are cut as the property stores them.
enum class IntegerWidth : std::uint8_t { Int32, Int16, UInt16, UInt8 };

enum class EnumType : std::uint8_t {
    None,
    Boolean,          // "False", "True"
    Alignment,        // TGPAlignment: "gaNo", "gaLeftJustify", "gaRightJustify", "gaCenter"
    Condition,        // TConditionKernel: "ck_Play" ... "ck_EndGames"
    CopiesDirection,  // TCopiesDirection: "cdDown", "cdUp"
};

struct PropertySpec {
    std::string_view name;
    PropertyKind kind;
    IntegerWidth width = IntegerWidth::Int32;
    EnumType enumType = EnumType::None;
};

struct WidgetClassSpec {
    std::string_view name;
    std::span<const PropertySpec> properties;

    const PropertySpec* Find(std::string_view property) const;
};

// The eleven classes: "TGPForm", "TGPLabel", "TGPButton", "TGPCheckBox", "TGPTrackBar",
// "TGPCustomGrid", "TGPEdit", "TGPImage", "TGPRollImage", "TGPSlideShow", "TGPLogo".
std::span<const WidgetClassSpec> WidgetClasses();
// Exact comparison (letter case counts); nullptr for any other name.
const WidgetClassSpec* FindWidgetClass(std::string_view className);

// The value names of an enumeration in ordinal order.
std::span<const std::string_view> EnumValueNames(EnumType type);
// The ordinal of the value named Text (exact comparison), or -1.
std::int32_t EnumOrdinal(EnumType type, std::string_view text);

// Value as a property of that width holds it (the low bits, sign-extended for Int16).
std::int32_t NarrowToWidth(std::int32_t value, IntegerWidth width);
bool FitsWidth(std::int32_t value, IntegerWidth width);

}  // namespace zorbrix
