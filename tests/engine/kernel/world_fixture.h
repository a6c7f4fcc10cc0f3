/*
 * Gives kernel tests a world they can control and look into. FixtureWorld builds a kernel and
 * hands it fixture pools, an object factory, a display and rules; nations then make FixtureObjects
 * through the factory, and the pools take them back for reuse. Objects and child sprites write
 * their calls into one WorldLog, which the tests read in order. Tests steer objects through public
 * fields, the prepare hook at creation and the onMove hook during a move.
 */
#pragma once

// Small world pieces built in code: a game object with a settable box and state, its pool, a
// child sprite, a display with a real back surface, and a kernel wired to them.

#include <memory>
#include <string>
#include <vector>

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/sprite_pool.h"
#include "platform/graphics/surface16.h"
#include "platform/video/timer_environment.h"

namespace zorbrix::testing {

// The data list is copied, so the record stays true when the caller changes its list later.
struct MoveCall {
    TGPStructure* object;
    std::uint8_t mode;
    TGPRect area;
    std::vector<TGPStructure*> data;
};

// What every fixture object writes its moves and draws into, in order.
struct WorldLog {
    std::vector<MoveCall> moves;
    std::vector<TGPStructure*> draws;
    std::vector<std::string> events;
};

// A structure that is its own game object: the kernel reaches it through IGameObject, while a test
// reads and sets the public fields directly. The log may be null, in which case nothing is
// recorded.
class FixtureObject : public TGPStructure, public IGameObject {
public:
    FixtureObject(TGPNation& nation, std::int32_t idClass, WorldLog* log)
        : TGPStructure(&nation, idClass), log_(log) {
        SetNation(&nation);
        BindGameObject(this);
        CreateChildren();
    }

    // The base class goes first because it advances the shake. The call is logged before onMove
    // runs, so an object that releases itself in the hook is still recorded, and the velocity is
    // added last. A released object waits in its pool, so the lines after the hook still work on a
    // live object.
    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override {
        TGPStructure::Move(mode, area, data);
        if (log_ != nullptr) {
            log_->moves.push_back({this, mode, area, data != nullptr ? *data : std::vector<TGPStructure*>{}});
        }
        if (onMove) {
            onMove(*this, mode);
        }
        x += vx;
        y += vy;
    }
    void Draw() override {
        if (log_ != nullptr) {
            log_->draws.push_back(this);
        }
    }

