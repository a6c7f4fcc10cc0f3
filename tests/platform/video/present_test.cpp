// Presenting only what changed must show exactly what presenting every frame whole shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/demo/demo_scene.h"
#include "platform/graphics/damage_tiles.h"
#include "platform/graphics/draw.h"
#include "platform/text/font_library.h"
#include "platform/video/frame_changes.h"
#include "platform/video/scaled_presenter.h"
#include "platform/video/sdl_video.h"

namespace zorbrix::platform {
namespace {

struct DisplaySizeCase {
    int width;
    int height;
};

// The same size, larger with bars left and right, smaller, much wider, and odd both ways.
const DisplaySizeCase kSizes[] = {{800, 600}, {1366, 768}, {640, 480}, {1920, 600}, {333, 777}, {801, 599}};

// A recorded run of the platform demo: the backdrop, sprites moving, blends and texts, with the
// pointer and held keys changing over the run.
class DemoRun {
public:
    DemoRun() : scene_(&fonts_), surface_(800, 600) {}
    // Returns the one surface that each call draws over, so a caller who needs the earlier frame
    // must copy it first. Ticks start at 1, because 0 would wrap round in the subtraction below.
    const Surface16& Frame(std::uint32_t tick) {
        // Every fifth tick repeats the one before: a frame with nothing new.
        tick = tick % 5 == 0 ? tick - 1 : tick;
        demo::DemoInput input;
        // Both positions follow from the tick alone, so a repeated tick draws the same input: tick
        // 5 becomes 4 and puts the pointer at 28, 12 again.
        input.mouseX = static_cast<int>(tick * 7 % 800);
        input.mouseY = static_cast<int>(tick * 3 % 600);
        if (tick % 20 < 10) {
            input.keysHeld = {37};
        }
        scene_.Draw(surface_, tick, input);
        return surface_;
    }

private:
    // Declared before scene_, which holds on to its address: members are built in this order and
    // destroyed in reverse, so the fonts outlast the scene.
    FontLibrary fonts_;
    demo::DemoScene scene_;
    Surface16 surface_;
};

struct Display {
    // The start value is not black, so a bar that the presenter leaves unwritten fails a check for
    // black. The cast comes before the multiplication, so the size is computed as std::size_t and
    // not as int.
    Display(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0x12345678u) {}
    std::uint8_t* data() { return reinterpret_cast<std::uint8_t*>(pixels.data()); }
    int width;
    int height;
    std::vector<std::uint32_t> pixels;
};

TEST(FrameChanges, FindsTheTilesThatDifferAndNothingElse) {
    const Surface16 before(800, 600, rgb565(10, 20, 30));
    FrameChanges changes;
    changes.Find(before, before);
    EXPECT_TRUE(changes.empty());

    Surface16 after = before;
    // Tiles are 32 wide and 16 high. This pixel lies in the tile from 768, 592, whose lower edge
    // is cut from 608 to the surface's 600. It is set first but listed second, after the rectangle
    // higher up.
    after.SetPixel(799, 599, 0);
    after.Fill(Rect{40, 20, 100, 50}, 0xFFFF);
    changes.Find(before, after);
    ASSERT_EQ(changes.Rects().size(), 2u);
    EXPECT_EQ(changes.Rects()[0], (Rect{32, 16, 128, 64}));  // grown down over three bands
    EXPECT_EQ(changes.Rects()[1], (Rect{768, 592, 800, 600}));

    // Frames of different sizes can't be compared tile by tile, so the whole new frame counts as
    // changed.
    changes.Find(before, Surface16(640, 480));
    ASSERT_EQ(changes.Rects().size(), 1u);
    EXPECT_EQ(changes.Rects()[0], (Rect{0, 0, 640, 480}));

    // A scatter of changes beyond the limit is sent as the rectangle around them.
    Surface16 scattered = before;
    for (int i = 0; i < 200; ++i) {
        scattered.SetPixel(i * 64 % 800, 100 + (i / 12) * 20, 0);
    }
    changes.Find(before, scattered);
    ASSERT_EQ(changes.Rects().size(), 1u);
    // The first twelve pixels lie at y = 100, inside the band that starts at 96, so the
    // surrounding rectangle is aligned to tiles too.
    EXPECT_EQ(changes.Rects()[0].top, 96);
}

// With the drawn parts known, only those are compared: a part drawn again as it was is not sent.
TEST(FrameChanges, WithinTheDrawnPartsOnlyWhatDiffersIsFound) {
    const Surface16 before(800, 600, rgb565(10, 20, 30));
    Surface16 after = before;
    after.Fill(Rect{40, 20, 100, 50}, 0xFFFF);
    FrameChanges changes;
    const Rect drawn[] = {{40, 20, 100, 50}, {300, 300, 400, 340}};  // the second drawn as it was
    changes.FindWithin(before, after, drawn);
    ASSERT_EQ(changes.Rects().size(), 1u);
    EXPECT_EQ(changes.Rects()[0], (Rect{32, 16, 128, 64}));
    // An empty list means that nothing was drawn, so nothing is compared and the filled rectangle
    // goes unreported.
    changes.FindWithin(before, after, std::span<const Rect>{});
    EXPECT_TRUE(changes.empty());
}

// Every drawing routine marks what it wrote, clipped; a copy of a surface takes no marks along.
TEST(DamageTiles, TheDrawingRoutinesMarkWhatTheyWrote) {
    Surface16 surface(800, 600);
    DamageTiles damage;
    damage.Reset(800, 600);
    surface.SetDamage(&damage);
    Surface16 source(64, 64, 0x1234);
    // Only 770 to 800 by 590 to 600 is left of the 64 x 64 source. Row 590 is in the band from 576
    // and row 592 starts the next, so the mark covers 768, 576 to 800, 600.
    blit(surface, source, source.Bounds(), 770, 590);  // clipped at the corner
    fillBlended(surface, Rect{0, 0, 10, 10}, 0xFFFF, 128);
    // Covers x from 100 to 140 at y = 300, which touches two tiles across, 96 to 160, in the band
    // from 288 to 304.
    drawHorizontalLine(surface, 100, 300, 40, 0xFFFF);
    ASSERT_EQ(damage.Rects().size(), 3u);
    EXPECT_EQ(damage.Rects()[0], (Rect{0, 0, 32, 16}));
    EXPECT_EQ(damage.Rects()[1], (Rect{96, 288, 160, 304}));
    EXPECT_EQ(damage.Rects()[2], (Rect{768, 576, 800, 600}));
    // The count belongs to one surface: filling the copy must leave it alone. Further down it
    // still rises after the damage is detached, so counting writes doesn't depend on marking
    // tiles.
    const std::uint64_t writes = surface.Writes();
    Surface16 copy = surface;
    copy.Fill(0);
    EXPECT_EQ(copy.Damage(), nullptr);
    EXPECT_EQ(surface.Writes(), writes);
    surface.SetDamage(nullptr);
    damage.Clear();
    surface.Fill(0);
    EXPECT_TRUE(damage.Empty());
    EXPECT_GT(surface.Writes(), writes);
}

TEST(ScaledPresenter, ChangedRectanglesGiveTheFullFrameAtEveryTickAndSize) {
    for (const DisplaySizeCase& size : kSizes) {
        SCOPED_TRACE(std::to_string(size.width) + " x " + std::to_string(size.height));
        DemoRun run;
        Display partial(size.width, size.height);
        Display whole(size.width, size.height);
        ScaledPresenter partialPresenter;
        ScaledPresenter wholePresenter;
        partialPresenter.SetTarget(partial.data(), size.width, size.height, size.width * 4, TargetFormat{},
                                   800, 600);
        wholePresenter.SetTarget(whole.data(), size.width, size.height, size.width * 4, TargetFormat{}, 800,
                                 600);
        // Holds a copy of the frame shown last, which is what the next frame is compared with.
        Surface16 shown;
        FrameChanges changes;
        std::vector<Rect> written;
        int quiet = 0;
        for (std::uint32_t tick = 1; tick <= 40; ++tick) {
            const Surface16& frame = run.Frame(tick);
            written.clear();
            // The first frame goes out whole, since the display still holds its start value and
            // there is no earlier frame to compare with.
            if (tick == 1) {
                partialPresenter.PresentFull(frame, written);
            } else {
                changes.Find(shown, frame);
                partialPresenter.PresentRects(frame, changes.Rects(), written);
                // Ticks 5, 10 and so on up to 40 repeat the frame before, which makes 8 quiet
                // frames; the check after the loop asks for at least 7.
                quiet += written.empty() ? 1 : 0;
            }
            for (const Rect& r : written) {
                ASSERT_FALSE(r.empty());
                // A rectangle that equals its own intersection with the display lies fully inside
                // it.
                ASSERT_EQ(r.Intersect(Rect{0, 0, size.width, size.height}), r);
            }
            written.clear();
            wholePresenter.PresentFull(frame, written);
            ASSERT_EQ(partial.pixels, whole.pixels) << "tick " << tick;
            // Must be a copy: frame refers to the surface that the next call of run.Frame draws
            // over, and a reference would compare the new frame with itself.
            shown = frame;
        }
        EXPECT_GE(quiet, 7);  // the repeated frames sent nothing
    }
}

TEST(ScaledPresenter, KeepsTheAspectWithBlackBars) {
    Display display(1000, 600);
    ScaledPresenter presenter;
    presenter.SetTarget(display.data(), 1000, 600, 4000, TargetFormat{}, 800, 600);
    const Surface16 white(800, 600, 0xFFFF);
    std::vector<Rect> written;
    presenter.PresentFull(white, written);
    // The height fits at scale 1, so the picture is 800 wide and (1000 - 800) / 2 = 100 is left on
    // each side. The pixels checked below are the neighbours at both edges in the top row, with
    // the highest byte masked off as it carries no colour.
    EXPECT_EQ(presenter.CurrentLetterbox().destination, (Rect{100, 0, 900, 600}));
    EXPECT_EQ(display.pixels[99] & 0xFFFFFFu, 0u);
    EXPECT_EQ(display.pixels[100] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(display.pixels[899] & 0xFFFFFFu, 0xFFFFFFu);
    EXPECT_EQ(display.pixels[900] & 0xFFFFFFu, 0u);
}

TEST(PresentChoice, AnOptionWinsOverTheVariableAndABadValueIsRefused) {
    EXPECT_EQ(resolvePresentChoice(PresentChoice::Auto, nullptr), PresentChoice::Auto);
    // An empty variable counts the same as one that is not set.
    EXPECT_EQ(resolvePresentChoice(PresentChoice::Auto, ""), PresentChoice::Auto);
    EXPECT_EQ(resolvePresentChoice(PresentChoice::Auto, "software"), PresentChoice::Software);
    EXPECT_EQ(resolvePresentChoice(PresentChoice::Auto, "renderer"), PresentChoice::Renderer);
    EXPECT_EQ(resolvePresentChoice(PresentChoice::Renderer, "software"), PresentChoice::Renderer);
    EXPECT_THROW(resolvePresentChoice(PresentChoice::Auto, "opengl"), VideoError);
    // Names are matched with their case, and the parser reports an unknown one by an empty result
    // where resolvePresentChoice throws.
    EXPECT_FALSE(parsePresentChoice("Software").has_value());
}

// The variable reaches a real SdlVideo: a window of SDL's dummy driver (no OpenGL, no GPU)
// presents through its window surface unless told otherwise.
TEST(PresentChoice, TheDummyDisplayPicksTheWindowSurfaceAndTheVariableOverridesIt) {
    // The last argument 0 keeps a driver that the environment has already chosen.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    VideoOptions options;
    options.fullScreen = false;
    // Clears the variable however the test ends, also when GTEST_SKIP returns early, so later
    // tests in the same process don't inherit it.
    struct Unset {
        ~Unset() { unsetenv(kPresentVariable); }
    } unset;
    const struct {
        const char* variable;
        PresentChoice option;
        const char* path;
    } cases[] = {{nullptr, PresentChoice::Auto, "software"},
                 {"renderer", PresentChoice::Auto, "renderer"},
                 {"renderer", PresentChoice::Software, "software"},
                 {"software", PresentChoice::Renderer, "renderer"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.variable != nullptr) {
            setenv(kPresentVariable, c.variable, 1);
        } else {
            unsetenv(kPresentVariable);
        }
        options.present = c.option;
        try {
            SdlVideo video(options);
            EXPECT_EQ(video.PresentPath(), c.path);
            const Surface16 frame(800, 600, rgb565(200, 100, 0));
            video.Present(frame);
            EXPECT_EQ(video.LastFrame().Pixel(5, 5), frame.Pixel(5, 5));
        } catch (const VideoError& e) {
            GTEST_SKIP() << "no SDL video driver: " << e.what();
        }
    }
    setenv(kPresentVariable, "gpu", 1);
    // With Auto the choice falls to the variable, whose value is not a known name.
    options.present = PresentChoice::Auto;
    // The braces matter: SdlVideo(options) as a statement would declare a new variable called
    // options and not pass the existing one.
    EXPECT_THROW(SdlVideo{options}, VideoError);
}

// The window surface of SDL's dummy driver: the real software path, read back after each present.
class SdlSoftwarePresent : public ::testing::Test {
protected:
    // A skip in SetUp keeps the test body from running, so the tests can use video_ without a null
    // check.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        VideoOptions options;
        options.fullScreen = false;
        options.present = PresentChoice::Software;
        try {
            video_ = std::make_unique<SdlVideo>(options);
        } catch (const VideoError& e) {
            GTEST_SKIP() << "no SDL video driver: " << e.what();
        }
    }
    std::unique_ptr<SdlVideo> video_;
};

TEST_F(SdlSoftwarePresent, TheWindowShowsTheFullFrameAtEveryTickAlsoAfterAResize) {
    EXPECT_EQ(video_->PresentPath(), "software");
    DemoRun run;
    int quiet = 0;
    for (std::uint32_t tick = 1; tick <= 30; ++tick) {
        if (tick == 12) {
            SDL_SetWindowSize(video_->SdlWindow(), 1280, 720);
        }
        if (tick == 22) {
            SDL_SetWindowSize(video_->SdlWindow(), 500, 700);
        }
        const Surface16& frame = run.Frame(tick);
        video_->Present(frame);
        PlatformEvents events;
        video_->PollEvents(events);
        // Ticks 5 to 30 hold 6 repeated frames, and the check at the end asks for 4, which leaves
        // room for repeats that are sent after a resize.
        quiet += video_->LastPresentedRects().empty() ? 1 : 0;

        int w = 0;
        int h = 0;
        const std::vector<std::uint32_t> shown = video_->WindowPixels(w, h);
        ASSERT_GT(w, 0);
        // Built anew at the window's current size in each round, so no pixel from before a resize
        // can hide in the expected picture.
        Display expected(w, h);
        ScaledPresenter whole;
        whole.SetTarget(expected.data(), w, h, w * 4, TargetFormat{}, 800, 600);
        std::vector<Rect> written;
        whole.PresentFull(frame, written);
        // Drops the highest byte, so the pixels read from the window must have it at zero to
        // match.
        for (std::uint32_t& p : expected.pixels) {
            p &= 0xFFFFFFu;
        }
        ASSERT_EQ(shown, expected.pixels) << "tick " << tick << " at " << w << " x " << h;
    }
    EXPECT_GE(quiet, 4);
}

TEST_F(SdlSoftwarePresent, AnUnchangedFrameSendsNothingAndAPixelSendsItsTile) {
    Surface16 frame(800, 600, rgb565(0, 0, 80));
    video_->Present(frame);
    ASSERT_EQ(video_->LastPresentedRects().size(), 1u);  // the first frame is whole
    video_->Present(frame);
    EXPECT_TRUE(video_->LastPresentedRects().empty());
    frame.SetPixel(100, 100, 0xFFFF);
    video_->Present(frame);
    ASSERT_EQ(video_->LastPresentedRects().size(), 1u);
    EXPECT_EQ(video_->LastPresentedRects()[0], (Rect{96, 96, 128, 112}));
    EXPECT_EQ(video_->LastFrame().Pixel(100, 100), 0xFFFF);

    // Told where the frame was drawn, it sends the changed tiles there and nothing else.
    frame.SetPixel(500, 500, 0xFFFF);
    // The first part holds the pixel at 100, 100, which was already sent and must not go out
    // again. The second touches the bands from 480 and 496, but only the tile with the pixel at
    // 500, 500 differs, so 480, 496 to 512, 512 is sent alone.
    const Rect drawn[] = {{0, 0, 800, 200}, {490, 490, 510, 510}};
    video_->PresentChanged(frame, drawn);
    ASSERT_EQ(video_->LastPresentedRects().size(), 1u);
    EXPECT_EQ(video_->LastPresentedRects()[0], (Rect{480, 496, 512, 512}));
    EXPECT_EQ(video_->LastFrame().Pixel(500, 500), 0xFFFF);
}

}  // namespace
}  // namespace zorbrix::platform
