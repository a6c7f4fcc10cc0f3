/*
 * Composes short pieces of music in code and returns them as complete Standard MIDI Files in
 * memory. A composer adds notes and setup messages to Track objects at absolute ticks, in whatever
 * order suits it; Chunk then sorts them, turns the ticks into delta times and wraps the result as
 * a track chunk. The header's track count and the number of chunks after it must agree, and the
 * tracks of a piece are closed at one common end tick. The pieces share the resolution of 480
 * ticks per quarter and 4/4 time.
 */
#include "tools/artgen/midi_tune.h"

#include <algorithm>
#include <string_view>
#include <tuple>

namespace zorbrix::artgen {

namespace {

constexpr int kQuarter = 480;
constexpr int kBar = kQuarter * 4;

// One MIDI message with its absolute tick. The bytes include the status byte, since the writer
// does not use running status, but not the delta time, which is known after sorting.
struct Event {
    int tick;
    int order;  // note-offs before note-ons at the same tick
    std::vector<std::uint8_t> bytes;
};

class Track {
public:
    // Adds both ends of a note. The channel is merged into the status byte and must be 0 to 15;
    // key and velocity must be 0 to 127. The length must be positive: at length 0 the note-off
    // would sort before its own note-on and the note would keep sounding.
    void Note(int channel, int tick, int length, int key, int velocity) {
        events_.push_back({tick,
                           1,
                           {static_cast<std::uint8_t>(0x90 | channel), static_cast<std::uint8_t>(key),
                            static_cast<std::uint8_t>(velocity)}});
        events_.push_back({tick + length,
                           0,
                           {static_cast<std::uint8_t>(0x80 | channel), static_cast<std::uint8_t>(key), 0}});
    }
    // Setup messages share order 0 with note-offs, so a program or volume set at tick 0 takes
    // effect before the first note there.
    void Raw(int tick, std::vector<std::uint8_t> bytes) { events_.push_back({tick, 0, std::move(bytes)}); }

    std::vector<std::uint8_t> Chunk(int endTick) {
        // A stable sort keeps messages with equal tick and order as they were added. Sorting is
        // also what keeps the delta times below from going negative.
        std::stable_sort(events_.begin(), events_.end(), [](const Event& a, const Event& b) {
            return std::tie(a.tick, a.order) < std::tie(b.tick, b.order);
        });
        std::vector<std::uint8_t> body;
        int last = 0;
        for (const Event& e : events_) {
            VarLen(body, e.tick - last);
            last = e.tick;
            body.insert(body.end(), e.bytes.begin(), e.bytes.end());
        }
        // The end marker waits until endTick, so silence at the end of a track is kept. If the
        // last event lies later, the marker follows it at once.
        VarLen(body, std::max(0, endTick - last));
        body.insert(body.end(), {0xFF, 0x2F, 0x00});
        std::vector<std::uint8_t> out{'M', 'T', 'r', 'k'};
        // The chunk's length counts the delta times and the end marker but not the eight bytes of
        // tag and length, so the body has to be finished first.
        Be32(out, static_cast<std::uint32_t>(body.size()));
        out.insert(out.end(), body.begin(), body.end());
        return out;
    }

    static void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
        for (int s = 24; s >= 0; s -= 8) {
            out.push_back(static_cast<std::uint8_t>(v >> s));
        }
    }

private:
    // Writes a MIDI variable-length number: seven bits per byte, highest group first, with the top
    // bit set on all but the last byte. The groups are found lowest first and then sent in
    // reverse: 480 gives 0x60 and 0x83 and is written as 83 60. Five bytes are enough for 32 bits.
    static void VarLen(std::vector<std::uint8_t>& out, int v) {
        std::uint8_t buf[5];
        int n = 0;
        auto u = static_cast<std::uint32_t>(v);
        buf[n++] = u & 0x7F;
        while (u >>= 7) {
            buf[n++] = static_cast<std::uint8_t>(0x80 | (u & 0x7F));
        }
        while (n) {
            out.push_back(buf[--n]);
        }
    }
    std::vector<Event> events_;
};

// The length is stored as a single byte, so the text must not be longer than 127 bytes; from 128
// on, MIDI would read that byte as the start of a longer number.
void meta(Track& t, int tick, std::uint8_t type, std::string_view text) {
    std::vector<std::uint8_t> b{0xFF, type, static_cast<std::uint8_t>(text.size())};
    b.insert(b.end(), text.begin(), text.end());
    t.Raw(tick, b);
}

}  // namespace

