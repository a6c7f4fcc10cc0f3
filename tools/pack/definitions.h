#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sprite/definition_record.h"
#include "engine/sprite/property_stream.h"
#include "tools/pack/diagnostics.h"
#include "tools/pack/source_parser.h"

namespace zorbrix::pack {

// Turns the statement "Name value" into the stored property of a record with that property
// table, checking the value against the property's type. Reports and returns false otherwise.
bool propertyFromStatement(std::string_view className, const std::vector<PropertyInfo>& table, const Node& n,
                           Diagnostics& diag, Property& out);

// The notation of one stored value: a number, True/False, an enumeration name or a quoted text.
std::string valueText(const PropertyValue& value);

// "Name value" lines for the properties of a component, each indented by `indent`.
std::string propertyLines(const std::vector<Property>& properties, const std::string& indent,
                          const std::set<std::string>& leaveOut = {});

// Applies every statement of a block to a record through the record's own property table (the
// same table its reader and writer use). Statements whose key is in `reserved` belong to the
// notation around the record and are skipped.
template <class R>
void applyStatements(R& record, const Node& block, Diagnostics& diag, const std::set<std::string>& reserved) {
    static const std::vector<PropertyInfo> table = PropertiesOf<R>();
    for (const Node& n : block.children) {
        if (reserved.count(n.key)) {
            continue;
        }
        Property p;
        if (!propertyFromStatement(R::ClassName, table, n, diag, p)) {
            continue;
        }
        PropertyComponent c;
        c.className = std::string(R::ClassName);
        c.name = record.Name;
        c.properties.push_back(std::move(p));
        try {
            ApplyComponent(record, c);
        } catch (const std::exception& e) {
            diag.Error(n.at, e.what());
        }
    }
}

// The stored bytes of one definition component.
template <class R>
std::vector<std::uint8_t> definitionBytes(const R& record) {
    ByteWriter w;
    WriteRecord(w, record);
    return w.Take();
}

}  // namespace zorbrix::pack
