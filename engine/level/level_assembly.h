#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/rules/game_values.h"
#include "engine/stream/level_records.h"
#include "engine/stream/pixset_names.h"

namespace zorbrix {

class TGPKernel;
class TGPNation;
class TGPResource;
class TGPStructure;
class TLevelStream;

// A level pack that cannot be opened or a level it does not have; the message says which.
class ELevelPackError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What a started level came to.
struct TLevelStarted {
    std::int32_t Index = 0;  // position in the level stream
    std::int32_t Key = 0;    // the level's index key
    std::string Name;
    std::size_t Placed = 0;  // objects left in play
    std::int32_t Nations = 0;
};

// A level pack read and checked but not yet given to a kernel: its archive, its level stream over
// that archive, and its picture names.
struct TLevelPack {
    TLevelPack();
    ~TLevelPack();
    TLevelPack(TLevelPack&&) noexcept;
    TLevelPack& operator=(TLevelPack&&) noexcept;

    std::unique_ptr<TGPResource> Archive;
    std::unique_ptr<TLevelStream> Stream;
    PixSetNames Names;
    std::string Path;
};

// The hooks through which the game binds its in-game handlers to the objects a level makes.
struct TLevelHooks {
    std::function<void(TGPStructure& paddle)> Paddle;
    std::function<void(TGPStructure& ball, bool first)> Ball;
    std::function<void(TGPStructure& brick)> Brick;
    std::function<void(TGPStructure& monster)> Monster;
    // Each nation a group of the level filled, once its objects are placed (Key: the group's).
    std::function<void(TGPNation& nation, std::int64_t key)> Group;
};

// Builds a pack's levels into a kernel: opening the pack gives the kernel its archive, picture
// names and level stream and shapes the map from the game record; starting a level releases the
// previous one's objects, places the new level's groups, fills the game values and builds the
// prize and monster tables. The kernel needs its pools (InstallObjectPools). The assembly must
// outlive the kernel's use of the pack: the kernel reads class names through it.
class TLevelAssembly {
public:
    TLevelAssembly(TGPKernel& kernel, TGameValues& values);
    ~TLevelAssembly();
    TLevelAssembly(const TLevelAssembly&) = delete;
    TLevelAssembly& operator=(const TLevelAssembly&) = delete;

    // Opens a ".ig" level pack. Throws ELevelPackError naming the pack and the fault.
    void OpenPack(const std::string& path);
    // The same for a pack already read (Name stands for its file in messages).
    void OpenPack(std::unique_ptr<TGPResource> archive, const std::string& name);
    // Reads and checks a pack without a kernel: a pack that cannot be opened is refused before
    // any kernel is changed. Throws ELevelPackError naming the pack and the fault.
    static TLevelPack ReadPack(std::unique_ptr<TGPResource> archive, const std::string& name);
    // Gives a pack ReadPack accepted to the kernel.
    void OpenPack(TLevelPack pack);

    // The index keys of the pack's levels, in stream order.
    std::vector<std::int32_t> LevelKeys() const;
    std::int32_t LevelCount() const;
    // Starts the level with the index key; a key the pack lacks is an ELevelPackError that lists
    // the keys it has.
    TLevelStarted StartLevelByKey(std::int32_t key);
    // Starts the level at stream position Index (outside the levels: the first one). A level
    // record that cannot be read is an ELevelPackError; the previous level is gone by then.
    TLevelStarted StartLevel(std::int32_t index);
    // Starts the level after the current one; false (nothing changes) after the last one.
    bool NextLevel(TLevelStarted* started = nullptr);

    // Difficulty 1..3; the per-difficulty tables are read with it clamped to that range.
    void SetDifficulty(std::int32_t difficulty) { difficulty_ = difficulty; }
    std::int32_t Difficulty() const { return difficulty_; }
    TLevelHooks Hooks;

    std::int32_t CurrentIndex() const { return current_; }
    const TStructureOfLevel_1* Level() const { return level_.get(); }
    const TRecordInterfaceGame* GameRecord() const;
    const std::string& PackPath() const { return path_; }

private:
    void ReleasePreviousLevel();
    void PlaceGroups(const TStructureOfLevel_1& level);
    TGPStructure* Create(std::uint32_t key, const std::shared_ptr<TGPGObj_1>& placement, bool setUp);

    TGPKernel& kernel_;
    TGameValues& values_;
    PixSetNames names_;
    TLevelStream* stream_ = nullptr;
    std::string path_;
    std::unique_ptr<TStructureOfLevel_1> level_;
    std::int32_t current_ = -1;
    std::int32_t difficulty_ = 1;
};

}  // namespace zorbrix
