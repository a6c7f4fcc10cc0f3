#include "platform/audio/midi_sequencer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/audio/midi_file.h"

namespace zorbrix::platform {
namespace {

// Larger files are no music this game ships and are refused unread.
constexpr std::uintmax_t kMaxMidiFileSize = 16u << 20;
// FluidSynth runs its timers, and so the player, once per block of this many frames.
constexpr std::size_t kSynthBlock = 64;
// Voices the synthesizer keeps ready. Each costs about 11 KiB whether it sounds or not; the
// busiest piece the game ships sounds 63 at once, and FluidSynth's default is 256.
constexpr int kPolyphony = 128;

}  // namespace

std::string FindGeneralMidiSoundFont() {
    std::error_code ec;
    if (const char* chosen = std::getenv("ZORBRIX_SOUNDFONT"); chosen != nullptr && *chosen != 0) {
        if (std::filesystem::is_regular_file(chosen, ec)) {
            return chosen;
        }
    }
    for (const char* candidate :
         {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
          "/usr/share/sounds/sf2/default-GM.sf2"}) {
        if (std::filesystem::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return {};
}

struct MidiSequencer::Fluid {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_player_t* player = nullptr;

    ~Fluid() {
        if (player != nullptr) {
            delete_fluid_player(player);
        }
        if (synth != nullptr) {
            delete_fluid_synth(synth);
        }
        if (settings != nullptr) {
            delete_fluid_settings(settings);
        }
    }
};

MidiSequencer::MidiSequencer(std::shared_ptr<AudioDevice> device, const std::string& soundFont)
    : device_(std::move(device)), fluid_(std::make_unique<Fluid>()) {
    if (!device_) {
        throw AudioDeviceError("MIDI: no audio device");
    }
    const std::string font = soundFont.empty() ? FindGeneralMidiSoundFont() : soundFont;
    if (font.empty()) {
        throw AudioDeviceError("MIDI: no General MIDI soundfont found");
    }
    fluid_->settings = new_fluid_settings();
    if (fluid_->settings == nullptr) {
        throw AudioDeviceError("MIDI: synthesizer settings cannot be made");
    }
    fluid_settings_setnum(fluid_->settings, "synth.sample-rate", static_cast<double>(device_->Rate()));
    fluid_settings_setnum(fluid_->settings, "synth.gain", 0.5);
    // Players are timed by the samples the synthesizer renders, so playing follows the mixer
    // exactly, whether the mixer runs on the sound card's clock or in a test.
    fluid_settings_setstr(fluid_->settings, "player.timing-source", "sample");
    fluid_settings_setint(fluid_->settings, "synth.polyphony", kPolyphony);
    // A piece's instruments are read from the soundfont when it selects them, not all up front:
    // the game's music uses a handful of a General MIDI font's instruments, and loading all of
    // them also starts a pool of loader threads as large as the machine.
    fluid_settings_setint(fluid_->settings, "synth.dynamic-sample-loading", 1);
    fluid_->synth = new_fluid_synth(fluid_->settings);
    if (fluid_->synth == nullptr) {
        throw AudioDeviceError("MIDI: synthesizer cannot be made");
    }
    if (fluid_synth_sfload(fluid_->synth, font.c_str(), 1) == FLUID_FAILED) {
        throw AudioDeviceError("MIDI: soundfont " + font + " cannot be loaded");
    }
    device_->Mixer().AddSource(this);
}

MidiSequencer::~MidiSequencer() {
    device_->Mixer().RemoveSource(this);
}

bool MidiSequencer::Open(const std::string& path, std::string* error) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxMidiFileSize) {
        if (error != nullptr) {
            *error = ec ? "MIDI file " + path + " cannot be read" : "MIDI file " + path + " is too large";
        }
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        if (error != nullptr) {
            *error = "MIDI file " + path + " cannot be read";
        }
        return false;
    }
    return OpenMemory(std::move(bytes), error);
}

bool MidiSequencer::OpenMemory(std::vector<std::uint8_t> bytes, std::string* error) {
    auto info = InspectMidiFile(bytes, error);
    std::lock_guard lock(mutex_);
    if (open_) {
        HaltLocked(MidiNotification::Aborted);
    }
    open_ = false;
    mode_ = MidiMode::NotReady;
    if (!info) {
        return false;
    }
    file_ = std::move(bytes);
    length_ = info->lengthTicks;
    position_ = 0;
    seekTo_.reset();
    RestartPlayerLocked();
    if (fluid_->player == nullptr) {
        if (error != nullptr) {
            *error = "MIDI player cannot be made";
        }
        return false;
    }
    open_ = true;
    mode_ = MidiMode::Stopped;
    return true;
}

void MidiSequencer::RestartPlayerLocked() {
    if (fluid_->player != nullptr) {
        delete_fluid_player(fluid_->player);
        fluid_->player = nullptr;
    }
    SilenceLocked();
    fluid_player_t* player = new_fluid_player(fluid_->synth);
    if (player == nullptr) {
        return;
    }
    if (fluid_player_add_mem(player, file_.data(), file_.size()) != FLUID_OK) {
        delete_fluid_player(player);
        return;
    }
    fluid_->player = player;
}

void MidiSequencer::SilenceLocked() {
    fluid_synth_all_sounds_off(fluid_->synth, -1);
}

void MidiSequencer::HaltLocked(MidiNotification reason) {
    if (mode_ == MidiMode::Playing && fluid_->player != nullptr) {
        fluid_player_stop(fluid_->player);
        position_ = std::min(
            static_cast<std::uint32_t>(std::max(0, fluid_player_get_current_tick(fluid_->player))), length_);
        if (seekTo_) {
            position_ = *seekTo_;
        }
    }
    pendingSeek_.reset();
    SilenceLocked();
    if (notifyPending_) {
        notifications_.push_back(reason);
        notifyPending_ = false;
    }
}

void MidiSequencer::Close() {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return;
    }
    HaltLocked(MidiNotification::Aborted);
    if (fluid_->player != nullptr) {
        delete_fluid_player(fluid_->player);
        fluid_->player = nullptr;
    }
    file_.clear();
    open_ = false;
    mode_ = MidiMode::NotReady;
    position_ = 0;
    seekTo_.reset();
}

