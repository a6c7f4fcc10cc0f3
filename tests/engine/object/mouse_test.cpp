/*
 * Tests the mouse cursor and the selection of objects. The fixture puts five cursors into an
 * archive, gives it to the kernel and installs a mouse; tests then move the pointer through the
 * kernel, draw, and read pixels, the cursor class and the hot widget. Drawing does the work here:
 * it advances the frames, ends a cursor's life and lets whatever is under the pointer make itself
 * hot. The crowd test at the end needs no mouse and follows clicks through the member list and
 * each object's own flag.
 */
#include <gtest/gtest.h>

#include "engine/object/gp_crowd.h"
#include "engine/object/gp_mouse.h"
#include "engine/sprite/one_cursor.h"
#include "platform/graphics/surface16.h"
#include "standard_world.h"

namespace zorbrix {
namespace {

using namespace testing;

// Class numbers are places in the fixture's cursor list, counted from 1. Classes 2 and 4 are the
// ones that objects and phantoms ask for themselves, so the order of that list matters.
constexpr std::int32_t kArrow = 1;
constexpr std::int32_t kObjectCursor = 2;
constexpr std::int32_t kHand = 3;
constexpr std::int32_t kPhantomCursor = 4;
constexpr std::int32_t kFlash = 5;  // turns into the arrow after three frame changes

constexpr std::uint32_t kArrowColour = 0xF00000;
// The arrow's colour as it appears on the 16-bit surface, for comparing with drawn pixels.
constexpr platform::Pixel16 kArrowPixel = platform::rgb565(0xF0, 0, 0);

// Two frames of 16 x 16 side by side, so there is an animation to advance. The offset is the hot
// spot, the same in x and y.
TOneCursor Cursor(std::string name, std::int32_t offset) {
    TOneCursor c;
    c.IDClasse = std::move(name);
    c.PatternWidth = 16;
    c.PatternHeight = 16;
    c.LinesWidth = 2;
    c.LinesHeight = 1;
    c.OffsetX = offset;
    c.OffsetY = offset;
    return c;
}

// The standard world with a content archive of five cursors and the kernel's mouse.
class Mouse : public ::testing::Test {
protected:
    // The archive and the class names go into the kernel before the mouse is installed, since the
    // mouse looks up its first cursor at once.
    Mouse() {
        ArchiveBuilder content;
        std::vector<TOneCursor> cursors = {Cursor("Arrow", 8), Cursor("OverObject", 0), Cursor("Hand", 2),
                                           Cursor("OverPhantom", 0), Cursor("Flash", 0)};
        // With a life of 3 the flash survives three frame changes and then names the arrow as its
        // successor.
        cursors[kFlash - 1].TimeLifes = 3;
        cursors[kFlash - 1].RetIDName = kArrow;
        for (std::size_t i = 0; i < cursors.size(); ++i) {
            TOneCursor& c = cursors[i];
            c.IDName = static_cast<std::int32_t>(i + 1);
            names[i] = c.IDClasse;
            content.AddItem("Cursors", c.IDClasse, RecordBytes(c));
            // Just the arrow is red; the other four share a green, so a red pixel identifies the
            // arrow.
            content.AddItem(
                "BMP_Cursors", c.IDClasse,
                SolidBmp(c.PatternWidth * c.LinesWidth, c.PatternHeight, i == 0 ? kArrowColour : 0x00F000));
        }
        archive = std::make_unique<TGPResource>("Content.bif", content.Build());
        TGPKernel& kernel = *world.kernel;
        kernel.SetContentArchive(archive.get());
        kernel.SetClassNames(ClassNameTables{world.units, {}, names, world.effects, {}});
        mouse = &InstallMouse(kernel, kArrow);
    }
    // The archive is declared after the world and so destroyed before it. The kernel holds a plain
    // pointer to it, which has to be taken back first.
    ~Mouse() override { world.kernel->SetContentArchive(nullptr); }

    void PointerAt(std::int32_t x, std::int32_t y) {
        world.kernel->SetMouseX(x);
        world.kernel->SetMouseY(y);
    }
    platform::Pixel16 Pixel(int x, int y) const { return world.display.surface.Pixel(x, y); }
    void ClearSurface() { world.display.surface.Fill(0); }

