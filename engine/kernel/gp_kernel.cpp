/*
 * Runs the game one timer tick at a time and owns what a run is made of: nations, map, sprite
 * pools, extras, mouse, sound and music. Start sorts the nations and hooks Tick to the timer; a
 * tick then polls input, moves the world or the forms as Condition decides, draws a frame and runs
 * queued commands. While the world moves, collisions are gathered as move requests and resolved at
 * the end of the pass, and sprites that die are parked in dead_ until the pass is over. Drawing
 * goes through the static layer first and falls back to a whole frame. Level release and
 * destruction empty the lists in a fixed order, because nations, map and caches refer to each
 * other's sprites.
 */
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/static_layer.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/game_object.h"
#include "engine/sprite/animation_caches.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/level_stream.h"
#include "engine/stream/resource.h"
#include "platform/graphics/surface16.h"
#include "platform/system/utilities.h"
#include "platform/video/timer_environment.h"

namespace zorbrix {

namespace {

// Set near the end of the constructor and cleared only by the kernel it names, so destroying an
// older kernel leaves a newer one current.
TGPKernel* g_currentKernel = nullptr;

bool InRange(std::int32_t v, std::int32_t lo, std::int32_t hi) {
    return v >= lo && v <= hi;
}

// Changes only A to Z and ignores the locale; other bytes, accented letters included, pass through
// as they are.
char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The sizes must be compared first: this form of std::equal takes no end for b and would read past
// a shorter one.
bool SameTextIgnoringCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// Needs a structure that has a game object; the request resolver calls it only after its usable
// test has checked this.
TGPRect BoxOf(TGPStructure& s) {
    return s.GameObject()->GetBox();
}

// A null structure or one without a game object counts as not moving. ProcessMoveRequests uses the
// answer to choose which of its two loops handles a request.
bool CountsAsMoving(TGPStructure* s) {
    return s != nullptr && s->GameObject() != nullptr && s->GameObject()->CurrentState() == 4;
}

// The 64-bit FNV-1a hash: xor a byte in, then multiply by the prime, with unsigned overflow
// wrapping as the algorithm expects.
class Fnv64 {
public:
    void Add(std::uint64_t value) {
        // Bytes go in lowest first by shifting, so the result doesn't depend on the machine's byte
        // order. Eight rounds run even for small values: Add(1) feeds 01 and then seven zero
        // bytes.
        for (int i = 0; i < 8; ++i) {
            hash_ ^= (value >> (8 * i)) & 0xFFu;
            hash_ *= 0x100000001b3ull;
        }
    }
    // The conversion is modulo 2^64, so -1 goes in as eight FF bytes and differs from any
    // non-negative value.
    void AddSigned(std::int64_t value) { Add(static_cast<std::uint64_t>(value)); }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325ull;
};

}  // namespace

TGPKernel::TGPKernel(TKernelDevices devices)
    : TGPStructure(nullptr, -1),
      display_(devices.Display),
      input_(devices.Input),
      soundDevice_(std::move(devices.SoundDevice)),
      random_(devices.RandomSeed) {
    MarkAsKernel(this);
    // Thrown before g_currentKernel is set, so a rejected interval leaves the current kernel as it
    // was. Zero is accepted here.
    if (devices.IntervalTimer < 0) {
        throw ERangeError("Range check error");
    }
    timer_ = std::make_unique<TGPTimer>(std::move(devices.TimerEnvironment));
    panelImages_ = std::make_unique<TDXRegisterPanel>();
    effectImages_ = std::make_unique<TDXRegisterEffects>();
    formImages_ = std::make_unique<TDXRegisterForms>();
    timer_->SetThreadPriority(ThreadPriority::Lower);
    // The timer stays off until Start, so no tick can meet a kernel whose map and pools aren't
    // installed yet.
    timer_->SetEnabled(false);
    timer_->SetInterval(devices.IntervalTimer);
    CreateChildren();
    g_currentKernel = this;
    // Reads the member and not devices.SoundDevice, which was emptied when the initializer list
    // moved it.
    soundState_.SoundPresent = soundDevice_ != nullptr;
    staticLayer_ = std::make_unique<TStaticLayer>();
}

TGPKernel::~TGPKernel() {
    // The handler installed by Start captures this, so it is taken off before anything it uses
    // goes away.
    timer_->SetOnTimer(nullptr);
    timer_->SetEnabled(false);
    if (music_) {
        music_->Stop();
    }
    // Fires while the nations, map and sprites still exist, so a handler can still look at them.
    if (OnDestroy) {
        OnDestroy(*this);
    }
    // Stays set to the end: sprites released by the teardown below no longer fire OnPUSH.
    suppressPush_ = true;
    nations_.FreeAll();
    if (Children() != nullptr) {
        Children()->ReleaseAll();
    }
    if (map_) {
        map_->ClearChildren();
    }
    mouse_.reset();
    extras_.reset();
    // Sprites go before the map and the caches they may still name; objects before phantoms and
    // weapons, since an object hands its weapon back when it goes.
    for (std::int32_t kind : {sk_Object, sk_Phantom, sk_Weapon}) {
        if (auto& pool = pools_[static_cast<std::size_t>(kind - 1)]) {
            pool->FreeAll();
        }
    }
    map_.reset();
    data_.Clear();
    ClearAnimationCaches();
    dead_.clear();
    rules_.reset();
    SoundRequests.reset();
    if (g_currentKernel == this) {
        g_currentKernel = nullptr;
    }
    soundDevice_.reset();
    music_.reset();
    timer_.reset();
    levelStream_.reset();
    levelArchive_.reset();
    // The pools emptied by FreeAll above go only now, after the map, rules and the other users of
    // their sprites.
    for (auto& pool : pools_) {
        pool.reset();
    }
}

TGPKernel* TGPKernel::Current() {
    return g_currentKernel;
}

void TGPKernel::Start() {
    for (const auto& nation : nations_) {
        if (TGPStructure* first = nation->Objects().First()) {
            // Only the first object of a nation decides its key. A nation without objects, or
            // whose first object gives a negative key, keeps the SortKey it had.
            const std::int64_t key = roles::StartSortKey(first->IDClass);
            if (key >= 0) {
                nation->SortKey = static_cast<std::uint32_t>(key);
            }
        }
    }
    nations_.Sort();
    timer_->SetEnabled(true);
    timer_->SetOnTimer([this](TGPTimer&) { Tick(); });
}

void TGPKernel::Tick() {
    // A paused tick does nothing at all: it isn't counted in ticks_, and queued commands wait too.
    if (Paused) {
        return;
    }
    ++ticks_;
    // An error from input, movement or drawing is held back so that the command line and the
    // deferred sound settings still run this tick; it is rethrown at the end.
    std::exception_ptr error;
    try {
        PollInput();
        MoveWorld();
        MoveForms();
        if (Condition == ck_EndLife) {
            // With EndLifeDelay at 2, two ticks count it down to 0 and the third calls NewLife.
            // NewLife is called again on each later tick until something changes Condition.
            if (EndLifeDelay > 0) {
                --EndLifeDelay;
            } else {
                NewLife();
            }
        }
        if (display_ == nullptr || display_->ApplicationActive()) {
            // FrameSkip is the number of ticks left undrawn between frames. With 2, the counter
            // goes 0, 1, 2 and the tick that finds 2 draws and resets it, so one tick in three is
            // shown. Movement runs on skipped ticks as well.
            if (FrameSkipCounter == FrameSkip) {
                Draw();
                if (display_ != nullptr) {
                    // Draw sets layeredFrame_ just before this. Only a layered frame knows which
                    // parts it changed; after any other the whole surface has to be flipped.
                    if (layeredFrame_) {
                        display_->FlipChanged(staticLayer_->Changed());
                    } else {
                        display_->Flip();
                    }
                }
                FrameSkipCounter = 0;
            } else {
                ++FrameSkipCounter;
            }
        }
    } catch (...) {
        error = std::current_exception();
    }
    RunCommands();
    if (soundDevice_) {
        soundDevice_->CommitDeferredSettings();
    }
    if (error) {
        std::rethrow_exception(error);
    }
}

void TGPKernel::PollInput() {
    if (input_ != nullptr && OnDXKeyDown) {
        std::uint32_t keys = 0;
        OnDXKeyDown(*this, keys);
    }
}

void TGPKernel::MoveWorld() {
    // Without a display the world counts as active, so a headless kernel moves. Any condition
    // other than ck_Play freezes nations and map.
    if ((display_ != nullptr && !display_->ApplicationActive()) || Condition != ck_Play) {
        return;
    }
    const TGPRect none{};
    // From here ReleaseDead only marks sprites. The flag must drop again on both the normal and
    // the error path, or dead sprites would never get back to their pools.
    inPass_ = true;
    try {
        for (std::int32_t i = 0; i < nations_.Count(); ++i) {
            nations_.Get(i)->Move(0, none, nullptr);
        }
        if (map_) {
            map_->Move(0, none, nullptr);
        }
        ProcessMoveRequests();
    } catch (...) {
        inPass_ = false;
        // Sprites that died before the error are released here; otherwise dead_ would carry them
        // into the next pass.
        SweepDead();
        throw;
    }
    inPass_ = false;
    SweepDead();
    // Runs after the sweep, so the handler meets no sprite waiting for release, and one that dies
    // in the handler is released at once.
    if (OnGPMove) {
        OnGPMove(*this);
    }
}

// Turns the contacts gathered during the pass into collision ticks, that is Move calls with 1 as
// first argument, the obstacle's area and a hit list. Standing obstacles are handled before moving
// ones, so a mover has already answered the former when its pair with a moving object comes up.
void TGPKernel::ProcessMoveRequests() {
    TListAskMove& requests = moveRequests_;
    if (requests.Used() == 0) {
        return;
    }
    // An object that died earlier in the pass takes no more collision ticks and deals no hits.
    auto usable = [this](const TAskMove& r) {
        return r.Active && r.Mover != nullptr && r.Obstacle != nullptr && r.Mover->GameObject() != nullptr &&
               r.Obstacle->GameObject() != nullptr && !Dying(*r.Mover) && !Dying(*r.Obstacle);
    };
    // Static obstacles: one collision tick per mover with the union of everything it touched.
    for (std::int32_t i = 0; i < requests.Used(); ++i) {
        TAskMove& request = requests.Get(i);
        if (!usable(request) || CountsAsMoving(request.Obstacle)) {
            continue;
        }
        TGPStructure& mover = *request.Mover;
        TGPRect area = BoxOf(*request.Obstacle);
        TMoveData& hits = hitsA_;
        // The first obstacle travels in the hit list. Later ones enlarge the area, and for a ball
        // they are also reported one by one through HitRule.
        hits.assign(1, request.Obstacle);
        const bool ball = roles::IsBall(mover.IDClass);
        for (std::int32_t j = requests.NextOfMover(i); j >= 0; j = requests.NextOfMover(j)) {
            TAskMove& later = requests.Get(j);
            if (!usable(later) || CountsAsMoving(later.Obstacle)) {
                continue;
            }
            // Two neighbouring boxes spanning 0 to 32 and 32 to 64 become one from 0 to 64, so the
            // mover answers a flat wall once instead of two separate corners.
            area = area.Union(BoxOf(*later.Obstacle));
            if (ball && HitRule) {
                HitRule(*later.Obstacle, mover);
            }
            // Already counted in this mover's union; left active, it would give the mover a second
            // collision tick when the outer loop reaches it.
            later.Active = false;
        }
        mover.Move(1, area, &hits);
    }
    // Moving obstacles: each pair gets one collision tick each way.
    for (std::int32_t i = 0; i < requests.Used(); ++i) {
        TAskMove& request = requests.Get(i);
        if (!usable(request) || !CountsAsMoving(request.Obstacle)) {
            continue;
        }
        TGPStructure* a = request.Mover;
        TGPStructure* b = request.Obstacle;
        // Taken before a moves, so b answers the box a had at the contact and not the one a ends
        // up in.
        const TGPRect moverBox = BoxOf(*a);
        hitsA_.assign(1, b);
        a->Move(1, BoxOf(*b), &hitsA_);
        hitsB_.assign(1, a);
        b->Move(1, moverBox, &hitsB_);
        request.Active = false;
        for (std::int32_t j = i + 1; j < requests.Used(); ++j) {
            TAskMove& later = requests.Get(j);
            const bool samePair =
                (later.Mover == a && later.Obstacle == b) || (later.Mover == b && later.Obstacle == a);
            later.Active = !samePair;
        }
    }
    requests.Clear();
}

void TGPKernel::MoveForms() {
    // The opposite case to MoveWorld: forms move only in the two interface conditions, so a tick
    // moves either the world or the forms, unless an event changes Condition in between.
    if (Condition != ck_Interface && Condition != ck_MainInterface) {
        return;
    }
    const TGPRect none{};
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* widget = WidgetAt(i);
        auto* form = dynamic_cast<IFormWidget*>(widget);
        // Widgets that aren't forms, and hidden forms, get no tick from this loop.
        if (form != nullptr && form->IsForm() && widget->Visible) {
            widget->Move(0, none, nullptr);
        }
    }
}

