#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "engine/kernel/gp_types.h"

namespace zorbrix {

class TGPStructure;

// TCommandWord (engine/kernel/gp_types.h) is pointer-wide; kinds, record sizes in slots and the
// 512-slot room rule are as the line always had them.

// Kinds of command records (the low 16 bits of a record's first slot).
enum TCommandKind : std::int32_t {
    cmd_EndGames = 4,
    cmd_NextLevel = 6,
    cmd_Sound = 8,
    cmd_ShowMain = 9,
    cmd_Hide = 10,
    cmd_Show = 11,
};

// The executor writes this into the high 16 bits of a record's first slot.
inline constexpr TCommandWord kCommandExecuted = 0x1000;

// Filter bits: a set bit drops the appends listed.
enum TCommandFilter : std::uint16_t {
    cf_EndGames = 0x4,
    cf_NextLevel = 0x8,
    cf_AllSounds = 0x20,  // AddScriptSound and AddSound
    cf_Sound = 0x40,      // AddSound
    cf_Show = 0x80,       // AddShowMain and AddShow
    cf_Hide = 0x100,
};

// The size in slots of the record whose first slot is `first`, or 0 when it is no record the
// line knows (another kind, or a record already executed).
std::int32_t CommandRecordSize(TCommandWord first);

// The kernel's command line: a flat buffer of command records that any code appends to during
// a tick and that the command executor runs at the end of the tick. While it is being run,
// appends go to a second line (Pending) and become this line's content afterwards. Beside every
// slot that names a structure the line keeps that structure's serial, so the executor can check
// that the kernel still holds it (a release earlier in the same line may have freed it).
class TExecuteLine {
public:
    static constexpr std::int32_t kCapacity = 512;

    TExecuteLine();
    ~TExecuteLine();
    TExecuteLine(const TExecuteLine&) = delete;
    TExecuteLine& operator=(const TExecuteLine&) = delete;

    void AddEndGames();
    void AddNextLevel();
    // Throws ERangeError when the wave number or any other 16-bit value of the request lies
    // outside -32768..32767; nothing is appended then.
    void AddSound(std::int32_t waveNumber, TGPStructure* source, std::int32_t x, std::int32_t y,
                  std::int32_t word5, std::int32_t loop, std::int32_t play);
    // WaveWord goes to the record as it is (a script passes FFFF0000 hexadecimal + wave).
    void AddScriptSound(std::uint32_t waveWord, TGPStructure* source, std::int32_t x, std::int32_t y,
                        std::int32_t word5, std::int32_t loop, std::int32_t play);
    void AddShowMain(TGPStructure* form, TGPStructure* caller);
    void AddHide(TGPStructure* form);
    void AddShow(TGPStructure* form, TGPStructure* parameter);

    bool HasRoom(std::int32_t words) const { return position_ + words < kCapacity; }

    // Reading, for the executor's loop.
    void Rewind() { position_ = 0; }
    bool AtEnd();
    // The record at Position (its slots up to End); Position moves past it.
    std::span<TCommandWord> Next();
    void Clear() {
        position_ = 0;
        end_ = 0;
    }
    bool BeginExecute();
    void EndExecute();

    bool Executing() const { return executing_; }
    std::int32_t Position() const { return position_; }
    std::int32_t End() const { return end_; }
    std::int32_t Capacity() const { return kCapacity; }
    std::uint16_t Filters() const { return filters_; }
    void SetFilters(std::uint16_t filters) { filters_ = filters; }
    TExecuteLine* Pending() const { return pending_.get(); }
    std::span<const TCommandWord> Words() const { return {buffer_.get(), static_cast<std::size_t>(end_)}; }
    // The serials beside a record of this line (0 for slots that name nothing); empty for a
    // record that is not this line's.
    std::span<const std::uint64_t> SerialsOf(std::span<const TCommandWord> record) const;

private:
    // The line that takes an append now: this one, or Pending while executing (nullptr when the
    // record is filtered out).
    TExecuteLine* Target(std::uint16_t filterBits);
    // Serials holds one entry per slot of Record.
    void Append(std::span<const TCommandWord> record, std::span<const std::uint64_t> serials);

    bool executing_ = false;
    std::unique_ptr<TCommandWord[]> buffer_;
    std::unique_ptr<std::uint64_t[]> serials_;
    std::int32_t position_ = 0;
    std::int32_t end_ = 0;
    std::uint16_t filters_ = 0;
    std::unique_ptr<TExecuteLine> pending_;
};

}  // namespace zorbrix
