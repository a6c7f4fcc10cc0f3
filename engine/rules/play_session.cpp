/*
 * Plays one level on a kernel and keeps its tally. Begin hooks the session into the kernel's
 * events; from then on KeyTick feeds input and steers, GameTick runs the level rules, and the
 * release handler counts bricks and balls. Clearing a level takes two stages: LevelDone queues
 * commands, and the kernel's next-level event calls Stop, which fills in the summary and reports
 * it. The handlers capture this object, so it must stay in place until its destructor takes them
 * off.
 */
#include "engine/rules/play_session.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/fixed_point.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_pools.h"
#include "engine/rules/autopilot.h"
#include "engine/rules/ball_behaviour.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/level_rules.h"
#include "engine/rules/paddle_behaviour.h"
#include "engine/rules/prize_rules.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

using rule_support::FindNation;
using rule_support::ObjectOf;

namespace {

// The per-difficulty tables are read with the difficulty kept to 1..3.
double SuperFactor(const TObjectSettings& settings) {
    // Difficulty 0 reads entry 0 and difficulty 5 reads entry 2, so the index stays within the
    // three difficulties.
    const std::int32_t d = std::clamp(settings.Difficulty, 1, 3);
    return settings.SuperSpeedup[static_cast<std::size_t>(d - 1)];
}

// Reads the score from the game's count field; a missing field or a value that is not a 32-bit
// integer counts as 0.
std::int32_t Score() {
    TGPField* field = GameFields().fd_Count;
    if (field == nullptr) {
        return 0;
    }
    const Variant value = GetValue(field);
    const auto* number = std::get_if<std::int32_t>(&value);
    return number != nullptr ? *number : 0;
}

// The handler a nation binds for every object it makes; it reaches the session of the level
// now playing through a slot the sessions on one kernel share, so a binding made for an
// earlier level never names a session that is gone.
struct SessionThunk {
    // Shared with the session's slots_: the session writes its address here in Begin and null in
    // its destructor, and a null slot makes the handler do nothing.
    std::shared_ptr<TPlaySession*> slot;
    void (*call)(TPlaySession&, TGPStructure&);
    void operator()(TGPStructure& sender) const {
        if (*slot != nullptr) {
            call(**slot, sender);
        }
    }
};

// Returns the slot through which the nation's handler for this event finds its session. A binding
// left by an earlier session is reused with its own call, so the handler is not bound twice. If
// some other handler already holds the event, it is left alone and the result is null. A new slot
// starts empty, and the caller has to fill it.
std::shared_ptr<TPlaySession*> BindToNation(TGPNation& nation, std::int32_t event,
                                            void (*call)(TPlaySession&, TGPStructure&)) {
    if (const auto* bindings = nation.ClassEventBindings(); bindings != nullptr) {
        for (const TClassEventBinding& b : *bindings) {
            if (b.Scope == 2 && b.EventNumber == event) {
                if (const auto* thunk = b.Notify.target<SessionThunk>(); thunk != nullptr) {
                    return thunk->slot;
                }
                return nullptr;
            }
        }
    }
    auto slot = std::make_shared<TPlaySession*>(nullptr);
    nation.BindClassEvent(2, 0, SessionThunk{slot, call}, 2, event);
    return slot;
}

}  // namespace

const char* LevelEndName(TLevelEnd end) {
    switch (end) {
        case TLevelEnd::Running:
            return "running";
        case TLevelEnd::Cleared:
            return "cleared";
        case TLevelEnd::Exit:
            return "exit";
        case TLevelEnd::BallLost:
            return "ball-lost";
        case TLevelEnd::TickLimit:
            return "tick-limit";
    }
    // Reached only by a value outside the enumeration.
    return "unknown";
}

// Builds one line of text, such as "ticks 1200 bricks 30 prizes 4:2,7:1 balls-lost 0 score 900 end
// cleared", where 4:2 means effect 4 was caught twice. Without prizes a dash keeps the field from
// being empty.
std::string TLevelSummary::Line() const {
    std::ostringstream out;
    out << "ticks " << Ticks << " bricks " << BricksBroken << " prizes ";
    if (PrizesByEffect.empty()) {
        out << '-';
    }
    bool first = true;
    for (const auto& [effect, count] : PrizesByEffect) {
        out << (first ? "" : ",") << effect << ':' << count;
        first = false;
    }
    out << " balls-lost " << BallsLost << " score " << Score << " end " << LevelEndName(End);
    return out.str();
}

