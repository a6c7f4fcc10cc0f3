#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/kernel/gp_random.h"
#include "engine/kernel/gp_types.h"

namespace zorbrix {

class TGPKernel;
class TGPNation;
class IGameObject;

// Layering: the kernel library holds this base, the kernel, nations, the map and the pools'
// storage. Sprites, objects, phantoms and weapons live in libraries above it and reach the
// kernel through this class, through IGameObject (game_object.h) and through the pool
// interface (sprite_pool.h); the kernel never names their classes.

using TNotifyEvent = std::function<void(TGPStructure& sender)>;
// Sender, CurrentMode, the 8 bytes of VibrationData (may be changed), NewMode.
using TVibrationChangeEvent = std::function<void(TGPStructure& sender, std::uint8_t currentMode,
                                                 std::array<std::uint8_t, 8>& data, std::int32_t newMode)>;
// Sender, Dest, IDKinds, IDClasses.
using TSplinterEvent =
    std::function<void(TGPStructure& sender, TGPStructure* dest, const std::vector<std::int32_t>& idKinds,
                       const std::vector<std::int32_t>& idClasses)>;
using TSetIDEvent = std::function<void(TGPStructure& sender, std::int32_t value)>;
// The key state is a set of held inputs; the kernel fires it empty once per tick.
using TDXKeyDown = std::function<void(TGPStructure& sender, std::uint32_t& keys)>;

// The shake (vibration) fields, one block in this order so that a prepared block can replace
// them at once.
struct TShakeBlock {
    std::uint8_t VibrationMode = 0;  // 0 = off
    std::uint8_t VibrationTick = 0;
    std::uint8_t VibrationTicksPerStep = 0;
    std::int32_t AmplitudeX = 0;
    std::int32_t AmplitudeY = 0;
    double CurrentAmplitudeX = 0;
    double CurrentAmplitudeY = 0;
    std::int32_t ShakeX = 0;
    std::int32_t ShakeY = 0;
    double DecayX = 0;
    double DecayY = 0;
    std::int32_t StepCount = 0;
    std::int32_t MaxSteps = 0;
    std::uint8_t VibrationStyle = 0;  // 1 constant, 2 decaying for MaxSteps steps, 3 until used up
    TGPStructure* VibrationTarget = nullptr;
    std::array<std::uint8_t, 8> VibrationData{};
};

// A zeroed block with these values and the current amplitudes equal to the amplitudes.
void MakeShakeBlock(std::uint8_t mode, std::uint8_t ticksPerStep, std::int32_t amplitudeX, TShakeBlock& block,
                    std::uint8_t style, std::int32_t maxSteps, double decayX, double decayY,
                    std::int32_t amplitudeY);

// The events a class event binding can set (EventNumber).
enum TClassEvent : std::int32_t {
    ce_BeginVibration = 1,
    ce_Vibration = 2,
    ce_EndVibration = 3,
    ce_SplinterEvent = 4,
    ce_Move = 5,
};

struct TClassEventBinding {
    std::uint8_t Scope = 0;
    std::int32_t IDClass = 0;
    std::int32_t EventNumber = 0;
    std::uint8_t Match = 0;   // 2: every class; otherwise only objects of IDClass
    TNotifyEvent Notify;      // events 1, 2, 3, 5
    TSplinterEvent Splinter;  // event 4
};

// An ordered list of child sprites (phantoms, objects, weapons). It does not own them: the
// kernel's pools do.
class TListStructure {
public:
    std::size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // Throws EListError "List index out of bounds (%d)".
    TGPStructure* Get(std::int32_t index) const;
    TGPStructure* First() const { return items_.empty() ? nullptr : items_.front(); }
    bool Contains(const TGPStructure* item) const;
    std::int32_t IndexOf(const TGPStructure* item) const;
    // Appends unless present; returns the index, or -1 when it was present.
    std::int32_t AddUnique(TGPStructure* item);
    void Add(TGPStructure* item) { items_.push_back(item); }
    bool Remove(const TGPStructure* item);
    // Empties the list; the sprites stay with their pools.
    void Clear() { items_.clear(); }
    // Hands every element back to the kernel's pool of its kind (phantom, object or weapon).
    void ReleaseAll();
    // A copy for walks during which elements may leave the list.
    std::vector<TGPStructure*> Snapshot() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<TGPStructure*> items_;
};

// Base of every engine entity: kernel, map, nations, sprites, objects, effects, weapons, the
// mouse, the command executor and the in-game widgets.
class TGPStructure {
public:
    TGPStructure(TGPStructure* owner, std::int32_t idClass);
    virtual ~TGPStructure();
    TGPStructure(const TGPStructure&) = delete;
    TGPStructure& operator=(const TGPStructure&) = delete;

