#pragma once

#include <cstdint>

// The fixed roles of object classes 1..166. Every rule that asks what a class is asks here, so
// the ranges exist once.
namespace zorbrix::roles {

struct ClassRange {
    std::int32_t Low;
    std::int32_t High;
};

constexpr bool InRanges(std::int32_t c, const ClassRange* first, const ClassRange* last) {
    for (; first != last; ++first) {
        if (c >= first->Low && c <= first->High) {
            return true;
        }
    }
    return false;
}

template <std::size_t N>
constexpr bool InTable(std::int32_t c, const ClassRange (&table)[N]) {
    return InRanges(c, table, table + N);
}

constexpr std::int32_t kPlayerPaddle = 1;
constexpr std::int32_t kSecondPaddle = 2;
constexpr std::int32_t kStartingBall = 62;
constexpr std::int32_t kBlastBall = 63;
constexpr std::int32_t kPassBall = 64;
constexpr std::int32_t kFastBall = 65;
constexpr std::int32_t kExitBall = 69;
constexpr std::int32_t kFirstLetter = 124;
constexpr std::int32_t kLastLetter = 130;
constexpr std::int32_t kLetterCount = kLastLetter - kFirstLetter + 1;
constexpr std::int32_t kBarrierPrize = 99;
constexpr std::int32_t kLastClass = 166;
// Menu buttons and check boxes make their sounds as this class.
constexpr std::int32_t kInterfaceSoundClass = 200;
// Hit points that mean "never destroyed".
constexpr std::int32_t kIndestructible = 256;

inline constexpr ClassRange kPaddles[] = {{1, 2}};
inline constexpr ClassRange kMonsters[] = {{3, 3}, {32, 41}, {100, 111}};
inline constexpr ClassRange kSpecialMonsters[] = {{3, 3}, {32, 41}, {100, 117}};
inline constexpr ClassRange kBreakers[] = {{112, 117}};
inline constexpr ClassRange kBricks[] = {{12, 31}, {71, 90}, {118, 119}, {131, 156}};
inline constexpr ClassRange kPrizes[] = {{11, 11}, {42, 61}, {91, 99}, {120, 130}};
inline constexpr ClassRange kLetters[] = {{kFirstLetter, kLastLetter}};
inline constexpr ClassRange kBalls[] = {{62, 69}};
inline constexpr ClassRange kBarrelShots[] = {{4, 10}};
inline constexpr ClassRange kFragments[] = {{157, 166}};
inline constexpr ClassRange kNotSolidForBalls[] = {{4, 11}, {42, 61}, {91, 99}, {120, 130}, {157, 166}};
// The sound list groups bricks together with the breakers.
inline constexpr ClassRange kSoundBricks[] = {{12, 31}, {71, 90}, {112, 119}, {131, 156}};

constexpr bool IsPaddle(std::int32_t c) {
    return InTable(c, kPaddles);
}
constexpr bool IsMonster(std::int32_t c) {
    return InTable(c, kMonsters);
}
constexpr bool IsSpecialMonster(std::int32_t c) {
    return InTable(c, kSpecialMonsters);
}
constexpr bool IsBreaker(std::int32_t c) {
    return InTable(c, kBreakers);
}
constexpr bool IsBrick(std::int32_t c) {
    return InTable(c, kBricks);
}
constexpr bool IsPrize(std::int32_t c) {
    return InTable(c, kPrizes);
}
constexpr bool IsLetter(std::int32_t c) {
    return InTable(c, kLetters);
}
constexpr bool IsBall(std::int32_t c) {
    return InTable(c, kBalls);
}
constexpr bool IsBarrelShot(std::int32_t c) {
    return InTable(c, kBarrelShots);
}
constexpr bool IsFragment(std::int32_t c) {
    return InTable(c, kFragments);
}
constexpr bool IsSolidForBalls(std::int32_t c) {
    return !InTable(c, kNotSolidForBalls);
}

// Nation keys: which group of objects a role lives in.
constexpr std::int64_t kNationBricks = 0;
constexpr std::int64_t kNationPrizes = 1;
constexpr std::int64_t kNationMonsters = 2;
constexpr std::int64_t kNationPaddle = 3;
constexpr std::int64_t kNationBalls = 4;
constexpr std::int64_t kNationBarrelShots = 5;
constexpr std::int64_t kNationFragments = 6;

// The nation a class's objects belong to, or -1 for a class without a fixed nation.
constexpr std::int64_t NationOfClass(std::int32_t c) {
    if (IsBrick(c)) {
        return kNationBricks;
    }
    if (IsPrize(c)) {
        return kNationPrizes;
    }
    if (IsMonster(c)) {
        return kNationMonsters;
    }
    if (IsPaddle(c)) {
        return kNationPaddle;
    }
    if (IsBall(c)) {
        return kNationBalls;
    }
    if (IsBarrelShot(c)) {
        return kNationBarrelShots;
    }
    if (IsFragment(c)) {
        return kNationFragments;
    }
    return -1;
}

// The sort key a nation takes at the start of play from the class of its first object: the five
// groups a level places (bricks, prizes, monsters, paddle, balls); -1 keeps the nation's key.
constexpr std::int64_t StartSortKey(std::int32_t c) {
    const std::int64_t nation = NationOfClass(c);
    return nation >= kNationBricks && nation <= kNationBalls ? nation : -1;
}

// The group of the wave list a class's sounds are numbered in (0 paddles, 1 bricks and breakers,
// 2 monsters, 3 prizes, 4 balls, 5 barrel shots, 6 interface), or -1 for a class without one.
constexpr std::int32_t SoundGroupOfClass(std::int32_t c) {
    if (IsPaddle(c)) {
        return 0;
    }
    if (InTable(c, kSoundBricks)) {
        return 1;
    }
    if (IsMonster(c)) {
        return 2;
    }
    if (IsPrize(c)) {
        return 3;
    }
    if (IsBall(c)) {
        return 4;
    }
    if (IsBarrelShot(c)) {
        return 5;
    }
    if (c == kInterfaceSoundClass) {
        return 6;
    }
    return -1;
}

}  // namespace zorbrix::roles
