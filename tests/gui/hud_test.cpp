// The status display widgets over a small pack of effect classes, drawn by the kernel.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/sprite/one_interface.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/framework_errors.h"
#include "gui/gp_hud.h"
#include "tests/engine/object/object_world.h"

namespace zorbrix::testing {
namespace {

// Side in pixels of the square test pictures. PicturesInRow divides by it, so a count is right
// only while the pictures in a row do not overlap.
constexpr int kPicture = 10;

// Makes an effect class whose frames lie side by side in one line of the pattern, so 0 frames
// gives a class with nothing to draw. The colour must not come out as 0 on the surface, because
// the tests take a 0 pixel for unpainted.
EffectClass Strip(const std::string& name, int frames, std::uint32_t colour = 0xF0A020) {
    EffectClass e;
    e.name = name;
    e.definition.PatternWidth = kPicture;
    e.definition.PatternHeight = kPicture;
    e.definition.LinesWidth = frames;
    e.definition.LinesHeight = 1;
    e.colour = colour;
    return e;
}

struct HudWorld : ObjectWorld {
    HudWorld()
        : ObjectWorld(ObjectWorldBuilder()
                          .Effect(17, Strip("Bar", 4))
                          .Effect(18, Strip("Life", 1))
                          .Effect(19, Strip("Prize", 2))
                          .Effect(23, Strip("Easy", 1))
                          .Effect(24, Strip("Normal", 1))
                          .Effect(25, Strip("Hard", 1))
                          .Effect(26, Strip("Empty", 0))) {
        kernel->SetCondition(ck_Play);
    }
    // Pictures drawn along the row through Y from X on: painted pixels / picture width.
    int PicturesInRow(int x, int y) const {
        int painted = 0;
        for (int i = x; i < 800; ++i) {
            if (display.surface.Pixel(i, y) != 0) {
                ++painted;
            }
        }
        return painted / kPicture;
    }
    void Frame() {
        // PicturesInRow counts each pixel that is not 0, so what the last frame left must go
        // before the kernel draws.
        display.surface.Fill(0);
        kernel->Draw();
    }
    // A counter of lives at (20, 40) that shows 0 to 24 of them.
    TGPCount& Lives() {
        auto& lives = CreateHudWidget<TGPCount>(kernel.get(), &field, TGPFieldType::ftInteger, 18);
        lives.Left = 20;
        lives.Top = 40;
        lives.MinValue = 0;
        lives.SetMaxValue(24);
        return lives;
    }
    // Null until a widget is created with its address, and a data text replaces it. ReleaseLevel
    // empties the kernel's data, so the pointer must not be used after that.
    TGPField* field = nullptr;
};

TEST(Hud, ACounterOfLivesDrawsOnePicturePerLifeBetweenItsBounds) {
    HudWorld w;
    TGPCount& lives = w.Lives();
    ASSERT_NE(w.field, nullptr);
    EXPECT_EQ(lives.BoundField, w.field);
    // The bounds set in Lives are 0 and 24, so 30 draws as 24 and -1 as 0. The pictures cover rows
    // 40 to 49, hence the probe at row 45; 24 of them reach from x = 20 to 259, inside the 800
    // columns scanned.
    const struct {
        std::int32_t value;
        int pictures;
    } table[] = {{3, 3}, {30, 24}, {24, 24}, {0, 0}, {-1, 0}};
    for (const auto& row : table) {
        SetValue(w.field, row.value);
        w.Frame();
        EXPECT_EQ(w.PicturesInRow(0, 45), row.pictures) << row.value << " lives";
    }
    // The menu hides the status display.
    SetValue(w.field, 3);
    w.kernel->SetCondition(ck_MainInterface);
    w.Frame();
    EXPECT_EQ(w.PicturesInRow(0, 45), 0);
}

// What a widget says of its looks changes exactly when its pixels would; stepping it draws
// nothing and painting then draws what was stepped.
TEST(Hud, AWidgetLooksTheSameExactlyWhenItWouldDrawTheSame) {
    HudWorld w;
    TGPCount& lives = w.Lives();
    // Steps the widget once for a value without painting it, and hands back what PrepareHud filled
    // in: a Key to compare looks by and the Area the pixels would cover.
    auto look = [&](std::int32_t value) {
        SetValue(w.field, value);
        THudLook l;
        lives.PrepareHud(l);
        return l;
    };
    const THudLook three = look(3);
    const THudLook again = look(3);
    const THudLook many = look(30);
    const THudLook most = look(24);
    const THudLook none = look(0);
    EXPECT_EQ(three.Key, again.Key);
    EXPECT_TRUE(three.Area == again.Area);
    EXPECT_EQ(many.Key, most.Key);  // 30 lives show the 24 pictures of 24
    EXPECT_NE(three.Key, most.Key);
    // Three pictures of 10 pixels from (20, 40) end at x = 50 and y = 50; the right and bottom
    // edges are exclusive.
    EXPECT_TRUE(three.Area == (platform::Rect{20, 40, 20 + 3 * kPicture, 40 + kPicture}));
    EXPECT_TRUE(none.Area.empty());
    EXPECT_NE(none.Key, three.Key);
    EXPECT_EQ(three.Panel, nullptr);

    w.display.surface.Fill(0);
    // The last look was taken at 0 lives, so 3 has to be stepped again before PaintHud can draw
    // it.
    look(3);
    EXPECT_EQ(w.PicturesInRow(0, 45), 0);
    lives.PaintHud();
    EXPECT_EQ(w.PicturesInRow(0, 45), 3);
}

TEST(Hud, AnIconFollowsItsValueAndKeepsItsLastPictureOutsideItsClasses) {
    HudWorld w;
    auto& icon = CreateHudWidget<TGPIcon>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 23);
    // Value n picks the n-th class, counting from 1: 2 gives 24 and 3 gives 25. 4 is past the end
    // of the list and leaves the phantom on 24.
    icon.SetIconClasses({23, 24, 25});
    ASSERT_NE(icon.Phantom(), nullptr);
    SetValue(w.field, 2);
    w.Frame();
    EXPECT_EQ(icon.Phantom()->IDClass, 24);
    SetValue(w.field, 4);
    w.Frame();
    EXPECT_EQ(icon.Phantom()->IDClass, 24);
    SetValue(w.field, 3);
    w.Frame();
    EXPECT_EQ(icon.Phantom()->IDClass, 25);
    EXPECT_EQ(w.PicturesInRow(0, 5), 1);
}

TEST(Hud, ABarWithLessRangeThanFramesOrWithoutFramesIsNeverDrawn) {
    HudWorld w;
    auto& bar = CreateHudWidget<TGPProgress>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 17);
    bar.Top = 100;
    bar.MinValue = 0;
    // UnitsPerFrame is the range divided by the frames in whole numbers: 3 / 4 gives 0 and the bar
    // is left out, while 400 / 4 gives 100. SetMaxValue works it out again on each call.
    bar.SetMaxValue(3);
    EXPECT_EQ(bar.UnitsPerFrame, 0);
    SetValue(w.field, 2);
    w.Frame();
    EXPECT_EQ(w.PicturesInRow(0, 105), 0);
    bar.SetMaxValue(400);
    EXPECT_EQ(bar.UnitsPerFrame, 100);
    w.Frame();
    EXPECT_EQ(w.PicturesInRow(0, 105), 1);

