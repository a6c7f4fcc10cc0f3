/*
 * Assembles a test level and records what the play rules do in it. PlayWorld describes the unit
 * classes to an ObjectWorldBuilder; PlayField builds the ObjectWorld from that, installs the
 * weapon pool and the behaviours, then sets kernel hooks that note hits and ended lives in its own
 * members. Objects are placed by nation and class number, and the queued command records can be
 * read back as plain lists. The hooks capture the field's address, so a PlayField has to stay
 * where it was built.
 */
#pragma once

// A small playing field built in code: paddle, balls of the fixed ball classes, bricks and a
// level exit, on a kernel with the object pools, the weapon pool and the play behaviours.

#include <map>
#include <vector>

#include "engine/kernel/class_roles.h"
#include "engine/object/gp_weapon.h"
#include "engine/object/object_world.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/paddle_behaviour.h"
#include "engine/rules/play_rules.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix::testing {

inline constexpr std::int32_t kPlayPaddle = 1;
inline constexpr std::int32_t kPlayBrick = 12;
inline constexpr std::int32_t kPlaySteel = 15;
inline constexpr std::int32_t kPlayBall = 62;
inline constexpr std::int32_t kPlayPassBall = 64;
inline constexpr std::int32_t kPlayExitBall = 69;
inline constexpr std::int32_t kPlayShot = 4;

// A class that needs other numbers changes the returned copy before registering it, as PassBall
// does with its clock.
inline UnitClass PlayBall(std::string name) {
    UnitClass ball = MakeUnit(std::move(name), 16, 16, {0, 0, 16, 16});
    ball.definition.DefaultSlide = 4;
    ball.definition.MinSpeed = 4;
    ball.definition.MaxSpeed = 12;
    ball.definition.MaxSpeedUp = 0.02;
    for (TOneSlide& s : ball.slides) {
        s.LinesWidth = 3;
    }
    ball.slides[3].Ord_Default = 1;
    ball.slides[3].Type_Ord_Default = 4;
    return ball;
}

// Returns the builder rather than a finished world, so a caller can add classes before handing it
// to PlayField.
inline ObjectWorldBuilder PlayWorld() {
    ObjectWorldBuilder b;
    UnitClass paddle = MakeUnit("Paddle", 96, 16, {0, 0, 96, 16});
    paddle.definition.DefaultSlide = 4;
    paddle.definition.MinSpeed = 0;
    paddle.definition.MaxSpeed = 30;
    paddle.definition.MaxSpeedUp = 1.5;
    paddle.slides[3].Type_Ord_Default = 3;
    b.Unit(kPlayPaddle, paddle);

    UnitClass brick = MakeUnit("Brick", 48, 24, {0, 0, 48, 24});
    brick.definition.Toughness = 2;
    b.Unit(kPlayBrick, brick);
    // Steel has the brick's size and box, so only the toughness can make the two behave
    // differently.
    UnitClass steel = MakeUnit("Steel", 48, 24, {0, 0, 48, 24});
    steel.definition.Toughness = roles::kIndestructible;
    b.Unit(kPlaySteel, steel);

    b.Unit(kPlayBall, PlayBall("Ball"));
    UnitClass pass = PlayBall("PassBall");
    // The class clock: a pass ball stays one for 1000 ticks.
    pass.definition.AddParamInt1 = 1000;
    b.Unit(kPlayPassBall, pass);
    // The exit ball has the plain ball's speeds and slides; its name and class number 69 alone set
    // it apart.
    b.Unit(kPlayExitBall, PlayBall("ExitBall"));

    UnitClass shot = MakeUnit("Shot", 8, 8, {0, 0, 8, 8});
    shot.definition.DefaultSlide = 4;
    shot.definition.MinSpeed = 2;
    shot.definition.MaxSpeed = 4;
    b.Unit(kPlayShot, shot);

    EffectClass flash;
    flash.name = "Flash";
    flash.definition.PatternWidth = 8;
    flash.definition.PatternHeight = 8;
    flash.definition.LinesWidth = 1;
    flash.definition.LinesHeight = 1;
    b.Effect(1, flash);
    return b;
}