bool MidiSequencer::IsOpen() const {
    std::lock_guard lock(mutex_);
    return open_;
}

void MidiSequencer::Play(bool notify) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return;
    }
    if (notifyPending_) {
        notifications_.push_back(MidiNotification::Superseded);
    }
    notifyPending_ = notify;
    if (mode_ == MidiMode::Playing && !seekTo_) {
        return;
    }
    const std::uint32_t start = seekTo_.value_or(position_);
    if (start >= length_ && length_ > 0) {
        // Playing from the end finishes at once, as it would on any sequencer.
        position_ = length_;
        mode_ = MidiMode::Stopped;
        if (notifyPending_) {
            notifications_.push_back(MidiNotification::Successful);
            notifyPending_ = false;
        }
        seekTo_.reset();
        return;
    }
    // FluidSynth's player neither resumes nor seeks reliably once stopped, and cannot seek before
    // its file is loaded; every play therefore starts a fresh player and seeks it in the mixer.
    RestartPlayerLocked();
    if (fluid_->player == nullptr) {
        return;
    }
    fluid_player_play(fluid_->player);
    pendingSeek_.reset();
    if (start != 0) {
        pendingSeek_ = start;
    }
    seekTo_ = start;  // reported as the position until the synthesizer has performed the seek
    mode_ = MidiMode::Playing;
}

void MidiSequencer::Pause() {
    std::lock_guard lock(mutex_);
    if (mode_ != MidiMode::Playing) {
        return;
    }
    HaltLocked(MidiNotification::Aborted);
    seekTo_.reset();
    mode_ = MidiMode::Paused;
}

