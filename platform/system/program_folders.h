#pragma once

#include <string>
#include <string_view>

namespace zorbrix::platform {

// The program's fixed folders, each with a trailing "/".
struct ProgramFolders {
    std::string ProgramDir;
    std::string ResourceDir;
    std::string SoundDir;
    std::string MidiDir;
    std::string FontsDir;
    std::string FormsDir;
    std::string ScreenshotDir;
};

// The folders below a given program folder ("/" is added when it lacks one).
ProgramFolders ProgramFoldersFor(std::string_view programDir);

// The folders of the running executable, found once from /proc/self/exe and never changed.
// When the executable's location cannot be read, the current folder at the first call stands
// in for it.
const ProgramFolders& ProgramFoldersOfExecutable();

}  // namespace zorbrix::platform
