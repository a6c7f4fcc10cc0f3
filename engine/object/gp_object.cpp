/*
 * Runs a game object from creation to release. The constructor loads the class definition and the
 * slides; after that Move is the tick, which steps the animation, counts down the life and calls
 * the handler of the current order. SetOrder replaces that order, and EndOrder moves on to the
 * next one in the chain. SetKind is the entry for state flags, and setting or clearing a flag can
 * also attach or launch riders, swap the weapon or add and remove phantoms. Dead objects are
 * handed to the kernel for release, while Splinter and DropPrizes bring new objects into play.
 */
#include "engine/object/gp_object.h"

#include <algorithm>
#include <cmath>

#include "engine/kernel/class_roles.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/kernel/placement.h"
#include "engine/object/direction.h"
#include "engine/object/gp_effects.h"
#include "engine/object/object_pools.h"
#include "engine/rules/kernel_rules.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/gp_general_objects.h"
#include "engine/stream/framework_errors.h"

namespace zorbrix {

namespace {

// What an object reads when its class has no definition.
const TGPGeneralObject& MissingClass() {
    static const TGPGeneralObject missing;
    return missing;
}

constexpr auto kPrizeNation = static_cast<std::uint32_t>(roles::kNationPrizes);
constexpr auto kSplinterNation = static_cast<std::uint32_t>(roles::kNationFragments);
constexpr std::int32_t kPaddleClass = roles::kPlayerPaddle;

}  // namespace

bool IsPrizeClass(std::int32_t c) {
    return roles::IsPrize(c);
}

TGPObject::TGPObject(TGPNation& nation, std::int32_t idClass) : TGPSprite(&nation, idClass) {
    BindGameObject(this);
    // LoadClassDef below finds the class through Nation(); with no nation ClassDef would stay null
    // and the object would end up invalid.
    SetNation(&nation);
    CreateChildren();
    LoadClassDef(idClass);
    TStructureSlide* slides = nullptr;
    if (TGPKernel* kernel = Kernel(); kernel != nullptr) {
        slides = TheAnimationCaches().Objects.FindOrLoad(kernel->Definitions(), idClass);
    }
    if (slides != nullptr && ClassDef != nullptr) {
        SetClassSlides(&slides->Slides());
        LoadOneSlide(ClassDef->DefaultSlide);
    } else {
        // Slides and class definition are both needed. Construction still finishes without them,
        // so the maker has to look at Valid.
        Valid = false;
    }
    if (const TOneSlide* slide = UnitSlide(); slide != nullptr) {
        Row = slide->AnimationSprite;
        fixedColumn_ = ClassDef != nullptr && ClassDef->Rotate != 0;
        if (fixedColumn_) {
            // Turns a heading of 256 steps per circle into a strip column: with 32 columns,
            // heading 64 gives 32 * 64 / 256 = 8.
            Column = slide->LinesWidth * Heading / 256;
        }
    }
    Refresh = true;
    VisibleState = 1;
    StepDX = 0.6;
    StepDY = -0.6;
    DGCA = 1.0;
    DGCB = 1.0;
    OrderPriority = 100;
    HitPoints = ClassDef != nullptr ? ClassDef->Toughness : 0;
    ComputeCells();
    // Replaces the TicksPerRotate value that InitFromClass stored while the class was being
    // loaded.
    RotateCounter = 100;
    Heading = 0;
}

TGPObject::~TGPObject() {
    // Only a weapon this object carries goes back; a shot's weapon is its carrier's.
    if (Weapon != nullptr && Weapon->Owner() == this && Kernel() != nullptr) {
        if (TSpritePool* pool = Kernel()->Pool(sk_Weapon); pool != nullptr && pool->Owns(*Weapon)) {
            pool->Push(*Weapon);
        }
    }
    Weapon = nullptr;
    if (placement_) {
        ReleasePlacement(placement_);
    }
}

TGPMap* TGPObject::Map() const {
    return Kernel() != nullptr ? Kernel()->Map() : nullptr;
}

TObjectSettings& TGPObject::Settings() const {
    return ObjectSettingsOf(Kernel());
}

void TGPObject::TakeOffMap() {
    if (TGPMap* map = Map(); map != nullptr) {
        map->UnregisterObject(*this);
    }
}

void TGPObject::PutOnMap() {
    if (TGPMap* map = Map(); map != nullptr) {
        map->RegisterObject(nullptr, *this);
    }
}

void TGPObject::LoadClassDef(std::int32_t idClass) {
    TGPKernel* kernel = Kernel();
    TGPNation* nation = Nation();
    ClassDef = kernel != nullptr && nation != nullptr
                   ? nation->Classes().FindOrLoad(kernel->Definitions(), idClass)
                   : nullptr;
    // Runs even when no class was found, so the fields then take the values of the shared empty
    // definition.
    InitFromClass();
    if (ClassDef == nullptr) {
        return;
    }
    ParseWeaponList(*ClassDef);
    // Has to follow InitFromClass, which sets ProcessingEvents from the class. An object that
    // already has a script keeps it when the class is loaded again.
    if (ProcessingEvents && !ClassDef->MDName.empty() && !ScriptUnit && kernel != nullptr) {
        if (const TObjectSettings& settings = Settings(); settings.LoadScript) {
            ScriptUnit = settings.LoadScript(*this, kernel->ResourceDir() + ClassDef->MDName);
        }
    }
}

void TGPObject::InitFromClass() {
    const TGPGeneralObject& c = ClassDef != nullptr ? *ClassDef : MissingClass();
    ProcessingEvents = c.ProcessingEvents;
    RotateCounter = c.TicksPerRotate;
    Media = c.Media;
    CPBMoving = c.CPBMoving;
    HitPoints = c.Toughness;
    SetDGCMinSpeed(c.MinSpeed);
    SetDGCMaxSpeed(c.MaxSpeed);
    SetAcceleration(c.MaxSpeedUp);
    SetDGCSpeed(c.AddParamInt1);
    // Adds a random part, drawn with the same parameter, to the base speed just set, so objects of
    // one class don't all move alike. A base of 4 and a draw of 3 ask for 7.
    SetDGCSpeed(DGCSpeed() + Random().Next(c.AddParamInt1));
    if (ClassDef != nullptr) {
        ParseWeaponList(*ClassDef);
        if (ClassDef->ConnectWeapon && ClassDef->SizeWeapon > 0 && Kernel() != nullptr) {
            // A class may be loaded into an object that already carries a weapon; that one goes
            // back first, or the assignment below would lose it.
            ReturnWeapon();
            Weapon = Kernel()->NewSprite(sk_Weapon, this, ClassDef->WeaponAt(ClassDef->CurrentWeapon), false);
        }
    }
    LifeTicks = c.AddParamInt4;
}

// Lets go of the weapon, but releases it to the kernel only if this object owns it; a weapon owned
// by another is merely forgotten. The field is cleared before the release, so the object no longer
// refers to a weapon being given back.
void TGPObject::ReturnWeapon() {
    if (Weapon == nullptr) {
        return;
    }
    TGPStructure* weapon = Weapon;
    Weapon = nullptr;
    if (weapon->Owner() == this && Kernel() != nullptr) {
        Kernel()->ReleaseSprite(sk_Weapon, *weapon);
    }
}

void TGPObject::ApplySlideOrder() {
    if (const TOneSlide* slide = UnitSlide(); slide != nullptr && slide->Ord_Default != 0) {
        // The priority of -1 is masked in SetOrder and becomes 127.
        SetOrder(slide->Type_Ord_Default, -1, -1, -1, -1);
    } else {
        EndOrder();
    }
    Refresh = true;
}

// Takes the head order off only in state 2 or 3 and makes its successor current. An order in state
// 10, which SetOrder gives types 13 and 14, stays in place. The in-line command goes in either
// case.
void TGPObject::EndOrder() {
    TGPKernel* kernel = Kernel();
    if (order_ != nullptr && (order_->State == 2 || order_->State == 3)) {
        // Read before the release, because the record belongs to the pool afterwards.
        TOrder* next = order_->Next;
        if (kernel != nullptr) {
            RulesOf(*kernel).Orders().Release(*order_);
        }
        order_ = next;
    }
    if (inLine_ != nullptr) {
        if (kernel != nullptr) {
            RulesOf(*kernel).InLineCommands().Release(*inLine_);
        }
        inLine_ = nullptr;
    }
}

// Releases the whole chain whatever the state of its orders, unlike EndOrder, which takes one
// order at most.
void TGPObject::ClearOrders() {
    TGPKernel* kernel = Kernel();
    while (order_ != nullptr) {
        TOrder* next = order_->Next;
        if (kernel != nullptr) {
            RulesOf(*kernel).Orders().Release(*order_);
        }
        order_ = next;
    }
}

// Builds one order and puts it in place of the whole chain. A type outside 0 to 14 is ignored and
// leaves the current order running, which is what happens when a caller passes -1 for a missing
// slide. The new record is acquired before the old ones are released, so it can't be one of those
// still in the chain.
void TGPObject::SetOrder(std::int32_t type, std::int32_t source, std::int32_t a, std::int32_t b,
                         std::int32_t priority) {
    TGPKernel* kernel = Kernel();
    if (type < 0 || type > 14 || kernel == nullptr) {
        return;
    }
    TOrder& order = RulesOf(*kernel).Orders().Acquire();
    // Keeps the low seven bits: -1 becomes 127 and 130 becomes 2.
    order.Priority = static_cast<std::uint8_t>(priority & 127);
    order.State = 3;
    order.Next = nullptr;
    order.Handler = RulesOf(*kernel).Behaviours().Routine(type);
    order.Stepped = 0;
    const TOneSlide* slide = UnitSlide();
    const std::int32_t linesWidth = slide != nullptr ? slide->LinesWidth : 0;
    switch (type) {
        case 0:
            order.ParamA = a;
            order.ParamB = b;
            break;
        case 1:
            SetColumn(Heading * linesWidth / 256);
            break;
        case 3:
            order.ParamA = a;
            order.ParamB = b;
            order.Source = source;
            order.Countdown = 2;
            ObjectMode = 0;
            break;
        case 4:
            order.ParamA = a;
            order.ParamB = b;
            ObjectMode = 0;
            break;
        case 5:
            ObjectMode = 0;
            SetDGCDirection(192 + SignedRandom(Random(), 38));
            break;
        case 6:
        case 7:
        case 8:
            ObjectMode = 0;
            break;
        case 9:
        case 10:
        case 11:
        case 12:
            SetColumn(0);
            ObjectMode = 0;
            break;
        case 13:
        case 14:
            // Takes these two types out of reach of EndOrder, which ends states 2 and 3 only.
            order.State = 10;
            order.Countdown = 0;
            ObjectMode = 0;
            break;
        default:
            break;
    }
    if (order_ != nullptr) {
        ClearOrders();
    } else if (inLine_ != nullptr) {
        RulesOf(*kernel).InLineCommands().Release(*inLine_);
        inLine_ = nullptr;
    }
    order_ = &order;
    OrderPriority = static_cast<std::uint8_t>(priority & 127);
}

// One tick of the object. The base move and the animation step come first, then the life count,
// then the order's handler, so an object whose life ends in this tick no longer acts.
void TGPObject::Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) {
    // Killed earlier in the pass by another object: it only waits for its release.
    if (Dead || (Kernel() != nullptr && Kernel()->Dying(*this))) {
        return;
    }
    TGPStructure::Move(mode, area, data);
    PictureIndex = AnimationStep();
    ++AgeTicks;
    // A count of 1 drops to 0 in this tick, and the object dies in the next. Counts of 65535 and
    // above, as well as negative ones, don't run down. A class whose AddParamInt4 is 0 gives an
    // object that dies in its first tick.
    if (LifeTicks > 0 && LifeTicks < 65535) {
        --LifeTicks;
    } else if (LifeTicks == 0) {
        Die(true);
    }
    // A dead object waits for its release at the end of the pass; it does nothing more.
    if (Dead) {
        return;
    }
    if (inLine_ != nullptr) {
        // No in-line command is ever made, so this branch waits for one.
        if (order_ != nullptr && (order_->State & 128) != 0 && order_->Handler != nullptr) {
            order_->Handler(*this, *order_, mode, area, data);
        }
    } else if (order_ != nullptr && order_->Handler != nullptr) {
        order_->Handler(*this, *order_, mode, area, data);
    }
    // Called after the handler, so the listener sees the object as this tick's order left it.
    if (OnGPMove) {
        OnGPMove(*this);
    }
}

