/*
 * Checks key names and refused keys, the rule that two actions cannot share a key, the handling of
 * loaded sound settings, and the loading and writing back of the configuration records. The first
 * groups call plain functions on values or on a default key table. The configuration tests build
 * an archive, change or damage it, write it to a temporary folder and load it through a store. A
 * store saves only after it has loaded records, so the write-back tests load and save with the
 * same store. Records that could not be used show in the Defaulted list and in the log.
 */
#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "game/options/configuration.h"
#include "game/options/key_names.h"
#include "game/startup/program_log.h"
#include "options_fixtures.h"
#include "platform/system/temp_folder.h"

namespace zorbrix {
namespace {

using test::ConfigArchive;
using test::ReadText;
using Save = TConfigurationStore::SaveResult;

TEST(KeyNames, BothWays) {
    struct Case {
        std::int32_t code;
        const char* name;
    };
    // Digits and letters have their character codes, 48 for "0" and 65 for "A". The function keys
    // run on from 112, so F5 is 112 + 4 = 116 and F15 is 126.
    const Case cases[] = {
        {16, "Shift"}, {17, "Ctrl"}, {18, "Alt"},   {19, "Pause"}, {27, "Esc"},    {32, "Space"},
        {37, "Left"},  {38, "Up"},   {39, "Right"}, {40, "Down"},  {46, "Delete"}, {48, "0"},
        {57, "9"},     {65, "A"},    {90, "Z"},     {106, "*"},    {107, "+"},     {109, "-"},
        {110, "."},    {111, "/"},   {112, "F1"},   {116, "F5"},   {126, "F15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeyName(c.code), c.name) << c.code;
        EXPECT_EQ(KeyCode(c.name), c.code) << c.name;
    }
    // Several of these lie just outside a named run: 47 and 58 around the digits, 64 and 91 around
    // the letters, 127 after F15.
    for (std::int32_t code : {0, 13, 33, 47, 58, 64, 91, 105, 108, 127, 200, -1, 100000}) {
        EXPECT_EQ(KeyName(code), "") << code;
    }
    EXPECT_EQ(KeyCode(""), -1);
    EXPECT_EQ(KeyCode("Enter"), -1);
    // Names are matched with their case: "Up" is 38, "up" is nothing.
    EXPECT_EQ(KeyCode("up"), -1);
    EXPECT_EQ(KeyCode("F16"), -1);
}

TEST(KeyNames, RefusedCodes) {
    for (std::int32_t code :
         {1, 9, 15, 20, 31, 33, 36, 45, 47, 91, 93, 96, 105, 144, 145, 186, 192, 219, 222}) {
        EXPECT_TRUE(IsRefusedKey(code)) << code;
    }
    // Passing here does not make a key assignable: AssignKey still refuses 27 (Esc), and it
    // answers NoName for 0.
    for (std::int32_t code : {0, 8, 13, 27, 16, 19, 32, 37, 48, 65, 106, 112, 146, 223, 224, 300}) {
        EXPECT_FALSE(IsRefusedKey(code)) << code;
    }
}

TEST(KeyAssignment, TwoActionsCannotShareAKey) {
    struct Case {
        const char* name;
        std::size_t state;
        std::int32_t code;
        TKeyAssignResult expected;
        // Read only in the Conflict rows; the 0 in the other rows is a filler.
        std::size_t conflict;
    };
    // In the default table 38 belongs to up, 32 to fire, 119 (F8, 112 + 7) to options and P to
    // state 6. State 6 takes no new key, as the last row shows, yet its own key still blocks the
    // other states.
    const Case cases[] = {
        {"a free letter", kStateLeft, 'A', TKeyAssignResult::Assigned, 0},
        {"the state's own key again", kStateUp, 38, TKeyAssignResult::Assigned, 0},
        {"another movement key", kStateLeft, 38, TKeyAssignResult::Conflict, kStateUp},
        {"the fire key for the charged shot", kStateChargedShot, 32, TKeyAssignResult::Conflict, kStateFire},
        {"the options key F8", kStateFire, 119, TKeyAssignResult::Conflict, kStateOptions},
        {"the pause key P", kStateFire, 'P', TKeyAssignResult::Conflict, 6},
        {"the quit key Esc", kStateDown, 27, TKeyAssignResult::Refused, 0},
        {"F5, free", kStateDown, 116, TKeyAssignResult::Assigned, 0},
        {"the numeric pad star", kStateRight, 106, TKeyAssignResult::Assigned, 0},
        {"a key without a name", kStateUp, 0, TKeyAssignResult::NoName, 0},
        {"a key without a name above 223", kStateUp, 230, TKeyAssignResult::NoName, 0},
        {"Page Up is refused", kStateUp, 33, TKeyAssignResult::Refused, 0},
        {"not a grid row", 6, 'Q', TKeyAssignResult::Refused, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row starts from the defaults, so no row depends on what an earlier one assigned.
        TKeyAssignTable table = TKeyAssignTable::Defaults();
        const TKeyAssignTable before = table;
        std::size_t conflict = 99;
        EXPECT_EQ(AssignKey(table, c.state, c.code, &conflict), c.expected);
        if (c.expected == TKeyAssignResult::Assigned) {
            EXPECT_EQ(table.FirstKey(c.state), c.code);
        } else {
            // Compares the whole table, so a failed assignment may not have touched another
            // state's keys either.
            EXPECT_EQ(table, before);
        }
        if (c.expected == TKeyAssignResult::Conflict) {
            EXPECT_EQ(conflict, c.conflict);
            // Asked on the untouched table, the search must name the same state that AssignKey
            // reported.
            EXPECT_EQ(FindKeyConflict(before, c.state, c.code), c.conflict);
        }
    }
    // Codes that are no key never conflict, even when stored twice.
    TKeyAssignTable table = TKeyAssignTable::Defaults();
    table.Codes[0][0] = -1;
    table.Codes[1][0] = -1;
    EXPECT_EQ(FindKeyConflict(table, 0, -1), std::nullopt);
    EXPECT_FALSE(IsKeyCode(-1));
    EXPECT_FALSE(IsKeyCode(256));
}

TEST(SoundSettings, LoadedVolumeAndVersion) {
    EXPECT_EQ(LoadedSoundVolume(-200), -200);
    EXPECT_EQ(LoadedSoundVolume(0), 0);
    EXPECT_EQ(LoadedSoundVolume(-20000), -20000);
    // A volume outside -20000 to 0 becomes -1000 and is not moved to the nearest limit: 1 does not
    // turn into 0.
    EXPECT_EQ(LoadedSoundVolume(1), -1000);
    EXPECT_EQ(LoadedSoundVolume(-20001), -1000);
    EXPECT_TRUE(WaveEnabledFromVersion("4.09"));
    EXPECT_TRUE(WaveEnabledFromVersion("9"));
    EXPECT_FALSE(WaveEnabledFromVersion("3.2"));
    EXPECT_TRUE(WaveEnabledFromVersion(""));
    // A text without a number leaves wave sound on, unlike the low version 3.2.
    EXPECT_TRUE(WaveEnabledFromVersion("SDL"));
}

class ConfigurationTest : public ::testing::Test {
protected:
    // The archive is open only during this call, while the store stays with the test, so a later
    // SaveConfiguration builds on what this load found.
    TConfigurationStore::LoadResult Load(const std::filesystem::path& path) {
        TGPResource archive(path.string(), FileMode::fmOpenRead);
        return store.LoadConfiguration(archive, &log);
    }

    // Has to stand before the log: members are built in this order, and the log takes the folder's
    // path.
    test::TempFolder folder;
    ProgramLog log{folder.Path()};
    TConfigurationStore store;
};

TEST_F(ConfigurationTest, WithoutCfgNothingIsLoadedOrWritten) {
    const auto path = folder / "content.gpr";
    // Built by hand because ConfigArchive adds the configuration section every time it writes.
    ArchiveBuilder b;
    b.AddSection("Strings");
    b.AddItem("Strings", "Title", std::vector<std::uint8_t>{1, 2, 3});
    b.WriteFile(path.string());
    const auto r = Load(path);
    EXPECT_FALSE(r.Present);
    EXPECT_EQ(r.Config, TConfiguration{});
    std::string error;
    EXPECT_EQ(store.SaveConfiguration(path, r.Config, &error), Save::NotLoaded);
    EXPECT_FALSE(error.empty());
}

TEST_F(ConfigurationTest, DefaultsOfAMissingOptionsRecord) {
    const auto path = folder / "content.gpr";
    ConfigArchive archive;
    archive.Drop(kGameOptionsItem);
    archive.Write(path);
    const auto r = Load(path);
    // One missing record does not make the configuration absent; only that record falls back to
    // its defaults.
    EXPECT_TRUE(r.Present);
    EXPECT_TRUE(r.Config.Options.MouseControl);
    EXPECT_FALSE(r.Config.Options.JoystickEnabled);
    EXPECT_TRUE(r.Config.Options.SoundOn);
    EXPECT_EQ(r.Config.Options.SoundVolume, -200);
    EXPECT_TRUE(r.Config.Options.MusicOn);
    EXPECT_EQ(r.Config.Options.MusicVolume, 26106);
    // The list gives the item's name alone, the log puts the section before it.
    EXPECT_EQ(r.Defaulted, std::vector<std::string>{"GPCfg"});
    EXPECT_NE(ReadText(log.Path()).find("Cfg/GPCfg: the record is missing, defaults used"),
              std::string::npos);
}

TEST_F(ConfigurationTest, ADamagedRecordGivesItsDefaultsAndALogLineOnly) {
    TKeyAssignTable keys = TKeyAssignTable::Defaults();
    // Differs from the default, as does the music volume 1234 below, so a record that really came
    // from the archive can be told from a defaulted one.
    keys.Codes[kStateLeft][0] = 'A';
    struct Case {
        const char* name;
        // A plain function pointer is enough as long as the lambdas in the table capture nothing.
        void (*damage)(ConfigArchive&);
        const char* item;
        const char* logged;
    };
    // An item is a 24-byte header followed by the record's body. Offset 30 is therefore byte 6 of
    // the options body, offset 27 is byte 3 of the mouse record, and offset 0 lies in the header.
    // The cut stream header is an item of its own that the other records depend on.
    const Case cases[] = {
        {"bad checksum", [](ConfigArchive& a) { a.Item(kGameOptionsItem)[30] ^= 0xFF; }, "GPCfg", "damaged"},
        {"short body", [](ConfigArchive& a) { a.Item(kGameOptionsItem).resize(24 + 39); }, "GPCfg",
         "damaged"},
        {"bad header size", [](ConfigArchive& a) { a.Item(kGameOptionsItem)[0] = 23; }, "GPCfg", "damaged"},
        {"cut stream header", [](ConfigArchive& a) { a.Item(kConfigStreamItem).resize(3); }, "GPCfg",
         "damaged"},
        {"mouse record", [](ConfigArchive& a) { a.Item(kKeyChangeMouseItem)[27] ^= 1; }, "KeyChange_Mouse",
         "damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        // A log for each case, so that a line written in an earlier case cannot satisfy the search
        // at the end.
        ProgramLog caseLog(dir.Path());
        ConfigArchive archive;
        TGameOptions options;
        options.MusicVolume = 1234;
        archive.SetOptions(options);
        archive.SetKeys(keys);
        // Comes after both setters, which would otherwise write a whole record over the damage.
        c.damage(archive);
        archive.Write(dir / "content.gpr");
        TGPResource opened((dir / "content.gpr").string(), FileMode::fmOpenRead);
        TConfigurationStore s;
        const auto r = s.LoadConfiguration(opened, &caseLog);
        const bool optionsDamaged = std::string_view(c.item) == "GPCfg";
        if (std::string_view(c.name) == "cut stream header") {
            // Every record is read after the stream header: all four get their defaults.
            EXPECT_EQ(r.Defaulted.size(), 4u);
            EXPECT_EQ(r.Config, TConfiguration{});
            continue;
        }
        EXPECT_EQ(r.Defaulted, std::vector<std::string>{c.item});
        // Only damaged options fall back to 26106; with the mouse record damaged, the stored 1234
        // comes through.
        EXPECT_EQ(r.Config.Options.MusicVolume, optionsDamaged ? 26106 : 1234);
        EXPECT_EQ(r.Config.Keys, keys);  // the records after a damaged one still load
        EXPECT_NE(ReadText(caseLog.Path()).find(std::string("Cfg/") + c.item + ": the record is " + c.logged),
                  std::string::npos);
    }
}

TEST_F(ConfigurationTest, AKeyTableWithoutF8ForOptionsIsReplacedWhole) {
    TKeyAssignTable keys = TKeyAssignTable::Defaults();
    keys.Codes[kStateLeft][0] = 'A';
    // 118 is F7 (112 + 6). This one wrong key costs the whole table, so the valid A for left is
    // lost with it.
    keys.Codes[kStateOptions][0] = 118;
    ConfigArchive archive;
    archive.SetKeys(keys);
    const auto path = folder / "content.gpr";
    archive.Write(path);
    const auto r = Load(path);
    EXPECT_EQ(r.Config.Keys, TKeyAssignTable::Defaults());
    EXPECT_NE(ReadText(log.Path()).find("Cfg/KeyAssignList: the options key is not F8"), std::string::npos);
}

TEST_F(ConfigurationTest, WriteBackRoundTripAndItemsOfAnotherSizeAreSkipped) {
    const auto path = folder / "content.gpr";
    ConfigArchive archive;
    archive.Item(kKeyChangeJoystickItem).resize(24 + 20);  // not a 36-byte record: never rewritten
    archive.Write(path);
    const std::vector<std::uint8_t> pictures = archive.Item("Picture", "Strings");
    auto loaded = Load(path);
    loaded.Config.Options.MusicVolume = 4000;
    loaded.Config.Options.MouseControl = false;
    ASSERT_EQ(AssignKey(loaded.Config.Keys, kStateFire, 'X'), TKeyAssignResult::Assigned);
    // This change cannot be stored, because the item in the archive has the wrong size. The save
    // still reports Written, and the reload below gives the defaults for this record.
    loaded.Config.JoystickChange.Bytes[0] = 9;
    std::string error;
    ASSERT_EQ(store.SaveConfiguration(path, loaded.Config, &error), Save::Written) << error;
    // The temporary copy has taken the archive's place, so none may be left beside it.
    EXPECT_FALSE(std::filesystem::exists(TConfigurationStore::TemporaryPath(path)));

    TGPResource reread(path.string(), FileMode::fmOpenRead);
    EXPECT_EQ(reread.Damage(), "");
    // A fresh store, so that the values compared come from the file and not from the store that
    // saved them.
    TConfigurationStore again;
    const auto r = again.LoadConfiguration(reread, nullptr);
    EXPECT_EQ(r.Config.Options, loaded.Config.Options);
    EXPECT_EQ(r.Config.Keys.FirstKey(kStateFire), 'X');
    EXPECT_EQ(r.Config.JoystickChange, TKeyChange{});  // still the damaged item: defaults
    EXPECT_EQ(r.Defaulted, std::vector<std::string>{"KeyChange_Joystick"});
    std::vector<std::uint8_t> bytes(pictures.size());
    ASSERT_TRUE(reread.ReadBuffer("Strings", "Picture", bytes));
    EXPECT_EQ(bytes, pictures);  // the rest of the archive is untouched
}

TEST_F(ConfigurationTest, AnArchiveThatCannotBeWrittenIsLeftAlone) {
    const auto path = folder / "content.gpr";
    ConfigArchive().Write(path);
    // A good load first: the failures below then come from the target files and not from a store
    // without records.
    const auto r = Load(path);
    std::string error;
    EXPECT_EQ(store.SaveConfiguration(folder / "missing.gpr", r.Config, &error), Save::NotWritable);
    EXPECT_FALSE(error.empty());
    test::WriteBytes(folder / "junk.gpr", {1, 2, 3});
    // No error text is asked for here; a failing save has to do without the pointer.
    EXPECT_EQ(store.SaveConfiguration(folder / "junk.gpr", r.Config), Save::NotWritable);
    // Three bytes are no archive, and the failed save must leave them as they were.
    EXPECT_EQ(test::FileBytes(folder / "junk.gpr"), (std::vector<std::uint8_t>{1, 2, 3}));
}

}  // namespace
}  // namespace zorbrix
