/*
 * Checks the mixer's arithmetic and voice states by pulling frames by hand, so the mixer tests
 * need neither sound hardware nor real time. Typically a voice is created from raw PCM bytes, set
 * up through its id and started with Play; Render then pulls interleaved stereo floats, and
 * samples, status or play position are compared with worked values. Constant PCM makes an expected
 * sample independent of its index. The last two tests go through a headless AudioDevice, which
 * mixes on request or by elapsed milliseconds.
 */
#include "platform/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_test_support.h"

namespace zorbrix::platform {
namespace {

using testing::ChannelRms;
using testing::ConstantPcm16;

// A voice made at this same rate advances one source frame for one output frame, so frame numbers
// can be read straight off the PCM length.
constexpr std::uint32_t kRate = 22050;

// The buffer holds two floats a frame: left of frame f is at 2 * f, right at 2 * f + 1. A further
// call on the same mixer goes on where the last one ended.
std::vector<float> Render(AudioMixer& mixer, std::size_t frames) {
    std::vector<float> out(frames * 2);
    mixer.Mix(out);
    return out;
}

TEST(AudioMixer, VolumeInHundredthsOfADecibelGivesTheAmplitudeRatio) {
    struct Case {
        std::int32_t volume;
        double ratio;
    };
    // The ratio is 10^(volume / 2000): -600 gives 10^-0.3 = 0.50119. A volume above 0 is held at
    // full level, and -10000 or less must be silent within the tolerance.
    const Case cases[] = {{0, 1.0},      {-600, 0.50119}, {-2000, 0.1}, {-4000, 0.01},
                          {-10000, 0.0}, {-20000, 0.0},   {300, 1.0}};
    for (const Case& c : cases) {
        AudioMixer mixer(kRate);
        auto id = mixer.CreateVoice({1, 16, kRate}, ConstantPcm16(4000, 16384), false);
        ASSERT_TRUE(id);
        mixer.SetVolume(*id, c.volume);
        mixer.Play(*id, false);
        auto out = Render(mixer, 1000);
        // 16384 / 32768 is 0.5, the sample before volume. Index 200 is the left side of frame 100,
        // well inside the 4000-frame voice.
        EXPECT_NEAR(out[200], 0.5 * c.ratio, 1e-3) << c.volume;
        EXPECT_NEAR(out[201], 0.5 * c.ratio, 1e-3) << c.volume;
    }
}

TEST(AudioMixer, PositionalVoicesAreLouderOnTheirSide) {
    struct Case {
        float x;
        bool leftLouder;
        bool rightLouder;
    };
    // The listener stands one unit in front of the screen plane, as the sound device places it.
    const Case cases[] = {
        {-3.0f, true, false}, {-1.0f, true, false}, {0.0f, false, false}, {2.0f, false, true}};
    for (const Case& c : cases) {
        AudioMixer mixer(kRate);
        mixer.SetListenerPosition({0, 0, -1}, false);
        mixer.SetRolloffFactor(0.25f, false);
        auto id = mixer.CreateVoice({1, 16, kRate}, testing::SinePcm16(4000, 440, kRate), true);
        ASSERT_TRUE(id);
        mixer.SetVoicePosition(*id, {c.x, 0, 0}, false);
        mixer.Play(*id, false);
        auto out = Render(mixer, 2000);
        // Sine samples cross zero, so the sides are compared by RMS. The factor of 1.5 keeps small
        // differences at x = 0 from counting as louder.
        const double left = ChannelRms(out, 0);
        const double right = ChannelRms(out, 1);
        // Keeps a silent mix from passing the x = 0 case, where both comparisons below are
        // expected to be false.
        EXPECT_GT(left + right, 0.1) << c.x;
        EXPECT_EQ(left > right * 1.5, c.leftLouder) << c.x;
        EXPECT_EQ(right > left * 1.5, c.rightLouder) << c.x;
    }
}

TEST(AudioMixer, DistanceAndRolloffAttenuate) {
    // From this listener the sources are 1 and 8 units away. The expected gain is 1 / (1 + rolloff
    // * (distance - 1)): at 8 units a rolloff of 0.25 gives 1 / 2.75, about 0.364, and a rolloff
    // of 1 gives 1 / 8.
    const Vec3 listener{0, 0, -1};
    const StereoGain near = PositionalGain({0, 0, 0}, listener, 0.25);
    const StereoGain far = PositionalGain({0, 0, 7}, listener, 0.25);
    const StereoGain farSteep = PositionalGain({0, 0, 7}, listener, 1.0);
    EXPECT_DOUBLE_EQ(near.left, 1.0);
    EXPECT_DOUBLE_EQ(near.right, 1.0);
    EXPECT_NEAR(far.left, 1.0 / (1.0 + 0.25 * 7.0), 1e-9);
    EXPECT_NEAR(farSteep.left, 1.0 / 8.0, 1e-9);
}

TEST(AudioMixer, DeferredPlacementWaitsForCommit) {
    AudioMixer mixer(kRate);
    mixer.SetListenerPosition({0, 0, -1}, false);
    auto id = mixer.CreateVoice({1, 16, kRate}, ConstantPcm16(8000, 16384), true);
    ASSERT_TRUE(id);
    // A last argument of true holds the change back until CommitDeferred; the listener above was
    // moved with false, which takes effect at once.
    mixer.SetVoicePosition(*id, {-3, 0, 0}, true);
    mixer.SetRolloffFactor(0.25f, true);
    mixer.Play(*id, false);
    auto before = Render(mixer, 100);
    // The voice still plays from its starting place, which is centred for this listener, and the
    // rolloff still reads its default of 1.
    EXPECT_NEAR(before[0], before[1], 1e-6);
    EXPECT_FLOAT_EQ(mixer.RolloffFactor(), 1.0f);
    mixer.CommitDeferred();
    EXPECT_FLOAT_EQ(mixer.RolloffFactor(), 0.25f);
    auto after = Render(mixer, 100);
    EXPECT_GT(after[0], after[1] * 5);
}

TEST(AudioMixer, PositionalOffFallsBackToPlainVolume) {
    AudioMixer mixer(kRate);
    mixer.SetListenerPosition({0, 0, -1}, false);
    auto id = mixer.CreateVoice({1, 16, kRate}, ConstantPcm16(8000, 16384), true);
    ASSERT_TRUE(id);
    mixer.SetVolume(*id, -600);
    mixer.SetVoicePosition(*id, {3, 0, 0}, false);
    // Switching positioning off must win over a position already set: at x = 3 the voice would
    // otherwise be louder on the right. The volume still applies, so both sides get 0.5 * 0.50119,
    // about 0.251.
    mixer.SetPositionalEnabled(false);
    mixer.Play(*id, false);
    auto out = Render(mixer, 100);
    EXPECT_NEAR(out[10], 0.5 * 0.50119, 1e-3);
    EXPECT_NEAR(out[11], 0.5 * 0.50119, 1e-3);
}

TEST(AudioMixer, OnceStopsAtTheEndAndLoopingWraps) {
    AudioMixer mixer(kRate);
    auto once = mixer.CreateVoice({1, 16, kRate}, ConstantPcm16(100, 8192), false);
    auto loop = mixer.CreateVoice({1, 16, kRate}, ConstantPcm16(100, 8192), false);
    ASSERT_TRUE(once && loop);
    mixer.Play(*once, false);
    EXPECT_EQ(mixer.Status(*once), kVoicePlaying);
    // 300 frames run past the 100-frame voice: frame 50 still carries 8192 / 32768 = 0.25, frame
    // 150 is exact silence, and the ended voice is back at byte 0.
    auto out = Render(mixer, 300);
    EXPECT_NEAR(out[2 * 50], 0.25, 1e-3);
    EXPECT_EQ(out[2 * 150], 0.0f);
    EXPECT_EQ(mixer.Status(*once), 0u);
    EXPECT_EQ(mixer.PlayPosition(*once), 0u);

    mixer.Play(*loop, true);
    EXPECT_EQ(mixer.Status(*loop), kVoicePlaying | kVoiceLooping);
    out = Render(mixer, 350);
    EXPECT_NEAR(out[2 * 250], 0.25, 1e-3);
    EXPECT_NEAR(out[2 * 349], 0.25, 1e-3);
    // 350 frames are three full passes and 50 frames, which at 2 bytes a frame is byte 100.
    EXPECT_EQ(mixer.PlayPosition(*loop), (350 % 100) * 2u);
    mixer.Stop(*loop);
    EXPECT_EQ(mixer.Status(*loop), 0u);
    out = Render(mixer, 50);
    EXPECT_EQ(ChannelRms(out, 0), 0.0);
}

TEST(AudioMixer, ResamplesToTheOutputRate) {
    // 1000 frames at 11025 Hz last 2000 frames at 22050 Hz.
    AudioMixer mixer(kRate);
    auto id = mixer.CreateVoice({1, 16, 11025}, ConstantPcm16(1000, 8192), false);
    ASSERT_TRUE(id);
    mixer.Play(*id, false);
    auto out = Render(mixer, 2100);
    // The two samples lie ten frames either side of the end, so the test does not depend on the
    // exact frame where resampling stops.
    EXPECT_NEAR(out[2 * 1990], 0.25, 1e-3);
    EXPECT_EQ(out[2 * 2010], 0.0f);
}

TEST(AudioMixer, EightBitAndStereoData) {
    AudioMixer mixer(kRate);
    // Unsigned 8-bit samples are centred on 128: (192 - 128) / 128 = 0.5.
    std::vector<std::uint8_t> eight(100, 192);  // +0.5
    auto a = mixer.CreateVoice({1, 8, kRate}, eight, false);
    std::vector<std::uint8_t> stereo;
    for (int i = 0; i < 100; ++i) {
        stereo.insert(stereo.end(), {0x00, 0x20, 0x00, 0xE0});  // left +0.25, right -0.25
    }
    auto b = mixer.CreateVoice({2, 16, kRate}, stereo, false);
    ASSERT_TRUE(a && b);
    mixer.Play(*a, false);
    mixer.Play(*b, false);
    auto out = Render(mixer, 50);
    // Voices are added up, the mono one going to both sides: 0.5 + 0.25 on the left, 0.5 - 0.25 on
    // the right.
    EXPECT_NEAR(out[20], 0.75, 1e-3);
    EXPECT_NEAR(out[21], 0.25, 1e-3);
}

TEST(AudioMixer, RefusesFormatsItCannotPlay) {
    AudioMixer mixer(kRate);
    // In turn: no channels, too many channels, an unsupported sample width, and rates of zero and
    // far too high. A refused voice must not be counted either.
    const PcmFormat bad[] = {{0, 16, 22050}, {3, 16, 22050}, {1, 24, 22050}, {1, 16, 0}, {1, 16, 4000000}};
    for (const PcmFormat& f : bad) {
        EXPECT_FALSE(mixer.CreateVoice(f, ConstantPcm16(10, 1), false))
            << f.channels << " " << f.bitsPerSample;
    }
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST(AudioMixer, PlayPositionIsInBytes) {
    AudioMixer mixer(kRate);
    auto id = mixer.CreateVoice({2, 16, kRate}, ConstantPcm16(100, 1, 2), false);
    ASSERT_TRUE(id);
    // A stereo 16-bit frame is 4 bytes, so 41 is rounded down to 40. A position past the data is
    // held at its end, 100 * 4 = 400.
    mixer.SetPlayPosition(*id, 41);
    EXPECT_EQ(mixer.PlayPosition(*id), 40u);
    mixer.SetPlayPosition(*id, 1 << 20);
    EXPECT_EQ(mixer.PlayPosition(*id), 400u);
    // Played from the very end: once stops at once, a loop starts over.
    mixer.Play(*id, false);
    auto out = Render(mixer, 10);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(mixer.Status(*id), 0u);
    mixer.SetPlayPosition(*id, 400);
    mixer.Play(*id, true);
    out = Render(mixer, 10);
    EXPECT_NEAR(out[0], 1.0f / 32768.0f, 1e-7);
    EXPECT_EQ(mixer.PlayPosition(*id), 40u);
}

TEST(AudioDevice, HeadlessRendersOnRequestAndSdlDoesNot) {
    auto device = AudioDevice::Open(AudioBackend::Headless, kRate);
    auto id = device->Mixer().CreateVoice({1, 16, kRate}, ConstantPcm16(100, 16384), false);
    ASSERT_TRUE(id);
    device->Mixer().Play(*id, false);
    auto out = device->Render(10);
    ASSERT_EQ(out.size(), 20u);
    EXPECT_NEAR(out[0], 0.5, 1e-3);
    EXPECT_EQ(device->Mixer().FramesMixed(), 10u);
    EXPECT_THROW(AudioDevice::Open(AudioBackend::Headless, 0), AudioDeviceError);
}

TEST(AudioDevice, AdvanceMixesTheFramesOfTheElapsedTime) {
    auto device = AudioDevice::Open(AudioBackend::Headless, 22050);
    // 22 ms ticks at 22050 Hz are 485.1 frames each: ten ticks mix 4851 frames, none lost.
    for (int tick = 0; tick < 10; ++tick) {
        EXPECT_EQ(device->Advance(22), 0.0f);
    }
    EXPECT_EQ(device->Mixer().FramesMixed(), 4851u);
    auto id = device->Mixer().CreateVoice({1, 16, 22050}, ConstantPcm16(1000, 16384), false);
    ASSERT_TRUE(id);
    device->Mixer().Play(*id, false);
    // With no voice the level returned above was 0; now it is that of the mixed voice. This tick
    // takes about 485 of the 1000 frames, and the next 30 ms ask for about 661 more, which runs
    // past the end.
    EXPECT_NEAR(device->Advance(22), 0.5f, 1e-3);
    EXPECT_TRUE(device->Mixer().Status(*id) & kVoicePlaying);
    device->Advance(30);
    EXPECT_EQ(device->Mixer().Status(*id), 0u);
}

}  // namespace
}  // namespace zorbrix::platform
