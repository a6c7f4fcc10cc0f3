/*
 * Keeps a tick's commands as records of differing length in a flat array of slots and hands them
 * back one at a time. The Add methods pick the receiving line through Target and build a record,
 * and Append stores it with the serials of the structures it names. One position serves both
 * writing and reading, so a run must go BeginExecute, Rewind, then AtEnd and Next. EndExecute
 * closes it and brings in what was queued on the second line meanwhile.
 */
#include "engine/rules/execute_line.h"

#include <algorithm>
#include <array>

#include "engine/kernel/gp_structure.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

namespace {

bool Fits16(std::int32_t value) {
    return value >= -32768 && value <= 32767;
}

void Require16(std::int32_t value) {
    if (!Fits16(value)) {
        throw ERangeError("Range check error");
    }
}

// The low value fills bits 0 to 15 and the high value bits 16 to 31. The masks keep a negative low
// value from spilling into the upper half: Pack16(5, -1) has 0xFFFF0005 in its low 32 bits.
TCommandWord Pack16(std::int32_t low, std::int32_t high) {
    const std::uint32_t word =
        (static_cast<std::uint32_t>(low) & 0xFFFFu) | ((static_cast<std::uint32_t>(high) & 0xFFFFu) << 16);
    return static_cast<TCommandWord>(static_cast<std::int32_t>(word));
}

TCommandWord Pointer(TGPStructure* p) {
    return reinterpret_cast<TCommandWord>(p);
}

std::uint64_t SerialOf(const TGPStructure* p) {
    return p != nullptr ? p->Serial() : 0;
}

}  // namespace

// The whole slot is compared, not just the kind in its low half, so a sound record (8) that was
// marked executed reads 0x10000008 and matches no case.
std::int32_t CommandRecordSize(TCommandWord first) {
    switch (first) {
        case 1:
            return 4;
        case 2:
            return 5;
        case 4:
        case 6:
        case 7:
            return 1;
        case 8:
            return 6;
        case 9:
        case 11:
            return 3;
        case 10:
            return 2;
        default:
            return 0;
    }
}

TExecuteLine::TExecuteLine()
    : buffer_(std::make_unique<TCommandWord[]>(kCapacity)),
      serials_(std::make_unique<std::uint64_t[]>(kCapacity)) {}

TExecuteLine::~TExecuteLine() = default;

TExecuteLine* TExecuteLine::Target(std::uint16_t filterBits) {
    // The filters tested are those of the line the caller addressed, so they also govern records
    // that go to the second line.
    if ((filters_ & filterBits) != 0) {
        return nullptr;
    }
    // Append writes at position_, which during a run points at the next record to read; without
    // the second line, a command that queues another would overwrite records still waiting.
    if (executing_ && pending_) {
        return pending_.get();
    }
    return this;
}

void TExecuteLine::Append(std::span<const TCommandWord> record, std::span<const std::uint64_t> serials) {
    const auto words = static_cast<std::int32_t>(record.size());
    // A record that does not fit is dropped whole, without an error. The room test is strict, so
    // the last slot stays free: a six-slot sound is taken at position 505 but refused at 506.
    if (!HasRoom(words)) {
        return;
    }
    std::copy(record.begin(), record.end(), buffer_.get() + position_);
    std::copy(serials.begin(), serials.end(), serials_.get() + position_);
    position_ += words;
    // The content ends with the newest record, so an append to a rewound line starts the line
    // over.
    end_ = position_;
}

void TExecuteLine::AddEndGames() {
    if (TExecuteLine* line = Target(cf_EndGames)) {
        const std::array<TCommandWord, 1> record{cmd_EndGames};
        line->Append(record, std::array<std::uint64_t, 1>{});
    }
}

void TExecuteLine::AddNextLevel() {
    if (TExecuteLine* line = Target(cf_NextLevel)) {
        const std::array<TCommandWord, 1> record{cmd_NextLevel};
        line->Append(record, std::array<std::uint64_t, 1>{});
    }
}

void TExecuteLine::AddSound(std::int32_t waveNumber, TGPStructure* source, std::int32_t x, std::int32_t y,
                            std::int32_t word5, std::int32_t loop, std::int32_t play) {
    TExecuteLine* line = Target(cf_AllSounds | cf_Sound);
    if (line == nullptr) {
        return;
    }
    // Checked before the room, while the other values are checked after it: a full line still
    // throws for a bad wave number but silently drops a sound with a bad coordinate.
    Require16(waveNumber);
    if (!line->HasRoom(6)) {
        return;
    }
    for (std::int32_t value : {x, y, loop, play, word5}) {
        Require16(value);
    }
    // The -1 gives the wave slot the same form that scripts pass, so wave 5 is stored as
    // 0xFFFF0005. Only the third slot names a structure, hence the single serial.
    const std::array<TCommandWord, 6> record{cmd_Sound,    Pack16(waveNumber, -1), Pointer(source),
                                             Pack16(x, y), Pack16(loop, play),     Pack16(word5, 0)};
    line->Append(record, std::array<std::uint64_t, 6>{0, 0, SerialOf(source)});
}

