/*
 * Holds one wave as a voice in the mixer of the owning device. Loading checks the wave, copies its
 * samples into a new voice and then swaps it in; the playback calls act on that voice and record
 * their result code in the owner. Detaching gives up both the voice and the owner, after which the
 * object can still be held and destroyed but no longer loaded or played.
 */
#include "sound/direct_sound_buffer.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "sound/direct_sound.h"
#include "sound/direct_x_errors.h"

namespace zorbrix {

TDirectSoundBuffer::TDirectSoundBuffer(TDirectSound* owner) : owner_(owner) {
    if (owner == nullptr) {
        throw EDirectSoundError(kBufferOwnerMessage);
    }
    // The device keeps a plain pointer to this object, which is why copying is disabled and why
    // the destructor has to unregister it.
    owner->RegisterBuffer(this);
}

TDirectSoundBuffer::~TDirectSoundBuffer() {
    if (owner_ != nullptr) {
        DetachFromDevice();
    }
}

// Called by this destructor or by the device's, whichever runs first; the other then finds no
// owner and does nothing. The voice must go before owner_ is cleared, because the mixer is reached
// through the owner.
void TDirectSoundBuffer::DetachFromDevice() {
    if (owner_ == nullptr) {
        return;
    }
    if (voice_) {
        owner_->Device().Mixer().DestroyVoice(*voice_);
        voice_.reset();
    }
    owner_->UnregisterBuffer(this);
    owner_ = nullptr;
}

// Null once detached. Detaching clears voice_ as well, so a method that has checked voice_ can use
// the result without a test of its own.
platform::AudioMixer* TDirectSoundBuffer::Mixer() const {
    return owner_ == nullptr ? nullptr : &owner_->Device().Mixer();
}

std::int32_t TDirectSoundBuffer::Result(std::int32_t code) {
    if (owner_ != nullptr) {
        owner_->LastResult = code;
    }
    return code;
}

// All checks and the creation of the new voice come before the old voice is released, so a failed
// load leaves the earlier sound playable. WaveInfo is read first, though, and may by then describe
// the rejected wave.
void TDirectSoundBuffer::LoadFromStream(ByteReader& stream, std::uint32_t flags) {
    if (!WaveInfo.Read(&stream)) {
        throw EDirectSoundBufferError(kWaveLoadFailedMessage);
    }
    if (owner_ == nullptr) {
        throw EDirectSoundError(DirectSoundErrorMessage("Pufferobjekt anlegen", kDSErrNoDriver));
    }
    const bool want3D = owner_->Is3DEnabled();
    const std::uint32_t capabilities =
        want3D ? (flags | kBufferStatic | kBufferCtrl3D) : (flags | kBufferStatic);
    const TWaveFormat& f = WaveInfo.Format;
    const platform::PcmFormat format{f.Channels, f.BitsPerSample, f.SamplesPerSec};
    if (WaveInfo.DataSize == 0) {
        throw EDirectSoundError(DirectSoundErrorMessage("Pufferobjekt anlegen", Result(kDSErrInvalidParam)));
    }
    // The block size in the wave header must agree with the one that follows from channels and
    // sample width, 4 bytes for 16-bit stereo for example; otherwise samples would be split at the
    // wrong places.
    if (!platform::IsPlayableFormat(format) || f.BlockAlign != format.BlockAlign()) {
        throw EDirectSoundError(DirectSoundErrorMessage("Pufferobjekt anlegen", Result(kDSErrBadFormat)));
    }
    std::vector<std::uint8_t> data(WaveInfo.DataSize);
    const bool complete = WaveInfo.ReadData(data) == static_cast<std::int64_t>(data.size());
    // The samples are copied; the caller's stream may go away after this call.
    WaveInfo.Stream = nullptr;
    if (!complete) {
        throw EDirectSoundBufferError(kWaveDataShortMessage);
    }
    auto voice = owner_->Device().Mixer().CreateVoice(format, data, want3D);
    if (!voice) {
        throw EDirectSoundError(DirectSoundErrorMessage("Pufferobjekt anlegen", Result(kDSErrBadFormat)));
    }
    if (voice_) {
        owner_->Device().Mixer().DestroyVoice(*voice_);
    }
    voice_ = voice;
    has3D_ = want3D;
    capabilities_ = capabilities;
    // The volume of an earlier sound is not carried over, so callers set it again after a reload.
    volume_ = 0;
    Result(kDSOk);
}

void TDirectSoundBuffer::LoadFromFile(const std::string& fileName, std::uint32_t flags) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
        throw EFOpenError("Cannot open file \"" + fileName + "\"");
    }
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ByteReader reader(bytes);
    LoadFromStream(reader, flags);
}

