// The internet options dialog answered from scripted input: the switches and their enable rule,
// the archive list of the resource folder and its preview, and what OK and Cancel keep.

#include "game/app/option_dialog.h"

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "platform/graphics/bmp.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix {
namespace {

using platform::InputEvent;
namespace vk = platform::vk;

// Scripted events use the coordinates of an 800 by 600 screen with the dialog centred on it, while
// a control's Place is relative to the dialog. ClickAt adds this origin to get from one to the
// other.
constexpr int kOriginX = (800 - kOptionDialogWidth) / 2;
constexpr int kOriginY = (600 - kOptionDialogHeight) / 2;
constexpr std::uint32_t kPreviewColour = 0x00FF00;

// Builds the program's archive in memory. Without the background the OK picture is still there, so
// the last test differs from the others in one missing item only.
std::unique_ptr<TGPResource> Content(bool background = true) {
    ArchiveBuilder b;
    if (background) {
        b.AddItem(
            "BMP", "Arc_Option_Win",
            platform::encodeBmp(platform::makeImage(kOptionDialogWidth, kOptionDialogHeight, 0xC0C0C0)));
    }
    b.AddItem("BMP", "Win_Option_Ok", platform::encodeBmp(platform::makeImage(90, 28, 0x00A000)));
    return std::make_unique<TGPResource>("content.bif", b.Build());
}

// Without a preview the file is still a well-formed archive holding one unrelated item, so a blank
// preview comes from the missing picture and not from an unreadable file.
void WriteArchive(const std::filesystem::path& file, bool preview) {
    ArchiveBuilder b;
    if (preview) {
        b.AddItem("BMP", "PreViewBif", platform::encodeBmp(platform::makeImage(160, 120, kPreviewColour)));
    } else {
        b.AddItem("Strings", "Nothing", std::vector<std::uint8_t>{'x'});
    }
    const std::vector<std::uint8_t> bytes = b.Build();
    std::ofstream out(file, std::ios::binary);
    // The stream flushes and closes when the function returns, so the file is complete before a
    // dialog looks at it.
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class OptionDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name keeps the folders of different tests apart, and clearing the folder
        // first drops what an interrupted run left behind.
        root = std::filesystem::temp_directory_path() /
               ("option_dialog_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        resource = root / "Resource";
        // A folder with an archive's name, which the list must skip. This call also creates root
        // and Resource, so it has to come before the files are written.
        std::filesystem::create_directories(resource / "Sub.bif");
        WriteArchive(resource / "Demo2.bif", true);
        WriteArchive(resource / "Other.bif", false);
        std::ofstream(resource / "notes.txt") << "not an archive";
        // A good archive with a preview, one level above the listed folder: if the dialog followed
        // "../Outside.bif", a picture would appear.
        WriteArchive(root / "Outside.bif", true);
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // The hooks capture the fixture, so they must not outlive it. Every set made here takes from
    // the same script and appends to the same cursor records, which therefore add up over several
    // Show calls in one test.
    MessageWindowHooks Hooks() {
        MessageWindowHooks hooks;
        hooks.Headless = true;
        // Each call hands over one batch. An empty batch still returns true, a turn without input;
        // false means the script has run out, which the dialog answers with kModalCancel.
        hooks.NextScriptedInput = [this](std::vector<InputEvent>& events) {
            if (script.empty()) {
                return false;
            }
            events = script.front();
            script.pop_front();
            return true;
        };
        hooks.SetSystemCursorVisible = [this](bool v) { systemCursor.push_back(v); };
        hooks.SuspendGameCursor = [this](bool s) { gameCursor.push_back(s); };
        return hooks;
    }

    // Changes options in place on OK. The archive is read from content at the moment of the call,
    // so a test can replace it beforehand.
    int Show(ProjectOptions& options) {
        return ShowOptionsDialog(*content, OptionDialogTexts{"T", "Auto", "Top", "Up", "Net", "List"},
                                 options, Hooks(), resource, [this] { ++archiveMessages; });
    }

    std::filesystem::path root;
    std::filesystem::path resource;
    std::unique_ptr<TGPResource> content = Content();
    std::deque<std::vector<InputEvent>> script;
    std::vector<bool> systemCursor;
    std::vector<bool> gameCursor;
    int archiveMessages = 0;
};

// The move comes first because the button events carry no position. dy picks a row in the list: a
// row's index times kArchiveListItemHeight, plus 3, lands just inside that row.
std::vector<InputEvent> ClickAt(const platform::Rect& place, int dy = 2) {
    return {InputEvent::MouseMove(kOriginX + place.left + 2, kOriginY + place.top + dy),
            InputEvent::MouseButton(true, platform::MouseButton::Left),
            InputEvent::MouseButton(false, platform::MouseButton::Left)};
}

std::vector<InputEvent> Key(int code) {
    return {InputEvent::KeyDown(code, 0, static_cast<std::uint32_t>(code)), InputEvent::KeyUp(code)};
}

TEST_F(OptionDialogTest, ListsOnlyPlainArchivesOfTheFolder) {
    TGlg_DrawOption dialog(Hooks(), resource);
    std::vector<std::string> items = dialog.Items;
    // The order of the list is not part of the rule tested here, so it is sorted before comparing.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, (std::vector<std::string>{"Demo2.bif", "Other.bif"}));
}

TEST_F(OptionDialogTest, PreviewOfTheSelectedArchiveAndBlankOtherwise) {
    TGlg_DrawOption dialog(Hooks(), resource);
    dialog.SelectArchive("Demo2.bif");
    ASSERT_FALSE(dialog.Preview.empty());
    EXPECT_EQ(dialog.Preview.width, 160);
    EXPECT_GE(dialog.ItemIndex, 0);
    EXPECT_EQ(dialog.Items[static_cast<std::size_t>(dialog.ItemIndex)], "Demo2.bif");
    // Coming after Demo2.bif, this also shows that the earlier picture is dropped and does not
    // linger.
    dialog.SelectArchive("Other.bif");  // no preview picture in it
    EXPECT_TRUE(dialog.Preview.empty());
    EXPECT_EQ(dialog.Selection, "Other.bif");
    // A stored name that leads out of the folder is kept as the choice but never opened.
    for (const char* name : {"../Outside.bif", "Missing.bif", "Sub.bif"}) {
        dialog.SelectArchive(name);
        EXPECT_TRUE(dialog.Preview.empty()) << name;
        EXPECT_EQ(dialog.Selection, name);
    }
}

TEST_F(OptionDialogTest, TheFirstSwitchEnablesTheOtherTwoAndKeepsTheirMarks) {
    ProjectOptions options;
    options.Bif = "Demo2.bif";
    options.InternetEnabled = true;
    options.InsertTopList = true;
    options.AutoUpdate = true;
    // Never shown; it only supplies the places of the controls to click.
    TGlg_DrawOption probe(Hooks(), resource);
    // Unticking the first switch disables the others; a click on a disabled box does nothing.
    script = {ClickAt(probe.CB_AutoCheck.Place), ClickAt(probe.CB_Top.Place), ClickAt(probe.CB_UpData.Place),
              Key(vk::Return)};
    EXPECT_EQ(Show(options), kModalOk);
    EXPECT_FALSE(options.InternetEnabled);
    EXPECT_TRUE(options.InsertTopList);
    EXPECT_TRUE(options.AutoUpdate);
    EXPECT_EQ(archiveMessages, 0);
    // One pair for one dialog: switched on when it opens and off when it closes. Checked before
    // the second Show, which would append another pair.
    EXPECT_EQ(systemCursor, (std::vector<bool>{true, false}));
    EXPECT_EQ(gameCursor, (std::vector<bool>{true, false}));

    // Ticked again, the other two answer clicks.
    script = {ClickAt(probe.CB_AutoCheck.Place), ClickAt(probe.CB_Top.Place), Key(vk::Return)};
    // The options carry over from the first answer: the first switch goes from off to on, the
    // second from on to off, and the third, not clicked, stays on.
    EXPECT_EQ(Show(options), kModalOk);
    EXPECT_TRUE(options.InternetEnabled);
    EXPECT_FALSE(options.InsertTopList);
    EXPECT_TRUE(options.AutoUpdate);
}

TEST_F(OptionDialogTest, OkStoresTheChoiceAndItHoldsAfterARestart) {
    TVSFillFileInfo version;
    version.CompanyName = "Maker";
    version.ProductName = "Zorbrix";
    ProgramLog log(root);
    ProjectOptions options;
    {
        // The registry is closed at the end of each block, so the next one opened on the same
        // folder has to read what was stored there, as after a restart.
        platform::Registry registry(root / "registry");
        options = LoadOptionsProject(registry, version, log);
    }
    options.Bif = "Demo2.bif";
    TGlg_DrawOption probe(Hooks(), resource);
    std::vector<std::string> items = probe.Items;
    // The row of Other.bif depends on the listing order, so it is looked up; at index 1 the click
    // falls 3 pixels into the second row.
    const auto other = std::find(items.begin(), items.end(), "Other.bif") - items.begin();
    // The first switch starts off and must be ticked before CB_UpData, which would otherwise be
    // disabled and ignore its click.
    script = {ClickAt(probe.CB_AutoCheck.Place), ClickAt(probe.CB_UpData.Place),
              ClickAt(probe.ListBoxBif.Place, static_cast<int>(other) * kArchiveListItemHeight + 3),
              ClickAt(probe.DB_Ok.Place)};
    EXPECT_EQ(Show(options), kModalOk);
    EXPECT_EQ(archiveMessages, 1);
    {
        platform::Registry registry(root / "registry");
        SaveOptionsProject(registry, version, options, "419", log);
    }
    platform::Registry registry(root / "registry");
    const ProjectOptions again = LoadOptionsProject(registry, version, log);
    EXPECT_EQ(again.Bif, "Other.bif");
    EXPECT_TRUE(again.InternetEnabled);
    EXPECT_FALSE(again.InsertTopList);
    EXPECT_TRUE(again.AutoUpdate);

    // OK with the same archive shows no message.
    script = {Key(vk::Return)};
    // Show writes to its options, so it gets a copy of the constant record.
    ProjectOptions same = again;
    EXPECT_EQ(Show(same), kModalOk);
    EXPECT_EQ(archiveMessages, 1);
}

TEST_F(OptionDialogTest, CancelOrNoAnswerChangesNothing) {
    ProjectOptions options;
    options.Bif = "Demo2.bif";
    TGlg_DrawOption probe(Hooks(), resource);
    const auto before =
        std::tuple{options.Bif, options.InternetEnabled, options.InsertTopList, options.AutoUpdate};
    for (const bool escape : {true, false}) {
        script = {ClickAt(probe.CB_AutoCheck.Place), ClickAt(probe.ListBoxBif.Place, 3)};
        // The second pass adds an empty batch and then lets the script run out, so the dialog ends
        // without any answer.
        script.push_back(escape ? Key(vk::Escape) : std::vector<InputEvent>{});
        if (escape) {
            // Had Escape not closed the dialog, this Enter would confirm it and the result would
            // be kModalOk.
            script.push_back(Key(vk::Return));  // never reached
        }
        EXPECT_EQ(Show(options), kModalCancel);
        EXPECT_EQ(before, (std::tuple{options.Bif, options.InternetEnabled, options.InsertTopList,
                                      options.AutoUpdate}));
    }
    EXPECT_EQ(archiveMessages, 0);
}

TEST_F(OptionDialogTest, WithoutItsBackgroundTheDialogIsNotShown) {
    content = Content(false);
    ProjectOptions options;
    script = {Key(vk::Return)};
    EXPECT_EQ(Show(options), kModalNone);
    // The Enter is still waiting, so the dialog gave up before reading any input.
    EXPECT_EQ(script.size(), 1U);
    // The system cursor is still shown and hidden again as a pair, while the game cursor is never
    // touched.
    EXPECT_EQ(systemCursor, (std::vector<bool>{true, false}));
    EXPECT_TRUE(gameCursor.empty());
}

}  // namespace
}  // namespace zorbrix
