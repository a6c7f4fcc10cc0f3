/*
 * Tests how a sound request becomes an audible wave. PlaySoundRequest takes a wave number, adds
 * the base for the class of its source, and has the registry find or load the item with that final
 * number; it then starts, loops or stops it and sets its place. The services struct ties together
 * the device, the state flags, the registry, the archives and a clock, and tests change these
 * fields to reach one branch at a time. Placement is deferred, so a test that compares channels
 * calls CommitSettings before it renders.
 */
#include "sound/sound_requests.h"

#include <gtest/gtest.h>

#include "engine/stream/archive_builder.h"
#include "engine/stream/resource.h"
#include "engine/stream/sound_list.h"
#include "engine/stream/stream_errors.h"
#include "platform/audio/audio_test_support.h"
#include "sound/direct_sound.h"
#include "sound/register_sound.h"
#include "sound/sound_test_support.h"
#include "sound/wave_builder.h"

namespace zorbrix {
namespace {

using testing::ChannelRms;
using testing::WaveBuilder;

// The bases lie ten apart, so the final number shows which group was used: class 200 is in group 6
// and starts at 70.
constexpr std::array<std::int32_t, 7> kBases = {10, 20, 30, 40, 50, 60, 70};

std::vector<std::uint8_t> Tone(std::size_t frames = 2000) {
    return WaveBuilder::Pcm16(testing::SinePcm16(frames, 440, testing::kTestRate), testing::kTestRate);
}

// An archive with the sound list (lines "snd0" .. "snd79") and "Wav" items for the numbers
// given.
std::unique_ptr<TGPResource> SoundArchive(const std::vector<int>& waves, bool withList = true) {
    ArchiveBuilder b;
    if (withList) {
        SoundList list;
        list.bases = kBases;
        for (int k = 0; k < 80; ++k) {
            list.names.push_back("snd" + std::to_string(k));
        }
        b.AddItem("Strings", "ListWave", WriteSoundList(list));
    }
    b.AddSection("Wav");
    for (int k : waves) {
        b.AddItem("Wav", "snd" + std::to_string(k), Tone());
    }
    // This item has a line in the sound list and can be found, but its four bytes are not a wave.
    // It stands for data that fails to decode.
    b.AddItem("Wav", "snd79", std::vector<std::uint8_t>{'n', 'o', 'p', 'e'});
    return std::make_unique<TGPResource>("sounds.bif", b.Build());
}

class SoundRequests : public ::testing::Test {
protected:
    void SetUp() override {
        device_ = testing::HeadlessSoundDevice();
        archive_ = SoundArchive({0, 5, 12, 21, 70, 71});
        waves_ = std::make_unique<TDXRegisterSound>(device_.get());
        // The list has to be loaded before the first request, because the registry turns numbers
        // into item names with it.
        waves_->LoadSoundList(*archive_);
        state_.SoundPresent = true;
        kernel_.Device = device_.get();
        kernel_.State = &state_;
        kernel_.Waves = waves_.get();
        kernel_.MainArchive = archive_.get();
        // The clock reads a member that stays at 1000 unless a test moves it, so a request
        // normally takes 0 ms and never counts as slow.
        kernel_.TickCount = [this] { return clock_; };
    }

    void Request(std::int16_t wave, const SoundSource* source, std::uint8_t loop = 0, std::uint8_t play = 1,
                 std::int16_t x = 400, std::int16_t y = 300) {
        PlaySoundRequest(kernel_, TSoundRequest{wave, x, y, loop, play}, source);
    }
    std::vector<float> Render(std::size_t frames = 1000) { return device_->Device().Render(frames); }