void TGPKernel::Draw() {
    // Cleared first so that every early return below leaves the frame marked as not layered, and
    // Tick then flips the whole surface.
    layeredFrame_ = false;
    if (display_ != nullptr && !display_->ApplicationActive()) {
        return;
    }
    if (auto* mouse = dynamic_cast<IKernelMouse*>(mouse_.get()); mouse != nullptr) {
        // Has to come before any drawing, while the surface still holds the last frame that the
        // mouse was drawn on.
        mouse->EraseFromSurface();
    }
    if (platform::Surface16* surface = Surface(); staticLayer_ && surface != nullptr) {
        // Layered means the frame is complete and DrawFrame must not run. StandingDrawn leaves map
        // and first nation done, so drawing goes on after them. NotTaken falls through to a whole
        // frame.
        switch (staticLayer_->Draw(*this, *surface)) {
            case TStaticLayer::TResult::Layered:
                layeredFrame_ = true;
                return;
            case TStaticLayer::TResult::StandingDrawn:
                DrawFrame(TFrameStart::AfterStanding);
                return;
            case TStaticLayer::TResult::NotTaken:
                break;
        }
    }
    DrawFrame(TFrameStart::Whole);
}

void TGPKernel::SetStaticLayer(bool enabled) {
    if (!enabled) {
        staticLayer_.reset();
    } else if (!staticLayer_) {
        staticLayer_ = std::make_unique<TStaticLayer>();
    }
}

