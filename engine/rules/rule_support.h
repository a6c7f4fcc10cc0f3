#pragma once

#include <cstdint>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_structure.h"
#include "engine/kernel/gp_types.h"

namespace zorbrix {

class TGPKernel;
class TGPNation;
class TGPObject;
class TGPField;

// Small helpers the collision, prize and behaviour rules share.
namespace rule_support {

// The game object behind an entity, or nullptr for anything else. Inline: the collision tests
// ask it of every neighbour.
inline TGPObject* ObjectOf(TGPStructure* structure) {
    IGameObject* link = structure != nullptr ? structure->GameObject() : nullptr;
    return link != nullptr ? link->AsObject() : nullptr;
}

// The boxes share an inner point (open intervals: touching edges do not count).
constexpr bool BoxesOverlap(const TGPRect& a, const TGPRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// The nation of the key when the kernel has one; unlike NationByKey it never makes one.
TGPNation* FindNation(const TGPKernel& kernel, std::int64_t key);
// The nation of the key, made when missing.
TGPNation& NationOf(TGPKernel& kernel, std::int64_t key);

// The barrier is up while the map carries this kind flag.
inline constexpr std::uint32_t kMapBarrier = 0x1000;
bool BarrierUp(const TGPKernel& kernel);

// An integer data field: its value (1 for an absent field, as fields read) and an addition
// that does nothing for an absent field.
std::int32_t FieldInteger(TGPField* field);
// Its value, or Absent when the field is missing or holds no integer (the game's own readers,
// which must not fail on a field a pack left out).
std::int32_t FieldInteger(TGPField* field, std::int32_t absent);
void AddToField(TGPField* field, std::int32_t delta);

// The class clock of the object's class definition: clearing it, and one tick of a timed
// behaviour (true when the clock has run out; it then starts again at 0).
void ResetClassClock(TGPObject& object);
bool ClassClockTick(TGPObject& object);

// Takes the object off the map, moves it and puts it back.
void MoveOnMap(TGPObject& object, std::int32_t x, std::int32_t y);

}  // namespace rule_support
}  // namespace zorbrix
