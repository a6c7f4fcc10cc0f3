/*
 * Runs one level of a pack, in a window or headless, and prints digest lines of the world.
 * ParseViewerOptions checks the arguments first; RunViewer then hands autoplay and replay to
 * RunAutoplay, or builds the backend, display and kernel, starts the level and lets the kernel's
 * timer supply the ticks. In a window the FrameLoop drives the run and the OnDraw handler ends it
 * at the tick limit; headless, a loop takes the pending ticks itself. An error in a tick is stored
 * by the timer's handler and reported after the run.
 */
#include "engine/level/level_viewer.h"

#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/level/autoplay_run.h"
#include "engine/level/level_assembly.h"
#include "engine/level/viewer_display.h"
#include "engine/level/viewer_kernel.h"
#include "engine/object/object_pools.h"
#include "engine/rules/game_values.h"
#include "engine/script/script_runner.h"
#include "platform/graphics/png.h"
#include "platform/graphics/surface16.h"
#include "platform/system/utilities.h"
#include "platform/video/frame_loop.h"
#include "platform/video/input_journal.h"
#include "platform/video/timer_environment.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

namespace {

constexpr std::uint64_t kMaxTicks = std::numeric_limits<std::uint32_t>::max();
// The seed and key bounds are the limits of the types they are cast to below, so those casts lose
// nothing.
constexpr std::uint64_t kMaxSeed = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t kMaxLevelKey = std::numeric_limits<std::int32_t>::max();

// A decimal number within Low..High; nullopt for anything else (signs, spaces, other text).
std::optional<std::uint64_t> ParseBounded(const char* text, std::uint64_t low, std::uint64_t high) {
    // A missing value arrives as null and fails like empty text, so the numeric options need no
    // test of their own.
    if (text == nullptr || *text == '\0') {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9') {
            return std::nullopt;
        }
        const auto digit = static_cast<std::uint64_t>(*c - '0');
        // Tests before multiplying, so the value cannot overflow. With high 255, the last digit of
        // "256" compares 25 with (255 - 6) / 10 = 24 and fails, while "255" compares 25 with 25
        // and passes. High must be at least 9, or the unsigned subtraction could wrap.
        if (value > (high - digit) / 10) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    // Tested only at the end, since the leading digits alone may lie below the lower bound.
    if (value < low) {
        return std::nullopt;
    }
    return value;
}

bool WriteSnapshot(const std::string& file, const platform::Surface16& frame) {
    const std::vector<std::uint8_t> png = platform::encodePng(frame);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // A file that could not be opened leaves the stream in a failed state, so the open needs no
    // test of its own.
    return static_cast<bool>(out);
}

}  // namespace

std::string ViewerUsage() {
    return "usage: zorbrix-view PACK.ig [--level KEY] [--ticks N] [--snapshot FILE.png] [--headless]\n"
           "                    [--seed N] [--digest-every-tick] [--autoplay [--record FILE]] [--replay "
           "FILE]\n"
           "                    [--present software|renderer]\n"
           "  --level KEY   the level with this index key (0 to 2147483647); the first level without it\n"
           "  --ticks N     ticks to run, 1 to 4294967295 (headless default 100; a window runs until\n"
           "                closed without it)\n"
           "  --seed N      seed of the world's random numbers, 0 to 4294967295 (default 1)\n"
           "  --autoplay    play the level (every level without --level) by the rules, the autopilot\n"
           "                pressing the keys; --ticks then limits each level (default 30000)\n"
           "  --record FILE with --autoplay: write the input as an input script\n"
           "  --replay FILE play the levels by the rules from a recorded input script\n"
           "  --present software|renderer\n"
           "                how the window shows its frames: SDL's window surface or a renderer\n"
           "                (default: ZORBRIX_PRESENT, else chosen by the display)\n";
}

