/*
 * Runs the MIDI file check on arbitrary bytes; accepted or refused, the input counts as handled.
 */
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/audio/midi_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    zorbrix::platform::InspectMidiFile(std::span<const std::uint8_t>(data, size), &error);
    return 0;
}
