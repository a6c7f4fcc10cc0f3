/*
 * Turns an opened level pack into playable levels inside a kernel. ReadPack checks the archive and
 * gathers a TLevelPack, and OpenPack hands its parts to the kernel and sizes the map; only then
 * has StartLevel a stream to load from. StartLevel clears the last level, loads the record, fills
 * the shared TGameValues and calls PlaceGroups, which makes the objects through Create, runs the
 * hooks and appends to the prize and monster tables. The kernel owns the archive and the stream,
 * while this class keeps a bare stream pointer, the names and the current level.
 */
#include "engine/level/level_assembly.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/placement.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/sprite/definition_context.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/resource.h"
#include "engine/stream/stream_errors.h"
#include "engine/stream/stream_header.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kTile = 64;
// A main ball placed lower than this above the map's bottom starts on the paddle.
constexpr std::int32_t kBallOnPaddleMargin = 100;
// Direction given to a starting ball that does not start on the paddle.
constexpr std::int32_t kLaunchDirection = 209;
// Slide loaded for the player's paddle and for the starting balls.
constexpr std::int32_t kActiveSlide = 1;
// Kind flag bits a new level clears on the paddle.
constexpr std::uint32_t kLevelPaddleFlags = object_kind::kCarries | object_kind::kClearAll;

// Joins the keys for an error message: 1, 2 and 5 give "1, 2, 5", and an empty list gives "none".
std::string KeyList(const std::vector<std::int32_t>& keys) {
    std::string text;
    for (std::int32_t key : keys) {
        text += (text.empty() ? "" : ", ") + std::to_string(key);
    }
    return text.empty() ? "none" : text;
}

// Keeps the low 32 bits of a group key, since nations are looked up by an unsigned key: -1 becomes
// 4294967295.
std::uint32_t NationKey(std::int64_t key) {
    return static_cast<std::uint32_t>(key);
}

}  // namespace

// Defaulted here and not in the header, where TGPResource and TLevelStream are only declared:
// unique_ptr needs the full types to delete what it owns.
TLevelPack::TLevelPack() = default;
TLevelPack::~TLevelPack() = default;
TLevelPack::TLevelPack(TLevelPack&&) noexcept = default;
TLevelPack& TLevelPack::operator=(TLevelPack&&) noexcept = default;

// Both are kept as references, so they must outlive the assembly.
TLevelAssembly::TLevelAssembly(TGPKernel& kernel, TGameValues& values) : kernel_(kernel), values_(values) {}

TLevelAssembly::~TLevelAssembly() = default;

// Null until a pack is open. The record comes from the stream, so do not keep the pointer across
// an OpenPack.
const TRecordInterfaceGame* TLevelAssembly::GameRecord() const {
    return stream_ != nullptr ? stream_->GameRecord() : nullptr;
}

void TLevelAssembly::OpenPack(const std::string& path) {
    std::unique_ptr<TGPResource> archive;
    try {
        archive = std::make_unique<TGPResource>(path, FileMode::fmShareDenyNone);
    } catch (const std::exception& e) {
        throw ELevelPackError(path + " cannot be opened: " + e.what());
    }
    OpenPack(std::move(archive), path);
}

void TLevelAssembly::OpenPack(std::unique_ptr<TGPResource> archive, const std::string& path) {
    // ReadPack runs to its end first, so a refused pack leaves the kernel and the pack already
    // open as they were.
    OpenPack(ReadPack(std::move(archive), path));
}

