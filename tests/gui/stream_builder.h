/*
 * Builds byte streams of widget records for tests, including deliberately damaged ones. A
 * RawWidget lays out its pairs from the class spec, a test may then alter the pairs, children or
 * child count, and RawStream writes the result. The order of the bytes is header, name count and
 * names, widget count and widgets, with children written depth first after their parent's pairs.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream/byte_writer.h"
#include "engine/stream/interface_classes.h"
#include "engine/stream/stream_header.h"

namespace zorbrix::testing {

// One widget record as the stream stores it: every pair of the class in order, empty unless
// given, so a test can also put a pair where it does not belong.
struct RawWidget {
    std::string className;
    std::vector<std::pair<std::string, std::string>> pairs;
    std::vector<RawWidget> children;
    // Overrides the child count written (damaged streams).
    std::int32_t childCount = -1;

    // An unknown class name leaves the pairs empty, and a value whose name is not in the spec is
    // dropped without notice.
    RawWidget(std::string cls, const std::map<std::string, std::string>& values = {})
        : className(std::move(cls)) {
        if (const WidgetClassSpec* spec = FindWidgetClass(className)) {
            for (const PropertySpec& p : spec->properties) {
                const auto it = values.find(std::string(p.name));
                if (it != values.end()) {
                    pairs.emplace_back(std::string(p.name), it->second);
                } else {
                    // The empty pair holds the place, so an index from Slot also fits the pairs.
                    pairs.emplace_back();
                }
            }
        }
    }
    // Index of the class's property, or -1.
    int Slot(const std::string& property) const {
        const WidgetClassSpec* spec = FindWidgetClass(className);
        for (std::size_t i = 0; spec != nullptr && i < spec->properties.size(); ++i) {
            if (spec->properties[i].name == property) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
    // Returns the parent, so chained calls add siblings, not deeper levels.
    RawWidget& Child(RawWidget child) {
        children.push_back(std::move(child));
        return *this;
    }

    void WriteTo(ByteWriter& out) const {
        out.String("");
        out.String("");
        out.String(className);
        for (const auto& [name, value] : pairs) {
            out.String(name);
            out.String(value);
        }
        // Zero counts as an override too. With childCount 5 and two children, the record promises
        // five and two follow.
        out.I32(childCount >= 0 ? childCount : static_cast<std::int32_t>(children.size()));
        for (const RawWidget& c : children) {
            c.WriteTo(out);
        }
    }
};

inline std::vector<std::uint8_t> RawStream(const std::vector<RawWidget>& widgets, std::int32_t version = 1,
                                           const std::vector<std::string>& names = {},
                                           const std::string& pictureNames = {}) {
    ByteWriter out;
    TStreamHeader::Make(version, {}, pictureNames).WriteTo(out);
    out.I32(static_cast<std::int32_t>(names.size()));
    for (const std::string& n : names) {
        out.String(n);
    }
    out.I32(static_cast<std::int32_t>(widgets.size()));
    for (const RawWidget& w : widgets) {
        w.WriteTo(out);
    }
    return out.Take();
}

}  // namespace zorbrix::testing
