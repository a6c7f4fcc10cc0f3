#include "game/app/game_main.h"

#include <iostream>
#include <string>
#include <vector>

#include "game/app/game_arguments.h"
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
        window.FormShow();
        code = window.Run();
    } else {
        code = window.ExitCode();
    }
    window.FormDestroy();
    return code;
}

}  // namespace zorbrix
