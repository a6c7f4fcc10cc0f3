#pragma once

#include <cstdint>

#include "engine/kernel/gp_types.h"
#include "engine/rules/gp_orders.h"

namespace zorbrix {

class TBehaviourTable;
class TGPObject;

// The behaviours of monsters, shots and special bricks, by type number (behaviour_table.h).
// Each is called by the object's Move with the tick's arguments.
void ThrustAndTurnBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                            TMoveData* data);
void StraightFlightBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                             TMoveData* data);
void OrbitBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                    TMoveData* data);
void ShotBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                   TMoveData* data);
void WanderBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);
void BallGuardBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                        TMoveData* data);
void HunterBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);
void SpinningWanderBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                             TMoveData* data);
void EmergeBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);
void BrickRowBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                       TMoveData* data);
void TimedLifeBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                        TMoveData* data);
void VortexBehaviour(TGPStructure& object, TOrder& order, std::uint8_t mode, const TGPRect& area,
                     TMoveData* data);

// The ball guard's test: posts a move request for every free ball on it; true when there was one.
bool GuardTest(TGPObject& guard);
// True while a ball lies on the emerging object.
bool EmergeTest(TGPObject& object);

// Registers types 0, 1, 2 and 6 to 14, and the falling prize (type 5).
void RegisterSimpleBehaviours(TBehaviourTable& table);

}  // namespace zorbrix
