#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/stream/byte_reader.h"
#include "engine/stream/byte_writer.h"

namespace zorbrix {

// Item payloads shared by the archive's readers. Lengths and counts come from the file: a
// negative one counts as 0, and a length past the end of the data is cut to what is left (the
// reader is then marked failed, so a caller that checks ok() sees the damage).

// int32 length n, then n 8-bit characters.
std::string ReadLongString(ByteReader& in);
// int32 count, then count long strings appended to List (nothing for a count of 0 or below).
void ReadStringList(ByteReader& in, std::vector<std::string>& list);
// One long string whose lines (split at CR LF, CR or LF; a final break ends the last line)
// replace the contents of List.
void ReadTextBlock(ByteReader& in, std::vector<std::string>& list);
// Splits a text into lines the way ReadTextBlock does.
std::vector<std::string> SplitTextLines(std::string_view text);

void WriteLongString(ByteWriter& out, std::string_view text);
void WriteStringList(ByteWriter& out, const std::vector<std::string>& list);
// Lines joined with CR LF, each line ended by one, as one long string.
void WriteTextBlock(ByteWriter& out, const std::vector<std::string>& lines);

}  // namespace zorbrix