    TGPField* other = nullptr;
    // This class has no frames to divide the range by; the result is 0 again and the frame is
    // drawn without an exception. It gets its own field pointer so that it does not share the
    // bar's field.
    auto& empty = CreateHudWidget<TGPProgress>(w.kernel.get(), &other, TGPFieldType::ftInteger, 26);
    empty.SetMaxValue(400);
    EXPECT_EQ(empty.UnitsPerFrame, 0);
    EXPECT_NO_THROW(w.Frame());
}

TEST(Hud, WidgetsOnAPanelArePlacedRelativeToItAndReuseTheFieldTheyAreGiven) {
    HudWorld w;
    auto& first = CreateHudWidget<TGPCount>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 18);
    auto& panelled = CreateHudWidget<TGPCount>(&first, &w.field, TGPFieldType::ftInteger, 18);
    EXPECT_EQ(panelled.BoundField, first.BoundField);
    EXPECT_EQ(w.kernel->Data().Count(), 1);
    first.Left = 100;
    first.Top = 200;
    // A maximum of 0 keeps the first widget from painting its own picture over columns 100 to 109,
    // which would hide where the second one starts.
    first.MaxValue = 0;
    panelled.Left = 5;
    panelled.Top = 7;
    panelled.MaxValue = 1;
    SetValue(w.field, 1);
    w.Frame();
    // The place is the sum of both: 100 + 5 = 105 and 200 + 7 = 207, so column 106 is painted and
    // 104 is not.
    EXPECT_NE(w.display.surface.Pixel(106, 208), 0);
    EXPECT_EQ(w.display.surface.Pixel(104, 208), 0);
}

