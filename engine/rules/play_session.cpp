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
#include "engine/rules/paddle_behaviour.h"
#include "engine/rules/prize_rules.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

namespace {

constexpr std::int32_t kLevelCheckInterval = 50;
constexpr std::int32_t kMonsterInterval = 100;
constexpr std::int32_t kLaunchBase = 520;
constexpr std::int32_t kNoPrizeHitter = 57;
constexpr std::int32_t kBrickBreakerShot = 10;
constexpr std::int32_t kMonsterAttack = 3;
constexpr std::uint32_t kRidingFlags = object_kind::kRidesOnTop | object_kind::kRidesAnywhere;

TGPObject* ObjectOf(TGPStructure* s) {
    return s != nullptr && s->GameObject() != nullptr ? s->GameObject()->AsObject() : nullptr;
}

TGPNation* FindNation(TGPKernel& kernel, std::int64_t key) {
    for (std::int32_t i = 0; i < kernel.Nations().Count(); ++i) {
        TGPNation* n = kernel.Nations().Get(i);
        if (n->SortKey == static_cast<std::uint32_t>(key)) {
            return n;
        }
    }
    return nullptr;
}

// The per-difficulty tables are read with the difficulty kept to 1..3.
double SuperFactor(const TObjectSettings& settings) {
    const std::int32_t d = std::clamp(settings.Difficulty, 1, 3);
    return settings.SuperSpeedup[static_cast<std::size_t>(d - 1)];
}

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
    std::shared_ptr<TPlaySession*> slot;
    void (*call)(TPlaySession&, TGPStructure&);
    void operator()(TGPStructure& sender) const {
        if (*slot != nullptr) {
            call(**slot, sender);
        }
    }
};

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
    return "unknown";
}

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

TPlaySession::TPlaySession(TGPKernel& kernel, platform::InputState& kernelInput,
                           platform::InputJournal& journal)
    : kernel_(kernel), kernelInput_(kernelInput), journal_(journal) {
    input_.Keys() = DefaultKeyAssignment();
    input_.mouseEnabled = true;
    // The prize and monster rules of the level tables, unless the caller puts others in.
    Hooks.ChoosePrize = [](TGPObject& brick, std::int32_t draw) { return ChoosePrize(brick, draw); };
    Hooks.ChooseMonster = [this](std::int32_t draw) {
        return ChooseMonster(ObjectSettingsOf(&kernel_).Values(), draw);
    };
}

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
    startTick_ = kernel_.TickCount();
    if (kernel_.Player == nullptr) {
        kernel_.Player = PlayerPaddle(kernel_);
    }
    kernel_.OnDXKeyDown = [this](TGPStructure&, std::uint32_t&) { KeyTick(); };
    kernel_.OnGPMove = [this](TGPStructure&) {
        if (kernel_.Condition == ck_Play) {
            GameTick();
        }
    };
    kernel_.OnCheckVelocity = [this](double& value, TGPStructure& sender, std::int32_t axis) {
        CapVelocity(value, sender, axis);
    };
    kernel_.OnGPEndLife = [this](TGPStructure&) {
        if (!Finished()) {
            ++summary_.BallsLost;
            Stop(TLevelEnd::BallLost);
        }
    };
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
    if (!AnyBreakableBrickLeft()) {
        LevelDone();
    }
}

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
    TGPNation* bricks = FindNation(kernel_, roles::kNationBricks);
    if (bricks == nullptr) {
        return false;
    }
    for (TGPStructure* s : bricks->Objects()) {
        const TGPObject* o = ObjectOf(s);
        if (s != except && o != nullptr && roles::IsBrick(o->IDClass) &&
            o->HitPoints < roles::kIndestructible && !o->Dead) {
            return true;
        }
    }
    return false;
}

void TPlaySession::KeyTick() {
    if (pilot_ != nullptr && !journal_.Replaying()) {
        for (const platform::InputEvent& e : pilot_->Produce()) {
            journal_.Submit(e);
        }
    }
    journal_.BeginTick(static_cast<std::uint32_t>(kernel_.TickCount()));
    kernelInput_ = journal_.State();
    input_.Update(kernelInput_);
    if (kernel_.Condition != ck_Play || Finished()) {
        return;
    }
    const TPlayerInput in{input_.States(), input_.MouseDeltaX(), input_.MouseDeltaY()};
    SteerPlayer(kernel_, in, ObjectSettingsOf(&kernel_).Values().MouseControl, &charge_);
}

