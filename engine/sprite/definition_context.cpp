/*
 * Translates identifiers to names and opens the bytes behind a name. With an archive, the entry is
 * the sole source and the extension goes unused; without one, a checked relative name is opened in
 * the resource folder.
 */
#include "engine/sprite/definition_context.h"

#include "engine/stream/pixset_names.h"
#include "engine/stream/resource.h"
#include "platform/system/utilities.h"

namespace zorbrix {

ClassNameTables ClassNameTablesOf(const PixSetNames& names) {
    return ClassNameTables{names.Table(1), names.Table(2), names.Table(3), names.Table(4), names.Table(5)};
}

// Identifier 1 takes element 0, and for a table of 20 names 21 gives an empty view. The view
// points into the table's own string, so it must not outlive the table.
std::string_view TableEntry(std::span<const std::string> table, int id) {
    if (id < 1 || static_cast<std::size_t>(id) > table.size()) {
        return {};
    }
    return table[static_cast<std::size_t>(id) - 1];
}

std::optional<DefinitionInput> DefinitionInput::Open(TGPResource* archive, std::string_view section,
                                                     const std::string& resourceDir, std::string_view name,
                                                     std::string_view extension) {
    if (name.empty()) {
        return std::nullopt;
    }
    DefinitionInput input;
    if (archive != nullptr) {
        auto reader = archive->ItemReader(section, name);
        if (!reader) {
            return std::nullopt;
        }
        input.reader_ = std::move(*reader);
        return input;
    }
    auto relative = platform::SafeRelativeName(std::string(name) + std::string(extension));
    if (!relative) {
        return std::nullopt;
    }
    // The names were given on a file system that ignores letter case.
    auto found = platform::FindNoCase(resourceDir, *relative);
    // When no file matches, the plain joined path is still opened, so the failure surfaces as an
    // exception rather than as an empty result.
    std::string path = found ? found->string() : platform::PathJoin(resourceDir, *relative);
    input.file_ = std::make_unique<TMissionStream>(path, FileMode::fmOpenRead | FileMode::fmShareDenyWrite);
    // The stream is held by pointer, so it keeps its address when the DefinitionInput is moved out
    // with its reader.
    input.reader_ = input.file_->ReaderAt(0);
    return input;
}

}  // namespace zorbrix
