#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "tools/pack/diagnostics.h"

namespace zorbrix::pack {

// The items one archive will hold, with where each was defined. The archive is written in a
// fixed order (sections in the game's usual order, items by name), so the bytes depend only on
// what the source says, not on how it is split into files.
class ItemTable {
public:
    using Writer = ArchiveBuilder::ItemWriter;

    // False (and an error naming the earlier definition) when the item exists already.
    bool Add(const std::string& section, const std::string& item, std::vector<std::uint8_t> bytes,
             const SourceLocation& at, Diagnostics& diag);
    bool AddWriter(const std::string& section, const std::string& item, Writer writer,
                   const SourceLocation& at, Diagnostics& diag);

    bool Has(const std::string& section, const std::string& item) const {
        return items_.count({section, item}) != 0;
    }
    const std::vector<std::uint8_t>* Bytes(const std::string& section, const std::string& item) const;
    std::vector<std::string> ItemsOf(const std::string& section) const;

    std::vector<std::uint8_t> Build() const;

    // Position of a section in the written order.
    static int SectionRank(const std::string& section);

private:
    struct Entry {
        std::vector<std::uint8_t> bytes;
        Writer writer;
        SourceLocation at;
    };
    std::map<std::pair<std::string, std::string>, Entry> items_;
};

}  // namespace zorbrix::pack
