#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace zorbrix::platform {

struct MidiFileInfo {
    std::uint16_t format = 0;
    std::uint16_t tracks = 0;
    std::uint16_t division = 0;
    // Tick of the last event of the longest track: where playing ends.
    std::uint32_t lengthTicks = 0;
};

// Walks a standard MIDI file's header and every track's events, bounded by the chunk lengths.
// Nullopt (and Error set, when given) for anything the synthesizer should not be handed: a bad
// header, a chunk running past the end, a track without events that parse, SMPTE timing.
std::optional<MidiFileInfo> InspectMidiFile(std::span<const std::uint8_t> data, std::string* error = nullptr);

}  // namespace zorbrix::platform
