/*
 * Plays one chosen level of a pack, or each of its levels in turn, and prints a summary line for
 * each one played. RunAutoplay sets up video, journal and kernel, opens the pack and fills in the
 * game-wide values, then gives each level its own TPlaySession and tick budget. Ticks are run by a
 * FrameLoop in a window, or by the function itself when headless. The result is 0 for a completed
 * run, 1 when the setup or a level's start fails, and 2 when a tick fails.
 */
#include "engine/level/autoplay_run.h"

#include <array>
#include <chrono>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/level/level_assembly.h"
#include "engine/level/level_viewer.h"
#include "engine/level/viewer_display.h"
#include "engine/level/viewer_kernel.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_pools.h"
#include "engine/rules/autopilot.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/play_session.h"
#include "engine/script/script_runner.h"
#include "engine/stream/byte_reader.h"
#include "engine/stream/data_fields.h"
#include "engine/stream/resource.h"
#include "platform/system/utilities.h"
#include "platform/video/frame_loop.h"
#include "platform/video/input_journal.h"
#include "platform/video/input_script.h"
#include "platform/video/timer_environment.h"
#include "platform/video/video_backend.h"

namespace zorbrix {

namespace {

// An autoplayed level that has not ended by then stops.
constexpr std::uint64_t kDefaultLevelTicks = 30000;
constexpr std::int32_t kStartLives = 5;

// The speed limits of the difficulty from the pack's "SpeedDifficulty" (pairs of balls' and
// paddle's limits), the built-in ones when the pack has none; 5 and 20 outside 1..3.
void ReadSpeedLimits(TGPKernel& kernel, std::int32_t difficulty, TGameValues& values) {
    std::array<std::int32_t, 6> limits{8, 30, 12, 30, 16, 30};
    if (TGPResource* pack = kernel.LevelArchive(); pack != nullptr) {
        // The 24 bytes are the six 32-bit limits. A shorter item is passed over as a whole, so
        // built-in and read values do not mix.
        if (auto reader = pack->ItemReader("Default", "SpeedDifficulty");
            reader && reader->Remaining() >= 24) {
            for (std::int32_t& limit : limits) {
                limit = reader->I32();
            }
        }
    }
    // Also guards the index below: difficulty 0 or 4 would reach outside the six limits.
    if (difficulty < 1 || difficulty > 3) {
        values.SpeedDifficulty = 5;
        values.PaddleSpeedLimit = 20;
        return;
    }
    // Difficulty 2 takes the entries at 2 and 3, which are 12 and 30 when the built-in limits
    // stand.
    values.SpeedDifficulty = limits[static_cast<std::size_t>(difficulty - 1) * 2];
    values.PaddleSpeedLimit = limits[static_cast<std::size_t>(difficulty - 1) * 2 + 1];
}

// The game-wide fields the rules count in (score, lives, difficulty, letters, charge).
void MakeGameFields(TGPKernel& kernel, std::int32_t difficulty) {
    TGPFieldVariables& fields = GameFields();
    TGPData& data = kernel.Data();
    // The fields are added before their values are set further down; fd_Prizes is added without a
    // starting value.
    data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Count);
    data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Life);
    data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Difficulty);
    data.AddField(nullptr, TGPFieldType::ftInteger, fields.fd_Count_1);
    data.AddField(nullptr, TGPFieldType::ftArray, fields.fd_Prizes);
    SetValue(fields.fd_Count, Variant(std::int32_t{0}));
    SetValue(fields.fd_Life, Variant(kStartLives));
    SetValue(fields.fd_Difficulty, Variant(difficulty));
    SetValue(fields.fd_Count_1, Variant(std::int32_t{0}));
}

}  // namespace