std::int32_t TDirectSoundBuffer::Play(bool loop) {
    // Play and Stop raise an error without a loaded sound, whereas SetPlayPosition, SetVolume and
    // GetStatus only record kDSErrInvalidParam.
    if (!voice_) {
        throw EDirectSoundBufferError("TDSoundBuffer.Play: BufferObject = nil");
    }
    // The mixer keeps its samples in memory it owns, so a buffer is never lost and needs no
    // restoring here; the restore handler stays for callers that reload a wave themselves.
    Mixer()->Play(*voice_, loop);
    return Result(kDSOk);
}

std::int32_t TDirectSoundBuffer::Stop() {
    if (!voice_) {
        throw EDirectSoundBufferError("TDSoundBuffer.Stop: BufferObject = nil");
    }
    Mixer()->Stop(*voice_);
    return Result(kDSOk);
}

std::int32_t TDirectSoundBuffer::SetPlayPosition(std::uint32_t bytePosition) {
    if (!voice_) {
        return Result(kDSErrInvalidParam);
    }
    Mixer()->SetPlayPosition(*voice_, bytePosition);
    return Result(kDSOk);
}

// Returns 0 both for a missing sound and for one that is idle; the owner's LastResult tells them
// apart. A looping sound that is playing gives 1 | 4 = 5.
std::uint32_t TDirectSoundBuffer::GetStatus() {
    if (!voice_) {
        Result(kDSErrInvalidParam);
        return 0;
    }
    Result(kDSOk);
    const std::uint32_t status = Mixer()->Status(*voice_);
    return ((status & platform::kVoicePlaying) != 0 ? kBufferPlaying : 0) |
           ((status & platform::kVoiceLooping) != 0 ? kBufferLooping : 0);
}

std::uint32_t TDirectSoundBuffer::PlayPosition() const {
    return voice_ ? static_cast<std::uint32_t>(Mixer()->PlayPosition(*voice_)) : 0;
}

std::int32_t TDirectSoundBuffer::SetVolume(std::int32_t volume) {
    if (!voice_) {
        return Result(kDSErrInvalidParam);
    }
    // Zero is the loudest setting and kSilentVolume the lowest. Values outside are refused rather
    // than clamped, and the previous volume stays.
    if (volume > 0 || volume < platform::kSilentVolume) {
        return Result(kDSErrInvalidParam);
    }
    volume_ = volume;
    Mixer()->SetVolume(*voice_, volume);
    return Result(kDSOk);
}

std::int32_t TDirectSoundBuffer::Set3DPosition(float x, float y, float z) {
    // Remembered even when no 3D voice can use the position; in that case kDSOk is returned
    // without touching the owner's LastResult.
    LastX = x;
    LastY = y;
    LastZ = z;
    if (owner_ == nullptr || !owner_->Is3DEnabled() || !Has3DBuffer()) {
        return kDSOk;
    }
    // Shifts by the origin, then scales: with OriginX 400 and ScaleX 0.01, x = 500 gives 1.0. A
    // changed mapping therefore affects a buffer only when it is positioned again.
    const auto mx = static_cast<float>((static_cast<double>(x) - owner_->OriginX) * owner_->ScaleX);
    const auto my = static_cast<float>((static_cast<double>(y) - owner_->OriginY) * owner_->ScaleY);
    const auto mz = static_cast<float>((static_cast<double>(z) - owner_->OriginZ) * owner_->ScaleZ);
    // The move is deferred and takes effect with TDirectSound::CommitSettings, so several buffers
    // can change together.
    Mixer()->SetVoicePosition(*voice_, {mx, my, mz}, true);
    return Result(kDSOk);
}

}  // namespace zorbrix
