// Arbitrary bytes as the picture items of a pack: every picture kind is looked up from them, with
// the pattern size taken from the first bytes. A picture that cannot be had must give nullptr.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/sprite/one_interface.h"
#include "engine/sprite/picture_lookup.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"

// The same bytes serve as content for all five items, so the two that set the pattern size are
// also the start of each picture.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix;
    // Reading through int8_t gives sizes from -128 to 127, so zero and negative ones are tried
    // too. An input too short to hold a size leaves it 0.
    const std::int32_t patternWidth = size > 0 ? static_cast<std::int8_t>(data[0]) : 0;
    const std::int32_t patternHeight = size > 1 ? static_cast<std::int8_t>(data[1]) : 0;
    std::vector<std::uint8_t> bytes(data, data + size);

    ArchiveBuilder pack;
    pack.AddItem("BMP_Unit", "Ball_Move", bytes);
    pack.AddItem("BMP_MapElement", "Stars", bytes);
    pack.AddItem("BMP_Effects", "Spark", bytes);
    pack.AddItem("BMP_Interface", "Panel", bytes);
    pack.AddItem("BMP", "Button", bytes);
    TGPResource archive("Fuzz.ig", pack.Build());
    // An archive that reports a read error ends the run before any lookup.
    if (archive.ReadStatus() != 0) {
        return 0;
    }
    // Built once per process and reused for later inputs. The slot filled is one below the IDName
    // used further down: 61 for 62, and 0 for 1 in the element table.
    static const std::array<std::string, 166> units = [] {
        std::array<std::string, 166> names;
        names[61] = "Ball";
        return names;
    }();
    static const std::array<std::string, 17> elements = [] {
        std::array<std::string, 17> names;
        names[0] = "Stars";
        return names;
    }();
    DefinitionContext definitions;
    definitions.levelArchive = &archive;
    definitions.contentArchive = &archive;
    definitions.names = ClassNameTables{units, elements, {}, {}, {}};
    const PictureSource source{definitions, 0};

    TOneSlide slide;
    slide.IDName = 62;
    slide.IDCondition = 4;
    slide.IDSlide = "BallMove";
    slide.PatternWidth = patternWidth;
    slide.PatternHeight = patternHeight;
    // The registries are local, so no picture registered for one input can answer a lookup for the
    // next.
    TDXRegisterAnimate unitRegistry;
    // A null result is a valid outcome. A picture that was found is also asked for its last
    // pattern's rectangle, so the cutting into patterns is exercised too.
    if (platform::Picture* p = UnitPicture(unitRegistry, source, slide); p != nullptr) {
        (void)p->PatternRect(p->PatternCount() - 1);
    }
    TOneSlide element = slide;
    element.IDName = 1;
    TDXRegisterElement elementRegistry;
    // From here on results are ignored: the lookups only have to return without crashing.
    ElementPicture(elementRegistry, source, element, true);
    TOneEffects effect;
    effect.IDClasse = "Spark";
    effect.PatternWidth = patternWidth;
    TDXRegisterEffects effectRegistry;
    EffectPicture(effectRegistry, source, effect);
    TOneInterface panel;
    panel.IDClasse = "Panel";
    TDXRegisterPanel panels;
    PanelPicture(panels, source, panel);
    std::string paint = "Button";
    FormPictureRequest request{paint, patternWidth, patternHeight, 0};
    TDXRegisterForms forms;
    FormPicture(forms, source, request, true);
    return 0;
}