void TGPObject::RunEvent(TCodeEvent event) {
    if (ScriptUnit) {
        ScriptUnit->Run(event);
    }
}

void TGPObject::Die(bool flag) {
    if (flag == Dead) {
        return;
    }
    // Set before the event runs, so a script that calls Die(true) again returns at once and the
    // object is handed over for release only once. Die(false) just clears the flag.
    Dead = flag;
    if (!flag) {
        return;
    }
    TGPKernel* kernel = Kernel();
    try {
        RunEvent(TCodeEvent::ONCARRION);
    } catch (...) {
        // A failing handler must not leave a dead object in play.
        if (kernel != nullptr) {
            kernel->ReleaseDead(sk_Object, *this);
        }
        throw;
    }
    if (kernel != nullptr) {
        kernel->ReleaseDead(sk_Object, *this);
    }
}

// Going to 0 takes the object out of play: it is handed over for release without the ONCARRION
// event and without setting Dead. Any other new value raises ONVISIBLE, and an unchanged one does
// nothing.
void TGPObject::SetVisibleState(std::uint8_t value) {
    if (value == VisibleState) {
        return;
    }
    VisibleState = value;
    if (value != 0) {
        RunEvent(TCodeEvent::ONVISIBLE);
        return;
    }
    if (TGPKernel* kernel = Kernel(); kernel != nullptr) {
        kernel->ReleaseDead(sk_Object, *this);
    }
}

