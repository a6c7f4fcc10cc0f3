/*
 * Gives the save tests and benchmarks their common material: a filled-in game record, a frame of a
 * single colour, and whole-file reads and writes. A test saves the record and frame, compares what
 * comes back with them, and uses the byte functions to damage an archive or to show that it did
 * not change.
 */
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/stream/save_record.h"
#include "game/saves/save_slots.h"
#include "platform/graphics/image.h"

namespace zorbrix::test {

// Player, score and pack are the parts a test varies to tell one save from another; the rest stays
// fixed, so whole records can be compared.
inline TSaveRecord GameRecord(const std::string& player, std::int32_t score,
                              const std::string& pack = "Starter.ig") {
    TSaveRecord r;
    r.Alive = true;
    r.PlayerName = player;
    r.PackFileName = pack;
    r.PackTitle = "Starter Pack";
    r.Level = 2;
    r.Lives = 3;
    r.Score = score;
    r.Difficulty = 2;
    r.SpeedFactor = 1.5;
    r.Rank = 4;
    r.SetMedals({2, 9});
    r.SetLetters({0, 3});
    return r;
}

// A frame of one colour, the size of the play field.
inline platform::Image Frame(std::uint32_t colour, int width = 640, int height = 480) {
    platform::Image i;
    i.width = width;
    i.height = height;
    i.bitsPerPixel = 32;
    i.rgb.assign(static_cast<std::size_t>(width) * height, colour);
    return i;
}

inline std::vector<std::uint8_t> FileBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters: writing fewer bytes than the file held leaves a shorter file, which is how a
// cut archive is made.
inline void WriteBytes(const std::filesystem::path& p, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace zorbrix::test
