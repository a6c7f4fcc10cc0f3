#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace zorbrix {

class TGPStructure;

// The storage and protocol of a sprite pool (phantoms, objects, weapons). The pool owns every
// sprite of its kind made during the run, live or released; the released ones wait in pool
// order to be handed out again. The kinds' own rules for taking and returning (Pop, Push)
// come from the libraries that define those sprites; Pop leaves the sprite's frame row at 0.
//
// At a level release the kernel frees the nations' class definitions and clears the animation
// caches after the live objects went to the pool and before the pools are emptied: a pooled
// sprite's destructor must not read its definitions. The pools are emptied objects first, then
// phantoms, then weapons.
class TSpritePool {
public:
    TSpritePool() = default;
    virtual ~TSpritePool();
    TSpritePool(const TSpritePool&) = delete;
    TSpritePool& operator=(const TSpritePool&) = delete;

    // A sprite of the class for Owner, reused or new; nullptr when none can be had. OnlyIfRoom
    // means something only to the object pool.
    virtual TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) = 0;
    // Takes a sprite back (detaching it as the kind requires). Nothing for one already pooled.
    virtual void Push(TGPStructure& sprite) = 0;
    // Frees every pooled sprite; live ones stay.
    virtual void Clear();

    // Storage. Adopt takes ownership of a new sprite (live); Discard frees a sprite the pool
    // owns, live or pooled.
    TGPStructure& Adopt(std::unique_ptr<TGPStructure> sprite);
    void Discard(TGPStructure& sprite);
    bool Owns(const TGPStructure& sprite) const;
    bool IsPooled(const TGPStructure& sprite) const;
    // The first pooled sprite of the class, taken out of the pool order; nullptr when none.
    TGPStructure* TakePooled(std::int32_t idClass);
    void AddPooled(TGPStructure& sprite);
    bool RemovePooled(const TGPStructure& sprite);
    const std::vector<TGPStructure*>& Pooled() const { return pooled_; }
    std::size_t PooledCount() const { return pooled_.size(); }
    std::size_t OwnedCount() const { return owned_.size(); }
    // Frees everything, live sprites included (the kernel's destruction, after every list that
    // names them is gone).
    void FreeAll();

private:
    std::unordered_map<const TGPStructure*, std::unique_ptr<TGPStructure>> owned_;
    std::vector<TGPStructure*> pooled_;
    std::unordered_set<const TGPStructure*> pooledSet_;
};

}  // namespace zorbrix
