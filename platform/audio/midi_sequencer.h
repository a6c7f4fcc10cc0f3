#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"

namespace zorbrix::platform {

// The first General MIDI soundfont found: $ZORBRIX_SOUNDFONT, then TimGM6mb.sf2, FluidR3_GM.sf2
// and default-GM.sf2 in /usr/share/sounds/sf2. Empty when there is none.
std::string FindGeneralMidiSoundFont();

// End-of-play notifications, with the values the music player expects.
enum class MidiNotification : std::uint32_t { Successful = 1, Superseded = 2, Aborted = 4, Failure = 8 };

enum class MidiMode { NotReady, Stopped, Playing, Paused };

// A MIDI file sequencer on FluidSynth whose sound is mixed into an audio device. Positions and
// lengths are in MIDI ticks. A play asked with notification reports how it ended through
// PollNotification, which the game thread calls; the output thread never calls game code.
class MidiSequencer final : public AudioSource {
public:
    // Throws AudioDeviceError when the synthesizer cannot be made or no soundfont loads.
    explicit MidiSequencer(std::shared_ptr<AudioDevice> device, const std::string& soundFont = {});
    ~MidiSequencer() override;
    MidiSequencer(const MidiSequencer&) = delete;
    MidiSequencer& operator=(const MidiSequencer&) = delete;

    // Reads and checks the file; false (Error set) when it cannot be read or is no MIDI file the
    // synthesizer can play. An open file is closed first.
    bool Open(const std::string& path, std::string* error = nullptr);
    bool OpenMemory(std::vector<std::uint8_t> bytes, std::string* error = nullptr);
    void Close();
    bool IsOpen() const;

    // Plays from the current position to the end.
    void Play(bool notify);
    void Pause();
    // Stops where it is; the position is kept.
    void Stop();
    void Seek(std::uint32_t tick);
    std::uint32_t Position() const;
    std::uint32_t Length() const;
    MidiMode Mode() const;

    std::optional<MidiNotification> PollNotification();

    // Output volume per channel, 0..65535.
    void SetVolume(std::uint16_t left, std::uint16_t right);
    std::uint16_t LeftVolume() const;
    std::uint16_t RightVolume() const;

    void MixInto(std::span<float> stereoFrames, std::uint32_t outputRate) override;

private:
    struct Fluid;
    void RestartPlayerLocked();
    void HaltLocked(MidiNotification reason);
    void SilenceLocked();

    std::shared_ptr<AudioDevice> device_;
    std::unique_ptr<Fluid> fluid_;
    mutable std::mutex mutex_;
    std::vector<std::uint8_t> file_;
    std::uint32_t length_ = 0;
    bool open_ = false;
    MidiMode mode_ = MidiMode::NotReady;
    std::uint32_t position_ = 0;                // while not playing
    std::optional<std::uint32_t> seekTo_;       // applied with the next play
    std::optional<std::uint32_t> pendingSeek_;  // not yet accepted by the player
    bool notifyPending_ = false;
    std::deque<MidiNotification> notifications_;
    std::uint16_t left_ = 65535;
    std::uint16_t right_ = 65535;
    std::vector<float> scratch_;
};

}  // namespace zorbrix::platform
