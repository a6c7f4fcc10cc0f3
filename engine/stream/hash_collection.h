#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix {

class TGPHashCollection;
class TMissionStream;

// One directory entry: a section of the root directory (with its sub-directory) or an item of a
// section (with the absolute offset of its first byte).
class TGPHashCollectionItem {
public:
    const std::string& Name() const { return name_; }
    // Renaming moves the entry to the front of the new name's bucket.
    void SetName(std::string name);
    std::int32_t Offset = 0;
    // Entries behind this one in its chain, as last written or read.
    std::int32_t Count = 0;
    std::int32_t ReadStatus = 0;

    std::uint8_t Bucket() const { return bucket_; }
    std::size_t Index() const { return index_; }
    TGPHashCollectionItem* Previous() const { return prev_; }
    TGPHashCollectionItem* Next() const { return next_; }
    TGPHashCollection* Owner() const { return owner_; }

    // The section's sub-directory, or nullptr while it has not been created or loaded.
    TGPHashCollection* SubDirectory() const { return sub_.get(); }
    TGPHashCollection& CreateSubDirectory();

private:
    friend class TGPHashCollection;
    explicit TGPHashCollectionItem(TGPHashCollection* owner) : owner_(owner) {}

    std::string name_;
    // Hash of the name with ASCII letters upper-cased: names equal without regard to case have
    // equal values, so most entries of a chain are passed over without a text comparison.
    std::uint16_t foldedHash_ = 0;
    std::uint8_t bucket_ = 0;
    std::size_t index_ = 0;
    TGPHashCollectionItem* prev_ = nullptr;
    TGPHashCollectionItem* next_ = nullptr;
    TGPHashCollection* owner_;
    std::unique_ptr<TGPHashCollection> sub_;
    bool linked_ = false;
};

// A directory of 256 buckets, each a chain of entries with the most recently named entry at its
// head. Lookups hash the exact bytes of the name and compare without regard to letter case.
class TGPHashCollection {
public:
    TGPHashCollection() = default;
    ~TGPHashCollection();
    TGPHashCollection(const TGPHashCollection&) = delete;
    TGPHashCollection& operator=(const TGPHashCollection&) = delete;

    static constexpr std::size_t kBuckets = 256;
    // A chain whose first entry declares more followers than this makes the directory bad.
    static constexpr std::int32_t kMaxFollowers = 65535;

    // Number of non-empty buckets (not of entries).
    std::int32_t Count() const;
    std::size_t ItemCount() const { return items_.size(); }
    // Entries in the order they were created.
    TGPHashCollectionItem& Item(std::size_t index) const { return *items_.at(index); }
    TGPHashCollectionItem* BucketHead(std::size_t bucket) const { return heads_.at(bucket); }

    // Creates an entry at the front of its name's bucket. A section entry gets an empty
    // sub-directory at once.
    TGPHashCollectionItem& Add(std::string name);
    TGPHashCollectionItem& AddSection(std::string name);
    void Remove(TGPHashCollectionItem& item);
    void Clear();

    // The first entry of the name's bucket whose name equals Name ignoring ASCII letter case.
    TGPHashCollectionItem* FindItem(std::string_view name) const;
    // -1 when missing.
    std::int32_t ItemOffset(std::string_view name) const;
    // False (and nothing changed) when missing.
    bool SetItemOffset(std::string_view name, std::int32_t offset);
    // Positions Stream at the entry's offset; false (position unchanged) when missing or when the
    // offset is negative.
    bool Seek(std::string_view name, TMissionStream& stream) const;

    // Bytes this directory occupies: 4 + the sum over the entries of (name length + 12).
    std::size_t StoredSize() const;
    // Chain count, then for each non-empty bucket 0..255 its chain from the head: name length,
    // name, offset and the number of entries behind the entry. Sub-directories are not written.
    void WriteTo(ByteWriter& out);
    // Reads a directory from the reader's position into this (empty) collection and returns its
    // status: 0 good, 1 the end of the data was reached, -1 a chain declares too many followers.
    // The reader is left after the last byte read.
    std::int32_t ReadFrom(ByteReader& in);
    std::int32_t ReadStatus = 0;

private:
    friend class TGPHashCollectionItem;
    void Link(TGPHashCollectionItem& item);
    void Unlink(TGPHashCollectionItem& item);

    std::vector<std::unique_ptr<TGPHashCollectionItem>> items_;
    std::array<TGPHashCollectionItem*, kBuckets> heads_{};
};

// Sets every section entry's offset so that the sub-directories follow one another from Start in
// the order of the root's buckets and chains, the layout WriteDirectory writes. Sections without
// a sub-directory take no room. Returns the offset just past the last sub-directory.
std::size_t LayoutSubDirectories(TGPHashCollection& root, std::size_t start);
// Writes the root directory and then every sub-directory in the order LayoutSubDirectories gave.
void WriteDirectoryTree(TGPHashCollection& root, ByteWriter& out);

// ASCII letter case is ignored; other bytes compare exactly.
bool SameName(std::string_view a, std::string_view b);

}  // namespace zorbrix
