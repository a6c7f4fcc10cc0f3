/*
 * Runs a kernel over a headless audio output and judges its sound by the rendered samples and the
 * state of the wave registry. A request goes from the rules' command line into a queue, the
 * kernel's Tick plays it and commits its placement, and Render then yields the samples whose level
 * per channel is measured. The fixture shares one output, one content archive and one kernel
 * within a test, and the archive has to outlive the kernel, which is given only a raw pointer to
 * it. Two further tests build their own kernel, one without an output and one for queued MIDI
 * music.
 */
#include "sound/kernel_sound.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_object.h"
#include "engine/rules/kernel_rules.h"
#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "platform/audio/audio_test_support.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/audio/test_midi_writer.h"
#include "platform/video/timer_environment.h"
#include "sound/wave_builder.h"

namespace zorbrix {
namespace {

using testing::ChannelRms;

constexpr std::uint32_t kRate = 22050;
// The paddle's class: its waves are numbered from the first base.
constexpr std::int32_t kPaddle = 1;
constexpr std::int32_t kBase = 10;
// What the idle synthesizer on the same output leaves.
constexpr double kSilence = 1e-4;

// At 4000 frames the tone outlasts one Render of 2000, and two such renders use it up exactly.
// Tests that compare a render before and after a tick depend on this length.
std::vector<std::uint8_t> Tone() {
    return testing::WaveBuilder::Pcm16(testing::SinePcm16(4000, 440, kRate), kRate);
}

// An archive with "Wav" items for the given final numbers and, optionally, the sound list
// (lines "snd0" .. "snd39", every group based at 10).
std::unique_ptr<TGPResource> Archive(const std::string& name, const std::vector<int>& waves, bool withList) {
    ArchiveBuilder b;
    if (withList) {
        SoundList list;
        list.bases.fill(kBase);
        for (int k = 0; k < 40; ++k) {
            list.names.push_back("snd" + std::to_string(k));
        }
        b.AddItem("Strings", "ListWave", WriteSoundList(list));
    }
    // The section is added by itself so that it exists even when the list of waves is empty, as in
    // the music test.
    b.AddSection("Wav");
    for (int k : waves) {
        b.AddItem("Wav", "snd" + std::to_string(k), Tone());
    }
    return std::make_unique<TGPResource>(name, b.Build());
}

// A kernel made as the game makes it, over the headless output.
class KernelSound : public ::testing::Test {
protected:
    void SetUp() override { Make(platform::AudioDevice::Open(platform::AudioBackend::Headless, kRate)); }
    // The nation lists the object by raw pointer, so it is taken off the list before it is
    // destroyed. The object goes before the kernel because it was built on a nation that belongs
    // to the kernel.
    void TearDown() override {
        if (object_) {
            object_->Nation()->Objects().Remove(object_.get());
        }
        object_.reset();
        kernel_.reset();
    }

    void Make(std::shared_ptr<platform::AudioDevice> output) {
        output_ = output;
        content_ = Archive("Content.bif", {kBase, kBase + 1}, true);
        TKernelDevices devices;
        // The sound device is handed over inside the kernel's devices, before construction, while
        // InstallKernelSound needs a finished kernel. Both get the same output, so what the kernel
        // plays is what Render returns.
        devices.SoundDevice = MakeKernelSoundDevice(output);
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel_ = std::make_unique<TGPKernel>(std::move(devices));
        kernel_->SetContentArchive(content_.get());
        InstallKernelSound(*kernel_, output);
    }

    // A paddle of the kernel's first nation (it needs no class data to make sounds).
    TGPObject& Paddle() {
        // Call this once per test: a second call would destroy the first object while the nation
        // still lists it.
        TGPNation& nation = kernel_->NationByKey(1);
        object_ = std::make_unique<TGPObject>(nation, kPaddle);
        nation.Objects().AddUnique(object_.get());
        return *object_;
    }
    // The cast holds only after InstallKernelSound has put its own request handler into the
    // kernel.
    KernelSoundRequests& Requests() { return static_cast<KernelSoundRequests&>(*kernel_->SoundRequests); }
    std::vector<float> Render() { return output_->Render(2000); }

