/*
 * Checks the demo by running it without a window and looking at its return code, its tick count
 * and the PNG it leaves; the option parser, the scene and the art are also tested on their own. A
 * run test builds options, adds an input script or output paths in the temporary folder, calls
 * runDemo, then compares snapshots byte for byte or counts pixels near a colour. The byte
 * comparisons rely on a frame depending on tick and input alone. The last test starts the real
 * program through the shell and needs ZORBRIX_BIN_DIR to be set.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "game/demo/demo_app.h"
#include "game/demo/demo_art.h"
#include "game/demo/demo_scene.h"
#include "platform/text/font_library.h"
#include "platform/video/virtual_keys.h"
#include "png_file.h"

namespace zorbrix::demo {
namespace {

using testing::readFileBytes;
using testing::readPng;
using testing::writeText;

// The same name gives the same path again, so files that exist side by side within a test need
// different names.
std::string temp(const std::string& name) {
    return ::testing::TempDir() + "zorbrix_demo_" + name;
}

DemoOptions headless(std::uint32_t ticks) {
    DemoOptions o;
    o.headless = true;
    o.ticks = ticks;
    return o;
}

// Pixels of a rectangle that are close to the given colour.
int countNear(const platform::Image& image, platform::Rect area, std::uint32_t colour, int tolerance) {
    // Right and bottom edges are exclusive: {34, 4, 200, 46} covers 166 by 42 pixels, 6972 in all.
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const std::uint32_t p = image.At(x, y);
            bool near = true;
            for (int shift : {0, 8, 16}) {
                // The three low bytes must each match, and bits 24 to 31 are ignored. For 0xFFBE3C
                // with tolerance 40, the low byte 60 accepts 20 to 100. Both values become int
                // before the subtraction, because an unsigned difference would wrap instead of
                // going negative.
                near = near && std::abs(static_cast<int>((p >> shift) & 0xFF) -
                                        static_cast<int>((colour >> shift) & 0xFF)) <= tolerance;
            }
            n += near ? 1 : 0;
        }
    }
    return n;
}

TEST(DemoOptions, ParsesTheCommandLine) {
    const DemoOptions window = parseDemoOptions({"--window", "--stop-at-tick", "30", "--record", "r.txt"});
    EXPECT_FALSE(window.headless);
    EXPECT_FALSE(window.fullScreen);
    EXPECT_EQ(window.stopAtTick, 30u);
    // No tick limit is filled in for a window, while the headless run below gets 100 without
    // asking.
    EXPECT_FALSE(window.ticks.has_value());
    EXPECT_EQ(window.record, "r.txt");
    EXPECT_EQ(window.interval, 22);

    const DemoOptions plain = parseDemoOptions({});
    EXPECT_TRUE(plain.fullScreen);
    EXPECT_FALSE(plain.headless);

    const DemoOptions run =
        parseDemoOptions({"--headless", "--snapshot", "a.png", "--input-script", "s.txt"});
    EXPECT_TRUE(run.headless);
    EXPECT_EQ(run.ticks, 100u);
    EXPECT_EQ(run.snapshot, "a.png");
    EXPECT_EQ(run.inputScript, "s.txt");

    // Each row has to fail by itself. The input script row is well formed: the same pair is
    // accepted above, where --headless stands beside it.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},       {"--ticks"},         {"--ticks", "0"},        {"--ticks", "12x"},
        {"--ticks", "-5"}, {"--interval", "0"}, {"--stop-at-tick", "a"}, {"--input-script", "s.txt"},
        {"--snapshot"},
    };
    for (const auto& args : bad) {
        // The first argument names the failing row in the output, so a row must not be empty.
        EXPECT_THROW(parseDemoOptions(args), UsageError) << args.front();
    }
}

TEST(DemoScene, FrameIsAPureFunctionOfTickAndInput) {
    platform::FontLibrary fonts;
    DemoScene scene(&fonts);
    DemoScene other(&fonts);
    platform::Surface16 a(800, 600);
    // This surface starts with other contents than the first, so a pixel that Draw left untouched
    // would show up as a difference.
    platform::Surface16 b(800, 600, 0x1234);
    DemoInput input;
    input.mouseX = 300;
    input.mouseY = 200;
    input.keysHeld = {platform::vk::Left, platform::vk::Space};
    scene.Draw(a, 77, input);
    other.Draw(b, 77, input);
    EXPECT_TRUE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()));

    other.Draw(b, 78, input);
    EXPECT_FALSE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()));
    input.mouseX = 301;
    // Back at tick 77, so one pixel of mouse movement is all that separates this frame from the
    // first one.
    other.Draw(b, 77, input);
    EXPECT_FALSE(std::equal(a.Pixels().begin(), a.Pixels().end(), b.Pixels().begin()));
}

TEST(DemoScene, ArtKeepsBlackForTheColourKeyOnly) {
    for (const platform::Picture& picture : {makeGemBricks(), makeBalls(), makePointer()}) {
        // The loop below sorts pixels by the colour key, which only makes sense for a picture that
        // has one.
        ASSERT_TRUE(picture.Transparent());
        int keyed = 0;
        int drawn = 0;
        for (platform::Pixel16 p : picture.Surface().Pixels()) {
            (p == picture.ColourKey() ? keyed : drawn) += 1;
        }
        EXPECT_GT(keyed, 0);  // round corners and the space around balls stay see-through
        // Guards against nearly empty art: with 4000 keyed pixels more than 1000 must be drawn,
        // about a fifth of the whole.
        EXPECT_GT(drawn, keyed / 4);
    }
    EXPECT_EQ(makeGemBricks().PatternCount(), kBrickHues);
    EXPECT_EQ(makeBalls().PatternCount(), kBallKinds);
}

TEST(Demo, HeadlessRunWritesASnapshotWithText) {
    DemoOptions o = headless(12);
    o.snapshot = temp("snapshot.png");
    std::ostringstream errors;
    std::uint32_t ran = 0;
    ASSERT_EQ(runDemo(o, errors, &ran), 0) << errors.str();
    EXPECT_EQ(ran, 12u);
    const platform::Image image = readPng(o.snapshot);
    // The size is asserted first because the areas below are fixed coordinates for an 800 by 600
    // frame.
    ASSERT_EQ(image.width, 800);
    ASSERT_EQ(image.height, 600);
    // The title's near-white ink over the dark backdrop, and the amber panel labels.
    EXPECT_GT(countNear(image, {34, 4, 200, 46}, 0xEBF0FF, 24), 200);
    EXPECT_GT(countNear(image, {630, 70, 700, 92}, 0xFFBE3C, 40), 40);
    // The rotated legend stands upright in the left margin.
    EXPECT_GT(countNear(image, {0, 150, 33, 450}, 0xFFBE3C, 40), 150);
    std::remove(o.snapshot.c_str());
}

TEST(Demo, EscapeInAnInputScriptQuits) {
    const std::string script = temp("escape.txt");
    // A script line holds the tick, the event name and its numbers; lines starting with # are
    // comments. Key 27 is Escape.
    writeText(script, "# quit early\n5 mouse-move 100 120\n7 key-down 27 0 27\n8 key-up 27\n");
    DemoOptions o = headless(1000);
    o.inputScript = script;
    std::ostringstream errors;
    std::uint32_t ran = 0;
    EXPECT_EQ(runDemo(o, errors, &ran), 0) << errors.str();
    // The tick that receives Escape still counts and is the last one, so 7 of the 1000 allowed
    // ticks run and the release at tick 8 is not reached.
    EXPECT_EQ(ran, 7u);
    std::remove(script.c_str());
}

TEST(Demo, SameScriptSameFrameEveryTime) {
    const std::string script = temp("moves.txt");
    writeText(script,
              "2 mouse-move 400 300\n3 key-down 37 0 0\n4 mouse-down 0\n9 mouse-move 410 330\n"
              "10 joy-added 0\n12 key-down 65 1 65\n");
    std::vector<std::vector<std::uint8_t>> frames;
    for (int run = 0; run < 2; ++run) {
        DemoOptions o = headless(15);
        o.inputScript = script;
        o.snapshot = temp("replay" + std::to_string(run) + ".png");
        std::ostringstream errors;
        ASSERT_EQ(runDemo(o, errors), 0) << errors.str();
        // Whole files are compared, so the PNG writer must also give equal bytes for equal pixels.
        frames.push_back(readFileBytes(o.snapshot));
        std::remove(o.snapshot.c_str());
    }
    EXPECT_EQ(frames[0], frames[1]);

    // Same length but no script. Without this check, a demo that ignored its script would pass the
    // comparison above.
    DemoOptions still = headless(15);
    still.snapshot = temp("still.png");
    std::ostringstream errors;
    ASSERT_EQ(runDemo(still, errors), 0);
    EXPECT_NE(readFileBytes(still.snapshot), frames[0]);  // the input shows
    std::remove(still.snapshot.c_str());
    std::remove(script.c_str());
}

TEST(Demo, RecordingReplaysToTheSameFrame) {
    // Headless input can only come from a script, so record a replay and replay the record.
    const std::string script = temp("source.txt");
    const std::string record = temp("record.txt");
    writeText(script, "1 mouse-move 50 60\n4 key-down 39 0 0\n6 mouse-down 1\n");
    DemoOptions first = headless(8);
    first.inputScript = script;
    first.record = record;
    first.snapshot = temp("first.png");
    std::ostringstream errors;
    ASSERT_EQ(runDemo(first, errors), 0) << errors.str();

    DemoOptions second = headless(8);
    // The first run's record is used as a script here, so it must be complete on disk when runDemo
    // returns and be written in the format the script reader accepts.
    second.inputScript = record;
    second.snapshot = temp("second.png");
    ASSERT_EQ(runDemo(second, errors), 0) << errors.str();
    EXPECT_EQ(readFileBytes(first.snapshot), readFileBytes(second.snapshot));
    for (const std::string& f : {script, record, first.snapshot, second.snapshot}) {
        std::remove(f.c_str());
    }
}

TEST(Demo, StopAtTickFreezesThePicture) {
    DemoOptions frozen = headless(20);
    // The run goes on to tick 20, but its picture must equal that of a run that ended at tick 10.
    frozen.stopAtTick = 10;
    frozen.snapshot = temp("frozen.png");
    DemoOptions at10 = headless(10);
    at10.snapshot = temp("at10.png");
    std::ostringstream errors;
    ASSERT_EQ(runDemo(frozen, errors), 0);
    ASSERT_EQ(runDemo(at10, errors), 0);
    EXPECT_EQ(readFileBytes(frozen.snapshot), readFileBytes(at10.snapshot));
    std::remove(frozen.snapshot.c_str());
    std::remove(at10.snapshot.c_str());
}

TEST(Demo, ReportsFilesItCannotUse) {
    std::ostringstream errors;
    DemoOptions missing = headless(3);
    missing.inputScript = "/nonexistent/script.txt";
    EXPECT_EQ(runDemo(missing, errors), 1);

    const std::string broken = temp("broken.txt");
    // The line is cut short: key-down has three numbers in the other scripts.
    writeText(broken, "1 key-down 27\n");
    DemoOptions bad = headless(3);
    bad.inputScript = broken;
    EXPECT_EQ(runDemo(bad, errors), 1);
    // The message must point at the script line. The stream still holds the text of the first
    // failure too.
    EXPECT_NE(errors.str().find("line 1"), std::string::npos);
    std::remove(broken.c_str());

    // Nothing is wrong with the input here; failing to save the picture is enough to turn the
    // result into 1.
    DemoOptions unwritable = headless(3);
    unwritable.snapshot = "/nonexistent/folder/x.png";
    EXPECT_EQ(runDemo(unwritable, errors), 1);
}

TEST(Demo, ProgramRunsHeadlessFromTheCommandLine) {
    const char* bin = std::getenv("ZORBRIX_BIN_DIR");
    // Must stop the test here, since building a std::string from a null pointer is undefined.
    ASSERT_NE(bin, nullptr);
    const std::string exe = std::string(bin) + "/zorbrix-demo";
    const std::string snap = temp("cli.png");
    EXPECT_EQ(std::system((exe + " --headless --ticks 3 --snapshot " + snap).c_str()), 0);
    EXPECT_EQ(readPng(snap).width, 800);
    // system() returns a wait status, and WEXITSTATUS takes the exit code out of it. A bad command
    // line gives 2, which tells it apart from the 1 that runDemo returns for unusable files.
    EXPECT_EQ(WEXITSTATUS(std::system((exe + " --no-such-option 2>/dev/null").c_str())), 2);
    std::remove(snap.c_str());
}

}  // namespace
}  // namespace zorbrix::demo
