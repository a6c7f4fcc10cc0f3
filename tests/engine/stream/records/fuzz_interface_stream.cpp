/*
 * Feeds arbitrary bytes to the interface stream reader and aborts when a stream it accepted
 * differs after being written and read again; a zorbrix::Exception counts as an ordinary
 * rejection, while abort cannot be caught here.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "engine/stream/interface_stream.h"
#include "engine/stream/stream_errors.h"

// Whatever the reader accepts must write back and read again unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const zorbrix::InterfaceStream s =
            zorbrix::ReadInterfaceStream(std::span<const std::uint8_t>(data, size));
        if (zorbrix::ReadInterfaceStream(zorbrix::WriteInterfaceStream(s)) != s) {
            std::abort();
        }
        (void)zorbrix::DumpInterfaceStream(s);
    } catch (const zorbrix::Exception&) {
    }
    return 0;
}
