/*
 * Turns kernel events into the rules of play: steering, menu keys, lives, damage, ball splitting,
 * the barrier and the end of a level. BindKernel hangs the methods on the kernel, BindLevelObject
 * hangs the per-object ones on bricks, monsters and balls, and from then on the kernel drives the
 * control flow. Input is read on each key event, steers the paddle at once and reaches menus and
 * forms only after release. LoseLife and StartNewLife hand over through the kernel's Condition and
 * its Player pointer, which is null between two lives. Engine functions do much of the work, while
 * this class supplies limits, hooks and counters.
 */
#include "game/app/game_rules.h"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/object/object_settings.h"
#include "engine/rules/kernel_rules.h"
#include "engine/rules/level_rules.h"
#include "engine/rules/player_input.h"
#include "engine/rules/rule_support.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_effects.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/data_fields.h"

namespace zorbrix {

namespace fs = std::filesystem;
using namespace object_kind;
using namespace roles;

using rule_support::FieldInteger;
using rule_support::ObjectOf;

namespace {

constexpr std::int32_t kEndLifeDelay = 80;
constexpr std::int32_t kMaxRepeatedShakes = 10;
constexpr std::int32_t kExplosionPhantom = 12;
constexpr std::int32_t kSplitFlashPhantom = 3;
constexpr std::int32_t kBarrierPhantom = 16;
constexpr std::int32_t kBarrierLineY = 450;
constexpr std::int32_t kStateActive = 1;
constexpr std::int32_t kParamVisible = 6;
constexpr std::int32_t kParamLife = 7;
constexpr std::int32_t kParamX = 2;
constexpr std::int32_t kParamY = 3;
constexpr std::int32_t kPaddleDown = 64;

// A combination matches nothing here: Escape released together with fire has a count of 2, so it
// opens no menu and asks no question.
bool Exactly(const platform::InputStates& set, int state) {
    return set.count() == 1 && set.test(static_cast<std::size_t>(state));
}

// State n becomes bit n, so kEnter (16) arrives as kKeysEnter. The mask comes first because
// to_ullong throws when a bit too high for its result is set.
std::uint32_t LowBits(const platform::InputStates& set) {
    return static_cast<std::uint32_t>((set & platform::InputStates(0xFFFFFFFFull)).to_ullong());
}

TGPPhantom* PhantomOf(TGPStructure* s) {
    return dynamic_cast<TGPPhantom*>(s);
}

std::int32_t BoxWidth(const TGPRect& r) {
    return r.Right - r.Left;
}
std::int32_t BoxHeight(const TGPRect& r) {
    return r.Bottom - r.Top;
}

// A random number 0 .. n-1; 0 for an empty range.
std::int32_t Draw(TGPKernel& kernel, std::int32_t n) {
    return n <= 0 ? 0 : kernel.KernelRandom().Next(n);
}

}  // namespace

// The position in the list is the state number, so inserting an entry would shift every later key:
// entry 14 (kEscape) is 27 and entry 16 (kEnter) is 13. Only the first key of each state is
// filled; the other slots stay zero.
platform::KeyAssignment GameKeyAssignment() {
    static constexpr std::array<std::int32_t, 23> kFirstKey = {
        38, 40, 37, 39, 32, 16, 80, 119, 121, 123, 120, 0, 0, 118, 27, 112, 13, 49, 0, 0, 56, 57, 55};
    platform::KeyAssignment table{};
    for (std::size_t s = 0; s < kFirstKey.size(); ++s) {
        table[s][0] = kFirstKey[s];
    }
    return table;
}

// A time of 0.5 gives Arc50000.bmp, then Arc50000_2.bmp if that exists. One step of the stamp is
// 0.864 seconds, and the date is not part of it, so names can repeat. With the error code, exists
// returns false on failure, which ends the loop instead of throwing.
fs::path ScreenshotName(const fs::path& folder, double timeOfDay) {
    const auto stamp = static_cast<std::int64_t>(std::trunc(timeOfDay * 100000));
    const std::string base = "Arc" + std::to_string(stamp);
    fs::path name = folder / (base + ".bmp");
    std::error_code ec;
    for (int n = 2; fs::exists(name, ec); ++n) {
        name = folder / (base + "_" + std::to_string(n) + ".bmp");
    }
    return name;
}

GameRules::GameRules(TGPKernel& kernel, TGameValues& values, platform::InputComponent& input,
                     GameRuleHooks hooks)
    : kernel_(kernel), values_(values), input_(input), hooks_(std::move(hooks)) {}

// The handlers capture this, so the rules object must stay alive and in place for as long as the
// kernel can raise these events.
void GameRules::BindKernel() {
    kernel_.OnDXKeyDown = [this](TGPStructure&, std::uint32_t& keys) { GameKeyHandler(keys); };
    kernel_.OnGPMove = [this](TGPStructure&) { GameTick(); };
    kernel_.OnCheckVelocity = [this](double& value, TGPStructure& object, std::int32_t axis) {
        CapVelocity(value, object, axis);
    };
    kernel_.OnGPEndLife = [this](TGPStructure&) { LoseLife(); };
    kernel_.OnGPNewLife = [this](TGPStructure&) { StartNewLife(); };
    kernel_.OnGPSortNation = [this](TListNation& nations) { SortNations(nations); };
    kernel_.OnPUSH = [this](TGPStructure& sprite) { BrickReleased(sprite); };
}

// Only the Ready part of the charge is restored. The shot count, the kill counters and
// LevelsWithoutLostLife keep their values, because scoring reads them across the change of level.
void GameRules::ResetForLevel() {
    clocks_ = TLevelClocks{};
    values_.BarrierClock = 0;
    charge_.Ready = true;
    SetValue(GameFields().fd_Count_1, 0);
}

// Null from the moment LoseLife clears Player until StartNewLife sets it again, so callers must
// test the result.
TGPObject* GameRules::Paddle() const {
    return ObjectOf(kernel_.Player);
}

// The clamp is what makes Difficulty() - 1 a valid index, 0 to 2, in CapVelocity, whatever number
// the field holds.
std::int32_t GameRules::Difficulty() const {
    return std::clamp(FieldInteger(GameFields().fd_Difficulty, 1), 1, 3);
}

// Without a kernel input the component is not updated and its last states are returned. Mouse
// buttons are added to the key states and never clear them, so the fire key keeps working under
// mouse control.
platform::InputStates GameRules::ReadInput() {
    if (kernel_.Input() != nullptr) {
        input_.Update(*kernel_.Input());
    }
    platform::InputStates states = input_.States();
    if (values_.MouseControl && kernel_.Input() != nullptr) {
        if (kernel_.Input()->MouseButtonHeld(platform::MouseButton::Left)) {
            states.set(input_state::kFire);
        }
        if (kernel_.Input()->MouseButtonHeld(platform::MouseButton::Right)) {
            states.set(input_state::kSecondFire);
        }
    }
    return states;
}

// Works on two levels: held keys steer at once, while menus and forms get a key set only when
// everything has been let go. Escape held for three ticks reports keys = 0 three times; on the
// fourth tick the pending set is delivered as 1 << 14.
void GameRules::GameKeyHandler(std::uint32_t& keys) {
    kernel_.PollCursor();
    const platform::InputStates s = ReadInput();
    if ((kernel_.Condition == ck_Play || GameRunning) && Paddle() != nullptr) {
        const TPlayerInput in{s, input_.MouseDeltaX(), input_.MouseDeltaY()};
        SteerPlayer(kernel_, in, values_.MouseControl, &charge_);
    }

    if (s.any()) {
        // Replaces the earlier set instead of adding to it, so the last non-empty tick decides
        // what is delivered. If two keys are let go one after the other, only the one held longer
        // counts.
        PendingKeys = s;
        keys = 0;
        return;
    }
    platform::InputStates q = PendingKeys;
    PendingKeys.reset();
    // Drops one release only. The flag is cleared here, at the first tick with nothing held, so
    // the next key press is delivered normally.
    if (swallow_) {
        swallow_ = false;
        q.reset();
    }
    DeliverKeys(q, keys);
}

// Takes the released set through a fixed order: close, the menus over the game, the active form,
// then the screenshot. Closing returns early, so no form sees that key.
void GameRules::DeliverKeys(const platform::InputStates& q, std::uint32_t& keys) {
    keys = LowBits(q);
    // The active form is called with keys = 0 on idle ticks too, so its handler must accept an
    // empty set.
    if (q.none()) {
        if (kernel_.ActiveForm != nullptr && kernel_.ActiveForm->OnDXKeyDown) {
            kernel_.ActiveForm->OnDXKeyDown(*kernel_.ActiveForm, keys);
        }
        return;
    }
    using namespace input_state;
    if (Exactly(q, kClose)) {
        if (hooks_.CloseWindow) {
            hooks_.CloseWindow();
        }
        return;
    }
    const bool playing = kernel_.Condition == ck_Play || GameRunning;
    if (playing) {
        if ((Exactly(q, kOptions) || Exactly(q, kOptionsAlt)) && hooks_.ToggleMenuForm) {
            hooks_.ToggleMenuForm("OptionPanel");
        } else if ((Exactly(q, kHelp) || Exactly(q, kHelpAlt)) && hooks_.ToggleMenuForm) {
            hooks_.ToggleMenuForm("Help");
        } else if (kernel_.Condition == ck_Play &&
                   (Exactly(q, kQuitGame) || Exactly(q, kEscape) || Exactly(q, kQuitGameAlt)) &&
                   hooks_.AskQuitGame) {
            hooks_.AskQuitGame();
        }
    }
    // ActiveForm is read only now, after the menu hooks have run, so a form they make active
    // receives this same key set.
    if (kernel_.ActiveForm != nullptr && kernel_.ActiveForm->OnDXKeyDown) {
        kernel_.ActiveForm->OnDXKeyDown(*kernel_.ActiveForm, keys);
    }
    // Condition is tested afresh because the hooks and the form handler above may have ended or
    // paused play.
    if (kernel_.Condition == ck_Play && (Exactly(q, kScreenshot) || Exactly(q, kScreenshotAlt)) &&
        ScreenshotsAllowed && hooks_.SaveScreenshot) {
        std::error_code ec;
        // A failure to create the folder is ignored here; it shows up when the file itself cannot
        // be written.
        fs::create_directories(ScreenshotFolder, ec);
        const double t = hooks_.TimeOfDay ? hooks_.TimeOfDay() : 0.0;
        try {
            hooks_.SaveScreenshot(ScreenshotName(ScreenshotFolder, t));
        } catch (...) {
            // One failed save turns screenshots off until the flag is set again, so the error is
            // not raised at every further key press. The exception still goes on to the caller.
            ScreenshotsAllowed = false;
            throw;
        }
    }
}

// The settings are copied afresh on every tick, so a change to BarrierDuration or PaddleLine takes
// effect at the next one. The callbacks let the engine's LevelTick end a life or the level without
// knowing this class.
void GameRules::GameTick() {
    TLevelTick tick;
    tick.MonsterGroup = MonsterGroup;
    tick.ChooseMonster = ChooseMonster;
    tick.Difficulty = Difficulty();
    tick.FloorLine = PaddleLine;
    tick.BarrierTicks = BarrierDuration;
    tick.LevelDone = [this] { LevelDone(); };
    // A count that has already reached 0 goes through LoseLife as well, which makes it -1 and ends
    // the game by the same lives <= 0 test.
    tick.LivesOut = [this] {
        if (FieldInteger(GameFields().fd_Life, 1) > 0) {
            return false;
        }
        LoseLife();
        return true;
    };
    LevelTick(kernel_, values_, clocks_, tick);
}

void GameRules::CapVelocity(double& value, TGPStructure& structure, std::int32_t axis) {
    TGPObject* object = ObjectOf(&structure);
    if (object == nullptr) {
        return;
    }
    TSpeedLimits limits;
    limits.Ball = BallSpeedLimit;
    limits.Paddle = PaddleSpeedLimit;
    limits.SuperFactor = object->Settings().SuperSpeedup[static_cast<std::size_t>(Difficulty() - 1)];
    limits.MouseControl = values_.MouseControl;
    // The qualifier is needed: inside this method the plain name finds the member itself, not the
    // engine's function.
    zorbrix::CapVelocity(value, *object, axis, limits);
}

// The field counts the life in play: going from 3 to 2 leads to a new life, going from 1 to 0 ends
// the game. The life is taken even when there is no paddle; the explosion and the clearing of the
// balls then do not happen.
void GameRules::LoseLife() {
    LevelsWithoutLostLife = 0;
    values_.ReversedField = false;
    const std::int32_t lives = FieldInteger(GameFields().fd_Life, 1) - 1;
    SetValue(GameFields().fd_Life, lives);

    if (TGPObject* paddle = Paddle()) {
        paddle->RunEvent(TCodeEvent::ONENLARGEVELOCITY);
        paddle->SetKind(-static_cast<std::int32_t>(kCarries));
        paddle->SetKind(-static_cast<std::int32_t>(kClearAll));
        if (TGPPhantom* blast =
                PhantomOf(kernel_.NewSprite(sk_Phantom, kernel_.Map(), kExplosionPhantom, true))) {
            // Centres the blast on the paddle: X 200, width 80 and a blast 60 wide give 200 + 40 -
            // 30 = 210. This has to be worked out while the paddle still exists.
            blast->SetParam(kParamX, paddle->X() + paddle->Width / 2 - blast->Width / 2);
            blast->SetParam(kParamY, paddle->Y() - blast->Height / 2);
            blast->SetParam(kParamVisible, 1);
        }
        // The nation is fetched before the paddle dies, since it is still needed for clearing
        // afterwards. Player is cleared before Die, so code running during the death finds no
        // paddle.
        TGPNation* paddles = paddle->Nation();
        kernel_.Player = nullptr;
        paddle->Die(true);
        if (paddles != nullptr) {
            paddles->ClearChildren();
        }
        kernel_.NationByKey(kNationBalls).ClearChildren();
        kernel_.SetCondition(ck_EndLife);
        kernel_.EndLifeDelay = kEndLifeDelay;
    }
    charge_.Ready = true;
    SetValue(GameFields().fd_Count_1, 0);
    if (lives <= 0) {
        // Overrides the ck_EndLife set above, which makes StartNewLife return at once. State is
        // final before the hook runs, so a failing message cannot leave the game running.
        kernel_.SetCondition(ck_EndGames);
        GameRunning = false;
        if (hooks_.GameOver) {
            try {
                hooks_.GameOver();
            } catch (const std::exception&) {
                // The game ends even when its message cannot be shown.
            }
        }
    }
}

// Accepts only the ck_EndLife condition that LoseLife leaves behind, so a late event after the
// game has ended creates no paddle.
void GameRules::StartNewLife() {
    if (kernel_.Condition != ck_EndLife) {
        return;
    }
    kernel_.SetCondition(ck_Play);
    TGPStructure* made =
        kernel_.NewSprite(sk_Object, &kernel_.NationByKey(kNationPaddle), kPlayerPaddle, false);
    TGPObject* paddle = ObjectOf(made);
    if (paddle == nullptr) {
        return;
    }
    // Set before the steps below, because Paddle() and with it steering find the paddle only
    // through this pointer.
    kernel_.Player = paddle;
    paddle->SetY(PaddleLine);
    paddle->RunEvent(TCodeEvent::ONBIRTH);
    MakeShakeBlock(0, 0, 0, paddle->Shake, 3, 0, 0, 0, 0);
    TGPObject* ball =
        ObjectOf(kernel_.NewSprite(sk_Object, &kernel_.NationByKey(kNationBalls), kStartingBall, false));
    if (ball != nullptr) {
        ball->RunEvent(TCodeEvent::ONBIRTH);
    }
    paddle->SetDGCDirection(kPaddleDown);
    for (TGPStructure* b : kernel_.NationByKey(kNationBalls).Objects().Snapshot()) {
        b->KindFlags &= ~kClearAll;
    }
    // The ball starts attached to the paddle, which becomes its owner. If no ball could be made,
    // the remaining paddle steps still run.
    if (ball != nullptr) {
        ball->SetOwner(paddle);
        ball->SetColumn(0);
        ball->SetKind(static_cast<std::int32_t>(kRidesAnywhere));
    }
    paddle->LoadOneSlide(kStateActive);
    kernel_.CenterCursorOn(*paddle);
    if (ball != nullptr) {
        ball->LoadOneSlide(kStateActive);
        ball->RunEvent(TCodeEvent::ONREDUCEVELOCITY);
    }
}

// The released sprite is left out of the search, so the last breakable brick counts as gone even
// if its nation still lists it. Bricks released outside a running game do not finish the level.
void GameRules::BrickReleased(TGPStructure& sprite) {
    if (kernel_.Condition == ck_Play && GameRunning && IsBrick(sprite.IDClass) &&
        !AnyBreakableBrickLeft(&sprite)) {
        LevelDone();
    }
}

bool GameRules::AnyBreakableBrickLeft(const TGPStructure* except) const {
    return zorbrix::AnyBreakableBrickLeft(kernel_, except);
}

// Also true when the brick nation is empty, but a single remaining monster makes it false.
bool GameRules::OnlyIndestructibleLeft() const {
    for (TGPStructure* s : kernel_.NationByKey(kNationBricks).Objects()) {
        if (!IsBreaker(s->IDClass)) {
            return false;
        }
    }
    return kernel_.NationByKey(kNationMonsters).Objects().Empty();
}

// LevelClean is taken before the commands are queued, while the objects of the finished level are
// still there to look at.
void GameRules::LevelDone() {
    LevelClean = OnlyIndestructibleLeft();
    RulesOf(kernel_).CommandLine().AddEndGames();
    RulesOf(kernel_).CommandLine().AddNextLevel();
}

// A nation is classed by its first object alone, so its members should be of one sort. Empty
// nations and unmatched classes keep their old key. NationByKey lookups elsewhere rely on the keys
// given here.
void GameRules::SortNations(TListNation& nations) {
    for (std::int32_t i = 0; i < nations.Count(); ++i) {
        TGPNation* nation = nations.Get(i);
        TGPStructure* first = nation->Objects().First();
        if (first == nullptr) {
            continue;
        }
        const std::int32_t c = first->IDClass;
        if (IsBrick(c)) {
            nation->SortKey = kNationBricks;
        } else if (IsPrize(c)) {
            nation->SortKey = kNationPrizes;
        } else if (IsMonster(c)) {
            nation->SortKey = kNationMonsters;
        } else if (IsBall(c)) {
            nation->SortKey = kNationBalls;
        } else if (IsPaddle(c)) {
            nation->SortKey = kNationPaddle;
        } else if (IsBarrelShot(c)) {
            nation->SortKey = kNationBarrelShots;
        } else if (IsFragment(c)) {
            nation->SortKey = kNationFragments;
            nation->SetObjectLimit(10);
        }
    }
    nations.Sort();
}

// The engine applies the damage and reports the outcome; only monster kills are counted here,
// split by whether a ball did it.
void GameRules::DamageOnShakeEnd(TGPStructure& structure) {
    TGPObject* o = ObjectOf(&structure);
    if (o == nullptr) {
        return;
    }
    switch (zorbrix::DamageOnShakeEnd(kernel_, *o, values_, ChoosePrize)) {
        case TShakeDamage::MonsterKilledByBall:
            ++KillsByBalls;
            break;
        case TShakeDamage::MonsterKilledOther:
            ++OtherKills;
            break;
        case TShakeDamage::None:
            break;
    }
}

// Counts changes from one shake straight into another. The count lives in the first four bytes of
// data, lowest byte first, so 258 is stored as 2, 1, 0, 0; the other four bytes are left alone.
// Mode 0 resets it, and a shake that starts from rest leaves it unchanged.
void GameRules::CountRepeatedShakes(TGPStructure& structure, std::uint8_t currentMode,
                                    std::array<std::uint8_t, 8>& data, std::int32_t newMode) {
    std::uint32_t count = static_cast<std::uint32_t>(data[0]) | (static_cast<std::uint32_t>(data[1]) << 8) |
                          (static_cast<std::uint32_t>(data[2]) << 16) |
                          (static_cast<std::uint32_t>(data[3]) << 24);
    if (newMode == 0) {
        count = 0;
    } else if (currentMode != 0) {
        ++count;
    }
    for (int i = 0; i < 4; ++i) {
        data[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(count >> (8 * i));
    }
    // The eleventh change without a rest kills the object, which stops a brick from shaking
    // endlessly. Breakers are exempt.
    if (count > static_cast<std::uint32_t>(kMaxRepeatedShakes) && !IsBreaker(structure.IDClass)) {
        if (TGPObject* o = ObjectOf(&structure)) {
            o->Die(true);
        }
    }
}

void GameRules::SplitBall(TGPStructure& ballStructure, TGPStructure* destination,
                          const std::vector<std::int32_t>& kinds, const std::vector<std::int32_t>& classes) {
    TGPObject* ball = ObjectOf(&ballStructure);
    // The loop indexes classes with positions from kinds, so classes may be longer but not
    // shorter.
    if (ball == nullptr || destination == nullptr || kinds.empty() || classes.size() < kinds.size()) {
        return;
    }
    if (TGPPhantom* flash =
            PhantomOf(kernel_.NewSprite(sk_Phantom, kernel_.Map(), kSplitFlashPhantom, true))) {
        flash->SetParam(kParamX, ball->X() - ball->Width / 2);
        flash->SetParam(kParamY, ball->Y() - ball->Height);
        flash->SetParam(kParamVisible, 1);
        flash->SetParam(kParamLife, 16);
    }
    destination->KindFlags |= kShieldedBall;
    const std::int32_t entries = static_cast<std::int32_t>(kinds.size());
    // Spreads the pieces over 100 direction units from 140: three entries give a step of 50 and
    // directions 140, 190 and 240. A single entry gets step 0, which avoids dividing by zero.
    const std::int32_t step = entries > 1 ? 100 / (entries - 1) : 0;
    for (std::int32_t i = 0; i < entries; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (classes[k] == -1 || kinds[k] != sk_Object) {
            continue;
        }
        TGPObject* piece = ObjectOf(kernel_.NewSprite(kinds[0], destination, classes[0], true));
        if (piece == nullptr) {
            continue;
        }
        piece->SetColumn(ball->Column);
        // Centres the piece under the ball's box, 2 units below its bottom edge.
        piece->PlaceAt(ball->X() + BoxWidth(ball->Box) / 2 - BoxWidth(piece->Box) / 2,
                       ball->Y() + BoxHeight(ball->Box) + 2);
        piece->KindFlags |= kShieldedBall;
        piece->EffectLimit = 50;
        piece->EffectCounter = 0;
        // Uses the entry number, not the number of pieces made, so a skipped entry leaves a gap in
        // the fan.
        piece->SetDGCDirection(i * step + 140);
        piece->PutOnMap();
    }
}

void GameRules::RideHost(TGPStructure& ballStructure) {
    if (TGPObject* ball = ObjectOf(&ballStructure)) {
        zorbrix::RideHost(*ball);
    }
}

void GameRules::RaiseBarrier(TGPStructure& map, std::int32_t change) {
    if (change <= 0) {
        if (TListStructure* children = map.Children()) {
            // Walks a snapshot because releasing a sprite can change the list of children.
            for (TGPStructure* child : children->Snapshot()) {
                if (child->IDClass == kBarrierPhantom && kernel_.KindOf(*child) == sk_Phantom) {
                    kernel_.ReleaseSprite(sk_Phantom, *child);
                }
            }
        }
        return;
    }
    // The flag on the map is only read here, so a barrier that is already up is not laid a second
    // time.
    if (change != static_cast<std::int32_t>(kBarrierUp) || (map.KindFlags & kBarrierUp) != 0) {
        return;
    }
    const std::int32_t d = BarrierDuration;
    // Returns the width of the new piece, or 0 when none could be made; the first call uses that
    // to measure the layout.
    auto piece = [&](std::int32_t x, std::int32_t life, bool randomFrame) -> std::int32_t {
        TGPPhantom* p = PhantomOf(kernel_.NewSprite(sk_Phantom, &map, kBarrierPhantom, true));
        if (p == nullptr) {
            return 0;
        }
        p->SetParam(kParamX, x);
        p->SetParam(kParamY, kBarrierLineY + Draw(kernel_, 10));
        p->SetParam(kParamLife, life);
        p->SetParam(kParamVisible, 1);
        if (randomFrame) {
            const TOneEffects* definition = p->Definition();
            p->FrameIndex = Draw(kernel_, definition != nullptr ? definition->LinesWidth : 0);
        }
        return p->Width;
    };
    const std::int32_t width = piece(0, d - d / 5, false);
    if (width <= 0) {
        return;
    }
    // With pieces 64 wide, n is 500 / 64 + 1 = 8, and the last one starts at 512, so the row
    // reaches past 500 without a gap.
    const std::int32_t n = 500 / width + 1;
    for (std::int32_t i = 1; i <= n; ++i) {
        // Pieces vanish at different times: with d = 300 the draw gives 0 to 224, the middle piece
        // lasts the full 300, and the first and last last 240. When n is 1 there is no middle
        // piece, and the last-piece rule applies.
        std::int32_t life = Draw(kernel_, d - d / 4);
        if (i == n / 2) {
            life = d;
        } else if (i == n) {
            life = d - d / 5;
        }
        piece(i * width, life, true);
    }
}

// Chooses handlers by class, and objects of other classes keep what they have. Monsters take
// damage at the end of a shake like bricks but have no repeat counter. These handlers capture this
// too, so the rules must outlive the level's objects.
void GameRules::BindLevelObject(TGPStructure& object) {
    const std::int32_t c = object.IDClass;
    if (IsBrick(c) || IsBreaker(c)) {
        object.OnGPBeginVibration = [](TGPStructure&) {};
        object.OnGPEndVibration = [this](TGPStructure& s) { DamageOnShakeEnd(s); };
        object.OnVibrationChange = [this](TGPStructure& s, std::uint8_t mode,
                                          std::array<std::uint8_t, 8>& data,
                                          std::int32_t next) { CountRepeatedShakes(s, mode, data, next); };
    } else if (IsMonster(c)) {
        object.OnGPEndVibration = [this](TGPStructure& s) { DamageOnShakeEnd(s); };
    } else if (IsBall(c)) {
        object.OnGPSplinterEvent =
            [this](TGPStructure& s, TGPStructure* dest, const std::vector<std::int32_t>& kinds,
                   const std::vector<std::int32_t>& classes) { SplitBall(s, dest, kinds, classes); };
        object.OnGPMove = [this](TGPStructure& s) { RideHost(s); };
    }
}

}  // namespace zorbrix
