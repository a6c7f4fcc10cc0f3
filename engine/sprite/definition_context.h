#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/stream/byte_reader.h"
#include "engine/stream/mission_stream.h"

namespace zorbrix {

class PixSetNames;
class TGPResource;

// The class-name tables that translate class identifiers into entry names (filled at start-up and
// for every game from "PixSetGP"). Identifier N takes element N - 1.
struct ClassNameTables {
    std::span<const std::string> units;       // 166 object classes
    std::span<const std::string> elements;    // 17 map element classes
    std::span<const std::string> cursors;     // 20 cursors
    std::span<const std::string> effects;     // 35 effect classes
    std::span<const std::string> interfaces;  // 120 HUD interface classes
};

// The tables of a PixSetNames (the program's own are GlobalPixSetNames()); they must outlive
// the result.
ClassNameTables ClassNameTablesOf(const PixSetNames& names);

// What the definition loaders take from the kernel: the open level pack (none without a kernel
// or a pack), the content archive, the name tables and the resource folder for loose files.
struct DefinitionContext {
    TGPResource* levelArchive = nullptr;
    TGPResource* contentArchive = nullptr;
    ClassNameTables names;
    // The program folder's "Resource/" folder, with its trailing separator.
    std::string resourceDir;
};

// Entry N of a table (1-based); empty when N lies outside it.
std::string_view TableEntry(std::span<const std::string> table, int id);

// Where a definition's bytes come from: a reader at the archive entry, or over a loose file that
// the source keeps open while it lives.
class DefinitionInput {
public:
    // With an archive: a reader at `name` in `section`, or none when the section or the entry is
    // missing. Without one: the loose file resourceDir + name + extension, found without regard
    // to letter case; none for a name that would leave the folder (absolute, a drive, "..") or an
    // empty one. A loose file that cannot be opened throws EFOpenError.
    static std::optional<DefinitionInput> Open(TGPResource* archive, std::string_view section,
                                               const std::string& resourceDir, std::string_view name,
                                               std::string_view extension);

    ByteReader& Reader() { return reader_; }

private:
    DefinitionInput() = default;
    std::unique_ptr<TMissionStream> file_;
    ByteReader reader_;
};

}  // namespace zorbrix
