/*
 * Builds, reads and edits a 136-byte stream header that is kept as raw bytes, with its fields
 * decoded on each access. Because of this, bytes without an accessor survive a read followed by a
 * write unchanged.
 */
#include "engine/stream/stream_header.h"

#include <algorithm>

namespace zorbrix {

TStreamHeader TStreamHeader::Make(std::int32_t version, std::string_view title, std::string_view picture) {
    TStreamHeader h;
    std::copy(kSignature.begin(), kSignature.end(), h.Bytes.begin());
    std::uint32_t size = static_cast<std::uint32_t>(kSize);
    for (int i = 0; i < 4; ++i) {
        // Lowest byte first: 136 is stored as 88 00 00 00 in hexadecimal.
        h.Bytes[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    }
    h.SetVersion(version);
    h.SetTitle(title);
    h.SetPictureName(picture);
    return h;
}

// The caller must keep at + 4 within the header; nothing is checked here.
std::int32_t TStreamHeader::Int32At(std::size_t at) const {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v |= static_cast<std::uint32_t>(Bytes[at + i]) << (8 * i);
    }
    return static_cast<std::int32_t>(v);
}

void TStreamHeader::SetVersion(std::int32_t version) {
    auto v = static_cast<std::uint32_t>(version);
    for (std::size_t i = 0; i < 4; ++i) {
        Bytes[8 + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
}

std::string TStreamHeader::ShortStringAt(std::size_t at) const {
    // The limit keeps a damaged length inside its field: a length byte of 200 reads 20 characters,
    // not the fields behind it.
    std::size_t n = std::min<std::size_t>(Bytes[at], kShortStringField - 1);
    return std::string(reinterpret_cast<const char*>(Bytes.data() + at + 1), n);
}

void TStreamHeader::SetShortStringAt(std::size_t at, std::string_view text) {
    std::size_t n = std::min(text.size(), kShortStringField - 1);
    // Clears the whole field first, so a shorter text leaves no tail of the previous one.
    std::fill_n(Bytes.begin() + static_cast<std::ptrdiff_t>(at), kShortStringField, std::uint8_t{0});
    Bytes[at] = static_cast<std::uint8_t>(n);
    std::copy_n(text.begin(), n, Bytes.begin() + static_cast<std::ptrdiff_t>(at + 1));
}

bool TStreamHeader::SignatureMatches(const TStreamHeader& expected) const {
    // The length byte itself is compared too: 3 gives 4 bytes. The cap at 136 matters for a first
    // byte of 136 or more, which would otherwise run past both arrays.
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(Bytes[0]) + 1, kSize);
    return std::equal(Bytes.begin(), Bytes.begin() + static_cast<std::ptrdiff_t>(n), expected.Bytes.begin());
}

std::optional<TStreamHeader> TStreamHeader::ReadFrom(ByteReader& in) {
    auto bytes = in.Bytes(kSize, "stream header");
    if (in.Failed()) {
        return std::nullopt;
    }
    TStreamHeader h;
    std::copy(bytes.begin(), bytes.end(), h.Bytes.begin());
    return h;
}

void TStreamHeader::WriteTo(ByteWriter& out) const {
    out.Bytes(Bytes);
}

}  // namespace zorbrix