std::int32_t TGPObject::CurrentState() const {
    const TOneSlide* slide = UnitSlide();
    // With no slide the state is 0, so Fire, which asks for state 4, does nothing.
    return slide != nullptr ? slide->IDCondition : 0;
}

bool TGPObject::ShakeLocked() const {
    // Tests a single bit: an AddParamInt3 of 6 has it, 4 has not.
    return ClassDef != nullptr && (ClassDef->AddParamInt3 & 2) != 0;
}

// Empties the child list, gives the weapon back and lets go of the riders. Unlike LaunchPassengers
// it gives them no order, speed or direction; they only lose the riding flag.
void TGPObject::ReleaseAttachments() {
    if (TListStructure* children = Children(); children != nullptr) {
        children->ReleaseAll();
    }
    ReturnWeapon();
    for (TGPObject* passenger : std::vector<TGPObject*>(passengers_)) {
        passenger->KindFlags &= ~object_kind::kRidesOnTop;
    }
    passengers_.clear();
    KindFlags &= ~object_kind::kCarries;
}

TObjectDigest TGPObject::Digest() const {
    return TObjectDigest{x_, y_, vx_, vy_, HitPoints, CurrentState()};
}

void TGPObject::SetParam(std::int32_t code, std::int32_t value) {
    switch (code) {
        case 1:
            OrbitAngle = value;
            break;
        case 2:
            SetX(value);
            break;
        case 3:
            SetY(value);
            break;
        case 4:
            OrbitRadiusX = value;
            break;
        case 5:
            OrbitRadiusY = value;
            break;
        case 6:
            SetVisibleState(static_cast<std::uint8_t>(value));
            break;
        case 7:
            OrbitStep = value / 100.0;
            // The value comes in hundredths, so 150 gives a step of 1.5.
            break;
        default:
            TGPStructure::SetParam(code, value);
            break;
    }
}