void TGPKernel::ForgetStaticLayer() {
    if (staticLayer_) {
        staticLayer_->Forget();
    }
}

// Paints from back to front: map, nations, children, extras or HUD, forms, mouse, then OnDraw on
// top. A main interface skips everything before the forms.
void TGPKernel::DrawFrame(TFrameStart start, IHudPainter* hud) {
    const bool mainInterface = Condition == ck_MainInterface;
    const bool interface = Condition == ck_Interface;
    const bool whole = start == TFrameStart::Whole;
    if (!mainInterface && map_) {
        if (whole) {
            map_->Draw();
        }
    }
    if (!mainInterface) {
        if (interface) {
            // Under a form only the first nation is drawn, and only if there are at least two. In
            // an AfterStanding frame it is already on the surface.
            if (nations_.Count() >= 2 && whole) {
                nations_.Get(0)->Draw();
            }
        } else {
            // AfterStanding begins at 1 because nation 0 was drawn with the standing part;
            // starting at 0 would draw its objects twice.
            for (std::int32_t i = whole ? 0 : 1; i < nations_.Count(); ++i) {
                nations_.Get(i)->Draw();
            }
        }
    }
    if (!mainInterface && !interface && Children() != nullptr) {
        TListStructure& children = *Children();
        std::size_t i = 0;
        while (i < children.Count()) {
            TGPStructure* child = children.Get(static_cast<std::int32_t>(i));
            if (child->Visible) {
                if (auto* sprite = dynamic_cast<IChildSprite*>(child)) {
                    sprite->DrawOn(this);
                }
            }
            // A child that died while drawing took itself out; the next one is on its index now.
            if (i < children.Count() && children.Get(static_cast<std::int32_t>(i)) == child) {
                ++i;
            }
        }
    }
    if (!mainInterface && extras_) {
        // A painter replaces the extras' own drawing: it receives the whole list and decides how
        // to show it.
        if (hud != nullptr) {
            hud->DrawHud(*this, *extras_);
        } else {
            for (const auto& extra : *extras_) {
                extra->Draw();
            }
        }
    }
    if (interface || mainInterface) {
        DrawForms();
    }
    if (mouse_) {
        mouse_->Draw();
    }
    if (OnDraw) {
        OnDraw(*this);
    }
}

