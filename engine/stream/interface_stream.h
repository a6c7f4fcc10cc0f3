#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/interface_classes.h"
#include "engine/stream/stream_header.h"

namespace zorbrix {

class TGPResource;

// The interface stream ("Forms"/"GPInterface"): a 136-byte stream header of version 1, a name
// list, and the widget records of the menus, each with one (property name, value text) pair per
// published property of its class and its children. This is the plain data both the content
// compiler and the engine use; the engine's widgets are made from it elsewhere.

inline constexpr std::int32_t kInterfaceStreamVersion = 1;
// Widgets nested deeper than this are refused as a damaged stream (forms are two levels deep).
inline constexpr std::size_t kMaxWidgetDepth = 32;

// A property the record sets: its pair named the property at its position and the value
// converted. Integer holds integers (cut to the property's width) and enumeration ordinals.
struct PropertySetting {
    std::string name;
    PropertyKind kind = PropertyKind::Text;
    std::int32_t integer = 0;
    double real = 0;
    std::string text;

    static PropertySetting Integer(std::string_view name, std::int32_t v) {
        return {std::string(name), PropertyKind::Integer, v, 0, {}};
    }
    static PropertySetting Ordinal(std::string_view name, std::int32_t v) {
        return {std::string(name), PropertyKind::Enumeration, v, 0, {}};
    }
    static PropertySetting Real(std::string_view name, double v) {
        return {std::string(name), PropertyKind::Float, 0, v, {}};
    }
    static PropertySetting Text(std::string_view name, std::string_view v) {
        return {std::string(name), PropertyKind::Text, 0, 0, std::string(v)};
    }
    bool operator==(const PropertySetting&) const = default;
};

// An event pair: the event property it names is bound to the handler it names.
struct EventBinding {
    std::string event;
    std::string handler;
    bool operator==(const EventBinding&) const = default;
};

struct InterfaceWidget {
    std::string className;
    // In the order of the class's properties; each property at most once.
    std::vector<PropertySetting> properties;
    // One per event property, the last pair naming it winning; empty handler names bind nothing
    // and are not kept.
    std::vector<EventBinding> events;
    std::vector<InterfaceWidget> children;
    // The two long strings before the class name, which the engine does not use.
    std::string unused1;
    std::string unused2;

    const PropertySetting* Property(std::string_view name) const;
    std::optional<std::int32_t> Integer(std::string_view name) const;
    std::optional<std::string> Text(std::string_view name) const;
    std::optional<double> Real(std::string_view name) const;
    // The value name of an enumeration property ("True", "gaCenter").
    std::optional<std::string> EnumName(std::string_view name) const;
    // The handler bound to the event, or empty.
    std::string Handler(std::string_view event) const;
    // The Name property, or empty.
    std::string Name() const;
    // A direct child by Name (letter case ignored), or nullptr.
    const InterfaceWidget* Child(std::string_view name) const;

    InterfaceWidget& Set(PropertySetting setting);
    InterfaceWidget& Bind(std::string_view event, std::string_view handler);

    bool operator==(const InterfaceWidget&) const = default;
};

struct InterfaceStream {
    TStreamHeader header = TStreamHeader::Make(kInterfaceStreamVersion);
    std::vector<std::string> names;
    std::vector<InterfaceWidget> widgets;

    // A top-level widget by Name (letter case ignored), or nullptr.
    const InterfaceWidget* Widget(std::string_view name) const;
    bool operator==(const InterfaceStream& o) const {
        return header.Bytes == o.header.Bytes && names == o.names && widgets == o.widgets;
    }
};

// The names of one container's widgets, checked as the widgets insert and rename themselves: a
// label starts as "TGPLabel" and the container's widget count; a name already used in the
// container (letter case ignored) raises EComponentError "A component named %s already exists".
class WidgetNameScope {
public:
    // The new widget's index in the container.
    std::size_t Insert(std::string_view className);
    void Rename(std::size_t index, std::string_view name);
    std::size_t Count() const { return names_.size(); }

private:
    bool Taken(std::string_view name, std::size_t except) const;
    std::vector<std::string> names_;
};

// Reads a whole interface stream. FileName only goes into messages (empty for the archive).
// Throws, as the engine's reader stops:
//   EFLReadHeder "Ошибка заголовка файла %s." for a header whose signature differs from
//     Expected's or whose version is not 1, for a class name outside the eleven, for a negative
//     count and for nesting beyond kMaxWidgetDepth;
//   EReadError "Stream read error" for data that ends early or a count that cannot fit;
//   EConvertError "'%s' is not a valid integer value" for an integer pair that is not a number;
//   EComponentError for a duplicate name in one container.
// Each is a DetailedError<...> that also says where. A float that is not a number and an
// enumeration value that is not a value name leave the property unset.
InterfaceStream ReadInterfaceStream(ByteReader& in, const TStreamHeader& expected,
                                    std::string_view fileName = {});
InterfaceStream ReadInterfaceStream(std::span<const std::uint8_t> data, std::string_view fileName = {});

// "Forms"/"GPInterface" of the archive, read as ReadInterfaceStream does with an empty file name;
// nullopt when the item is missing.
std::optional<InterfaceStream> LoadInterfaceStream(TGPResource& archive, const TStreamHeader& expected);

// The stream as a plain file, opened with Mode: when the header's picture-name field is not
// empty, the program's name tables are loaded from ResourceDir joined with that name
// (LoadPixSetGP with mask 1E) before the widgets are read. A picture name that is not a safe
// relative name counts as a missing file. Throws EFOpenError for a file that cannot be opened,
// and everything ReadInterfaceStream and LoadPixSetGP throw.
InterfaceStream LoadInterfaceStreamFile(const std::string& fileName, std::uint16_t mode,
                                        const TStreamHeader& expected, const std::string& resourceDir);

// The stored form. Properties without a setting and events without a binding are written as
// empty pairs, which the reader consumes and ignores. Throws std::invalid_argument for what the
// format cannot carry: an unknown class or property, a value of the wrong kind or outside the
// property's width, an enumeration ordinal outside its names, a non-finite float, an event the
// class does not have, a duplicate name in one container, or nesting beyond kMaxWidgetDepth.
std::vector<std::uint8_t> WriteInterfaceStream(const InterfaceStream& stream);

// A text outline of the widget tree with every setting and binding, for tools.
std::string DumpInterfaceStream(const InterfaceStream& stream);

}  // namespace zorbrix
