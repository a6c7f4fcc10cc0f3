/*
 * Drives buttons, check boxes, track bars, edits, grids and labels through a GuiWorld and checks
 * their state, their handlers and the pixels they draw. Pictures have separate colour ranges, so
 * one pixel tells which picture and pattern was drawn there. A test adds widgets to a hidden form,
 * shows it, sets pointer, mouse button and clock, and then runs a frame, because the widgets react
 * to the mouse during the frame. The grid fixture puts a grid and its in-place edit on the same
 * form.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gp_controls.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_grid.h"
#include "gui/gp_label.h"
#include "platform/video/virtual_keys.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

namespace vk = platform::vk;
using testing::GuiWorld;

// A shown full-screen form "Panel" at (0, 0) with whatever the test puts on it.
struct ControlsTest : ::testing::Test {
    ControlsTest() {
        // The last argument shifts a picture's colours: Strip uses 0 to 11, Back 20 and the grid's
        // Head 30 to 45, so the ranges don't overlap.
        world.AddPicture("Back", 800, 600, 1, 20);
        world.AddPicture("Strip", 40, 20, 12);
        form = &CreateWidget<TGPForm>(world.kernel.get());
        form->SetName("Panel");
        form->PatternWidth = 800;
        form->PatternHeight = 600;
        form->Paint = "Back";
        form->Visible = false;
    }
    // Positions are relative to the form, which lies at (0, 0), so they are screen positions too.
    // The size matches one Strip pattern.
    template <class W>
    W& Add(const std::string& name, std::int32_t left, std::int32_t top) {
        auto& w = CreateWidget<W>(form);
        w.SetName(name);
        w.Left = left;
        w.Top = top;
        w.PatternWidth = 40;
        w.PatternHeight = 20;
        w.Paint = "Strip";
        w.Enabled = true;
        return w;
    }
    void Show() {
        world.kernel->ShowForm("Panel", nullptr);
        // ShowForm leaves work in the command queue; a test must not rely on the shown form before
        // this has run.
        world.kernel->RunCommands();
    }
    // Sets the state only; widgets notice it in the next Frame.
    void Press(bool down) { world.mouse->down = down; }
    // The key is a local copy here. A test that wants to see what KeyDown leaves in it must pass
    // its own variable.
    void Key(std::int32_t key, std::uint32_t shift = 0) { world.kernel->KeyDown(nullptr, key, shift); }

    GuiWorld world;
    TGPForm* form = nullptr;
};

TEST_F(ControlsTest, AButtonShowsItsStateAndReportsEveryFrameItIsHeld) {
    TGPButton& button = Add<TGPButton>("Ok", 100, 100);
    int downs = 0;
    button.OnGPMouseDown = [&](TGPStructure&) { ++downs; };
    Show();
    // Expected patterns: 2 at rest, 1 under the pointer, 3 held, 0 disabled. The last row keeps
    // pointer and mouse button in place, so it shows that disabled outranks held.
    const struct {
        std::int32_t x;
        bool down;
        bool enabled;
        std::int32_t pattern;
    } frames[] = {
        {10, false, true, 2}, {110, false, true, 1}, {110, true, true, 3},
        {110, true, true, 3}, {110, true, false, 0},
    };
    for (const auto& f : frames) {
        // The button spans x 100 to 139, so 10 misses it and 110 hits it.
        world.PointAt(f.x, 105);
        Press(f.down);
        button.Enabled = f.enabled;
        world.Frame();
        EXPECT_EQ(button.PatternIndex, f.pattern) << f.x << f.down << f.enabled;
        EXPECT_EQ(world.Pixel(101, 101), GuiWorld::PatternColour(f.pattern));
    }
    // The two enabled frames with the mouse down report once each; the disabled one adds nothing.
    EXPECT_EQ(downs, 2);
}

TEST_F(ControlsTest, HoldingACheckBoxTogglesAtOnceAndEvery600Ms) {
    TGPCheckBox& box = Add<TGPCheckBox>("Sound", 100, 100);
    int clicks = 0;
    box.OnGPClick = [&](TGPStructure&) { ++clicks; };
    Show();
    world.PointAt(110, 110);
    Press(true);
    world.Frame();
    EXPECT_TRUE(box.Checked);
    EXPECT_EQ(box.PatternIndex, 3);
    // The wait must be exceeded, not just reached: at 600 ms the box is still checked, at 601 it
    // flips back.
    world.Advance(600);
    world.Frame();
    EXPECT_TRUE(box.Checked);
    world.Advance(1);
    world.Frame();
    EXPECT_FALSE(box.Checked);
    EXPECT_EQ(clicks, 2);
    Press(false);
    world.PointAt(10, 10);
    world.Frame();
    EXPECT_EQ(box.PatternIndex, 2);
}

TEST_F(ControlsTest, ATrackBarStepsTowardsTheHalfClickedAndStopsAtItsBounds) {
    TGPTrackBar& bar = Add<TGPTrackBar>("Volume", 100, 100);
    bar.Width = 200;
    bar.Height = 20;
    bar.Min = 0;
    bar.Max = 10;
    bar.Value = 5;
    int clicks = 0;
    bar.OnGPClick = [&](TGPStructure&) { ++clicks; };
    Show();
    Press(true);
    // The bar runs from x 100 to 300, which puts its middle at 200. That point belongs to the
    // lower half and 201 to the upper.
    world.PointAt(200, 110);  // exactly the middle: decreases
    world.Frame();
    EXPECT_EQ(bar.Value, 4);
    // Holding the lower half turns the first segment to pattern 8; at rest it is 4, as the
    // two-segment test shows.
    EXPECT_EQ(world.Pixel(101, 101), GuiWorld::PatternColour(8));
    // A held bar steps again only after more than 300 ms, so 300 changes nothing and the extra
    // millisecond below does.
    world.Advance(300);
    world.Frame();
    EXPECT_EQ(bar.Value, 4);
    world.Advance(1);
    world.PointAt(201, 110);
    world.Frame();
    EXPECT_EQ(bar.Value, 5);
    EXPECT_EQ(world.Pixel(100 + 3 * 40 + 1, 101), GuiWorld::PatternColour(9));
    bar.Value = 10;
    world.Advance(301);
    world.Frame();
    EXPECT_EQ(bar.Value, 10);
    // A step stopped at Max still counts as a click: 5 to 4, 4 to 5, and 10 kept at 10 make three.
    EXPECT_EQ(clicks, 3);

    // Equal bounds never move the value.
    bar.Min = bar.Max = 3;
    bar.Value = 3;
    world.Advance(301);
    world.Frame();
    EXPECT_EQ(bar.Value, 3);
    // Unlike the step stopped at Max, a frame with equal bounds reports no click.
    EXPECT_EQ(clicks, 3);
}

TEST_F(ControlsTest, ATrackBarTwoSegmentsWideDrawsBothCapsAndTheThumb) {
    TGPTrackBar& bar = Add<TGPTrackBar>("Short", 100, 100);
    bar.Width = 80;
    bar.Height = 20;
    bar.Min = 0;
    bar.Max = 10;
    bar.Value = 10;
    Show();
    world.PointAt(0, 0);
    world.Frame();
    // The thumb starts at 100 + 80 - 80 - 20 = 80 and ends at 119, so x 125 shows the left cap
    // beside it.
    EXPECT_EQ(world.Pixel(125, 101), GuiWorld::PatternColour(4));
    // The thumb at p.x + Width - 2 * PatternWidth - PatternWidth div 2 covers part of the right cap.
    EXPECT_EQ(world.Pixel(100 - 20 + 1, 101), GuiWorld::PatternColour(11));
    EXPECT_EQ(world.Pixel(100 + 40 + 30, 101), GuiWorld::PatternColour(5));
}

struct EditCase {
    const char* name;
    // Pairs of key code and shift state, sent in this order to an edit that starts out empty.
    std::vector<std::pair<std::int32_t, std::uint32_t>> keys;
    const char* text;
    std::size_t caret;
};

TEST_F(ControlsTest, EditKeys) {
    const std::uint32_t shift = kShiftState;
    // Shift with a further bit set is not exactly Shift, so the B typed with it stays lower case.
    const std::uint32_t shiftCtrl = kShiftState | 4;
    // Two traces. After "ab", Shift+Home selects both letters with the caret at 0, and C replaces
    // them: "c", caret 1. After "a" and Shift+Home, a plain Right drops the selection and puts the
    // caret behind the letter, so B is added: "ab", caret 2.
    const EditCase cases[] = {
        {"letters lower case", {{'A', 0}, {'B', 0}, {'1', 0}}, "ab1", 3},
        {"exactly Shift gives upper case", {{'A', shift}, {'B', shiftCtrl}}, "Ab", 2},
        {"space and punctuation are not typed", {{vk::Space, 0}, {vk::OemComma, 0}, {'C', 0}}, "c", 1},
        {"backspace at the end", {{'A', 0}, {'B', 0}, {vk::Back, 0}}, "a", 1},
        {"backspace on empty text", {{vk::Back, 0}}, "", 0},
        {"home then type", {{'A', 0}, {'B', 0}, {vk::Home, 0}, {'C', 0}}, "cab", 1},
        {"delete after the caret", {{'A', 0}, {'B', 0}, {vk::Left, 0}, {vk::Delete, 0}}, "a", 1},
        {"delete at the end does nothing", {{'A', 0}, {vk::Delete, 0}}, "a", 1},
        {"end after home", {{'A', 0}, {vk::Home, 0}, {vk::End, 0}, {'B', 0}}, "ab", 2},
        {"shift+home selects, typing replaces", {{'A', 0}, {'B', 0}, {vk::Home, shift}, {'C', 0}}, "c", 1},
        {"shift+left selects one, backspace removes it",
         {{'A', 0}, {'B', 0}, {vk::Left, shift}, {vk::Back, 0}},
         "a",
         1},
        {"a plain arrow drops the selection",
         {{'A', 0}, {vk::Home, shift}, {vk::Right, 0}, {'B', 0}},
         "ab",
         2},
    };
    TGPEdit& edit = Add<TGPEdit>("Player", 100, 100);
    Show();
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one edit, so text, caret, editing state and focus are set anew for each;
        // otherwise a case would depend on the one before it.
        edit.Text.clear();
        edit.SetCaret(0);
        edit.Editing = true;
        world.kernel->SetFocusControl(&edit);
        for (const auto& [key, state] : c.keys) {
            Key(key, state);
        }
        EXPECT_EQ(edit.Text, c.text);
        EXPECT_EQ(edit.Caret(), c.caret);
    }
    // The window's own key handling still sees what was typed.
    std::int32_t typed = 'P';
    world.kernel->KeyDown(nullptr, typed, 0);
    EXPECT_EQ(typed, 'P');
    // Return ends the editing and gives up the focus as well.
    Key(vk::Return);
    EXPECT_FALSE(edit.Editing);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);
}

TEST_F(ControlsTest, AnEditHandlerCanTakeTheKeyFirst) {
    TGPEdit& edit = Add<TGPEdit>("Player", 100, 100);
    // The handler runs before the edit's own typing. Marking X as used keeps it out of the text,
    // while Y passes through and is added in lower case, as no Shift is held.
    edit.OnGPKeyDown = [](TGPStructure&, std::int16_t& key, std::uint32_t) {
        if (key == 'X') {
            key = kKeyUsed;
        }
    };
    Show();
    edit.Text = "ab";
    world.kernel->SetFocusControl(&edit);
    Key('X');
    Key('Y');
    EXPECT_EQ(edit.Text, "aby");
}

TEST_F(ControlsTest, ClickingAnEditTogglesEditingAndTheCaretBlinks) {
    TGPEdit& edit = Add<TGPEdit>("Player", 100, 100);
    Show();
    world.PointAt(110, 110);
    Press(true);
    world.Frame();
    EXPECT_TRUE(edit.Editing);
    EXPECT_EQ(world.kernel->FocusControl, &edit);
    // The test set no text, so "Text" is what a new edit holds; the bar is the caret.
    EXPECT_EQ(edit.DisplayText(), "Text|");
    Press(false);
    // Each 601 ms step flips the caret once, whether or not the mouse is touched.
    world.Advance(601);
    world.Frame();
    EXPECT_EQ(edit.DisplayText(), "Text");
    world.Advance(601);
    world.Frame();
    EXPECT_EQ(edit.DisplayText(), "Text|");
    world.Advance(601);
    Press(true);
    world.Frame();
    EXPECT_FALSE(edit.Editing);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);

    // A disabled edit does not start editing.
    edit.Enabled = false;
    // The mouse is still held on the edit and the wait is over again, the same input that toggled
    // editing before.
    world.Advance(601);
    world.Frame();
    EXPECT_FALSE(edit.Editing);
}

struct GridTest : ControlsTest {
    GridTest() {
        world.AddPicture("Head", 40, 20, 16, 30);
        grid = &Add<TGPCustomGrid>("Keys", 100, 100);
        // The counts leave out the header lines: with one fixed row and column, the 2 x 3 cells
        // run from (0, 0) to (1, 2).
        grid->ColCount = 2;
        grid->RowCount = 3;
        grid->FixedRows = 1;
        grid->FixedCols = 1;
        grid->RowPaint = "Head";
        grid->ColPaint = "Head";
        // The grid finds its editor by this name, so it must match the name of the edit added
        // below.
        grid->NameEdit = "KeyEdit";
        edit = &Add<TGPEdit>("KeyEdit", 0, 0);
        edit->Visible = false;
        edit->Enabled = false;
    }
    // The game hides the in-place edit when the form shows; so does the test.
    void Show() {
        ControlsTest::Show();
        // This has to follow the base Show, because showing a form makes its children visible.
        edit->Visible = false;
    }
    // Cell (c, r) lies at (100 + 40 (1 + c), 100 + 20 (1 + r)).
    void PointAtCell(int c, int r) { world.PointAt(100 + 40 * (1 + c) + 5, 100 + 20 * (1 + r) + 5); }
    // The clock moves past the 600 ms repeat wait first, so clicks in a row all count. The frame
    // after the release lets the grid see the mouse go up.
    void Click() {
        Press(true);
        world.Advance(601);
        world.Frame();
        Press(false);
        world.Frame();
    }
    TGPCustomGrid* grid = nullptr;
    TGPEdit* edit = nullptr;
};

TEST_F(GridTest, HoverFollowsTheCellUnderThePointer) {
    int enters = 0;
    grid->OnGPEnter = [&](TGPStructure&) { ++enters; };
    Show();
    PointAtCell(1, 2);
    world.Frame();
    EXPECT_EQ(grid->HoverCol, 1);
    EXPECT_EQ(grid->HoverRow, 2);
    EXPECT_EQ(grid->CurrentRow(), 2);
    // The pointer rests on the same cell, so this frame adds no enter. The first frame gave two
    // and the move to (0, 2) gives the third.
    world.Frame();
    PointAtCell(0, 2);
    world.Frame();
    // Once as the grid becomes hot, then for each new cell.
    EXPECT_EQ(enters, 3);
    // The hover row's header shows pattern 4j + 1.
    EXPECT_EQ(world.Pixel(101, 100 + 20 * 3 + 1), GuiWorld::PatternColour(30 + 9));
    world.PointAt(5, 5);
    world.Frame();
    EXPECT_EQ(grid->HoverCol, -1);
    EXPECT_EQ(grid->CurrentRow(), -1);
}

TEST_F(GridTest, AClickOpensTheInPlaceEditAndTheNextStoresItsText) {
    int clicks = 0;
    int exits = 0;
    grid->OnGPClick = [&](TGPStructure&) { ++clicks; };
    grid->OnGPExit = [&](TGPStructure&) { ++exits; };
    grid->SetCells(1, 2, "Left");
    Show();
    PointAtCell(1, 2);
    world.Frame();
    Click();
    EXPECT_TRUE(edit->Visible);
    EXPECT_TRUE(edit->Enabled);
    // The edit now covers the cell; not being clickable, it leaves the next click to the grid,
    // which closes it.
    EXPECT_FALSE(edit->Clickable);
    EXPECT_EQ(edit->Text, "?");
    EXPECT_EQ(edit->Left, 100 + 40 * 2);
    EXPECT_EQ(edit->Top, 100 + 20 * 3);
    EXPECT_EQ(world.kernel->FocusControl, grid);
    EXPECT_EQ(grid->EditCol, 1);
    EXPECT_EQ(clicks, 1);

    // Left at "?", the cell keeps its text.
    Click();
    EXPECT_FALSE(edit->Visible);
    EXPECT_EQ(grid->Cells(1, 2), "Left");
    // Closing the edit reports an exit, while opening it reported a click.
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(world.kernel->FocusControl, nullptr);

    Click();
    edit->Text = "Space";
    Click();
    EXPECT_EQ(grid->Cells(1, 2), "Space");
    EXPECT_EQ(grid->EditCol, -1);
    EXPECT_EQ(edit->Text, "");

    // Hiding the grid ends an open edit and keeps its text.
    Click();
    edit->Text = "Ctrl";
    grid->Hide();
    EXPECT_EQ(grid->Cells(1, 2), "Ctrl");
    EXPECT_FALSE(edit->Visible);
}

TEST_F(GridTest, WithoutAnEditorAClickIsASelection) {
    // With no name to look up, a click is reported but opens nothing, though the edit still exists
    // on the form.
    grid->NameEdit.clear();
    int clicks = 0;
    grid->OnGPClick = [&](TGPStructure&) { ++clicks; };
    Show();
    PointAtCell(0, 0);
    world.Frame();
    Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(edit->Visible);
    // A name that finds no edit behaves alike instead of writing through nothing.
    grid->NameEdit = "Nowhere";
    Click();
    EXPECT_EQ(clicks, 2);
}

TEST_F(GridTest, RowAndColumnViewsReadAndWriteTheCells) {
    // Views write through to the grid: the "a" put into row 1 is what column 0 later reads at
    // index 1.
    TStringGridStrings row = grid->Rows(1);
    EXPECT_EQ(row.Count(), 2);
    EXPECT_EQ(row.Add("a"), 0);
    EXPECT_EQ(row.Add("b"), 1);
    // Both cells of the row are filled, so Add returns -1 instead of making the row longer.
    EXPECT_EQ(row.Add("c"), -1);
    EXPECT_EQ(grid->Cells(1, 1), "b");
    TStringGridStrings col = grid->Cols(0);
    EXPECT_EQ(col.Count(), 3);
    EXPECT_EQ(col.Get(1), "a");
    grid->Cols(1).Assign(col);
    EXPECT_EQ(grid->Cells(1, 1), "a");
    row.Clear();
    EXPECT_EQ(grid->Cells(0, 1), "");
    // A view has as many entries as the grid has lines, so calls that would change that number
    // throw.
    EXPECT_THROW(row.Insert(0, "x"), EInvalidGridOperation);
    EXPECT_THROW(col.Delete(0), EInvalidGridOperation);
    // Reading outside the 2 x 3 cells gives an empty text, not an error.
    EXPECT_EQ(grid->Cells(7, 9), "");
}

TEST_F(GridTest, AHeaderPatternThePictureDoesNotHaveDrawsNothing) {
    grid->RowCount = 5;
    Show();
    // The pointer is kept off the grid so that no row shows its hover pattern.
    world.PointAt(5, 5);
    world.Frame();
    // Row j shows pattern 4j + 2: 14 is in the 16 patterns of "Head", 18 is not.
    EXPECT_EQ(world.Pixel(101, 100 + 20 * 4 + 1), GuiWorld::PatternColour(30 + 14));
    // Colour 20 is the form's Back, seen where the header is left out.
    EXPECT_EQ(world.Pixel(101, 100 + 20 * 5 + 1), GuiWorld::PatternColour(20));
}

TEST_F(GridTest, HugeCountsFromDataCostOnlyTheVisibleLines) {
    // These counts are the largest signed 32-bit value, so adding even the one fixed line in that
    // type would overflow. Walking all lines or storing every cell is out of reach too.
    grid->ColCount = 0x7FFFFFFF;
    grid->RowCount = 0x7FFFFFFF;
    grid->SetCells(0x7FFFFFF0, 5, "far");
    Show();
    PointAtCell(3, 4);
    world.Frame();
    EXPECT_EQ(grid->HoverCol, 3);
    EXPECT_EQ(grid->HoverRow, 4);
}

TEST_F(ControlsTest, ALabelInAFormDrawsFromTheThirdDrawAfterEachShow) {
    auto& label = CreateWidget<TGPLabel>(form);
    label.Text = "Hi";
    std::vector<std::int32_t> counts;
    Show();
    for (int i = 0; i < 4; ++i) {
        world.Frame();
        counts.push_back(label.DrawCount);
    }
    // The count rises by one per frame, and the second Show sets it back to 0, so the wait before
    // drawing begins again.
    EXPECT_EQ(counts, (std::vector<std::int32_t>{1, 2, 3, 4}));
    form->Hide();
    Show();
    EXPECT_EQ(label.DrawCount, 0);
}

TEST_F(ControlsTest, ATwinklingLabelShowsForTwinkleFramesAndHidesWhileFallingBack) {
    auto& label = CreateWidget<TGPLabel>(world.kernel.get());
    label.Text = "Blink";
    label.PaintAlways = true;
    label.Twinkle = 4;
    std::vector<std::int32_t> steps;
    for (int i = 0; i < 8; ++i) {
        label.Draw();
        steps.push_back(label.TwinkleStep);
    }
    // Four draws step up by 1 and two step down by 2, which returns to the start: with Twinkle 4 a
    // cycle takes six draws.
    EXPECT_EQ(steps, (std::vector<std::int32_t>{1, 1, 1, 1, -2, -2, 1, 1}));
}

}  // namespace
}  // namespace zorbrix