void TGPKernel::DrawForms() {
    auto* active = dynamic_cast<IFormWidget*>(ActiveForm);
    // Without an active form nothing is drawn, not even the other widgets.
    if (active == nullptr || !active->IsForm()) {
        return;
    }
    auto* mouse = dynamic_cast<IKernelMouse*>(mouse_.get());
    if (mouse != nullptr) {
        // Hover is suspended while the background widgets draw, so only the active form, drawn
        // last and on top, can take the pointer.
        mouse->SuspendHover();
    }
    for (std::int32_t i = 0; i < WidgetCount(); ++i) {
        TGPStructure* widget = WidgetAt(i);
        if (widget != ActiveForm) {
            widget->Draw();
        }
    }
    if (mouse != nullptr) {
        mouse->ResumeHover();
    }
    ActiveForm->Draw();
    if (mouse != nullptr) {
        // Read after the active form has drawn, since the hot widget is settled during that
        // drawing. With none, the cursor class stays as it was.
        if (auto* hot = dynamic_cast<IFormWidget*>(mouse->HotWidget())) {
            SetCursorClass(hot->Cursor());
        }
    }
}

void TGPKernel::RunCommands() {
    if (rules_) {
        rules_->RunCommands(*this);
    }
}

void TGPKernel::ClearChildren() {
    ForgetStaticLayer();
    // These entries point at sprites of the level being released, so they are dropped before the
    // nations and pools are emptied.
    dead_.clear();
    extras_.reset();
    nations_.FreeAll();
    if (Children() != nullptr) {
        Children()->ReleaseAll();
    }
    if (map_) {
        map_->ClearChildren();
        if (map_->ElementCount() > 0) {
            map_->Element(0)->SetIDClass(-1);
        }
    }
    data_.Clear();
    if (auto* mouse = dynamic_cast<IKernelMouse*>(mouse_.get()); mouse != nullptr) {
        mouse->ForgetSprites();
    }
    // Panel and effect pictures belong to the level and start afresh; the form pictures are kept
    // across levels.
    panelImages_ = std::make_unique<TDXRegisterPanel>();
    effectImages_ = std::make_unique<TDXRegisterEffects>();
    for (std::int32_t kind : {sk_Object, sk_Phantom, sk_Weapon}) {
        if (auto& pool = pools_[static_cast<std::size_t>(kind - 1)]) {
            pool->Clear();
        }
    }
    ClearAnimationCaches();
    if (rules_) {
        rules_->LevelReleased();
    }
    if (SoundRequests) {
        SoundRequests->ReleaseSounds();
    }
    if (levelArchive_) {
        // The stream may still refer to the archive about to be destroyed, so it has to let go
        // first. The stream itself stays.
        if (levelStream_ && levelStream_->Stream() == levelArchive_.get()) {
            levelStream_->ForgetArchive();
        }
        levelArchive_.reset();
    }
    // The player's sprite went back with the pools above, so the pointer must not outlive it.
    Player = nullptr;
}