    std::unique_ptr<TDirectSound> device_;
    std::unique_ptr<TGPResource> archive_;
    std::unique_ptr<TDXRegisterSound> waves_;
    TSoundState state_;
    SoundServices kernel_;
    std::uint32_t clock_ = 1000;
};

TEST(SoundGroups, ClassesUseTheirGroupsBase) {
    struct Case {
        std::int32_t classId;
        std::optional<std::size_t> group;
    };
    // An empty group means that the class has no base. Such classes sit right beside valid ones,
    // as 157 does after 156, to pin down the edges of the ranges.
    const Case cases[] = {{1, 0},    {2, 0},    {12, 1},   {31, 1},  {71, 1},  {90, 1},  {112, 1}, {115, 1},
                          {119, 1},  {131, 1},  {156, 1},  {3, 2},   {32, 2},  {41, 2},  {100, 2}, {111, 2},
                          {11, 3},   {42, 3},   {61, 3},   {91, 3},  {99, 3},  {120, 3}, {130, 3}, {62, 4},
                          {69, 4},   {4, 5},    {10, 5},   {200, 6}, {-1, {}}, {0, {}},  {70, {}}, {157, {}},
                          {166, {}}, {199, {}}, {201, {}}, {500, {}}};
    for (const Case& c : cases) {
        EXPECT_EQ(SoundGroupOf(c.classId), c.group) << c.classId;
    }
}

TEST_F(SoundRequests, FinalNumberIsTheWavePlusTheBase) {
    // Class 200 gives 70 + 0 and class 115 gives 20 + 1. Classes 70 and -1 have no group, so their
    // number passes through unchanged. A negative wave is fine as long as the sum is not: 10 - 10
    // = 0.
    EXPECT_EQ(waves_->FinalNumber(200, 0), 70);
    EXPECT_EQ(waves_->FinalNumber(70, 5), 5);
    EXPECT_EQ(waves_->FinalNumber(115, 1), 21);
    EXPECT_EQ(waves_->FinalNumber(1, -10), 0);
    EXPECT_EQ(waves_->FinalNumber(-1, 12), 12);

    TWaveCollectionItem* item = waves_->GetWave(200, 0, kernel_);
    ASSERT_NE(item, nullptr);
    // The registry files the item under the decimal number, while its buffer keeps the archive
    // name from the sound list.
    EXPECT_EQ(item->Name(), "70");
    EXPECT_EQ(item->Buffer().ItemName, "snd70");
    ASSERT_NE(waves_->GetWave(70, 5, kernel_), nullptr);
    EXPECT_EQ(waves_->GetWave(70, 5, kernel_)->Buffer().ItemName, "snd5");
}

TEST_F(SoundRequests, AWaveIsLoadedOnceForEqualFinalNumbers) {
    TWaveCollectionItem* a = waves_->GetWave(115, 1, kernel_);  // 20 + 1
    TWaveCollectionItem* b = waves_->GetWave(-1, 21, kernel_);
    // Class 12 shares group 1 with class 115, so this is 20 + 1 again. All three calls must give
    // the same item and occupy a single mixer voice.
    TWaveCollectionItem* c = waves_->GetWave(12, 1, kernel_);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_EQ(waves_->Count(), 1u);
    EXPECT_EQ(device_->Device().Mixer().VoiceCount(), 1u);
}

TEST_F(SoundRequests, MissingOrBadWavesAreSilentAndTriedAgain) {
    // The second round shows that a failed load leaves nothing behind: the registry stays empty,
    // and the next call tries again with the same result. Unlike a number outside the list, such a
    // failure leaves the sound flags on.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(waves_->GetWave(-1, 3, kernel_), nullptr);   // no "Wav" item
        EXPECT_EQ(waves_->GetWave(-1, 79, kernel_), nullptr);  // not a wave
    }
    EXPECT_EQ(waves_->Count(), 0u);
    EXPECT_TRUE(state_.SoundPresent);
    EXPECT_TRUE(state_.WaveEnabled);
}

TEST_F(SoundRequests, ANumberWithoutALineSwitchesAllSoundOff) {
    for (std::int32_t wave : {10, -11}) {  // 70 + 10 = 80 is past the list; 10 - 11 is below it
        // The throw clears this flag, so it is set again for each number.
        state_.SoundPresent = true;
        EXPECT_THROW(waves_->GetWave(wave < 0 ? 1 : 200, wave, kernel_), EListError) << wave;
        EXPECT_FALSE(state_.SoundPresent);
        EXPECT_EQ(waves_->Count(), 0u);
    }
    state_.SoundPresent = true;
    EXPECT_THROW(Request(80, nullptr), EListError);
    EXPECT_FALSE(state_.SoundPresent);
    EXPECT_FALSE(state_.WaveEnabled);
}

TEST_F(SoundRequests, RegistryWithoutASoundListDisablesEffects) {
    // The main archive in kernel_ does hold "snd0", but this registry read its list from an
    // archive without one and cannot turn the number into a name.
    auto bare = SoundArchive({0}, false);
    TDXRegisterSound waves(device_.get());
    waves.LoadSoundList(*bare);
    EXPECT_FALSE(waves.Enabled);
    EXPECT_EQ(waves.GetWave(-1, 0, kernel_), nullptr);
    EXPECT_FALSE(state_.WaveEnabled);
}

TEST_F(SoundRequests, TheGameArchiveIsUsedWhileAGameIsOpen) {
    // The pack lacks "snd0" and the main archive has it. The null result shows that there is no
    // fallback to the main archive while a game archive is set.
    auto pack = SoundArchive({});
    kernel_.GameArchive = pack.get();
    EXPECT_EQ(waves_->GetWave(-1, 0, kernel_), nullptr);
    kernel_.GameArchive = nullptr;
    EXPECT_NE(waves_->GetWave(-1, 0, kernel_), nullptr);
    kernel_.MainArchive = nullptr;
    EXPECT_EQ(waves_->GetWave(-1, 5, kernel_), nullptr);
}

TEST_F(SoundRequests, PlayOnceLoopAndStop) {
    SoundSource ball{62, false, nullptr};
    TWaveCollectionItem* loopSound = nullptr;
    // The source carries the address of its owner's pointer, so that a request can write the
    // looping item into it. A sound played once leaves the pointer alone.
    ball.LoopSound = &loopSound;
    // Wave 0 of class 62 is number 50: no item. Wave 20 is 70.
    Request(20, &ball);
    TWaveCollectionItem* item = waves_->FindWave("70");
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsPlaying());
    EXPECT_FALSE(item->IsLooping());
    EXPECT_EQ(loopSound, nullptr);

