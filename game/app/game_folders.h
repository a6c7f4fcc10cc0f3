#pragma once

#include <filesystem>
#include <string>

namespace zorbrix {

// Where the game reads and writes. The program folder may be read-only (an installed game), so
// everything the game writes lives in a per-user game folder whose "Resource" is seeded from the
// installed one; the game then works on that copy as its program folder.
struct GameFolders {
    std::filesystem::path programDir;         // the executable's folder
    std::filesystem::path installedResource;  // the shipped "Resource" (empty when none was found)
    std::filesystem::path gameDir;            // the per-user game folder, the game's ProgramDir
};

// "<programDir>/Resource" when it is a folder (a build), else "<programDir>/../share/zorbrix/Resource"
// (an installed game), else empty.
std::filesystem::path InstalledResourceFor(const std::filesystem::path& programDir);

// $XDG_DATA_HOME/zorbrix when that is an absolute folder name, else ~/.local/share/zorbrix;
// empty when neither can be named.
std::filesystem::path UserGameFolder();

// Copies every file of `installed` into "<gameDir>/Resource" that is missing there or whose
// installed version changed since it was last copied (the stamps are kept in
// "<gameDir>/seed.txt"); a file the player's game has changed since (its configuration records,
// previews) is kept as long as the installed one stays the same. Throws
// std::filesystem::filesystem_error when the folder cannot be made or a file cannot be copied.
// Returns the number of files copied.
std::size_t SeedGameFolder(const std::filesystem::path& installed, const std::filesystem::path& gameDir);

// The folders of a run: the program folder, its installed "Resource" and the user's game folder
// seeded from it. When the game folder cannot be named or seeded, the program folder stands in
// (the game then runs on the installed files and writes what it can); `problem` says why.
GameFolders ResolveGameFolders(const std::filesystem::path& programDir, std::string* problem);

}  // namespace zorbrix