void TExecuteLine::AddScriptSound(std::uint32_t waveWord, TGPStructure* source, std::int32_t x,
                                  std::int32_t y, std::int32_t word5, std::int32_t loop, std::int32_t play) {
    // Only the filter for all sounds stops a script's sound, and its wave word is not
    // range-checked because it uses all 32 bits.
    TExecuteLine* line = Target(cf_AllSounds);
    if (line == nullptr || !line->HasRoom(6)) {
        return;
    }
    for (std::int32_t value : {x, y, loop, play, word5}) {
        Require16(value);
    }
    const std::array<TCommandWord, 6> record{
        cmd_Sound,          static_cast<TCommandWord>(static_cast<std::int32_t>(waveWord)),
        Pointer(source),    Pack16(x, y),
        Pack16(loop, play), Pack16(word5, 0)};
    line->Append(record, std::array<std::uint64_t, 6>{0, 0, SerialOf(source)});
}

void TExecuteLine::AddShowMain(TGPStructure* form, TGPStructure* caller) {
    if (TExecuteLine* line = Target(cf_Show)) {
        const std::array<TCommandWord, 3> record{cmd_ShowMain, Pointer(form), Pointer(caller)};
        line->Append(record, std::array<std::uint64_t, 3>{0, SerialOf(form), SerialOf(caller)});
    }
}

void TExecuteLine::AddHide(TGPStructure* form) {
    if (TExecuteLine* line = Target(cf_Hide)) {
        const std::array<TCommandWord, 2> record{cmd_Hide, Pointer(form)};
        line->Append(record, std::array<std::uint64_t, 2>{0, SerialOf(form)});
    }
}

void TExecuteLine::AddShow(TGPStructure* form, TGPStructure* parameter) {
    if (TExecuteLine* line = Target(cf_Show)) {
        const std::array<TCommandWord, 3> record{cmd_Show, Pointer(form), Pointer(parameter)};
        line->Append(record, std::array<std::uint64_t, 3>{0, SerialOf(form), SerialOf(parameter)});
    }
}

std::span<TCommandWord> TExecuteLine::Next() {
    const std::int32_t start = position_;
    const std::int32_t size = start < end_ ? CommandRecordSize(buffer_[start]) : 0;
    // Records carry no length of their own. When the kind is unknown or the record would run past
    // the end, the start of the next one cannot be found, so reading jumps to the end.
    if (size == 0 || start + size > end_) {
        position_ = end_;
        return {};
    }
    position_ = start + size;
    return {buffer_.get() + start, static_cast<std::size_t>(size)};
}

std::span<const std::uint64_t> TExecuteLine::SerialsOf(std::span<const TCommandWord> record) const {
    const TCommandWord* first = buffer_.get();
    if (record.empty() || record.data() < first || record.data() + record.size() > first + kCapacity) {
        return {};
    }
    // The record's distance from the start of the buffer is the index into the serials: a record
    // that begins at slot 6 has its serials from entry 6 on.
    return {serials_.get() + (record.data() - first), record.size()};
}

bool TExecuteLine::AtEnd() {
    while (position_ < end_ && ((buffer_[position_] >> 16) & 0xFFFF) == kCommandExecuted) {
        Next();
    }
    return position_ >= end_;
}

bool TExecuteLine::BeginExecute() {
    // A caller that gets false must not call EndExecute, which would close the run that is still
    // under way.
    if (executing_) {
        return false;
    }
    executing_ = true;
    if (!pending_) {
        pending_ = std::make_unique<TExecuteLine>();
    }
    pending_->Clear();
    return true;
}

void TExecuteLine::EndExecute() {
    if (!executing_ || !pending_) {
        return;
    }
    // With nothing pending this line's old content stays as it was, which is why RunCommandLine
    // clears the line before it calls this.
    if (pending_->end_ > 0) {
        std::copy(pending_->buffer_.get(), pending_->buffer_.get() + pending_->end_, buffer_.get());
        std::copy(pending_->serials_.get(), pending_->serials_.get() + pending_->end_, serials_.get());
        // The position comes along with the records, so later appends continue behind them.
        position_ = pending_->position_;
        end_ = pending_->end_;
    }
    pending_->Clear();
    executing_ = false;
}

}  // namespace zorbrix
