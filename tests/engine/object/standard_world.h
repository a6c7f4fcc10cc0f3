/*
 * Builds the common set of unit and effect classes that the object tests run against.
 * StandardWorld fills an ObjectWorldBuilder and returns it by value, so a test can add its own
 * classes before it makes a world from it. Units and effects are numbered separately: 1 is the
 * paddle among units and the spark among effects. Several classes exist for one edge case, such as
 * a unit without a definition or without slides.
 */
#pragma once

#include "object_world.h"

namespace zorbrix::testing {

// Class numbers of the standard world.
inline constexpr std::int32_t kPaddle = 1;
inline constexpr std::int32_t kBrick = 12;
inline constexpr std::int32_t kShortLived = 21;
inline constexpr std::int32_t kForever = 22;
inline constexpr std::int32_t kLongLived = 23;
inline constexpr std::int32_t kNoDefinition = 30;
inline constexpr std::int32_t kNoSlides = 31;
inline constexpr std::int32_t kPrize = 42;
inline constexpr std::int32_t kAnimated = 50;
inline constexpr std::int32_t kBall = 62;
inline constexpr std::int32_t kFragment = 80;

inline constexpr std::int32_t kSpark = 1;     // plays its strip once
inline constexpr std::int32_t kGlow = 2;      // never changes frame
inline constexpr std::int32_t kTenTicks = 3;  // lives ten steps
inline constexpr std::int32_t kHalo = 4;      // the paddle's flight attachment
inline constexpr std::int32_t kMagnet = 8;
inline constexpr std::int32_t kSlowGlow = 9;

inline ObjectWorldBuilder StandardWorld() {
    ObjectWorldBuilder b;

    UnitClass paddle = MakeUnit("Paddle", 96, 16, {0, 0, 96, 16});
    paddle.definition.DefaultSlide = 4;
    paddle.definition.MinSpeed = 4;
    paddle.definition.MaxSpeed = 10;
    b.Unit(kPaddle, paddle);

    // The rectangle is left, top, right, bottom. The brick's runs from 4 to 44 and from 6 to 22,
    // which is 40 by 16 inside a 48 by 24 picture, while the other units here fill theirs.
    UnitClass brick = MakeUnit("Brick", 48, 24, {4, 6, 44, 22});
    brick.definition.Toughness = 3;
    for (TOneSlide& s : brick.slides) {
        s.LinesWidth = 3;
    }
    b.Unit(kBrick, brick);

    // The three lifetimes probe the ends of the range: a single tick, the negative value -1, and
    // 65535, the largest unsigned 16-bit number.
    auto lifetime = [](std::string name, std::int32_t ticks) {
        UnitClass u = MakeUnit(std::move(name), 16, 16, {0, 0, 16, 16});
        u.definition.AddParamInt4 = ticks;
        return u;
    };
    b.Unit(kShortLived, lifetime("Short", 1));
    b.Unit(kForever, lifetime("Forever", -1));
    b.Unit(kLongLived, lifetime("Long", 65535));

    UnitClass noDefinition = MakeUnit("NoDef", 16, 16, {0, 0, 16, 16});
    // The class stays registered under its number, so a test can ask for it and meet the absent
    // definition.
    noDefinition.hasDefinition = false;
    b.Unit(kNoDefinition, noDefinition);
    UnitClass noSlides = MakeUnit("NoSlides", 16, 16, {0, 0, 16, 16});
    noSlides.hasSlides = false;
    b.Unit(kNoSlides, noSlides);

    UnitClass prize = MakeUnit("Wide", 32, 16, {0, 0, 32, 16});
    prize.definition.DefaultSlide = 4;
    prize.definition.MinSpeed = 3;
    prize.definition.MaxSpeed = 5;
    b.Unit(kPrize, prize);

    UnitClass animated = MakeUnit("Anim", 10, 10, {0, 0, 10, 10});
    // Three columns by four rows make a grid of 12 frames, and the two increments differ so that a
    // mix-up of the axes shows.
    for (TOneSlide& s : animated.slides) {
        s.LinesWidth = 3;
        s.LinesHeight = 4;
        s.IncSize = 2;
        s.IncSizeH = 1;
    }
    b.Unit(kAnimated, animated);

    UnitClass ball = MakeUnit("Ball", 16, 16, {0, 0, 16, 16});
    ball.definition.DefaultSlide = 4;
    ball.definition.MinSpeed = 2;
    ball.definition.MaxSpeed = 6;
    // The index counts from 0, so this is the fourth slide.
    ball.slides[3].Ord_Default = 1;
    ball.slides[3].Type_Ord_Default = 4;
    b.Unit(kBall, ball);

    UnitClass fragment = MakeUnit("Frag", 8, 8, {0, 0, 8, 8});
    fragment.definition.DefaultSlide = 4;
    fragment.definition.MinSpeed = 1;
    fragment.definition.MaxSpeed = 3;
    b.Unit(kFragment, fragment);

    // Effects share one row of four 8 by 8 frames and differ in style, ticks per change and
    // lifetime.
    auto effect = [](std::string name, TStyleImposition style, std::uint8_t hTicks, std::uint8_t life) {
        EffectClass e;
        e.name = std::move(name);
        e.definition.PatternWidth = 8;
        e.definition.PatternHeight = 8;
        e.definition.LinesWidth = 4;
        e.definition.LinesHeight = 1;
        e.definition.StyleImposition = style;
        e.definition.HTicksPerChange = hTicks;
        e.definition.TimeLifes = life;
        return e;
    };
    b.Effect(kSpark, effect("Spark", TStyleImposition::siStandart, 2, 0));
    b.Effect(kGlow, effect("Glow", TStyleImposition::siNo, 0, 0));
    b.Effect(kTenTicks, effect("TenTicks", TStyleImposition::siStandart, 0, 10));
    b.Effect(kHalo, effect("Halo", TStyleImposition::siOffset, 4, 0));
    b.Effect(kMagnet, effect("Magnet", TStyleImposition::siOffset, 4, 0));
    b.Effect(kSlowGlow, effect("SlowGlow", TStyleImposition::siOffset, 4, 0));
    return b;
}

}  // namespace zorbrix::testing