void TGPKernel::SetCondition(TConditionKernel value) {
    // Stored before the event, so a handler that reads Condition sees the new value. Code that
    // assigns Condition directly, as EndGames does, fires no event.
    Condition = value;
    if (OnConditionEvent) {
        OnConditionEvent(*this, value);
    }
}

void TGPKernel::CreateGames(const std::string& fileName) {
    if (OnGPCreateGames) {
        OnGPCreateGames(*this, fileName);
    }
}

void TGPKernel::DestroyGames() {
    if (OnDestroyGames) {
        OnDestroyGames(*this);
    }
}

void TGPKernel::EndLife() {
    if (OnGPEndLife) {
        OnGPEndLife(*this);
    }
}

void TGPKernel::NewLife() {
    if (OnGPNewLife) {
        OnGPNewLife(*this);
    }
}

void TGPKernel::LastLevel() {
    // With no nations EndGames is skipped and Condition keeps its value; the event fires either
    // way.
    if (nations_.Count() > 0) {
        EndGames();
    }
    if (OnGPLastLevel) {
        OnGPLastLevel(*this);
    }
}

void TGPKernel::EndGames() {
    Condition = ck_EndGames;
    // The earlier value is put back on success and on error, so a call made while OnPUSH is
    // already suppressed doesn't switch it on again.
    const bool before = suppressPush_;
    suppressPush_ = true;
    try {
        nations_.ClearAll();
    } catch (...) {
        suppressPush_ = before;
        throw;
    }
    suppressPush_ = before;
}

void TGPKernel::NextLevel(TGPStructure& sender) {
    if (OnGPNextLevel) {
        OnGPNextLevel(sender);
    }
}

// Returns null only when the name isn't found. A widget coming back doesn't prove that it will be
// shown: without rules_ nothing is queued.
TGPStructure* TGPKernel::ShowForm(std::string_view name, TGPStructure* caller) {
    TGPStructure* widget = FindWidget(name);
    if (widget == nullptr) {
        return nullptr;
    }
    if (auto* form = dynamic_cast<IFormWidget*>(widget)) {
        // The cursor is moved only if it is outside the form, so a pointer already over it stays
        // where the user put it.
        if (!form->WidgetRect().Contains(MouseX, MouseY)) {
            CenterCursorOn(*widget);
        }
    }
    if (rules_) {
        rules_->QueueShowMain(widget, caller);
    }
    return widget;
}

TGPStructure* TGPKernel::PopupForm(std::string_view name, TGPStructure* parameter) {
    TGPStructure* widget = FindWidget(name);
    if (widget != nullptr) {
        if (rules_) {
            rules_->QueueShow(widget, parameter);
        }
    }
    return widget;
}

TGPStructure* TGPKernel::HideForm(std::string_view name) {
    TGPStructure* widget = FindWidget(name);
    if (widget != nullptr) {
        if (rules_) {
            rules_->QueueHide(widget);
        }
    }
    return widget;
}

void TGPKernel::SetFocusControl(TGPStructure* control) {
    // Null takes the focus away. A structure that can't take focus is ignored, and the present
    // control keeps it.
    if (control == nullptr || (control != FocusControl && dynamic_cast<IFocusControl*>(control) != nullptr)) {
        FocusControl = control;
    }
}

void TGPKernel::CenterCursorOn(TGPStructure& target) {
    if (display_ == nullptr) {
        return;
    }
    if (IGameObject* object = target.GameObject()) {
        const std::int32_t originX = map_ ? map_->OriginX : 0;
        const std::int32_t originY = map_ ? map_->OriginY : 0;
        // Objects live in map coordinates, so the map's origin is subtracted: X 100, width 20,
        // screen origin 8 and map origin 40 give 100 + 8 + 10 - 40 = 78. Widgets below are placed
        // on the screen and need no such shift.
        display_->SetCursorPosition(object->ObjectX() + ScreenOriginX + object->ObjectWidth() / 2 - originX,
                                    object->ObjectY() + ScreenOriginY + object->ObjectHeight() / 2 - originY);
    } else if (auto* widget = dynamic_cast<IFormWidget*>(&target)) {
        const TGPRect r = widget->WidgetRect();
        display_->SetCursorPosition(r.Left + r.Width() / 2 + ScreenOriginX,
                                    r.Top + r.Height() / 2 + ScreenOriginY);
    }
}

void TGPKernel::SetCursorClass(std::int32_t idClass) {
    if (mouse_) {
        mouse_->SetIDClass(idClass);
    }
}

TGPNation& TGPKernel::NationByKey(std::uint32_t key) {
    for (const auto& nation : nations_) {
        if (nation->SortKey == key) {
            return *nation;
        }
    }
    TGPNation& nation = nations_.Add(std::make_unique<TGPNation>(*this, 1));
    // Set before the event, because the handler sorts by it. The reference stays good through the
    // sort, as the list holds pointers to nations and not the nations themselves.
    nation.SortKey = key;
    if (OnGPSortNation) {
        OnGPSortNation(nations_);
    }
    return nation;
}

