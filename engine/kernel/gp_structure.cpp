/*
 * Gives engine entities their shared base: links to owner and kernel, kind bits, a timed shake,
 * event handlers bound by class, and owned widgets. SetParam sets up, starts and stops the shake
 * held in the Shake block; Move calls ShakeStep, which waits out the ticks, draws new offsets and,
 * in the decaying styles, ends the shake through SetParam. Bindings recorded on one structure take
 * effect only when ApplyClassEvents copies them into another. Child lists hold bare pointers and
 * are emptied through the kernel, while widgets are freed here.
 */
#include "engine/kernel/gp_structure.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/kernel_services.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

namespace {

// Serials name one allocation each for the whole run, so a handle to a freed structure never
// matches a later one made at the same address.
std::atomic<std::uint64_t> g_nextSerial{1};

char AsciiLower(char c) {
    // Folds A to Z only and ignores the locale, so other bytes have to match exactly.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes must be compared first, since this form of std::equal would read past the end of a
    // shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

std::int32_t RoundToInt(double value) {
    // Uses the current rounding mode, by default halves to even: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<std::int32_t>(std::nearbyint(value));
}

}  // namespace

void MakeShakeBlock(std::uint8_t mode, std::uint8_t ticksPerStep, std::int32_t amplitudeX, TShakeBlock& block,
                    std::uint8_t style, std::int32_t maxSteps, double decayX, double decayY,
                    std::int32_t amplitudeY) {
    // Writes the block directly, so no vibration event fires, and the amplitudes are not reduced
    // modulo 256 as they are in SetParam.
    block = TShakeBlock{};
    block.VibrationMode = mode;
    block.VibrationTicksPerStep = ticksPerStep;
    block.AmplitudeX = amplitudeX;
    block.AmplitudeY = amplitudeY;
    block.CurrentAmplitudeX = amplitudeX;
    block.CurrentAmplitudeY = amplitudeY;
    block.DecayX = decayX;
    block.DecayY = decayY;
    block.MaxSteps = maxSteps;
    block.VibrationStyle = style;
}

// ---- TListStructure

TGPStructure* TListStructure::Get(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) {
        throw EListError(ListIndexMessage(index));
    }
    return items_[static_cast<std::size_t>(index)];
}

bool TListStructure::Contains(const TGPStructure* item) const {
    return IndexOf(item) >= 0;
}

std::int32_t TListStructure::IndexOf(const TGPStructure* item) const {
    const auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<std::int32_t>(it - items_.begin());
}

std::int32_t TListStructure::AddUnique(TGPStructure* item) {
    if (Contains(item)) {
        return -1;
    }
    items_.push_back(item);
    return static_cast<std::int32_t>(items_.size() - 1);
}

bool TListStructure::Remove(const TGPStructure* item) {
    const auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) {
        return false;
    }
    items_.erase(it);
    return true;
}

void TListStructure::ReleaseAll() {
    // Without a kernel on the first element nothing is released and the list stays as it is.
    if (items_.empty() || items_.front()->Kernel() == nullptr) {
        return;
    }
    while (!items_.empty()) {
        TGPStructure* first = items_.front();
        if (TGPKernel* kernel = first->Kernel()) {
            // The kind is asked for each element, so one list may mix phantoms, objects and
            // weapons.
            kernel->ReleaseSprite(kernel->KindOf(*first), *first);
        }
        // The release takes the sprite out of the list when it works as it should; make sure
        // it does, so a stray entry cannot keep the loop going.
        if (!items_.empty() && items_.front() == first) {
            items_.erase(items_.begin());
        }
    }
}

// ---- TGPStructure

TGPStructure::TGPStructure(TGPStructure* owner, std::int32_t idClass)
    : IDClass(idClass), serial_(g_nextSerial.fetch_add(1, std::memory_order_relaxed)) {
    TGPStructure::SetOwner(owner);
}

TGPStructure::~TGPStructure() {
    // Bound handlers, and whatever they captured, go while the widgets still exist.
    bindings_.reset();
    FreeWidgets();
}

void TGPStructure::FreeWidgets() {
    if (widgets_) {
        // The standard does not fix the order in which a vector destroys its elements, so each
        // widget is reset by hand to get first to last.
        for (auto& widget : *widgets_) {
            widget.reset();
        }
        widgets_.reset();
    }
}

// SetOwner relies on this flag before it casts an owner to TGPKernel, so only the kernel itself
// may set it. The kernel is also its own Kernel().
void TGPStructure::MarkAsKernel(TGPKernel* self) {
    isKernel_ = true;
    kernel_ = self;
}

