#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "engine/stream/byte_reader.h"

namespace zorbrix {

// The wave format block as the sound layer stores it (18 bytes on disk).
struct TWaveFormat {
    std::uint16_t FormatTag = 0;
    std::uint16_t Channels = 0;
    std::uint32_t SamplesPerSec = 0;
    std::uint32_t AvgBytesPerSec = 0;
    std::uint16_t BlockAlign = 0;
    std::uint16_t BitsPerSample = 0;
    std::uint16_t ExtraSize = 0;
};

// Error codes of the reader.
enum TWaveError : std::uint8_t {
    kWaveOk = 0,
    kWaveNoStream = 1,
    kWaveNoRiff = 3,
    kWaveNoWave = 4,
    kWaveUnknownFormat = 5,
    // The data chunk claims more bytes than the stream holds.
    kWaveDataPastEnd = 6,
    // PCM whose rates, channels or byte counts cannot describe real samples (a zero divisor).
    kWaveBadPcm = 7,
    kWaveAdpcm = 9,
};

// Reads a RIFF/WAVE stream from the reader's current position: the format, where the samples
// are and how many. Lengths are checked against what the stream holds, so bad data fails the
// read instead of reaching the buffer.
class TWaveReader {
public:
    // True for a PCM wave. On failure Error holds the code and the stream is forgotten (it stays
    // its caller's and usable).
    bool Read(ByteReader* stream);

    // Reads min(Count, bytes left in the data chunk) bytes; -1 (and error 1) without a stream.
    std::int64_t ReadData(std::span<std::uint8_t> destination);

    ByteReader* Stream = nullptr;
    std::size_t DataOffset = 0;
    std::uint32_t DataSize = 0;
    std::int64_t SampleCount = 0;
    std::uint8_t Error = kWaveOk;
    TWaveFormat Format;

private:
    bool Fail(std::uint8_t error);
    std::size_t consumed_ = 0;
};

// The position after which the chunk walk gives up looking for the data chunk.
inline constexpr std::size_t kWaveChunkSearchLimit = 2048;

}  // namespace zorbrix
