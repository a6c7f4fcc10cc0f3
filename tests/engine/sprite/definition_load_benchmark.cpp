// Loading every definition of a pack: 166 unit classes (7 slides and a class definition each),
// 17 map elements, 20 cursors, 35 effects, 120 HUD interfaces and 8 weapons, through the caches
// from an open archive, as a game start does. Also the bare component reader's speed.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sprite/animation_caches.h"
#include "engine/sprite/gp_general_objects.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"

namespace zorbrix {
namespace {

namespace fs = std::filesystem;

template <class R>
std::vector<std::uint8_t> Bytes(const R& record) {
    ByteWriter w;
    WriteRecord(w, record);
    return w.Take();
}

// A slide as content sets it: most properties away from their defaults.
TOneSlide ContentSlide(int id, int state, const std::string& unit) {
    TOneSlide s;
    s.IDName = id;
    s.IDCondition = state;
    // States count from 1 and kStateNames from 0, so state 1 takes entry 0; a state of 0 would
    // index before the names.
    s.IDSlide = unit + "_" + std::string(kStateNames[state - 1]);
    s.PatternHeight = 16;
    s.PatternWidth = 32;
    s.LinesHeight = 4;
    s.LinesWidth = 8;
    s.BaseLeft = 1;
    s.BaseTop = 1;
    s.BaseRight = 31;
    s.BaseBottom = 15;
    s.HTicksPerChange = 3;
    s.StyleAniSprite = TStyleAniSprite::swDirection;
    s.Ord_Default = 1;
    s.Type_Ord_Default = 5;
    return s;
}

// Writes a pack of made-up definitions to a temporary folder, opens it and keeps it open as long
// as the object lives. The contexts it hands out point into the object, so they must not outlive
// it.
class GeneratedPack {
public:
    GeneratedPack() {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("zorbrix-defs-bench-" + std::to_string(rd()));
        fs::create_directories(dir_);
        ArchiveBuilder b;
        for (int id = 1; id <= 166; ++id) {
            units[static_cast<std::size_t>(id - 1)] = "Unit" + std::to_string(id);
            const std::string& name = units[static_cast<std::size_t>(id - 1)];
            ByteWriter w;
            // The slides of all states go back to back into one writer, because a unit is stored
            // as a single entry that holds them in state order.
            for (int state = 1; state <= kUnitStateCount; ++state) {
                WriteRecord(w, ContentSlide(id, state, name));
            }
            b.AddItem("Classes_Unit", name, w.Take());
            TGPGeneralObject g;
            g.ProcessingEvents = true;
            g.MDName = name + ".cpc";
            g.IDWeapon = "2\r\n3\r\n4";
            g.Toughness = 3;
            g.MaxSpeedUp = 0.25;
            g.AddParamInt4 = 400;
            b.AddItem("GeneralObject_Unit", name, Bytes(g));
            // One unit adds two to the expected total, its slide entry and its class definition,
            // just as LoadEverything counts two per unit id.
            definitions += 2;
        }
        // Ids run from 1 and slots from 0, so slot 16 of elements becomes "Element17" and make is
        // called with 17.
        auto add = [&](auto& table, const char* prefix, const char* section, auto make) {
            for (std::size_t i = 0; i < table.size(); ++i) {
                table[i] = prefix + std::to_string(i + 1);
                b.AddItem(section, table[i], Bytes(make(static_cast<int>(i + 1))));
                ++definitions;
            }
        };
        add(elements, "Element", "Classes_MapElement", [](int) { return ContentSlide(1, 1, "Back"); });
        // IDName has to repeat the id, since the cursor cache looks its records up by the stored
        // IDName.
        add(cursors, "Cursor", "Cursors", [](int id) {
            TOneCursor c;
            c.IDName = id;
            c.IDClasse = "Pointer";
            return c;
        });
        add(effects, "Effect", "Classes_Effects", [](int id) {
            TOneEffects e;
            e.IDName = id;
            e.IDClasse = "Spark";
            e.fiReal = 1.5;
            return e;
        });
        add(interfaces, "Panel", "Classes_Interface", [](int id) {
            TOneInterface p;
            p.IDName = id;
            p.Left = id;
            return p;
        });
        for (int id = 1; id <= kWeaponClassCount; ++id) {
            TGPWeaponStructure w;
            w.TimeOfDelays = 10;
            w.NumberOfStems = 2;
            b.AddItem("Classes_Weapons", std::string(WeaponClassName(id)), Bytes(w));
            ++definitions;
        }
        std::string file = (dir_ / "Generated.ig").string();
        b.WriteFile(file);
        archive = std::make_unique<TGPResource>(file, FileMode::fmShareDenyNone);
        bytes = archive->Size();
    }
    // Closes the archive before deleting its folder, as Windows may refuse to remove a file that
    // is still open. The error_code overload keeps a failed removal from throwing out of the
    // destructor.
    ~GeneratedPack() {
        archive.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The one archive stands in for both, because cursors are looked up in the content archive and
    // the other kinds in the level archive.
    DefinitionContext Context() {
        DefinitionContext c;
        c.levelArchive = archive.get();
        c.contentArchive = archive.get();
        c.names = ClassNameTables{units, elements, cursors, effects, interfaces};
        return c;
    }

    std::array<std::string, 166> units;
    std::array<std::string, 17> elements;
    std::array<std::string, 20> cursors;
    std::array<std::string, 35> effects;
    std::array<std::string, 120> interfaces;
    std::unique_ptr<TGPResource> archive;
    // What LoadEverything should return for this pack: 2 * 166 + 17 + 20 + 35 + 120 + 8 = 532.
    std::size_t definitions = 0;
    std::size_t bytes = 0;

private:
    fs::path dir_;
};

// Loads everything a context offers into fresh caches; returns the number of records loaded.
std::size_t LoadEverything(const DefinitionContext& ctx) {
    // New caches for each call, otherwise every pass after the first would only find records
    // already in memory.
    AnimationCaches caches;
    TGPGeneralObjects classes;
    std::size_t n = 0;
    for (int id = 1; id <= 166; ++id) {
        // A null result adds 0 and a record adds 1, so a missing entry lowers the count; a
        // malformed one leaves by exception.
        n += caches.Objects.FindOrLoad(ctx, id) != nullptr;
        n += classes.FindOrLoad(ctx, id) != nullptr;
    }
    for (int id = 1; id <= 17; ++id) {
        n += caches.Elements.FindOrLoad(ctx, id) != nullptr;
    }
    for (int id = 1; id <= 20; ++id) {
        n += caches.Cursors.FindOrLoad(ctx, id) != nullptr;
    }
    for (int id = 1; id <= 35; ++id) {
        n += caches.Effects.FindOrLoad(ctx, id) != nullptr;
    }
    for (int id = 1; id <= 120; ++id) {
        n += caches.Interfaces.FindOrLoadInterface(ctx, id) != nullptr;
    }
    for (int id = 1; id <= kWeaponClassCount; ++id) {
        // Weapons go through no cache: the loader fills the caller's record and returns its
        // address, or null if it loaded nothing.
        TGPWeaponStructure w;
        n += LoadWeaponDefinition(ctx, w, id) != nullptr;
    }
    return n;
}

void BM_LoadGeneratedPack(benchmark::State& state) {
    // Built before the loop, so writing and opening the pack is not timed.
    GeneratedPack pack;
    DefinitionContext ctx = pack.Context();
    std::size_t loaded = 0;
    for (auto _ : state) {
        loaded = LoadEverything(ctx);
        benchmark::DoNotOptimize(loaded);
    }
    // Guards the timing: a run in which entries went missing would do less work and look faster.
    if (loaded != pack.definitions) {
        state.SkipWithError("not every definition loaded");
    }
    state.counters["definitions"] = static_cast<double>(loaded);
    // Seven slides per unit and one per map element: 166 * 7 + 17 = 1179.
    state.counters["slides"] = 166.0 * kUnitStateCount + 17;
    state.counters["pack_bytes"] = static_cast<double>(pack.bytes);
    // The flag multiplies the value by the iterations and divides by the time: 532 records over
    // 100 iterations in 2 seconds give 26600 per second.
    state.counters["definitions_per_s"] =
        benchmark::Counter(static_cast<double>(loaded), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadGeneratedPack)->Unit(benchmark::kMillisecond);

// The content compiler's starter pack and content archive, when the build has made them.
void BM_LoadStarterPack(benchmark::State& state) {
    // getenv gives null for an unset variable, which must not reach the std::string constructor;
    // the empty path then leads to the skip below.
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    std::string resource = bin != nullptr ? std::string(bin) + "/Resource/" : std::string();
    std::error_code ec;
    if (resource.empty() || !fs::exists(resource + "Starter.ig", ec) ||
        !fs::exists(resource + "Demo2.bif", ec)) {
        state.SkipWithError("no Starter.ig and Demo2.bif in $ZORBRIX_BIN_DIR/Resource");
        return;
    }
    TGPResource pack(resource + "Starter.ig", FileMode::fmShareDenyNone);
    TGPResource content(resource + "Demo2.bif", FileMode::fmShareDenyNone);
    PixSetNames names;
    auto tables = pack.ItemReader("Strings", "PixSetGP");
    // The order matters: tables is tested before the last condition dereferences it.
    if (pack.ReadStatus() != 0 || content.ReadStatus() != 0 || !tables ||
        ReadPixSet(*tables, kPixSetMaskLevelPack, names) != kPixSetOk) {
        state.SkipWithError("the starter pack or its name tables cannot be read");
        return;
    }
    DefinitionContext ctx;
    ctx.levelArchive = &pack;
    ctx.contentArchive = &content;
    ctx.names = ClassNameTablesOf(names);
    std::size_t loaded = 0;
    for (auto _ : state) {
        loaded = LoadEverything(ctx);
        benchmark::DoNotOptimize(loaded);
    }
    state.counters["definitions"] = static_cast<double>(loaded);
    state.counters["pack_bytes"] = static_cast<double>(pack.Size());
}
BENCHMARK(BM_LoadStarterPack)->Unit(benchmark::kMillisecond);

void BM_ReadComponent(benchmark::State& state) {
    ByteWriter w;
    WriteRecord(w, ContentSlide(62, 4, "Ball"));
    std::vector<std::uint8_t> bytes = w.Take();
    for (auto _ : state) {
        // Reading uses up the reader, and properties absent from the stream keep what the record
        // held, so both are made anew in each pass.
        ByteReader r(bytes);
        TOneSlide s;
        ReadRecord(r, s);
        benchmark::DoNotOptimize(s.IDName);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_ReadComponent);

}  // namespace
}  // namespace zorbrix
