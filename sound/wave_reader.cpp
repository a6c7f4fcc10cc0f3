#include "sound/wave_reader.h"

#include <algorithm>
#include <cstring>

namespace zorbrix {
namespace {

bool Is(std::span<const std::uint8_t> id, const char* text) {
    return id.size() == 4 && std::memcmp(id.data(), text, 4) == 0;
}

}  // namespace

bool TWaveReader::fail(std::uint8_t error) {
    Error = error;
    Stream = nullptr;
    return false;
}

bool TWaveReader::Read(ByteReader* stream) {
    *this = TWaveReader{};
    Stream = stream;
    if (stream == nullptr || stream->failed() || stream->remaining() == 0) {
        return fail(kWaveNoStream);
    }
    ByteReader& in = *stream;
    auto riff = in.bytes(4, "RIFF signature");
    in.u32("RIFF size");
    if (in.failed() || !Is(riff, "RIFF")) {
        return fail(kWaveNoRiff);
    }
    if (!Is(in.bytes(4, "WAVE signature"), "WAVE")) {
        return fail(kWaveNoWave);
    }
    bool haveFormat = false;
    bool haveData = false;
    while (in.remaining() >= 8) {
        auto id = in.bytes(4, "chunk identifier");
        const std::uint32_t size = in.u32("chunk size");
        if (Is(id, "data")) {
            if (size > in.remaining()) {
                return fail(kWaveDataPastEnd);
            }
            DataSize = size;
            DataOffset = in.position();
            haveData = true;
            break;
        }
        if (size > in.remaining()) {
            // A chunk past the end: the walk ends here without data.
            break;
        }
        ByteReader chunk = in.sub(size, "chunk");
        if (Is(id, "fmt ") && !haveFormat) {
            std::uint8_t block[18] = {};
            auto have = chunk.bytes(std::min<std::size_t>(size, sizeof block), "format");
            std::copy(have.begin(), have.end(), block);
            ByteReader f(block);
            Format.FormatTag = f.u16();
            Format.Channels = f.u16();
            Format.SamplesPerSec = f.u32();
            Format.AvgBytesPerSec = f.u32();
            Format.BlockAlign = f.u16();
            Format.BitsPerSample = f.u16();
            Format.ExtraSize = f.u16();
            haveFormat = true;
        } else if (Is(id, "fact") && SampleCount == 0 && Format.FormatTag == 2) {
            SampleCount = chunk.u32("fact sample count");
        }
        if (in.position() == kWaveChunkSearchLimit) {
            break;
        }
    }
    if (!haveData) {
        DataSize = 0;
        DataOffset = in.position();
    }
    switch (Format.FormatTag) {
        case 1: {
            if (Format.Channels == 0 || Format.SamplesPerSec == 0) {
                return fail(kWaveBadPcm);
            }
            const std::uint32_t bytesPerSample = Format.AvgBytesPerSec / Format.SamplesPerSec;
            if (bytesPerSample == 0) {
                return fail(kWaveBadPcm);
            }
            SampleCount = static_cast<std::int64_t>(DataSize) / static_cast<std::int64_t>(bytesPerSample);
            Error = kWaveOk;
            consumed_ = 0;
            return true;
        }
        case 0:
            return fail(kWaveOk);
        case 2:
            return fail(kWaveAdpcm);
        default:
            return fail(kWaveUnknownFormat);
    }
}

std::int64_t TWaveReader::ReadData(std::span<std::uint8_t> destination) {
    if (Stream == nullptr) {
        Error = kWaveNoStream;
        return -1;
    }
    const std::size_t left = DataSize - consumed_;
    const std::size_t n = std::min(destination.size(), left);
    Stream->seek(DataOffset + consumed_, "wave data");
    auto bytes = Stream->bytes(n, "wave data");
    std::copy(bytes.begin(), bytes.end(), destination.begin());
    consumed_ += bytes.size();
    return static_cast<std::int64_t>(bytes.size());
}

}  // namespace zorbrix