// Gathers everything in a local pack, so a throw at any check frees what was built and passes
// nothing on.
TLevelPack TLevelAssembly::ReadPack(std::unique_ptr<TGPResource> archive, const std::string& path) {
    if (!archive || archive->ReadStatus() != 0) {
        throw ELevelPackError(path + " is not a readable archive");
    }
    TLevelPack pack;
    // The names are optional: without this item pack.Names stays empty. When the item is there, a
    // fault refuses the pack, whether it comes as an exception or as a status.
    if (auto tables = archive->ItemReader("Strings", "PixSetGP")) {
        std::int32_t status = kPixSetOk;
        try {
            status = ReadPixSet(*tables, kPixSetMaskLevelPack, pack.Names);
        } catch (const Exception& e) {
            throw ELevelPackError(path + ": the pack's picture names are damaged (" + e.what() + ")");
        }
        if (status != kPixSetOk) {
            throw ELevelPackError(path + ": the pack's picture names are damaged");
        }
    }
    // The stream below is built on this same archive, so the seek comes right before it, with no
    // other archive read in between.
    if (!archive->SeekItem("Subjects", "Subject")) {
        throw ELevelPackError(path + " holds no level stream");
    }
    TStreamHeader header = TStreamHeader::Make(2);
    try {
        pack.Stream = std::make_unique<TLevelStream>(path, 0, header, archive.get());
    } catch (const Exception& e) {
        throw ELevelPackError(path + " has a bad level stream header (" + e.what() + ")");
    }
    // A stream can be built and still carry an error code or lack its game record. OpenPack
    // dereferences that record without a test, so it has to be refused here.
    if (pack.Stream->ErrorCode() != 0 || pack.Stream->GameRecord() == nullptr) {
        throw ELevelPackError(path + " has a bad level stream header");
    }
    if (pack.Stream->LevelCount() == 0) {
        throw ELevelPackError(path + " has no levels");
    }
    // The stream was given the bare archive pointer; moving the unique_ptr leaves the archive at
    // the same address.
    pack.Archive = std::move(archive);
    pack.Path = path;
    return pack;
}

void TLevelAssembly::OpenPack(TLevelPack pack) {
    // The names move into the member before the tables are made from them, because the kernel goes
    // on reading class names through names_.
    names_ = std::move(pack.Names);
    kernel_.SetClassNames(ClassNameTablesOf(names_));
    // Taken before pack.Stream is moved into the kernel, which leaves that pointer null.
    stream_ = pack.Stream.get();
    path_ = std::move(pack.Path);
    level_.reset();
    // With -1, NextLevel begins at index 0.
    current_ = -1;
    kernel_.SetLevelArchive(std::move(pack.Archive));
    kernel_.SetLevelStream(std::move(pack.Stream));

    // The map takes the playfield of the game record, in whole tiles.
    const TRecordInterfaceGame& game = *stream_->GameRecord();
    // A kernel without a map gets a minimal one; SetGeometry then sizes it in the same way as a
    // map kept from an earlier pack.
    if (kernel_.Map() == nullptr) {
        TGPMap::Create(kernel_, 0, game.FieldLeft, game.FieldTop, 1, 1, 1, 1, kTile);
    }
    TGPMap& map = *kernel_.Map();
    // Integer division drops a part tile: a field 650 wide gives 10 columns of 64.
    const std::int32_t columns = game.FieldWidth / kTile;
    const std::int32_t rows = game.FieldHeight / kTile;
    map.SetGeometry(0, game.FieldLeft, game.FieldTop, columns, rows, columns, rows, kTile);
    MakeShakeBlock(0, 0, 30, map.Shake, 3, 0, 0.3, 0.3, 35);
    // The full width of the record, not cut down to whole tiles.
    values_.FieldWidth = game.FieldWidth;
}

// Keeps the order of the index, so a key's place in the result is also the position StartLevel
// takes. Empty when no pack is open or the stream has no index.
std::vector<std::int32_t> TLevelAssembly::LevelKeys() const {
    std::vector<std::int32_t> keys;
    if (stream_ != nullptr && stream_->LevelIndex() != nullptr) {
        for (const TTableIndexEntry& entry : stream_->LevelIndex()->Entries()) {
            keys.push_back(entry.Key);
        }
    }
    return keys;
}

std::int32_t TLevelAssembly::LevelCount() const {
    return stream_ != nullptr ? stream_->LevelCount() : 0;
}

TLevelStarted TLevelAssembly::StartLevelByKey(std::int32_t key) {
    const std::vector<std::int32_t> keys = LevelKeys();
    const auto it = std::find(keys.begin(), keys.end(), key);
    if (it == keys.end()) {
        throw ELevelPackError("the pack has no level " + std::to_string(key) +
                              " (its levels: " + KeyList(keys) + ")");
    }
    // The search stops at the first match, so of two levels with the same key the earlier one
    // starts.
    return StartLevel(static_cast<std::int32_t>(it - keys.begin()));
}

bool TLevelAssembly::NextLevel(TLevelStarted* started) {
    // StartLevel answers an index past the end with the first level, so the end must be caught
    // here. With no pack open the count is 0 and the result is false.
    if (current_ + 1 >= LevelCount()) {
        return false;
    }
    const TLevelStarted next = StartLevel(current_ + 1);
    if (started != nullptr) {
        *started = next;
    }
    return true;
}

