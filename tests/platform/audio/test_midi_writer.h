/*
 * Assembles the bytes of a MIDI track event by event and wraps them in a file on Build. Note,
 * Program and Tempo go through Event, which writes the delay and then the bytes, and they return
 * the writer so that calls can be chained. Delays are relative, so the order of calls is the order
 * in the song.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorbrix::testing {

// Builds small standard MIDI files (format 0, one track) for the music tests.
class MidiWriter {
public:
    explicit MidiWriter(std::uint16_t division = 480) : division_(division) {}

    // A note of Length ticks starting Delay ticks after the previous event.
    MidiWriter& Note(std::uint8_t key, std::uint32_t delay, std::uint32_t length, std::uint8_t channel = 0,
                     std::uint8_t velocity = 100) {
        // The channel must be 0 to 15, or it would spill into the status bits.
        Event(delay, {static_cast<std::uint8_t>(0x90 | channel), key, velocity});
        Event(length, {static_cast<std::uint8_t>(0x80 | channel), key, 0});
        return *this;
    }
    MidiWriter& Program(std::uint8_t program, std::uint8_t channel = 0) {
        Event(0, {static_cast<std::uint8_t>(0xC0 | channel), program});
        return *this;
    }
    // Microseconds per quarter note.
    MidiWriter& Tempo(std::uint32_t microseconds) {
        Event(0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(microseconds >> 16),
                  static_cast<std::uint8_t>(microseconds >> 8), static_cast<std::uint8_t>(microseconds)});
        return *this;
    }
    // The bytes are not checked, which lets tests leave out a status byte or write a broken
    // length.
    MidiWriter& Event(std::uint32_t delay, std::vector<std::uint8_t> bytes) {
        Vlq(delay);
        track_.insert(track_.end(), bytes.begin(), bytes.end());
        return *this;
    }

    std::vector<std::uint8_t> Build(std::uint32_t endDelay = 0) const {
        std::vector<std::uint8_t> track = track_;
        // Vlq appends to track_, so a copy of the writer encodes the end delay. This writer stays
        // unchanged and can be built again.
        MidiWriter tail(*this);
        tail.track_.clear();
        tail.Vlq(endDelay);
        track.insert(track.end(), tail.track_.begin(), tail.track_.end());
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1};
        out.push_back(static_cast<std::uint8_t>(division_ >> 8));
        out.push_back(static_cast<std::uint8_t>(division_));
        out.insert(out.end(), {'M', 'T', 'r', 'k'});
        // Taken after the end-of-track event is in, because the length must include it.
        const auto n = static_cast<std::uint32_t>(track.size());
        out.insert(out.end(), {static_cast<std::uint8_t>(n >> 24), static_cast<std::uint8_t>(n >> 16),
                               static_cast<std::uint8_t>(n >> 8), static_cast<std::uint8_t>(n)});
        out.insert(out.end(), track.begin(), track.end());
        return out;
    }

    // Notes filling Ticks ticks, one after another, each Step long.
    static std::vector<std::uint8_t> Tune(std::uint32_t ticks, std::uint32_t step = 240,
                                          std::uint8_t key = 60) {
        MidiWriter w;
        std::uint32_t done = 0;
        std::uint8_t k = key;
        // Step must be above 0 for the loop to end.
        while (done + step <= ticks) {
            w.Note(k, 0, step);
            k = static_cast<std::uint8_t>(k == key + 7 ? key : k + 1);
            done += step;
        }
        // Ticks left over delay the end-of-track event: Tune(500) has notes up to 480 and ends 20
        // later.
        return w.Build(ticks - done);
    }

private:
    void Vlq(std::uint32_t v) {
        // Seven bits go into a byte, so 32 bits need at most five. Groups are gathered low first
        // and written high first, with the top bit set on all but the last: 480 becomes 0x83 0x60.
        std::uint8_t bytes[5];
        int n = 0;
        bytes[n++] = v & 0x7F;
        while ((v >>= 7) != 0) {
            bytes[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
        }
        while (n > 0) {
            track_.push_back(bytes[--n]);
        }
    }

    std::uint16_t division_;
    std::vector<std::uint8_t> track_;
};

}  // namespace zorbrix::testing
