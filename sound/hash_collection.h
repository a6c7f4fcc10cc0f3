#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorbrix {

class THashCollection;

// An element of a hashed collection. Unnamed items belong to no bucket.
class THashCollectionItem {
public:
    explicit THashCollectionItem(THashCollection& owner) : owner_(&owner) {}
    virtual ~THashCollectionItem() = default;
    THashCollectionItem(const THashCollectionItem&) = delete;
    THashCollectionItem& operator=(const THashCollectionItem&) = delete;

    const std::string& Name() const { return name_; }
    // A different name moves the item to the end of the collection's list and into the new
    // name's bucket.
    void SetName(std::string name);

    std::int32_t BucketIndex() const { return bucket_; }
    std::int32_t ListIndex() const { return index_; }
    THashCollectionItem* Previous() const { return prev_; }
    THashCollectionItem* Next() const { return next_; }
    THashCollection& Owner() const { return *owner_; }

private:
    friend class THashCollection;
    std::int32_t bucket_ = -1;
    std::int32_t index_ = -1;
    std::string name_;
    THashCollectionItem* prev_ = nullptr;
    THashCollectionItem* next_ = nullptr;
    THashCollection* owner_;
};

// 16-bit hash of a name's exact bytes: rotate left by 5, then mix the byte into the low 8 bits.
std::uint16_t NameHash16(std::string_view name);

// Items in insertion order plus 256 buckets of name chains. Names hash case-sensitively and
// compare without regard to case, so a lookup finds only names hashed the same way.
class THashCollection {
public:
    static constexpr std::size_t kBuckets = 256;

    THashCollection() = default;
    virtual ~THashCollection();
    THashCollection(const THashCollection&) = delete;
    THashCollection& operator=(const THashCollection&) = delete;

    // Takes ownership and appends the item; it joins a bucket once named.
    THashCollectionItem& Add(std::unique_ptr<THashCollectionItem> item);
    // Unlinks and frees the item.
    void Delete(THashCollectionItem& item);
    void Clear();

    std::size_t Count() const { return items_.size(); }
    THashCollectionItem& Items(std::size_t index) const { return *items_.at(index); }
    // The stored list index of the first item of the name's bucket whose name equals Name
    // ignoring case; -1 when none.
    std::int32_t IndexOfName(std::string_view name) const;
    THashCollectionItem* Find(std::string_view name) const;
    THashCollectionItem* BucketHead(std::size_t bucket) const { return heads_.at(bucket); }

private:
    friend class THashCollectionItem;
    void Link(THashCollectionItem& item);
    void Unlink(THashCollectionItem& item);
    void AppendToList(THashCollectionItem& item);
    std::unique_ptr<THashCollectionItem> Take(THashCollectionItem& item);
    void Rename(THashCollectionItem& item, std::string name);

    std::vector<std::unique_ptr<THashCollectionItem>> items_;
    std::array<THashCollectionItem*, kBuckets> heads_{};
};

}  // namespace zorbrix