    TGPStructure& Structure() override { return *this; }
    std::int32_t ObjectX() const override { return x; }
    std::int32_t ObjectY() const override { return y; }
    std::int32_t ObjectWidth() const override { return width; }
    std::int32_t ObjectHeight() const override { return height; }
    // Positions are 16-bit, as an object's X and Y are.
    void PlaceAt(std::int32_t px, std::int32_t py) override {
        // The cast wraps positions beyond 16 bits: 40000 becomes -25536.
        x = static_cast<std::int16_t>(px);
        y = static_cast<std::int16_t>(py);
    }
    TGPRect CollisionBox() const override { return box; }
    // The collision box is relative to the object: at x = 60 a box from 4 to 60 covers 64 to 120.
    TGPRect GetBox() const override { return {x + box.Left, y + box.Top, x + box.Right, y + box.Bottom}; }
    // Integer division rounds toward zero, so a slightly negative position such as -10 still
    // counts as cell 0.
    TMapCells MapCells() const override { return {x / 64, y / 64, across, down}; }
    bool ClassLoaded() const override { return loaded; }
    std::int32_t CurrentState() const override { return state; }
    bool ShakeLocked() const override { return shakeLocked; }
    void ReleaseAttachments() override {
        if (Children() != nullptr) {
            Children()->ReleaseAll();
        }
    }
    // Whole pixels go into the upper 16 bits, so a position of 1 is reported as 65536.
    TObjectDigest Digest() const override { return {x << 16, y << 16, vx << 16, vy << 16, hitPoints, state}; }
    TGPObject* AsObject() override { return nullptr; }
    TGPGeneralObject* ClassDefinition() override { return classDef; }
    void SetColumn(std::int32_t c) override { column = c; }
    void SetHitPoints(std::int32_t hp) override { hitPoints = hp; }
    void SetSpeeds(double mn, double mx, double acc, double sp) override {
        minSpeed = mn;
        maxSpeed = mx;
        acceleration = acc;
        speed = sp;
    }
    // States count from 1, so state 1 is slides[0]. A number outside the list is still stored as
    // the state but leaves no current slide. The pointer goes into the vector, so slides must have
    // its final size before this call.
    void LoadOneSlide(std::int32_t s) override {
        state = s;
        slide = s >= 1 && s <= static_cast<std::int32_t>(slides.size())
                    ? &slides[static_cast<std::size_t>(s - 1)]
                    : nullptr;
    }
    TOneSlide* CurrentSlide() override { return slide; }
    // Only counts the calls, so a test can tell whether an order was applied.
    void ApplySlideOrder() override { ++slideOrders; }
    const std::shared_ptr<TGPGObj_1>& Placement() const override { return placement; }
    void SetPlacement(std::shared_ptr<TGPGObj_1> p) override { placement = std::move(p); }

    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t vx = 0;
    std::int32_t vy = 0;
    std::int32_t width = 64;
    std::int32_t height = 32;
    TGPRect box{0, 0, 64, 32};
    std::int32_t across = 1;
    std::int32_t down = 1;
    bool loaded = true;
    std::int32_t state = 3;
    bool shakeLocked = false;
    std::int32_t hitPoints = 1;
    std::int32_t column = 0;
    double minSpeed = 0, maxSpeed = 0, acceleration = 0, speed = 0;
    std::int32_t slideOrders = 0;
    TGPGeneralObject* classDef = nullptr;
    std::vector<TOneSlide> slides;
    TOneSlide* slide = nullptr;
    std::shared_ptr<TGPGObj_1> placement;
    std::function<void(FixtureObject&, std::uint8_t)> onMove;

private:
    WorldLog* log_;
};

// A child sprite its owner draws (a phantom's part as the kernel sees it).
class FixtureChild : public TGPStructure, public IChildSprite {
public:
    FixtureChild(TGPStructure* owner, std::int32_t idClass, WorldLog* log)
        : TGPStructure(owner, idClass), log_(log) {}
    // Uses the same list as the objects, so the log shows the order of children and objects
    // together.
    void DrawOn(TGPStructure* target) override {
        if (log_ != nullptr) {
            log_->draws.push_back(this);
        }
        lastTarget = target;
    }
    TGPStructure* lastTarget = nullptr;

private:
    WorldLog* log_;
};

// The owner may be a nation itself or something that belongs to one. The cast is tried first, so a
// nation stands for itself; without an owner there is no nation.
inline TGPNation* NationOfOwner(TGPStructure* owner) {
    if (owner == nullptr) {
        return nullptr;
    }
    if (auto* nation = dynamic_cast<TGPNation*>(owner)) {
        return nation;
    }
    return owner->Nation();
}

// Objects: reuse a pooled one of the class, else let the nation make one.
class FixtureObjectPool : public TSpritePool {
public:
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool onlyIfRoom) override {
        TGPNation* nation = NationOfOwner(owner);
        // Tested before the pool is searched, so the nation's limit holds for reused objects as
        // well as for new ones. Without a nation there is no room to speak of, and the call
        // returns null.
        if (onlyIfRoom && (nation == nullptr || !nation->HasRoom())) {
            return nullptr;
        }
        if (TGPStructure* object = TakePooled(idClass)) {
            object->SetOwner(owner);
            if (object->Nation() != nullptr) {
                // Push took the object off this list, so reuse has to put it back. AddUnique keeps
                // it from being listed twice.
                object->Nation()->Objects().AddUnique(object);
            }
            return object;
        }
        // A new object can only be made by a nation, so an owner without one gets null.
        return nation != nullptr ? nation->CreateObject(100, 100, idClass) : nullptr;
    }
    void Push(TGPStructure& sprite) override {
        // A second push of the same sprite does nothing; otherwise it could be handed out twice.
        if (IsPooled(sprite)) {
            return;
        }
        AddPooled(sprite);
        if (TGPNation* nation = sprite.Nation()) {
            nation->Objects().Remove(&sprite);
            if (TGPMap* map = nation->Kernel()->Map()) {
                // Frees the map cells the object held, so that a sprite waiting in the pool no
                // longer locks them.
                map->UnregisterObject(sprite);
            }
        }
    }
};

// Phantoms: owned children of kernel, map or object lists.
class FixtureChildPool : public TSpritePool {
public:
    explicit FixtureChildPool(WorldLog* log) : log_(log) {}
    TGPStructure* Pop(TGPStructure* owner, std::int32_t idClass, bool) override {
        TGPStructure* child = TakePooled(idClass);
        if (child == nullptr) {
            // The pool takes ownership, while the owner's list of children merely refers to the
            // sprite.
            child = &Adopt(std::make_unique<FixtureChild>(owner, idClass, log_));
        }
        child->SetOwner(owner);
        // Done for new and reused children alike. An owner may have no list of children, and then
        // the sprite belongs to it without being listed.
        if (owner != nullptr && owner->Children() != nullptr) {
            owner->Children()->AddUnique(child);
        }
        return child;
    }
    void Push(TGPStructure& sprite) override {
        if (IsPooled(sprite)) {
            return;
        }
        AddPooled(sprite);
        // Push leaves the owner set, which is how the list that holds the sprite is found here.
        if (sprite.Owner() != nullptr && sprite.Owner()->Children() != nullptr) {
            sprite.Owner()->Children()->Remove(&sprite);
        }
    }

private:
    WorldLog* log_;
};