    // The virtual operations, in table order. The constructor stands for Create; as in any C++
    // constructor, it runs this class's SetOwner, so descendants that extend SetOwner apply
    // their part in their own constructor.
    virtual void SetIDClass(std::int32_t id);
    virtual void SetOwner(TGPStructure* owner);
    // Fires OnGPSetKind first; a positive value sets its bits, zero or a negative value clears
    // the bits of its absolute value (callers write FFC00000 hexadecimal for -400000).
    virtual void SetKind(std::int32_t flags);
    // One tick; the base does the shake step. Descendants call it first.
    virtual void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data);
    // Hands the child sprites to the phantom pool and empties Children.
    virtual void ClearChildren();
    // Throws EComponentError "A component named %s already exists" when Check is set, the names
    // differ without regard to case and a widget named NewName exists.
    virtual void ValidateName(bool check, std::string_view oldName, std::string_view newName);
    // The shake codes 100 to 109 and 111; other codes are ignored here.
    virtual void SetParam(std::int32_t code, std::int32_t value);
    virtual void Show(TGPStructure* sender);
    virtual void Hide();
    virtual std::int32_t ShowMain(TGPStructure* sender);
    virtual void Draw();

    // Pointer-wide form of SetParam (109): the source of a shake.
    void SetVibrationTarget(TGPStructure* target) { Shake.VibrationTarget = target; }

    // Class event bindings.
    void BindClassEvent(std::uint8_t scope, std::int32_t idClass, TNotifyEvent handler, std::uint8_t match,
                        std::int32_t eventNumber);
    void BindClassSplinterEvent(std::uint8_t scope, std::int32_t idClass, TSplinterEvent handler,
                                std::uint8_t match);
    void ApplyClassEvents(std::uint8_t scope, TGPStructure& object) const;
    const std::vector<TClassEventBinding>* ClassEventBindings() const { return bindings_.get(); }

    // Widgets, owned; freed first to last when the structure goes.
    TGPStructure* FindWidget(std::string_view name) const;
    std::int32_t WidgetCount() const;
    // Throws EListError "List index out of bounds (%d)".
    TGPStructure* WidgetAt(std::int32_t index) const;
    // Calls the widget's attach hook (IFormWidget), ValidateName for its Name, then appends it.
    static TGPStructure& AddWidget(TGPStructure& structure, std::unique_ptr<TGPStructure> widget);
    // Frees the widgets first to last, as when the structure goes, so that one structure can take
    // a new set. Whoever still names one of them (the kernel's active form and focus, the mouse's
    // hot widget, queued commands) must have let go of it.
    void FreeWidgets();

    TGPKernel* Kernel() const { return kernel_; }
    TGPStructure* Owner() const { return owner_; }
    TGPNation* Nation() const { return nation_; }
    void SetNation(TGPNation* nation) { nation_ = nation; }
    bool IsKernel() const { return isKernel_; }
    // The game-object side of this entity, or nullptr when it is none.
    IGameObject* GameObject() const { return gameObject_; }
    // The kernel's generator, or a fixed-seed one for entities without a kernel.
    TGPRandom& Random() const;

    TListStructure* Children() const { return children_.get(); }
    // A number no other structure of the run has had; handles pair it with the address.
    std::uint64_t Serial() const { return serial_; }

    // Fields.
    TNotifyEvent OnGPExit;
    TNotifyEvent OnGPEnter;
    TVibrationChangeEvent OnVibrationChange;
    std::uint32_t KindFlags = 0;
    bool Visible = true;
    std::int32_t IDClass = 0;
    bool Carrion = false;
    std::uint32_t SortKey = 0;
    TShakeBlock Shake;
    std::string Name;
    TNotifyEvent OnGPBeginVibration;
    TNotifyEvent OnGPVibration;
    TNotifyEvent OnGPEndVibration;
    TSplinterEvent OnGPSplinterEvent;
    TNotifyEvent OnGPMove;
    TSetIDEvent OnGPSetKind;
    TDXKeyDown OnDXKeyDown;
    TNotifyEvent OnGPMouseDown;

protected:
    // Descendants that have children create the list.
    void CreateChildren() { children_ = std::make_unique<TListStructure>(); }
    void MarkAsKernel(TGPKernel* self);
    // Objects name their game-object side once, in their constructor.
    void BindGameObject(IGameObject* object) { gameObject_ = object; }
    void SetKernelLink(TGPKernel* kernel) { kernel_ = kernel; }
    // The base's shake step, for descendants that replace Move but keep the shake.
    void ShakeStep();

private:
    TGPKernel* kernel_ = nullptr;
    TGPStructure* owner_ = nullptr;
    TGPNation* nation_ = nullptr;
    IGameObject* gameObject_ = nullptr;
    bool isKernel_ = false;
    std::uint64_t serial_ = 0;
    std::unique_ptr<TListStructure> children_;
    std::unique_ptr<std::vector<TClassEventBinding>> bindings_;
    std::unique_ptr<std::vector<std::unique_ptr<TGPStructure>>> widgets_;
};

}  // namespace zorbrix
