#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix {

// The 136-byte record that begins level and interface streams:
//   0 signature 03 "KLA" (a length-prefixed text), 4 header size 136, 8 version,
//   12 title (short string of 20: a length byte and up to 20 characters in 21 bytes),
//   72 picture name (short string of 20); the other bytes are carried along unread.
class TStreamHeader {
public:
    static constexpr std::size_t kSize = 136;
    static constexpr std::size_t kTitleOffset = 12;
    static constexpr std::size_t kPictureOffset = 72;
    static constexpr std::size_t kShortStringField = 21;
    static constexpr std::array<std::uint8_t, 4> kSignature{0x03, 'K', 'L', 'A'};

    // Zero bytes.
    TStreamHeader() = default;
    // Signature, size 136, Version; titles empty. Callers prepare the header they expect this way.
    static TStreamHeader Make(std::int32_t version, std::string_view title = {},
                              std::string_view picture = {});

    std::array<std::uint8_t, kSize> Bytes{};

    std::int32_t HeaderSize() const { return Int32At(4); }
    std::int32_t Version() const { return Int32At(8); }
    void SetVersion(std::int32_t version);
    // At most 20 characters; a longer length byte is read as 20.
    std::string Title() const { return ShortStringAt(kTitleOffset); }
    std::string PictureName() const { return ShortStringAt(kPictureOffset); }
    // Longer texts are cut to 20 characters.
    void SetTitle(std::string_view title) { SetShortStringAt(kTitleOffset, title); }
    void SetPictureName(std::string_view name) { SetShortStringAt(kPictureOffset, name); }

    // True when the first (this header's first byte + 1) bytes equal those of Expected: the
    // length-prefixed signature is all that is compared.
    bool SignatureMatches(const TStreamHeader& expected) const;

    // Reads 136 bytes; nullopt (reader failed) when fewer remain.
    static std::optional<TStreamHeader> ReadFrom(ByteReader& in);
    void WriteTo(ByteWriter& out) const;

private:
    std::int32_t Int32At(std::size_t at) const;
    std::string ShortStringAt(std::size_t at) const;
    void SetShortStringAt(std::size_t at, std::string_view text);
};

}  // namespace zorbrix
