/*
 * Checks the structure of a MIDI file and measures its length in ticks without playing it.
 * InspectMidiFile reads the header, then goes from chunk to chunk and hands each track to
 * WalkTrack, which steps over the events and adds up their delta times. Both read through a
 * Cursor, whose failure flag is tested after a group of reads rather than after each one.
 */
#include "platform/audio/midi_file.h"

#include <algorithm>
#include <limits>

namespace zorbrix::platform {
namespace {

// Once ok turns false it stays false. Reads past the end yield 0 and pos does not go beyond the
// data, so Remaining cannot wrap around.
struct Cursor {
    std::span<const std::uint8_t> data;
    std::size_t pos = 0;
    bool ok = true;

    std::size_t Remaining() const { return data.size() - pos; }
    std::uint8_t U8() {
        if (pos >= data.size()) {
            ok = false;
            return 0;
        }
        return data[pos++];
    }
    std::uint32_t Be(int bytes) {
        std::uint32_t v = 0;
        for (int i = 0; i < bytes; ++i) {
            v = (v << 8) | U8();
        }
        return v;
    }
    // Variable-length quantity: at most four bytes.
    std::uint32_t Vlq() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t b = U8();
            // Each byte carries seven bits, high ones first, and its top bit says that more
            // follow. 0x81 0x48 gives 1 * 128 + 72 = 200.
            v = (v << 7) | (b & 0x7F);
            if ((b & 0x80) == 0) {
                return v;
            }
        }
        ok = false;
        return 0;
    }
    void Skip(std::uint32_t n) {
        if (n > Remaining()) {
            ok = false;
            pos = data.size();
            return;
        }
        pos += n;
    }
};

bool Fail(std::string* error, const char* text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

// Raises endTick only if this track ends later than those before it, and leaves it alone on
// failure.
bool WalkTrack(std::span<const std::uint8_t> track, std::uint64_t& endTick, std::string* error) {
    Cursor c{track};
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (c.ok && c.Remaining() > 0) {
        tick += c.Vlq();
        std::uint8_t status = c.U8();
        if (status < 0x80) {
            if (running == 0) {
                return Fail(error, "MIDI data byte without a status");
            }
            // After 90 3C 40, a delta time followed by 3E 40 is another 0x90 event. Stepping back
            // lets the Skip below count both data bytes.
            --c.pos;  // the byte is the first data byte of a running-status event
            status = running;
        }
        if (status == 0xFF) {
            const std::uint8_t type = c.U8();
            c.Skip(c.Vlq());
            running = 0;
            // The delta time before the end-of-track event already counts towards the length;
            // bytes after it are ignored.
            if (type == 0x2F) {
                break;
            }
        } else if (status == 0xF0 || status == 0xF7) {
            c.Skip(c.Vlq());
            running = 0;
        } else if (status >= 0xF0) {
            return Fail(error, "MIDI system message inside a track");
        } else {
            running = status;
            const std::uint8_t kind = status & 0xF0;
            // Program change and channel pressure carry one data byte, the other channel messages
            // two.
            c.Skip(kind == 0xC0 || kind == 0xD0 ? 1 : 2);
        }
    }
    if (!c.ok) {
        return Fail(error, "MIDI track event runs past its chunk");
    }
    endTick = std::max(endTick, tick);
    return true;
}

}  // namespace

std::optional<MidiFileInfo> InspectMidiFile(std::span<const std::uint8_t> data, std::string* error) {
    Cursor c{data};
    if (c.Be(4) != 0x4D546864 /* "MThd" */ || !c.ok) {
        Fail(error, "not a MIDI file (no \"MThd\")");
        return std::nullopt;
    }
    const std::uint32_t headerLength = c.Be(4);
    if (!c.ok || headerLength < 6 || headerLength > c.Remaining()) {
        Fail(error, "MIDI header chunk has a bad length");
        return std::nullopt;
    }
    MidiFileInfo info;
    info.format = static_cast<std::uint16_t>(c.Be(2));
    info.tracks = static_cast<std::uint16_t>(c.Be(2));
    info.division = static_cast<std::uint16_t>(c.Be(2));
    // Six bytes have been read; a longer header is accepted and its extra bytes are passed over.
    c.Skip(headerLength - 6);
    if (info.format > 2 || info.tracks == 0) {
        Fail(error, "MIDI header has a bad format or no tracks");
        return std::nullopt;
    }
    // The top bit marks SMPTE timing; without it the value is ticks per quarter note.
    if (info.division == 0 || (info.division & 0x8000) != 0) {
        Fail(error, "MIDI file uses SMPTE or zero timing");
        return std::nullopt;
    }
    std::uint64_t endTick = 0;
    std::uint16_t found = 0;
    while (found < info.tracks && c.ok && c.Remaining() >= 8) {
        const std::uint32_t id = c.Be(4);
        const std::uint32_t length = c.Be(4);
        // Must come before subspan, which requires the range to lie inside the data.
        if (length > c.Remaining()) {
            Fail(error, "MIDI chunk runs past the end of the file");
            return std::nullopt;
        }
        if (id == 0x4D54726B /* "MTrk" */) {
            if (!WalkTrack(data.subspan(c.pos, length), endTick, error)) {
                return std::nullopt;
            }
            ++found;
        }
        // WalkTrack uses its own cursor, so this one still stands at the chunk's start. Chunks of
        // other types are passed over the same way and do not count as tracks.
        c.Skip(length);
    }
    if (found != info.tracks) {
        Fail(error, "MIDI file has fewer tracks than its header declares");
        return std::nullopt;
    }
    // Capped to the int range because MidiSequencer passes ticks to FluidSynth as int.
    info.lengthTicks = static_cast<std::uint32_t>(std::min<std::uint64_t>(
        endTick, static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())));
    return info;
}

}  // namespace zorbrix::platform
