/*
 * Tests both stored forms of a sound list, in which seven 32-bit base numbers come before the
 * names. The archive form puts a length in front of the name text, while the file form has none
 * and may end right after the bases. Hand-built bytes add mixed line ends and wrong lengths.
 */
#include <gtest/gtest.h>

#include "engine/stream/byte_writer.h"
#include "engine/stream/sound_list.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {
namespace {

using Bytes = std::vector<std::uint8_t>;

SoundList sample() {
    SoundList l;
    l.bases = {0, 10, 20, 30, 40, 50, 60};
    l.names = {"Click", "", "Bounce", "Boom"};
    return l;
}

// The length is passed apart from the text so that the two can disagree. The bases are 0, 3 and so
// on up to 18.
Bytes archiveForm(std::string_view text, std::int32_t length) {
    ByteWriter w;
    for (int i = 0; i < 7; ++i) {
        w.I32(i * 3);
    }
    w.I32(length);
    for (char c : text) {
        w.U8(static_cast<std::uint8_t>(c));
    }
    return w.Take();
}

TEST(SoundList, ArchiveAndFileFormsRoundTrip) {
    const Bytes stored = WriteSoundList(sample());
    ByteReader in(stored);
    EXPECT_EQ(ReadSoundList(in), sample());
    EXPECT_EQ(in.Remaining(), 0u);
    EXPECT_EQ(ReadSoundListFile(WriteSoundListFile(sample())), sample());
    EXPECT_EQ(sample().Name(2), "Bounce");
    EXPECT_EQ(sample().Name(4), std::nullopt);
    EXPECT_EQ(sample().Name(-1), std::nullopt);
}

TEST(SoundList, LinesEndAtCrLfCrOrLf) {
    const std::string text = "a\r\nb\nc\rd";
    const Bytes stored = archiveForm(text, static_cast<std::int32_t>(text.size()));
    ByteReader in(stored);
    const SoundList l = ReadSoundList(in);
    EXPECT_EQ(l.bases[6], 18);
    // CR LF counts as one line end; taken as two, it would put an empty name between "a" and "b".
    EXPECT_EQ(l.names, (std::vector<std::string>{"a", "b", "c", "d"}));
    const Bytes none = archiveForm("", 0);
    ByteReader empty(none);
    EXPECT_TRUE(ReadSoundList(empty).names.empty());
}

TEST(SoundList, BadInputIsAReadError) {
    struct Case {
        const char* what;
        Bytes bytes;
    };
    const Case cases[] = {
        {"empty", {}},
        {"bases cut short", Bytes(27, 0)},
        {"no name string", Bytes(28, 0)},
        {"negative length", archiveForm("ab", -1)},
        {"length past the end", archiveForm("ab", 3)},
        {"huge length", archiveForm("ab", 0x7FFFFFFF)},
    };
    for (const Case& c : cases) {
        ByteReader in(c.bytes);
        EXPECT_THROW(ReadSoundList(in), EReadError) << c.what;
    }
    EXPECT_THROW(ReadSoundListFile(Bytes(27, 0)), EReadError);
    // 28 bytes are just the seven bases, which is a complete file; the archive form still needs
    // its length there.
    EXPECT_TRUE(ReadSoundListFile(Bytes(28, 0)).names.empty());
}

TEST(SoundList, WriterRefusesNamesWithLineBreaks) {
    SoundList l;
    // Names are stored as lines, so a break inside one would read back as two names.
    l.names = {"a\nb"};
    EXPECT_THROW(WriteSoundList(l), std::invalid_argument);
    l.names = {"a\r"};
    EXPECT_THROW(WriteSoundListFile(l), std::invalid_argument);
}

}  // namespace
}  // namespace zorbrix
