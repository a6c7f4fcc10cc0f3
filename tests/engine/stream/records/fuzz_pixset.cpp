/*
 * Runs arbitrary bytes through the picture-name reader, which refuses input either by a status or
 * by an exception. Accepted files are written, read again and compared, then applied to the name
 * tables.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/stream/pixset_names.h"
#include "engine/stream/stream_errors.h"

// Whatever the reader accepts must write back and read again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        zorbrix::ByteReader in(std::span<const std::uint8_t>(data, size));
        zorbrix::PixSetFile file;
        if (zorbrix::ReadPixSetFile(in, file) != zorbrix::kPixSetOk) {
            return 0;
        }
        const auto stored = zorbrix::WritePixSet(file);
        // A reader is used up as it goes, so each pass over the stored bytes gets its own.
        zorbrix::ByteReader again(stored);
        zorbrix::PixSetFile reread;
        if (zorbrix::ReadPixSetFile(again, reread) != zorbrix::kPixSetOk || reread != file) {
            std::abort();
        }
        zorbrix::PixSetNames names;
        zorbrix::ByteReader apply(stored);
        (void)zorbrix::ReadPixSet(apply, zorbrix::kPixSetMaskLevelPack, names);
    } catch (const zorbrix::Exception&) {
    }
    return 0;
}