    std::shared_ptr<platform::AudioDevice> output_;
    std::unique_ptr<TGPResource> content_;
    std::unique_ptr<TGPKernel> kernel_;
    std::unique_ptr<TGPObject> object_;
};

TEST_F(KernelSound, AQueuedRequestPlaysAtTheEndOfTheTickWhereItsSourceIs) {
    TGPObject& paddle = Paddle();
    // Wave 0 plus the paddle's base 10 gives number 10, which the archive holds. The x of 100 lies
    // to the left, so channel 0 must come out louder. Nothing may be heard until the tick works
    // off the queue.
    RulesOf(*kernel_).CommandLine().AddSound(0, &paddle, 100, 300, 1, 0, 1);
    EXPECT_LT(ChannelRms(Render(), 0), kSilence);
    kernel_->Tick();
    TWaveCollectionItem* item = Requests().Waves().FindWave(std::to_string(kBase));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_EQ(paddle.LoopSound, nullptr);  // played once
    const auto out = Render();
    EXPECT_GT(ChannelRms(out, 0), 0.01);
    EXPECT_GT(ChannelRms(out, 0), 3 * ChannelRms(out, 1));
}

TEST_F(KernelSound, TheTickCommitsTheDeferredPlacement) {
    SoundServices services = Requests().Services(*kernel_);
    // Without a source the final number is the wave number itself.
    PlaySoundRequest(services, TSoundRequest{kBase, 100, 300, 0, 1}, nullptr);
    auto before = Render();
    EXPECT_FALSE(ChannelRms(before, 0) > 3 * ChannelRms(before, 1));
    kernel_->Tick();
    auto after = Render();
    EXPECT_GT(ChannelRms(after, 0), 3 * ChannelRms(after, 1));
}

TEST_F(KernelSound, ALoopBecomesTheObjectsLoopSoundUntilTheSoundsAreReleased) {
    TGPObject& paddle = Paddle();
    // Wave 1 plus base 10 is number 11, the second wave in the archive.
    RulesOf(*kernel_).CommandLine().AddSound(1, &paddle, 400, 300, 1, 1, 1);
    kernel_->Tick();
    TWaveCollectionItem* hum = Requests().Waves().FindWave(std::to_string(kBase + 1));
    ASSERT_NE(hum, nullptr);
    EXPECT_EQ(paddle.LoopSound, hum);
    EXPECT_TRUE(hum->IsLooping());

    kernel_->SoundRequests->ReleaseSounds();
    // The object's pointer has to be cleared along with the registry, or it would point at a wave
    // that is gone.
    EXPECT_EQ(paddle.LoopSound, nullptr);
    EXPECT_EQ(Requests().Waves().Count(), 0u);
    // This block is thrown away, and the silence is measured on the one after it.
    Render();
    EXPECT_LT(ChannelRms(Render(), 0), kSilence);

    // Waves load again on their next use.
    RulesOf(*kernel_).CommandLine().AddSound(1, &paddle, 400, 300, 1, 1, 1);
    kernel_->Tick();
    EXPECT_NE(paddle.LoopSound, nullptr);
    EXPECT_GT(ChannelRms(Render(), 0), 0.01);
}

TEST_F(KernelSound, ReleasingTheLevelFreesEveryWave) {
    // There is no source to supply a base, so the final number 11 is passed as it is. The wave
    // loops, so the silence at the end shows that it was released and did not just run out.
    RulesOf(*kernel_).CommandLine().AddSound(kBase + 1, nullptr, 400, 300, 1, 1, 1);
    kernel_->Tick();
    ASSERT_EQ(Requests().Waves().Count(), 1u);
    kernel_->ReleaseLevel();
    EXPECT_EQ(Requests().Waves().Count(), 0u);
    EXPECT_LT(ChannelRms(Render(), 0), kSilence);
}

TEST_F(KernelSound, ACarrionSourceStartsNoLoop) {
    TGPObject& paddle = Paddle();
    paddle.Carrion = true;
    // The same request starts a loop for a live paddle, so the silence here comes from the Carrion
    // flag alone.
    RulesOf(*kernel_).CommandLine().AddSound(1, &paddle, 400, 300, 1, 1, 1);
    kernel_->Tick();
    EXPECT_EQ(paddle.LoopSound, nullptr);
    EXPECT_LT(ChannelRms(Render(), 0), kSilence);
}

TEST_F(KernelSound, TheLevelPackServesTheWavesWhileItIsOpen) {
    // The pack has number 12, which the content archive has not.
    kernel_->SetLevelArchive(Archive("Pack.ig", {kBase + 2}, false));
    TGPObject& paddle = Paddle();
    RulesOf(*kernel_).CommandLine().AddSound(2, &paddle, 400, 300, 1, 0, 1);
    kernel_->Tick();
    EXPECT_NE(Requests().Waves().FindWave(std::to_string(kBase + 2)), nullptr);
    EXPECT_GT(ChannelRms(Render(), 0), 0.01);
}

TEST(KernelSoundAbsent, WithoutAnOutputTheGameIsSilent) {
    auto content = Archive("Content.bif", {kBase}, true);
    TKernelDevices devices;
    devices.SoundDevice = MakeKernelSoundDevice(nullptr);
    EXPECT_EQ(devices.SoundDevice, nullptr);
    devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    TGPKernel kernel(std::move(devices));
    kernel.SetContentArchive(content.get());
    InstallKernelSound(kernel, nullptr);
    EXPECT_FALSE(kernel.SoundState().SoundPresent);
    EXPECT_FALSE(kernel.SoundState().MidiPresent);
    // A request may still be queued without a device, and the tick must get through it without
    // throwing.
    RulesOf(kernel).CommandLine().AddSound(0, nullptr, 100, 300, 1, 0, 1);
    EXPECT_NO_THROW(kernel.Tick());
    EXPECT_FALSE(kernel.PlayMusicFile("menu.mid", true, 0));
}

TEST(KernelMusic, PlayMusicFileQueuesABareNameOfTheMusicFolder) {
    if (platform::FindGeneralMidiSoundFont().empty()) {
        GTEST_SKIP() << "no General MIDI soundfont installed";
    }
    const auto folder = std::filesystem::path(::testing::TempDir()) / "zorbrix_kernel_music";
    std::filesystem::create_directories(folder / "MIDI");
    const auto tune = testing::MidiWriter::Tune(960, 240, 60);
    const std::string path = (folder / "MIDI" / "menu.mid").string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the player opens it.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(tune.data()), static_cast<std::streamsize>(tune.size()));

