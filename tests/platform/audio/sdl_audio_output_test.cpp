#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_test_support.h"

namespace zorbrix::platform {
namespace {

// Runs on SDL's dummy driver in the test environment: the callback thread mixes on its own while
// this thread changes voices, which must be safe.
TEST(SdlAudioOutput, CallbackThreadMixesWhileTheGameChangesVoices) {
    std::shared_ptr<AudioDevice> device;
    try {
        device = AudioDevice::Open(AudioBackend::Sdl);
    } catch (const AudioDeviceError& e) {
        GTEST_SKIP() << e.what();
    }
    EXPECT_THROW(device->Render(1), AudioDeviceError);
    AudioMixer& mixer = device->Mixer();
    for (int round = 0; round < 200 && mixer.FramesMixed() < 20000; ++round) {
        auto id = mixer.CreateVoice({1, 16, 22050}, testing::ConstantPcm16(500, 1000), round % 2 == 0);
        ASSERT_TRUE(id);
        mixer.SetVoicePosition(*id, {static_cast<float>(round % 7) - 3.0f, 0, 0}, true);
        mixer.Play(*id, round % 3 == 0);
        mixer.CommitDeferred();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mixer.DestroyVoice(*id);
    }
    EXPECT_GT(mixer.FramesMixed(), 0u);
}

}  // namespace
}  // namespace zorbrix::platform