void TPlaySession::GameTick() {
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    TGameValues& values = settings.Values();
    if (Hooks.ChooseMonster && !values.ReversedField) {
        if (monsterClock_ >= kMonsterInterval) {
            monsterClock_ = 0;
            SpawnMonster();
        } else {
            ++monsterClock_;
        }
    }
    if (TGPMap* map = kernel_.Map(); map != nullptr && (map->KindFlags & kBarrierUp) != 0) {
        if (values.BarrierClock >= values.BarrierTicks) {
            values.BarrierClock = 0;
            map->SetKind(object_kind::Clear(kBarrierUp));
        } else {
            ++values.BarrierClock;
        }
    }
    if (checkClock_ >= kLevelCheckInterval) {
        checkClock_ = 0;
        if (!AnyBreakableBrickLeft()) {
            LevelDone();
        }
    } else {
        ++checkClock_;
    }
    TGPObject* paddle = ObjectOf(kernel_.Player);
    if (paddle != nullptr && (paddle->KindFlags & object_kind::kCarries) != 0 &&
        (paddle->KindFlags & object_kind::kCatches) == 0) {
        const std::int32_t d = std::clamp(settings.Difficulty, 1, 3);
        if (launchClock_ >= kLaunchBase - 50 * d + 50) {
            launchClock_ = 0;
            paddle->Fire(true);
        } else {
            ++launchClock_;
        }
    }
    if (TGPNation* balls = FindNation(kernel_, roles::kNationBalls); balls != nullptr) {
        for (TGPStructure* s : balls->Objects().Snapshot()) {
            RideHost(*s);
        }
    }
}

void TPlaySession::SpawnMonster() {
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    const TGameValues& values = settings.Values();
    TGPNation* monsters = FindNation(kernel_, roles::kNationMonsters);
    TGPMap* map = kernel_.Map();
    if (monsters == nullptr || map == nullptr || !monsters->HasRoom()) {
        return;
    }
    TGPRandom& random = kernel_.KernelRandom();
    if (random.Next(TGameValues::kDrawRange) >= values.MonsterChance) {
        return;
    }
    const std::int32_t c = Hooks.ChooseMonster(random.Next(TGameValues::kDrawRange));
    if (c == -1) {
        return;
    }
    auto* monster = dynamic_cast<TGPObject*>(kernel_.NewSprite(sk_Object, monsters, c, true));
    if (monster == nullptr) {
        return;
    }
    // A negative range (a monster wider than the field) draws 0.
    const std::int32_t x = random.Next(std::max(0, map->ViewWidth - monster->Width - 1)) + 2;
    const std::int32_t y = random.Next(std::max(0, values.FloorLine - monster->Height - 140 - 1)) + 2;
    monster->PlaceAt(x, y);
    monster->RunEvent(TCodeEvent::ONBIRTH);
    monster->LoadOneSlide(1);
    if (monster->Shake.VibrationMode != 0) {
        monster->SetParam(111, 0);
    }
    monster->PutOnMap();
}

void TPlaySession::CapVelocity(double& value, TGPStructure& sender, std::int32_t axis) {
    TGPObject* o = ObjectOf(&sender);
    if (o == nullptr) {
        return;
    }
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    const TGameValues& values = settings.Values();
    const double factor = SuperFactor(settings);
    const bool super = (o->KindFlags & object_kind::kSuperSpeed) != 0;
    const double ballLimit = values.SpeedDifficulty > 0 ? values.SpeedDifficulty : o->DGCMaxSpeed();
    double limit = 0;
    if (o->IDClass == roles::kPlayerPaddle) {
        const TOrder* order = o->CurrentOrder();
        if (order != nullptr && order->Source == kInputMouse && values.MouseControl && axis == 0) {
            return;
        }
        limit = values.PaddleSpeedLimit;
        if (super) {
            limit = o->DGCMaxSpeed() * factor;
        } else if ((o->KindFlags & paddle_kind::kSlow) != 0) {
            limit = o->DGCMaxSpeed() / 1.5;
        } else if ((o->KindFlags & paddle_kind::kFast) != 0) {
            limit = o->DGCMaxSpeed() * 2;
        }
    } else if (roles::IsMonster(o->IDClass) || roles::IsBarrelShot(o->IDClass) ||
               roles::IsPrize(o->IDClass)) {
        limit = super ? ballLimit * factor : std::min(ballLimit, 5.0);
    } else if (roles::IsBall(o->IDClass)) {
        limit = super ? ballLimit * factor : ballLimit;
    } else {
        limit = super ? o->DGCMaxSpeed() * factor : o->DGCMaxSpeed();
    }
    if (std::abs(value) > limit) {
        value = value * limit / std::abs(value);
    }
}