void TGPStructure::SetIDClass(std::int32_t) {}

void TGPStructure::SetOwner(TGPStructure* owner) {
    // A null owner leaves the kernel link alone, so a structure without an owner can still reach
    // its kernel. An owner that has no kernel, however, clears the link. Children and widgets are
    // not updated.
    if (owner != nullptr) {
        if (owner->IsKernel()) {
            kernel_ = static_cast<TGPKernel*>(owner);
        } else {
            kernel_ = owner->Kernel();
        }
    }
    owner_ = owner;
}

void TGPStructure::SetKind(std::int32_t flags) {
    if (OnGPSetKind) {
        OnGPSetKind(*this, flags);
    }
    if (flags > 0) {
        KindFlags |= static_cast<std::uint32_t>(flags);
    } else {
        // Negating as unsigned avoids overflow for the lowest integer. For -400000 hexadecimal,
        // bits is 400000 hexadecimal and just that bit is cleared; for zero, bits is 0 and nothing
        // changes.
        const std::uint32_t bits = 0u - static_cast<std::uint32_t>(flags);
        KindFlags &= ~bits;
    }
}

void TGPStructure::Move(std::uint8_t, const TGPRect&, TMoveData*) {
    ShakeStep();
}

void TGPStructure::ShakeStep() {
    TShakeBlock& s = Shake;
    if (s.VibrationMode == 0) {
        return;
    }
    // The tick has to exceed the setting, so a step comes on every (setting + 2)th call: with 2,
    // three calls count up and the fourth steps.
    if (s.VibrationTick <= s.VibrationTicksPerStep) {
        ++s.VibrationTick;
        return;
    }
    // Fires on each due step, before the lock is looked at, so handlers also run for a locked
    // object.
    if (OnGPVibration) {
        OnGPVibration(*this);
    }
    s.VibrationTick = 0;
    // A locked object keeps its last offsets, and its step count and amplitudes do not advance.
    // The tick is already back at 0, so the next try comes after a full wait.
    if (gameObject_ != nullptr && gameObject_->ShakeLocked()) {
        return;
    }
    TGPRandom& random = Random();
    auto decayedOffsets = [&] {
        // X is drawn before Y; swapping them would change what a run replays from its seed. An
        // amplitude that rounds to 0 gives offset 0 and uses no draw.
        s.ShakeX = SignedRandom(random, RoundToInt(s.CurrentAmplitudeX));
        s.ShakeY = SignedRandom(random, RoundToInt(s.CurrentAmplitudeY));
    };
    switch (s.VibrationStyle) {
        // Uses the set amplitudes, which do not decay, so this style runs until someone switches
        // it off.
        case 1:
            s.ShakeX = SignedRandom(random, s.AmplitudeX);
            s.ShakeY = SignedRandom(random, s.AmplitudeY);
            break;
        case 2:
            // With MaxSteps 3, three due steps shake and the fourth ends the shake.
            if (s.MaxSteps > s.StepCount) {
                ++s.StepCount;
                // The amplitude shrinks only while the result stays above zero: 10 with a decay of
                // 4 goes to 6, then 2, and stays at 2 for the remaining steps.
                if (s.CurrentAmplitudeX - s.DecayX > 0) {
                    s.CurrentAmplitudeX -= s.DecayX;
                }
                if (s.CurrentAmplitudeY - s.DecayY > 0) {
                    s.CurrentAmplitudeY -= s.DecayY;
                }
                decayedOffsets();
            } else {
                // Going through SetParam rather than clearing the mode here also fires the end
                // events and zeroes the offsets.
                SetParam(100, 0);
            }
            break;
        case 3: {
            const bool xLeft = s.CurrentAmplitudeX - s.DecayX > 0;
            const bool yLeft = s.CurrentAmplitudeY - s.DecayY > 0;
            // Ends once neither axis can lose another decay: with 10 and a decay of 4 on both, two
            // steps shake at 6 and 2 and the third ends. While one axis still decays, the other
            // goes on at its last amplitude. A zero decay on a positive amplitude keeps the shake
            // going.
            if (!xLeft && !yLeft) {
                SetParam(100, 0);
                break;
            }
            if (xLeft) {
                s.CurrentAmplitudeX -= s.DecayX;
            }
            if (yLeft) {
                s.CurrentAmplitudeY -= s.DecayY;
            }
            decayedOffsets();
            break;
        }
        default:
            break;
    }
}