void MidiSequencer::Stop() {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return;
    }
    HaltLocked(MidiNotification::Aborted);
    seekTo_.reset();
    mode_ = MidiMode::Stopped;
}

void MidiSequencer::Seek(std::uint32_t tick) {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return;
    }
    HaltLocked(MidiNotification::Aborted);
    position_ = std::min(tick, length_);
    seekTo_ = position_;
    mode_ = MidiMode::Stopped;
}

std::uint32_t MidiSequencer::Position() const {
    std::lock_guard lock(mutex_);
    if (!open_) {
        return 0;
    }
    if (seekTo_) {
        return *seekTo_;
    }
    if (mode_ == MidiMode::Playing && fluid_->player != nullptr) {
        return std::min(
            static_cast<std::uint32_t>(std::max(0, fluid_player_get_current_tick(fluid_->player))), length_);
    }
    return position_;
}

std::uint32_t MidiSequencer::Length() const {
    std::lock_guard lock(mutex_);
    return open_ ? length_ : 0;
}

MidiMode MidiSequencer::Mode() const {
    std::lock_guard lock(mutex_);
    return open_ ? mode_ : MidiMode::NotReady;
}

std::optional<MidiNotification> MidiSequencer::PollNotification() {
    std::lock_guard lock(mutex_);
    if (notifications_.empty()) {
        return std::nullopt;
    }
    const MidiNotification n = notifications_.front();
    notifications_.pop_front();
    return n;
}

void MidiSequencer::SetVolume(std::uint16_t left, std::uint16_t right) {
    std::lock_guard lock(mutex_);
    left_ = left;
    right_ = right;
}

std::uint16_t MidiSequencer::LeftVolume() const {
    std::lock_guard lock(mutex_);
    return left_;
}

std::uint16_t MidiSequencer::RightVolume() const {
    std::lock_guard lock(mutex_);
    return right_;
}

void MidiSequencer::MixInto(std::span<float> stereoFrames, std::uint32_t) {
    std::lock_guard lock(mutex_);
    if (mode_ == MidiMode::Playing && fluid_->player != nullptr && pendingSeek_) {
        // One block loads the file into the player, unheard; then the seek is accepted.
        scratch_.assign(2 * kSynthBlock, 0.0f);
        fluid_synth_write_float(fluid_->synth, static_cast<int>(kSynthBlock), scratch_.data(), 0, 2,
                                scratch_.data(), 1, 2);
        if (fluid_player_seek(fluid_->player, static_cast<int>(*pendingSeek_)) == FLUID_OK) {
            pendingSeek_.reset();
        }
        SilenceLocked();
    }
    const std::size_t frames = stereoFrames.size() / 2;
    scratch_.assign(frames * 2, 0.0f);
    fluid_synth_write_float(fluid_->synth, static_cast<int>(frames), scratch_.data(), 0, 2, scratch_.data(),
                            1, 2);
    const float left = static_cast<float>(left_) / 65535.0f;
    const float right = static_cast<float>(right_) / 65535.0f;
    for (std::size_t f = 0; f < frames; ++f) {
        stereoFrames[2 * f] += scratch_[2 * f] * left;
        stereoFrames[2 * f + 1] += scratch_[2 * f + 1] * right;
    }
    if (mode_ != MidiMode::Playing || fluid_->player == nullptr || pendingSeek_) {
        return;
    }
    seekTo_.reset();
    // The player goes on reporting "playing" while the last notes ring out; the song has ended
    // when its position reaches the last event.
    const int tick = fluid_player_get_current_tick(fluid_->player);
    if (fluid_player_get_status(fluid_->player) == FLUID_PLAYER_DONE ||
        static_cast<std::int64_t>(tick) >= static_cast<std::int64_t>(length_)) {
        fluid_player_stop(fluid_->player);
        position_ = length_;
        mode_ = MidiMode::Stopped;
        if (notifyPending_) {
            notifications_.push_back(MidiNotification::Successful);
            notifyPending_ = false;
        }
    }
}

}  // namespace zorbrix::platform
