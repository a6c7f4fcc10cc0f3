#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zorbrix::pack {

// Proves a Resource folder holds everything the program looks up (engine/stream/
// content_manifest.h): the content archive's forms, widgets, handler bindings, texts in every
// language, pictures, cursors, sounds and configuration records, and in every level pack the
// items, classes, status display, previews and level rules the game relies on. Returns one line
// per problem, each naming the archive and the exact section/item or widget the code asks for;
// empty when the content is complete.
std::vector<std::string> checkContent(const std::filesystem::path& resourceDir);

}  // namespace zorbrix::pack
