#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorbrix {

class TGPObject;

// Records of the level stream. Values the game never reads are not kept; the writer stores
// zeros (or empty texts) in their place.

// A status display panel and its sub-panels.
struct THierarchyOfInterface {
    std::int32_t IDClass = 0;
    std::vector<THierarchyOfInterface> SubPanels;
};

// The game record that follows the stream header.
struct TRecordInterfaceGame {
    std::int32_t Version = 0;
    std::string PixSetName;
    bool UseInterfaceScript = false;
    std::int32_t FieldLeft = 0;
    std::int32_t FieldTop = 0;
    std::int32_t FieldWidth = 0;
    std::int32_t FieldHeight = 0;
    std::vector<THierarchyOfInterface> Panels;
    // Absent when the stream stores a font count of 0.
    std::optional<std::vector<std::string>> Fonts;
};

// The identification block after the game record; read and discarded by the game.
struct TIdentificationBlock {
    std::string Text1;
    std::int32_t Number1 = 0;
    double Value1 = 0;
    std::string Text2;
    std::int32_t Number2 = 0;
    double Value2 = 0;
};

// One 16-byte level index entry.
struct TTableIndexEntry {
    std::int32_t Key = 0;
    std::uint8_t LevelFlag = 0;
    std::int32_t Offset = 0;
};

// The level index in read order; an entry whose Key is known overwrites that entry.
class TTableIndex {
public:
    void Add(const TTableIndexEntry& entry);
    std::size_t Count() const { return entries_.size(); }
    const TTableIndexEntry& Entry(std::size_t index) const { return entries_.at(index); }
    const std::vector<TTableIndexEntry>& Entries() const { return entries_; }

private:
    std::vector<TTableIndexEntry> entries_;
};

// An object placement: the class to create, its position and the values that override its class
// definition. Shared with the objects created from it; RefCount counts their attachments.
struct TGPGObj {
    std::int32_t IDClass = 0;
    std::int32_t RefCount = 0;
    // The last object attached to this placement (not owned).
    TGPObject* AttachedObject = nullptr;
};

struct TGPGObj_1 : TGPGObj {
    std::uint8_t Media = 0;
    std::uint8_t CPBMoving = 0;
    std::uint8_t TicksPerRotate = 0;
    std::uint8_t ProcessingEvents = 0;
    std::string MDName;
    std::int32_t MaxSpeed = 0;
    double MaxSpeedUp = 0;
    std::uint8_t ConnectWeapon = 0;
    std::int32_t CurrentWeapon = 0;
    std::int32_t SizeWeapon = 0;
    std::string IDWeapon;
    std::uint8_t DefaultSlide = 0;
    std::int32_t Toughness = 0;
    std::uint8_t Rotate = 0;
    std::int32_t PriceForDeath = 0;
    std::int32_t MinDamage = 0;
    std::int32_t MaxDamage = 0;
    std::int32_t AddParamInt1 = 0;
    std::int32_t AddParamInt2 = 0;
    std::int32_t AddParamInt3 = 0;
    std::int32_t X = 0;
    std::int32_t Y = 0;
    std::int32_t Column = 0;
    std::int32_t OrderType = 0;
    std::int32_t OrderParam = 0;
    std::int32_t Weight = 0;
    bool Keep = false;
    std::int32_t MinSpeed = 0;
};

// A group of placements for one nation.
struct TStructurNation {
    std::int32_t Key = 0;
};

struct TStructurNation_1 : TStructurNation {
    // Placements still attached to objects outlive the level record through these references.
    std::vector<std::shared_ptr<TGPGObj_1>> Placements;
};

// The ordered list of groups.
class TNationalStructures_1 {
public:
    // The first group with Key; a new empty group with Key is appended when there is none.
    TStructurNation_1& GroupByKey(std::int32_t key);
    TStructurNation_1& Add(std::int32_t key);
    std::size_t Count() const { return groups_.size(); }
    TStructurNation_1& Group(std::size_t index) const { return *groups_.at(index); }

private:
    std::vector<std::unique_ptr<TStructurNation_1>> groups_;
};

// A map element of a level: IDClass of a map element class.
struct TElement {
    std::int32_t IDClass = 0;
};

struct TStructureOfLevel {
    TNationalStructures_1 Groups;
    // Absent when the stream stores an element count of 0.
    std::optional<std::vector<TElement>> Elements;
    // Throws EListError "List index out of bounds (%d)" when there are no elements or Index is
    // outside them.
    const TElement& GetElement(std::int32_t index) const;
};

struct TStructureOfLevel_1 : TStructureOfLevel {
    // The d-th value (d = 1..3) is the speed factor at difficulty d; the last three are unused.
    std::array<double, 6> SpeedFactors{};
    std::int32_t PrizePercent = 0;
    std::int32_t MonsterPercent = 0;
    std::int32_t MonsterLimit = 0;
    std::string LevelName;
    std::int32_t BallLimit = 0;
    std::int32_t PaddleLine = 0;
    std::int32_t Group5Limit = 0;
    std::int32_t HoldTicks = 0;
    std::int32_t BarrierTicks = 0;
    std::int32_t ChargeMax = 0;
    // Copied from the level's index entry when loaded.
    std::uint8_t LevelFlag = 0;
};

}  // namespace zorbrix