void TGPStructure::ClearChildren() {
    if (!children_) {
        return;
    }
    while (!children_->Empty()) {
        TGPStructure* first = children_->First();
        if (TGPKernel* kernel = first->Kernel()) {
            // Children are released as phantoms whatever their kind, unlike in
            // TListStructure::ReleaseAll, so a descendant with other children needs its own
            // override.
            kernel->ReleaseSprite(sk_Phantom, *first);
        }
        // After the release first may be gone, so only its address is compared.
        if (!children_->Empty() && children_->First() == first) {
            children_->Remove(first);
        }
    }
    children_->Clear();
}

void TGPStructure::ValidateName(bool check, std::string_view oldName, std::string_view newName) {
    // A change of case alone, such as Menu to MENU, passes, since the widget found would be the
    // one being renamed. An empty new name cannot clash because FindWidget finds nothing for it.
    if (check && !SameNameIgnoringCase(oldName, newName) && FindWidget(newName) != nullptr) {
        throw EComponentError("A component named " + std::string(newName) + " already exists");
    }
}

void TGPStructure::SetParam(std::int32_t code, std::int32_t value) {
    TShakeBlock& s = Shake;
    switch (code) {
        case 100: {
            // Runs before anything changes, so the handler sees the old mode and may edit
            // VibrationData.
            if (OnVibrationChange) {
                OnVibrationChange(*this, s.VibrationMode, s.VibrationData, value);
            }
            const bool wasOn = s.VibrationMode != 0;
            // Ending fires whenever a shake was on, beginning only from off, so putting a non-zero
            // mode over a running one fires the end event alone. The mode is stored last; until
            // then handlers read the old one.
            if (wasOn && OnGPEndVibration) {
                OnGPEndVibration(*this);
            }
            if (value == 0) {
                // Cleared after the end event, so its handler can still read the target.
                s.VibrationTarget = nullptr;
            } else if (!wasOn && OnGPBeginVibration) {
                OnGPBeginVibration(*this);
            }
            s.VibrationMode = static_cast<std::uint8_t>(value);
            break;
        }
        case 101:
            s.VibrationTicksPerStep = static_cast<std::uint8_t>(value);
            break;
        case 102:
            // The remainder keeps the sign: 300 gives 44 and -300 gives -44.
            s.AmplitudeX = value % 256;
            break;
        case 103:
            s.AmplitudeY = value % 256;
            break;
        case 104:
            // A decay set here is a whole number; fractions can come in with a prepared block.
            s.DecayX = value % 256;
            break;
        case 105:
            s.DecayY = value % 256;
            break;
        case 106:
            s.StepCount = value;
            break;
        case 107:
            s.MaxSteps = value;
            break;
        case 108:
            // Tested before the cast, which would wrap 257 to 1; on a throw the old style stays.
            if (value < 0 || value > 255) {
                throw ERangeError("Range check error");
            }
            s.VibrationStyle = static_cast<std::uint8_t>(value);
            break;
        case 109:
            // A source is passed through SetVibrationTarget; an integer can only clear it.
            if (value == 0) {
                s.VibrationTarget = nullptr;
            }
            // Returns before the restart below, so a running shake goes on undisturbed.
            return;
        // Sets the mode without the begin and end events and without a restart: tick, offsets,
        // amplitudes and target stay as they were.
        case 111:
            if (OnVibrationChange) {
                OnVibrationChange(*this, s.VibrationMode, s.VibrationData, value);
            }
            s.VibrationMode = static_cast<std::uint8_t>(value);
            return;
        default:
            return;
    }
    // Codes that leave the switch by break end up here, so changing one of those settings during a
    // shake restarts it at full amplitude with zero offsets.
    s.VibrationTick = 0;
    s.ShakeX = 0;
    s.ShakeY = 0;
    s.StepCount = 0;
    s.CurrentAmplitudeX = s.AmplitudeX;
    s.CurrentAmplitudeY = s.AmplitudeY;
}

void TGPStructure::Show(TGPStructure*) {
    Visible = true;
}

void TGPStructure::Hide() {
    Visible = false;
}

std::int32_t TGPStructure::ShowMain(TGPStructure*) {
    return 0;
}

void TGPStructure::Draw() {}

