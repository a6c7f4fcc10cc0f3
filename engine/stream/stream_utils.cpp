/*
 * Reads and writes length-prefixed strings, counted lists of them, and text blocks split into
 * lines. The list and block readers build on ReadLongString, which reports damage through the
 * reader's failed state rather than by throwing, so callers can keep the part that was readable.
 */
#include "engine/stream/stream_utils.h"

#include <algorithm>

namespace zorbrix {

std::string ReadLongString(ByteReader& in) {
    std::int32_t length = in.I32("string length");
    // A length of 0 or below gives an empty string without marking the reader failed.
    if (in.Failed() || length <= 0) {
        return {};
    }
    std::size_t n = static_cast<std::size_t>(length);
    if (n > in.Remaining()) {
        // Keep what the file holds, then mark the damage.
        auto rest = in.Bytes(in.Remaining(), "string");
        std::string cut(reinterpret_cast<const char*>(rest.data()), rest.size());
        in.Fail("string", "string length past the end");
        return cut;
    }
    auto bytes = in.Bytes(n, "string");
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

void ReadStringList(ByteReader& in, std::vector<std::string>& list) {
    std::int32_t count = in.I32("string count");
    // Every string takes at least its 4-byte length, so the loop ends with the data.
    for (std::int32_t i = 0; i < count && in.Ok(); ++i) {
        std::string s = ReadLongString(in);
        // A string cut short by the end of the data is still added; only an empty result of a
        // failed read is dropped.
        if (in.Failed() && s.empty()) {
            break;
        }
        list.push_back(std::move(s));
    }
}

// Each break closes a line, even an empty one: "a", LF, LF, "b" gives "a", "", "b".
std::vector<std::string> SplitTextLines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            // CR LF is one break, so the LF is skipped here; otherwise it would add an empty line.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = ++i;
        } else {
            ++i;
        }
    }
    // Only text after the last break forms another line, so a closing break adds no empty one.
    if (start < text.size()) {
        lines.emplace_back(text.substr(start));
    }
    return lines;
}

void ReadTextBlock(ByteReader& in, std::vector<std::string>& list) {
    list = SplitTextLines(ReadLongString(in));
}

void WriteLongString(ByteWriter& out, std::string_view text) {
    out.String(text);
}

void WriteStringList(ByteWriter& out, const std::vector<std::string>& list) {
    out.I32(static_cast<std::int32_t>(list.size()));
    for (const auto& s : list) {
        out.String(s);
    }
}

void WriteTextBlock(ByteWriter& out, const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line;
        text += "\r\n";
    }
    out.String(text);
}

}  // namespace zorbrix
