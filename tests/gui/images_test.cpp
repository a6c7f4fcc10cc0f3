// Picture widgets drawn by their form: frames, slides, logo phases, clicks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/stream/stream_errors.h"
#include "gui/gp_form.h"
#include "gui/gp_images.h"
#include "tests/gui/gui_fixture.h"

namespace zorbrix::testing {
namespace {

// A shown full-screen form with one picture widget of class W at (10, 20).
template <class W>
struct ImageWorld : GuiWorld {
    static constexpr platform::Pixel16 kBack = 0xF800;

    ImageWorld() {
        kernel->FormImages().Add("Back", platform::Picture(platform::Surface16(800, 600, kBack), 800, 600));
        form = &CreateWidget<TGPForm>(kernel.get());
        form->Paint = "Back";
        form->PatternWidth = 800;
        form->PatternHeight = 600;
        image = &CreateWidget<W>(form);
        image->Left = 10;
        image->Top = 20;
        image->PatternWidth = 8;
        image->PatternHeight = 8;
    }
    void ShowForm() { form->ShowMain(nullptr); }
    // The pattern drawn at the image's place: its colour's index, or -1 for none.
    int Shown() const {
        // Pixel (12, 22) lies two pixels inside the 8 x 8 picture at (10, 20), so its colour tells
        // which pattern is there.
        const platform::Pixel16 p = Pixel(12, 22);
        for (int k = 0; k < 16; ++k) {
            if (p == PatternColour(k)) {
                return k;
            }
        }
        return -1;
    }

    TGPForm* form = nullptr;
    W* image = nullptr;
};

TEST(Images, ARollImageShowsEachFrameForRollTickPlusOneDrawnFrames) {
    ImageWorld<TGPRollImage> w;
    w.AddPicture("Roll", 8, 8, 4);
    w.image->Paint = "Roll";
    w.image->RollTick = 2;
    w.ShowForm();
    std::vector<int> shown;
    for (int f = 0; f < 14; ++f) {
        w.Frame();
        shown.push_back(w.Shown());
    }
    // With RollTick 2 a frame stays for three draws, except that the very first is left after two.
    // The wrap back to 0 gets its full three: 2 + 3 + 3 + 3 + 3 = 14.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0, 0, 0}));
}

TEST(Images, ASlideShowStaysIntervalFramesOnItsFirstSlideAndIntervalPlusOneOnTheRest) {
    ImageWorld<TGPSlideShow> w;
    for (int k = 0; k < 3; ++k) {
        // Slide k is drawn in the colour of pattern k.
        platform::Surface16 pixels(8, 8, GuiWorld::PatternColour(k));
        w.kernel->FormImages().Add("Slide" + std::to_string(k), platform::Picture(std::move(pixels), 8, 8));
    }
    // The widget adds the slide number to this name, so Slide is looked up as Slide0, Slide1 and
    // Slide2.
    w.image->SetPaint("Slide");
    w.image->CountSlide = 3;
    w.image->Interval = 4;
    w.image->Enabled = true;
    w.ShowForm();
    std::vector<int> shown;
    for (int f = 0; f < 17; ++f) {
        w.Frame();
        shown.push_back(w.Shown());
    }
    // Interval counts drawn frames: 4 for the first slide, 5 for each of the next two, and three
    // frames of the second round make up the 17.
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 0, 0, 0}));

    // Slide 0 has been up for three frames. Had the show gone on, twenty more would have ended on
    // slide 1, so a 0 proves that it stands still.
    w.image->Enabled = false;
    for (int f = 0; f < 20; ++f) {
        w.Frame();
    }
    EXPECT_EQ(w.image->CurrentSlide, 0);
    EXPECT_EQ(TGPSlideShow(w.form, kInterfaceIDClass).Interval, 1000);
}

TEST(Images, ASlideShowWhoseSlideCannotBeLoadedHidesItselfAndPassesTheErrorOn) {
    ImageWorld<TGPSlideShow> w;
    w.kernel->SetResourceDir(::testing::TempDir());
    w.image->SetPaint("Missing");
    w.image->CountSlide = 2;
    // Starts away from slide 0, so that the reset done on failure can be seen.
    w.image->CurrentSlide = 1;
    w.ShowForm();
    EXPECT_THROW(w.Frame(), EFOpenError);
    EXPECT_FALSE(w.image->Visible);
    EXPECT_EQ(w.image->CurrentSlide, 0);
    // The hidden widget does not try its slide again, so the error is not repeated in the next
    // frame.
    EXPECT_NO_THROW(w.Frame());
    EXPECT_EQ(w.Shown(), -1);
}

struct LogoWorld : ImageWorld<TGPLogo> {
    LogoWorld() {
        AddPicture("Logo", 8, 8, 1);
        image->Paint = "Logo";
        // The handlers hold this world's address, so it has to stay where it was built. The frame
        // number in each entry pins the event to the draw that raised it.
        image->OnBeginStand = [this](TGPStructure&) { events.push_back("begin " + std::to_string(frame)); };
        image->OnEndStand = [this](TGPStructure&) { events.push_back("end " + std::to_string(frame)); };
        image->OnGPHide = [this](TGPStructure&) { events.push_back("hide " + std::to_string(frame)); };
    }
    void Step() {
        ++frame;
        Frame();
    }
    std::vector<std::string> events;
    int frame = 0;
};

