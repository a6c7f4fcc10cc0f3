/*
 * Turns a command line into a run of the game and its exit code. The arguments move into the
 * window, so later steps read them back through the window, and the flow is built on that window
 * before the form is created. Only a created form is shown and run; otherwise the window supplies
 * the exit code.
 */
#include "game/app/game_main.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "game/app/game_arguments.h"
#include "game/app/game_autoplay.h"
#include "game/app/game_flow.h"
#include "game/app/main_window.h"
#include "platform/system/program_folders.h"

namespace zorbrix {

int ZorbrixMain(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    GameArguments arguments;
    try {
        arguments = ParseGameArguments(args);
    } catch (const UsageError& e) {
        std::cerr << "zorbrix: " << e.what() << "\n" << GameUsage();
        return 2;
    }
    if (arguments.help) {
        std::cout << GameUsage();
        return 0;
    }
    WindowEnvironment environment;
    environment.programDir = platform::ProgramFoldersOfExecutable().ProgramDir;
    TDlg_Zorbrix window(std::move(arguments), environment);
    GameFlow flow(window);
    int code = 0;
    if (window.FormCreate()) {
        std::unique_ptr<GameAutoplay> autoplay;
        if (const std::string& pack = window.Arguments().autoplayPack; !pack.empty()) {
            // Plain concatenation, so ResourceDir must already end with a separator.
            const std::string packFile = window.Folders().ResourceDir + pack;
            if (!std::filesystem::is_regular_file(packFile)) {
                std::cerr << "zorbrix: --autoplay: there is no level pack '" << pack << "' in "
                          << window.Folders().ResourceDir << "\n";
                // The form exists by now, so this early return has to destroy it itself, as the
                // normal end below does.
                window.FormDestroy();
                return 2;
            }
            autoplay = std::make_unique<GameAutoplay>(window, flow, packFile);
        }
        window.FormShow();
        code = window.Run();
    } else {
        code = window.ExitCode();
    }
    window.FormDestroy();
    return code;
}

}  // namespace zorbrix
