/*
 * Runs a drawing demo from the command line, either in a window or headless on virtual time.
 * demoMain turns the arguments into options and runDemo builds display, input journal, scene and
 * timer, then hands control to the frame loop. Each timer tick takes its input from the journal,
 * draws the scene into a surface and presents it, until Escape, the tick limit or an error ends
 * the loop. Because input is tied to tick numbers, a recorded or scripted run follows the same
 * path through this code as a live one.
 */
#include "game/demo/demo_app.h"

#include <atomic>
#include <fstream>
#include <iostream>
#include <memory>

#include "game/demo/demo_scene.h"
#include "platform/system/count_argument.h"
#include "platform/text/font_library.h"
#include "platform/video/frame_loop.h"
#include "platform/video/gp_timer.h"
#include "platform/video/input_journal.h"
#include "platform/video/video_backend.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::demo {

namespace {

// Fixes the error type to UsageError, so a bad number is reported by demoMain together with the
// usage text.
std::uint32_t parseCount(const std::string& option, const std::string& text, std::uint32_t min,
                         std::uint32_t max) {
    return platform::ParseCountArgument<UsageError>(option, text, min, max);
}

}  // namespace

// Later options override earlier ones. Rules that involve two options are checked after the loop,
// so their order on the command line does not matter.
DemoOptions parseDemoOptions(const std::vector<std::string>& args) {
    DemoOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop does not read it as an option: for "--ticks 5" it
        // returns "5" and the loop goes on behind it. The next argument is taken as it stands,
        // even if it starts with dashes.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) {
                throw UsageError(a + " needs a value");
            }
            return args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--window") {
            o.fullScreen = false;
        } else if (a == "--fullscreen") {
            o.fullScreen = true;
        } else if (a == "--ticks") {
            o.ticks = parseCount(a, value(), 1, 100000000);
        } else if (a == "--stop-at-tick") {
            o.stopAtTick = parseCount(a, value(), 1, 100000000);
        } else if (a == "--interval") {
            o.interval = static_cast<int>(parseCount(a, value(), 1, 1000));
        } else if (a == "--snapshot") {
            o.snapshot = value();
        } else if (a == "--input-script") {
            o.inputScript = value();
        } else if (a == "--record") {
            o.record = value();
        } else if (a == "--ready-file") {
            o.readyFile = value();
        } else {
            throw UsageError("unknown option '" + a + "'");
        }
    }
    if (!o.inputScript.empty() && !o.headless) {
        throw UsageError("--input-script is for --headless runs");
    }
    // A headless run has no window to close, so it gets a limit of 100 ticks unless one was given.
    if (o.headless && !o.ticks) {
        o.ticks = 100;
    }
    return o;
}

