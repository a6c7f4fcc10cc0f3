/*
 * Tests the formatting of one integer by a format string and the drawing of labels and edits. The
 * drawing tests render a widget onto the world's display surface, render the same text straight
 * through the font library with hand-worked rectangle, size, angle, colour and flags, and expect
 * no differing pixel. An ink count guards some of these comparisons against two blank surfaces
 * agreeing. The form test looks at the pixels frame by frame instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stream/framework_errors.h"
#include "gui/gp_edit.h"
#include "gui/gp_form.h"
#include "gui/gp_label.h"
#include "gui/txt_format.h"
#include "platform/text/font_library.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix {
namespace {

using testing::GuiWorld;

TEST(TxtFormat, FormatsOneIntegerByTheFormatRules) {
    // Precision pads with zeros and leaves the sign out of the count, so "%.3d" turns -7 into
    // "-007". Width pads afterwards with spaces: "%6.3d" makes 7 into "007" and then "   007".
    // Hexadecimal comes out in capitals and shows negatives as 32-bit unsigned values.
    const struct {
        const char* format;
        std::int32_t value;
        const char* text;
    } cases[] = {
        {"Level %D", 0 + 1, "Level 1"},
        {"%d", -42, "-42"},
        {"%5d|", 7, "    7|"},
        {"%-5d|", 7, "7    |"},
        {"%.3d", 7, "007"},
        {"%.3d", -7, "-007"},
        {"%6.3d", 7, "   007"},
        {"%x", 255, "FF"},
        {"%.4X", 255, "00FF"},
        {"%x", -1, "FFFFFFFF"},
        {"%u", -1, "4294967295"},
        {"%0:d%%", 50, "50%"},
        {"%.d", 3, "3"},
        {"no conversion", 9, "no conversion"},
        {"", 9, ""},
        {"%d", INT32_MIN, "-2147483648"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatInteger(c.format, c.value), c.text) << c.format;
    }
}

TEST(TxtFormat, AnythingBeyondOneIntegerIsAnInvalidFormat) {
    // Covers a second conversion, other argument types, formats cut short, an argument index other
    // than 0, a width taken from an argument, and widths or precisions that are too large.
    for (const char* format : {"%d %d", "%s", "%S", "%f", "%e", "%p", "%n", "%m", "%", "Level %", "%1:d",
                               "%*d", "%5", "%.", "%5000d", "%.2000d", "%-", "%0:"}) {
        EXPECT_THROW(FormatInteger(format, 1), EConvertError) << format;
    }
    // The loop above has shown that "%s" throws, so this second call is there to read the message,
    // which quotes the format.
    try {
        FormatInteger("%s", 1);
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Format '%s' invalid or incompatible with argument");
    }
}

TEST(TxtFormat, AnInvalidFormatIsClearedAtItsFirstFailure) {
    std::string format = "Level %D";
    EXPECT_EQ(FormatDataText(format, 1), "Level 1");
    EXPECT_EQ(format, "Level %D");
    format = "Level %S";
    // The format is passed by reference and emptied before the exception leaves. The next call
    // therefore formats an empty text and returns quietly, so a broken format raises its error
    // once and not at each draw.
    EXPECT_THROW(FormatDataText(format, 1), EConvertError);
    EXPECT_EQ(format, "");
    EXPECT_EQ(FormatDataText(format, 1), "");
}

// Text drawn through the widgets compared with the same text drawn straight onto a surface.
struct TextTest : ::testing::Test {
    TextTest() : world(true) {}

    platform::Surface16 Direct(const TGPRect& rect, const std::string& bytes, std::uint8_t charset,
                               int pixelHeight, int escapement, std::uint32_t colour, std::uint32_t flags) {
        platform::Surface16 out(800, 600);
        platform::FontSpec spec;
        spec.family = "Arial";
        spec.pixelHeight = pixelHeight;
        spec.escapement = escapement;
        // The colour holds red in its lowest byte, then green, then blue, so 0x000000FF is pure
        // red.
        const platform::TextPaint paint(
            platform::rgb565(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF), flags);
        world.display.fonts->DrawText(out, platform::Rect{rect.Left, rect.Top, rect.Right, rect.Bottom},
                                      platform::EncodedText::Ansi(bytes, charset), spec, paint);
        return out;
    }
    // Both surfaces are walked by a's pixel count, so they must have the same size. That is why
    // Direct draws on 800 by 600.
    static std::size_t Differences(const platform::Surface16& a, const platform::Surface16& b) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < a.Pixels().size(); ++i) {
            n += a.Pixels()[i] != b.Pixels()[i];
        }
        return n;
    }
    // Counts pixels other than 0, the value that the empty surface holds.
    static std::size_t Ink(const platform::Surface16& s) {
        std::size_t n = 0;
        for (const auto p : s.Pixels()) {
            n += p != 0;
        }
        return n;
    }
    // The position and size set here give the rectangle 100, 100, 400, 220 that the tests pass to
    // Direct.
    TGPLabel& Label(const std::string& text) {
        auto& label = CreateWidget<TGPLabel>(world.kernel.get());
        label.Text = text;
        label.Left = 100;
        label.Top = 100;
        label.PatternWidth = 300;
        label.PatternHeight = 120;
        label.Font->Size = 30;
        label.Font->ColorFront = 0x00FFFFFF;
        return label;
    }

    GuiWorld world;
};

// The flags a label draws with whatever its alignment; centring or right alignment is added by the
// test.
const std::uint32_t kLabelFlags = platform::kTextWordBreak | platform::kTextExpandTabs;

TEST_F(TextTest, ThreeCopiesDrawOnePassAndDownwardsHalvesWithoutTheOffset) {
    TGPLabel& label = Label("Score");
    label.Font->SetCopies(3);
    // Half of size 30 is 15, which the expected drawing converts from points to pixels. The
    // unscaled size in the other tests is used as 30 pixels directly.
    label.Font->DSize = 0.5f;
    label.Font->DX = 12;
    label.Font->DY = 9;
    label.Alignment = gaCenter;
    label.Draw();
    // The rectangle is the label's own, although DX and DY are set: going downwards, the offset is
    // not applied.
    const auto expected = Direct({100, 100, 400, 220}, "Score", 1, platform::pixelHeightForPoints(15), 0,
                                 0x00FFFFFF, kLabelFlags | platform::kTextCenter);
    EXPECT_GT(Ink(expected), 50u);
    EXPECT_EQ(Differences(world.display.surface, expected), 0u);
}

TEST_F(TextTest, UpwardsAPassIsShiftedAndTurnedByItsEscapement) {
    TGPLabel& label = Label("Turn");
    label.Font->CopiesDirection = cdUp;
    label.Font->DX = 12;
    label.Font->DY = 9;
    label.Font->Rotated = 80;
    // 80 plus 10.04 is 90.04 degrees, which becomes 900 in whole tenths of a degree.
    label.Font->Direction = 10.04f;
    label.Font->ColorFront = 0x000000FF;  // red
    label.Alignment = gaRightJustify;
    label.Draw();
    const auto expected =
        Direct({112, 109, 412, 229}, "Turn", 1, 30, 900, 0x000000FF, kLabelFlags | platform::kTextRight);
    EXPECT_GT(Ink(expected), 50u);
    EXPECT_EQ(Differences(world.display.surface, expected), 0u);
}

TEST_F(TextTest, TextsAreReadInTheCodePageOfTheGamesCharacterSet) {
    const std::string cyrillic = "\xCF\xF0\xE8\xE2\xE5\xF2";  // "Привет" in code page 1251
    world.display.charset = 204;
    TGPLabel& label = Label(cyrillic);
    label.Draw();
    const auto expected = Direct({100, 100, 400, 220}, cyrillic, 204, 30, 0, 0x00FFFFFF, kLabelFlags);
    EXPECT_EQ(Differences(world.display.surface, expected), 0u);
    // The same bytes under the other tests' character set must look different, or the match above
    // would prove nothing.
    const auto western = Direct({100, 100, 400, 220}, cyrillic, 1, 30, 0, 0x00FFFFFF, kLabelFlags);
    EXPECT_GT(Differences(world.display.surface, western), 0u);
}

TEST_F(TextTest, AnEditDrawsItsCaretWhileEditingAndCentresWhenIdle) {
    auto& edit = CreateWidget<TGPEdit>(world.kernel.get());
    edit.Left = 50;
    edit.Top = 50;
    edit.PatternWidth = 200;
    edit.PatternHeight = 40;
    edit.Font->Name = "Arial";
    edit.Font->Size = 20;
    edit.Text = "abc";
    edit.Draw();
    // An idle edit draws in the background colour of its font, and an editing one below in the
    // front colour with the caret appended to the text.
    auto expected = Direct({50, 50, 250, 90}, "abc", 1, 20, 0, edit.Font->ColorBackground, 2069);
    EXPECT_EQ(Differences(world.display.surface, expected), 0u);

    // Wipes the idle text, which would otherwise remain under the second drawing and count as a
    // difference.
    world.display.surface.Fill(0);
    edit.Editing = true;
    edit.LastClickTime = world.clock->Now();  // the caret has just been shown
    edit.Draw();
    expected = Direct({50, 50, 250, 90}, "abc|", 1, 20, 0, edit.Font->ColorFront, 0);
    EXPECT_EQ(Differences(world.display.surface, expected), 0u);
}

TEST_F(TextTest, ALabelInAFormShowsItsTextOnTheThirdDrawAfterEachShow) {
    world.AddPicture("Back", 800, 600, 1, 20);
    auto& form = CreateWidget<TGPForm>(world.kernel.get());
    form.SetName("Menu");
    form.PatternWidth = 800;
    form.PatternHeight = 600;
    form.Paint = "Back";
    auto& label = CreateWidget<TGPLabel>(&form);
    label.Text = "Third";
    label.PatternWidth = 300;
    label.PatternHeight = 60;
    label.Font->ColorFront = 0x00FFFFFF;
    const platform::Pixel16 back = GuiWorld::PatternColour(20);
    // Any pixel in the label's 300 by 60 area that differs from the backdrop counts as text.
    auto textShown = [&] {
        std::size_t n = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = 0; x < 300; ++x) {
                n += world.Pixel(x, y) != back;
            }
        }
        return n > 0;
    };
    // The second round proves that hiding the form starts the draw count again.
    for (int show = 0; show < 2; ++show) {
        world.kernel->ShowForm("Menu", nullptr);
        world.kernel->RunCommands();
        std::vector<bool> shown;
        for (int frame = 0; frame < 4; ++frame) {
            world.Frame();
            shown.push_back(textShown());
        }
        EXPECT_EQ(shown, (std::vector<bool>{false, false, true, false})) << show;
        form.Hide();
    }
}

TEST_F(TextTest, NoTypefaceNoTextNoDrawing) {
    TGPLabel& label = Label("");
    label.Draw();
    TGPLabel& unnamed = Label("x");
    // This label has text but no typeface, and the first has a typeface but no text, so either
    // lack alone must stop the drawing.
    unnamed.Font->Name.clear();
    unnamed.Draw();
    EXPECT_EQ(Ink(world.display.surface), 0u);
}

}  // namespace
}  // namespace zorbrix