TGPStructure* TGPKernel::NewSprite(std::int32_t kind, TGPStructure* owner, std::int32_t idClass,
                                   bool onlyIfRoom) {
    TSpritePool* pool = Pool(kind);
    if (pool == nullptr) {
        return nullptr;
    }
    // onlyIfRoom counts for objects alone; phantoms and weapons are asked for without it.
    return pool->Pop(owner, idClass, kind == sk_Object && onlyIfRoom);
}

// The handler runs after the push, so it sees a sprite that is already pooled. It also runs when
// the kind has no pool.
void TGPKernel::ReleaseSprite(std::int32_t kind, TGPStructure& sprite) {
    if (TSpritePool* pool = Pool(kind)) {
        pool->Push(sprite);
    }
    if (!suppressPush_ && OnPUSH) {
        OnPUSH(sprite);
    }
}

void TGPKernel::ReleaseDead(std::int32_t kind, TGPStructure& sprite) {
    if (!inPass_) {
        ReleaseSprite(kind, sprite);
        return;
    }
    // Several hits in one pass may kill the same sprite; it is entered once, so it is released
    // once.
    if (!Dying(sprite)) {
        dead_.emplace_back(kind, &sprite);
    }
}

bool TGPKernel::Dying(const TGPStructure& sprite) const {
    // Compares addresses only and doesn't read the dead sprites.
    return std::any_of(dead_.begin(), dead_.end(),
                       [&](const auto& entry) { return entry.second == &sprite; });
}

void TGPKernel::SweepDead() {
    // Releases may kill more (a handler of OnPUSH); those join the end of the list.
    for (std::size_t i = 0; i < dead_.size(); ++i) {
        const auto [kind, sprite] = dead_[i];
        TSpritePool* pool = Pool(kind);
        // inPass_ is already false here, so a handler of OnPUSH that kills a sprite further down
        // the list releases it at once. The IsPooled test keeps that sprite from being pushed a
        // second time.
        if (pool != nullptr && pool->Owns(*sprite) && !pool->IsPooled(*sprite)) {
            ReleaseSprite(kind, *sprite);
        }
    }
    dead_.clear();
}