    // Loop without play on a wave that is not looping: nothing audible changes.
    Request(20, &ball, 1, 0);
    EXPECT_TRUE(item->IsPlaying());

    Request(20, &ball, 1, 1);
    EXPECT_TRUE(item->IsLooping());
    EXPECT_EQ(loopSound, item);
    // 5000 frames are two and a half times the 2000-frame tone, so only a wave that loops can
    // still be playing.
    Render(5000);
    EXPECT_TRUE(item->IsLooping());

    // Loop set with play clear is the stop request, and now that the wave is looping it takes
    // effect.
    Request(20, &ball, 1, 0);
    EXPECT_FALSE(item->IsPlaying());
    EXPECT_EQ(ChannelRms(Render(), 0), 0.0);
}

TEST_F(SoundRequests, RequestsThatDoNothing) {
    SoundSource dead{62, true, nullptr};
    // The loop is refused before the wave is loaded, which is why the registry is still empty.
    Request(20, &dead, 1, 1);
    EXPECT_EQ(waves_->Count(), 0u);
    Request(20, &dead);  // a dying source may still make a one-off sound
    EXPECT_EQ(waves_->Count(), 1u);

    state_.WaveEnabled = false;
    // Number 21 is in the archive and not yet loaded, so its absence shows that the request ended
    // before any loading. The same number serves for each of the three conditions, switched off
    // one at a time.
    Request(21, nullptr);
    EXPECT_EQ(waves_->FindWave("21"), nullptr);
    state_.WaveEnabled = true;
    state_.SoundPresent = false;
    Request(21, nullptr);
    EXPECT_EQ(waves_->FindWave("21"), nullptr);
    state_.SoundPresent = true;
    kernel_.Waves = nullptr;
    Request(21, nullptr);
    kernel_.Waves = waves_.get();
    EXPECT_EQ(waves_->FindWave("21"), nullptr);
}

TEST_F(SoundRequests, RequestsTakeEffectInQueueOrder) {
    SoundSource paddle{1, false, nullptr};
    TWaveCollectionItem* loopSound = nullptr;
    paddle.LoopSound = &loopSound;
    // Paddle base 10: waves 11 and 60 are numbers 21 and 70.
    const TSoundRequest line[] = {
        {11, 400, 300, 1, 1}, {60, 0, 300, 0, 1}, {11, 400, 300, 1, 0}, {60, 800, 300, 0, 1}};
    for (const TSoundRequest& r : line) {
        PlaySoundRequest(kernel_, r, &paddle);
    }
    TWaveCollectionItem* hum = waves_->FindWave("21");
    TWaveCollectionItem* shot = waves_->FindWave("70");
    ASSERT_TRUE(hum && shot);
    EXPECT_FALSE(hum->IsPlaying());
    EXPECT_TRUE(shot->IsPlaying());
    // Stopping a loop does not clear the owner's pointer; it still names the stopped item.
    EXPECT_EQ(loopSound, hum);
    device_->CommitSettings();
    auto out = Render(1000);
    EXPECT_GT(ChannelRms(out, 1), 3 * ChannelRms(out, 0));  // the last placement wins
}

TEST_F(SoundRequests, ASoundIsPlacedByItsScreenPosition) {
    Request(0, nullptr, 0, 1, 20, 300);
    device_->CommitSettings();
    auto out = Render(1000);
    EXPECT_GT(ChannelRms(out, 0), 3 * ChannelRms(out, 1));
}

TEST_F(SoundRequests, ASlowMachineLosesThreeDSoundThenEffects) {
    std::uint32_t step = 0;
    // Each reading moves the clock on by step, so two readings in a row differ by exactly that
    // much.
    kernel_.TickCount = [&] {
        clock_ += step;
        return clock_;
    };
    step = 30;  // 30 ms between the two readings is still fast enough
    Request(0, nullptr);
    EXPECT_TRUE(device_->Is3DEnabled());
    EXPECT_TRUE(state_.WaveEnabled);
    step = 31;
    Request(0, nullptr);
    EXPECT_FALSE(device_->Is3DEnabled());
    EXPECT_TRUE(state_.WaveEnabled);
    // 3D sound is already off, so this second slow request costs the effects themselves, and the
    // next one loads nothing.
    Request(0, nullptr);
    EXPECT_FALSE(state_.WaveEnabled);
    Request(5, nullptr);
    EXPECT_EQ(waves_->FindWave("5"), nullptr);
}

