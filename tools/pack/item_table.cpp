/*
 * Collects the items of one archive, refuses a second definition of the same section and name, and
 * writes the collection out in a fixed order. An entry holds either finished bytes or a writer
 * that is handed to the ArchiveBuilder in Build. Build sorts a copy of the keys and leaves the
 * table unchanged, so an item must be added before the Build call whose archive should contain it.
 */
#include "tools/pack/item_table.h"

#include <algorithm>

namespace zorbrix::pack {

namespace {
const char* const kSectionOrder[] = {"Strings",
                                     "Default",
                                     "Subjects",
                                     "Forms",
                                     "Cfg",
                                     "Cursors",
                                     "BMP_Cursors",
                                     "BMP",
                                     "PreView_Level",
                                     "Classes_Unit",
                                     "GeneralObject_Unit",
                                     "Classes_MapElement",
                                     "Classes_Effects",
                                     "Classes_Interface",
                                     "Classes_Weapons",
                                     "Code_Unit",
                                     "BMP_Unit",
                                     "BMP_MapElement",
                                     "BMP_Effects",
                                     "BMP_Interface",
                                     "BMP_Font",
                                     "Wav"};
}

// The rank is the index in kSectionOrder: Strings is 0 and Wav is 21. A section that is not listed
// gets the table's size, 22, and so sorts behind the listed ones.
int ItemTable::SectionRank(const std::string& section) {
    for (std::size_t i = 0; i < std::size(kSectionOrder); ++i) {
        if (section == kSectionOrder[i]) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(std::size(kSectionOrder));
}

bool ItemTable::Add(const std::string& section, const std::string& item, std::vector<std::uint8_t> bytes,
                    const SourceLocation& at, Diagnostics& diag) {
    auto key = std::make_pair(section, item);
    auto it = items_.find(key);
    if (it != items_.end()) {
        diag.Error(at, "item " + section + "/" + item + " is already defined at " + it->second.at.Text());
        return false;
    }
    items_.emplace(key, Entry{std::move(bytes), nullptr, at});
    return true;
}

bool ItemTable::AddWriter(const std::string& section, const std::string& item, Writer writer,
                          const SourceLocation& at, Diagnostics& diag) {
    // Add does the duplicate check and creates the entry with empty bytes; the writer is attached
    // to that entry afterwards.
    if (!Add(section, item, {}, at, diag)) {
        return false;
    }
    items_[{section, item}].writer = std::move(writer);
    return true;
}

// Null means either that the item does not exist or that it has a writer and therefore no bytes
// yet. An existing item of zero length gives a pointer to an empty vector.
const std::vector<std::uint8_t>* ItemTable::Bytes(const std::string& section, const std::string& item) const {
    auto it = items_.find({section, item});
    return it == items_.end() || it->second.writer ? nullptr : &it->second.bytes;
}

std::vector<std::string> ItemTable::ItemsOf(const std::string& section) const {
    std::vector<std::string> out;
    for (const auto& [key, entry] : items_) {
        if (key.first == section) {
            out.push_back(key.second);
        }
    }
    return out;
}

std::vector<std::uint8_t> ItemTable::Build() const {
    std::vector<std::pair<std::string, std::string>> keys;
    for (const auto& [key, entry] : items_) {
        keys.push_back(key);
    }
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
        int ra = SectionRank(a.first), rb = SectionRank(b.first);
        if (ra != rb) {
            return ra < rb;
        }
        // Unlisted sections share one rank, so comparing the whole pair keeps each of them
        // together, ordered by section name and then by item name.
        return a < b;
    });
    ArchiveBuilder builder;
    for (const auto& key : keys) {
        const Entry& e = items_.at(key);
        if (e.writer) {
            builder.AddItem(key.first, key.second, e.writer);
        } else {
            builder.AddItem(key.first, key.second, e.bytes);
        }
    }
    return builder.Build();
}

}  // namespace zorbrix::pack