void TLevelAssembly::ReleasePreviousLevel() {
    // Nothing of the last level counts as lost: the release is not announced.
    TNotifyEvent onPush = std::move(kernel_.OnPUSH);
    // A moved-from handler is not sure to be empty, so it is cleared by hand. Both ways out of the
    // try put the saved one back.
    kernel_.OnPUSH = nullptr;
    try {
        if (kernel_.Children() != nullptr) {
            kernel_.Children()->ReleaseAll();
        }
        if (TGPMap* map = kernel_.Map()) {
            map->ClearChildren();
        }
        // Written through kernel_.Player, so this comes before the pointer is dropped and before
        // the object pool is cleared.
        if (kernel_.Player != nullptr) {
            kernel_.Player->KindFlags &= ~kLevelPaddleFlags;
        }
        kernel_.Player = nullptr;
        for (std::int32_t i = 0; i < kernel_.Nations().Count(); ++i) {
            kernel_.Nations().Get(i)->ClearChildren();
        }
        if (TSpritePool* objects = kernel_.Pool(sk_Object)) {
            objects->Clear();
        }
    } catch (...) {
        kernel_.OnPUSH = std::move(onPush);
        throw;
    }
    kernel_.OnPUSH = std::move(onPush);
}

// Makes an object of the placement's class at its position, in the nation with this key. With
// setUp the placement is also applied by SendObject and AttachObject; the prizes, released at
// once, go without. The result can be null, so callers that use it test it first.
TGPStructure* TLevelAssembly::Create(std::uint32_t key, const std::shared_ptr<TGPGObj_1>& placement,
                                     bool setUp) {
    TGPNation& nation = kernel_.NationByKey(key);
    TGPStructure* object = nation.NewObject(placement->X, placement->Y, placement->IDClass, false);
    if (object != nullptr && setUp) {
        SendObject(*placement, *object);
        AttachObject(placement, *object);
    }
    return object;
}

TLevelStarted TLevelAssembly::StartLevel(std::int32_t index) {
    if (stream_ == nullptr) {
        throw ELevelPackError("no level pack is open");
    }
    // Index 0 exists because ReadPack refuses a pack without levels.
    if (index < 0 || index >= stream_->LevelCount()) {
        index = 0;
    }
    ReleasePreviousLevel();
    // Cleared before the load, so after a failed one Level() is null and CurrentIndex() is -1
    // instead of describing released objects.
    level_.reset();
    current_ = -1;
    std::unique_ptr<TStructureOfLevel_1> level;
    const std::int32_t key = stream_->LevelIndex()->Entry(static_cast<std::size_t>(index)).Key;
    try {
        level = stream_->LoadLevel(index);
    } catch (const std::exception& e) {
        throw ELevelPackError(path_ + ": level " + std::to_string(key) + " cannot be read: " + e.what());
    }
    // SetDifficulty stores any number. Clamped, d - 1 stays within 0 to 2: difficulty 7 reads
    // SpeedFactors[2].
    const std::int32_t d = std::clamp(difficulty_, 1, 3);

    // Must come first: the fields below are filled after it, and PlaceGroups then appends to the
    // tables.
    values_.ResetForLevel();
    values_.FloorLine = level->PaddleLine;
    values_.BarrierTicks = level->BarrierTicks;
    values_.HoldLimit = level->HoldTicks;
    values_.SpeedFactor = level->SpeedFactors[static_cast<std::size_t>(d - 1)];
    // Turns percent into parts per thousand, rounded: 25 percent gives 250.
    values_.PrizeChance = static_cast<std::int32_t>(std::lround(1000.0 * level->PrizePercent / 100.0));
    values_.MonsterChance = static_cast<std::int32_t>(std::lround(1000.0 * level->MonsterPercent / 100.0));
    values_.MonsterLimit = level->MonsterLimit;
    values_.BallLimit = level->BallLimit;
    values_.Group5Limit = level->Group5Limit;
    values_.ChargeMax = level->ChargeMax;
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    settings.Difficulty = d;
    settings.LevelSpeedFactor = values_.SpeedFactor;

    PlaceGroups(*level);

    // Only the map's first element takes a class from the level, and only when both sides have an
    // element.
    if (level->Elements && !level->Elements->empty() && kernel_.Map() != nullptr &&
        kernel_.Map()->ElementCount() > 0) {
        kernel_.Map()->Element(0)->SetIDClass(level->GetElement(0).IDClass);
    }
    stream_->ReleaseFile();
    kernel_.SetCondition(ck_Play);

    TLevelStarted started;
    started.Index = index;
    started.Key = key;
    started.Name = level->LevelName;
    // Counted after placing, so the objects PlaceGroups made and released again are left out.
    for (std::int32_t i = 0; i < kernel_.Nations().Count(); ++i) {
        started.Placed += static_cast<std::size_t>(kernel_.Nations().Get(i)->Objects().Count());
    }
    started.Nations = kernel_.Nations().Count();
    // Stored last: a throw while placing leaves level_ null and current_ at -1.
    level_ = std::move(level);
    current_ = index;
    return started;
}

