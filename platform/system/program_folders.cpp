/*
 * Works out where a program's resource folders lie, either below a folder the caller names or
 * below the one holding the running executable. The second case finds its folder and passes it to
 * the first, so both share one layout.
 */
#include "platform/system/program_folders.h"

#include <filesystem>
#include <system_error>

#include "platform/system/utilities.h"

namespace zorbrix::platform {

ProgramFolders ProgramFoldersFor(std::string_view programDir) {
    ProgramFolders f;
    f.ProgramDir = std::string(programDir);
    // An empty programDir becomes "/"; testing empty() first matters because back() needs at least
    // one character.
    if (f.ProgramDir.empty() || f.ProgramDir.back() != '/')
        f.ProgramDir += '/';
    f.ResourceDir = PathJoin(f.ProgramDir, "/Resource/");
    f.SoundDir = PathJoin(f.ProgramDir, "/Resource/Sound/");
    f.MidiDir = PathJoin(f.ProgramDir, "/Resource/MIDI/");
    f.FontsDir = PathJoin(f.ProgramDir, "/Resource/Fonts/");
    f.FormsDir = PathJoin(f.ProgramDir, "/Resource/Forms/");
    f.ScreenshotDir = PathJoin(f.ProgramDir, "/Resource/PRNSCR/");
    return f;
}

const ProgramFolders& ProgramFoldersOfExecutable() {
    // A function-local static is initialised once even when several threads arrive together.
    static const ProgramFolders folders = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        std::filesystem::path dir = ec ? std::filesystem::current_path(ec) : exe.parent_path();
        return ProgramFoldersFor(dir.string());
    }();
    return folders;
}

}  // namespace zorbrix::platform
