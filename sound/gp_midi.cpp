/*
 * Plays one music file at a time through a sequencer and keeps a queue of tracks to follow. Open,
 * DeviceID and Playing mirror the state of the sequencer, and most controls do nothing while the
 * player is disabled or has no open file. Enqueue only arranges the queue and may stop the current
 * track; Advance, which has to be called regularly, starts the next track or repeats the current
 * one. Poll likewise has to be called to pass the sequencer's notifications to OnNotify.
 */
#include "sound/gp_midi.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/midi_sequencer.h"
#include "platform/system/utilities.h"

namespace zorbrix {

// Refuses a name that is not a bare file name, so the result stays directly inside the folder.
// "music" and "music/" both give "music/a.mid" for "a.mid", and an empty folder gives just the
// name.
std::optional<std::string> MusicFilePath(std::string_view musicFolder, std::string_view name) {
    if (!platform::IsBareFileName(name)) {
        return std::nullopt;
    }
    std::string path(musicFolder);
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path += name;
    return path;
}

// The sequencer seen as the system's one MIDI output with volume control.
class TGPMidi::SequencerVolume final : public VolumeOutput {
public:
    explicit SequencerVolume(platform::MidiSequencer& sequencer) : sequencer_(sequencer) {}
    bool HasVolumeControl() const override { return true; }
    // The low 16 bits are the left channel and the high 16 bits the right: 0x8000FFFF means left
    // 0xFFFF and right 0x8000. GetVolume packs them the same way.
    bool SetVolume(std::uint32_t packed) override {
        sequencer_.SetVolume(static_cast<std::uint16_t>(packed & 0xFFFF),
                             static_cast<std::uint16_t>(packed >> 16));
        return true;
    }
    std::optional<std::uint32_t> GetVolume() const override {
        return static_cast<std::uint32_t>(sequencer_.LeftVolume()) |
               (static_cast<std::uint32_t>(sequencer_.RightVolume()) << 16);
    }

private:
    platform::MidiSequencer& sequencer_;
};

// A missing device or a sequencer that cannot be created is no failure here: the player exists
// without a sequencer, and OpenFile reports the lack later.
TGPMidi::TGPMidi(std::shared_ptr<platform::AudioDevice> device, std::uintptr_t notifyWindow,
                 const std::string& soundFont)
    : NotifyWindow(notifyWindow), device_(std::move(device)) {
    if (device_) {
        try {
            sequencer_ = std::make_unique<platform::MidiSequencer>(device_, soundFont);
            volume_ = std::make_unique<SequencerVolume>(*sequencer_);
            // VolumeControl gets a plain pointer, and the object behind it refers to the
            // sequencer, so both must stay alive while volume calls are made.
            VolumeControl = TVolumeControl({volume_.get()});
        } catch (const platform::AudioDeviceError& e) {
            LastErrorText = e.what();
            sequencer_.reset();
        }
    }
}

TGPMidi::~TGPMidi() {
    Close();
    Queue.clear();
}

std::int32_t TGPMidi::FindVolumeDevice() {
    return VolumeControl.FindMidiDevice();
}

std::int32_t TGPMidi::DeviceCount() const {
    return sequencer_ ? 1 : 0;
}

// The old file is closed first, even when the player is disabled or the new file fails to open.
// Open and DeviceID are set only on success, so after a failure nothing is open and LastError is
// -1.
void TGPMidi::OpenFile() {
    Close();
    if (!enabled_) {
        return;
    }
    std::string error;
    if (!sequencer_ || !sequencer_->Open(fileName_, &error)) {
        LastError = -1;
        LastErrorText = sequencer_ ? error : "no MIDI output device";
        return;
    }
    LastError = 0;
    LastErrorText.clear();
    Open = true;
    DeviceID = 1;
}

void TGPMidi::Close() {
    // A nonzero DeviceID is set only after the sequencer has opened a file, so sequencer_ needs no
    // check below. Playing is left alone here, and SetEnabled clears it separately.
    if (DeviceID == 0) {
        return;
    }
    sequencer_->Close();
    Open = false;
    DeviceID = 0;
    LastError = 0;
}

void TGPMidi::Play() {
    if (enabled_ && Open) {
        sequencer_->Play(true);
        LastError = 0;
        Playing = true;
    }
}

void TGPMidi::Stop() {
    if (Open) {
        sequencer_->Stop();
        LastError = 0;
        // Cleared so that Advance does not take the stop for the end of a repeating track and
        // start it again.
        Playing = false;
        Seek(0);
    }
}

void TGPMidi::Pause() {
    if (enabled_ && Open) {
        sequencer_->Pause();
        LastError = 0;
        Playing = false;
    }
}

void TGPMidi::PauseIfPlaying() {
    if (enabled_ && Open && Status() == 2) {
        Pause();
    }
}

void TGPMidi::Seek(std::int32_t position) {
    if (enabled_ && Open) {
        // Negative positions become 0; a plain cast would turn -5 into 4294967291.
        sequencer_->Seek(static_cast<std::uint32_t>(std::max(position, 0)));
        LastError = 0;
    }
}

// -1 stands for a disabled player, 0 also for one with no open file.
std::int32_t TGPMidi::Position() const {
    if (!enabled_) {
        return -1;
    }
    return Open ? static_cast<std::int32_t>(sequencer_->Position()) : 0;
}

// Advance and PauseIfPlaying rely on 2 meaning playing. 0 covers a disabled player, no open file
// and a sequencer that is not ready.
std::int32_t TGPMidi::Status() const {
    if (!enabled_ || !Open) {
        return 0;
    }
    switch (sequencer_->Mode()) {
        case platform::MidiMode::Stopped:
            return 1;
        case platform::MidiMode::Playing:
            return 2;
        case platform::MidiMode::Paused:
            return 5;
        case platform::MidiMode::NotReady:
            break;
    }
    return 0;
}

std::uint16_t TGPMidi::GetVolume() const {
    return VolumeControl.GetVolume(kVolumeMidi);
}

void TGPMidi::SetVolume(std::uint16_t value) {
    VolumeControl.SetVolume(kVolumeMidi, value);
}

// While disabled the name is only remembered, and SetEnabled opens it later. While enabled, an
// empty name or the current one is ignored, so asking again for the same music does not restart
// it.
void TGPMidi::SetFile(const std::string& name) {
    if (!enabled_) {
        fileName_ = name;
        return;
    }
    if (!name.empty() && name != fileName_) {
        Close();
        fileName_ = name;
        OpenFile();
        if (AutoPlay) {
            Play();
        }
    }
}

void TGPMidi::SetEnabled(bool value) {
    if (value == enabled_) {
        return;
    }
    if (!value) {
        // fileName_ is kept, so enabling the player again reopens the same file.
        Close();
        Playing = false;
        enabled_ = false;
        return;
    }
    enabled_ = true;
    if (!fileName_.empty()) {
        OpenFile();
        if (AutoPlay) {
            Play();
        }
    }
}

// A looping track waits its turn as the new background music; any other track interrupts what is
// playing, which is queued to resume afterwards. The position argument counts only for looping
// tracks. False means the request changed nothing, because the track is already the current file
// or already waits as a loop.
bool TGPMidi::Enqueue(const std::string& name, bool loop, std::int32_t position) {
    if (name == fileName_) {
        return false;
    }
    if (loop) {
        if (std::any_of(Queue.begin(), Queue.end(),
                        [&](const TItemPlay& i) { return i.Loop && i.FileName == name; })) {
            return false;
        }
        // Keeps at most one looping track waiting: the latest request replaces earlier ones.
        std::erase_if(Queue, [&](const TItemPlay& i) { return i.Loop && i.FileName != name; });
        // Stopping a repeating track lets the next Advance move on at once, while one that plays a
        // single time is allowed to finish.
        if (Repeat && !fileName_.empty()) {
            Stop();
        }
        Queue.push_back({name, true, position});
        return true;
    }
    // Must be read before Stop, which rewinds to 0. With "theme" repeating at 3000, enqueuing
    // "win" gives the queue "win", then "theme" as a loop from 3000.
    const std::int32_t p = Position();
    Stop();
    Queue.insert(Queue.begin(), TItemPlay{name, false, 0});
    if (!fileName_.empty()) {
        if (Repeat) {
            // Repeating music goes behind everything that waits, while an interrupted single track
            // resumes right after the new one.
            Queue.push_back({fileName_, true, p});
        } else {
            Queue.insert(Queue.begin() + 1, TItemPlay{fileName_, false, p});
        }
    }
    return true;
}

// Takes the next queued track once nothing is playing, then handles repetition. Nothing happens
// between calls, so the time between them is the gap heard between tracks.
void TGPMidi::Advance() {
    if (!enabled_) {
        return;
    }
    if (Status() != 2 && !Queue.empty()) {
        TItemPlay next = std::move(Queue.front());
        Queue.erase(Queue.begin());
        Repeat = next.Loop;
        fileName_ = next.FileName;
        OpenFile();
        // A file that cannot be played would hold the queue up until some other music request;
        // it is passed over (LastErrorText says why) and the next track is taken.
        while (!Open && !Queue.empty()) {
            next = std::move(Queue.front());
            Queue.erase(Queue.begin());
            Repeat = next.Loop;
            fileName_ = next.FileName;
            OpenFile();
        }
        if (next.Position != 0) {
            Seek(next.Position);
        }
        if (AutoPlay) {
            Play();
        }
    }
    // Playing stays true when a track runs out by itself but is cleared by Stop and Pause, so only
    // a natural end leads to a restart.
    if (Repeat && Playing && Status() != 2) {
        Seek(0);
        Play();
    }
}

// Translates a value with a single bit set into that bit's index, so 8 becomes 3. Other values,
// combinations such as 3 included, are dropped without calling the handler.
void TGPMidi::HandleNotify(std::uint32_t message, std::uint32_t value) {
    if (!enabled_ || message != kMidiNotifyMessage || !OnNotify) {
        return;
    }
    std::int32_t code = -1;
    switch (value) {
        case 1:
            code = 0;
            break;
        case 2:
            code = 1;
            break;
        case 4:
            code = 2;
            break;
        case 8:
            code = 3;
            break;
        default:
            return;
    }
    OnNotify(*this, code);
}

void TGPMidi::Poll() {
    if (!sequencer_) {
        return;
    }
    // Empties the sequencer's pending notifications, so OnNotify may run several times within one
    // call, or not at all.
    while (auto n = sequencer_->PollNotification()) {
        HandleNotify(kMidiNotifyMessage, static_cast<std::uint32_t>(*n));
    }
}

}  // namespace zorbrix
