#pragma once

// The busy levels the frame cost is measured on: five layers of bricks lying over each other,
// balls in flight among them, wandering monsters and phantoms, with every rule of a played level
// installed.

#include <cstdint>
#include <memory>

#include "engine/object/gp_effects.h"
#include "engine/rules/game_rules.h"
#include "engine/rules/play_session.h"
#include "platform/video/input_journal.h"
#include "play_world.h"

namespace zorbrix::testing {

inline constexpr std::int32_t kBusyBrick = 12;
inline constexpr std::int32_t kBusyMonster = 32;
inline constexpr std::int32_t kWanderType = 7;

inline ObjectWorldBuilder BusyWorld() {
    ObjectWorldBuilder b = PlayWorld();
    UnitClass brick = MakeUnit("Small", 32, 16, {0, 0, 32, 16});
    // Breakable, or the level would be over at once, but too hard to break while measured.
    brick.definition.Toughness = roles::kIndestructible - 1;
    b.Unit(kBusyBrick, brick);
    UnitClass monster = MakeUnit("Blob", 24, 24, {0, 0, 24, 24});
    monster.definition.DefaultSlide = 4;
    monster.definition.MinSpeed = 1;
    monster.definition.MaxSpeed = 2;
    monster.definition.Toughness = 1000;
    monster.slides[3].Ord_Default = 1;
    monster.slides[3].Type_Ord_Default = kWanderType;
    b.Unit(kBusyMonster, monster);
    return b;
}

// How many of each a busy level holds.
struct BusyMix {
    std::int32_t bricks;
    std::int32_t balls;
    std::int32_t monsters;
    std::int32_t phantoms;
    std::int32_t Objects() const { return bricks + balls + monsters + phantoms + 1; }
};
// 300 bricks, 20 balls in flight, 10 monsters and 50 phantoms.
inline constexpr BusyMix kBusy{300, 20, 10, 50};
// About 3 000 objects: five layers of bricks lying over each other (every pixel of the field
// drawn several times a frame), 200 balls, 100 monsters and 100 phantoms.
inline constexpr BusyMix kCrowded{2600, 200, 100, 100};
inline constexpr std::int32_t kBricksPerLayer = 18 * 30;

// The busy level, with every rule of a played level installed (the bricks are too hard to
// break while measured, so the field stays full).
struct BusyLevel {
    explicit BusyLevel(const BusyMix& mix, bool staticLayer) : field(BusyWorld(), 5, &keys) {
        TGPKernel& kernel = *field.world.kernel;
        kernel.SetStaticLayer(staticLayer);
        InstallGameRules(kernel);
        for (std::int32_t i = 0; i < mix.bricks; ++i) {
            const std::int32_t layer = i / kBricksPerLayer;
            const std::int32_t j = i % kBricksPerLayer;
            field.Make(roles::kNationBricks, kBusyBrick, (j % 18) * 32 + layer * 5,
                       20 + (j / 18) * 16 + layer * 3);
        }
        for (std::int32_t i = 0; i < mix.balls; ++i) {
            TGPObject* ball = field.Ball(20 + (i * 53) % 530, 320 + (i * 37) % 140);
            ball->SetDGCDirection(160 + (i * 11) % 64);
            ball->SetDGCSpeed(5);
        }
        for (std::int32_t i = 0; i < mix.monsters; ++i) {
            field.Make(roles::kNationMonsters, kBusyMonster, 30 + (i * 50) % 500, 300 + (i / 10) * 7);
        }
        for (std::int32_t i = 0; i < mix.phantoms; ++i) {
            auto* phantom = dynamic_cast<TGPPhantom*>(kernel.NewSprite(sk_Phantom, &kernel, 1, false));
            phantom->SetParam(2, (i * 61) % 780);
            phantom->SetParam(3, (i * 43) % 580);
            phantom->SetParam(6, 1);
            phantom->SetParam(7, 255);
        }
        kernel.Player = field.Paddle(240, TGameValues::kDefaultFloorLine);
        // The barrier keeps every ball in play for the whole measurement.
        field.Values().BarrierTicks = 1 << 30;
        field.world.Map().KindFlags |= kBarrierUp;
        session = std::make_unique<TPlaySession>(kernel, keys, journal);
        session->Begin();
    }
    platform::InputState keys;
    platform::InputJournal journal;
    PlayField field;
    std::unique_ptr<TPlaySession> session;
};

}  // namespace zorbrix::testing
