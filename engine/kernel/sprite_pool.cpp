/*
 * Keeps the sprites of one kind in two kinds of bookkeeping: owned_ holds the unique_ptr of each
 * adopted sprite, while pooled_ gives the order of the released ones and pooledSet_ answers
 * membership without a search. A sprite enters by Adopt, is put into the pool by AddPooled and
 * comes out live by TakePooled, staying owned throughout. pooled_ and pooledSet_ must change
 * together.
 */
#include "engine/kernel/sprite_pool.h"

#include <algorithm>

#include "engine/kernel/gp_structure.h"

namespace zorbrix {

TSpritePool::~TSpritePool() {
    FreeAll();
}

void TSpritePool::Clear() {
    // Each sprite leaves the pool before it is freed, so an error part-way frees nothing twice.
    while (!pooled_.empty()) {
        TGPStructure* sprite = pooled_.front();
        pooled_.erase(pooled_.begin());
        pooledSet_.erase(sprite);
        auto it = owned_.find(sprite);
        if (it != owned_.end()) {
            std::unique_ptr<TGPStructure> taken = std::move(it->second);
            owned_.erase(it);
            taken.reset();
        }
    }
}

TGPStructure& TSpritePool::Adopt(std::unique_ptr<TGPStructure> sprite) {
    // The reference is taken before the move, since sprite is null afterwards; the argument itself
    // must not be null.
    TGPStructure& result = *sprite;
    owned_[&result] = std::move(sprite);
    return result;
}

void TSpritePool::Discard(TGPStructure& sprite) {
    RemovePooled(sprite);
    auto it = owned_.find(&sprite);
    if (it != owned_.end()) {
        // The entry leaves the map before the destructor runs, so a lookup made from the
        // destructor no longer finds the sprite.
        std::unique_ptr<TGPStructure> taken = std::move(it->second);
        owned_.erase(it);
        taken.reset();
    }
}

bool TSpritePool::Owns(const TGPStructure& sprite) const {
    return owned_.count(&sprite) != 0;
}

bool TSpritePool::IsPooled(const TGPStructure& sprite) const {
    return pooledSet_.count(&sprite) != 0;
}

TGPStructure* TSpritePool::TakePooled(std::int32_t idClass) {
    const auto it = std::find_if(pooled_.begin(), pooled_.end(),
                                 [idClass](const TGPStructure* s) { return s->IDClass == idClass; });
    if (it == pooled_.end()) {
        return nullptr;
    }
    TGPStructure* sprite = *it;
    pooled_.erase(it);
    pooledSet_.erase(sprite);
    return sprite;
}

void TSpritePool::AddPooled(TGPStructure& sprite) {
    // The set's insert tells whether the sprite is new, so adding it twice leaves one entry in the
    // order.
    if (pooledSet_.insert(&sprite).second) {
        pooled_.push_back(&sprite);
    }
}

bool TSpritePool::RemovePooled(const TGPStructure& sprite) {
    if (pooledSet_.erase(&sprite) == 0) {
        return false;
    }
    // The find cannot miss, because the set held the sprite and both change together.
    pooled_.erase(std::find(pooled_.begin(), pooled_.end(), &sprite));
    return true;
}

void TSpritePool::FreeAll() {
    pooled_.clear();
    pooledSet_.clear();
    // Live sprites too: by now nothing of the world is left that could name them.
    while (!owned_.empty()) {
        auto it = owned_.begin();
        std::unique_ptr<TGPStructure> taken = std::move(it->second);
        owned_.erase(it);
        taken.reset();
    }
}

}  // namespace zorbrix
