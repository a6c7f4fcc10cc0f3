#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix::platform {

// Joins with exactly one "/" between the parts whenever either part supplies one:
// ("/game/", "/Resource/") -> "/game/Resource/", ("/game", "Resource") -> "/game/Resource",
// ("/game", "/x") -> "/game/x".
std::string PathJoin(std::string_view folder, std::string_view name);
// The folder of a file's path with its trailing "/" ("./" for a bare name).
std::string FolderOf(std::string_view path);

// Fills `list` (emptied first) with the names of the regular files in `folder` whose names
// match `mask` ("*" and "?" wildcards, letter case ignored), in the order the file system
// gives them; with `sizeLimit` > 0 a file larger than it goes to the front instead of the end.
// Makes `folder` the process's current folder, which it stays afterwards; later relative
// names are relative to it. Throws std::system_error when the folder cannot be entered.
void ListFiles(const std::string& folder, std::string_view mask, std::vector<std::string>& list,
               std::uint64_t sizeLimit = 0);

// Wildcard match of a whole name, ignoring ASCII letter case.
bool MatchesMask(std::string_view name, std::string_view mask);

// Copies min(source length, maxLength) characters and a terminating zero into `dest`, which
// holds maxLength + 1 characters; never writes past `dest`.
void CopyToFixedText(std::span<char> dest, std::string_view source, std::size_t maxLength);

// A file name taken from data, accepted only as a relative path inside its folder: "\" becomes
// "/", and a name that is empty, holds a zero character, starts at a root ("/", "\\server"),
// has a drive prefix ("C:") or a ".." part gives nullopt.
std::optional<std::string> SafeRelativeName(std::string_view name);
inline bool IsSafeRelativeName(std::string_view name) {
    return SafeRelativeName(name).has_value();
}

// A file name from data that must name a file directly inside its folder: not empty, not "." or
// "..", and without "/", "\\", ":" or a zero character.
bool IsBareFileName(std::string_view name);

// Finds `name` (checked with SafeRelativeName) below `folder`, each part matched without regard
// to letter case when no exact match exists; nullopt when there is no such file or folder.
std::optional<std::filesystem::path> FindNoCase(const std::filesystem::path& folder, std::string_view name);

}  // namespace zorbrix::platform