// Sets up input and the default hooks but binds nothing to the kernel; that waits for Begin, so a
// caller can replace the hooks first.
TPlaySession::TPlaySession(TGPKernel& kernel, platform::InputState& kernelInput,
                           platform::InputJournal& journal)
    : kernel_(kernel), kernelInput_(kernelInput), journal_(journal) {
    input_.Keys() = DefaultKeyAssignment();
    input_.mouseEnabled = true;
    // The prize and monster rules of the level tables, unless the caller puts others in.
    Hooks.ChoosePrize = [](TGPObject& brick, std::int32_t draw) { return ChoosePrize(brick, draw); };
    // The values are looked up at the time of the draw, so the choice follows changes to the
    // settings during the level.
    Hooks.ChooseMonster = [this](std::int32_t draw) {
        return ChooseMonster(ObjectSettingsOf(&kernel_).Values(), draw);
    };
}

// The nations keep their bindings, so emptying the slots is what stops them from calling a dead
// session. The kernel's handlers are cleared whoever set them, so this session must be gone before
// the next one begins on the same kernel.
TPlaySession::~TPlaySession() {
    for (const auto& slot : slots_) {
        *slot = nullptr;
    }
    if (begun_) {
        kernel_.OnDXKeyDown = nullptr;
        kernel_.OnGPMove = nullptr;
        kernel_.OnCheckVelocity = nullptr;
        kernel_.OnGPEndLife = nullptr;
        kernel_.OnGPNextLevel = nullptr;
        kernel_.OnPUSH = nullptr;
        ObjectSettingsOf(&kernel_).PrizeCaught = nullptr;
    }
}

void TPlaySession::Begin() {
    begun_ = true;
    // The kernel's tick count may not start at 0 for this level, so Stop reports the difference:
    // 500 at the start and 1700 at the end give 1200.
    startTick_ = kernel_.TickCount();
    // A player already chosen is kept.
    if (kernel_.Player == nullptr) {
        kernel_.Player = PlayerPaddle(kernel_);
    }
    // Input is handled whatever the kernel's condition, and KeyTick decides itself whether to
    // steer; the game tick below runs only during play.
    kernel_.OnDXKeyDown = [this](TGPStructure&, std::uint32_t&) { KeyTick(); };
    kernel_.OnGPMove = [this](TGPStructure&) {
        if (kernel_.Condition == ck_Play) {
            GameTick();
        }
    };
    kernel_.OnCheckVelocity = [this](double& value, TGPStructure& sender, std::int32_t axis) {
        CapVelocity(value, sender, axis);
    };
    // The loss is counted before Stop, so the summary that OnFinished sees includes it.
    kernel_.OnGPEndLife = [this](TGPStructure&) {
        if (!Finished()) {
            ++summary_.BallsLost;
            Stop(TLevelEnd::BallLost);
        }
    };
    // Touching the level exit queues the same commands as a cleared level, so the flag set by
    // LevelDone is what tells the two ends apart.
    kernel_.OnGPNextLevel = [this](TGPStructure&) {
        if (!Finished()) {
            Stop(levelDoneQueued_ ? TLevelEnd::Cleared : TLevelEnd::Exit);
        }
    };
    kernel_.OnPUSH = [this](TGPStructure& sprite) { Released(sprite); };
    ObjectSettingsOf(&kernel_).PrizeCaught = [this](TGPObject&, std::int32_t effect) {
        if (!Finished()) {
            ++summary_.PrizesByEffect[effect];
        }
    };

    // Bricks and monsters take their damage when a shake ends. The binding covers objects the
    // nation makes later; those already present get it through ApplyClassEvents, or hits on them
    // would do no damage.
    auto damage = [](TPlaySession& s, TGPStructure& o) { s.DamageOnShakeEnd(o); };
    for (std::int64_t key : {roles::kNationBricks, roles::kNationMonsters}) {
        TGPNation& nation = kernel_.NationByKey(static_cast<std::uint32_t>(key));
        if (auto slot = BindToNation(nation, ce_EndVibration, damage); slot != nullptr) {
            *slot = this;
            slots_.push_back(slot);
        }
        for (TGPStructure* object : nation.Objects().Snapshot()) {
            nation.ApplyClassEvents(2, *object);
        }
    }
    // A level that starts without a breakable brick would have no last brick to report, so it is
    // declared done at once.
    if (!AnyBreakableBrickLeft()) {
        LevelDone();
    }
}

// The first end wins, and later calls change nothing. The summary is complete before OnFinished
// runs, so that callback may read it.
void TPlaySession::Stop(TLevelEnd end) {
    if (Finished()) {
        return;
    }
    summary_.End = end;
    summary_.Ticks = kernel_.TickCount() - startTick_;
    summary_.Score = Score();
    summary_.ChargedShots = charge_.Shots;
    if (OnFinished) {
        OnFinished();
    }
}

