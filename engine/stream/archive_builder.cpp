/*
 * Collects named items under sections in memory and turns them into one archive image. Items live
 * in a single list in the order they were added, and each section keeps only indices into it, so
 * the data order does not depend on the sections. Build first lays out the directory, then appends
 * item bytes while filling in their offsets, and encodes directory and header last, because both
 * depend on those offsets. WriteFile stores the result of Build on disk.
 */
#include "engine/stream/archive_builder.h"

#include <cstdio>
#include <limits>
#include <stdexcept>

#include "engine/stream/byte_writer.h"
#include "engine/stream/hash_collection.h"
#include "engine/stream/name_hash.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

ArchiveBuilder::Section* ArchiveBuilder::FindSection(std::string_view name) {
    for (auto& s : sections_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

const ArchiveBuilder::Section* ArchiveBuilder::FindSection(std::string_view name) const {
    for (const auto& s : sections_) {
        if (s.name == name) {
            return &s;
        }
    }
    return nullptr;
}

void ArchiveBuilder::AddSection(std::string_view section) {
    if (FindSection(section) == nullptr) {
        sections_.push_back(Section{std::string(section), {}});
    }
}

bool ArchiveBuilder::HasSection(std::string_view section) const {
    return FindSection(section) != nullptr;
}

bool ArchiveBuilder::HasItem(std::string_view section, std::string_view item) const {
    const Section* s = FindSection(section);
    if (s == nullptr) {
        return false;
    }
    for (std::size_t i : s->items) {
        if (items_[i].name == item) {
            return true;
        }
    }
    return false;
}

void ArchiveBuilder::AddItem(std::string_view section, std::string_view item, Item entry) {
    // The check runs before anything is changed, so a refused duplicate leaves both lists as they
    // were.
    if (!allowDuplicates_ && HasItem(section, item)) {
        throw std::invalid_argument("item \"" + std::string(item) + "\" is already in section \"" +
                                    std::string(section) + "\"");
    }
    AddSection(section);
    entry.name = std::string(item);
    items_.push_back(std::move(entry));
    // The section is looked up only after AddSection, since a push_back there may move the
    // sections and leave an earlier pointer dangling. The stored index stays valid because items_
    // only grows.
    FindSection(section)->items.push_back(items_.size() - 1);
}

void ArchiveBuilder::AddItem(std::string_view section, std::string_view item,
                             std::vector<std::uint8_t> bytes) {
    AddItem(section, item, Item{{}, std::move(bytes), {}});
}

void ArchiveBuilder::AddItem(std::string_view section, std::string_view item, ItemWriter writer) {
    AddItem(section, item, Item{{}, {}, std::move(writer)});
}

std::vector<std::uint8_t> ArchiveBuilder::Build() const {
    // The directory is laid out by the same collection code the archive reader uses, so the
    // buckets, chain order and follower counts are those WriteDirectory would write.
    TGPHashCollection root;
    // Maps each item index to its directory entry, so the data loop can set offsets in adding
    // order although the entries are created section by section.
    std::vector<TGPHashCollectionItem*> entries(items_.size(), nullptr);
    for (const Section& s : sections_) {
        TGPHashCollection& sub = *root.AddSection(s.name).SubDirectory();
        for (std::size_t i : s.items) {
            entries[i] = &sub.Add(items_[i].name);
        }
    }
    const std::size_t dataStart = LayoutSubDirectories(root, ArchiveHeader::kSize + root.StoredSize());

    ByteWriter data;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        // Taken before the item's bytes are appended: with data starting at 1000 and a first item
        // of 20 bytes, the second gets 1020. An empty item shares its offset with the next one.
        std::size_t offset = dataStart + data.size();
        if (offset > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
            throw std::length_error("archive larger than 2 GiB");
        }
        entries[i]->Offset = static_cast<std::int32_t>(offset);
        if (items_[i].writer) {
            data.Bytes(items_[i].writer(offset));
        } else {
            data.Bytes(items_[i].bytes);
        }
    }

    ByteWriter directory;
    // Has to follow the data loop, as the entries get their offsets there.
    WriteDirectoryTree(root, directory);
    ArchiveHeader header;
    header.DirectoryLength = static_cast<std::int32_t>(directory.size());
    header.DirectoryChecksum = NameHash(directory.data());

    ByteWriter out;
    header.WriteTo(out);
    out.Bytes(directory.data());
    out.Bytes(data.data());
    return out.Take();
}

void ArchiveBuilder::WriteFile(const std::string& path) const {
    std::vector<std::uint8_t> bytes = Build();
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) {
        throw EFCreateError("Cannot create file \"" + path + "\"");
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write; its own result
    // counts too, because buffered bytes may fail to reach the disk only then.
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        throw EWriteError("Stream write error: \"" + path + "\"");
    }
}

}  // namespace zorbrix