// Only mode 3 moves the object; other modes are just stored, and the result is true in every case.
// Centring a width of 20 on an object at x 100 with width 60 gives 100 + 30 - 10 = 120.
bool TGPObject::Attach(TGPStructure* host, std::int32_t mode) {
    AttachMode = mode;
    if (mode != 3 || host == nullptr) {
        return true;
    }
    // Centred on the host (the program's own placement relied on the map origin; nothing in the
    // game depends on it).
    if (const auto* object = dynamic_cast<const TGPObject*>(host); object != nullptr) {
        PlaceAt(object->X() + object->Width / 2 - Width / 2, object->Y() + object->Height / 2 - Height / 2);
    } else if (const auto* map = dynamic_cast<const TGPMap*>(host); map != nullptr) {
        PlaceAt(map->OriginX + map->ViewWidth / 2 - Width / 2,
                map->OriginY + map->ViewHeight / 2 - Height / 2);
    }
    return true;
}

TGPObject* TGPObject::HostObject() const {
    return dynamic_cast<TGPObject*>(Owner());
}

void TGPObject::AddPassenger(TGPObject& host, TGPObject& p) {
    // A rider already listed is left alone, so it stays in the list once and keeps the offsets it
    // joined with.
    if (std::find(host.passengers_.begin(), host.passengers_.end(), &p) != host.passengers_.end()) {
        return;
    }
    // The offsets from the host are stored first and the position is rebuilt from them. With the
    // host at x 100, its Box.Left 4 and the rider at x 130, the offset is 26 and the rider is
    // placed at 126.
    p.OrbitRadiusX = p.X() - host.X() - host.Box.Left;
    p.OrbitRadiusY = p.Y() - host.Y();
    p.PlaceAt(host.X() + static_cast<std::int32_t>(RoundHalfEven(p.OrbitRadiusX)),
              host.Y() + static_cast<std::int32_t>(RoundHalfEven(p.OrbitRadiusY)));
    p.KindFlags |= object_kind::kRidesOnTop;
    p.SetOwner(&host);
    p.EndOrder();
    host.passengers_.push_back(&p);
    host.KindFlags |= object_kind::kCarries;
}

