/*
 * Lets scripts read whole-number properties of engine structures by name. Each table pairs names
 * with small reader functions for one type, and ReadOrdinalProperty picks the table from the
 * structure's runtime type, then falls back to the table common to all structures. The tables only
 * read; no property can be set through them.
 */
#include "engine/script/script_properties.h"

#include <algorithm>
#include <array>
#include <functional>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"

namespace zorbrix {

namespace {

template <class T>
struct Property {
    // Views string literals, which live as long as the program.
    std::string_view name;
    // A plain function pointer is enough because the lambdas in the tables capture nothing.
    std::int32_t (*read)(T&);
};

// Folds only the letters A to Z, independent of locale, so "mousex" finds "MouseX". Sizes are
// compared first, which also keeps std::equal within b.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto lx = static_cast<unsigned char>(x >= 'A' && x <= 'Z' ? x - 'A' + 'a' : x);
               const auto ly = static_cast<unsigned char>(y >= 'A' && y <= 'Z' ? y - 'A' + 'a' : y);
               return lx == ly;
           });
}

// Returns nullopt for an unknown name, which keeps it apart from a property whose value is 0. The
// caller needs that difference to decide on the fallback.
template <class T, std::size_t N>
std::optional<std::int32_t> Lookup(const std::array<Property<T>, N>& table, T& s, std::string_view name) {
    for (const Property<T>& p : table) {
        if (SameName(p.name, name)) {
            return p.read(s);
        }
    }
    return std::nullopt;
}

// Every structure publishes these.
const std::array<Property<TGPStructure>, 3> kStructure = {{
    {"IDClass", [](TGPStructure& s) { return s.IDClass; }},
    {"Visible", [](TGPStructure& s) -> std::int32_t { return s.Visible ? 1 : 0; }},
    {"Carrion", [](TGPStructure& s) -> std::int32_t { return s.Carrion ? 1 : 0; }},
}};

const std::array<Property<TGPObject>, 10> kObject = {{
    {"X", [](TGPObject& o) { return o.X(); }},
    {"Y", [](TGPObject& o) { return o.Y(); }},
    {"DGCX", [](TGPObject& o) { return o.DGCX(); }},
    {"DGCY", [](TGPObject& o) { return o.DGCY(); }},
    {"OLDX", [](TGPObject& o) { return o.OLDX(); }},
    {"OLDY", [](TGPObject& o) { return o.OLDY(); }},
    {"XVisible", [](TGPObject& o) { return o.XVisible(); }},
    {"YVisible", [](TGPObject& o) { return o.YVisible(); }},
    {"DGCDirection", [](TGPObject& o) { return o.DGCDirection(); }},
    {"Ord_Default", [](TGPObject& o) { return o.Ord_Default(); }},
}};

const std::array<Property<TGPPhantom>, 4> kPhantom = {{
    {"X", [](TGPPhantom& p) { return p.X; }},
    {"Y", [](TGPPhantom& p) { return p.Y; }},
    {"OffX", [](TGPPhantom& p) { return p.OffX; }},
    {"OffY", [](TGPPhantom& p) { return p.OffY; }},
}};

const std::array<Property<TGPKernel>, 4> kKernel = {{
    {"MouseX", [](TGPKernel& k) { return k.MouseX; }},
    {"MouseY", [](TGPKernel& k) { return k.MouseY; }},
    {"MapMouseX", [](TGPKernel& k) { return k.MapMouseX; }},
    {"MapMouseY", [](TGPKernel& k) { return k.MapMouseY; }},
}};

const std::array<Property<TGPMap>, 5> kMap = {{
    {"OriginX", [](TGPMap& m) { return m.OriginX; }},
    {"OriginY", [](TGPMap& m) { return m.OriginY; }},
    {"ViewWidth", [](TGPMap& m) { return m.ViewWidth; }},
    {"ViewHeight", [](TGPMap& m) { return m.ViewHeight; }},
    {"CellSize", [](TGPMap& m) { return m.CellSize; }},
}};

}  // namespace

std::optional<std::int32_t> ReadOrdinalProperty(TGPStructure& structure, std::string_view name) {
    std::optional<std::int32_t> found;
    // At most one of these tables is searched. A new structure type needs its own branch here, or
    // only the common properties will be found for it.
    if (auto* object = dynamic_cast<TGPObject*>(&structure); object != nullptr) {
        found = Lookup(kObject, *object, name);
    } else if (auto* phantom = dynamic_cast<TGPPhantom*>(&structure); phantom != nullptr) {
        found = Lookup(kPhantom, *phantom, name);
    } else if (auto* kernel = dynamic_cast<TGPKernel*>(&structure); kernel != nullptr) {
        found = Lookup(kKernel, *kernel, name);
    } else if (auto* map = dynamic_cast<TGPMap*>(&structure); map != nullptr) {
        found = Lookup(kMap, *map, name);
    }
    // The type's own table goes first, so an entry there would hide a common one of the same name.
    // "Visible" on a map is not in kMap and comes from kStructure as 1 or 0. When both miss, the
    // result is nullopt, which TVariable::GetAsInteger turns into 0.
    return found ? found : Lookup(kStructure, structure, name);
}

}  // namespace zorbrix