bool TPlaySession::AnyBreakableBrickLeft(const TGPStructure* except) const {
    return zorbrix::AnyBreakableBrickLeft(kernel_, except);
}

// The autopilot's events enter the journal before BeginTick, and State is read after it. During a
// replay the pilot stays silent, so its events do not mix with the recorded ones.
void TPlaySession::KeyTick() {
    if (pilot_ != nullptr && !journal_.Replaying()) {
        for (const platform::InputEvent& e : pilot_->Produce()) {
            journal_.Submit(e);
        }
    }
    journal_.BeginTick(static_cast<std::uint32_t>(kernel_.TickCount()));
    kernelInput_ = journal_.State();
    input_.Update(kernelInput_);
    // Input is kept up to date even when the game is not in play or the session is finished; just
    // the steering is left out.
    if (kernel_.Condition != ck_Play || Finished()) {
        return;
    }
    const TPlayerInput in{input_.States(), input_.MouseDeltaX(), input_.MouseDeltaY()};
    SteerPlayer(kernel_, in, ObjectSettingsOf(&kernel_).Values().MouseControl, &charge_);
}

// The tick's data is built afresh from the settings, so a changed floor line, difficulty or hook
// takes effect on the next tick. LivesOut stays unset, so no such check holds back the automatic
// launch.
void TPlaySession::GameTick() {
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    TGameValues& values = settings.Values();
    TLevelTick tick;
    tick.MonsterGroup = FindNation(kernel_, roles::kNationMonsters);
    tick.ChooseMonster = Hooks.ChooseMonster;
    tick.Difficulty = settings.Difficulty;
    tick.FloorLine = values.FloorLine;
    tick.BarrierTicks = values.BarrierTicks;
    tick.LevelDone = [this] { LevelDone(); };
    // Runs before the balls ride their hosts, so a ball it launches is seen below in its new
    // state.
    LevelTick(kernel_, values, clocks_, tick);
    // The level's balls carry no movement handler of their own: the ones held ride here.
    if (TGPNation* balls = FindNation(kernel_, roles::kNationBalls); balls != nullptr) {
        for (TGPStructure* s : balls->Objects().Snapshot()) {
            if (TGPObject* ball = ObjectOf(s)) {
                RideHost(*ball);
            }
        }
    }
}

// Gathers the limits from the current settings and changes value in place; a sender that is not a
// game object keeps its velocity. The qualified call is needed because this method's name hides
// the free function, as in DamageOnShakeEnd.
void TPlaySession::CapVelocity(double& value, TGPStructure& sender, std::int32_t axis) {
    TGPObject* o = ObjectOf(&sender);
    if (o == nullptr) {
        return;
    }
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    const TGameValues& values = settings.Values();
    TSpeedLimits limits;
    limits.Ball = values.SpeedDifficulty;
    limits.Paddle = values.PaddleSpeedLimit;
    limits.SuperFactor = SuperFactor(settings);
    limits.MouseControl = values.MouseControl;
    zorbrix::CapVelocity(value, *o, axis, limits);
}

void TPlaySession::DamageOnShakeEnd(TGPStructure& sender) {
    if (TGPObject* o = ObjectOf(&sender)) {
        zorbrix::DamageOnShakeEnd(kernel_, *o, ObjectSettingsOf(&kernel_).Values(), Hooks.ChoosePrize);
    }
}

// Counts a sprite the kernel lets go. The released brick is passed as the exception, so it cannot
// count as a brick that is still left.
void TPlaySession::Released(TGPStructure& sprite) {
    TGPObject* o = ObjectOf(&sprite);
    if (o == nullptr || Finished()) {
        return;
    }
    if (roles::IsBrick(o->IDClass)) {
        ++summary_.BricksBroken;
        if (!AnyBreakableBrickLeft(&sprite)) {
            LevelDone();
        }
    } else if (roles::IsBall(o->IDClass)) {
        const TGameValues& values = ObjectSettingsOf(&kernel_).Values();
        // A ball counts as lost only if its bottom edge is more than 19 below the floor line. With
        // the line at 400 and a height of 10, Y 410 counts and Y 409 does not.
        if (o->Y() + o->Height > values.FloorLine + 19) {
            ++summary_.BallsLost;
        }
    }
}

// Both the level tick and a released brick can report the last brick, so the flag lets the
// commands be queued just once. The session is not finished here; Stop follows with the next-level
// event.
void TPlaySession::LevelDone() {
    if (levelDoneQueued_) {
        return;
    }
    levelDoneQueued_ = true;
    RulesOf(kernel_).CommandLine().AddEndGames();
    RulesOf(kernel_).CommandLine().AddNextLevel();
}

}  // namespace zorbrix