// Harmless for a rider that isn't listed. The host stops counting as a carrier only when its last
// rider is gone. The rider's owner isn't changed here.
void TGPObject::RemovePassenger(TGPObject& host, TGPObject& p) {
    auto it = std::find(host.passengers_.begin(), host.passengers_.end(), &p);
    if (it != host.passengers_.end()) {
        host.passengers_.erase(it);
    }
    p.KindFlags &= ~object_kind::kRidesOnTop;
    if (host.passengers_.empty()) {
        host.KindFlags &= ~object_kind::kCarries;
    }
}

// Sends off the riders with a direction that depends on where they stand. With byFire the speed is
// set too, and the direction comes after the order instead of before it.
void TGPObject::LaunchPassengers(bool byFire) {
    const TGPRect box = GetBox();
    const std::int32_t cx = box.Left + box.Width() / 2;
    const double f = Settings().LevelSpeedFactor;
    // One pass over the riders as they are now: each leaves the list as it is launched.
    for (TGPObject* p : std::vector<TGPObject*>(passengers_)) {
        const std::int32_t px = p->X() + p->Width / 2;
        const double m = p->DGCMinSpeed();
        // Riders farther from the middle leave at a flatter angle. With Width 60, the middle at
        // 130, a rider at 110 and m = 5, the offset is 1 and vx is -10; a rider at 150 gets offset
        // -1 and vx 10. One in the exact middle goes to the right with vx 5.
        const double offset = Width != 0 ? 3.0 * (cx - px) / Width : 0.0;
        const double vy = -m * f;
        const double vx = px < cx ? -m * (offset + 1) : m * (1 - offset);
        const TOneSlide* slide = p->UnitSlide();
        const std::int32_t order = slide != nullptr ? slide->Type_Ord_Default : -1;
        if (!byFire) {
            // Set before SetOrder, so an order of type 5, which picks its own direction, replaces
            // it. The fire branch sets the direction afterwards, and there the launch direction
            // wins.
            p->SetDGCDirection(DirectionOf(vy, vx));
        }
        p->ObjectMode = 5;
        // Kept because SetOrder resets the column for some types and SetKind loads the default
        // slide; it is put back after both.
        const std::int32_t column = p->Column;
        p->SetOrder(order, -1, -1, -1, -1);
        p->SetKind(object_kind::Clear(object_kind::kRidesOnTop));
        // SetKind finds the host through the rider's owner and returns early if that isn't an
        // object. This call takes the rider off the list in that case too, and changes nothing if
        // it is already gone.
        RemovePassenger(*this, *p);
        if (byFire) {
            p->SetDGCSpeed(m * f);
        }
        p->SetColumn(column);
        if (byFire) {
            p->SetDGCDirection(DirectionOf(-m * f, vx));
        }
    }
}

