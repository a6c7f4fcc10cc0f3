#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/kernel/gp_kernel.h"
#include "engine/rules/kernel_rules.h"
#include "standard_world.h"

// Objects that die while the world moves: they do nothing more in the pass and go to the pool
// once the pass is over.

namespace zorbrix {
namespace {

using namespace testing;

constexpr std::int32_t kLoggingOrder = 7;

std::vector<std::string>* g_log = nullptr;

void LoggingOrder(TGPStructure& object, TOrder&, std::uint8_t, const TGPRect&, TMoveData*) {
    g_log->push_back("order " + std::to_string(object.IDClass));
}

class ObjectDeath : public ::testing::Test {
protected:
    void SetUp() override {
        g_log = &log;
        RulesOf(*world.kernel).Behaviours().Register(kLoggingOrder, &LoggingOrder);
        world.kernel->OnPUSH = [this](TGPStructure& sprite) {
            log.push_back("push " + std::to_string(sprite.IDClass));
        };
    }
    void TearDown() override { g_log = nullptr; }

    TGPObject* Make(std::int32_t idClass) {
        TGPObject* object = world.Make(2, idClass);
        object->SetOrder(kLoggingOrder, 0, 0, 0, 0);
        object->OnGPMove = [this](TGPStructure& sender) {
            log.push_back("moved " + std::to_string(sender.IDClass));
        };
        return object;
    }
    bool Pooled(TGPObject* object) { return world.Objects().IsPooled(*object); }

    ObjectWorld world{StandardWorld()};
    std::vector<std::string> log;
};

TEST_F(ObjectDeath, AnObjectDyingOfAgeRunsNoOrderAndNoMoveEventAndGoesAfterThePass) {
    TGPObject* dying = Make(kShortLived);
    TGPObject* next = Make(kBrick);
    world.kernel->MoveWorld();  // its last tick of life
    log.clear();
    world.kernel->OnGPMove = [&](TGPStructure&) {
        log.push_back("world moved");
        EXPECT_TRUE(Pooled(dying));
    };
    world.kernel->MoveWorld();
    EXPECT_TRUE(dying->Dead);
    EXPECT_TRUE(Pooled(dying));
    // The object behind the dead one still moves in the same pass, and the release comes after.
    EXPECT_EQ(log, (std::vector<std::string>{"order 12", "moved 12", "push 21", "world moved"}));
    EXPECT_FALSE(Pooled(next));
}

TEST_F(ObjectDeath, AnObjectKilledByAnotherIsNotMovedOrReusedInThatPass) {
    TGPObject* killer = Make(kBrick);
    TGPObject* victim = Make(kForever);
    TGPObject* reborn = nullptr;
    killer->OnGPMove = [&](TGPStructure&) {
        victim->Die(true);
        EXPECT_FALSE(Pooled(victim));  // waits for the end of the pass
        reborn =
            static_cast<TGPObject*>(world.kernel->NewSprite(sk_Object, victim->Nation(), kForever, false));
    };
    world.kernel->MoveWorld();
    ASSERT_NE(reborn, nullptr);
    EXPECT_NE(reborn, victim);  // the dying object was not handed out again
    EXPECT_TRUE(Pooled(victim));
    EXPECT_EQ(std::count(log.begin(), log.end(), "order 22"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "push 22"), 1);
}

TEST_F(ObjectDeath, OutsideAPassADeathReleasesAtOnce) {
    TGPObject* object = Make(kBrick);
    object->Die(true);
    EXPECT_TRUE(Pooled(object));
    EXPECT_FALSE(world.kernel->Dying(*object));
}

TEST_F(ObjectDeath, AnErrorInThePassStillReleasesTheDead) {
    TGPObject* victim = Make(kForever);
    TGPObject* thrower = Make(kBrick);
    thrower->OnGPMove = [&](TGPStructure&) {
        victim->Die(true);
        throw std::runtime_error("boom");
    };
    EXPECT_THROW(world.kernel->MoveWorld(), std::runtime_error);
    EXPECT_TRUE(Pooled(victim));
    EXPECT_FALSE(world.kernel->Dying(*victim));
}

}  // namespace
}  // namespace zorbrix
