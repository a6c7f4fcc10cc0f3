/*
 * Keeps named entries in creation order and, through links inside the entries, in 256 hash chains,
 * and converts such a directory to and from its stored form. The collection owns its entries and
 * the chains only point at them, so adding, renaming and removing must keep both views in step. An
 * entry may own a sub-directory of the same type. To store a tree, the sub-directory offsets are
 * laid out first and the directories written afterwards, with no change to names or entries in
 * between.
 */
#include "engine/stream/hash_collection.h"

#include <algorithm>

#include "engine/stream/mission_stream.h"
#include "engine/stream/name_hash.h"

namespace zorbrix {

namespace {

char foldAscii(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// One stored entry: name length, name, offset, and the follower count (or an ignored int32).
struct StoredEntry {
    std::string name;
    std::int32_t offset = 0;
    std::int32_t followers = 0;
};

// The stored bucket (the low byte of the name's hash) and the hash of the folded name, in one pass
// over the name: every item of a directory that is read, and every lookup, takes both.
struct NameHashes {
    std::uint8_t bucket = 0;
    std::uint16_t folded = 0;
};

// The bucket comes from the exact bytes and the folded hash from the upper-cased ones, so "Abc"
// and "ABC" share a folded hash but may fall into different buckets.
NameHashes HashesOf(std::string_view name) {
    std::uint16_t plain = 0;
    std::uint16_t folded = 0;
    for (char c : name) {
        plain = NameHashStep(plain, static_cast<std::uint8_t>(c));
        folded = NameHashStep(folded, static_cast<std::uint8_t>(foldAscii(c)));
    }
    return {static_cast<std::uint8_t>(plain), folded};
}

bool atEnd(const ByteReader& in) {
    return in.Failed() || in.Remaining() == 0;
}

StoredEntry readEntry(ByteReader& in) {
    StoredEntry e;
    std::int32_t length = in.I32("name length");
    // A negative length counts as 0; one past the end is cut to what is left.
    std::size_t n = length < 0 ? 0 : static_cast<std::size_t>(length);
    // The cut must come before the read, so that a damaged length takes the remaining bytes
    // instead of asking for more than there are.
    n = std::min(n, in.Remaining());
    auto bytes = in.Bytes(n, "name");
    e.name.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    e.offset = in.I32("offset");
    e.followers = in.I32("followers");
    return e;
}

void writeEntry(ByteWriter& out, const TGPHashCollectionItem& item, std::int32_t behind) {
    out.String(item.Name());
    out.I32(item.Offset);
    out.I32(behind);
}

}  // namespace

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    // Most lookups spell the name as it is stored: one block compare instead of a folded one.
    if (a == b) {
        return true;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (foldAscii(a[i]) != foldAscii(b[i])) {
            return false;
        }
    }
    return true;
}

void TGPHashCollectionItem::SetName(std::string name) {
    // Unlinking relies on the bucket of the old name, which Link overwrites, so it has to come
    // first. An entry fresh from Add is in no chain yet and skips this step.
    if (linked_) {
        owner_->Unlink(*this);
    }
    name_ = std::move(name);
    owner_->Link(*this);
}

TGPHashCollection& TGPHashCollectionItem::CreateSubDirectory() {
    if (!sub_) {
        sub_ = std::make_unique<TGPHashCollection>();
    }
    return *sub_;
}

TGPHashCollection::~TGPHashCollection() = default;

std::int32_t TGPHashCollection::Count() const {
    return static_cast<std::int32_t>(std::count_if(
        heads_.begin(), heads_.end(), [](const TGPHashCollectionItem* h) { return h != nullptr; }));
}

void TGPHashCollection::Link(TGPHashCollectionItem& item) {
    const NameHashes hashes = HashesOf(item.name_);
    item.bucket_ = hashes.bucket;
    item.foldedHash_ = hashes.folded;
    TGPHashCollectionItem*& head = heads_[item.bucket_];
    item.prev_ = nullptr;
    item.next_ = head;
    if (head != nullptr) {
        head->prev_ = &item;
    }
    head = &item;
    item.linked_ = true;
}

// An entry without a predecessor is the head of its chain, so the bucket itself must move on to
// the next entry.
void TGPHashCollection::Unlink(TGPHashCollectionItem& item) {
    if (item.prev_ != nullptr) {
        item.prev_->next_ = item.next_;
    } else {
        heads_[item.bucket_] = item.next_;
    }
    if (item.next_ != nullptr) {
        item.next_->prev_ = item.prev_;
    }
    item.prev_ = item.next_ = nullptr;
    item.linked_ = false;
}

TGPHashCollectionItem& TGPHashCollection::Add(std::string name) {
    auto item = std::unique_ptr<TGPHashCollectionItem>(new TGPHashCollectionItem(this));
    item->index_ = items_.size();
    // The reference stays good after the move below and when the vector grows, because the entry
    // lives on the heap and only its pointer is moved.
    TGPHashCollectionItem& ref = *item;
    items_.push_back(std::move(item));
    ref.SetName(std::move(name));
    return ref;
}

TGPHashCollectionItem& TGPHashCollection::AddSection(std::string name) {
    TGPHashCollectionItem& item = Add(std::move(name));
    item.CreateSubDirectory();
    return item;
}

void TGPHashCollection::Remove(TGPHashCollectionItem& item) {
    // An entry of another collection, or one whose index does not lead back to it, is ignored.
    if (item.owner_ != this || item.index_ >= items_.size() || items_[item.index_].get() != &item) {
        return;
    }
    Unlink(item);
    std::size_t at = item.index_;
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(at));
    // Entries behind the gap moved down by one, and their indexes must follow or a later Remove
    // would refuse them. The removed entry is already destroyed here, so the caller's reference is
    // dead.
    for (std::size_t i = at; i < items_.size(); ++i) {
        items_[i]->index_ = i;
    }
}