void TGPObject::TakePhantom(std::int32_t idClass, std::int32_t mode) {
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    if (auto* phantom = dynamic_cast<TGPPhantom*>(kernel->NewSprite(sk_Phantom, this, idClass, false));
        phantom != nullptr) {
        // Placed before it is made visible by parameter 6, so it first shows in its proper place.
        // The phantom joins this object's child list, where ReleasePhantomsOfClass looks for it.
        phantom->Attach(this, mode);
        phantom->SetParam(6, 1);
    }
}

void TGPObject::ReleasePhantomsOfClass(std::int32_t idClass) {
    TGPKernel* kernel = Kernel();
    TListStructure* children = Children();
    if (kernel == nullptr || children == nullptr) {
        return;
    }
    // Works on a snapshot, since releasing a phantom can change the child list during the loop.
    for (TGPStructure* child : children->Snapshot()) {
        if (child->IDClass == idClass) {
            kernel->ReleaseSprite(sk_Phantom, *child);
        }
    }
}

// Moves to the weapon class after the current one. With the list 3, 5, 8 the first call takes 3
// and the next 5; a further call finds 8, which is refused, so 5 stays. The last entry has no
// successor and stays as well, and for a class listed twice the first place counts.
void TGPObject::CycleWeapon() {
    TGPKernel* kernel = Kernel();
    if (ClassDef == nullptr || ClassDef->SizeWeapon <= 0 || kernel == nullptr) {
        return;
    }
    const auto& list = ClassDef->WeaponList;
    std::int32_t next = list[0];
    if (Weapon != nullptr) {
        next = Weapon->IDClass;
        for (std::int32_t i = 0; i <= ClassDef->SizeWeapon - 2; ++i) {
            if (list[static_cast<std::size_t>(i)] == Weapon->IDClass) {
                next = list[static_cast<std::size_t>(i) + 1];
                break;
            }
        }
    }
    if ((Weapon == nullptr || next != Weapon->IDClass) && next != 8) {
        ReturnWeapon();
        Weapon = kernel->NewSprite(sk_Weapon, this, next, false);
    }
}

