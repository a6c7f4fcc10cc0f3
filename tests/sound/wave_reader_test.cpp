/*
 * Feeds built wave files to the wave reader and checks the format, the data bounds and the error
 * code it reports. Read walks the chunks of a caller's ByteReader and remembers where the samples
 * lie; ReadData then hands them out piece by piece. It returns the byte count, 0 once the samples
 * are used up and -1 when no wave was opened. The last tests pin down positions at the edge: the
 * end of the file and the 2048 limit of the chunk walk.
 */
#include "sound/wave_reader.h"

#include <gtest/gtest.h>

#include "platform/audio/audio_test_support.h"
#include "sound/wave_builder.h"

namespace zorbrix {
namespace {

using testing::WaveBuilder;

TEST(WaveReader, ReadsPcmAndItsData) {
    auto samples = zorbrix::testing::ConstantPcm16(100, 1234, 2);
    // The LIST chunk stands before the format so that the walk has to skip an unknown chunk.
    auto file = WaveBuilder().Chunk("LIST", {1, 2, 3, 4}).Format(1, 2, 11025, 16).Data(samples).Build();
    ByteReader in(file);
    TWaveReader wave;
    ASSERT_TRUE(wave.Read(&in));
    EXPECT_EQ(wave.Error, kWaveOk);
    EXPECT_EQ(wave.Format.Channels, 2);
    EXPECT_EQ(wave.Format.SamplesPerSec, 11025u);
    EXPECT_EQ(wave.Format.BitsPerSample, 16);
    // 100 frames of two 16-bit channels are 100 * 4 = 400 bytes, and SampleCount counts frames,
    // not single values.
    EXPECT_EQ(wave.DataSize, 400u);
    EXPECT_EQ(wave.SampleCount, 100);
    std::vector<std::uint8_t> out(1000);
    // The buffer is larger than the data, so the read is cut to the 400 bytes that are left.
    EXPECT_EQ(wave.ReadData(out), 400);
    EXPECT_EQ(out[0], samples[0]);
    EXPECT_EQ(out[399], samples[399]);
    EXPECT_EQ(wave.ReadData(out), 0);
}

TEST(WaveReader, BadInput) {
    const auto pcm = zorbrix::testing::ConstantPcm16(10, 5);
    auto good = WaveBuilder::Pcm16(pcm);
    auto cut = [&](std::size_t n) { return std::vector<std::uint8_t>(good.begin(), good.begin() + n); };
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        std::uint8_t error;
    };
    // Rows with kWaveOk are files where the walk ends without a usable format and data pair; Read
    // still returns false, so callers must test its result and not only Error. Samples start at 12
    // + 8 + 16 + 8 = 44, and adding 0xFFFFFFF0 to that in 32 bits would wrap to 28, which a
    // careless bounds check would accept. The zero channels row passes its own average rate
    // because the derived one would be 0 too.
    const std::vector<Case> cases = {
        {"empty", {}, kWaveNoStream},
        {"cut in the RIFF header", cut(6), kWaveNoRiff},
        {"not RIFF", WaveBuilder().Format(1, 1, 22050, 16).Data(pcm).Build("RIFX"), kWaveNoRiff},
        {"not WAVE", WaveBuilder().Format(1, 1, 22050, 16).Data(pcm).Build("RIFF", "AVI "), kWaveNoWave},
        {"cut after WAVE: no format", cut(12), kWaveOk},
        {"data before fmt", WaveBuilder().Data(pcm).Format(1, 1, 22050, 16).Build(), kWaveOk},
        {"no fmt", WaveBuilder().Data(pcm).Build(), kWaveOk},
        {"IMA ADPCM", WaveBuilder().Format(2, 1, 22050, 4).Chunk("fact", {10, 0, 0, 0}).Data(pcm).Build(),
         kWaveAdpcm},
        {"float samples", WaveBuilder().Format(3, 1, 22050, 32).Data(pcm).Build(), kWaveUnknownFormat},
        {"data past the end",
         WaveBuilder().Format(1, 1, 22050, 16).RawChunk("data", 0xFFFFFFF0u, pcm).Build(), kWaveDataPastEnd},
        {"data one byte past the end",
         WaveBuilder()
             .Format(1, 1, 22050, 16)
             .RawChunk("data", static_cast<std::uint32_t>(pcm.size() + 1), pcm)
             .Build(),
         kWaveDataPastEnd},
        {"zero channels", WaveBuilder().Format(1, 0, 22050, 16, 44100).Data(pcm).Build(), kWaveBadPcm},
        {"zero rate", WaveBuilder().Format(1, 1, 0, 16).Data(pcm).Build(), kWaveBadPcm},
        {"average rate below the sample rate", WaveBuilder().Format(1, 1, 22050, 16, 100).Data(pcm).Build(),
         kWaveBadPcm},
        {"fmt past the end", WaveBuilder().RawChunk("fmt ", 0x7FFFFFFF, {1, 0, 1, 0}).Build(), kWaveOk},
        {"short fmt", WaveBuilder().Chunk("fmt ", {1, 0}).Data(pcm).Build(), kWaveBadPcm},
    };
    for (const Case& c : cases) {
        // A new reader for each row keeps the error and stream of one case from leaking into the
        // next.
        ByteReader in(c.bytes);
        TWaveReader wave;
        EXPECT_FALSE(wave.Read(&in)) << c.what;
        EXPECT_EQ(wave.Error, c.error) << c.what;
        EXPECT_EQ(wave.Stream, nullptr) << c.what;
        std::uint8_t byte[1];
        EXPECT_EQ(wave.ReadData(byte), -1) << c.what;
    }
    TWaveReader none;
    EXPECT_FALSE(none.Read(nullptr));
    EXPECT_EQ(none.Error, kWaveNoStream);
}

TEST(WaveReader, DataEndingTheFile) {
    // An empty data chunk whose header ends the file leaves exactly 8 bytes for the chunk walk.
    auto empty = WaveBuilder().Format(1, 1, 22050, 16).Data({}).Build();
    ByteReader in(empty);
    TWaveReader wave;
    ASSERT_TRUE(wave.Read(&in));
    EXPECT_EQ(wave.DataSize, 0u);
    // With no samples the data offset equals the file size, which must count as a valid position.
    EXPECT_EQ(wave.DataOffset, empty.size());
    std::vector<std::uint8_t> out(16);
    EXPECT_EQ(wave.ReadData(out), 0);
    EXPECT_TRUE(in.Ok());

    // Samples that end the file: the last read seeks to exactly the end and still succeeds.
    auto full = WaveBuilder().Format(1, 1, 22050, 16).Data({1, 2, 3, 4}).Build();
    ByteReader in2(full);
    // The same reader is opened on a second stream, so Read must replace the position and size
    // left by the first.
    ASSERT_TRUE(wave.Read(&in2));
    EXPECT_EQ(wave.ReadData(std::span<std::uint8_t>(out).first(4)), 4);
    EXPECT_EQ(wave.ReadData(out), 0);
    EXPECT_TRUE(in2.Ok());
}

TEST(ByteReader, SeekToTheEndLeavesNothingAndStaysGood) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ByteReader in(bytes);
    in.Seek(bytes.size());
    EXPECT_TRUE(in.Ok());
    EXPECT_EQ(in.Remaining(), 0u);
    // The end itself is a valid position; one byte further sets the failed state.
    in.Seek(bytes.size() + 1);
    EXPECT_TRUE(in.Failed());
}