TEST(Hud, ACountArrayDrawsOnePicturePerElementAndNothingForFramesItLacks) {
    HudWorld w;
    auto& prizes = CreateHudWidget<TGPCountArray>(w.kernel.get(), &w.field, TGPFieldType::ftArray, 19);
    prizes.Top = 300;
    // Each SetValue on an array field adds an element. The class has frames 0 and 1, so 0, 1 and 1
    // are drawn, while 7 and -3 add nothing.
    for (std::int32_t v : {0, 1, 7, -3, 1}) {
        SetValue(w.field, v);
    }
    w.Frame();
    EXPECT_EQ(w.PicturesInRow(0, 305), 3);
}

TEST(Hud, ADataTextFormatsItsValueWithOffsetAndDropsAnInvalidFormat) {
    HudWorld w;
    auto& level = CreateHudWidget<TGPDataText>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 1);
    EXPECT_EQ(level.Font->Name, "Arial");
    EXPECT_EQ(level.Font->Size, 12);
    EXPECT_EQ(level.PatternWidth, 100);
    EXPECT_EQ(level.PatternHeight, 40);
    level.TxtFormat = "Level %D";
    level.Offset = 1;
    SetValue(w.field, 0);
    w.Frame();
    EXPECT_EQ(level.Text, "Level 1");

    // A data text always makes its own field.
    TGPField* before = w.field;
    auto& score = CreateHudWidget<TGPDataText>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 1);
    EXPECT_NE(w.field, before);
    score.TxtFormat = "%s points";
    SetValue(w.field, 42);
    // %s does not fit an integer. The failed Draw clears the format as it throws, so the next Draw
    // falls back to the bare number instead of failing again.
    EXPECT_THROW(score.Draw(), EConvertError);
    EXPECT_TRUE(score.TxtFormat.empty());
    score.Draw();
    EXPECT_EQ(score.Text, "42");
}