// The world with the rules installed, and the hits they deliver recorded.
struct PlayField {
    explicit PlayField(const ObjectWorldBuilder& builder = PlayWorld(), std::uint32_t seed = 7,
                       platform::InputState* input = nullptr)
        : world(builder, seed, input) {
        InstallWeaponPool(*world.kernel);
        RegisterPlayBehaviours(RulesOf(*world.kernel).Behaviours());
        // The hook only records, so a hit delivered through it neither scores nor shakes the
        // target. The class numbers are copied at that moment and stay valid if the target changes
        // class later.
        world.kernel->HitRule = [this](TGPStructure& target, TGPStructure& hitter) {
            hits.push_back({target.IDClass, hitter.IDClass, &target});
        };
        world.kernel->OnGPEndLife = [this](TGPStructure&) { ++endLives; };
        // This list is reached without going through the kernel, so entries left by an earlier
        // field could otherwise show up in this one.
        SharedHitList().clear();
    }

    TGPKernel& Kernel() { return *world.kernel; }
    TGameValues& Values() { return world.Settings().Values(); }
    TGPObject* Make(std::int64_t nation, std::int32_t idClass, std::int32_t x, std::int32_t y) {
        return world.Make(static_cast<std::uint32_t>(nation), idClass, x, y);
    }
    TGPObject* Paddle(std::int32_t x, std::int32_t y) {
        return Make(roles::kNationPaddle, kPlayPaddle, x, y);
    }
    TGPObject* Ball(std::int32_t x, std::int32_t y, std::int32_t idClass = kPlayBall) {
        return Make(roles::kNationBalls, idClass, x, y);
    }
    // The object is dereferenced before the lookup, so the pointer must still refer to an existing
    // object.
    bool InPlay(const TGPObject* o) { return o->Nation() != nullptr && o->Nation()->Objects().Contains(o); }
    // The sound numbers queued on the command line, in order.
    std::vector<std::int32_t> QueuedSounds() const {
        std::vector<std::int32_t> sounds;
        TExecuteLine& line = RulesOf(*world.kernel).CommandLine();
        // Records vary in length: a record of 3 words at position 0 puts the next first word at
        // position 3.
        for (std::int32_t at = 0; at < line.End();) {
            const TCommandWord first = line.Words()[static_cast<std::size_t>(at)];
            const std::int32_t size = CommandRecordSize(first);
            // A size of zero would keep the walk at the same position forever, so it stops there
            // and returns what it has gathered.
            if (size <= 0) {
                break;
            }
            // The kind sits in the low 16 bits of the first word. The sound number is the low half
            // of the second word read as signed, so 0xFFFF comes out as -1.
            if ((first & 0xFFFF) == cmd_Sound) {
                sounds.push_back(
                    static_cast<std::int16_t>(line.Words()[static_cast<std::size_t>(at) + 1] & 0xFFFF));
            }
            at += size;
        }
        return sounds;
    }
    // Takes the same walk as QueuedSounds but keeps the kind of each record, which shows the order
    // of sounds among other commands.
    std::vector<std::int32_t> QueuedKinds() const {
        std::vector<std::int32_t> kinds;
        TExecuteLine& line = RulesOf(*world.kernel).CommandLine();
        for (std::int32_t at = 0; at < line.End();) {
            const TCommandWord first = line.Words()[static_cast<std::size_t>(at)];
            const std::int32_t size = CommandRecordSize(first);
            if (size <= 0) {
                break;
            }
            kinds.push_back(static_cast<std::int32_t>(first & 0xFFFF));
            at += size;
        }
        return kinds;
    }

    struct Hit {
        std::int32_t target;
        std::int32_t hitter;
        TGPStructure* object;
    };
    ObjectWorld world;
    std::vector<Hit> hits;
    int endLives = 0;
};

}  // namespace zorbrix::testing
