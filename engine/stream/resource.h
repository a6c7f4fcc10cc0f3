#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/gp_bitmap.h"
#include "engine/stream/hash_collection.h"
#include "engine/stream/mission_stream.h"

namespace zorbrix {

// The 16-byte archive header: header size 16, signature 03 "GPR", directory length, checksum.
struct ArchiveHeader {
    static constexpr std::size_t kSize = 16;
    static constexpr std::array<std::uint8_t, 4> kSignature{0x03, 'G', 'P', 'R'};
    std::int32_t HeaderSize = 16;
    std::array<std::uint8_t, 4> Signature = kSignature;
    std::int32_t DirectoryLength = 0;
    std::int32_t DirectoryChecksum = 0;

    void WriteTo(ByteWriter& out) const;
    static ArchiveHeader ReadFrom(ByteReader& in);
};

// Size of a save record item.
inline constexpr std::size_t kSaveRecordSize = 144;

// An archive file: a header, a two-level hashed directory (sections, then items) and the item
// bytes. Open it, test ReadStatus (0 = usable), then look up sections and items. Missing
// sections and items give empty results and leave the position unchanged; nothing is raised.
class TGPResource : public TMissionStream {
public:
    // Opens FileName with Mode and reads the directory. Throws EFOpenError/EFCreateError when the
    // file cannot be opened or created; every format problem shows in ReadStatus instead.
    TGPResource(std::string fileName, std::uint16_t mode);
    // A read-only archive over bytes in memory.
    TGPResource(std::string name, std::vector<std::uint8_t> contents);
    ~TGPResource() override;

    // 0 usable; 1 the directory runs to the end of the file (no item data: callers reject it);
    // -1 bad header, bad checksum of a short directory, or a bad chain.
    std::int32_t ReadStatus() const { return readStatus_; }
    const ArchiveHeader& Header() const { return header_; }
    TGPHashCollection& Root() { return root_; }

    // The section's sub-directory, read from the file on first use; nullptr when missing.
    TGPHashCollection* FindSection(std::string_view section);
    TGPHashCollectionItem* FindItem(std::string_view section, std::string_view item);
    // Positions the stream at the item; false (position unchanged) when missing or when the
    // item's offset lies outside the file.
    bool SeekItem(std::string_view section, std::string_view item);
    // A reader over the item's bytes: from its first byte to the next item or sub-directory that
    // starts after it, or to the end of the file (offsets in its messages are file offsets);
    // nullopt when missing. An offset outside the file gives a failed reader.
    std::optional<ByteReader> ItemReader(std::string_view section, std::string_view item);

    // The first sign that the file was cut or its directory points outside it: a directory
    // longer than the file, a directory that cannot be read whole, or a section or item starting
    // past the end of the file; named by section and item. Empty for a whole archive. Loads every
    // section's sub-directory.
    std::string Damage();

    // Empty when missing.
    std::string ReadString(std::string_view section, std::string_view item);
    // 0 when missing.
    std::int32_t ReadInteger(std::string_view section, std::string_view item);
    // Fills Buffer from the item; false and Buffer unchanged when missing or when the file ends
    // before Buffer is full.
    bool ReadBuffer(std::string_view section, std::string_view item, std::span<std::uint8_t> buffer);
    // Appends the item's string list; false when missing.
    bool ReadStringList(std::string_view section, std::string_view item, std::vector<std::string>& list);
    // Replaces List with the item's text block; false (List unchanged) when missing.
    bool ReadTextBlock(std::string_view section, std::string_view item, std::vector<std::string>& list);

    // Unknown when missing; creates the bitmap when Bitmap is empty; a picture that fails to
    // decode frees the bitmap and gives Unknown, and BitmapError tells why and where. A GIF gives
    // Gif with an empty bitmap.
    ImageKind ReadBitmap(std::string_view section, std::string_view item, std::unique_ptr<TGPBitmap>& bitmap);
    // Why the last ReadBitmap gave Unknown ("section/item at offset N: reason"); empty after one
    // that decoded.
    const std::string& BitmapError() const { return bitmapError_; }
    // Overwrites the BMP stored at the item with Bitmap encoded as a BMP file image, only when the
    // stored one ("BM" and its file-size field) has exactly the encoded size and fits before the
    // next item; false otherwise.
    bool WriteBitmap(std::string_view section, std::string_view item, const TGPBitmap& bitmap);

    // 144-byte save records: the read zero-fills first (false when missing or short, buffer then
    // zero); the write overwrites the 144 bytes at the item.
    bool ReadSaveRecord(std::string_view section, std::string_view item,
                        std::span<std::uint8_t, kSaveRecordSize> buffer);
    bool WriteSaveRecord(std::string_view section, std::string_view item,
                         std::span<const std::uint8_t, kSaveRecordSize> buffer);

    // Writes the root directory at 16 with fresh section offsets, then every sub-directory (all
    // sections are loaded first so none is lost). Item offsets are kept. False (nothing written)
    // when an opened archive's new directory would be longer than the one stored, which would
    // overwrite item bytes.
    bool WriteDirectory();
    // WriteDirectory, then the header with the new directory length and checksum.
    bool Commit();

private:
    void OpenDirectory();
    TGPHashCollection& LoadSection(TGPHashCollectionItem& entry);
    TGPHashCollectionItem* FindItemAt(std::string_view section, std::string_view item, std::size_t& offset);
    // Where the item starting at Offset ends: the next start of an item or sub-directory after it.
    std::size_t ItemEnd(std::size_t offset);

    std::int32_t readStatus_ = 0;
    bool created_ = false;
    ArchiveHeader header_;
    TGPHashCollection root_;
    // Every item and sub-directory start in the file, sorted; made on first use, dropped when the
    // directory is written.
    std::vector<std::size_t> starts_;
    bool startsKnown_ = false;
    std::string bitmapError_;
};

}  // namespace zorbrix