// A pack whose interface class 2 is a 40 x 30 panel at (600, 50), and class 3 one placed by code.
struct PanelWorld : ObjectWorld {
    // Static because it runs to build the base, before any member of this struct exists. Apart
    // from id and name the two panels differ only in Position, which decides whether Left and Top
    // are taken over.
    static ObjectWorldBuilder Pack() {
        ObjectWorldBuilder b;
        b.Effect(18, Strip("Life", 1));
        for (int id : {2, 3}) {
            TOneInterface panel;
            panel.IDName = id;
            panel.IDClasse = "Panel" + std::to_string(id);
            panel.PatternWidth = 40;
            panel.PatternHeight = 30;
            panel.LinesWidth = 1;
            panel.LinesHeight = 1;
            panel.Left = 600;
            panel.Top = 50;
            panel.Position = id == 2 ? 0 : 1;
            b.Item("Classes_Interface", panel.IDClasse, RecordBytes(panel));
            b.Item("BMP_Interface", panel.IDClasse, SolidBmp(40, 30, 0x3080F0));
        }
        return b;
    }
    PanelWorld() : ObjectWorld(Pack()) {
        // A name sits at its id minus one, so id 2 is in slot 1. Slot 8 stays empty, and id 9
        // gives a panel without a definition.
        interfaces[1] = "Panel2";
        interfaces[2] = "Panel3";
        kernel->SetClassNames(ClassNameTables{units, {}, {}, effects, interfaces});
        kernel->SetCondition(ck_Play);
    }
    std::array<std::string, 120> interfaces;
};

TEST(Hud, APanelTakesItsPlaceFromItsDefinitionAndItsWidgetsFollowIt) {
    PanelWorld w;
    auto& panel = CreateHudWidget<TGPPanel>(w.kernel.get(), 2);
    ASSERT_NE(panel.Definition(), nullptr);
    EXPECT_EQ(panel.Left, 600);
    EXPECT_EQ(panel.Top, 50);
    TGPField* lives = nullptr;
    auto& count = CreateHudWidget<TGPCount>(&panel, &lives, TGPFieldType::ftInteger, 18);
    // On the panel this comes to (602, 90). Two lives cover columns 602 to 621, so 603 and 613 are
    // painted and 623 is not. Rows 90 to 99 lie below the panel's own 50 to 79, so its picture
    // cannot pass for theirs.
    count.Left = 2;
    count.Top = 40;
    count.MaxValue = 5;
    SetValue(lives, 2);
    w.display.surface.Fill(0);
    w.kernel->Draw();
    EXPECT_NE(w.display.surface.Pixel(610, 60), 0) << "the panel's picture";
    EXPECT_NE(w.display.surface.Pixel(603, 91), 0) << "the count on it";
    EXPECT_NE(w.display.surface.Pixel(613, 91), 0);
    EXPECT_EQ(w.display.surface.Pixel(623, 91), 0);

    auto& placed = CreateHudWidget<TGPPanel>(w.kernel.get(), 3);
    EXPECT_EQ(placed.Left, 0) << "a definition with a Position leaves the place to the code";
    auto& missing = CreateHudWidget<TGPPanel>(w.kernel.get(), 9);
    EXPECT_EQ(missing.Definition(), nullptr);
    panel.Active = false;
    w.display.surface.Fill(0);
    EXPECT_NO_THROW(w.kernel->Draw());
    EXPECT_EQ(w.display.surface.Pixel(610, 60), 0);
    EXPECT_NE(w.display.surface.Pixel(603, 91), 0) << "an inactive panel's widgets still draw";
}

TEST(Hud, AReleasedLevelFreesTheWidgetsTheirFieldsAndGivesThePhantomsBack) {
    HudWorld w;
    auto& lives = CreateHudWidget<TGPCount>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 18);
    ASSERT_NE(lives.Phantom(), nullptr);
    EXPECT_FALSE(w.Phantoms().IsPooled(*lives.Phantom()));
    CreateHudWidget<TGPDataText>(w.kernel.get(), &w.field, TGPFieldType::ftInteger, 1);
    // From here on lives and w.field refer to released objects, so the checks below read only the
    // world.
    w.kernel->ReleaseLevel();
    EXPECT_EQ(w.kernel->Data().Count(), 0);
    // No phantom is left live: the widget's went back to the stock.
    EXPECT_EQ(w.Phantoms().OwnedCount(), w.Phantoms().PooledCount());
    EXPECT_NO_THROW(w.Frame());
}

}  // namespace
}  // namespace zorbrix::testing