// A positive value sets the bits it holds; a negative one clears the bits of its magnitude, so -6
// clears bits 2 and 4. The side effects sit in else-if chains: only the first matching group acts,
// though the bits of the whole value are set or cleared at the end. A riding flag needs an object
// as owner, and without one the call returns with the flags unchanged.
void TGPObject::SetKind(std::int32_t value) {
    using namespace object_kind;
    if (value >= 1) {
        const auto v = static_cast<std::uint32_t>(value);
        if ((v & kRidesOnTop) != 0) {
            TGPObject* host = HostObject();
            if (host == nullptr) {
                return;
            }
            TakeOffMap();
            SetY(host->Y() + Box.Top - Height);
            AddPassenger(*host, *this);
        } else if ((v & kRidesAnywhere) != 0) {
            TGPObject* host = HostObject();
            if (host == nullptr) {
                return;
            }
            const TGPRect box = host->GetBox();
            TakeOffMap();
            // Spreads riders round the middle of the host's box: a box 80 wide asks for a spread
            // of (80 - 16) / 2 = 32 to either side.
            SetX(box.Left + box.Width() / 2 + SignedRandom(Random(), (box.Width() - 16) / 2));
            if (Settings().ReversedField) {
                SetY(host->Y() + host->Height - Box.Top);
            } else {
                SetY(host->Y() + Box.Top - Height);
            }
            AddPassenger(*host, *this);
        } else if ((v & kSuperSpeed) != 0) {
            SetDGCSpeed(DGCSpeed() * Settings().SuperSpeedFactor());
        } else if (IDClass == kPaddleClass) {
            if ((v & kWeaponCycles) != 0) {
                CycleWeapon();
            }
            // KindFlags still holds the old state here, so the effects start only when a flag goes
            // from clear to set, and setting it again adds no second phantom.
            if ((v & kFlies) != 0 && (KindFlags & kFlies) == 0) {
                if (ClassDef != nullptr) {
                    // Written to the class definition, not to the Media copy this object took in
                    // InitFromClass.
                    ClassDef->Media = 2;
                }
                TakePhantom(4, 3);
            }
            if ((v & kCatches) != 0 && (KindFlags & kCatches) == 0) {
                TakePhantom(8, 5);
            }
            if ((v & kSlow) != 0 && (KindFlags & kSlow) == 0) {
                TakePhantom(9, 5);
            }
            if ((v & kFrozen) != 0 && (KindFlags & kFrozen) == 0) {
                Settings().FreezeCounter = 0;
            }
        }
        KindFlags |= v;
        return;
    }
    // Negated as unsigned, which is well defined even for the smallest negative number.
    const std::uint32_t a = 0u - static_cast<std::uint32_t>(value);
    const bool clearAll = a == kClearAll;
    if ((a & kCarries) != 0) {
        LaunchPassengers(false);
        KindFlags &= ~kCarries;
    } else if ((a & (kRidesOnTop | kRidesAnywhere)) != 0) {
        TGPObject* host = HostObject();
        if (host == nullptr) {
            return;
        }
        RemovePassenger(*host, *this);
        if (ClassDef != nullptr) {
            LoadOneSlide(ClassDef->DefaultSlide);
        }
        if (placement_) {
            SendObject(*placement_, *this);
        }
        KindFlags &= ~(kRidesOnTop | kRidesAnywhere);
    } else if (IDClass == kPaddleClass) {
        if ((a & kWeaponCycles) != 0 || clearAll) {
            ReturnWeapon();
        }
        if ((a & kFlies) != 0 || clearAll) {
            if (ClassDef != nullptr) {
                ClassDef->Media = 0;
            }
            ReleasePhantomsOfClass(4);
        }
        if ((a & kCatches) != 0 || clearAll) {
            ReleasePhantomsOfClass(8);
        }
        if ((a & kSlow) != 0 || clearAll) {
            ReleasePhantomsOfClass(9);
        }
    }
    if (clearAll) {
        KindFlags = 0;
    }
    KindFlags &= ~a;
}

// Works only in state 4. The paddle launches its riders whether or not it has a weapon, and also
// when fireWeapon is false.
void TGPObject::Fire(bool fireWeapon) {
    if (CurrentState() != 4) {
        return;
    }
    if (Weapon != nullptr && fireWeapon) {
        if (const TObjectSettings& settings = Settings(); settings.FireWeapon) {
            settings.FireWeapon(*Weapon, *this);
        }
    }
    if (IDClass == kPaddleClass) {
        LaunchPassengers(true);
    }
}