    auto output = platform::AudioDevice::Open(platform::AudioBackend::Headless, kRate);
    auto content = Archive("Content.bif", {}, true);
    TKernelDevices devices;
    devices.SoundDevice = MakeKernelSoundDevice(output);
    devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
    TGPKernel kernel(std::move(devices));
    kernel.SetContentArchive(content.get());
    kernel.SetResourceDir(folder.string() + "/");
    InstallKernelSound(kernel, output);
    ASSERT_TRUE(kernel.SoundState().MidiPresent);
    auto& midi = static_cast<KernelMusicPlayer*>(kernel.Music())->Midi();
    midi.SetEnabled(true);  // the music option is on
    kernel.SetMusicAutoPlay(true);

    // The tune really exists, and "../MIDI/menu.mid" would lead to it from the music folder, so
    // the refusal is about the form of the name and not a missing file. The length 13 keeps the
    // zero byte and the ".txt" after it; without it the string would end at "menu.mid" and be
    // accepted.
    for (const std::string& refused :
         {std::string("../MIDI/menu.mid"), std::string("MIDI/menu.mid"), std::string("/tmp/menu.mid"),
          std::string(), std::string("menu.mid\0.txt", 13)}) {
        EXPECT_FALSE(kernel.PlayMusicFile(refused, true, 0)) << refused;
    }
    EXPECT_TRUE(midi.Queue.empty());

    ASSERT_TRUE(kernel.PlayMusicFile("menu.mid", true, 0));
    ASSERT_EQ(midi.Queue.size(), 1u);
    EXPECT_EQ(midi.Queue[0].FileName, path);
    // PlayMusicFile only puts the path in the queue; this call makes the player take it up.
    kernel.ContinueMusic();
    EXPECT_EQ(midi.FileName(), path);
    EXPECT_EQ(midi.Status(), 2);
    EXPECT_GT(ChannelRms(output->Render(kRate / 2), 0), 0.001);

    kernel.CreateMusic(nullptr);  // the player closes while the output still exists
    // With an error code the removal reports a failure without throwing, so leftover files do not
    // fail the test.
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
}

}  // namespace
}  // namespace zorbrix