TEST(WaveReader, StreamStaysUsableAfterAFailure) {
    auto file = WaveBuilder().Format(2, 1, 22050, 4).Data({1, 2, 3, 4}).Build();
    // These two bytes lie behind the built file, so reading them shows that the caller can carry
    // on after the rejected wave.
    file.insert(file.end(), {0xAA, 0xBB});
    ByteReader in(file);
    TWaveReader wave;
    EXPECT_FALSE(wave.Read(&in));
    EXPECT_TRUE(in.Ok());
    in.Seek(file.size() - 2);
    EXPECT_EQ(in.U8(), 0xAA);
}

TEST(WaveReader, ChunkWalkGivesUpAtPosition2048) {
    // Junk ending exactly at 2048 hides a data chunk behind it.
    const std::size_t junk = 2048 - 12 - 8;
    auto hidden = WaveBuilder()
                      .Chunk("JUNK", std::vector<std::uint8_t>(junk))
                      .Format(1, 1, 22050, 16)
                      .Data({1, 2})
                      .Build();
    ByteReader in(hidden);
    TWaveReader wave;
    EXPECT_FALSE(wave.Read(&in));
    // Two more bytes move the format chunk to 2050 and the file is read, so the walk stops on the
    // exact position and not on everything beyond it.
    auto shown = WaveBuilder()
                     .Chunk("JUNK", std::vector<std::uint8_t>(junk + 2))
                     .Format(1, 1, 22050, 16)
                     .Data({1, 2})
                     .Build();
    ByteReader in2(shown);
    EXPECT_TRUE(wave.Read(&in2));
}

}  // namespace
}  // namespace zorbrix
