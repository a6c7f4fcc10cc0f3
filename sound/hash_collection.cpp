/*
 * Keeps items in an owning list in the order they were appended and chains the named ones in hash
 * buckets for lookup. The list owns the items and the chains hold bare pointers, so removal
 * unlinks an item before it leaves the list. Add only appends; it is a rename that puts an item
 * into a chain.
 */
#include "sound/hash_collection.h"

#include <algorithm>
#include <cctype>

namespace zorbrix {
namespace {

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

// The low byte of the result picks the bucket. For "ab" the hash is 0x0061 after the first byte,
// then 0x0C20 xor 0x62 = 0x0C42, so bucket 0x42.
std::uint16_t NameHash16(std::string_view name) {
    std::uint16_t h = 0;
    for (char c : name) {
        h = static_cast<std::uint16_t>((h << 5) | (h >> 11));
        h = static_cast<std::uint16_t>(h ^ static_cast<std::uint8_t>(c));
    }
    return h;
}

void THashCollectionItem::SetName(std::string name) {
    if (name != name_) {
        owner_->Rename(*this, std::move(name));
    }
}

THashCollection::~THashCollection() {
    Clear();
}

// Must run right after push_back, when the last slot is the item's own.
void THashCollection::AppendToList(THashCollectionItem& item) {
    item.index_ = static_cast<std::int32_t>(items_.size() - 1);
}

THashCollectionItem& THashCollection::Add(std::unique_ptr<THashCollectionItem> item) {
    THashCollectionItem& ref = *item;
    ref.owner_ = this;
    ref.bucket_ = -1;
    items_.push_back(std::move(item));
    AppendToList(ref);
    return ref;
}

// The newest item becomes the chain's head, so Find meets it before older items of an equal name.
// The item must already carry its new name and be in no chain.
void THashCollection::Link(THashCollectionItem& item) {
    const std::int32_t bucket = NameHash16(item.name_) & 0xFF;
    item.bucket_ = bucket;
    item.prev_ = nullptr;
    item.next_ = heads_[static_cast<std::size_t>(bucket)];
    if (item.next_ != nullptr) {
        item.next_->prev_ = &item;
    }
    heads_[static_cast<std::size_t>(bucket)] = &item;
}

void THashCollection::Unlink(THashCollectionItem& item) {
    // A negative bucket marks an item in no chain; without this return it could index heads_ below
    // zero.
    if (item.bucket_ < 0) {
        return;
    }
    if (item.prev_ != nullptr) {
        item.prev_->next_ = item.next_;
    } else {
        heads_[static_cast<std::size_t>(item.bucket_)] = item.next_;
    }
    if (item.next_ != nullptr) {
        item.next_->prev_ = item.prev_;
    }
    item.prev_ = nullptr;
    item.next_ = nullptr;
    item.bucket_ = -1;
}

std::unique_ptr<THashCollectionItem> THashCollection::Take(THashCollectionItem& item) {
    Unlink(item);
    auto it = std::find_if(items_.begin(), items_.end(), [&](const auto& p) { return p.get() == &item; });
    if (it == items_.end()) {
        return nullptr;
    }
    std::unique_ptr<THashCollectionItem> owned = std::move(*it);
    items_.erase(it);
    return owned;
}

void THashCollection::Rename(THashCollectionItem& item, std::string name) {
    // Holding the pointer here keeps the item alive between leaving the list and rejoining it.
    auto owned = Take(item);
    item.name_ = std::move(name);
    items_.push_back(std::move(owned));
    AppendToList(item);
    Link(item);
}

void THashCollection::Delete(THashCollectionItem& item) {
    auto owned = Take(item);
    owned.reset();
}

void THashCollection::Clear() {
    for (std::size_t b = 0; b < kBuckets; ++b) {
        // Delete unlinks the head, so heads_[b] moves on to the next item until the chain is
        // empty.
        while (heads_[b] != nullptr) {
            Delete(*heads_[b]);
        }
    }
    // Unnamed items were in no bucket.
    while (!items_.empty()) {
        auto last = std::move(items_.back());
        items_.pop_back();
    }
}

THashCollectionItem* THashCollection::Find(std::string_view name) const {
    for (THashCollectionItem* item = heads_[NameHash16(name) & 0xFF]; item != nullptr; item = item->next_) {
        if (SameNameIgnoringCase(item->name_, name)) {
            return item;
        }
    }
    return nullptr;
}

std::int32_t THashCollection::IndexOfName(std::string_view name) const {
    const THashCollectionItem* item = Find(name);
    return item == nullptr ? -1 : item->index_;
}

}  // namespace zorbrix
