/*
 * Collects unit classes and levels in plain structures and turns them into the bytes of an
 * archive, so tests need no pack on disk. A caller takes StandardPack, adds levels with Level and
 * placements with Add, and calls Build last. Build writes the picture names, then the records and
 * pictures of each unit, then the level stream, and leaves the structures as they were.
 */
#pragma once

// A level pack built in code: unit classes with slides, definitions and pictures, their
// picture names, and a level stream whose levels hold placements.

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/level_stream_writer.h"
#include "engine/stream/pixset_names.h"
#include "tests/engine/object/object_world.h"

namespace zorbrix::testing {

// Keep is true because a placement without it is released at the start of its level. The caller
// may change the other defaults through the returned pointer.
inline std::shared_ptr<TGPGObj_1> Place(std::int32_t idClass, std::int32_t x, std::int32_t y) {
    auto p = std::make_shared<TGPGObj_1>();
    p->IDClass = idClass;
    p->X = x;
    p->Y = y;
    p->Keep = true;
    p->DefaultSlide = 2;
    p->Toughness = 1;
    return p;
}

// The units are keyed by class number in an ordered map; Build takes the last key as the highest
// class.
struct LevelPack {
    std::map<std::int32_t, UnitClass> units;
    TLevelStreamContent content;

    LevelPack() {
        // The set name must not be empty, or the pack is refused when it is read.
        content.GameRecord.PixSetName = "Set";
        content.GameRecord.FieldLeft = 34;
        content.GameRecord.FieldTop = 48;
        content.GameRecord.FieldWidth = 576;
        content.GameRecord.FieldHeight = 512;
    }

    // A level with the key; its groups are filled by the caller.
    TStructureOfLevel_1& Level(std::int32_t key, std::string name) {
        // The returned reference is to the record just appended; fill it before calling Level
        // again, which may move it.
        content.Levels.emplace_back();
        content.Levels.back().Key = key;
        content.Levels.back().Record.LevelName = std::move(name);
        return content.Levels.back().Record;
    }
    static void Add(TStructureOfLevel_1& level, std::int32_t groupKey, std::shared_ptr<TGPGObj_1> placement) {
        // The group is found by key, so callers need not create it. The placement is shared, not
        // copied: later changes to it still reach Build.
        level.Groups.GroupByKey(groupKey).Placements.push_back(std::move(placement));
    }

    std::vector<std::uint8_t> Build() const {
        ArchiveBuilder pack;
        PixSetFile names;
        // Names are found by position, class N at place N - 1, so gaps in the numbering must be
        // filled. With classes 1 and 12, places 1 to 10 hold "Absent2" to "Absent11".
        const std::int32_t last = units.empty() ? 0 : units.rbegin()->first;
        for (std::int32_t id = 1; id <= last; ++id) {
            const auto it = units.find(id);
            names.runs[0].push_back(it != units.end() ? it->second.name : "Absent" + std::to_string(id));
        }
        pack.AddItem("Strings", "PixSetGP", WritePixSet(names));
        for (const auto& [id, unit] : units) {
            // A copy, because Build is const and each slide must carry the number of its class.
            std::array<TOneSlide, 7> slides = unit.slides;
            for (TOneSlide& s : slides) {
                s.IDName = id;
            }
            ByteWriter w;
            WriteUnitSlides(w, slides);
            pack.AddItem("Classes_Unit", unit.name, w.Take());
            for (int state = 0; state < 7; ++state) {
                const TOneSlide& s = slides[static_cast<std::size_t>(state)];
                // One picture per state, large enough for all patterns of the slide. A line count
                // of 0 is taken as 1, so the picture is never empty.
                pack.AddItem("BMP_Unit", unit.name + "_" + std::string(kStateNames[state]),
                             SolidBmp(s.PatternWidth * std::max(1, s.LinesWidth),
                                      s.PatternHeight * std::max(1, s.LinesHeight), unit.colour));
            }
            pack.AddItem("GeneralObject_Unit", unit.name, RecordBytes(unit.definition));
        }
        // Passed as a function because the writer needs the offset that the archive builder
        // supplies.
        pack.AddItem("Subjects", "Subject",
                     [this](std::size_t offset) { return WriteLevelStream(content, offset); });
        return pack.Build();
    }
};

// The classes the level tests place: a paddle, a brick, two prizes, a monster and two balls.
inline LevelPack StandardPack() {
    // Has no levels yet, so a pack built from it unchanged is refused.
    LevelPack pack;
    pack.units[1] = MakeUnit("Paddle", 96, 16, {0, 0, 96, 16});
    pack.units[12] = MakeUnit("Brick", 64, 32, {0, 0, 64, 32});
    pack.units[32] = MakeUnit("Blob", 32, 32, {0, 0, 32, 32});
    pack.units[42] = MakeUnit("Wide", 32, 16, {0, 0, 32, 16});
    pack.units[43] = MakeUnit("Narrow", 32, 16, {0, 0, 32, 16});
    pack.units[62] = MakeUnit("Ball", 16, 16, {0, 0, 16, 16});
    pack.units[63] = MakeUnit("Blast", 16, 16, {0, 0, 16, 16});
    return pack;
}

}  // namespace zorbrix::testing