std::vector<std::uint8_t> starterTheme() {
    const int bars = 16;
    // Am F C G, twice, then F G Am Am / F G E E to turn back to the top.
    const int roots[16] = {57, 53, 48, 55, 57, 53, 48, 55, 53, 55, 57, 57, 53, 55, 52, 52};
    const bool minor[16] = {true,  false, false, false, true,  false, false, false,
                            false, false, true,  true,  false, false, false, false};

    Track tempo;
    meta(tempo, 0, 0x03, "Zorbrix Starter Theme");
    tempo.Raw(0, {0xFF, 0x51, 0x03, 0x07, 0x27, 0x0E});  // 468750 us per quarter: 128 bpm
    // Time signature 4/4: the denominator is stored as a power of two, hence 2, followed by 24
    // clocks per metronome click and 8 thirty-second notes per quarter.
    tempo.Raw(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});

    Track bass, lead, pad, drums;
    bass.Raw(0, {0xC0, 38});  // Synth Bass 1
    lead.Raw(0, {0xC1, 80});  // Square lead
    pad.Raw(0, {0xC2, 89});   // Warm pad
    // Controller 7 is the channel volume. The drums on channel 9 get a volume but no program, as
    // General MIDI reserves that channel for percussion.
    bass.Raw(0, {0xB0, 7, 100});
    lead.Raw(0, {0xB1, 7, 90});
    pad.Raw(0, {0xB2, 7, 70});
    drums.Raw(0, {0xB9, 7, 100});

    for (int bar = 0; bar < bars; ++bar) {
        int t0 = bar * kBar;
        int root = roots[bar];
        // bass: driving eighths with an octave jump on the offbeat
        for (int e = 0; e < 8; ++e) {
            int key = root - 12 + ((e % 2) ? 12 : 0);
            bass.Note(0, t0 + e * kQuarter / 2, kQuarter / 2 - 30, key, e % 2 ? 88 : 104);
        }
        // pad: the triad held through the bar
        int third = minor[bar] ? 3 : 4;
        // Released 20 ticks before the bar ends, so a key shared with the next chord is let go
        // before it is struck again. From A minor (57, 60, 64) to F (53, 57, 60) that concerns 57
        // and 60.
        for (int k : {0, third, 7}) {
            pad.Note(2, t0, kBar - 20, root + k, 64);
        }
        // drums: kick on 1 and 3, snare on 2 and 4, closed hats on eighths, crash every 4 bars
        for (int b = 0; b < 4; ++b) {
            int tb = t0 + b * kQuarter;
            drums.Note(9, tb, 60, (b % 2) ? 38 : 36, (b % 2) ? 96 : 110);
            drums.Note(9, tb, 40, 42, 70);
            drums.Note(9, tb + kQuarter / 2, 40, 42, 55);
        }
        if (bar % 4 == 0) {
            drums.Note(9, t0, 200, 49, 90);
        }
        // lead: a short motif on the chord tones, varied by the bar's place in the phrase
        const int motif[4][6] = {{12, 15, 19, 15, 12, 7},
                                 {12, 16, 19, 24, 19, 16},
                                 {19, 16, 12, 16, 19, 21},
                                 {24, 19, 16, 12, 7, 12}};
        const int* m = motif[bar % 4];
        const int starts[6] = {0, 2, 3, 4, 6, 7};  // in eighths
        // In eighths like the starts; a note ends where the next begins and the last ends at 7 + 1
        // = 8, the full bar. The 20 ticks taken off later separate repeated keys.
        const int lengths[6] = {2, 1, 1, 2, 1, 1};
        for (int i = 0; i < 6; ++i) {
            // On a major chord the minor third an octave up, 15, becomes the major one, 16: in bar
            // 8 over F the second note is 53 + 16 = 69.
            int key = root + (minor[bar] ? m[i] : (m[i] == 15 ? 16 : m[i]));
            if (bar >= 8) {
                key += (i == 5) ? 2 : 0;
            }
            lead.Note(1, t0 + starts[i] * kQuarter / 2, lengths[i] * kQuarter / 2 - 20, key, 92);
        }
    }
    int end = bars * kBar;
    // Header of a format 1 file: a body of 6 bytes, the format, five tracks and the resolution,
    // 480 stored as 01 E0. The 5 has to match the list of tracks in the loop below.
    std::vector<std::uint8_t> out{'M',
                                  'T',
                                  'h',
                                  'd',
                                  0,
                                  0,
                                  0,
                                  6,
                                  0,
                                  1,
                                  0,
                                  5,
                                  static_cast<std::uint8_t>(kQuarter >> 8),
                                  static_cast<std::uint8_t>(kQuarter)};
    for (Track* t : {&tempo, &bass, &lead, &pad, &drums}) {
        auto c = t->Chunk(end);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

}  // namespace zorbrix::artgen