int RunAutoplay(const ViewerOptions& options, std::ostream& out, std::ostream& err) {
    platform::VideoOptions videoOptions;
    videoOptions.backend =
        options.headless ? platform::VideoOptions::Backend::Headless : platform::VideoOptions::Backend::Sdl;
    videoOptions.fullScreen = false;
    videoOptions.present = options.present;
    videoOptions.title = "zorbrix-view";
    std::unique_ptr<platform::VideoBackend> video = platform::createVideoBackend(videoOptions);
    ViewerDisplay display(*video, false);

    platform::InputJournal journal;
    if (!options.replay.empty()) {
        try {
            journal.StartReplay(platform::readInputScriptFile(options.replay));
        } catch (const platform::InputScriptError& e) {
            err << "zorbrix-view: " << e.what() << '\n';
            return 1;
        }
    }
    if (!options.record.empty()) {
        // Opening truncates, so an existing file of that name is replaced.
        auto file = std::make_unique<std::ofstream>(options.record, std::ios::binary | std::ios::trunc);
        if (!*file) {
            err << "zorbrix-view: cannot write " << options.record << '\n';
            return 1;
        }
        journal.StartRecording(std::move(file));
    }

    // The kernel polls the same held-key state a player's devices fill.
    platform::InputState keys;
    // Declared after display and keys, which it is given, so that it is destroyed before them.
    TViewerKernel viewer(display, options, err, &keys, true);
    TGPKernel* kernel = &viewer.Kernel();
    TLevelAssembly* assembly = &viewer.Assembly();
    TGameValues& values = viewer.Values();

    std::exception_ptr tickError;
    platform::FrameLoop* activeLoop = nullptr;
    kernel->Timer().SetExceptionHandler([&](std::exception_ptr error) {
        // Only the first error is kept, as later ones may just follow from it. With no loop to
        // quit, the headless wait below sees tickError itself.
        if (!tickError) {
            tickError = error;
        }
        if (activeLoop != nullptr) {
            activeLoop->Quit();
        }
    });

    std::vector<std::int32_t> levelKeys;
    try {
        assembly->OpenPack(options.pack);
        levelKeys = options.levelKey ? std::vector<std::int32_t>{*options.levelKey} : assembly->LevelKeys();
    } catch (const ELevelPackError& e) {
        err << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
    const std::int32_t difficulty = assembly->Difficulty();
    // The pack has to be open by now, because the limits are looked up in its archive.
    ReadSpeedLimits(*kernel, difficulty, values);
    MakeGameFields(*kernel, difficulty);

    TAutopilot pilot;
    pilot.Attach(*kernel);
    const std::uint64_t levelTicks = options.ticksGiven ? options.ticks : kDefaultLevelTicks;
    bool started = false;
    for (std::int32_t key : levelKeys) {
        TLevelStarted level;
        try {
            level = assembly->StartLevelByKey(key);
        } catch (const ELevelPackError& e) {
            err << "zorbrix-view: " << e.what() << '\n';
            return 1;
        }
        TPlaySession session(*kernel, keys, journal);
        if (options.autoplay) {
            session.SetAutopilot(&pilot);
        }
        session.Begin();
        // The limit counts from the level's own start: a level begun at tick 12000 with the
        // default of 30000 ends at 42000 at the latest.
        const std::uint64_t endTick = kernel->TickCount() + levelTicks;

        std::unique_ptr<platform::FrameLoop> loop;
        if (!options.headless) {
            loop = std::make_unique<platform::FrameLoop>(*video, journal, kernel->Timer());
        }
        // Declared after session so that it is destroyed first: the loop goes before the session
        // at each exit from the body, break included. The active pointer is cleared before the
        // loop is freed, so the exception handler cannot call Quit on a loop that is gone.
        struct LoopFirst {
            std::unique_ptr<platform::FrameLoop>& loop;
            platform::FrameLoop*& active;
            ~LoopFirst() {
                active = nullptr;
                loop.reset();
            }
        } loopFirst{loop, activeLoop};
        activeLoop = loop.get();
        auto over = [&] { return session.Finished() || kernel->TickCount() >= endTick || tickError; };
        // The world stops in the tick that ended the level, in a window as headless.
        session.OnFinished = [&] {
            kernel->Paused = true;
            if (loop) {
                loop->Quit();
            }
        };
        kernel->OnDraw = [&](TGPStructure&) {
            if (options.digestEveryTick) {
                out << kernel->DigestLine() << '\n';
            }
            if (loop && over()) {
                // A tick the timer hands over before the loop ends must not move the world on.
                kernel->Paused = true;
                loop->Quit();
            }
        };
        kernel->Paused = false;
        // Start is called once for the whole run; later levels only lift the pause that the level
        // before them left.
        if (!started) {
            kernel->Start();
            started = true;
        }
        if (options.headless) {
            platform::MainThreadHandover& handover = kernel->Timer().Handover();
            // Without a frame loop the ticks handed to the main thread have to be run here.
            // Waiting at most a millisecond lets the end test be repeated even when no tick
            // arrives.
            while (!over()) {
                if (!handover.RunPending()) {
                    handover.WaitPending(std::chrono::milliseconds(1));
                }
            }
        } else {
            loop->Run();
            // Closing the window ends the whole run, not just this level, so the summary is
            // printed before leaving.
            if (loop->ClosedByWindow()) {
                session.Stop(TLevelEnd::TickLimit);
                out << "level " << level.Key << ": " << session.Summary().Line() << '\n';
                break;
            }
        }
        kernel->Paused = true;
        // A session that ended by itself keeps its own result; only one still going is put down to
        // the tick limit.
        if (!session.Finished()) {
            session.Stop(TLevelEnd::TickLimit);
        }
        out << "level " << level.Key << ": " << session.Summary().Line() << '\n';
        if (tickError) {
            break;
        }
    }
    kernel->Timer().SetEnabled(false);
    // The callback captured variables of the level loop's body, which are gone by now.
    kernel->OnDraw = nullptr;
    for (const platform::InputEvent& e : pilot.Release()) {
        journal.Submit(e);
    }
    out << kernel->DigestLine() << '\n';
    if (tickError) {
        try {
            // Rethrowing is how the message is got out of an exception_ptr.
            std::rethrow_exception(tickError);
        } catch (const std::exception& e) {
            err << "zorbrix-view: a tick failed: " << e.what() << '\n';
        }
        return 2;
    }
    return 0;
}

}  // namespace zorbrix