// Returns 0, or 1 when something failed. Failures in the set-up return before the loop starts and
// leave ticksRun untouched.
int runDemo(const DemoOptions& options, std::ostream& errors, std::uint32_t* ticksRun) {
    platform::VideoOptions videoOptions;
    videoOptions.backend =
        options.headless ? platform::VideoOptions::Backend::Headless : platform::VideoOptions::Backend::Sdl;
    videoOptions.fullScreen = options.fullScreen;
    std::unique_ptr<platform::VideoBackend> video;
    try {
        video = platform::createVideoBackend(videoOptions);
    } catch (const platform::VideoError& e) {
        errors << "zorbrix: cannot start the display: " << e.what() << "\n";
        return 1;
    }
    video->SetSystemCursorVisible(false);

    platform::InputJournal journal;
    if (!options.inputScript.empty()) {
        try {
            journal.StartReplay(platform::readInputScriptFile(options.inputScript));
        } catch (const platform::InputScriptError& e) {
            errors << "zorbrix: " << e.what() << "\n";
            return 1;
        }
    }
    if (!options.record.empty()) {
        // Opened and tested before the run, so an unwritable path is reported at once. The journal
        // then takes ownership of the stream.
        auto out = std::make_unique<std::ofstream>(options.record, std::ios::trunc);
        if (!*out) {
            errors << "zorbrix: cannot write '" << options.record << "'\n";
            return 1;
        }
        journal.StartRecording(std::move(out));
    }

    // Fonts are optional: on failure the pointer stays null and the scene draws without texts.
    std::unique_ptr<platform::FontLibrary> fonts;
    try {
        fonts = std::make_unique<platform::FontLibrary>();
    } catch (const std::exception& e) {
        errors << "zorbrix: no fonts, drawing without texts: " << e.what() << "\n";
    }
    DemoScene scene(fonts.get());
    platform::Surface16 surface(videoOptions.surfaceWidth, videoOptions.surfaceHeight);

    // Headless runs take their ticks back to back on virtual time; a window ticks on the clock.
    std::unique_ptr<platform::TimerEnvironment> clock;
    if (options.headless) {
        clock = std::make_unique<platform::BackToBackTimerEnvironment>();
    }
    TGPTimer timer(std::move(clock));
    platform::FrameLoop loop(*video, journal, timer);

    std::atomic<int> exitCode{0};
    std::uint32_t tick = 0;
    std::uint32_t sceneTick = 0;
    DemoInput sceneInput;
    bool readyWritten = false;
    // An exception from a tick arrives here. It is rethrown only to read its message, then the
    // loop is told to quit and the run ends with code 1.
    timer.SetExceptionHandler([&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            errors << "zorbrix: " << e.what() << "\n";
        }
        exitCode = 1;
        loop.Quit();
    });

    timer.SetInterval(options.interval);
    timer.SetOnTimer([&](TGPTimer&) {
        ++tick;
        // Input is fetched by tick number, which starts at 1. Escape only asks the loop to quit,
        // so this tick is still drawn and presented.
        for (const platform::InputEvent& e : journal.BeginTick(tick)) {
            if (e.kind == platform::InputEvent::Kind::KeyDown && e.code == platform::vk::Escape) {
                loop.Quit();
            }
        }
        // The scene freezes while ticks go on: with --stop-at-tick 5, tick 5 is the last to update
        // tick and input, and tick 6 draws the state of tick 5 again.
        const bool still = options.stopAtTick && tick > *options.stopAtTick;
        if (!still) {
            sceneTick = tick;
            sceneInput = DemoInput::From(journal.State());
        }
        scene.Draw(surface, sceneTick, sceneInput);
        video->Present(surface);
        // Written once, after Present, so whoever waits for the file finds the frozen frame
        // already handed to the display. It needs --stop-at-tick as well.
        if (!readyWritten && !options.readyFile.empty() && options.stopAtTick &&
            tick >= *options.stopAtTick) {
            std::ofstream(options.readyFile) << sceneTick << "\n";
            readyWritten = true;
        }
        if (options.ticks && tick >= *options.ticks) {
            loop.Quit();
        }
    });
    timer.SetEnabled(true);
    timer.Restart();

    loop.Run();
    timer.SetEnabled(false);
    // The handler refers to locals such as tick and sceneInput, which are destroyed before the
    // timer, so it is removed here.
    timer.SetOnTimer(nullptr);
    if (ticksRun != nullptr) {
        *ticksRun = tick;
    }

    // Taken after the loop, so it shows the state the display was left in. A failure sets the exit
    // code even if the run itself went well.
    if (!options.snapshot.empty() && !platform::writeSnapshot(*video, options.snapshot)) {
        errors << "zorbrix: cannot write the snapshot '" << options.snapshot << "'\n";
        exitCode = 1;
    }
    return exitCode;
}

namespace {

constexpr const char* kUsage =
    "usage: zorbrix [--window | --fullscreen] [--record FILE] [--snapshot FILE]\n"
    "               [--stop-at-tick N] [--ready-file FILE] [--interval MS]\n"
    "       zorbrix --headless [--ticks N] [--snapshot FILE] [--input-script FILE]\n"
    "               [--record FILE] [--stop-at-tick N]\n";

}  // namespace

int demoMain(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // Help is recognised only as the sole argument. Next to others it counts as an unknown option
    // and ends with code 2.
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    DemoOptions options;
    try {
        options = parseDemoOptions(args);
    } catch (const UsageError& e) {
        std::cerr << "zorbrix: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // Code 2 stands for a wrong command line, while 0 and 1 come from the run itself.
    return runDemo(options, std::cerr);
}

}  // namespace zorbrix::demo