void TPlaySession::DamageOnShakeEnd(TGPStructure& sender) {
    TGPObject* o = ObjectOf(&sender);
    if (o == nullptr || o->Dead) {
        return;
    }
    TObjectSettings& settings = ObjectSettingsOf(&kernel_);
    const TGameValues& values = settings.Values();
    TGPObject* hitter = ObjectOf(o->Shake.VibrationTarget);
    const std::int32_t hitterClass = hitter != nullptr ? hitter->IDClass : -1;
    std::int32_t a = 1;
    if (hitter != nullptr && hitter->ClassDef != nullptr) {
        a = std::max<std::int32_t>(1, hitter->ClassDef->MaxDamage);
    }
    const bool brick = roles::IsBrick(o->IDClass);
    const bool indestructible = o->HitPoints == roles::kIndestructible;
    TGPRandom& random = kernel_.KernelRandom();
    if (hitterClass != kNoPrizeHitter && brick && !indestructible && !values.ReversedField &&
        Hooks.ChoosePrize) {
        if (random.Next(TGameValues::kDrawRange) <= values.PrizeChance) {
            const std::int32_t c = Hooks.ChoosePrize(*o, random.Next(TGameValues::kDrawRange));
            o->DropPrizes({2}, {c});
        }
    }
    if (hitter != nullptr && roles::IsBall(hitterClass)) {
        a *= hitter->Column + 1;
    }
    const bool blast = hitterClass == roles::kBlastBall || hitterClass == roles::kPassBall;
    if (brick) {
        if (!indestructible) {
            if (blast) {
                o->SetColumn(0);
            }
            if (o->HitPoints - a <= 0) {
                o->Die(true);
                return;
            }
            o->HitPoints -= a;
            if (o->ClassDef == nullptr || (o->ClassDef->AddParamInt3 & 1) == 0) {
                std::int32_t column = o->Column - a;
                if (column < 0) {
                    const TOneSlide* slide = o->UnitSlide();
                    column = slide != nullptr ? slide->LinesWidth - 1 : 0;
                }
                o->SetColumn(column);
            }
        }
        if (hitterClass == kBrickBreakerShot) {
            o->Die(true);
        }
        return;
    }
    if (o->IDClass == 3) {
        if (o->CurrentState() != kMonsterAttack) {
            o->LoadOneSlide(kMonsterAttack);
        }
        return;
    }
    if (roles::IsMonster(o->IDClass)) {
        if (blast) {
            o->HitPoints = 0;
        }
        if (o->HitPoints - a <= 0) {
            o->Die(true);
        } else {
            o->HitPoints -= a;
        }
    }
}

void TPlaySession::RideHost(TGPStructure& sender) {
    TGPObject* b = ObjectOf(&sender);
    if (b == nullptr || b->CurrentState() == 1 || (b->KindFlags & kRidingFlags) == 0) {
        return;
    }
    TGPObject* p = dynamic_cast<TGPObject*>(b->Owner());
    if (p == nullptr) {
        return;
    }
    const TGPRect& box = p->Box;
    if ((p->KindFlags & object_kind::kCatches) != 0) {
        b->SetX(static_cast<std::int32_t>(RoundHalfEven(p->X() + box.Left + b->OrbitRadiusX)));
    } else if (p->DGCVelocityX() == 0) {
        b->SetX(static_cast<std::int32_t>(RoundHalfEven(p->X() + b->OrbitRadiusX)));
    } else {
        const double s = (box.Right - box.Left) / 35.0;
        if (p->DGCVelocityX() < 0) {
            if (box.Left >= b->OrbitRadiusX - s) {
                b->OrbitRadiusX = box.Left;
            } else {
                b->OrbitRadiusX -= s;
            }
        } else if (box.Right > b->OrbitRadiusX + s + b->Width) {
            b->OrbitRadiusX += s;
        } else {
            b->OrbitRadiusX = box.Right - b->Width;
        }
        b->SetX(static_cast<std::int32_t>(RoundHalfEven(p->X() + b->OrbitRadiusX)));
    }
    b->SetY(static_cast<std::int32_t>(RoundHalfEven(p->Y() + b->OrbitRadiusY)));
}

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
        if (o->Y() + o->Height > values.FloorLine + 19) {
            ++summary_.BallsLost;
        }
    }
}

void TPlaySession::LevelDone() {
    if (levelDoneQueued_) {
        return;
    }
    levelDoneQueued_ = true;
    RulesOf(kernel_).CommandLine().AddEndGames();
    RulesOf(kernel_).CommandLine().AddNextLevel();
}

}  // namespace zorbrix
