#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sound/sound_state.h"
#include "sound/volume_control.h"

namespace zorbrix::platform {
class AudioDevice;
class MidiSequencer;
}  // namespace zorbrix::platform

namespace zorbrix {

// A queued track.
struct TItemPlay {
    std::string FileName;
    bool Loop = false;
    std::int32_t Position = 0;
};

// The message that carries a finished play's notification, and its values.
inline constexpr std::uint32_t kMidiNotifyMessage = 953;

// Full path of a music file named by data: only a bare file name inside the music folder is
// accepted (no folder separator, "..", drive or absolute path); nullopt otherwise.
std::optional<std::string> MusicFilePath(std::string_view musicFolder, std::string_view name);

// The music player: one MIDI file at a time and a queue of looping tracks and one-off tunes that
// interrupt them. Positions are MIDI ticks. Main thread only; the end of a play arrives through
// Poll, which the game calls once a frame.
class TGPMidi {
public:
    using NotifyHandler = std::function<void(TGPMidi& sender, std::int32_t code)>;

    // Without an audio device, or when no synthesizer can be made, the system has no MIDI output
    // (DeviceCount 0) and nothing plays.
    explicit TGPMidi(std::shared_ptr<platform::AudioDevice> device, std::uintptr_t notifyWindow = 0,
                     const std::string& soundFont = {});
    ~TGPMidi();
    TGPMidi(const TGPMidi&) = delete;
    TGPMidi& operator=(const TGPMidi&) = delete;

    std::int32_t FindVolumeDevice();
    std::int32_t DeviceCount() const;

    void OpenFile();
    void Close();
    void Play();
    void Stop();
    void Pause();
    void PauseIfPlaying();
    void Seek(std::int32_t position);
    std::int32_t Position() const;
    // 0 not ready, 1 stopped, 2 playing, 5 paused.
    std::int32_t Status() const;
    std::uint16_t GetVolume() const;
    void SetVolume(std::uint16_t value);

    const std::string& FileName() const { return fileName_; }
    void SetFile(const std::string& name);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool value);

    bool Enqueue(const std::string& name, bool loop, std::int32_t position);
    void Advance();

    // Translates a notification message for OnNotify; every other message passes by.
    void HandleNotify(std::uint32_t message, std::uint32_t value);
    // Delivers the notifications of plays that ended since the last call.
    void Poll();

    bool Open = false;
    std::int32_t DeviceID = 0;
    std::int32_t LastError = 0;
    // Why the last file could not be opened.
    std::string LastErrorText;
    std::uintptr_t NotifyWindow = 0;
    bool AutoPlay = false;
    bool Repeat = false;
    bool Playing = false;
    std::vector<TItemPlay> Queue;
    NotifyHandler OnNotify;
    TVolumeControl VolumeControl;

private:
    class SequencerVolume;

    std::shared_ptr<platform::AudioDevice> device_;
    std::unique_ptr<platform::MidiSequencer> sequencer_;
    std::unique_ptr<SequencerVolume> volume_;
    std::string fileName_;
    bool enabled_ = false;
};

}  // namespace zorbrix