void TLevelAssembly::PlaceGroups(const TStructureOfLevel_1& level) {
    const std::int32_t d = std::clamp(difficulty_, 1, 3);
    const TStructurNation_1* paddles = nullptr;
    for (std::size_t g = 0; g < level.Groups.Count(); ++g) {
        // Only the first paddle group is placed. The loop over all groups places nothing for this
        // key but still calls Hooks.Group.
        if (level.Groups.Group(g).Key == roles::kNationPaddle) {
            paddles = &level.Groups.Group(g);
            break;
        }
    }
    // The paddle first: the balls of the level start on it.
    if (paddles != nullptr) {
        for (const auto& placement : paddles->Placements) {
            TGPStructure* object = Create(NationKey(roles::kNationPaddle), placement, true);
            if (object == nullptr) {
                continue;
            }
            // A placement without Keep is built and set up, then released before it can become the
            // player's paddle.
            if (!placement->Keep) {
                kernel_.ReleaseSprite(sk_Object, *object);
                continue;
            }
            // The first kept paddle of the player's class wins; later ones stay in play without
            // replacing it.
            if (kernel_.Player == nullptr && object->IDClass == roles::kPlayerPaddle) {
                kernel_.Player = object;
                object->GameObject()->LoadOneSlide(kActiveSlide);
                if (TGPObject* paddle = object->GameObject()->AsObject()) {
                    paddle->SetFixedColumn(false);
                }
                // Reset before the hook runs, so a shake the hook sets is kept.
                object->Shake = TShakeBlock{};
                if (Hooks.Paddle) {
                    Hooks.Paddle(*object);
                }
            }
        }
    }
    for (std::size_t g = 0; g < level.Groups.Count(); ++g) {
        const TStructurNation_1& group = level.Groups.Group(g);
        const std::uint32_t key = NationKey(group.Key);
        switch (group.Key) {
            case roles::kNationPaddle:
                break;
            case roles::kNationBalls: {
                TGPNation& balls = kernel_.NationByKey(key);
                // The level's own limit is set after the loop, so it does not hold back the balls
                // placed here.
                balls.SetObjectLimit(-1);
                bool first = true;
                const TGPMap* map = kernel_.Map();
                // With 7 rows of 64 the height is 448, so a starting ball goes on the paddle when
                // its ObjectY is greater than 348.
                const std::int64_t mapHeight =
                    map != nullptr ? static_cast<std::int64_t>(map->Rows) * map->CellSize : 0;
                for (const auto& placement : group.Placements) {
                    TGPStructure* ball = Create(key, placement, true);
                    if (ball == nullptr) {
                        continue;
                    }
                    // Runs before the class test, so the hook also sees balls that are released
                    // just below. A placement that gave no object does not use up the first flag.
                    if (Hooks.Ball) {
                        Hooks.Ball(*ball, first);
                    }
                    first = false;
                    TGPObject* object = ball->GameObject()->AsObject();
                    if (ball->IDClass != roles::kStartingBall || object == nullptr) {
                        kernel_.ReleaseSprite(sk_Object, *ball);
                    } else if (ball->GameObject()->ObjectY() > mapHeight - kBallOnPaddleMargin &&
                               kernel_.Player != nullptr) {
                        // A riding ball gets an owner and a kind in place of the direction and
                        // PutOnMap of a free one. Without a player's paddle even a low ball takes
                        // the free branch.
                        ball->SetOwner(kernel_.Player);
                        ball->SetKind(static_cast<std::int32_t>(object_kind::kRidesAnywhere));
                        object->LoadOneSlide(kActiveSlide);
                    } else {
                        object->SetDGCDirection(kLaunchDirection);
                        object->LoadOneSlide(kActiveSlide);
                        object->PutOnMap();
                    }
                }
                // Higher difficulty allows fewer balls, but at least 2: a BallLimit of 6 gives 6,
                // 4 and 2 for difficulties 1, 2 and 3.
                balls.SetObjectLimit(std::max(2, level.BallLimit + 2 - 2 * d));
                break;
            }
            case roles::kNationBricks:
                for (const auto& placement : group.Placements) {
                    TGPStructure* brick = Create(key, placement, true);
                    if (brick == nullptr) {
                        continue;
                    }
                    if (Hooks.Brick) {
                        Hooks.Brick(*brick);
                    }
                    if (TGPObject* object = brick->GameObject()->AsObject()) {
                        const TOneSlide* slide = object->CurrentSlide();
                        // Keeps the column inside the slide: with LinesWidth 4, column 6 becomes
                        // 3. A width of 0 is left alone, as it would give column -1.
                        if (slide != nullptr && slide->LinesWidth > 0 &&
                            object->Column >= slide->LinesWidth) {
                            object->SetColumn(slide->LinesWidth - 1);
                        }
                    }
                }
                break;
            case roles::kNationPrizes: {
                std::int64_t total = 0;
                for (const auto& placement : group.Placements) {
                    total += placement->Weight;
                }
                // Avoids a division by zero; with all weights 0 each range is empty.
                if (total == 0) {
                    total = 1;
                }
                std::int32_t low = 0;
                for (const auto& placement : group.Placements) {
                    if (TGPStructure* prize = Create(key, placement, false)) {
                        kernel_.ReleaseSprite(sk_Object, *prize);
                    }
                    // The share is cut to whole percent, then scaled to thousandths. Three weights
                    // of 1 give 33 percent and a width of 330 each, so the ranges start at 0, 330
                    // and 660 and the last ends at 990, not 1000.
                    const auto width = static_cast<std::int32_t>(
                        static_cast<std::int64_t>(placement->Weight) * 100 / total * 1000 / 100);
                    // Added even when Create gave no object: the table follows the placements, not
                    // the objects made.
                    values_.PrizeTable.push_back(
                        {kPrizeEntryKind, low, low + width, placement->AddParamInt1, placement->IDClass});
                    low += width;
                }
                break;
            }
            case roles::kNationMonsters: {
                TGPNation& monsters = kernel_.NationByKey(key);
                monsters.SetObjectLimit(-1);
                std::int32_t low = 0;
                for (const auto& placement : group.Placements) {
                    if (TGPStructure* monster = Create(key, placement, true)) {
                        if (Hooks.Monster) {
                            Hooks.Monster(*monster);
                        }
                        // Set after the hook, so it replaces hit points the hook may have given.
                        // Toughness 3 gives 3, 5 and 7 for difficulties 1, 2 and 3.
                        monster->GameObject()->SetHitPoints(placement->Toughness + 2 * d - 2);
                        kernel_.ReleaseSprite(sk_Object, *monster);
                    }
                    // Unlike the prizes, the weights are not divided by their sum: 20 and 30 give
                    // the ranges 0 to 200 and 200 to 500.
                    const auto width =
                        static_cast<std::int32_t>(static_cast<std::int64_t>(placement->Weight) * 1000 / 100);
                    values_.MonsterTable.push_back(
                        {kMonsterEntryKind, low, low + width, placement->AddParamInt1, placement->IDClass});
                    low += width;
                }
                // Grows with difficulty: a MonsterLimit of 4 becomes 12 at difficulty 3.
                monsters.SetObjectLimit(level.MonsterLimit * d);
                break;
            }
            case roles::kNationBarrelShots: {
                TGPNation& nation = kernel_.NationByKey(key);
                // Set before the loop here, so these objects are created under the level's limit.
                nation.SetObjectLimit(level.Group5Limit);
                for (const auto& placement : group.Placements) {
                    if (TGPStructure* object = Create(key, placement, true)) {
                        kernel_.ReleaseSprite(sk_Object, *object);
                    }
                }
                break;
            }
            default:
                for (const auto& placement : group.Placements) {
                    // Objects of the other nations stay in play and have no hook of their own, so
                    // the result is not needed.
                    Create(key, placement, true);
                }
                break;
        }
        // Also called for a group without placements, in stream order.
        if (Hooks.Group) {
            Hooks.Group(kernel_.NationByKey(key), group.Key);
        }
    }
}

}  // namespace zorbrix
