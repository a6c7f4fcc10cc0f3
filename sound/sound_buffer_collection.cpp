/*
 * Wraps one sound buffer per named wave and gives a collection of them a shared device and volume.
 * An item passes its calls on to its buffer and itself keeps the looping flag, which Play hands
 * over. The collection borrows the device and does not free it.
 */
#include "sound/sound_buffer_collection.h"

namespace zorbrix {

TWaveCollectionItem::TWaveCollectionItem(TSoundBufferCollection& owner)
    : THashCollectionItem(owner), buffer_(std::make_unique<TDirectSoundBuffer>(owner.Device())) {
    // Taken at construction, so the collection's handler must be set before items are added.
    buffer_->OnRestore = owner.OnRestore;
}

void TWaveCollectionItem::LoadFromStream(ByteReader& stream) {
    buffer_->LoadFromStream(stream);
}

void TWaveCollectionItem::SetVolume(std::int32_t volume) {
    buffer_->SetVolume(volume);
}

void TWaveCollectionItem::Play() {
    buffer_->Play(looping_);
}

void TWaveCollectionItem::StopAndRewind() {
    buffer_->Stop();
    buffer_->SetPlayPosition(0);
}

void TWaveCollectionItem::SetPlayPosition(std::uint32_t bytePosition) {
    buffer_->SetPlayPosition(bytePosition);
}

bool TWaveCollectionItem::IsLooping() {
    return (buffer_->GetStatus() & kBufferLooping) != 0;
}

bool TWaveCollectionItem::IsPlaying() {
    return (buffer_->GetStatus() & (kBufferPlaying | kBufferLooping)) != 0;
}

void TWaveCollectionItem::SetLooping(bool value) {
    if (value != looping_) {
        // The flag reaches the buffer only through Play, so a sound started under the old setting
        // is stopped; setting the same value leaves it playing.
        buffer_->Stop();
        looping_ = value;
    }
}

void TWaveCollectionItem::Set3DPosition(float x, float y, float z) {
    buffer_->Set3DPosition(x, y, z);
}

TSoundBufferCollection::~TSoundBufferCollection() {
    // Frees the items while the device pointer is still set; the base destructor's Clear then
    // finds nothing left.
    Clear();
    device_ = nullptr;
}

TWaveCollectionItem& TSoundBufferCollection::WaveItems(std::size_t index) const {
    return static_cast<TWaveCollectionItem&>(Items(index));
}

TWaveCollectionItem* TSoundBufferCollection::FindWave(std::string_view name) const {
    return static_cast<TWaveCollectionItem*>(Find(name));
}

TWaveCollectionItem& TSoundBufferCollection::AddWave() {
    // The item is built before Add runs, so if making its buffer throws, the collection is
    // unchanged.
    return static_cast<TWaveCollectionItem&>(Add(std::make_unique<TWaveCollectionItem>(*this)));
}

void TSoundBufferCollection::SetVolume(std::int32_t volume) {
    volume_ = volume;
    for (std::size_t i = 0; i < Count(); ++i) {
        WaveItems(i).SetVolume(volume);
    }
}

}  // namespace zorbrix