void TGPStructure::BindClassEvent(std::uint8_t scope, std::int32_t idClass, TNotifyEvent handler,
                                  std::uint8_t match, std::int32_t eventNumber) {
    if (!bindings_) {
        bindings_ = std::make_unique<std::vector<TClassEventBinding>>();
    }
    for (const auto& record : *bindings_) {
        // The first binding for a scope and event number wins; a later one is dropped silently,
        // even when it names another class.
        if (record.Scope == scope && record.EventNumber == eventNumber) {
            return;
        }
    }
    TClassEventBinding record;
    record.Scope = scope;
    record.IDClass = idClass;
    record.EventNumber = eventNumber;
    record.Match = match;
    record.Notify = std::move(handler);
    bindings_->push_back(std::move(record));
}

// Splinter handlers have to be bound here: ApplyClassEvents reads the Splinter field for that
// event, and BindClassEvent leaves it empty.
void TGPStructure::BindClassSplinterEvent(std::uint8_t scope, std::int32_t idClass, TSplinterEvent handler,
                                          std::uint8_t match) {
    if (!bindings_) {
        bindings_ = std::make_unique<std::vector<TClassEventBinding>>();
    }
    for (const auto& record : *bindings_) {
        if (record.Scope == scope && record.EventNumber == ce_SplinterEvent) {
            return;
        }
    }
    TClassEventBinding record;
    record.Scope = scope;
    record.IDClass = idClass;
    record.EventNumber = ce_SplinterEvent;
    record.Match = match;
    record.Splinter = std::move(handler);
    bindings_->push_back(std::move(record));
}

// Copies the handlers into the object, so bindings added later do not reach it until this runs
// again. Scopes other than 2 do nothing.
void TGPStructure::ApplyClassEvents(std::uint8_t scope, TGPStructure& object) const {
    if (scope != 2 || !bindings_) {
        return;
    }
    for (const auto& record : *bindings_) {
        // A record for class 7 with Match 0 skips an object of class 9; with Match 2 it applies to
        // both.
        if (record.Match != 2 && record.IDClass != object.IDClass) {
            continue;
        }
        switch (record.EventNumber) {
            case ce_BeginVibration:
                object.OnGPBeginVibration = record.Notify;
                break;
            case ce_Vibration:
                object.OnGPVibration = record.Notify;
                break;
            case ce_EndVibration:
                object.OnGPEndVibration = record.Notify;
                break;
            case ce_SplinterEvent:
                object.OnGPSplinterEvent = record.Splinter;
                break;
            case ce_Move:
                object.OnGPMove = record.Notify;
                break;
            default:
                break;
        }
    }
}

TGPStructure* TGPStructure::FindWidget(std::string_view name) const {
    // An unnamed widget cannot be found by name, so several of them can share a structure.
    if (name.empty() || !widgets_) {
        return nullptr;
    }
    for (const auto& widget : *widgets_) {
        if (SameNameIgnoringCase(widget->Name, name)) {
            return widget.get();
        }
    }
    return nullptr;
}

std::int32_t TGPStructure::WidgetCount() const {
    return widgets_ ? static_cast<std::int32_t>(widgets_->size()) : 0;
}

TGPStructure* TGPStructure::WidgetAt(std::int32_t index) const {
    // WidgetCount is 0 when there is no widget list, so every index throws before the null list
    // could be read.
    if (index < 0 || index >= WidgetCount()) {
        throw EListError(ListIndexMessage(index));
    }
    return (*widgets_)[static_cast<std::size_t>(index)].get();
}

TGPStructure& TGPStructure::AddWidget(TGPStructure& structure, std::unique_ptr<TGPStructure> widget) {
    // The hook runs before the name check and before the widget is listed: a Name set in it is
    // still validated, but FindWidget does not find the widget yet.
    if (auto* hook = dynamic_cast<IFormWidget*>(widget.get())) {
        hook->AttachedTo(structure);
    }
    // If this throws, the widget is destroyed with the parameter and the structure's list is
    // unchanged. The widget must not be null, as its Name is read here.
    structure.ValidateName(true, "", widget->Name);
    if (!structure.widgets_) {
        structure.widgets_ = std::make_unique<std::vector<std::unique_ptr<TGPStructure>>>();
    }
    structure.widgets_->push_back(std::move(widget));
    // The reference outlives growth of the list, since the vector moves only the owning pointers.
    return *structure.widgets_->back();
}

TGPRandom& TGPStructure::Random() const {
    if (kernel_ != nullptr) {
        return kernel_->KernelRandom();
    }
    // Entities without a kernel (tests of a lone structure) share one fixed-seed generator.
    static TGPRandom detached(0);
    // Keeps its state between calls, so what a lone structure draws depends on all earlier draws
    // made here.
    return detached;
}

}  // namespace zorbrix
