#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorbrix::artgen {

// A Standard MIDI File (format 1, 480 ticks per quarter) holding the starter theme: an upbeat
// synth piece in A minor with bass, lead, pad and drums on channel 10, sixteen bars that loop.
std::vector<std::uint8_t> starterTheme();

// A chord of a theme: its root key and whether it is minor (a bar each).
struct Chord {
    int root;
    bool minor;
};

// What sets one theme apart from another; the form (A A B A over 32 bars, bass, pad, lead and
// drums on channel 10) is shared, so every piece loops cleanly and sounds like the same game.
struct ThemeSpec {
    std::string title;
    int bpm = 120;
    std::vector<Chord> verse;   // eight bars
    std::vector<Chord> bridge;  // eight bars
    int bassProgram = 38;
    int leadProgram = 80;
    int padProgram = 89;
    int motifShift = 0;
    bool walkingBass = false;
    bool fourOnFloor = false;
    bool openHats = false;
};

std::vector<std::uint8_t> composeTheme(const ThemeSpec& spec);
// A short tune of two bars: rising for a level completed, falling for the game lost.
std::vector<std::uint8_t> composeJingle(const std::string& title, bool happy);

}  // namespace zorbrix::artgen
