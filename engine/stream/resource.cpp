/*
 * Opens an archive, finds items through a two-level directory kept in memory, and reads or
 * overwrites their bytes in place. Opening reads the header and the root directory; a section's
 * sub-directory is loaded on its first lookup and then kept. Typed reads go through ItemReader,
 * which confines them to the item's own bytes. WriteDirectory stores the directory, and Commit
 * follows it with a header that matches. The sorted list of start offsets behind ItemEnd is a
 * cache that must be dropped when the directory is written.
 */
#include "engine/stream/resource.h"

#include <algorithm>
#include <cstring>

#include "engine/stream/name_hash.h"
#include "engine/stream/stream_utils.h"
#include "platform/graphics/bmp.h"

namespace zorbrix {

namespace {

// Directories shorter than this are checked against the stored checksum when opened; longer
// ones never are, so archives made by other tools open whatever their checksum field holds.
constexpr std::int32_t kCheckedDirectoryLength = 32;

}  // namespace

// The order of the fields is the file layout, four fields of four bytes each, and ReadFrom must
// follow the same order.
void ArchiveHeader::WriteTo(ByteWriter& out) const {
    out.I32(HeaderSize);
    out.Bytes(Signature);
    out.I32(DirectoryLength);
    out.I32(DirectoryChecksum);
}

ArchiveHeader ArchiveHeader::ReadFrom(ByteReader& in) {
    ArchiveHeader h;
    // A short file is not reported from here: the failure stays in the reader, and OpenDirectory
    // tests it before it uses the header.
    h.HeaderSize = in.I32("header size");
    auto sig = in.Bytes(4, "signature");
    h.Signature = {};
    std::copy(sig.begin(), sig.end(), h.Signature.begin());
    h.DirectoryLength = in.I32("directory length");
    h.DirectoryChecksum = in.I32("directory checksum");
    return h;
}

TGPResource::TGPResource(std::string fileName, std::uint16_t mode)
    : TMissionStream(std::move(fileName), mode) {
    OpenDirectory();
}

TGPResource::TGPResource(std::string name, std::vector<std::uint8_t> contents)
    : TMissionStream(std::move(name), std::move(contents)) {
    OpenDirectory();
}

TGPResource::~TGPResource() = default;

void TGPResource::OpenDirectory() {
    readStatus_ = 0;
    startsKnown_ = false;
    root_.Clear();
    if (Mode() == FileMode::fmCreate) {
        // Set only for a new file. ItemEnd and WriteDirectory use it to avoid loading sections
        // from a directory that is not in the file yet.
        created_ = true;
        header_ = ArchiveHeader{};
        ByteWriter w;
        // The header is written at once with directory length 0, which reserves bytes 0 to 15;
        // Commit overwrites it with the final values.
        header_.WriteTo(w);
        Seek(0);
        Write(w.data());
        return;
    }
    ByteReader in = ReaderAt(0);
    header_ = ArchiveHeader::ReadFrom(in);
    // Passing this test also proves that the file has at least 16 bytes, so the subtraction for
    // available below cannot wrap.
    if (in.Failed() || header_.Signature != ArchiveHeader::kSignature) {
        readStatus_ = -1;
        return;
    }
    if (header_.DirectoryLength < kCheckedDirectoryLength) {
        std::size_t length =
            header_.DirectoryLength < 0 ? 0 : static_cast<std::size_t>(header_.DirectoryLength);
        std::size_t available = Size() - ArchiveHeader::kSize;
        // The smaller of the two lengths keeps the span inside a cut file: a declared length of 30
        // in a file of 40 bytes hashes the 24 bytes that are there.
        auto dir = Bytes().subspan(ArchiveHeader::kSize, std::min(length, available));
        if (static_cast<std::int32_t>(NameHash(dir)) != header_.DirectoryChecksum) {
            readStatus_ = -1;
            return;
        }
    }
    ByteReader dir = ReaderAt(ArchiveHeader::kSize);
    readStatus_ = root_.ReadFrom(dir);
    SeekAfter(dir);
}

TGPHashCollection* TGPResource::FindSection(std::string_view section) {
    TGPHashCollectionItem* entry = root_.FindItem(section);
    return entry != nullptr ? &LoadSection(*entry) : nullptr;
}

TGPHashCollection& TGPResource::LoadSection(TGPHashCollectionItem& entry) {
    if (entry.SubDirectory() != nullptr) {
        return *entry.SubDirectory();
    }
    // Created before the offset is tested, so a section that fails to load also gets a
    // sub-directory; the test above then returns it without a second attempt, and ReadStatus keeps
    // the outcome.
    TGPHashCollection& sub = entry.CreateSubDirectory();
    if (entry.Offset < 0 || static_cast<std::size_t>(entry.Offset) > Size()) {
        // A section pointing outside the file has no items.
        sub.ReadStatus = -1;
    } else {
        ByteReader in = ReaderAt(static_cast<std::size_t>(entry.Offset));
        sub.ReadFrom(in);
    }
    entry.ReadStatus = sub.ReadStatus;
    return sub;
}

TGPHashCollectionItem* TGPResource::FindItem(std::string_view section, std::string_view item) {
    TGPHashCollection* sub = FindSection(section);
    return sub != nullptr ? sub->FindItem(item) : nullptr;
}

TGPHashCollectionItem* TGPResource::FindItemAt(std::string_view section, std::string_view item,
                                               std::size_t& offset) {
    TGPHashCollectionItem* e = FindItem(section, item);
    // The sign is tested before the cast, which would turn -1 into a huge number. An offset equal
    // to Size() is accepted and stands for an item with no bytes at the end of the file.
    if (e == nullptr || e->Offset < 0 || static_cast<std::size_t>(e->Offset) > Size()) {
        return nullptr;
    }
    offset = static_cast<std::size_t>(e->Offset);
    return e;
}

bool TGPResource::SeekItem(std::string_view section, std::string_view item) {
    std::size_t offset = 0;
    if (FindItemAt(section, item, offset) == nullptr) {
        return false;
    }
    Seek(offset);
    return true;
}

std::optional<ByteReader> TGPResource::ItemReader(std::string_view section, std::string_view item) {
    TGPHashCollectionItem* e = FindItem(section, item);
    if (e == nullptr) {
        return std::nullopt;
    }
    if (e->Offset < 0 || static_cast<std::size_t>(e->Offset) > Size()) {
        // A failed reader, unlike nullopt, lets a caller tell a bad offset from a missing item;
        // ReadBitmap puts its error into the message.
        ByteReader r(std::span<const std::uint8_t>(),
                     e->Offset < 0 ? 0 : static_cast<std::size_t>(e->Offset));
        r.Fail("item offset", "offset outside the file");
        return r;
    }
    const auto offset = static_cast<std::size_t>(e->Offset);
    // The length cannot wrap: ItemEnd gives either a start greater than offset or Size(), which
    // the test above has shown to be at least offset.
    return ByteReader(Bytes().subspan(offset, ItemEnd(offset) - offset), offset);
}

// An item's end is derived from the starts of its neighbours. The first call on an opened archive
// therefore loads every section, since an item of one section may be followed by an item or
// sub-directory of another.
std::size_t TGPResource::ItemEnd(std::size_t offset) {
    // A new archive is still being laid out: its items end where the file does.
    if (created_) {
        return Size();
    }
    if (!startsKnown_) {
        starts_.clear();
        for (std::size_t i = 0; i < root_.ItemCount(); ++i) {
            TGPHashCollectionItem& section = root_.Item(i);
            if (section.Offset >= 0) {
                starts_.push_back(static_cast<std::size_t>(section.Offset));
            }
            TGPHashCollection& sub = LoadSection(section);
            for (std::size_t j = 0; j < sub.ItemCount(); ++j) {
                if (sub.Item(j).Offset >= 0) {
                    starts_.push_back(static_cast<std::size_t>(sub.Item(j).Offset));
                }
            }
        }
        std::sort(starts_.begin(), starts_.end());
        startsKnown_ = true;
    }
    // upper_bound passes over starts equal to offset, so entries that share a start get the full
    // span and not an empty one. With starts 100 and 250 in a file of 400 bytes, offset 100 ends
    // at 250 and offset 250 at 400. The min cuts a start that lies beyond the file.
    auto next = std::upper_bound(starts_.begin(), starts_.end(), offset);
    return next == starts_.end() ? Size() : std::min(*next, Size());
}

std::string TGPResource::Damage() {
    const std::size_t size = Size();
    if (readStatus_ == -1) {
        return "the archive header or directory is damaged";
    }
    // Tested before the remaining status values, so a directory longer than the file is reported
    // with both sizes and not with the general message below.
    if (header_.DirectoryLength < 0 ||
        static_cast<std::size_t>(header_.DirectoryLength) > size - std::min(size, ArchiveHeader::kSize)) {
        return "the directory (" + std::to_string(header_.DirectoryLength) +
               " bytes) runs past the end of the file (" + std::to_string(size) + " bytes)";
    }
    if (readStatus_ != 0) {
        return "the directory runs to the end of the file: no item data";
    }
    for (std::size_t i = 0; i < root_.ItemCount(); ++i) {
        TGPHashCollectionItem& section = root_.Item(i);
        if (section.Offset < 0 || static_cast<std::size_t>(section.Offset) > size) {
            return "section \"" + section.Name() + "\" starts at " + std::to_string(section.Offset) +
                   ", outside the file (" + std::to_string(size) + " bytes)";
        }
        TGPHashCollection& sub = LoadSection(section);
        // LoadSection has just set this status or kept it from an earlier load; here each nonzero
        // value counts as damage.
        if (sub.ReadStatus != 0) {
            return "section \"" + section.Name() + "\": its directory is cut short or damaged";
        }
        for (std::size_t j = 0; j < sub.ItemCount(); ++j) {
            const TGPHashCollectionItem& item = sub.Item(j);
            if (item.Offset < 0 || static_cast<std::size_t>(item.Offset) > size) {
                return "item \"" + section.Name() + "/" + item.Name() + "\" starts at " +
                       std::to_string(item.Offset) + ", outside the file (" + std::to_string(size) +
                       " bytes)";
            }
        }
    }
    return {};
}

std::string TGPResource::ReadString(std::string_view section, std::string_view item) {
    auto in = ItemReader(section, item);
    if (!in) {
        return {};
    }
    std::string text = ReadLongString(*in);
    SeekAfter(*in);
    return text;
}

std::int32_t TGPResource::ReadInteger(std::string_view section, std::string_view item) {
    auto in = ItemReader(section, item);
    if (!in) {
        // A caller cannot tell this from a stored 0; use FindItem where the difference matters.
        return 0;
    }
    std::int32_t v = in->I32("integer");
    SeekAfter(*in);
    return v;
}

bool TGPResource::ReadBuffer(std::string_view section, std::string_view item,
                             std::span<std::uint8_t> buffer) {
    auto in = ItemReader(section, item);
    if (!in) {
        return false;
    }
    // The item's end is the limit, not the file's: an item of 100 bytes cannot fill a buffer of
    // 144 even when other items follow. The copy waits for the test, so a short item leaves both
    // buffer and position alone.
    auto bytes = in->Bytes(buffer.size(), "buffer");
    if (in->Failed()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    SeekAfter(*in);
    return true;
}

bool TGPResource::ReadStringList(std::string_view section, std::string_view item,
                                 std::vector<std::string>& list) {
    auto in = ItemReader(section, item);
    if (!in) {
        return false;
    }
    // The qualifier is needed: inside the class the plain name finds this member and hides the
    // free function.
    zorbrix::ReadStringList(*in, list);
    SeekAfter(*in);
    return true;
}

bool TGPResource::ReadTextBlock(std::string_view section, std::string_view item,
                                std::vector<std::string>& list) {
    auto in = ItemReader(section, item);
    if (!in) {
        return false;
    }
    zorbrix::ReadTextBlock(*in, list);
    SeekAfter(*in);
    return true;
}

ImageKind TGPResource::ReadBitmap(std::string_view section, std::string_view item,
                                  std::unique_ptr<TGPBitmap>& bitmap) {
    auto in = ItemReader(section, item);
    if (!in) {
        return ImageKind::Unknown;
    }
    bitmapError_.clear();
    const std::string where = std::string(section) + "/" + std::string(item) + " at offset " +
                              std::to_string(in->AbsolutePosition());
    if (in->Failed()) {
        bitmapError_ = where + ": " + in->Error();
        // Drops a picture left from an earlier call, so that the caller cannot take it for this
        // item's.
        bitmap.reset();
        return ImageKind::Unknown;
    }
    if (!bitmap) {
        bitmap = std::make_unique<TGPBitmap>();
    }
    // Only format errors become a message and Unknown; other exceptions pass through to the
    // caller.
    try {
        const ImageKind kind = bitmap->LoadFromBytes(in->data(), true);
        if (kind == ImageKind::Unknown) {
            bitmapError_ = where + ": not a BMP, JPEG or GIF picture";
        }
        return kind;
    } catch (const platform::ImageFormatError& e) {
        bitmapError_ = where + ": " + e.what();
        bitmap.reset();
        return ImageKind::Unknown;
    }
}

bool TGPResource::WriteBitmap(std::string_view section, std::string_view item, const TGPBitmap& bitmap) {
    std::size_t offset = 0;
    if (!Writable() || bitmap.Empty() || FindItemAt(section, item, offset) == nullptr) {
        return false;
    }
    ByteReader in = ReaderAt(offset);
    // Both fields are read before one combined test, in which Failed comes first so that magic is
    // not indexed after a short read.
    auto magic = in.Bytes(2, "BMP signature");
    std::uint32_t storedSize = in.U32("BMP file size");
    // The stored size field alone cannot tell: a cut item still declares its full size, so the
    // picture must also fit before the next item starts.
    if (in.Failed() || magic[0] != 'B' || magic[1] != 'M' || storedSize > ItemEnd(offset) - offset) {
        return false;
    }
    std::vector<std::uint8_t> encoded = platform::encodeBmp(bitmap.Image);
    // A different size would overwrite the next item or leave a stale tail behind.
    if (encoded.size() != storedSize) {
        return false;
    }
    // The size is unchanged, so all offsets in the directory stay valid and it need not be written
    // again.
    Seek(offset);
    Write(encoded);
    return true;
}

bool TGPResource::ReadSaveRecord(std::string_view section, std::string_view item,
                                 std::span<std::uint8_t, kSaveRecordSize> buffer) {
    std::fill(buffer.begin(), buffer.end(), std::uint8_t{0});
    auto in = ItemReader(section, item);
    if (!in) {
        return false;
    }
    auto bytes = in->Bytes(kSaveRecordSize, "save record");
    if (in->Failed()) {
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    SeekAfter(*in);
    return true;
}

bool TGPResource::WriteSaveRecord(std::string_view section, std::string_view item,
                                  std::span<const std::uint8_t, kSaveRecordSize> buffer) {
    // Writable is tested first, so a read-only archive is refused before SeekItem can move its
    // position.
    if (!Writable() || !SeekItem(section, item)) {
        return false;
    }
    Write(buffer);
    return true;
}

bool TGPResource::WriteDirectory() {
    // Section offsets are about to be laid out anew, so the next ItemEnd must collect the starts
    // again.
    startsKnown_ = false;
    // A section never looked at would otherwise be written without its items. A new archive has
    // nothing to load: its sections were created with their sub-directories.
    for (std::size_t i = 0; i < root_.ItemCount() && !created_; ++i) {
        LoadSection(root_.Item(i));
    }
    std::size_t rootSize = root_.StoredSize();
    std::size_t end = LayoutSubDirectories(root_, ArchiveHeader::kSize + rootSize);
    // Covers the root and all sub-directories but not the header: a root of 60 bytes puts the
    // first sub-directory at 76, and an end of 216 gives a length of 200.
    std::size_t length = end - ArchiveHeader::kSize;
    std::size_t reserved =
        header_.DirectoryLength < 0 ? 0 : static_cast<std::size_t>(header_.DirectoryLength);
    // A longer directory is refused only if bytes follow the reserved space. With 200 reserved, a
    // length of 220 passes in a file of 216 bytes and fails in one of 217.
    if (!Writable() || (length > reserved && Size() > ArchiveHeader::kSize + reserved)) {
        return false;
    }
    ByteWriter w;
    WriteDirectoryTree(root_, w);
    Seek(ArchiveHeader::kSize);
    Write(w.data());
    if (length > reserved) {
        // Nothing followed the directory yet (a new archive): the longer one is now reserved.
        header_.DirectoryLength = static_cast<std::int32_t>(length);
    }
    return true;
}

bool TGPResource::Commit() {
    if (!WriteDirectory()) {
        return false;
    }
    // Relies on WriteDirectory leaving the stream just behind the last directory byte. The result
    // may be less than the space reserved before.
    std::size_t length = Position() - ArchiveHeader::kSize;
    header_.DirectoryLength = static_cast<std::int32_t>(length);
    // Hashes the bytes as stored, the same range that OpenDirectory checks for a short directory,
    // so this must come after the directory is written.
    header_.DirectoryChecksum = NameHash(Bytes().subspan(ArchiveHeader::kSize, length));
    ByteWriter w;
    header_.WriteTo(w);
    Seek(0);
    Write(w.data());
    return true;
}

}  // namespace zorbrix
