#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

// Writes a complete new archive: header, directory (root and sub-directories in bucket order,
// each chain with the entry added last at its head) and the item bytes in the order the items
// were added. Shares the directory encoding with TGPResource.
class ArchiveBuilder {
public:
    // Produces an item's bytes once its absolute offset in the file is known (level streams store
    // file offsets). Called in item order while the archive is built.
    using ItemWriter = std::function<std::vector<std::uint8_t>(std::size_t offset)>;

    // Adds an empty section, or does nothing when it exists.
    void AddSection(std::string_view section);
    // Adds an item (and its section when new). A name already present in the section throws
    // std::invalid_argument unless duplicates are allowed (the format itself allows them: the
    // entry nearest the chain head wins on lookup).
    void AddItem(std::string_view section, std::string_view item, std::vector<std::uint8_t> bytes);
    void AddItem(std::string_view section, std::string_view item, ItemWriter writer);
    void AllowDuplicateNames(bool allow) { allowDuplicates_ = allow; }

    bool HasSection(std::string_view section) const;
    bool HasItem(std::string_view section, std::string_view item) const;

    // The archive's bytes.
    std::vector<std::uint8_t> Build() const;
    // Builds and writes to Path, replacing any file there; throws EFCreateError or EWriteError.
    void WriteFile(const std::string& path) const;

private:
    struct Item {
        std::string name;
        std::vector<std::uint8_t> bytes;
        ItemWriter writer;
    };
    struct Section {
        std::string name;
        std::vector<std::size_t> items;  // indices into items_
    };
    Section* FindSection(std::string_view name);
    const Section* FindSection(std::string_view name) const;
    void AddItem(std::string_view section, std::string_view item, Item entry);

    std::vector<Section> sections_;
    std::vector<Item> items_;
    bool allowDuplicates_ = false;
};

}  // namespace zorbrix
