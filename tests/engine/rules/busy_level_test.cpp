#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "busy_level.h"

namespace zorbrix {
namespace {

using namespace testing;

// The state digest after a number of whole ticks (input, rules, frame, command line).
struct Checkpoint {
    std::int32_t tick = 0;
    std::uint64_t digest = 0;
    bool operator==(const Checkpoint&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Checkpoint& c) {
    return out << "{" << c.tick << ", 0x" << std::hex << c.digest << std::dec << "}";
}

std::vector<Checkpoint> Play(const BusyMix& mix, std::int32_t difficulty, const std::vector<Checkpoint>& at) {
    BusyLevel level(mix, true);
    level.field.world.Settings().Difficulty = difficulty;
    TGPKernel& kernel = *level.field.world.kernel;
    std::vector<Checkpoint> seen;
    std::int32_t tick = 0;
    for (const Checkpoint& c : at) {
        for (; tick < c.tick; ++tick) {
            kernel.Tick();
        }
        seen.push_back({tick, kernel.StateDigest()});
    }
    return seen;
}

// Balls among layered bricks collide in an order that decides the whole game: the map's
// neighbour lists, the hit lists and the move requests must keep it exactly. These digests were
// recorded from the plain implementation (linear searches in every list), before the map and the
// collision paths were made cheaper; difficulty 1 leaves balls out of each other's way, 3 lets
// them collide.
struct BusyCase {
    const char* name;
    const BusyMix* mix;
    std::int32_t difficulty;
    std::vector<Checkpoint> expected;
};

std::string CaseName(const ::testing::TestParamInfo<BusyCase>& c) {
    return c.param.name;
}

class BusyLevelPlay : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyLevelPlay, KeepsItsRecordedCourse) {
    const BusyCase& c = GetParam();
    EXPECT_EQ(Play(*c.mix, c.difficulty, c.expected), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, BusyLevelPlay,
                         ::testing::Values(BusyCase{"Busy1",
                                                    &kBusy,
                                                    1,
                                                    {{1, 0xd3da418b1436f239ull},
                                                     {50, 0x10444c14998c1933ull},
                                                     {200, 0xeb83eb12c7cfcdd5ull},
                                                     {400, 0x57b4f3375b010030ull}}},
                                           BusyCase{"Busy3",
                                                    &kBusy,
                                                    3,
                                                    {{1, 0xd3da418b1436f239ull},
                                                     {50, 0x623e45ea1f4fa557ull},
                                                     {200, 0x62c35fe2e5a0d218ull},
                                                     {400, 0xd428511bd27998a6ull}}},
                                           BusyCase{"Crowded1",
                                                    &kCrowded,
                                                    1,
                                                    {{1, 0x63193681dab56823ull},
                                                     {10, 0x133bf53537c7c836ull},
                                                     {40, 0x7e949ee0076c8808ull},
                                                     {120, 0x173e0a4546c0e841ull}}},
                                           BusyCase{"Crowded3",
                                                    &kCrowded,
                                                    3,
                                                    {{1, 0x400b650d60a3f74bull},
                                                     {10, 0x876a165c5d71af66ull},
                                                     {40, 0x6b298816d943c75bull},
                                                     {120, 0xe90ad43a0a363ceaull}}}),
                         CaseName);
}  // namespace
}  // namespace zorbrix