TEST(Images, ALogoFadesInStandsFadesOutAndHidesItself) {
    LogoWorld w;
    w.image->StepUp = 50;
    w.image->StepDown = 100;
    w.image->SetStand(3);
    w.ShowForm();
    EXPECT_EQ(w.image->Phase(), lpFadeIn);
    std::vector<int> opacity;
    for (int f = 0; f < 6; ++f) {
        w.Step();
        opacity.push_back(w.image->Opacity());
    }
    // Each frame adds StepUp; the sixth would reach 300 and is held at 255, and that same frame
    // raises the begin event.
    EXPECT_EQ(opacity, (std::vector<int>{50, 100, 150, 200, 250, 255}));
    EXPECT_EQ(w.events, (std::vector<std::string>{"begin 6"}));
    EXPECT_EQ(w.Pixel(12, 22), GuiWorld::PatternColour(0)) << "opaque at full opacity";
    // Stand + 1 frames standing, then the fade-out takes StepDown per frame.
    for (int f = 0; f < 4; ++f) {
        w.Step();
    }
    EXPECT_EQ(w.events.back(), "end 10");
    EXPECT_EQ(w.image->Phase(), lpFadeOut);
    w.Step();
    EXPECT_EQ(w.image->Opacity(), 155);
    w.Step();
    EXPECT_EQ(w.image->Opacity(), 55);
    // 55 is less than the step of 100, so this frame hides the logo instead of lowering its
    // opacity. Standing ended in frame 10 and two frames have faded since, which makes this frame
    // 13.
    w.Step();
    EXPECT_FALSE(w.image->Visible);
    EXPECT_EQ(w.events.back(), "hide 13");
    EXPECT_EQ(w.image->Opacity(), 55) << "the opacity keeps its last value";
    EXPECT_NE(w.Pixel(12, 22), LogoWorld::kBack) << "the frame it hides in is still drawn";
    w.Step();
    EXPECT_EQ(w.events.size(), 3u);

    // Every show starts a new fade-in.
    w.form->ShowMain(nullptr);
    EXPECT_TRUE(w.image->Visible);
    EXPECT_EQ(w.image->Phase(), lpFadeIn);
    EXPECT_EQ(w.image->Opacity(), 0);
}

TEST(Images, ALogoWhoseStepDownExceedsItsOpacityVanishesOnTheFirstFadeOutFrame) {
    LogoWorld w;
    w.image->StepDown = 300;
    w.ShowForm();
    // Entering the fade-out directly sets full opacity and raises no end event, as the single
    // logged entry shows. 255 is below the step of 300, so the first frame hides the logo.
    w.image->SetPhase(lpFadeOut);
    EXPECT_EQ(w.image->Opacity(), 255);
    w.Step();
    EXPECT_FALSE(w.image->Visible);
    EXPECT_EQ(w.events, (std::vector<std::string>{"hide 1"}));
}

TEST(Images, SetPhaseAndSetStandCutOrStretchTheSequence) {
    LogoWorld w;
    w.ShowForm();
    w.image->SetPhase(lpStand);
    EXPECT_EQ(w.image->Opacity(), 255);
    w.image->SetStand(1);
    w.Step();
    EXPECT_EQ(w.image->StandCounter(), 1);
    // With a stand of 1 the next frame would be the second and last one standing. SetStand starts
    // the count again at 0, so no event comes.
    w.image->SetStand(5000);
    EXPECT_EQ(w.image->StandCounter(), 0);
    w.Step();
    EXPECT_TRUE(w.events.empty());
    w.image->SetPhase(lpFadeIn);
    EXPECT_EQ(w.image->Opacity(), 0);
}

TEST(Images, SetPaintOnAHiddenFormOnlyStoresTheName) {
    ImageWorld<TGPImage> w;
    w.AddPicture("Big", 40, 30, 1);
    w.image->SetPaint("Big");
    EXPECT_EQ(w.image->Paint, "Big");
    // While the form is hidden the size stays at 8. On a shown form SetPaint takes over the
    // picture's own size at once, 24 x 16 for the second one.
    EXPECT_EQ(w.image->PatternWidth, 8);

    w.ShowForm();
    w.AddPicture("Other", 24, 16, 1);
    w.image->SetPaint("Other");
    EXPECT_EQ(w.image->PatternWidth, 24);
    EXPECT_EQ(w.image->PatternHeight, 16);
}

TEST(Images, AHeldButtonOverAnImageClicksInEveryFrameAndAMissingPictureNever) {
    ImageWorld<TGPImage> w;
    w.AddPicture("Pic", 8, 8, 1);
    w.image->Paint = "Pic";
    int clicks = 0;
    w.image->OnGPClick = [&](TGPStructure&) { ++clicks; };
    w.ShowForm();
    w.PointAt(12, 22);
    w.mouse->down = true;
    for (int f = 0; f < 3; ++f) {
        w.Frame();
    }
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(w.mouse->hot, w.image);

    w.image->Paint = "NoSuchPicture";
    // Lets go of the picture already found, so that the new name has to be looked up. The button
    // is still down over the same place, so only the missing picture can stop the clicks.
    w.image->ImageItem = nullptr;
    w.Frame();
    EXPECT_EQ(clicks, 3);
}

TEST(Images, ACentredImageDrawsAtTheSurfaceCentreWithoutMovingItsPlace) {
    ImageWorld<TGPImage> w;
    w.AddPicture("Pic", 8, 8, 1);
    w.image->Paint = "Pic";
    w.image->Alignment = gaCenter;
    w.image->Left = 0;
    w.image->Top = 0;
    w.ShowForm();
    w.Frame();
    // Centred in 800 x 600, the 8 x 8 picture covers 396 to 403 by 296 to 303. The place worked
    // out for drawing is not written back to Left.
    EXPECT_EQ(w.Pixel(400, 300), GuiWorld::PatternColour(0));
    EXPECT_EQ(w.image->Left, 0);
}

}  // namespace
}  // namespace zorbrix::testing