void TGPHashCollection::Clear() {
    heads_.fill(nullptr);
    items_.clear();
}

TGPHashCollectionItem* TGPHashCollection::FindItem(std::string_view name) const {
    const NameHashes hashes = HashesOf(name);
    for (TGPHashCollectionItem* e = heads_[hashes.bucket]; e != nullptr; e = e->next_) {
        // The cheap hash test comes first, and the text decides because different names can share
        // a hash. Only the bucket of the exact spelling is searched, so another letter case is
        // found only when it hashes to the same bucket.
        if (e->foldedHash_ == hashes.folded && SameName(e->name_, name)) {
            return e;
        }
    }
    return nullptr;
}

std::int32_t TGPHashCollection::ItemOffset(std::string_view name) const {
    const TGPHashCollectionItem* e = FindItem(name);
    return e != nullptr ? e->Offset : -1;
}

bool TGPHashCollection::SetItemOffset(std::string_view name, std::int32_t offset) {
    TGPHashCollectionItem* e = FindItem(name);
    if (e == nullptr) {
        return false;
    }
    e->Offset = offset;
    return true;
}

bool TGPHashCollection::Seek(std::string_view name, TMissionStream& stream) const {
    const TGPHashCollectionItem* e = FindItem(name);
    if (e == nullptr || e->Offset < 0) {
        return false;
    }
    stream.Seek(static_cast<std::size_t>(e->Offset));
    return true;
}

std::size_t TGPHashCollection::StoredSize() const {
    std::size_t size = 4;
    for (const auto& item : items_) {
        // The 12 bytes are three int32 fields: name length, offset and followers. Entries "AB" and
        // "CDE" give 4 + 14 + 15 = 33.
        size += item->name_.size() + 12;
    }
    return size;
}

void TGPHashCollection::WriteTo(ByteWriter& out) {
    out.I32(Count());
    for (TGPHashCollectionItem* head : heads_) {
        std::int32_t length = 0;
        for (TGPHashCollectionItem* e = head; e != nullptr; e = e->next_) {
            ++length;
        }
        // The length is counted beforehand because each entry is stored with the number behind it:
        // a chain of three writes 2, 1, 0.
        std::int32_t behind = length;
        for (TGPHashCollectionItem* e = head; e != nullptr; e = e->next_) {
            e->Count = --behind;
            writeEntry(out, *e, e->Count);
        }
    }
}

std::int32_t TGPHashCollection::ReadFrom(ByteReader& in) {
    std::int32_t chains = in.I32("chain count");
    ReadStatus = 0;
    for (std::int32_t c = 0; c < chains && !atEnd(in); ++c) {
        // Reading a chain: its first entry says how many entries of the same bucket follow.
        StoredEntry first = readEntry(in);
        // The bucket is not stored; Add works it out again from the name. Add also puts each entry
        // in front, so a chain stored as A, B, C is linked as C, B, A.
        TGPHashCollectionItem& head = Add(std::move(first.name));
        head.Offset = first.offset;
        head.Count = first.followers;
        // The entry that declared too many followers is already in the collection and stays there,
        // marked with the bad status.
        if (first.followers > kMaxFollowers) {
            head.ReadStatus = -1;
            ReadStatus = -1;
            return ReadStatus;
        }
        for (std::int32_t f = 0; f < first.followers && !atEnd(in); ++f) {
            StoredEntry next = readEntry(in);
            TGPHashCollectionItem& e = Add(std::move(next.name));
            e.Offset = next.offset;
        }
        head.ReadStatus = atEnd(in) ? 1 : 0;
        if (head.ReadStatus != 0) {
            break;
        }
    }
    // Status 1 also results when a complete directory ends exactly where the data ends; 0 means
    // that bytes remain behind it.
    ReadStatus = atEnd(in) ? 1 : 0;
    return ReadStatus;
}

std::size_t LayoutSubDirectories(TGPHashCollection& root, std::size_t start) {
    std::size_t r = start;
    for (std::size_t b = 0; b < TGPHashCollection::kBuckets; ++b) {
        for (TGPHashCollectionItem* e = root.BucketHead(b); e != nullptr; e = e->Next()) {
            // With a start of 100 and a first sub-directory of 33 bytes, the next section gets
            // 133. A section without a sub-directory shares its offset with the one after it.
            e->Offset = static_cast<std::int32_t>(r);
            if (e->SubDirectory() != nullptr) {
                r += e->SubDirectory()->StoredSize();
            }
        }
    }
    return r;
}

void WriteDirectoryTree(TGPHashCollection& root, ByteWriter& out) {
    // The root's entries carry the offsets given by LayoutSubDirectories, so that must have run
    // with a start equal to the position just behind the root.
    root.WriteTo(out);
    for (std::size_t b = 0; b < TGPHashCollection::kBuckets; ++b) {
        for (TGPHashCollectionItem* e = root.BucketHead(b); e != nullptr; e = e->Next()) {
            if (e->SubDirectory() != nullptr) {
                e->SubDirectory()->WriteTo(out);
            }
        }
    }
}

}  // namespace zorbrix
