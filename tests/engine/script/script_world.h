#pragma once

// The standard object world with scripts: units assembled in code and stored in a content
// archive's "Code_Unit" section, classes that name them, and the program log's lines caught.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/code_assembler.h"
#include "engine/script/code_unit_io.h"
#include "engine/script/gp_code.h"
#include "engine/script/script_runner.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "tests/engine/object/standard_world.h"

namespace zorbrix::testing {

// Variables every unit of an object has first.
inline constexpr std::int32_t kSelf = 0;
inline constexpr std::int32_t kKernel = 1;
inline constexpr std::int32_t kMyNation = 2;
inline constexpr std::int32_t kMap = 3;

inline constexpr std::int32_t kScripted = 70;
inline constexpr std::int32_t kScriptedToo = 71;

struct LogLine {
    std::string tag;
    std::string message;
};

// A scripted class of the standard world: a 32 x 16 brick running the unit MDName.
inline UnitClass ScriptedUnit(std::string name, std::string mdName) {
    UnitClass unit = MakeUnit(std::move(name), 32, 16, {0, 0, 32, 16});
    unit.definition.ProcessingEvents = true;
    unit.definition.MDName = std::move(mdName);
    unit.definition.Toughness = 2;
    return unit;
}

struct ScriptWorld {
    // Units: entry name and unit. Classes kScripted and kScriptedToo run "First.cpc" and
    // "Second.cpc" unless the builder says otherwise.
    explicit ScriptWorld(std::vector<std::pair<std::string, CodeUnit>> units,
                         ObjectWorldBuilder builder = Builder())
        : world(builder) {
        ArchiveBuilder content;
        for (const auto& [name, unit] : units) {
            content.AddItem("Code_Unit", name, writeCodeUnit(unit));
        }
        archive = std::make_unique<TGPResource>("Content.bif", content.Build());
        world.kernel->SetContentArchive(archive.get());
        reports = InstallScripts(*world.kernel, [this](std::string_view tag, std::string_view message) {
            log.push_back({std::string(tag), std::string(message)});
        });
    }
    ~ScriptWorld() { world.kernel->SetContentArchive(nullptr); }

    static ObjectWorldBuilder Builder() {
        ObjectWorldBuilder b = StandardWorld();
        b.Unit(kScripted, ScriptedUnit("Scripted", "First.cpc"));
        b.Unit(kScriptedToo, ScriptedUnit("ScriptedToo", "Second.cpc"));
        return b;
    }

    TGPObject* Make(std::int32_t idClass, std::int32_t x = 100, std::int32_t y = 100) {
        return world.Make(0, idClass, x, y);
    }
    static TGPCode* Code(TGPObject* object) {
        return object != nullptr ? dynamic_cast<TGPCode*>(object->ScriptUnit.get()) : nullptr;
    }

    std::vector<LogLine> log;
    std::unique_ptr<TGPResource> archive;
    ObjectWorld world;
    std::shared_ptr<TScriptReports> reports;
};

}  // namespace zorbrix::testing
