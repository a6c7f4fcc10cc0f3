/*
 * Checks how forms are shown, popped up and hidden, and what that does to the kernel's condition,
 * the hot widget, the pointer and the drawing. A builder makes hidden forms with child buttons,
 * and the pictures' colours tell which form or button state a pixel shows. Requests made through
 * the kernel are followed by RunCommands before the result is checked, while calling Hide on a
 * form acts at once. The hot widget is settled during a frame, so tests move the pointer first and
 * then run one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gui/gp_controls.h"
#include "gui/gp_form.h"
#include "gui/gp_label.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

using testing::GuiTarget;
using testing::GuiWorld;

// A form of 200 x 100 at (Left, Top) with the picture "Back", and buttons of 40 x 20.
struct FormBuilder {
    GuiWorld& world;

    TGPForm& Form(const std::string& name, std::int32_t left, std::int32_t top) {
        auto& form = CreateWidget<TGPForm>(world.kernel.get());
        form.SetName(name);
        form.Left = left;
        form.Top = top;
        form.PatternWidth = 200;
        form.PatternHeight = 100;
        form.Paint = "Back";
        // Forms start hidden, so a later visible form proves that the show worked.
        form.Visible = false;
        return form;
    }
    TGPButton& Button(TGPForm& form, const std::string& name, std::int32_t left, std::int32_t top) {
        // The form is the parent, so Left and Top count from its corner and the button moves along
        // with it.
        auto& button = CreateWidget<TGPButton>(&form);
        button.SetName(name);
        button.Left = left;
        button.Top = top;
        button.PatternWidth = 40;
        button.PatternHeight = 20;
        button.Paint = "Button";
        button.Enabled = true;
        return button;
    }
};

struct FormTest : ::testing::Test {
    FormTest() {
        world.AddPicture("Back", 200, 100, 1);
        world.AddPicture("Button", 40, 20, 4);
        // Colour 7 keeps Other apart from Back's 0 and the buttons' 0 to 3.
        world.AddPicture("Other", 200, 100, 1, 7);
    }
    GuiWorld world;
    // Holds a reference to world, so it must stay declared after it: members are set up in this
    // order.
    FormBuilder build{world};
};

TEST_F(FormTest, ATimeShowOfFiveHidesTheFormAtTheEndOfTheSixthFrame) {
    TGPForm& form = build.Form("Splash", 0, 0);
    form.TimeShow = 5;
    // The name is matched without regard to case: "splash" finds "Splash".
    world.kernel->ShowForm("splash", nullptr);
    world.kernel->RunCommands();
    ASSERT_TRUE(form.Visible);
    EXPECT_EQ(world.kernel->Condition, ck_MainInterface);
    // TicksShow counts the frames shown. It may reach TimeShow, here 5, and the form goes once a
    // further frame exceeds it.
    for (int frame = 1; frame <= 5; ++frame) {
        world.Frame();
        EXPECT_TRUE(form.Visible) << frame;
        EXPECT_EQ(form.TicksShow, frame);
    }
    world.Frame();
    EXPECT_FALSE(form.Visible);
}

TEST_F(FormTest, AFormWithoutPaintChangesTheConditionButNothingOfItIsDrawn) {
    TGPForm& form = build.Form("Empty", 0, 0);
    form.Paint.clear();
    // The button has a picture of its own, so the black pixels below prove that a form without one
    // keeps its children from being drawn.
    build.Button(form, "Inner", 10, 10);
    world.kernel->PopupForm("Empty", nullptr);
    world.kernel->RunCommands();
    EXPECT_EQ(world.kernel->Condition, ck_Interface);
    world.PointAt(15, 15);
    world.Frame();
    // The samples from x 14 to 49 fall on the button, which spans 10 to 49.
    for (int x = 0; x < 200; x += 7) {
        EXPECT_EQ(world.Pixel(x, 15), 0) << x;
    }
    EXPECT_EQ(world.mouse->hot, nullptr);
    form.Hide();
    EXPECT_FALSE(form.Visible);
}

TEST_F(FormTest, OnlyTheFormShownLastTakesHoverAndLiesOnTop) {
    TGPForm& first = build.Form("First", 0, 0);
    TGPButton& firstButton = build.Button(first, "B1", 10, 10);
    TGPForm& second = build.Form("Second", 100, 50);
    second.Paint = "Other";
    TGPButton& secondButton = build.Button(second, "B2", 10, 10);
    world.kernel->ShowForm("First", nullptr);
    world.kernel->RunCommands();
    // The second argument becomes the owner of the form that pops up.
    world.kernel->PopupForm("Second", &first);
    world.kernel->RunCommands();
    EXPECT_EQ(world.kernel->ActiveForm, &second);
    EXPECT_EQ(second.Owner, &first);

    world.PointAt(15, 15);  // over the first form's button only
    world.Frame();
    EXPECT_EQ(world.mouse->hot, nullptr);
    EXPECT_EQ(world.Pixel(15, 15), GuiWorld::PatternColour(2));  // normal, not hot

    // The second form starts at (100, 50), so its button covers (110, 60) to (149, 79).
    world.PointAt(115, 65);  // over the second form's button
    world.Frame();
    EXPECT_EQ(world.mouse->hot, &secondButton);
    EXPECT_EQ(world.Pixel(115, 65), GuiWorld::PatternColour(1));
    // Where the forms overlap the second one shows.
    EXPECT_EQ(world.Pixel(150, 90), GuiWorld::PatternColour(7));
    (void)firstButton;
}

TEST_F(FormTest, ADeeperWidgetTakesOverAndHandsBackOnLeaving) {
    TGPForm& form = build.Form("Menu", 0, 0);
    TGPButton& one = build.Button(form, "One", 10, 10);
    // Starts at x 50, just where One ends, so the pointer can cross over without a frame on the
    // bare form.
    TGPButton& two = build.Button(form, "Two", 50, 10);
    std::vector<std::string> log;
    for (TGPStructure* w : std::vector<TGPStructure*>{&form, &one, &two}) {
        w->OnGPEnter = [&log](TGPStructure& s) { log.push_back("enter " + s.Name); };
        w->OnGPExit = [&log](TGPStructure& s) { log.push_back("exit " + s.Name); };
    }
    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    // A child is one deeper than its parent, and the deeper widget under the pointer takes over.
    EXPECT_EQ(one.Depth, 1);
    EXPECT_EQ(form.Depth, 0);

    world.PointAt(5, 5);
    world.Frame();
    EXPECT_EQ(world.mouse->hot, &form);
    world.PointAt(20, 15);
    world.Frame();
    EXPECT_EQ(world.mouse->hot, &one);
    // From one button straight onto its neighbour: the form gets it back on leaving, then the
    // second button takes it over, in one frame.
    world.PointAt(60, 15);
    world.Frame();
    EXPECT_EQ(world.mouse->hot, &two);
    // A takeover logs the new widget's enter before the old one's exit. Leaving One passes the
    // pointer back to Menu without logging either, so crossing to Two adds only "enter Two" and
    // "exit Menu".
    const std::vector<std::string> expected = {"enter Menu", "enter One", "exit Menu", "enter Two",
                                               "exit Menu"};
    EXPECT_EQ(log, expected);
}

TEST_F(FormTest, HidingAButtonOnlyMakesItInvisible) {
    TGPForm& form = build.Form("Menu", 0, 0);
    form.Condition = ck_Interface;
    TGPButton& button = build.Button(form, "Ok", 10, 10);
    int hides = 0;
    button.OnGPHide = [&](TGPStructure&) { ++hides; };
    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    world.Frame();
    // The frame has given the button its image item; without this check, finding it null after
    // Hide would prove nothing.
    ASSERT_NE(button.ImageItem, nullptr);
    button.Hide();
    EXPECT_FALSE(button.Visible);
    EXPECT_EQ(button.ImageItem, nullptr);
    // Unlike a form, a button reports no OnGPHide.
    EXPECT_EQ(hides, 0);
    // ShowForm brought this condition although the form's own was set to ck_Interface, and hiding
    // the button leaves it alone.
    EXPECT_EQ(world.kernel->Condition, ck_MainInterface);
    EXPECT_TRUE(form.Visible);
}

TEST_F(FormTest, HidingAFormRestoresTheConditionOfTheActiveFormOrTheSavedGame) {
    GuiTarget target;
    TGPForm& menu = build.Form("Menu", 0, 0);
    menu.Condition = ck_MainInterface;
    TGPForm& message = build.Form("Message", 0, 0);
    message.EventTarget = &target;
    menu.EventTarget = &target;
    int hidden = 0;
    message.OnGPHide = [&](TGPStructure&) { ++hidden; };

    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    world.kernel->PopupForm("Message", &menu);
    world.kernel->RunCommands();
    EXPECT_EQ(world.kernel->Condition, ck_Interface);
    EXPECT_FALSE(world.mouse->hidden);

    // The message is the active form and no longer visible: the saved game condition applies.
    target.returnToGame = true;
    target.savedCondition = ck_Play;
    world.kernel->HideForm("Message");
    world.kernel->RunCommands();
    EXPECT_EQ(world.kernel->Condition, ck_Play);
    // The wish to return is used up by one hide. Going back to play also hides the pointer.
    EXPECT_FALSE(target.returnToGame);
    EXPECT_TRUE(world.mouse->hidden);
    EXPECT_EQ(hidden, 1);

    // With a visible active form its condition comes back.
    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    // Moves the kernel away from the menu's condition, so that its return can be seen.
    world.kernel->SetCondition(ck_Interface);
    // Set by hand instead of through a show, so that Menu stays the active form while Message is
    // hidden.
    message.Visible = true;
    message.Hide();
    EXPECT_EQ(world.kernel->Condition, ck_MainInterface);
}

TEST_F(FormTest, ACentredFormMovesItsChildrenWithIt) {
    TGPForm& form = build.Form("Centre", 0, 0);
    form.Alignment = gaCenter;
    TGPButton& button = build.Button(form, "Ok", 10, 10);
    world.kernel->ShowForm("Centre", nullptr);
    world.kernel->RunCommands();
    world.Frame();
    // On the 800 x 600 screen (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250. The button's 10 is
    // added to that, giving 310.
    EXPECT_EQ(form.Left, 300);
    EXPECT_EQ(form.Top, 250);
    EXPECT_EQ(button.GetScreenPos().x, 310);
    EXPECT_EQ(world.Pixel(315, 265), GuiWorld::PatternColour(2));
}

TEST_F(FormTest, ShowingBringsThePointerAndTheSteeringCursor) {
    GuiTarget target;
    target.mouseControl = true;
    TGPForm& form = build.Form("Pause", 100, 100);
    form.EventTarget = &target;
    TGPStructure player(world.kernel.get(), 1);
    world.kernel->Player = &player;
    world.kernel->PopupForm("Pause", nullptr);
    world.kernel->RunCommands();
    EXPECT_FALSE(world.mouse->hidden);
    // The cursor goes to the form's centre: 100 + 200 / 2 and 100 + 100 / 2.
    EXPECT_EQ(world.display.cursorX, 200);
    EXPECT_EQ(world.display.cursorY, 150);
    // The player is a local object, so the kernel must not keep its address beyond this test.
    world.kernel->Player = nullptr;

    // A form whose Cursor is -1 leaves the pointer as it is.
    form.Hide();
    world.mouse->hidden = true;
    form.SetCursor(-1);
    world.kernel->PopupForm("Pause", nullptr);
    world.kernel->RunCommands();
    EXPECT_TRUE(world.mouse->hidden);
}

TEST_F(FormTest, ShowAndShowMainTellTheirChildrenAndTheHandlerInTheirOwnOrder) {
    TGPForm& form = build.Form("Menu", 0, 0);
    TGPButton& button = build.Button(form, "Ok", 10, 10);
    button.Visible = false;
    std::vector<std::string> log;
    // The button's visibility tells the order: still hidden means the handler ran before the
    // children were shown. Show calls the handler first, ShowMain the children.
    form.OnGPShow = [&](TGPStructure&) { log.push_back(button.Visible ? "form after child" : "form first"); };
    form.Show(nullptr);
    form.Hide();
    // Hidden again, or the second run would find the button visible whatever the order.
    button.Visible = false;
    form.ShowMain(nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"form first", "form after child"}));
    EXPECT_EQ(world.kernel->Condition, ck_MainInterface);
    EXPECT_EQ(button.Owner, &form);
}

TEST_F(FormTest, ShowFormBringsAnOutsidePointerToTheFormsCentre) {
    TGPForm& form = build.Form("Options", 100, 100);
    form.SetMIDIFile("Menu.mid");
    world.PointAt(150, 150);
    // The pointer is placed by ShowForm itself, so no RunCommands is needed here. (150, 150) lies
    // inside the form and stays; (0, 0) is outside and moves to the centre.
    world.kernel->ShowForm("Options", nullptr);
    EXPECT_EQ(world.display.cursorMoves, 0);
    world.PointAt(0, 0);
    world.kernel->ShowForm("Options", nullptr);
    EXPECT_EQ(world.display.cursorX, 200);
    EXPECT_EQ(world.display.cursorY, 150);
    // The file name is read back through the interface, to check that it reaches the value set on
    // the form.
    EXPECT_EQ(static_cast<IFormWidget&>(form).MIDIFile(), "Menu.mid");
    EXPECT_TRUE(form.IsForm());
}

TEST_F(FormTest, WithoutWidgetMouseTrackingNothingBecomesHot) {
    TGPForm& form = build.Form("Menu", 0, 0);
    build.Button(form, "Ok", 10, 10);
    world.kernel->ShowForm("Menu", nullptr);
    world.kernel->RunCommands();
    world.kernel->MouseTracking = 0;
    world.PointAt(15, 15);
    world.Frame();
    EXPECT_EQ(world.mouse->hot, nullptr);
    world.kernel->MouseTracking = kWidgetMouseTracking;
    world.Frame();
    EXPECT_NE(world.mouse->hot, nullptr);
    // Hiding the form clears the hot widget and the button state.
    world.mouse->down = true;
    form.Hide();
    EXPECT_EQ(world.mouse->hot, nullptr);
    EXPECT_FALSE(world.mouse->down);
}

}  // namespace
}  // namespace zorbrix