// Stops at the first fault with its message in error; options may be partly filled by then.
bool ParseViewerOptions(std::span<const char* const> arguments, ViewerOptions& options, std::string& error) {
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string arg = arguments[i];
        // Steps i onto the value, so the loop does not read it again as an argument. A value that
        // starts with a dash is taken as it stands; null means the arguments ran out.
        auto value = [&]() -> const char* { return i + 1 < arguments.size() ? arguments[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help: a bad argument is still an error, and of the checks
            // after the loop only the missing pack is excused.
            options.help = true;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--digest-every-tick") {
            options.digestEveryTick = true;
        } else if (arg == "--level") {
            const auto key = ParseBounded(value(), 0, kMaxLevelKey);
            if (!key) {
                error = "--level takes a level key from 0 to " + std::to_string(kMaxLevelKey);
                return false;
            }
            options.levelKey = static_cast<std::int32_t>(*key);
        } else if (arg == "--ticks") {
            const auto ticks = ParseBounded(value(), 1, kMaxTicks);
            if (!ticks) {
                error = "--ticks takes a number of ticks from 1 to " + std::to_string(kMaxTicks);
                return false;
            }
            options.ticks = *ticks;
            // Tells a given limit from the default, since a window stops by itself only for a
            // given one.
            options.ticksGiven = true;
        } else if (arg == "--seed") {
            const auto seed = ParseBounded(value(), 0, kMaxSeed);
            if (!seed) {
                error = "--seed takes a number from 0 to " + std::to_string(kMaxSeed);
                return false;
            }
            options.seed = static_cast<std::uint32_t>(*seed);
        } else if (arg == "--autoplay") {
            options.autoplay = true;
        } else if (arg == "--present") {
            const char* path = value();
            const auto choice = path != nullptr ? platform::parsePresentChoice(path) : std::nullopt;
            if (!choice) {
                error = "--present takes software or renderer";
                return false;
            }
            options.present = *choice;
        } else if (arg == "--record" || arg == "--replay") {
            const char* file = value();
            if (file == nullptr) {
                error = arg + " takes a file name";
                return false;
            }
            (arg == "--record" ? options.record : options.replay) = file;
        } else if (arg == "--snapshot") {
            const char* file = value();
            if (file == nullptr) {
                error = "--snapshot takes a file name";
                return false;
            }
            options.snapshot = file;
        } else if (!arg.empty() && arg[0] != '-' && options.pack.empty()) {
            // A second name finds options.pack filled and ends as an unknown argument.
            options.pack = arg;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
    }
    // Checks that involve several options wait for the end of the loop, so the order of the
    // arguments does not matter.
    if (options.pack.empty() && !options.help) {
        error = "no level pack given";
        return false;
    }
    if (!options.record.empty() && !options.autoplay) {
        error = "--record needs --autoplay (a replay is played without it)";
        return false;
    }
    if (options.present != platform::PresentChoice::Auto && options.headless) {
        error = "--present chooses how a window shows its frames; --headless has none";
        return false;
    }
    if (!options.replay.empty() && options.autoplay) {
        error = "--replay plays a recorded script without --autoplay";
        return false;
    }
    return true;
}

// Returns 0 after a clean run, 1 when the pack or level cannot be used or the snapshot cannot be
// written, and 2 when a tick failed. A failed snapshot takes precedence over a failed tick.
int RunViewer(const ViewerOptions& options, std::ostream& out, std::ostream& err) {
    if (options.autoplay || !options.replay.empty()) {
        return RunAutoplay(options, out, err);
    }
    platform::VideoOptions videoOptions;
    videoOptions.backend =
        options.headless ? platform::VideoOptions::Backend::Headless : platform::VideoOptions::Backend::Sdl;
    videoOptions.fullScreen = false;
    videoOptions.present = options.present;
    videoOptions.title = "zorbrix-view";
    // The display holds on to the backend and the viewer kernel to the display, so they are
    // declared in this order and destroyed in reverse.
    std::unique_ptr<platform::VideoBackend> video = platform::createVideoBackend(videoOptions);
    if (!options.headless) {
        err << "zorbrix-view: presenting through " << video->PresentPath() << '\n';
    }
    ViewerDisplay display(*video, true);

    TViewerKernel viewer(display, options, err, nullptr, false);
    TGPKernel* kernel = &viewer.Kernel();
    TLevelAssembly* assembly = &viewer.Assembly();

    std::exception_ptr tickError;
    // Keeps the first error only and does not end the run; the message and exit code come after
    // the last tick.
    kernel->Timer().SetExceptionHandler([&](std::exception_ptr error) {
        if (!tickError) {
            tickError = error;
        }
    });

    TLevelStarted started;
    try {
        assembly->OpenPack(options.pack);
        // Key 0 is a valid level key, so the option is tested for presence, not for zero.
        started = options.levelKey ? assembly->StartLevelByKey(*options.levelKey) : assembly->StartLevel(0);
    } catch (const ELevelPackError& e) {
        err << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
    out << "level " << started.Key << " \"" << started.Name << "\": " << started.Placed << " objects in "
        << started.Nations << " nations\n";

    platform::InputJournal journal;
    std::unique_ptr<platform::FrameLoop> loop;
    if (!options.headless) {
        // Stays null when headless; the OnDraw handler tests it before asking it to quit.
        loop = std::make_unique<platform::FrameLoop>(*video, journal, kernel->Timer());
    }
    // The loop is tied to the kernel's timer: it goes first.
    struct LoopFirst {
        std::unique_ptr<platform::FrameLoop>& loop;
        ~LoopFirst() { loop.reset(); }
    } loopFirst{loop};
    // Set before Start, so the first tick already reaches it.
    kernel->OnDraw = [&](TGPStructure&) {
        if (options.digestEveryTick) {
            out << kernel->DigestLine() << '\n';
        }
        // Applies to a window only: the headless loop counts its own ticks. Without --ticks the
        // window runs until it is closed.
        if (loop && options.ticksGiven && kernel->TickCount() >= options.ticks) {
            // A tick the timer hands over before the loop ends must not move the world on.
            kernel->Paused = true;
            loop->Quit();
        }
    };
    kernel->Start();

    if (options.headless) {
        platform::MainThreadHandover& handover = kernel->Timer().Handover();
        std::uint64_t ran = 0;
        // RunPending returns true when it ran something handed over by the timer, and only then
        // does the count rise, so empty polls do not shorten the run.
        while (ran < options.ticks) {
            if (handover.RunPending()) {
                ++ran;
            } else {
                // Waits up to a millisecond for the timer instead of spinning.
                handover.WaitPending(std::chrono::milliseconds(1));
            }
        }
    } else {
        loop->Run();
    }
    // Stopped before the last digest line and the snapshot, so both show the world where the run
    // ended.
    kernel->Timer().SetEnabled(false);
    out << kernel->DigestLine() << '\n';
    if (tickError) {
        try {
            // An exception_ptr gives its message only when it is thrown again and caught.
            std::rethrow_exception(tickError);
        } catch (const std::exception& e) {
            err << "zorbrix-view: a tick failed: " << e.what() << '\n';
        }
    }
    // Written even after a failed tick, from the display's back surface.
    if (!options.snapshot.empty() && !WriteSnapshot(options.snapshot, display.BackSurface())) {
        err << "zorbrix-view: cannot write " << options.snapshot << '\n';
        return 1;
    }
    return tickError ? 2 : 0;
}

}  // namespace zorbrix
