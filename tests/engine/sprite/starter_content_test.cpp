// The content compiler's starter archives, when the build has made them: every definition
// they hold reads with its reader and loads through the caches by the packs' own name tables.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/sprite/animation_caches.h"
#include "engine/sprite/animation_loaders.h"
#include "engine/sprite/gp_general_objects.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"

namespace zorbrix {
namespace {

// Returns an empty string when the variable is not set, which the test below takes as a reason to
// skip.
std::string ResourceFolder() {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    return bin != nullptr ? std::string(bin) + "/Resource/" : std::string();
}

// Reads all items of a section as records of type R, perItem of them in a row from each item. A
// section that is absent passes without a check, so a pack may leave one out.
template <class R>
void ReadEvery(TGPResource& archive, std::string_view section, int perItem = 1) {
    TGPHashCollection* items = archive.FindSection(section);
    if (items == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < items->ItemCount(); ++i) {
        const std::string& name = items->Item(i).Name();
        auto reader = archive.ItemReader(section, name);
        // A fatal failure here leaves only this helper; the test that called it goes on.
        ASSERT_TRUE(reader.has_value()) << name;
        // The reader is shared by the rounds, so each record starts where the one before it ended.
        // Bytes after the last record are not looked at.
        for (int k = 0; k < perItem; ++k) {
            R record;
            EXPECT_NO_THROW(ReadRecord(*reader, record)) << section << "/" << name << " #" << k;
        }
    }
}

TEST(StarterContent, EveryDefinitionReadsAndLoads) {
    std::string resource = ResourceFolder();
    std::error_code ec;
    // The checks that take an error code answer false instead of throwing when the path cannot be
    // examined.
    if (resource.empty() || !std::filesystem::exists(resource + "Starter.ig", ec) ||
        !std::filesystem::exists(resource + "Demo2.bif", ec)) {
        GTEST_SKIP() << "no starter content in $ZORBRIX_BIN_DIR/Resource";
    }
    TGPResource pack(resource + "Starter.ig", FileMode::fmShareDenyNone);
    TGPResource content(resource + "Demo2.bif", FileMode::fmShareDenyNone);
    ASSERT_EQ(pack.ReadStatus(), 0);
    ASSERT_EQ(content.ReadStatus(), 0);

    // A unit item holds one slide for each state, one after the other; the items of the sections
    // below hold a single record.
    ReadEvery<TOneSlide>(pack, "Classes_Unit", kUnitStateCount);
    ReadEvery<TOneSlide>(pack, "Classes_MapElement");
    ReadEvery<TOneEffects>(pack, "Classes_Effects");
    ReadEvery<TOneInterface>(pack, "Classes_Interface");
    ReadEvery<TGPGeneralObject>(pack, "GeneralObject_Unit");
    ReadEvery<TGPWeaponStructure>(pack, "Classes_Weapons");
    ReadEvery<TOneCursor>(content, "Cursors");

    PixSetNames names;
    auto tables = pack.ItemReader("Strings", "PixSetGP");
    ASSERT_TRUE(tables.has_value());
    ASSERT_EQ(ReadPixSet(*tables, kPixSetMaskLevelPack, names), kPixSetOk);
    DefinitionContext ctx;
    // The context only points at the two archives, so they have to outlive its use by the caches.
    ctx.levelArchive = &pack;
    ctx.contentArchive = &content;
    ctx.names = ClassNameTablesOf(names);

    AnimationCaches caches;
    TGPGeneralObjects classes;
    int units = 0;
    for (int id = 1; id <= kUnitClassCount; ++id) {
        // Identifiers without slides in the pack give null and are passed over, since a pack need
        // not fill the whole range.
        if (TStructureSlide* slides = caches.Objects.FindOrLoad(ctx, id)) {
            ++units;
            // Must hold before the loop, which indexes the slides by state without a check of its
            // own.
            ASSERT_EQ(slides->Slides().Count(), 7u);
            for (int state = 1; state <= kUnitStateCount; ++state) {
                // States count from 1 and the list from 0, so state 4 has to be at index 3.
                EXPECT_EQ(slides->Slides().Items(state - 1).IDCondition, state) << "class " << id;
            }
            TGPGeneralObject* definition = classes.FindOrLoad(ctx, id);
            ASSERT_NE(definition, nullptr) << "class " << id << " has slides but no definition";
            EXPECT_NO_THROW(ParseWeaponList(*definition)) << "class " << id;
        }
    }
    // Without this check a pack in which no unit loads would pass, as the loop would have skipped
    // everything.
    EXPECT_GT(units, 0);
    // Cursor 1 is the pointer; a cursor cached under another identifier would be read again
    // on every request.
    TOneCursor* pointer = caches.Cursors.FindOrLoad(ctx, 1);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(pointer->IDName, 1);
    for (int id = 1; id <= kEffectClassCount; ++id) {
        // An effect class may be absent, but one that loads must carry the identifier it was asked
        // for.
        if (TOneEffects* e = caches.Effects.FindOrLoad(ctx, id)) {
            EXPECT_EQ(e->IDName, id);
        }
    }
    for (int id = 1; id <= kInterfaceClassCount; ++id) {
        if (TOneInterface* p = caches.Interfaces.FindOrLoadInterface(ctx, id)) {
            EXPECT_EQ(p->IDName, id);
        }
    }
}

}  // namespace
}  // namespace zorbrix
