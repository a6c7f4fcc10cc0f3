// zorbrix-view: opens a level pack, builds one of its levels in a kernel and runs it, in a window
// until it is closed (or for --ticks ticks) or headless for a number of ticks, then writes the
// last frame as a PNG.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/placement.h"
#include "engine/object/object_pools.h"
#include "engine/script/script_runner.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_header.h"
#include "platform/graphics/png.h"
#include "platform/graphics/surface16.h"
#include "platform/video/frame_loop.h"
#include "platform/video/input_journal.h"
#include "platform/video/timer_environment.h"
#include "platform/video/video_backend.h"

namespace zorbrix {
namespace {

struct Options {
    std::string pack;
    std::int32_t level = 0;
    std::uint64_t ticks = 100;
    // A window runs until closed unless a tick count was given.
    bool ticksGiven = false;
    std::string snapshot;
    bool headless = false;
    bool digestEveryTick = false;
    std::uint32_t seed = 1;
};

void Usage() {
    std::cerr << "usage: zorbrix-view PACK.ig [--level N] [--ticks N] [--snapshot FILE.png] [--headless]\n"
                 "                    [--seed N] [--digest-every-tick]\n";
}

bool ParseNumber(const char* text, std::uint64_t& out) {
    try {
        std::size_t used = 0;
        const unsigned long long value = std::stoull(text, &used);
        out = value;
        return text[used] == '\0';
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        std::uint64_t number = 0;
        auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--digest-every-tick") {
            options.digestEveryTick = true;
        } else if (arg == "--level" || arg == "--ticks" || arg == "--seed") {
            const char* value = next();
            if (value == nullptr || !ParseNumber(value, number)) {
                return false;
            }
            if (arg == "--level") {
                options.level = static_cast<std::int32_t>(number);
            } else if (arg == "--ticks") {
                options.ticks = number;
                options.ticksGiven = true;
            } else {
                options.seed = static_cast<std::uint32_t>(number);
            }
        } else if (arg == "--snapshot") {
            const char* value = next();
            if (value == nullptr) {
                return false;
            }
            options.snapshot = value;
        } else if (!arg.empty() && arg[0] != '-' && options.pack.empty()) {
            options.pack = arg;
        } else {
            return false;
        }
    }
    return !options.pack.empty();
}

// The kernel's drawing component: an 800 x 600 back surface shown by the video backend.
class ViewerDisplay : public IKernelDisplay {
public:
    explicit ViewerDisplay(platform::VideoBackend& video) : video_(video), surface_(800, 600) {}
    platform::Surface16& BackSurface() override { return surface_; }
    void Flip() override { video_.present(surface_); }
    bool ApplicationActive() const override { return true; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX_;
        y = cursorY_;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {
        cursorX_ = x;
        cursorY_ = y;
        video_.warpMouse(x, y);
    }

private:
    platform::VideoBackend& video_;
    platform::Surface16 surface_;
    std::int32_t cursorX_ = 0;
    std::int32_t cursorY_ = 0;
};

std::string FolderOf(const std::string& path) {
    std::filesystem::path folder = std::filesystem::path(path).parent_path();
    std::string text = folder.empty() ? std::string(".") : folder.string();
    return text + "/";
}

// Opens the pack, gives the kernel its archive, level stream and picture names, shapes the map
// from the game record and fills the nations from the chosen level's groups. Returns the level
// record (its placements stay shared with the objects), or nullptr after reporting an error.
std::unique_ptr<TStructureOfLevel_1> BuildLevel(TGPKernel& kernel, const Options& options,
                                                PixSetNames& names) {
    auto archive = std::make_unique<TGPResource>(options.pack, FileMode::fmShareDenyNone);
    if (archive->ReadStatus() != 0) {
        std::cerr << "zorbrix-view: " << options.pack << " is not a readable archive\n";
        return nullptr;
    }
    if (auto tables = archive->ItemReader("Strings", "PixSetGP")) {
        if (ReadPixSet(*tables, kPixSetMaskLevelPack, names) != kPixSetOk) {
            std::cerr << "zorbrix-view: the pack's picture names are damaged\n";
            return nullptr;
        }
    }
    kernel.SetClassNames(ClassNameTablesOf(names));
    if (!archive->SeekItem("Subjects", "Subject")) {
        std::cerr << "zorbrix-view: " << options.pack << " holds no level stream\n";
        return nullptr;
    }
    TStreamHeader header = TStreamHeader::Make(2);
    auto stream = std::make_unique<TLevelStream>(options.pack, 0, header, archive.get());
    if (stream->ErrorCode() != 0 || stream->GameRecord() == nullptr) {
        std::cerr << "zorbrix-view: " << options.pack << " has a bad level stream header\n";
        return nullptr;
    }
    TLevelStream& levels = *stream;
    kernel.SetLevelArchive(std::move(archive));
    kernel.SetLevelStream(std::move(stream));

    const TRecordInterfaceGame& game = *levels.GameRecord();
    TGPMap& map = *kernel.Map();
    const std::int32_t columns = game.FieldWidth / 64;
    const std::int32_t rows = game.FieldHeight / 64;
    map.SetGeometry(0, game.FieldLeft, game.FieldTop, columns, rows, columns, rows, 64);
    MakeShakeBlock(0, 0, 30, map.Shake, 3, 0, 0.3, 0.3, 35);

    if (levels.LevelCount() == 0) {
        std::cerr << "zorbrix-view: the pack has no levels\n";
        return nullptr;
    }
    const std::int32_t index = options.level < levels.LevelCount() ? options.level : 0;
    std::unique_ptr<TStructureOfLevel_1> level = levels.LoadLevel(index);
    ObjectSettingsOf(&kernel).Difficulty = 1;
    ObjectSettingsOf(&kernel).LevelSpeedFactor = level->SpeedFactors[0];

    std::size_t placed = 0;
    for (std::size_t g = 0; g < level->Groups.Count(); ++g) {
        TStructurNation_1& group = level->Groups.Group(g);
        TGPNation& nation = kernel.NationByKey(static_cast<std::uint32_t>(group.Key));
        for (const std::shared_ptr<TGPGObj_1>& placement : group.Placements) {
            TGPStructure* object = nation.NewObject(placement->X, placement->Y, placement->IDClass, false);
            if (object == nullptr) {
                continue;
            }
            SendObject(*placement, *object);
            AttachObject(placement, *object);
            ++placed;
        }
    }
    if (level->Elements && !level->Elements->empty()) {
        map.Element(0)->SetIDClass(level->GetElement(0).IDClass);
    }
    levels.ReleaseFile();
    std::cout << "level " << index << " \"" << level->LevelName << "\": " << placed << " objects in "
              << kernel.Nations().Count() << " nations\n";
    return level;
}

bool WriteSnapshot(const std::string& file, const platform::Surface16& frame) {
    const std::vector<std::uint8_t> png = platform::encodePng(frame);
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(out);
}

int Run(const Options& options) {
    // The class-name tables outlive the kernel that reads through them.
    PixSetNames names;
    platform::VideoOptions videoOptions;
    videoOptions.backend =
        options.headless ? platform::VideoOptions::Backend::Headless : platform::VideoOptions::Backend::Sdl;
    videoOptions.fullScreen = false;
    videoOptions.title = "zorbrix-view";
    std::unique_ptr<platform::VideoBackend> video = platform::createVideoBackend(videoOptions);
    ViewerDisplay display(*video);

    TKernelDevices devices;
    devices.Display = &display;
    devices.RandomSeed = options.seed;
    if (options.headless) {
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    }
    auto kernel = std::make_unique<TGPKernel>(std::move(devices));
    kernel->SetResourceDir(FolderOf(options.pack));
    InstallObjectPools(*kernel);
    // A script that fails is told once and its objects go on without it.
    InstallScripts(*kernel, [](std::string_view tag, std::string_view message) {
        std::cerr << "zorbrix-view: " << tag << ": " << message << '\n';
    });
    TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);

