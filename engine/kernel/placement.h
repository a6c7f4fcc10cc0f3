#pragma once

#include <memory>

#include "engine/stream/level_records.h"

namespace zorbrix {

class TGPStructure;

// Applies a level placement to a game object: the class definition the object's nation shares
// for the class takes the placement's values (so the placement applied last wins for the
// class), then the object's column, hit points, kind, speeds, state behaviour and hidden flag.
// Throws EConvertError "Cannot assign a TGPGObj to a TGPObject" for an entity that is not a
// game object, and EDebug "Error calling SendObject for the class %D." for any failure while
// applying.
void SendObject(const TGPGObj_1& placement, TGPStructure& object);

// The object holds the placement (one more counted reference); an earlier one is not released.
void AttachObject(const std::shared_ptr<TGPGObj_1>& placement, TGPStructure& object);

// One reference less, and the holder's share is dropped; the record goes with its last holder
// (the level record or an object).
void ReleasePlacement(std::shared_ptr<TGPGObj_1>& placement);

}  // namespace zorbrix
