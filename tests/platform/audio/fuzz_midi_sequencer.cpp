#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/midi_sequencer.h"

// Files that pass the MIDI check go on to FluidSynth's own reader and player: they must play
// (or end) without harm, with seeks and pauses in between.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorbrix::platform;
    static std::shared_ptr<AudioDevice> device = AudioDevice::Open(AudioBackend::Headless, 11025);
    static std::unique_ptr<MidiSequencer> sequencer =
        FindGeneralMidiSoundFont().empty() ? nullptr : std::make_unique<MidiSequencer>(device);
    if (!sequencer || !sequencer->OpenMemory(std::vector<std::uint8_t>(data, data + size))) {
        return 0;
    }
    sequencer->Play(true);
    device->Render(2048);
    sequencer->Seek(sequencer->Length() / 2);
    sequencer->Play(true);
    device->Render(2048);
    sequencer->Pause();
    sequencer->Play(false);
    device->Render(1024);
    while (sequencer->PollNotification()) {
    }
    sequencer->Close();
    return 0;
}