    std::exception_ptr tickError;
    kernel->Timer().setExceptionHandler([&](std::exception_ptr error) {
        if (!tickError) {
            tickError = error;
        }
    });

    std::unique_ptr<TStructureOfLevel_1> level = BuildLevel(*kernel, options, names);
    if (!level) {
        kernel.reset();
        return 1;
    }
    kernel->SetCondition(ck_Play);
    platform::InputJournal journal;
    std::unique_ptr<platform::FrameLoop> loop;
    if (!options.headless) {
        loop = std::make_unique<platform::FrameLoop>(*video, journal, kernel->Timer());
    }
    kernel->OnDraw = [&](TGPStructure&) {
        if (options.digestEveryTick) {
            std::cout << kernel->DigestLine() << '\n';
        }
        if (loop && options.ticksGiven && kernel->TickCount() >= options.ticks) {
            // A tick the timer hands over before the loop ends must not move the world on.
            kernel->Paused = true;
            loop->quit();
        }
    };
    kernel->Start();

    if (options.headless) {
        platform::MainThreadHandover& handover = kernel->Timer().handover();
        std::uint64_t ran = 0;
        while (ran < options.ticks) {
            if (handover.runPending()) {
                ++ran;
            } else {
                handover.waitPending(std::chrono::milliseconds(1));
            }
        }
    } else {
        loop->run();
    }
    kernel->Timer().setEnabled(false);
    std::cout << kernel->DigestLine() << '\n';
    if (tickError) {
        try {
            std::rethrow_exception(tickError);
        } catch (const std::exception& e) {
            std::cerr << "zorbrix-view: a tick failed: " << e.what() << '\n';
        }
    }
    if (!options.snapshot.empty() && !WriteSnapshot(options.snapshot, display.BackSurface())) {
        std::cerr << "zorbrix-view: cannot write " << options.snapshot << '\n';
        return 1;
    }
    // The loop is tied to the kernel's timer: it goes first.
    loop.reset();
    kernel.reset();
    return tickError ? 2 : 0;
}

}  // namespace
}  // namespace zorbrix

int main(int argc, char** argv) {
    zorbrix::Options options;
    if (!zorbrix::ParseOptions(argc, argv, options)) {
        zorbrix::Usage();
        return 64;
    }
    try {
        return zorbrix::Run(options);
    } catch (const std::exception& e) {
        std::cerr << "zorbrix-view: " << e.what() << '\n';
        return 1;
    }
}