// Makes one piece per round for every listed class other than -1: a count of 3 with classes 10, -1
// and 12 asks for 6 pieces. They start centred on the sender if it is an object, otherwise on this
// one.
void TGPObject::Splinter(TGPStructure* sender, std::int32_t count, const std::vector<std::int32_t>& classes) {
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return;
    }
    const auto* from = dynamic_cast<const TGPObject*>(sender);
    if (from == nullptr) {
        from = this;
    }
    TGPNation& fragments = kernel->NationByKey(kSplinterNation);
    for (std::int32_t i = 0; i < count; ++i) {
        for (std::int32_t c : classes) {
            if (c == -1) {
                continue;
            }
            auto* piece = dynamic_cast<TGPObject*>(kernel->NewSprite(sk_Object, &fragments, c, true));
            if (piece == nullptr) {
                continue;
            }
            piece->PlaceAt(from->X() + from->Width / 2 - piece->Width / 2,
                           from->Y() + from->Height / 2 - piece->Height / 2);
            // Runs before speed and direction are set, so the values drawn below replace any the
            // script chose for them.
            piece->RunEvent(TCodeEvent::ONBIRTH);
            const auto range = static_cast<std::int32_t>(std::trunc(piece->DGCMaxSpeed() * 100));
            // The draw is in hundredths and is added to the minimum, then the fraction is cut off.
            // With minimum 2, maximum 5 and a draw of 250 the speed is 2 + 2.5 = 4.5, cut to 4.
            piece->SetDGCSpeed(std::trunc(piece->DGCMinSpeed() + piece->Random().Next(range) / 100.0));
            piece->SetDGCDirection(piece->Random().Next(255));
            piece->PutOnMap();
        }
    }
}

void TGPObject::RaiseSplinter(TGPStructure* dest, const std::vector<std::int32_t>& kinds,
                              const std::vector<std::int32_t>& classes) {
    // Without a destination the event is raised for this object itself; without a listener nothing
    // happens.
    if (OnGPSplinterEvent) {
        OnGPSplinterEvent(dest != nullptr ? *dest : *this, this, kinds, classes);
    }
}

void TGPObject::DropPrizes(const std::vector<std::int32_t>& kinds, const std::vector<std::int32_t>& classes) {
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr || classes.empty()) {
        return;
    }
    // The two lists are read in pairs, so entries beyond the shorter one are ignored.
    const std::size_t n = std::min(kinds.size(), classes.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (classes[i] == -1 || kinds[i] != 2) {
            continue;
        }
        const std::int32_t c = classes[0];
        TGPNation& prizes = kernel->NationByKey(kPrizeNation);
        // A class already present in the prize nation isn't dropped again while that prize is
        // there.
        if (!IsPrizeClass(c) || prizes.FindObjectOfClass(c) != nullptr) {
            continue;
        }
        auto* prize = dynamic_cast<TGPObject*>(kernel->NewSprite(sk_Object, &prizes, c, true));
        if (prize == nullptr) {
            continue;
        }
        // Centred by the boxes and two pixels below this one: at x 100, boxes 60 and 20 wide give
        // 100 + 30 - 10 = 120.
        prize->PlaceAt(X() + Box.Width() / 2 - prize->Box.Width() / 2, Y() + Box.Height() + 2);
        prize->RunEvent(TCodeEvent::ONBIRTH);
        prize->StepDX = 0;
        // Falls straight down at a speed in tenths: a minimum of 3.7 is cut to 3, the draw is made
        // with 30, and a draw of 17 gives 1.7.
        prize->StepDY =
            prize->Random().Next(static_cast<std::int32_t>(std::trunc(prize->DGCMinSpeed())) * 10) / 10.0;
        prize->PutOnMap();
    }
}

}  // namespace zorbrix