// Stands in for screen and mouse: flips are counted, and the cursor is a pair of numbers that
// tests can set and read without moving a real pointer.
class FixtureDisplay : public IKernelDisplay {
public:
    FixtureDisplay() : surface(800, 600) {}
    platform::Surface16& BackSurface() override { return surface; }
    void Flip() override { ++flips; }
    bool ApplicationActive() const override { return active; }
    void CursorPosition(std::int32_t& x, std::int32_t& y) const override {
        x = cursorX;
        y = cursorY;
    }
    void SetCursorPosition(std::int32_t x, std::int32_t y) override {
        cursorX = x;
        cursorY = y;
    }

    platform::Surface16 surface;
    int flips = 0;
    bool active = true;
    std::int32_t cursorX = 0;
    std::int32_t cursorY = 0;
};

// The rules as a kernel test sees them: queued form commands are logged, and a run fires the
// next-level event once per level the world asked for.
class FixtureRules : public IKernelRules {
public:
    void QueueShowMain(TGPStructure* form, TGPStructure*) override {
        queued.push_back("showmain " + form->Name);
    }
    void QueueShow(TGPStructure* form, TGPStructure*) override { queued.push_back("show " + form->Name); }
    void QueueHide(TGPStructure* form) override { queued.push_back("hide " + form->Name); }
    void RunCommands(TGPKernel& kernel) override {
        ++runs;
        const std::int32_t levels = nextLevels;
        // Cleared before the events fire, so that a level asked for during NextLevel is kept for
        // the following run and does not get lost or lengthen this loop.
        nextLevels = 0;
        queued.clear();
        for (std::int32_t i = 0; i < levels; ++i) {
            kernel.NextLevel(kernel);
        }
    }
    void LevelReleased() override { ++releases; }

    std::vector<std::string> queued;
    std::int32_t nextLevels = 0;
    std::int32_t runs = 0;
    std::int32_t releases = 0;
};

// A kernel with the fixture pools and object maker, a display and the game's 9 x 9 map.
struct FixtureWorld {
    // The pools and the factory must be in place before a test makes its first object. The rules
    // come last.
    explicit FixtureWorld(std::uint32_t seed = 1) {
        TKernelDevices devices;
        devices.Display = &display;
        devices.RandomSeed = seed;
        devices.TimerEnvironment = std::make_unique<platform::BackToBackTimerEnvironment>();
        kernel = std::make_unique<TGPKernel>(std::move(devices));
        kernel->SetPool(sk_Object, std::make_unique<FixtureObjectPool>());
        kernel->SetPool(sk_Phantom, std::make_unique<FixtureChildPool>(&log));
        // The factory captures this, so the world must not be moved once built. It looks at
        // prepare on each creation, so a test can set or change the hook after the world exists.
        kernel->SetObjectFactory(
            [this](TGPNation& nation, std::int32_t idClass) -> std::unique_ptr<TGPStructure> {
                auto object = std::make_unique<FixtureObject>(nation, idClass, &log);
                if (prepare) {
                    prepare(*object);
                }
                return object;
            });
        TGPMap::Create(*kernel, 0, 34, 48, 9, 9, 9, 9, 64);
        auto made = std::make_unique<FixtureRules>();
        // Taken before the move, which leaves made empty. The kernel owns the rules, so this
        // pointer is good for as long as the kernel lives.
        rules = made.get();
        kernel->SetRules(std::move(made));
    }

    // Places the object exactly at x, y, without snapping. The nation needs room and the class
    // must be loaded, since NewObject returns null otherwise and the result is dereferenced. The
    // cast relies on the factory making nothing but FixtureObjects.
    FixtureObject& Make(TGPNation& nation, std::int32_t idClass, std::int32_t x, std::int32_t y) {
        auto* object = static_cast<FixtureObject*>(nation.NewObject(x, y, idClass, false));
        return *object;
    }

    // The order of the members matters: they are destroyed from the last to the first, so the
    // kernel and its pools go while the display, the log and the hook they refer to still exist.
    FixtureDisplay display;
    WorldLog log;
    std::function<void(FixtureObject&)> prepare;
    std::unique_ptr<TGPKernel> kernel;
    FixtureRules* rules = nullptr;
};

}  // namespace zorbrix::testing