    ObjectWorld world{StandardWorld()};
    std::array<std::string, 20> names;
    std::unique_ptr<TGPResource> archive;
    // Owned by the kernel; it stops being valid when a test gives the kernel another mouse.
    TGPMouse* mouse = nullptr;
};

// The pixel at 95, 95 lies inside the square the arrow would cover, 92 to 107, so a black one
// there means nothing was drawn.
TEST_F(Mouse, StartsHiddenWithItsClassAndDrawsNothingUntilShown) {
    EXPECT_EQ(world.kernel->Mouse(), mouse);
    EXPECT_EQ(mouse->IDClass, kArrow);
    EXPECT_EQ(mouse->Width, 16);
    EXPECT_TRUE(mouse->Hidden());
    PointerAt(100, 100);
    mouse->Draw();
    EXPECT_EQ(Pixel(95, 95), 0);
}

// The pointer at 100 less 8 puts the first column at 92, and 16 pixels end at 107. The pixels at
// 91 and 108 check that the square is no larger.
TEST_F(Mouse, TheCursorFollowsThePointerLessItsHotSpot) {
    mouse->Show(nullptr);
    PointerAt(100, 100);
    mouse->Draw();
    // OffsetX and OffsetY 8: drawn 8 pixels up and left of the pointer.
    EXPECT_EQ(Pixel(92, 92), kArrowPixel);
    EXPECT_EQ(Pixel(107, 107), kArrowPixel);
    EXPECT_EQ(Pixel(91, 92), 0);
    EXPECT_EQ(Pixel(108, 100), 0);

    ClearSurface();
    // The second half goes through the kernel's whole frame instead of the mouse's own Draw: 300 -
    // 8 = 292 and 200 - 8 = 192.
    PointerAt(300, 200);
    world.kernel->Draw();
    EXPECT_EQ(Pixel(292, 192), kArrowPixel) << "the kernel draws the mouse last in its frame";
    EXPECT_EQ(Pixel(92, 92), 0);
}

TEST_F(Mouse, TheSameClassOnlyRestartsTheLifeCountAndAnUnknownOneKeepsThePicture) {
    mouse->Show(nullptr);
    mouse->Draw();
    mouse->Draw();
    // Set by hand to a value other than 0, so the restart can be seen. The frame must stay, or
    // setting the same class again and again would freeze the animation.
    mouse->LifeCounter = 2;
    const std::int32_t frame = mouse->FrameIndex;
    world.kernel->SetCursorClass(kArrow);
    EXPECT_EQ(mouse->LifeCounter, 0);
    EXPECT_EQ(mouse->FrameIndex, frame);

    TOneCursor* arrow = mouse->CursorSlide();
    // The archive has no cursor for class 17. The number is taken over but the arrow's slide
    // stays, so there is still something to draw.
    world.kernel->SetCursorClass(17);
    EXPECT_EQ(mouse->IDClass, 17);
    EXPECT_EQ(mouse->CursorSlide(), arrow);
    world.kernel->SetCursorClass(kHand);
    ASSERT_NE(mouse->CursorSlide(), nullptr);
    EXPECT_EQ(mouse->CursorSlide()->IDClasse, "Hand");
}

// Each Draw makes one frame change here. The change back comes on the one after the life of 3 is
// used up, so the third draw still shows the flash.
TEST_F(Mouse, ACursorWithALifeTurnsIntoItsReturnClassAtTheFourthFrameChange) {
    mouse->Show(nullptr);
    world.kernel->SetCursorClass(kFlash);
    for (int change = 1; change <= 3; ++change) {
        mouse->Draw();
        EXPECT_EQ(mouse->IDClass, kFlash) << change;
    }
    mouse->Draw();
    EXPECT_EQ(mouse->IDClass, kArrow);
}

// The button is pressed again before Show, so each of the two calls is seen to let go of it by
// itself.
TEST_F(Mouse, HideAndShowLetGoOfTheButton) {
    mouse->SetButtonDown(true);
    mouse->Hide();
    EXPECT_TRUE(mouse->Hidden());
    EXPECT_FALSE(mouse->ButtonDown());
    mouse->SetButtonDown(true);
    mouse->Show(nullptr);
    EXPECT_FALSE(mouse->Hidden());
    EXPECT_FALSE(mouse->ButtonDown());
}

// The least a widget needs to be hot: a rectangle over the whole screen and a cursor class. Its
// Draw is empty so that nothing but the mouse affects the result.
class HotForm : public TGPStructure, public IFormWidget {
public:
    HotForm(TGPStructure* owner, std::int32_t cursor) : TGPStructure(owner, 0), cursor_(cursor) {}
    TGPRect WidgetRect() const override { return {0, 0, 800, 600}; }
    bool IsForm() const override { return true; }
    std::int32_t Cursor() const override { return cursor_; }
    void Draw() override {}

private:
    std::int32_t cursor_;
};

TEST_F(Mouse, TheHotWidgetPicksTheCursorClassWhileFormsDraw) {
    TGPKernel& kernel = *world.kernel;
    auto& form = TGPStructure::AddWidget(kernel, std::make_unique<HotForm>(&kernel, kArrow));
    // The button is a child of the form and asks for a different cursor, so the class shows which
    // of the two was consulted.
    auto& button = TGPStructure::AddWidget(form, std::make_unique<HotForm>(&form, kHand));
    kernel.ActiveForm = &form;
    kernel.Condition = ck_Interface;
    // Set directly, without moving the pointer; the cursor class follows at the next kernel draw,
    // not at this call.
    mouse->SetHotWidget(&button);
    kernel.Draw();
    EXPECT_EQ(mouse->IDClass, kHand);
    EXPECT_FALSE(mouse->HoverSuspended()) << "hover comes back before the active form draws";
    mouse->SetHotWidget(&form);
    kernel.Draw();
    EXPECT_EQ(mouse->IDClass, kArrow);
}

TEST_F(Mouse, AnObjectOrPhantomUnderThePointerMakesItselfHot) {
    TGPKernel& kernel = *world.kernel;
    TGPObject* brick = world.Make(0, kBrick, 200, 100);
    ASSERT_NE(brick, nullptr);
    kernel.MouseTracking = 1;
    // The brick is placed in field coordinates and the pointer in screen coordinates, so the field
    // offset is taken off. The point is 10 pixels inside the brick on both axes.
    PointerAt(210 - world.Map().FieldOffsetX(), 110 - world.Map().FieldOffsetY());
    brick->Draw();
    EXPECT_EQ(mouse->IDClass, kObjectCursor);
    EXPECT_EQ(mouse->HotWidget(), brick);

    auto* glow = dynamic_cast<TGPPhantom*>(kernel.NewSprite(sk_Phantom, &kernel, kGlow, false));
    ASSERT_NE(glow, nullptr);
    // Set on the phantom's definition before it is drawn, so that the pointer can find it.
    glow->Definition()->VisibleForCursor = 1;
    // Parameters 2 and 3 are the phantom's x and y. The pointer is 3 pixels inside, and no field
    // offset is applied here.
    glow->SetParam(2, 400);
    glow->SetParam(3, 300);
    PointerAt(403, 303);
    glow->DrawOn(&kernel);
    EXPECT_EQ(mouse->IDClass, kPhantomCursor);
    EXPECT_EQ(mouse->HotWidget(), glow);

    // A direct call sets class and hot widget together without looking at the pointer, which is
    // still over the phantom.
    PointAt(kernel, kHand, brick);
    EXPECT_EQ(mouse->IDClass, kHand);
    EXPECT_EQ(mouse->HotWidget(), brick);
}

TEST_F(Mouse, AMouseMadeByHandAlsoHearsFromObjectsUnderThePointer) {
    TGPKernel& kernel = *world.kernel;
    // Replaces the fixture's mouse, so the rest of the test goes through the new one. It must hear
    // from objects without InstallMouse having been called for it.
    kernel.SetMouse(std::make_unique<TGPMouse>(kernel, kArrow));
    auto* made = dynamic_cast<TGPMouse*>(kernel.Mouse());
    ASSERT_NE(made, nullptr);
    TGPObject* brick = world.Make(0, kBrick, 200, 100);
    kernel.MouseTracking = 1;
    PointerAt(210 - world.Map().FieldOffsetX(), 110 - world.Map().FieldOffsetY());
    brick->Draw();
    EXPECT_EQ(made->HotWidget(), brick);
    EXPECT_EQ(made->IDClass, kObjectCursor);
}

// A level's sprites go away with it, so a hot one must be forgotten or the mouse would keep a
// dangling pointer. Forms do not belong to the level and stay hot.
TEST_F(Mouse, ALevelReleaseLetsGoOfAHotSpriteButNotOfAHotWidget) {
    TGPKernel& kernel = *world.kernel;
    TGPObject* brick = world.Make(0, kBrick, 200, 100);
    PointAt(kernel, kObjectCursor, brick);
    kernel.ReleaseLevel();
    EXPECT_EQ(mouse->HotWidget(), nullptr) << "the pooled brick has been freed";

    auto& form = TGPStructure::AddWidget(kernel, std::make_unique<HotForm>(&kernel, kHand));
    mouse->SetHotWidget(&form);
    kernel.ReleaseLevel();
    EXPECT_EQ(mouse->HotWidget(), &form);
}

// The second argument of Select tells an added click from a plain one. Three bricks belong to
// nation 0, whose crowd is tested, and one to nation 2.
TEST(Crowd, SelectionFollowsPlainAndAddedClicks) {
    ObjectWorld world{StandardWorld()};
    TGPObject* a = world.Make(0, kBrick, 0, 0);
    TGPObject* b = world.Make(0, kBrick, 64, 0);
    TGPObject* c = world.Make(0, kBrick, 128, 0);
    TGPObject* other = world.Make(2, kBrick, 0, 128);
    TGPCrowd crowd(world.Nation(0));
    // Lists the members in the order they were selected; the flags below come from the objects
    // themselves. Both are checked after most steps because they must not drift apart.
    auto selected = [&] {
        std::vector<TGPObject*> s;
        for (TGPStructure* m : crowd.Members()) {
            s.push_back(static_cast<TGPObject*>(m));
        }
        return s;
    };
    auto flags = [&] { return std::vector<int>{a->Selected, b->Selected, c->Selected, other->Selected}; };

    crowd.Select(*a, false);
    crowd.Select(*b, true);
    crowd.Select(*c, true);
    EXPECT_EQ(selected(), (std::vector<TGPObject*>{a, b, c}));
    EXPECT_EQ(flags(), (std::vector<int>{1, 1, 1, 0}));

    crowd.Select(*other, true);
    EXPECT_EQ(selected(), (std::vector<TGPObject*>{a, b, c}))
        << "an added click on another nation changes nothing";

    crowd.Select(*b, true);
    EXPECT_EQ(selected(), (std::vector<TGPObject*>{a, c}))
        << "an added click on a selected object removes it";
    EXPECT_EQ(flags(), (std::vector<int>{1, 0, 1, 0}));

    crowd.Select(*c, false);
    EXPECT_EQ(selected(), (std::vector<TGPObject*>{c})) << "a plain click on one of several leaves only it";
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 1, 0}));

    crowd.Select(*c, false);
    EXPECT_TRUE(selected().empty()) << "a plain click on the only selected one deselects it";
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 0}));

    // SetSelected finds the crowd through the object's nation, so the two calls end in different
    // crowds and do not disturb each other.
    SetSelected(*a, true);
    SetSelected(*other, true);
    EXPECT_EQ(selected(), (std::vector<TGPObject*>{a}));
    EXPECT_EQ(other->Selected, 1) << "selected in its own nation's crowd";
    EXPECT_TRUE(world.Nation(2).Crowd().Contains(other));
    // Emptying a crowd also clears the flag of its members. The brick of nation 2 keeps its 1, as
    // it is a member elsewhere.
    crowd.ClearChildren();
    EXPECT_EQ(flags(), (std::vector<int>{0, 0, 0, 1}));
}

}  // namespace
}  // namespace zorbrix