TEST_F(SoundRequests, VolumeReachesLoadedAndLaterWaves) {
    Request(0, nullptr);
    // The value is in hundredths of a decibel: -2000 is -20 dB, a tenth of the amplitude. The
    // registry keeps it for waves loaded later.
    waves_->SetVolume(-2000);
    EXPECT_EQ(waves_->FindWave("0")->Buffer().Volume(), -2000);
    Request(5, nullptr);
    EXPECT_EQ(waves_->FindWave("5")->Buffer().Volume(), -2000);
    // Without 3D, the position no longer changes the level, so the expected sum can be worked out:
    // 2 * 0.05 / 1.414 is about 0.071.
    device_->Set3DEnabled(false);
    auto out = Render(500);
    // Two tones of amplitude 0.5 in phase, each at a tenth.
    EXPECT_NEAR(ChannelRms(out, 0), 2 * 0.05 / std::sqrt(2.0), 0.01);
}

TEST_F(SoundRequests, StopAllWavesStopsAndRewinds) {
    SoundSource paddle{1, false, nullptr};
    PlaySoundRequest(kernel_, {11, 400, 300, 1, 1}, &paddle);
    Request(0, nullptr);
    // This moves both waves off their start, so a play position of 0 afterwards proves the rewind.
    Render(300);
    StopAllWaves(kernel_);
    for (std::size_t i = 0; i < waves_->Count(); ++i) {
        EXPECT_FALSE(waves_->WaveItems(i).IsPlaying());
        EXPECT_EQ(waves_->WaveItems(i).Buffer().PlayPosition(), 0u);
    }
    EXPECT_EQ(ChannelRms(Render(), 0), 0.0);
}

TEST_F(SoundRequests, RestoreReloadsFromTheArchiveAndNeverRaises) {
    waves_->SetVolume(-300);
    TWaveCollectionItem& item = waves_->AddWave();
    // The restore finds the data by this name alone; the item has no number here and its buffer is
    // still empty.
    item.Buffer().ItemName = "snd12";
    RestoreWave(kernel_, item.Buffer());
    EXPECT_TRUE(item.Buffer().HasSoundBuffer());
    EXPECT_EQ(item.Buffer().Volume(), -300);

    TWaveCollectionItem& other = waves_->AddWave();
    // "snd3" has no item in the archive and "snd79" does not decode. Either way the buffer stays
    // empty and no exception gets out.
    for (const char* name : {"snd3", "snd79", ""}) {
        other.Buffer().ItemName = name;
        EXPECT_NO_THROW(RestoreWave(kernel_, other.Buffer()));
        EXPECT_FALSE(other.Buffer().HasSoundBuffer());
    }
    kernel_.MainArchive = nullptr;
    EXPECT_NO_THROW(RestoreWave(kernel_, other.Buffer()));
}

TEST(TSoundRequest, DecodesTheRequestWords) {
    const auto r =
        TSoundRequest::FromWords(0xFFFFFFFEu, (static_cast<std::uint32_t>(-5) << 16) | 812u, 0x01FF0301u);
    EXPECT_EQ(r.Wave, -2);
    EXPECT_EQ(r.X, 812);
    EXPECT_EQ(r.Y, -5);
    EXPECT_EQ(r.Loop, 1);
    EXPECT_EQ(r.Play, 0xFF);

    // In a record the same three words sit at indexes 1, 3 and 4; the high half of 0xFFFF0007 is
    // dropped, leaving 7.
    const std::intptr_t record[] = {
        8, static_cast<std::intptr_t>(0xFFFF0007u), 0, (300 << 16) | 20, 0x00010000, 1};
    const auto fromRecord = TSoundRequest::FromRecord(record);
    ASSERT_TRUE(fromRecord);
    EXPECT_EQ(fromRecord->Wave, 7);
    EXPECT_EQ(fromRecord->X, 20);
    EXPECT_EQ(fromRecord->Y, 300);
    EXPECT_EQ(fromRecord->Loop, 0);
    EXPECT_EQ(fromRecord->Play, 1);
    // Five elements are one short, so no request is decoded.
    EXPECT_FALSE(TSoundRequest::FromRecord(std::span<const std::intptr_t>(record, 5)));
}

}  // namespace
}  // namespace zorbrix
