#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/rules/game_values.h"

namespace zorbrix {

class TGPObject;
class TGPStructure;

// The script sections an object's events run, in the order of its event table.
enum class TCodeEvent : std::uint8_t {
    VAR,
    ONCREATE,
    ONMOVEENTER,
    ONMOVEEXIT,
    ONROTATELEFT,
    ONROTATERIGHT,
    ONENLARGEVELOCITY,
    ONREDUCEVELOCITY,
    ONCARRION,
    ONVISIBLE,
    ONCOLLISION,
    ONBIRTH,
    ONMODIFICATION,
};
inline constexpr std::size_t kCodeEventCount = 13;

// An object's script unit, owned by the object: runs the section bound to an event, or nothing
// when none is bound.
class IObjectScript {
public:
    virtual ~IObjectScript() = default;
    virtual void Run(TCodeEvent event) = 0;
};

// The game-wide values and hooks the objects of one kernel share. The game sets them up for
// each game and level; the script engine and the weapons plug in here.
struct TObjectSettings {
    // 1, 2 or 3.
    std::int32_t Difficulty = 1;
    // The level's speed factor for the current difficulty.
    double LevelSpeedFactor = 1.0;
    // "SuperSpeedup" of difficulties 1, 2 and 3.
    std::array<double, 3> SuperSpeedup{1.1, 1.3, 1.5};
    // The field is upside down: riders sit below their host.
    bool ReversedField = false;
    // The paddle's freeze counter, restarted when the paddle takes kind flag 10 hexadecimal.
    std::int32_t FreezeCounter = 0;

    // Loads, starts (VAR and ONCREATE) and binds the script unit Path for the object; nullptr
    // when there is none. Unset: objects run no scripts.
    std::function<std::unique_ptr<IObjectScript>(TGPObject& object, const std::string& path)> LoadScript;
    // Fires a carrier's weapon. Unset: weapons do not fire.
    std::function<void(TGPStructure& weapon, TGPObject& carrier)> FireWeapon;
    // Stops and rewinds the sound the object is looping (the paddle's engine when it lands).
    // Unset: nothing loops.
    std::function<void(TGPObject& object)> StopLoopSound;
    // Told of every prize the paddle takes, with its effect code (the run's figures count them).
    std::function<void(TGPObject& prize, std::int32_t effect)> PrizeCaught;
    // The object or phantom under the pointer while the kernel tests it (the mouse records it).
    std::function<void(TGPStructure& hot)> PointerOver;

    // The super-speed factor of the difficulty; ERangeError "Range check error" outside 1..3.
    double SuperSpeedFactor() const;

    // The game values the rules read and change. The game set-up points this at its record;
    // until it does, the rules use a record of defaults kept here.
    TGameValues* GameValues = nullptr;
    TGameValues& Values() { return GameValues != nullptr ? *GameValues : defaultValues_; }

private:
    TGameValues defaultValues_;
};

}  // namespace zorbrix
