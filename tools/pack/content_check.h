#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zorbrix::pack {

// Proves a Resource folder holds everything the program looks up (engine/stream/
// content_manifest.h): the content archive's forms, widgets, handler bindings, texts in every
// language, pictures, cursors, sounds and configuration records, and in every level pack the
// items, classes, status display, previews and level rules the game relies on. Returns one line
// per problem, each naming the archive and the exact section/item or widget the code asks for;
// empty when the content is complete.
std::vector<std::string> checkContent(const std::filesystem::path& resourceDir);

// A Resource folder already in memory: the content archive when there is one, and the level packs
// by file name. Dir names the archives in the problems, as the folder on disk would.
struct ContentFolder {
    std::filesystem::path dir;
    std::optional<std::vector<std::uint8_t>> contentArchive;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> packs;
};

// The same check over a folder already in memory.
std::vector<std::string> checkContent(const ContentFolder& folder);

// Receives each problem as it is found; the text lasts until the next call.
using ProblemSink = std::function<void(std::string_view problem)>;

// The same checks, each problem given to Sink as it is found; returns how many there were.
std::size_t checkContent(const std::filesystem::path& resourceDir, const ProblemSink& sink);
std::size_t checkContent(const ContentFolder& folder, const ProblemSink& sink);

}  // namespace zorbrix::pack
