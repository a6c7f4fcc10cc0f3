/*
 * Loads definitions through the caches and the weapon loader, from small archives and loose files
 * that the fixture writes to a scratch folder. An id selects a name at index id - 1 of a table,
 * and the name selects the archive entry or file. Tests choose the source by the context they
 * pass: open archives, loose files only, or a folder that does not exist. With that last one a
 * cache has nothing to read, so a record coming back proves a cache hit and null proves that the
 * id was refused before reading. For the caches, null means missing and an exception means
 * malformed or an absent loose file; the weapon loader answers null to all of these.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/sprite/animation_caches.h"
#include "engine/sprite/animation_loaders.h"
#include "engine/sprite/gp_general_objects.h"
#include "engine/sprite/gp_weapon_structure.h"
#include "engine/sprite/stream_bytes.h"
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

// Builds a whole unit entry with its slides in state order. WriteUnitSlides takes exactly
// kUnitStateCount slides, so the vector is made at that size from the start.
std::vector<std::uint8_t> UnitEntry(std::int32_t idName, const std::string& unit) {
    std::vector<TOneSlide> slides(kUnitStateCount);
    for (int i = 0; i < kUnitStateCount; ++i) {
        auto& s = slides[static_cast<std::size_t>(i)];
        s.IDName = idName;
        s.IDCondition = i + 1;
        s.IDSlide = unit + "_" + std::string(kStateNames[i]);
        // Widths run from 10 to 16, so no two slides of a unit are alike.
        s.PatternWidth = 10 + i;
    }
    ByteWriter w;
    WriteUnitSlides(w, slides);
    return w.Take();
}

// The id goes into both the number and the text, so a test can tell which stored cursor it got:
// Cursor(4) carries "Pointer4".
TOneCursor Cursor(std::int32_t id) {
    TOneCursor c;
    c.IDName = id;
    c.IDClasse = "Pointer" + std::to_string(id);
    return c;
}

// Quarters are exact in binary (35 gives 8.75), so whole records can be compared with == after a
// trip through the stored form.
TOneEffects Effect(std::int32_t id) {
    TOneEffects e;
    e.IDName = id;
    e.fiReal = id / 4.0;
    return e;
}

TOneInterface Panel(std::int32_t id) {
    TOneInterface p;
    p.IDName = id;
    p.Left = 10 * id;
    return p;
}

// IDName stays at its default of 1, which is also the id under which the tests ask for this
// element.
TOneSlide ElementSlide() {
    TOneSlide s;
    s.IDSlide = "Stars";
    s.LinesHeight = 2;
    return s;
}

// The weapon list is given as text only; SizeWeapon stays 0 until ParseWeaponList runs, which
// ClassDefinitionsPerNation relies on.
TGPGeneralObject ClassDef(std::int32_t toughness) {
    TGPGeneralObject g;
    g.Toughness = toughness;
    g.IDWeapon = "2\r\n3";
    return g;
}

TGPWeaponStructure Weapon(std::uint16_t delay) {
    TGPWeaponStructure w;
    w.TimeOfDelays = delay;
    w.IDFlyClass = 4;
    return w;
}

// A scratch folder with a pack, a content archive and the name tables that go with them.
class DefinitionLoaders : public ::testing::Test {
protected:
    // Fills the name tables, writes both archives and only then opens them. Slots that get no name
    // stay empty, so unit 2, for example, is an id within range that has no name.
    void SetUp() override {
        std::random_device rd;
        dir_ = fs::temp_directory_path() / ("zorbrix-defs-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir_ / "Resource");
        // The closing slash is needed because file names are appended to this string directly.
        resourceDir_ = (dir_ / "Resource").string() + "/";

        units_[0] = "Paddle";
        // Slot 61 belongs to unit 62, as ids start at 1.
        units_[61] = "Ball";
        units_[62] = "Broken";   // malformed slides
        units_[63] = "Missing";  // no entry
        elements_[0] = "Stars";
        cursors_[0] = "Arrow";
        cursors_[3] = "Wait";
        effects_[0] = "Spark";
        effects_[34] = "Blast";
        interfaces_[0] = "Score";
        interfaces_[119] = "Lives";

        ArchiveBuilder pack;
        pack.AddItem("Classes_Unit", "Paddle", UnitEntry(1, "Paddle"));
        pack.AddItem("Classes_Unit", "Ball", UnitEntry(62, "Ball"));
        auto broken = UnitEntry(63, "Broken");
        // Cuts the entry in half, so the reader runs out of bytes partway through the slides of
        // unit 63.
        broken.resize(broken.size() / 2);
        pack.AddItem("Classes_Unit", "Broken", broken);
        pack.AddItem("Classes_MapElement", "Stars", Bytes(ElementSlide()));
        pack.AddItem("Classes_Effects", "Spark", Bytes(Effect(1)));
        pack.AddItem("Classes_Effects", "Blast", Bytes(Effect(35)));
        pack.AddItem("Classes_Interface", "Score", Bytes(Panel(1)));
        pack.AddItem("Classes_Interface", "Lives", Bytes(Panel(120)));
        pack.AddItem("GeneralObject_Unit", "Paddle", Bytes(ClassDef(5)));
        pack.AddItem("GeneralObject_Unit", "Ball", Bytes(ClassDef(256)));
        // The first byte announces a class name of 16 characters, but only three follow.
        pack.AddItem("GeneralObject_Unit", "Broken", std::vector<std::uint8_t>{16, 'T', 'G', 'P'});
        pack.AddItem("Classes_Weapons", "Fire_Bal", Bytes(Weapon(10)));
        // Weapon 3 has this name; a lone zero byte is no complete record, so its load has to fail.
        pack.AddItem("Classes_Weapons", "Fire_Bal_1", std::vector<std::uint8_t>{0});
        pack.AddItem("Cursors", "Arrow", Bytes(Cursor(99)));  // cursors never come from the pack
        pack.WriteFile(resourceDir_ + "Pack.ig");

        ArchiveBuilder content;
        content.AddItem("Cursors", "Arrow", Bytes(Cursor(1)));
        content.AddItem("Cursors", "Wait", Bytes(Cursor(4)));
        content.WriteFile(resourceDir_ + "Demo2.bif");

        levelPack_ = std::make_unique<TGPResource>(resourceDir_ + "Pack.ig", FileMode::fmShareDenyNone);
        contentArchive_ =
            std::make_unique<TGPResource>(resourceDir_ + "Demo2.bif", FileMode::fmShareDenyNone);
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on an
        // archive that did not open properly.
        ASSERT_EQ(levelPack_->ReadStatus(), 0);
        ASSERT_EQ(contentArchive_->ReadStatus(), 0);
    }

    void TearDown() override {
        // The archives are closed before their folder is removed, since Windows may refuse to
        // delete open files.
        levelPack_.reset();
        contentArchive_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // The resource folder stays set as well, but an open archive takes its place: unit 64 has no
    // entry and gives null, where a search for a loose file would throw EFOpenError.
    DefinitionContext WithArchives() {
        DefinitionContext c = LooseFiles();
        c.levelArchive = levelPack_.get();
        c.contentArchive = contentArchive_.get();
        return c;
    }
    // The name tables refer to the fixture's arrays instead of copying them, so a test can change
    // units_[0] later and the same context sees the new name.
    DefinitionContext LooseFiles() {
        DefinitionContext c;
        c.names = ClassNameTables{units_, elements_, cursors_, effects_, interfaces_};
        c.resourceDir = resourceDir_;
        return c;
    }
    // A context whose every read would fail loudly: no archive and no resource folder.
    DefinitionContext Nowhere() {
        DefinitionContext c = LooseFiles();
        c.resourceDir = (dir_ / "nowhere").string() + "/";
        return c;
    }
    // The name is relative to the resource folder and may contain subfolders or "..". The stream
    // closes on return, so the bytes are on disk before the next load.
    void WriteLoose(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(resourceDir_ + name, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    fs::path dir_;
    std::string resourceDir_;
    std::array<std::string, 166> units_;
    std::array<std::string, 17> elements_;
    std::array<std::string, 20> cursors_;
    std::array<std::string, 35> effects_;
    std::array<std::string, 120> interfaces_;
    std::unique_ptr<TGPResource> levelPack_;
    std::unique_ptr<TGPResource> contentArchive_;
};

TEST_F(DefinitionLoaders, UnitSlidesComeInStateOrderAndAreReadOnce) {
    TListAnimateObject cache;
    TStructureSlide* ball = cache.FindOrLoad(WithArchives(), 62);
    ASSERT_NE(ball, nullptr);
    EXPECT_TRUE(ball->Loaded());
    EXPECT_EQ(ball->IDClass(), 62);
    ASSERT_EQ(ball->Slides().Count(), 7u);
    for (int state = 1; state <= 7; ++state) {
        const TOneSlide& s = ball->Slides().Items(state - 1);
        EXPECT_EQ(s.IDCondition, state);
        EXPECT_EQ(s.IDSlide, "Ball_" + std::string(kStateNames[state - 1]));
        // Loading does not fill in PictureIndex; it keeps its default of -1.
        EXPECT_EQ(s.PictureIndex, -1);
    }
    // The second request is served from the cache: nothing could be read now.
    EXPECT_EQ(cache.FindOrLoad(Nowhere(), 62), ball);
    // Still one record, so the repeated request did not add a second copy.
    EXPECT_EQ(cache.Count(), 1u);
}

TEST_F(DefinitionLoaders, IdentifiersOutOfRangeGiveNothingWithoutReading) {
    // Any read here would throw: there is no archive and no folder.
    DefinitionContext nowhere = Nowhere();
    AnimationCaches caches;
    TGPGeneralObjects classes;
    // With 166 units, 0 and 167 are the nearest ids outside the range on either side.
    for (int id : {0, 167, -1}) {
        EXPECT_EQ(caches.Objects.FindOrLoad(nowhere, id), nullptr) << id;
        EXPECT_EQ(classes.FindOrLoad(nowhere, id), nullptr) << id;
    }
    EXPECT_EQ(caches.Elements.FindOrLoad(nowhere, 0), nullptr);
    EXPECT_EQ(caches.Elements.FindOrLoad(nowhere, 18), nullptr);
    EXPECT_EQ(caches.Cursors.FindOrLoad(nowhere, 0), nullptr);
    EXPECT_EQ(caches.Cursors.FindOrLoad(nowhere, 21), nullptr);
    EXPECT_EQ(caches.Effects.FindOrLoad(nowhere, 0), nullptr);
    EXPECT_EQ(caches.Effects.FindOrLoad(nowhere, 36), nullptr);
    EXPECT_EQ(caches.Interfaces.FindOrLoadInterface(nowhere, 0), nullptr);
    EXPECT_EQ(caches.Interfaces.FindOrLoadInterface(nowhere, 121), nullptr);
    TGPWeaponStructure w;
    EXPECT_EQ(LoadWeaponDefinition(nowhere, w, 0), nullptr);
    EXPECT_EQ(LoadWeaponDefinition(nowhere, w, 9), nullptr);
    // The edges of the ranges are tried (and fail loudly here because nothing is there).
    EXPECT_THROW(caches.Objects.FindOrLoad(nowhere, 1), EFOpenError);
    EXPECT_THROW(caches.Interfaces.FindOrLoadInterface(nowhere, 120), EFOpenError);
}

TEST_F(DefinitionLoaders, EveryKindFromItsArchive) {
    AnimationCaches caches;
    DefinitionContext ctx = WithArchives();

    TElementSlide* stars = caches.Elements.FindOrLoad(ctx, 1);
    ASSERT_NE(stars, nullptr);
    ASSERT_EQ(stars->Slides().Count(), 1u);
    // Compares the whole record, so a property lost or changed on the way through the archive
    // would show up here.
    EXPECT_EQ(stars->Slides().Items(0), ElementSlide());

    TOneCursor* arrow = caches.Cursors.FindOrLoad(ctx, 1);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(*arrow, Cursor(1));  // the content archive's, not the pack's
    TOneCursor* wait = caches.Cursors.FindOrLoad(ctx, 4);
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->IDClasse, "Pointer4");

    TOneEffects* blast = caches.Effects.FindOrLoad(ctx, 35);
    ASSERT_NE(blast, nullptr);
    EXPECT_EQ(*blast, Effect(35));

    TOneInterface* lives = caches.Interfaces.FindOrLoadInterface(ctx, 120);
    ASSERT_NE(lives, nullptr);
    EXPECT_EQ(*lives, Panel(120));
    // The same address again means the cached record was returned, not a newly read one.
    EXPECT_EQ(caches.Interfaces.FindOrLoadInterface(ctx, 120), lives);
}

TEST_F(DefinitionLoaders, MissingEntriesAndSectionsGiveNothingAndAreTriedAgain) {
    AnimationCaches caches;
    DefinitionContext ctx = WithArchives();
    EXPECT_EQ(caches.Objects.FindOrLoad(ctx, 64), nullptr);  // no entry
    EXPECT_EQ(caches.Objects.FindOrLoad(ctx, 2), nullptr);   // no name in the table
    EXPECT_EQ(caches.Elements.FindOrLoad(ctx, 2), nullptr);  // empty element name
    EXPECT_EQ(caches.Cursors.FindOrLoad(ctx, 2), nullptr);   // no name
    EXPECT_EQ(caches.Effects.FindOrLoad(ctx, 2), nullptr);
    // Misses leave no placeholder behind, otherwise the later attempts with another archive could
    // not succeed.
    EXPECT_EQ(caches.Objects.Count(), 0u);

    // A pack without the sections at all.
    ArchiveBuilder empty;
    // An item in an unrelated section makes an archive that opens but has none of the sections the
    // loaders look in.
    empty.AddItem("Strings", "x", std::vector<std::uint8_t>{0, 0, 0, 0});
    empty.WriteFile(resourceDir_ + "Empty.ig");
    TGPResource emptyPack(resourceDir_ + "Empty.ig", FileMode::fmShareDenyNone);
    // The ids asked for below have not been loaded into these caches yet, so each null comes from
    // the archive and not from an earlier result.
    ctx.levelArchive = &emptyPack;
    EXPECT_EQ(caches.Objects.FindOrLoad(ctx, 62), nullptr);
    EXPECT_EQ(caches.Elements.FindOrLoad(ctx, 1), nullptr);
    EXPECT_EQ(caches.Effects.FindOrLoad(ctx, 1), nullptr);
    EXPECT_EQ(caches.Interfaces.FindOrLoadInterface(ctx, 1), nullptr);
    TGPGeneralObjects classes;
    EXPECT_EQ(classes.FindOrLoad(ctx, 62), nullptr);

    // Nothing was remembered: with the real pack the same identifiers load.
    ctx.levelArchive = levelPack_.get();
    EXPECT_NE(caches.Objects.FindOrLoad(ctx, 62), nullptr);
    EXPECT_NE(classes.FindOrLoad(ctx, 62), nullptr);
}

TEST_F(DefinitionLoaders, MalformedEntriesThrowAndNothingIsCached) {
    AnimationCaches caches;
    TGPGeneralObjects classes;
    DefinitionContext ctx = WithArchives();
    EXPECT_THROW(caches.Objects.FindOrLoad(ctx, 63), EReadError);
    // Even slides that were complete ahead of the cut are dropped: the unit is cached whole or not
    // at all.
    EXPECT_EQ(caches.Objects.Count(), 0u);
    EXPECT_THROW(classes.FindOrLoad(ctx, 63), EReadError);
    EXPECT_EQ(classes.Count(), 0u);
}

TEST_F(DefinitionLoaders, ClearingKeepsOnlyTheCursors) {
    AnimationCaches caches;
    DefinitionContext ctx = WithArchives();
    ASSERT_NE(caches.Objects.FindOrLoad(ctx, 62), nullptr);
    ASSERT_NE(caches.Elements.FindOrLoad(ctx, 1), nullptr);
    ASSERT_NE(caches.Effects.FindOrLoad(ctx, 1), nullptr);
    ASSERT_NE(caches.Interfaces.FindOrLoadInterface(ctx, 1), nullptr);
    TOneCursor* arrow = caches.Cursors.FindOrLoad(ctx, 1);
    ASSERT_NE(arrow, nullptr);

    caches.Clear();
    EXPECT_EQ(caches.Objects.Count(), 0u);
    EXPECT_EQ(caches.Elements.Count(), 0u);
    EXPECT_EQ(caches.Effects.Count(), 0u);
    EXPECT_EQ(caches.Interfaces.Count(), 0u);
    EXPECT_EQ(caches.Cursors.Count(), 1u);
    // The cursor is still served from the cache, units are read again.
    EXPECT_EQ(caches.Cursors.FindOrLoad(Nowhere(), 1), arrow);
    EXPECT_THROW(caches.Objects.FindOrLoad(Nowhere(), 62), EFOpenError);
    EXPECT_NE(caches.Objects.FindOrLoad(ctx, 62), nullptr);
}

TEST_F(DefinitionLoaders, TheProcessWideCaches) {
    AnimationCaches& caches = TheAnimationCaches();
    EXPECT_EQ(&caches, &TheAnimationCaches());
    ASSERT_NE(caches.Effects.FindOrLoad(WithArchives(), 1), nullptr);
    ASSERT_NE(caches.Cursors.FindOrLoad(WithArchives(), 4), nullptr);
    ClearAnimationCaches();
    EXPECT_EQ(caches.Effects.Count(), 0u);
    EXPECT_EQ(caches.Cursors.FindOrLoad(Nowhere(), 4)->IDName, 4);
    // ClearAnimationCaches keeps cursors, and these caches are shared by the whole process.
    // Without this line, later tests using them would find cursor 4 already loaded.
    caches.Cursors.Clear();
}

TEST_F(DefinitionLoaders, CachesFindRecordsByTheirStoredIdentifier) {
    // The pack's cursor entry "Arrow" says IDName 99: asked for as 1 it is cached as 99.
    TListAnimateCursor cursors;
    DefinitionContext ctx = WithArchives();
    // Cursors are read from the content archive, so the pack has to take that place for its own
    // "Arrow" entry to be found.
    ctx.contentArchive = levelPack_.get();
    TOneCursor* first = cursors.FindOrLoad(ctx, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->IDName, 99);
    // 99 is beyond the 20 cursor names, yet the record is returned: the cache is searched before
    // the id is checked against the range.
    EXPECT_EQ(cursors.FindOrLoad(Nowhere(), 99), first);
}

TEST_F(DefinitionLoaders, LooseFilesWhenNoArchiveIsOpen) {
    WriteLoose("Ball.ss", UnitEntry(62, "Ball"));
    WriteLoose("STARS.SE", Bytes(ElementSlide()));  // letter case differs from the table's
    WriteLoose("Wait.cr", Bytes(Cursor(4)));
    WriteLoose("Blast.ef", Bytes(Effect(35)));
    WriteLoose("lives.si", Bytes(Panel(120)));
    WriteLoose("Ball.go", Bytes(ClassDef(7)));
    WriteLoose("Fire_Bal.wp", Bytes(Weapon(3)));

    AnimationCaches caches;
    TGPGeneralObjects classes;
    DefinitionContext ctx = LooseFiles();
    ASSERT_NE(caches.Objects.FindOrLoad(ctx, 62), nullptr);
    // Items takes a position in the cache, not an id: unit 62 is the first one loaded and so sits
    // at 0.
    EXPECT_EQ(caches.Objects.Items(0).Slides().Count(), 7u);
    ASSERT_NE(caches.Elements.FindOrLoad(ctx, 1), nullptr);
    ASSERT_NE(caches.Cursors.FindOrLoad(ctx, 4), nullptr);
    ASSERT_NE(caches.Effects.FindOrLoad(ctx, 35), nullptr);
    ASSERT_NE(caches.Interfaces.FindOrLoadInterface(ctx, 120), nullptr);
    TGPGeneralObject* ball = classes.FindOrLoad(ctx, 62);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->Toughness, 7);
    // ClassDef sets no IDClass, so the 62 comes from the id that was asked for.
    EXPECT_EQ(ball->IDClass, 62);
    TGPWeaponStructure w;
    // Weapon 2 is "Fire_Bal". The returned pointer is the caller's own record, so no ownership
    // changes hands.
    EXPECT_EQ(LoadWeaponDefinition(ctx, w, 2), &w);
    EXPECT_EQ(w.TimeOfDelays, 3);

    // A loose file that is not there is the stream's file error (a weapon just has none).
    EXPECT_THROW(caches.Objects.FindOrLoad(ctx, 1), EFOpenError);
    EXPECT_THROW(classes.FindOrLoad(ctx, 1), EFOpenError);
    EXPECT_THROW(caches.Effects.FindOrLoad(ctx, 1), EFOpenError);
    TGPWeaponStructure none;
    EXPECT_EQ(LoadWeaponDefinition(ctx, none, 1), nullptr);
    // A failed load leaves the record as it was, here at its defaults.
    EXPECT_EQ(none, TGPWeaponStructure{});
}

TEST_F(DefinitionLoaders, NamesThatWouldLeaveTheResourceFolderAreMissing) {
    fs::create_directories(dir_ / "outside");
    // These files really exist outside the resource folder. The .go file is exactly what "../Evil"
    // would reach, so null below means that the name was refused and not that a file was absent,
    // which would throw EFOpenError.
    WriteLoose("../outside/Evil.ss", UnitEntry(1, "Evil"));
    WriteLoose("../Evil.go", Bytes(ClassDef(1)));
    // Covers parent steps with either separator, paths from the root, a drive prefix, and a path
    // that enters one folder and then climbs two.
    const char* unsafe[] = {"../Evil", "..\\Evil", "/tmp/Evil", "\\Evil", "C:Evil", "a/../../Evil"};
    DefinitionContext ctx = LooseFiles();
    for (const char* name : unsafe) {
        // ctx sees the new name because its tables refer to units_. The caches are new in each
        // round, as id 1 is reused and a cached record would hide the change.
        units_[0] = name;
        TListAnimateObject cache;
        TGPGeneralObjects classes;
        EXPECT_EQ(cache.FindOrLoad(ctx, 1), nullptr) << name;
        EXPECT_EQ(classes.FindOrLoad(ctx, 1), nullptr) << name;
    }
    // Folders inside the resource folder are fine, with either separator.
    fs::create_directories(dir_ / "Resource" / "Sub");
    WriteLoose("Sub/Ball.go", Bytes(ClassDef(9)));
    // The folder part, like the file name, is matched in any letter case.
    for (const char* name : {"Sub\\Ball", "sub/ball"}) {
        units_[0] = name;
        TGPGeneralObjects classes;
        ASSERT_NE(classes.FindOrLoad(ctx, 1), nullptr) << name;
        EXPECT_EQ(classes.Items(0).Toughness, 9);
    }
}

TEST_F(DefinitionLoaders, ClassDefinitionsPerNation) {
    TGPGeneralObjects bricks;
    TGPGeneralObjects balls;
    DefinitionContext ctx = WithArchives();
    // Two caches given the same id hold separate records, so parsing or changing one does not
    // touch the other.
    TGPGeneralObject* a = bricks.FindOrLoad(ctx, 62);
    TGPGeneralObject* b = balls.FindOrLoad(ctx, 62);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->Toughness, 256);
    EXPECT_EQ(a->AddParamInt4, -1);
    EXPECT_EQ(bricks.FindOrLoad(Nowhere(), 62), a);
    // The weapon list is parsed when an object takes the definition, not when it is loaded.
    EXPECT_EQ(a->SizeWeapon, 0);
    // Parses the text "2\r\n3" inside the cached record itself, so later users of this cache get
    // the parsed list too.
    ParseWeaponList(*a);
    EXPECT_EQ(a->SizeWeapon, 2);
    EXPECT_EQ(a->WeaponAt(1), 3);
    ASSERT_NE(bricks.FindOrLoad(ctx, 1), nullptr);
    // Records stay in the order they were loaded: unit 62 at 0, then unit 1 at 1.
    EXPECT_EQ(bricks.Items(1).Toughness, 5);
    bricks.Clear();
    EXPECT_EQ(bricks.Count(), 0u);
}

TEST_F(DefinitionLoaders, WeaponDefinitionsNeverThrow) {
    DefinitionContext ctx = WithArchives();
    TGPWeaponStructure w;
    EXPECT_EQ(LoadWeaponDefinition(ctx, w, 2), &w);
    EXPECT_EQ(w, Weapon(10));

    // A broken stored definition leaves the weapon as it was.
    TGPWeaponStructure kept = Weapon(44);
    // Weapon 3 is the broken entry; the error becomes null, and nothing half-read reaches the
    // caller's record.
    EXPECT_EQ(LoadWeaponDefinition(ctx, kept, 3), nullptr);
    EXPECT_EQ(kept, Weapon(44));
    // Missing entry.
    EXPECT_EQ(LoadWeaponDefinition(ctx, kept, 8), nullptr);
}

TEST_F(DefinitionLoaders, NamesFromThePictureNameTables) {
    PixSetNames names;
    // The first argument picks the table: here 1 is for units, 3 for cursors and 5 for interfaces.
    names.SetName(1, 62, "Ball");
    names.SetName(3, 4, "Wait");
    names.SetName(5, 120, "Lives");
    DefinitionContext ctx = WithArchives();
    ctx.names = ClassNameTablesOf(names);
    AnimationCaches caches;
    ASSERT_NE(caches.Objects.FindOrLoad(ctx, 62), nullptr);
    ASSERT_NE(caches.Cursors.FindOrLoad(ctx, 4), nullptr);
    ASSERT_NE(caches.Interfaces.FindOrLoadInterface(ctx, 120), nullptr);
    // The pack does hold an entry for "Paddle", but these tables give unit 1 no name, so it cannot
    // be reached.
    EXPECT_EQ(caches.Objects.FindOrLoad(ctx, 1), nullptr);
}

TEST_F(DefinitionLoaders, IndexedGettersReportTheBadIndex) {
    TListAnimateObject cache;
    ASSERT_NE(cache.FindOrLoad(WithArchives(), 62), nullptr);
    // A plain EXPECT_THROW would not show the message, which has to carry the index that was asked
    // for. FAIL covers the case where nothing is thrown.
    try {
        cache.Items(1);
        FAIL();
    } catch (const EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (1)");
    }
    EXPECT_THROW(cache.Items(-1), EListError);
    // A unit has seven slides, so 6 is the last valid index and 7 the first bad one.
    EXPECT_THROW(cache.Items(0).Slides().Items(7), EListError);
    TGPGeneralObjects classes;
    EXPECT_THROW(classes.Items(0), EListError);
}

}  // namespace
}  // namespace zorbrix
