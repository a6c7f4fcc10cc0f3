/*
 * Parses a RIFF/WAVE header into public fields, then hands out the sample bytes. Read must succeed
 * first: it walks the chunks up to the data chunk and leaves the stream, size and offset that
 * ReadData works from. The stream is only borrowed, so it must outlive the last ReadData call.
 */
#include "sound/wave_reader.h"

#include <algorithm>
#include <cstring>

namespace zorbrix {
namespace {

bool Is(std::span<const std::uint8_t> id, const char* text) {
    return id.size() == 4 && std::memcmp(id.data(), text, 4) == 0;
}

}  // namespace

// Dropping Stream makes a later ReadData return -1; the constant false lets Read report an error
// and return in one statement.
bool TWaveReader::Fail(std::uint8_t error) {
    Error = error;
    Stream = nullptr;
    return false;
}

bool TWaveReader::Read(ByteReader* stream) {
    *this = TWaveReader{};
    Stream = stream;
    if (stream == nullptr || stream->Failed() || stream->Remaining() == 0) {
        return Fail(kWaveNoStream);
    }
    ByteReader& in = *stream;
    auto riff = in.Bytes(4, "RIFF signature");
    in.U32("RIFF size");
    if (in.Failed() || !Is(riff, "RIFF")) {
        return Fail(kWaveNoRiff);
    }
    if (!Is(in.Bytes(4, "WAVE signature"), "WAVE")) {
        return Fail(kWaveNoWave);
    }
    bool haveFormat = false;
    bool haveData = false;
    // A chunk header takes 8 bytes. The walk stops at the data chunk, so a format chunk stored
    // after it is not seen and the tag stays 0.
    while (in.Remaining() >= 8) {
        auto id = in.Bytes(4, "chunk identifier");
        const std::uint32_t size = in.U32("chunk size");
        if (Is(id, "data")) {
            if (size > in.Remaining()) {
                return Fail(kWaveDataPastEnd);
            }
            DataSize = size;
            DataOffset = in.Position();
            haveData = true;
            break;
        }
        if (size > in.Remaining()) {
            // A chunk past the end: the walk ends here without data.
            break;
        }
        ByteReader chunk = in.Sub(size, "chunk");
        if (Is(id, "fmt ") && !haveFormat) {
            // Zero-filled, so a 16-byte format chunk gives an ExtraSize of 0; a longer chunk is
            // cut to 18 bytes.
            std::uint8_t block[18] = {};
            auto have = chunk.Bytes(std::min<std::size_t>(size, sizeof block), "format");
            std::copy(have.begin(), have.end(), block);
            ByteReader f(block);
            Format.FormatTag = f.U16();
            Format.Channels = f.U16();
            Format.SamplesPerSec = f.U32();
            Format.AvgBytesPerSec = f.U32();
            Format.BlockAlign = f.U16();
            Format.BitsPerSample = f.U16();
            Format.ExtraSize = f.U16();
            haveFormat = true;
        } else if (Is(id, "fact") && SampleCount == 0 && Format.FormatTag == 2) {
            SampleCount = chunk.U32("fact sample count");
        }
        if (in.Position() == kWaveChunkSearchLimit) {
            break;
        }
    }
    // Without a data chunk a valid PCM format still succeeds, with a sample count of 0.
    if (!haveData) {
        DataSize = 0;
        DataOffset = in.Position();
    }
    switch (Format.FormatTag) {
        case 1: {
            if (Format.Channels == 0 || Format.SamplesPerSec == 0) {
                return Fail(kWaveBadPcm);
            }
            // Bytes of one sample across all channels: 176400 / 44100 gives 4, so 88200 data bytes
            // hold 22050 samples. A byte rate below the sample rate divides to 0 and is refused
            // before it becomes a divisor.
            const std::uint32_t bytesPerSample = Format.AvgBytesPerSec / Format.SamplesPerSec;
            if (bytesPerSample == 0) {
                return Fail(kWaveBadPcm);
            }
            SampleCount = static_cast<std::int64_t>(DataSize) / static_cast<std::int64_t>(bytesPerSample);
            Error = kWaveOk;
            consumed_ = 0;
            return true;
        }
        case 0:
            return Fail(kWaveOk);
        case 2:
            return Fail(kWaveAdpcm);
        default:
            return Fail(kWaveUnknownFormat);
    }
}

std::int64_t TWaveReader::ReadData(std::span<std::uint8_t> destination) {
    if (Stream == nullptr) {
        Error = kWaveNoStream;
        return -1;
    }
    const std::size_t left = DataSize - consumed_;
    const std::size_t n = std::min(destination.size(), left);
    // Seeking on every call lets other code move the stream between reads, since the place is kept
    // in consumed_ and not in the stream.
    Stream->Seek(DataOffset + consumed_, "wave data");
    auto bytes = Stream->Bytes(n, "wave data");
    std::copy(bytes.begin(), bytes.end(), destination.begin());
    consumed_ += bytes.size();
    return static_cast<std::int64_t>(bytes.size());
}

}  // namespace zorbrix
