#pragma once

#include <cstdint>
#include <memory>

#include "engine/stream/byte_reader.h"
#include "sound/direct_sound_buffer.h"
#include "sound/hash_collection.h"

namespace zorbrix {

class TDirectSound;
class TSoundBufferCollection;

// A named wave: owns one buffer made for the collection's device.
class TWaveCollectionItem : public THashCollectionItem {
public:
    explicit TWaveCollectionItem(TSoundBufferCollection& owner);

    TDirectSoundBuffer& Buffer() { return *buffer_; }
    void LoadFromStream(ByteReader& stream);
    void SetVolume(std::int32_t volume);
    void Play();
    void StopAndRewind();
    void SetPlayPosition(std::uint32_t bytePosition);
    bool IsLooping();
    bool IsPlaying();
    bool Looping() const { return looping_; }
    // A change stops the buffer first.
    void SetLooping(bool value);
    void Set3DPosition(float x, float y, float z);

private:
    std::unique_ptr<TDirectSoundBuffer> buffer_;
    bool looping_ = false;
};

// Wave items of one device, with one volume for all of them and the restore handler given to
// every new item's buffer.
class TSoundBufferCollection : public THashCollection {
public:
    explicit TSoundBufferCollection(TDirectSound* device) : device_(device) {}
    ~TSoundBufferCollection() override;

    TDirectSound* Device() const { return device_; }
    TWaveCollectionItem& WaveItems(std::size_t index) const;
    TWaveCollectionItem* FindWave(std::string_view name) const;
    // A new, unnamed item; raises EDirectSoundError without a device.
    TWaveCollectionItem& AddWave();

    std::int32_t Volume() const { return volume_; }
    // Applies to every item in list order.
    void SetVolume(std::int32_t volume);

    TDirectSoundBuffer::RestoreHandler OnRestore;

private:
    // Every item of a wave collection is a wave item.
    using THashCollection::Add;

    TDirectSound* device_;
    std::int32_t volume_ = 0;
};

class TDXWaveList : public TSoundBufferCollection {
public:
    using TSoundBufferCollection::TSoundBufferCollection;
};

}  // namespace zorbrix
