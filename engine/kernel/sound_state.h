#pragma once

namespace zorbrix {

// What the kernel knows about its sound: a device exists, effects and music may play.
struct TSoundState {
    // A device was given at creation; cleared for good when making a wave item fails.
    bool SoundPresent = false;
    bool WaveEnabled = true;
    bool MidiReady = false;
    bool MidiPresent = false;
};

}  // namespace zorbrix
