/*
 * Finds the installed Resource folder and the player's own game folder, and keeps the second
 * supplied with copies from the first. ResolveGameFolders ties the steps together: it locates both
 * folders, seeds the player's one, and falls back to the installed or program folder if that
 * cannot be done. A manifest in the game folder records which installed version each copy came
 * from, so later starts copy only what is new, changed or missing.
 */
#include "game/app/game_folders.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include "platform/system/file_replace.h"

namespace zorbrix {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSeedManifest = "seed.txt";

// What identifies one installed version of a file: its size and modification time.
std::string Stamp(const fs::path& file) {
    const auto size = fs::file_size(file);
    const auto time = fs::last_write_time(file).time_since_epoch().count();
    // A file of 2048 bytes with a time count of 5 gets the stamp "2048:5".
    return std::to_string(size) + ":" + std::to_string(time);
}

std::map<std::string, std::string> ReadManifest(const fs::path& file) {
    std::map<std::string, std::string> stamps;
    std::ifstream in(file);
    std::string line;
    // Each line is a name, a tab and a stamp; lines without a tab are skipped. A missing manifest
    // gives an empty map, which makes every installed file count as new.
    while (std::getline(in, line)) {
        const auto tab = line.find('\t');
        if (tab != std::string::npos) {
            stamps[line.substr(0, tab)] = line.substr(tab + 1);
        }
    }
    return stamps;
}

void WriteManifest(const fs::path& file, const std::map<std::string, std::string>& stamps) {
    std::string text;
    for (const auto& [name, stamp] : stamps) {
        text += name + '\t' + stamp + '\n';
    }
    if (std::string error; !platform::WriteFileReplacing(file, text, &error)) {
        throw fs::filesystem_error("cannot write the seed list: " + error, file,
                                   std::make_error_code(std::errc::io_error));
    }
}

}  // namespace

fs::path InstalledResourceFor(const fs::path& programDir) {
    std::error_code ec;
    const fs::path build = programDir / "Resource";
    // A Resource folder beside the program wins over the one in the shared data folder.
    if (fs::is_directory(build, ec)) {
        return build;
    }
    const fs::path installed = programDir / ".." / "share" / "zorbrix" / "Resource";
    if (fs::is_directory(installed, ec)) {
        return fs::weakly_canonical(installed, ec);
    }
    return {};
}

fs::path UserGameFolder() {
    const char* data = std::getenv("XDG_DATA_HOME");
    // Only an absolute path is accepted, as the XDG rules demand; an empty or relative value falls
    // through to HOME. With "/data" the result is "/data/zorbrix".
    if (data != nullptr && data[0] == '/') {
        return fs::path(data) / "zorbrix";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return fs::path(home) / ".local" / "share" / "zorbrix";
    }
    return {};
}

std::size_t SeedGameFolder(const fs::path& installed, const fs::path& gameDir) {
    const fs::path target = gameDir / "Resource";
    fs::create_directories(target);
    const fs::path manifestFile = gameDir / kSeedManifest;
    std::map<std::string, std::string> stamps = ReadManifest(manifestFile);
    std::size_t copied = 0;
    bool changed = false;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(installed)) {
        const fs::path relative = fs::relative(entry.path(), installed);
        if (entry.is_directory()) {
            fs::create_directories(target / relative);
            continue;
        }
        if (!entry.is_regular_file()) {
            continue;
        }
        const std::string name = relative.generic_string();
        const std::string stamp = Stamp(entry.path());
        const fs::path destination = target / relative;
        const auto known = stamps.find(name);
        // The stamp describes the installed file, not the copy, so a copy the player has changed
        // is kept until the installed file itself changes. A deleted copy is restored.
        if (fs::exists(destination) && known != stamps.end() && known->second == stamp) {
            continue;
        }
        fs::create_directories(destination.parent_path());
        fs::copy_file(entry.path(), destination, fs::copy_options::overwrite_existing);
        // The installed file may be read-only; the player's copy must be writable.
        fs::permissions(destination, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
        // The stamp is recorded only after the copy succeeded. An exception before the manifest is
        // written leaves the old one in place, so the affected files are copied again next time.
        stamps[name] = stamp;
        changed = true;
        ++copied;
    }
    // An absent manifest is written even when nothing was copied, for instance from an empty
    // installed folder.
    if (changed || !fs::exists(manifestFile)) {
        WriteManifest(manifestFile, stamps);
    }
    return copied;
}

GameFolders ResolveGameFolders(const fs::path& programDir, std::string* problem) {
    GameFolders folders;
    folders.programDir = programDir;
    folders.installedResource = InstalledResourceFor(programDir);
    folders.gameDir = UserGameFolder();
    auto fallBack = [&](const std::string& why) {
        if (problem != nullptr) {
            *problem = why;
        }
        // The game folder is the parent of Resource: "/usr/share/zorbrix/Resource" gives
        // "/usr/share/zorbrix".
        folders.gameDir =
            folders.installedResource.empty() ? programDir : folders.installedResource.parent_path();
    };
    if (folders.gameDir.empty()) {
        fallBack("no per-user game folder (neither XDG_DATA_HOME nor HOME is set)");
        return folders;
    }
    if (folders.installedResource.empty()) {
        // Nothing to seed from: the game folder is used as it is (a missing archive is reported
        // when it is opened).
        return folders;
    }
    try {
        SeedGameFolder(folders.installedResource, folders.gameDir);
    } catch (const fs::filesystem_error& e) {
        fallBack(std::string("cannot set up the game folder: ") + e.what());
    }
    return folders;
}

}  // namespace zorbrix
