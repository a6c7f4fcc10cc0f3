/*
 * Helpers for tests that read a whole file as bytes, decode it as a PNG, or replace its content
 * with a text.
 */
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/graphics/image.h"
#include "platform/graphics/png.h"

namespace zorbrix::testing {

inline std::vector<std::uint8_t> readFileBytes(const std::string& path) {
    // A file that can't be opened gives an empty vector here, not an error.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline platform::Image readPng(const std::string& path) {
    return platform::decodePng(readFileBytes(path));
}

inline void writeText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

}  // namespace zorbrix::testing
