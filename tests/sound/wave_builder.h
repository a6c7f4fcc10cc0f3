/*
 * Assembles wave files in memory for the tests. The chunk methods append to one shared byte list
 * and return the builder, so the order of the chained calls is the order of chunks in the file.
 * Build puts the RIFF header in front of a copy of that list and leaves the builder as it was.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorbrix::testing {

// Builds RIFF/WAVE files chunk by chunk, including malformed ones.
class WaveBuilder {
public:
    WaveBuilder& Chunk(const std::string& id, const std::vector<std::uint8_t>& body) {
        return RawChunk(id, static_cast<std::uint32_t>(body.size()), body);
    }
    // A chunk whose declared size may differ from its body.
    WaveBuilder& RawChunk(const std::string& id, std::uint32_t size, const std::vector<std::uint8_t>& body) {
        chunks_.insert(chunks_.end(), id.begin(), id.end());
        Put32(chunks_, size);
        chunks_.insert(chunks_.end(), body.begin(), body.end());
        return *this;
    }
    WaveBuilder& Format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                        std::int64_t avgBytes = -1) {
        // Bytes per frame: 2 channels of 16 bits give 4, while mono 4-bit samples give 0 by
        // integer division.
        const auto align = static_cast<std::uint16_t>(channels * bits / 8);
        std::vector<std::uint8_t> f;
        Put16(f, tag);
        Put16(f, channels);
        Put32(f, rate);
        // A negative avgBytes means the rate is derived, 22050 * 2 = 44100 for mono 16-bit; other
        // values are written as given, even inconsistent ones.
        Put32(f, avgBytes < 0 ? rate * align : static_cast<std::uint32_t>(avgBytes));
        Put16(f, align);
        Put16(f, bits);
        return Chunk("fmt ", f);
    }
    WaveBuilder& Data(const std::vector<std::uint8_t>& samples) { return Chunk("data", samples); }

    std::vector<std::uint8_t> Build(const char* riff = "RIFF", const char* wave = "WAVE") const {
        // Both tags must have at least four characters, as four are copied from each.
        std::vector<std::uint8_t> out(riff, riff + 4);
        // The RIFF size leaves out its own 8-byte header but counts the four bytes of the wave
        // tag.
        Put32(out, static_cast<std::uint32_t>(chunks_.size() + 4));
        out.insert(out.end(), wave, wave + 4);
        out.insert(out.end(), chunks_.begin(), chunks_.end());
        return out;
    }

    // A playable mono 16-bit wave of the given samples.
    static std::vector<std::uint8_t> Pcm16(const std::vector<std::uint8_t>& samples,
                                           std::uint32_t rate = 22050, std::uint16_t channels = 1) {
        return WaveBuilder().Format(1, channels, rate, 16).Data(samples).Build();
    }

    static void Put16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    static void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        // Low byte first, as RIFF stores numbers: 0x11223344 becomes 44 33 22 11.
        for (int i = 0; i < 4; ++i) {
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
        }
    }

private:
    std::vector<std::uint8_t> chunks_;
};

}  // namespace zorbrix::testing
