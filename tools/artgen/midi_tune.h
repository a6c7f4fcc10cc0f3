#pragma once

#include <cstdint>
#include <vector>

namespace zorbrix::artgen {

// A Standard MIDI File (format 1, 480 ticks per quarter) holding the starter theme: an upbeat
// synth piece in A minor with bass, lead, pad and drums on channel 10, sixteen bars that loop.
std::vector<std::uint8_t> starterTheme();

}  // namespace zorbrix::artgen