namespace {

// Searches depth first and only compares the address; structure itself is never read here.
bool HoldsWidget(const TGPStructure& parent, const TGPStructure* structure) {
    for (std::int32_t i = 0; i < parent.WidgetCount(); ++i) {
        const TGPStructure* widget = parent.WidgetAt(i);
        if (widget == structure || HoldsWidget(*widget, structure)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool TGPKernel::StillHolds(const TGPStructure* structure, std::uint64_t serial) const {
    if (structure == nullptr) {
        return false;
    }
    // Looks for the address among everything the kernel holds, cheapest places first, before
    // touching what it points at.
    bool held = structure == this || structure == map_.get() || structure == mouse_.get() ||
                KindOf(*structure) != 0 || HoldsWidget(*this, structure);
    for (std::int32_t i = 0; !held && i < nations_.Count(); ++i) {
        const TGPNation* nation = nations_.Get(i);
        held = nation == structure || nation->Objects().Contains(structure);
    }
    if (!held && extras_) {
        for (const auto& extra : *extras_) {
            if (extra.get() == structure || HoldsWidget(*extra, structure)) {
                held = true;
                break;
            }
        }
    }
    // Serial() is reached only for a held structure. It tells a pooled sprite that was reused at
    // the same address from the one first named.
    return held && structure->Serial() == serial;
}

void TGPKernel::SetPool(std::int32_t kind, std::unique_ptr<TSpritePool> pool) {
    // Kinds 1 to 3 map to slots 0 to 2. A pool passed with another kind is destroyed when the call
    // returns.
    if (kind >= sk_Phantom && kind <= sk_Weapon) {
        pools_[static_cast<std::size_t>(kind - 1)] = std::move(pool);
    }
}

TSpritePool* TGPKernel::Pool(std::int32_t kind) const {
    if (kind < sk_Phantom || kind > sk_Weapon) {
        return nullptr;
    }
    return pools_[static_cast<std::size_t>(kind - 1)].get();
}

std::int32_t TGPKernel::KindOf(const TGPStructure& sprite) const {
    for (std::int32_t kind : {sk_Phantom, sk_Object, sk_Weapon}) {
        if (TSpritePool* pool = Pool(kind); pool != nullptr && pool->Owns(sprite)) {
            return kind;
        }
    }
    return 0;
}

void TGPKernel::SetMap(std::unique_ptr<TGPMap> map) {
    ForgetStaticLayer();
    map_ = std::move(map);
}

void TGPKernel::SetLevelStream(std::unique_ptr<TLevelStream> stream) {
    if (!stream) {
        return;
    }
    if (stream.get() == levelStream_.get()) {
        (void)stream.release();  // already ours: keep the one owner
        return;
    }
    ForgetStaticLayer();
    levelStream_ = std::move(stream);
    if (const TRecordInterfaceGame* game = levelStream_->GameRecord(); game != nullptr && game->Fonts) {
        // A copy, because MergeFonts empties the list it is given and the stream's record must
        // keep its own.
        std::vector<std::string> fonts = *game->Fonts;
        MergeFonts(fonts);
    }
}

void TGPKernel::MergeFonts(std::vector<std::string>& fonts) {
    for (auto& font : fonts) {
        // fontList_ grows inside the loop, so doubles within the same list are caught too. The
        // first spelling wins: after "Title", "TITLE" is not added.
        const bool known = std::any_of(fontList_.begin(), fontList_.end(), [&](const std::string& entry) {
            return SameTextIgnoringCase(entry, font);
        });
        if (!known) {
            fontList_.push_back(font);
        }
    }
    fonts.clear();
}

void TGPKernel::SetLevelArchive(std::unique_ptr<TGPResource> archive) {
    // As in ClearChildren, the stream must forget the old archive before the assignment below
    // destroys it. Null simply removes the archive.
    if (levelArchive_ && levelStream_ && levelStream_->Stream() == levelArchive_.get()) {
        levelStream_->ForgetArchive();
    }
    levelArchive_ = std::move(archive);
}

// A key passes the kernel's event, then the focused control, then plain text editing. Either of
// the first two may change key, and setting it to kKeyUsed ends the chain.
void TGPKernel::KeyDown(TGPStructure* sender, std::int32_t& key, std::uint32_t shift) {
    if (OnGPKeyDown) {
        OnGPKeyDown(sender, key, shift);
    }
    if (key == kKeyUsed || (Condition != ck_Interface && Condition != ck_MainInterface)) {
        return;
    }
    auto* focus = dynamic_cast<IFocusControl*>(FocusControl);
    if (focus == nullptr) {
        return;
    }
    focus->KeyDown(key, shift);
    if (key == kKeyUsed) {
        return;
    }
    // Null means the control has no text to edit, so the key ends here.
    std::string* text = focus->EditText();
    if (text == nullptr) {
        return;
    }
    if (key == 8) {
        if (!text->empty()) {
            text->pop_back();
        }
    } else if (key == 13) {
        // The control is told before the focus is dropped; afterwards further keys reach no
        // control until SetFocusControl is called.
        focus->EndEditing();
        FocusControl = nullptr;
    } else if (InRange(key, '0', '9')) {
        text->push_back(static_cast<char>(key));
    } else if (InRange(key, 'A', 'Z')) {
        const char upper = static_cast<char>(key);
        // Only a shift state of exactly 1 gives a capital: key 'A' with 1 adds "A", while with 0
        // or with 3 it adds "a". Digits above ignore shift.
        text->push_back(shift == kShiftState ? upper : AsciiLower(upper));
    }
}

void TGPKernel::PollCursor() {
    if (display_ == nullptr) {
        return;
    }
    std::int32_t x = 0;
    std::int32_t y = 0;
    display_->CursorPosition(x, y);
    // Turns screen into game coordinates: a cursor at 110 with the origin at 10 gives 100.
    // CenterCursorOn adds the same origin back.
    SetMouseX(x - ScreenOriginX);
    SetMouseY(y - ScreenOriginY);
}

void TGPKernel::SetMouseX(std::int32_t x) {
    // The old position must be saved before it is overwritten. Going from 100 to 130 gives a delta
    // of 30, and setting 130 again gives 0.
    PreviousMouseX = MouseX;
    MouseX = x;
    MouseDeltaX = x - PreviousMouseX;
    // Uses the map's offset at this moment; if the map scrolls later, the value is out of date
    // until the next call.
    MapMouseX = WrapAdd(x, map_ ? map_->FieldOffsetX() : 0);
}

void TGPKernel::SetMouseY(std::int32_t y) {
    PreviousMouseY = MouseY;
    MouseY = y;
    MouseDeltaY = y - PreviousMouseY;
    MapMouseY = WrapAdd(y, map_ ? map_->FieldOffsetY() : 0);
}

void TGPKernel::CreateMusic(std::unique_ptr<IMusicPlayer> player) {
    // The old player is stopped and destroyed before the new one takes over. Passing null just
    // removes it and leaves both flags false.
    if (music_) {
        music_->Stop();
        music_.reset();
    }
    soundState_.MidiReady = false;
    soundState_.MidiPresent = false;
    if (!player) {
        return;
    }
    // Asked before the move below, which leaves player empty. MidiReady becomes true even without
    // a device; the other music calls test MidiPresent.
    soundState_.MidiPresent = player->DevicePresent();
    music_ = std::move(player);
    soundState_.MidiReady = true;
}

void TGPKernel::ContinueMusic() {
    if (soundState_.MidiPresent && music_) {
        music_->Continue();
    }
}

void TGPKernel::SetMusicAutoPlay(bool value) {
    if (soundState_.MidiPresent && music_) {
        music_->SetAutoPlay(value);
    }
}

void TGPKernel::SetMusicRepeat(bool value) {
    if (soundState_.MidiPresent && music_) {
        music_->SetRepeat(value);
    }
}

bool TGPKernel::PlayMusicFile(const std::string& fileName, bool loop, std::int32_t position) {
    if (!soundState_.MidiPresent || !music_ || !platform::IsBareFileName(fileName)) {
        return false;
    }
    // The parts are joined as they are, so resourceDir_ must end with a separator: "data/" and
    // "a.mid" give "data/MIDI/a.mid".
    return music_->QueueFile(resourceDir_ + "MIDI/" + fileName, loop, position);
}

void TGPKernel::SetActivateHooks(TGPTimer::Handler activate, TGPTimer::Handler deactivate) {
    // An empty handler leaves the present hook in place, so this call can't clear one.
    if (activate) {
        timer_->SetOnActivate(std::move(activate));
    }
    if (deactivate) {
        timer_->SetOnDeactivate(std::move(deactivate));
    }
}

platform::Surface16* TGPKernel::Surface() const {
    return display_ != nullptr ? &display_->BackSurface() : nullptr;
}

std::int32_t TGPKernel::SurfaceWidth() const {
    return display_ != nullptr ? display_->BackSurface().Width() : 0;
}

std::int32_t TGPKernel::SurfaceHeight() const {
    return display_ != nullptr ? display_->BackSurface().Height() : 0;
}

DefinitionContext TGPKernel::Definitions() const {
    DefinitionContext context;
    // A plain pointer: take a new context after the level archive is replaced or released.
    context.levelArchive = levelArchive_.get();
    context.contentArchive = contentArchive_;
    context.names = classNames_;
    context.resourceDir = resourceDir_;
    return context;
}

PictureSource TGPKernel::Pictures(const DefinitionContext& definitions) const {
    return PictureSource{definitions, TransparentColor};
}

TGPStructure& TGPKernel::AddExtra(std::unique_ptr<TGPStructure> extra) {
    if (!extras_) {
        extras_ = std::make_unique<std::vector<std::unique_ptr<TGPStructure>>>();
    }
    extras_->push_back(std::move(extra));
    // The vector holds pointers, so this reference survives later additions. It ends when
    // ClearChildren or the destructor drops the extras.
    return *extras_->back();
}

// The value depends on the order and number of Add calls, so moving, adding or dropping one
// changes every digest and makes it incomparable with stored ones.
std::uint64_t TGPKernel::StateDigest() const {
    Fnv64 h;
    h.Add(Condition);
    // The generator's own state stays out: a world that ignores its seed must digest the same
    // for every seed.
    // A group without objects is no state: it stays behind from a level that used it, so a game
    // loaded at a level start digests the same as the game that played up to it.
    std::uint64_t groups = 0;
    for (const auto& nation : nations_) {
        groups += nation->Objects().Empty() ? 0 : 1;
    }
    h.Add(groups);
    for (const auto& nation : nations_) {
        if (nation->Objects().Empty()) {
            continue;
        }
        h.Add(nation->SortKey);
        // The count goes before the objects, so the same objects split differently between two
        // groups give a different digest.
        h.Add(static_cast<std::uint64_t>(nation->Objects().Count()));
        for (TGPStructure* object : nation->Objects()) {
            h.AddSigned(object->IDClass);
            h.Add(object->KindFlags);
            // Packs two flags into one value: visible adds 1 and carrion adds 2, so an object with
            // both gives 3.
            h.Add((object->Visible ? 1u : 0u) | (object->Carrion ? 2u : 0u));
            if (IGameObject* link = object->GameObject()) {
                const TObjectDigest d = link->Digest();
                h.AddSigned(d.X);
                h.AddSigned(d.Y);
                h.AddSigned(d.VelocityX);
                h.AddSigned(d.VelocityY);
                h.AddSigned(d.HitPoints);
                h.AddSigned(d.State);
            }
            h.AddSigned(object->Shake.ShakeX);
            h.AddSigned(object->Shake.ShakeY);
        }
    }
    if (map_) {
        h.AddSigned(map_->ViewX);
        h.AddSigned(map_->ViewY);
        h.AddSigned(map_->Shake.ShakeX);
        h.AddSigned(map_->Shake.ShakeY);
    }
    h.Add(static_cast<std::uint64_t>(data_.Count()));
    for (std::int32_t i = 0; i < data_.Count(); ++i) {
        // An empty slot adds nothing itself, but it is included in the count hashed above.
        if (const TGPField* field = data_.Get(i)) {
            h.Add(static_cast<std::uint64_t>(field->FieldType()));
            for (std::uint8_t byte : field->Buffer()) {
                h.Add(byte);
            }
        }
    }
    return h.Value();
}

std::string TGPKernel::DigestLine() const {
    std::size_t objects = 0;
    for (const auto& nation : nations_) {
        objects += static_cast<std::size_t>(nation->Objects().Count());
    }
    // The longest line fits: 22 characters of fixed text, 20 digits each for tick and objects, and
    // 16 for the digest make 78, plus the closing zero.
    char line[96];
    std::snprintf(line, sizeof line, "tick %llu digest %016llx objects %zu",
                  static_cast<unsigned long long>(ticks_), static_cast<unsigned long long>(StateDigest()),
                  objects);
    return line;
}

}  // namespace zorbrix
