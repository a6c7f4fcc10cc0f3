/*
 * Tries the same arbitrary bytes as a bare sound list and as a sound list file, aborting when a
 * list that was read changes after being written and read again.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/stream/sound_list.h"
#include "engine/stream/stream_errors.h"

// Both forms: whatever is read must write back and read again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    try {
        zorbrix::ByteReader in(bytes);
        const zorbrix::SoundList list = zorbrix::ReadSoundList(in);
        const auto stored = zorbrix::WriteSoundList(list);
        zorbrix::ByteReader again(stored);
        if (zorbrix::ReadSoundList(again) != list) {
            std::abort();
        }
    } catch (const zorbrix::Exception&) {
    }
    // A separate try block, so that input rejected as a bare list still reaches the file form.
    try {
        const zorbrix::SoundList list = zorbrix::ReadSoundListFile(bytes);
        if (zorbrix::ReadSoundListFile(zorbrix::WriteSoundListFile(list)) != list) {
            std::abort();
        }
    } catch (const zorbrix::Exception&) {
    }
    return 0;
}
