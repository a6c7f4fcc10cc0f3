#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {
class TGPResource;
}

namespace zorbrix::pack {

// An archive read whole, with the byte range of every item. The format does not store item
// lengths: an item runs to the next item's offset (or the end of the file).
class ArchiveView {
public:
    ~ArchiveView();
    ArchiveView(ArchiveView&&) noexcept;
    ArchiveView& operator=(ArchiveView&&) noexcept;

    struct Entry {
        std::string section;
        std::string item;
        std::size_t offset = 0;
        std::size_t size = 0;
    };

    // Throws PackError when the file is not a readable archive.
    static ArchiveView Open(const std::filesystem::path& path);
    // The same over bytes already in memory; Path names the archive in messages (and its folder
    // is where unpacking looks for the loose MIDI files).
    static ArchiveView FromBytes(const std::filesystem::path& path, std::vector<std::uint8_t> bytes);

    const std::filesystem::path& Path() const { return path_; }
    const std::vector<Entry>& Entries() const { return entries_; }  // by offset
    // The entry stored under exactly this name (the first by offset when there are several).
    const Entry* Find(std::string_view section, std::string_view item) const;
    // Every entry stored under this name but for letter case, by offset.
    std::vector<const Entry*> FindAnyCase(std::string_view section, std::string_view item) const;
    // The same as positions in Entries(), without making a list.
    std::span<const std::size_t> AnyCase(std::string_view section, std::string_view item) const;
    std::vector<std::uint8_t> Bytes(const Entry& e) const;
    std::vector<std::uint8_t> Bytes(const std::string& section, const std::string& item) const;
    std::vector<std::string> ItemsOf(const std::string& section) const;  // by name
    std::span<const std::uint8_t> File() const;
    // The archive as the game reads it; it holds the bytes.
    TGPResource& Resource() { return *resource_; }

private:
    ArchiveView();

    std::filesystem::path path_;
    std::vector<std::size_t>::const_iterator FirstAnyCase(std::string_view section,
                                                          std::string_view item) const;
    bool SameAnyCase(std::size_t entry, std::string_view section, std::string_view item) const;

    std::vector<Entry> entries_;
    // Indexes into entries_ sorted so that names equal but for letter case sit together, in offset
    // order. Lookups ask for every name the program needs, so they are not scans.
    std::vector<std::size_t> byLetters_;
    std::unique_ptr<TGPResource> resource_;
};

// "section  item  offset  size" lines.
std::string listArchive(const ArchiveView& view);
// Writes every item's bytes to DIR/section/item.
void extractArchive(const ArchiveView& view, const std::filesystem::path& dir);
// Throws PackError when an item or section name could not be a plain file name (empty, "." or
// "..", or holding a separator), so nothing written from an archive can leave its folder.
void checkFileName(const std::string& section, const std::string& item);

}  // namespace zorbrix::pack
