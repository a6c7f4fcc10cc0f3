/*
 * Checks how the volume control picks a MIDI output and what it reads back. Each test hands in a
 * list of recording outputs, lets FindMidiDevice walk it, then looks at the chosen index and at
 * what the outputs noted down. DeviceId is that index, or -1 while nothing is chosen, so
 * FindMidiDevice has to run before SetVolume or GetVolume can reach an output.
 */
#include "sound/volume_control.h"

#include <gtest/gtest.h>

namespace zorbrix {
namespace {

// A MIDI output as the system reports it: with or without volume control, accepting volumes or
// not, storing both channels exactly.
class RecordingOutput final : public VolumeOutput {
public:
    RecordingOutput(bool control, bool accepts) : control_(control), accepts_(accepts) {}
    bool HasVolumeControl() const override { return control_; }
    bool SetVolume(std::uint32_t packed) override {
        // Counts the attempt before the answer is decided, so a refused call still shows that the
        // device was asked.
        ++sets;
        if (accepts_) {
            volume = packed;
        }
        return accepts_;
    }
    std::optional<std::uint32_t> GetVolume() const override { return volume; }

    std::uint32_t volume = 0;
    int sets = 0;

private:
    bool control_;
    bool accepts_;
};

TEST(TVolumeControl, WithoutAMidiDeviceNothingIsSet) {
    RecordingOutput noControl(false, true);
    TVolumeControl control({&noControl});
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(control.DeviceId(i), -1);
    }
    control.FindMidiDevice();
    EXPECT_EQ(control.DeviceId(kVolumeMidi), -1);
    control.SetVolume(kVolumeMidi, 1000);
    EXPECT_EQ(control.GetVolume(kVolumeMidi), 0);
    // Neither the search nor the SetVolume above may touch an output without volume control.
    EXPECT_EQ(noControl.sets, 0);
}

TEST(TVolumeControl, TheWalkStopsAtTheFirstDeviceThatTakesTheStartVolume) {
    RecordingOutput none(false, true);
    RecordingOutput refuses(true, false);
    RecordingOutput takes(true, true);
    RecordingOutput after(true, true);
    TVolumeControl control({&none, &refuses, &takes, &after});
    EXPECT_EQ(control.FindMidiDevice(), kVolumeOk);
    EXPECT_EQ(control.DeviceId(kVolumeMidi), 2);
    EXPECT_EQ(refuses.sets, 1);
    // Both 16-bit halves are 0x6665, which is 26213, so the mean read back below is 26213 as well.
    EXPECT_EQ(takes.volume, 0x66656665u);
    EXPECT_EQ(after.sets, 0);
    EXPECT_EQ(control.GetVolume(kVolumeMidi), 26213);
    control.SetVolume(kVolumeMidi, 65534);
    EXPECT_EQ(control.GetVolume(kVolumeMidi), 65534);
    EXPECT_EQ(control.GetVolume(kVolumeWave), 0);
    EXPECT_EQ(control.GetVolume(kVolumeAux), 0);
}

TEST(TVolumeControl, ARefusingDeviceStaysChosenWhenNoLaterOneAccepts) {
    RecordingOutput refuses(true, false);
    TVolumeControl control({&refuses});
    EXPECT_NE(control.FindMidiDevice(), kVolumeOk);
    EXPECT_EQ(control.DeviceId(kVolumeMidi), 0);
}

TEST(TVolumeControl, VolumeIsTheMeanOfBothChannels) {
    RecordingOutput out(true, true);
    TVolumeControl control({&out});
    control.FindMidiDevice();
    // The halves are 1000 and 3001; their sum 4001 halves to 2000 because the remainder is
    // dropped.
    out.volume = 1000u | (3001u << 16);
    EXPECT_EQ(control.GetVolume(kVolumeMidi), 2000);
}

}  // namespace
}  // namespace zorbrix
