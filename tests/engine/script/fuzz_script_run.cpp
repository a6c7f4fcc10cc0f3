// Loads any bytes as the unit of two objects' class in a small world, starts it, raises every
// event on both objects twice, lets one die and ticks the kernel: whatever the unit does, it
// either runs or is reported and switched off, and nothing escapes to the caller.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "engine/kernel/class_roles.h"
#include "engine/script/code_unit_io.h"
#include "script_world.h"

namespace {

using namespace zorbrix;
using namespace zorbrix::testing;

// The fragments the game's rules let a level hold at once. Without the limit a unit that
// splinters on every event fills the field with hundreds of pieces, and drawing and releasing
// them was nearly all of such an input's time, for nothing the first ten do not reach.
constexpr std::int32_t kGameFragmentLimit = 10;

// The part of the field the display shows, and where the two objects start inside it.
constexpr int kFieldShownWidth = 256;
constexpr int kFieldShownHeight = 192;
constexpr std::int32_t kFirstX = 100;
constexpr std::int32_t kFirstY = 100;
constexpr std::int32_t kSecondX = 200;
constexpr std::int32_t kSecondY = 140;

// The script world's level pack, as bytes made once: encoding its classes and pictures for
// every input was a third of the run.
struct StandardPack {
    std::vector<std::uint8_t> bytes;
    std::array<std::string, 166> units;
    std::array<std::string, 35> effects;
};

const StandardPack& Pack() {
    static const StandardPack made = [] {
        StandardPack p;
        const ObjectWorldBuilder builder = ScriptWorld::Builder();
        ArchiveBuilder pack;
        for (const auto& [id, unit] : builder.Units()) {
            p.units[static_cast<std::size_t>(id - 1)] = unit.name;
            if (unit.hasSlides) {
                std::array<TOneSlide, 7> slides = unit.slides;
                for (TOneSlide& slide : slides) {
                    slide.IDName = id;
                }
                ByteWriter w;
                WriteUnitSlides(w, slides);
                pack.AddItem("Classes_Unit", unit.name, w.Take());
                if (unit.hasPictures) {
                    for (int state = 0; state < 7; ++state) {
                        const TOneSlide& slide = slides[static_cast<std::size_t>(state)];
                        pack.AddItem(
                            "BMP_Unit", unit.name + "_" + std::string(kStateNames[state]),
                            SolidBmp(slide.PatternWidth * std::max(1, slide.LinesWidth),
                                     slide.PatternHeight * std::max(1, slide.LinesHeight), unit.colour));
                    }
                }
            }
            if (unit.hasDefinition) {
                pack.AddItem("GeneralObject_Unit", unit.name, RecordBytes(unit.definition));
            }
        }
        for (const auto& [id, effect] : builder.Effects()) {
            p.effects[static_cast<std::size_t>(id - 1)] = effect.name;
            TOneEffects d = effect.definition;
            d.IDName = id;
            d.IDClasse = effect.name;
            pack.AddItem("Classes_Effects", effect.name, RecordBytes(d));
            pack.AddItem("BMP_Effects", effect.name,
                         SolidBmp(d.PatternWidth * std::max(1, d.LinesWidth),
                                  d.PatternHeight * std::max(1, d.LinesHeight), effect.colour));
        }
        for (const auto& item : builder.Items()) {
            pack.AddItem(item.section, item.name, item.bytes);
        }
        p.bytes = pack.Build();
        return p;
    }();
    return made;
}

// The script world over the pack made once, with one display for every input whose back
// surface holds just the field part both objects start in: clearing 800 x 600 every tick was a
// quarter of the run, and the kernel's static layer takes the same size again for every input.
// What an input leaves drawn is drawn over by the next.
struct FuzzWorld {
    explicit FuzzWorld(const CodeUnit& unit) {
        static ObjectDisplay display;
        static const bool small = [] {
            display.surface = platform::Surface16(kFieldShownWidth, kFieldShownHeight);
            return true;
        }();
        (void)small;
        ClearAnimationCaches();
        TKernelDevices devices;
        devices.Display = &display;
        devices.RandomSeed = 7;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        InstallObjectPools(*kernel);
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        kernel->SetLevelArchive(std::make_unique<TGPResource>("Pack.ig", Pack().bytes));
        kernel->SetClassNames(ClassNameTables{Pack().units, {}, {}, Pack().effects, {}});
        ArchiveBuilder content;
        content.AddItem("Code_Unit", "First", writeCodeUnit(unit));
        archive = std::make_unique<TGPResource>("Content.bif", content.Build());
        kernel->SetContentArchive(archive.get());
        reports = InstallScripts(*kernel, [](std::string_view, std::string_view) {});
        kernel->OnGPSortNation = [](TListNation& nations) {
            TGPNation& made = *nations.Get(nations.Count() - 1);
            if (made.SortKey == static_cast<std::uint32_t>(roles::kNationFragments)) {
                made.SetObjectLimit(kGameFragmentLimit);
            }
        };
    }
    ~FuzzWorld() {
        kernel->SetContentArchive(nullptr);
        kernel.reset();
        ClearAnimationCaches();
    }
    TGPObject* Make(std::int32_t idClass, std::int32_t x, std::int32_t y) {
        return dynamic_cast<TGPObject*>(kernel->NationByKey(0).NewObject(x, y, idClass, false));
    }

    std::unique_ptr<TGPResource> archive;
    std::unique_ptr<TGPKernel> kernel;
    std::shared_ptr<TScriptReports> reports;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CodeUnit unit;
    try {
        unit = readCodeUnit(std::span<const std::uint8_t>(data, size));
    } catch (const ECodeUnitFormat&) {
        return 0;
    }
    FuzzWorld s(unit);
    TGPObject* a = s.Make(kScripted, kFirstX, kFirstY);
    TGPObject* b = s.Make(kScripted, kSecondX, kSecondY);
    if (a == nullptr || b == nullptr) {
        std::abort();
    }
    for (int round = 0; round < 2; ++round) {
        for (std::size_t e = 0; e < kCodeEventCount; ++e) {
            a->RunEvent(static_cast<TCodeEvent>(e));
            b->RunEvent(static_cast<TCodeEvent>(e));
        }
    }
    a->Die(true);
    s.kernel->Start();
    for (int t = 0; t < 3; ++t) {
        s.kernel->Tick();
    }
    (void)s.kernel->StateDigest();
    s.kernel->ReleaseLevel();
    return 0;
}
