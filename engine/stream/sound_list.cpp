/*
 * Reads and writes a list of sound names preceded by seven group base numbers, in an archive form
 * and a loose file form. Both forms share the code for the bases and the line format; they differ
 * in that the archive form stores the names as one long string, while the file form lets them run
 * to the end of the data. The Load functions only find the bytes and hand them to the matching
 * reader.
 */
#include "engine/stream/sound_list.h"

#include <stdexcept>
#include <string_view>

#include "engine/stream/byte_writer.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/mission_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_utils.h"

namespace zorbrix {

namespace {

void readBases(ByteReader& in, SoundList& list) {
    for (std::int32_t& base : list.bases) {
        base = in.I32("group base");
    }
    // One check after the loop covers all seven reads, so a list with incomplete bases never
    // reaches the caller.
    if (in.Failed()) {
        throw DetailedError<EReadError>(kStreamReadErrorMessage, in.Error());
    }
}

// An empty name still adds its CR LF and so reads back as an empty line, which keeps the numbers
// of the names after it.
std::string joinLines(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& n : names) {
        if (n.find_first_of("\r\n") != std::string::npos) {
            throw std::invalid_argument("sound name \"" + n + "\" holds a line break");
        }
        text += n;
        text += "\r\n";
    }
    return text;
}

void writeBases(const SoundList& list, ByteWriter& out) {
    for (std::int32_t base : list.bases) {
        out.I32(base);
    }
}

}  // namespace

std::optional<std::string> SoundList::Name(std::int64_t number) const {
    // The test is made on signed values before the cast; a negative number cast first would become
    // a huge index.
    if (number < 0 || number >= static_cast<std::int64_t>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<std::size_t>(number)];
}

SoundList ReadSoundList(ByteReader& in) {
    SoundList list;
    readBases(in, list);
    const std::string text = in.String("sound names");
    if (in.Failed()) {
        throw DetailedError<EReadError>(kStreamReadErrorMessage, in.Error());
    }
    list.names = SplitTextLines(text);
    return list;
}

SoundList ReadSoundListFile(std::span<const std::uint8_t> data) {
    ByteReader in(data);
    SoundList list;
    readBases(in, list);
    // Asks for exactly what is left, so no names at all is a valid, empty list.
    const auto rest = in.Bytes(in.Remaining());
    list.names = SplitTextLines(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
    return list;
}

std::vector<std::uint8_t> WriteSoundList(const SoundList& list) {
    ByteWriter out;
    writeBases(list, out);
    out.String(joinLines(list.names));
    return out.Take();
}

std::vector<std::uint8_t> WriteSoundListFile(const SoundList& list) {
    ByteWriter out;
    writeBases(list, out);
    const std::string text = joinLines(list.names);
    for (char c : text) {
        out.U8(static_cast<std::uint8_t>(c));
    }
    return out.Take();
}

std::optional<SoundList> LoadSoundList(TGPResource& archive) {
    auto in = archive.ItemReader("Strings", "ListWave");
    // A missing item gives nullopt, but a damaged one throws from ReadSoundList.
    if (!in) {
        return std::nullopt;
    }
    return ReadSoundList(*in);
}

SoundList LoadSoundListFile(const std::string& path) {
    TMissionStream file(path, FileMode::fmOpenRead);
    return ReadSoundListFile(file.Bytes());
}

}  // namespace zorbrix