namespace zorbrix::artgen {

namespace {

// Writes the tracks in the order given, and the one with the tempo goes first, where format 1
// expects it. The count fills just the low byte, so it must stay below 256.
std::vector<std::uint8_t> smf(std::initializer_list<Track*> tracks, int end) {
    std::vector<std::uint8_t> out{'M',
                                  'T',
                                  'h',
                                  'd',
                                  0,
                                  0,
                                  0,
                                  6,
                                  0,
                                  1,
                                  0,
                                  static_cast<std::uint8_t>(tracks.size()),
                                  static_cast<std::uint8_t>(kQuarter >> 8),
                                  static_cast<std::uint8_t>(kQuarter)};
    for (Track* t : tracks) {
        auto c = t->Chunk(end);
        out.insert(out.end(), c.begin(), c.end());
    }
    return out;
}

void tempoTrack(Track& t, const std::string& title, int bpm) {
    meta(t, 0, 0x03, title);
    // Microseconds per quarter have three bytes, so bpm must be at least 4; at 3 the value of
    // 20000000 would no longer fit. At 140 it is 428571, stored as 06 8A 1B.
    auto us = static_cast<std::uint32_t>(60000000 / bpm);
    t.Raw(0, {0xFF, 0x51, 0x03, static_cast<std::uint8_t>(us >> 16), static_cast<std::uint8_t>(us >> 8),
              static_cast<std::uint8_t>(us)});
    t.Raw(0, {0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08});
}

}  // namespace

std::vector<std::uint8_t> composeTheme(const ThemeSpec& spec) {
    Track tempo;
    tempoTrack(tempo, spec.title, spec.bpm);
    Track bass, lead, pad, drums;
    bass.Raw(0, {0xC0, static_cast<std::uint8_t>(spec.bassProgram)});
    lead.Raw(0, {0xC1, static_cast<std::uint8_t>(spec.leadProgram)});
    pad.Raw(0, {0xC2, static_cast<std::uint8_t>(spec.padProgram)});
    bass.Raw(0, {0xB0, 7, 100});
    lead.Raw(0, {0xB1, 7, 88});
    pad.Raw(0, {0xB2, 7, 68});
    drums.Raw(0, {0xB9, 7, 100});
    // A A B A: the verse chords twice, the bridge chords, the verse again; the last bar of the
    // piece leads back to the first so the loop is seamless.
    std::vector<Chord> bars;
    for (int part = 0; part < 4; ++part) {
        const std::vector<Chord>& src = part == 2 ? spec.bridge : spec.verse;
        bars.insert(bars.end(), src.begin(), src.end());
    }
    const int motifs[4][6] = {
        {12, 15, 19, 15, 12, 7}, {12, 16, 19, 24, 19, 16}, {19, 16, 12, 16, 19, 21}, {24, 19, 16, 12, 7, 12}};
    const int starts[2][6] = {{0, 2, 3, 4, 6, 7}, {0, 1, 3, 4, 5, 6}};
    const int lengths[2][6] = {{2, 1, 1, 2, 1, 1}, {1, 2, 1, 1, 1, 2}};
    for (std::size_t bar = 0; bar < bars.size(); ++bar) {
        int t0 = static_cast<int>(bar) * kBar;
        const Chord& ch = bars[bar];
        // Finds the bridge by dividing by the verse's length, so the verse must not be empty and
        // the bridge must have as many chords. With eight in each, bars 16 to 23 give 2.
        bool bridge = bar / spec.verse.size() == 2;
        for (int e = 0; e < 8; ++e) {
            int key = ch.root - 12 + ((e % 2) ? 12 : 0);
            // Changes the last eighth of each half bar: over root 57, eighths 3 and 7 play 64
            // instead of 57.
            if (spec.walkingBass && e % 4 == 3) {
                key += 7;
            }
            bass.Note(0, t0 + e * kQuarter / 2, kQuarter / 2 - 30, key, e % 2 ? 86 : 104);
        }
        int third = ch.minor ? 3 : 4;
        for (int k : {0, third, 7, 12}) {
            pad.Note(2, t0, kBar - 20, ch.root + k, bridge ? 70 : 60);
        }
        for (int b = 0; b < 4; ++b) {
            int tb = t0 + b * kQuarter;
            bool snare = b % 2 == 1;
            drums.Note(9, tb, 60, snare ? 38 : 36, snare ? 96 : 112);
            // The snare has taken the place of the kick on beats 2 and 4, so adding one there
            // gives a kick on all four beats.
            if (spec.fourOnFloor && snare) {
                drums.Note(9, tb, 60, 36, 100);
            }
            drums.Note(9, tb, 40, 42, 70);
            drums.Note(9, tb + kQuarter / 2, 40, spec.openHats ? 46 : 42, 55);
        }
        if (bar % 8 == 0) {
            drums.Note(9, t0, 240, 49, 92);
        }
        // A fill in the last bar of each eight: four sixteenths, 120 ticks apart, on the fourth
        // beat, leading to the crash on the next bar.
        if (bar % 8 == 7) {
            for (int k = 0; k < 4; ++k) {
                drums.Note(9, t0 + 3 * kQuarter + k * kQuarter / 4, 60, k < 2 ? 45 : 41, 90);
            }
        }
        int v = static_cast<int>((bar + spec.motifShift) % 4);
        int rhythm = bridge ? 1 : 0;
        for (int i = 0; i < 6; ++i) {
            int step = motifs[v][i];
            if (!ch.minor && step == 15) {
                step = 16;
            }
            int key = ch.root + step + (bridge ? 0 : 0);
            // Lifts the last note in the final four bars of each sixteen, so bars 12 to 15 and 28
            // to 31 differ from earlier rounds of the same motif.
            if (bar % 16 >= 12 && i == 5) {
                key += 2;
            }
            lead.Note(1, t0 + starts[rhythm][i] * kQuarter / 2, lengths[rhythm][i] * kQuarter / 2 - 20, key,
                      90);
        }
    }
    return smf({&tempo, &bass, &lead, &pad, &drums}, static_cast<int>(bars.size()) * kBar);
}

// Eight eighth notes, then a chord held for four quarters. The happy version climbs through C
// major at 140 bpm; the other sinks, mostly by semitones, to an A minor chord at 90.
std::vector<std::uint8_t> composeJingle(const std::string& title, bool happy) {
    Track tempo;
    tempoTrack(tempo, title, happy ? 140 : 90);
    Track lead, pad;
    lead.Raw(0, {0xC0, 81});
    pad.Raw(0, {0xC1, 89});
    const int up[] = {60, 64, 67, 72, 67, 72, 76, 79};
    const int down[] = {67, 66, 65, 64, 63, 62, 61, 57};
    for (int i = 0; i < 8; ++i) {
        int key = happy ? up[i] : down[i];
        lead.Note(0, i * kQuarter / 2, kQuarter / 2 - 10, key, 100);
    }
    // Both branches build a vector so that the conditional has one type, and the loop keeps that
    // temporary alive. The chord starts at tick 1920, 10 ticks after the melody's last note is
    // released.
    for (int k : happy ? std::vector<int>{60, 64, 67, 72} : std::vector<int>{57, 60, 64}) {
        pad.Note(1, 4 * kQuarter, 4 * kQuarter, k, 80);
    }
    // The chord is released at tick 3840; the extra 60 ticks put the end marker shortly after
    // that.
    return smf({&tempo, &lead, &pad}, 8 * kQuarter + 60);
}

}  // namespace zorbrix::artgen
