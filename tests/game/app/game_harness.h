#pragma once

// The game run in-process, headless, in folders of the test's own; a test drives it from the
// tick hook by pressing keys through the input journal, as a player would.

#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/stream/data_fields.h"
#include "game/app/game_flow.h"
#include "game/app/game_program.h"
#include "game/app/main_window.h"
#include "platform/video/virtual_keys.h"

namespace zorbrix::test {

inline std::int32_t FieldInt(TGPField* field) {
    if (field == nullptr) {
        return -1;
    }
    try {
        return VariantToInteger(GetValue(field));
    } catch (const std::exception&) {
        return -1;
    }
}

// The visible active form's name, or empty.
inline std::string ShownForm(const TGPKernel& kernel) {
    const TGPStructure* form = kernel.ActiveForm;
    return form != nullptr && form->Visible ? form->Name : std::string();
}

// The intro takes a key only after this many ticks.
inline constexpr std::uint32_t kIntroKeyTick = 20;

// Presses keys the way a player does: down in one tick, up two ticks later, then a pause.
class KeyPresser {
public:
    void Press(platform::InputJournal& journal, int key) {
        journal.Submit(platform::InputEvent::KeyDown(key, 0, static_cast<std::uint32_t>(key)));
        releases_.push_back({key, 2});
    }
    bool Busy() const { return !releases_.empty() || cooldown_ > 0; }
    void Tick(platform::InputJournal& journal) {
        if (cooldown_ > 0) {
            --cooldown_;
        }
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (--it->ticks <= 0) {
                journal.Submit(platform::InputEvent::KeyUp(it->key));
                it = releases_.erase(it);
                cooldown_ = 10;
            } else {
                ++it;
            }
        }
    }

private:
    struct Release {
        int key;
        int ticks;
    };
    std::vector<Release> releases_;
    int cooldown_ = 0;
};

// Skips the intro and the title with a key each; true once the main menu shows.
inline bool PastTheIntro(TDlg_Zorbrix& w, KeyPresser& keys) {
    const std::string form = ShownForm(*w.Kernel());
    if (keys.Busy()) {
        return false;
    }
    if ((form == "Zorbrix_Logo" && w.TicksRun() > kIntroKeyTick) || form == "Zorbrix2_Logo_") {
        keys.Press(w.Journal(), platform::vk::Space);
        return false;
    }
    return form == "MainPanel";
}

// Runs the game headless in the environment's folders until the hook closes the window or the
// tick limit; returns the exit code.
inline int RunHeadlessGame(GameArguments arguments, const WindowEnvironment& environment,
                           const std::function<void(TDlg_Zorbrix&, GameFlow&, KeyPresser&)>& onTick) {
    arguments.display = DisplayMode::Headless;
    TDlg_Zorbrix window(std::move(arguments), environment);
    GameFlow flow(window);
    KeyPresser keys;
    window.AfterTick = [&](TDlg_Zorbrix& w) {
        keys.Tick(w.Journal());
        onTick(w, flow, keys);
    };
    int code = 0;
    if (window.FormCreate()) {
        window.FormShow();
        code = window.Run();
    } else {
        code = window.ExitCode();
    }
    window.FormDestroy();
    return code;
}

class GameHarness {
public:
    GameHarness() {
        fs::create_directories(dir_ / "run");
        fs::permissions(dir_ / "run", fs::perms::owner_all);
        ::setenv("XDG_DATA_HOME", (dir_ / "data").c_str(), 1);
    }
    const fs::path& Dir() const { return dir_.Path(); }
    fs::path GameResource() const { return dir_ / "data/zorbrix/Resource"; }

    // Runs until the hook closes the window or the tick limit; returns the exit code.
    int Run(GameArguments arguments, const std::function<void(TDlg_Zorbrix&, GameFlow&, KeyPresser&)>& onTick,
            fs::path programDir = BuildBinDir()) {
        WindowEnvironment environment;
        environment.programDir = std::move(programDir);
        environment.registryDir = dir_ / "config";
        environment.runtimeDir = dir_ / "run";
        environment.errors = &errors;
        return RunHeadlessGame(std::move(arguments), environment, onTick);
    }

    std::ostringstream errors;

private:
    TempFolder dir_;
};

}  // namespace zorbrix::test
