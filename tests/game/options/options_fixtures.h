/*
 * Gives the options tests whole-file reading and writing, and a content archive held in memory
 * that they can change or damage before it reaches the disk. ConfigArchive keeps each item as raw
 * bytes; a test edits them and then calls Write, which builds the file anew from what the items
 * hold at that moment.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stream/archive_builder.h"
#include "engine/stream/config_records.h"

namespace zorbrix::test {

// A file that cannot be opened reads as empty text, the same as an empty file.
inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A content archive with the "Cfg" records (defaults unless changed) and one other section.
class ConfigArchive {
public:
    ConfigArchive() {
        for (auto& [name, bytes] : DefaultConfigItems()) {
            items_.push_back({std::string(kConfigSection), name, std::move(bytes)});
        }
        std::vector<std::uint8_t> picture(3000);
        for (std::size_t i = 0; i < picture.size(); ++i) {
            // The cast keeps the low 8 bits: byte 36 is 252, byte 37 is 259 - 256 = 3. A changed
            // byte then shows when a test compares the picture.
            picture[i] = static_cast<std::uint8_t>(i * 7);
        }
        items_.push_back({"Strings", "Picture", std::move(picture)});
    }

    // Hands out the stored bytes themselves, so edits go straight into the archive. An unknown
    // name throws, which stops a test that would otherwise damage nothing.
    std::vector<std::uint8_t>& Item(std::string_view item, std::string_view section = kConfigSection) {
        for (Entry& e : items_) {
            if (e.section == section && e.name == item) {
                return e.bytes;
            }
        }
        throw std::out_of_range(std::string(item));
    }
    void Drop(std::string_view item) {
        std::erase_if(items_, [&](const Entry& e) { return e.name == item; });
    }
    // Replaces the whole item, so damage to it has to come after this call.
    void SetOptions(const TGameOptions& o) { Item(kGameOptionsItem) = ConfigItemBytes(o.Write()); }
    void SetKeys(const TKeyAssignTable& k) { Item(kKeyAssignItem) = ConfigItemBytes(k.Write()); }

    void Write(const std::filesystem::path& path) const {
        ArchiveBuilder b;
        // Added apart from the items, so the section exists even when its records were dropped.
        b.AddSection(kConfigSection);
        b.AddSection("Strings");
        for (const Entry& e : items_) {
            b.AddItem(e.section, e.name, e.bytes);
        }
        b.WriteFile(path.string());
    }

private:
    struct Entry {
        std::string section;
        std::string name;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Entry> items_;
};

}  // namespace zorbrix::test
