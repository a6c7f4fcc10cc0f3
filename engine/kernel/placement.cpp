/*
 * Copies a level placement onto a game object and counts the objects that hold it. Sending writes
 * the shared class definition first, then the object, whose default slide is read back from that
 * definition. Attaching and releasing keep RefCount beside the shared_ptr: the count decides when
 * the back pointer is cleared, the shared_ptr when the record is freed.
 */
#include "engine/kernel/placement.h"

#include <exception>
#include <string>

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_structure.h"
#include "engine/sprite/gp_general_object.h"
#include "engine/sprite/one_slide.h"
#include "engine/stream/framework_errors.h"
#include "engine/stream/stream_errors.h"

namespace zorbrix {

namespace {

void ApplyPlacement(const TGPGObj_1& p, TGPStructure& structure, IGameObject& object) {
    if (TGPGeneralObject* def = object.ClassDefinition()) {
        // The nation's one definition of the class: every object of the class sees these values.
        def->Media = p.Media;
        def->CPBMoving = p.CPBMoving;
        def->TicksPerRotate = p.TicksPerRotate;
        def->MinSpeed = p.MinSpeed;
        def->MaxSpeed = p.MaxSpeed;
        def->MaxSpeedUp = p.MaxSpeedUp;
        def->ConnectWeapon = p.ConnectWeapon != 0;
        def->CurrentWeapon = p.CurrentWeapon;
        def->SizeWeapon = p.SizeWeapon;
        def->IDWeapon = p.IDWeapon;
        def->DefaultSlide = p.DefaultSlide;
        def->Toughness = p.Toughness;
        def->Rotate = p.Rotate;
        def->PriceForDeath = p.PriceForDeath;
        def->MinDamage = p.MinDamage;
        def->MaxDamage = p.MaxDamage;
        def->AddParamInt1 = p.AddParamInt1;
        def->AddParamInt2 = p.AddParamInt2;
        def->AddParamInt3 = p.AddParamInt3;
        ParseWeaponList(*def);
    }
    object.SetColumn(p.Column);
    object.SetHitPoints(p.Toughness);
    structure.SetKind(p.AddParamInt2);
    object.SetSpeeds(p.MinSpeed, p.MaxSpeed, p.MaxSpeedUp, p.MinSpeed);
    if (p.OrderType == 0) {
        if (TOneSlide* slide = object.CurrentSlide()) {
            slide->Ord_Default = 0;
        }
    } else {
        // The definition's value was copied from the placement above; the placement's own serves
        // an object without a definition.
        const TGPGeneralObject* def = object.ClassDefinition();
        object.LoadOneSlide(def != nullptr ? def->DefaultSlide : p.DefaultSlide);
        if (TOneSlide* slide = object.CurrentSlide()) {
            slide->Ord_Default = 1;
            slide->Type_Ord_Default = p.OrderType;
        }
        object.ApplySlideOrder();
    }
    // Fetched anew, since the branch above may have loaded another slide; both order cases take
    // the parameter.
    if (TOneSlide* slide = object.CurrentSlide()) {
        slide->OrderParam = p.OrderParam;
    }
    structure.SetKind(p.Keep ? -0x80000 : 0x80000);
}

}  // namespace

void SendObject(const TGPGObj_1& placement, TGPStructure& object) {
    IGameObject* link = object.GameObject();
    if (link == nullptr) {
        throw EConvertError("Cannot assign a TGPGObj to a TGPObject");
    }
    // The check above stays outside the try, so its EConvertError is not turned into EDebug. A
    // failure midway leaves the values already written, those in the shared definition included.
    try {
        ApplyPlacement(placement, object, *link);
    } catch (const std::exception&) {
        throw EDebug("Error calling SendObject for the class " + std::to_string(object.IDClass) + ".");
    }
}

void AttachObject(const std::shared_ptr<TGPGObj_1>& placement, TGPStructure& object) {
    IGameObject* link = object.GameObject();
    if (!placement || link == nullptr) {
        return;
    }
    // There is one back pointer for all holders, so it names the object attached last.
    placement->AttachedObject = link->AsObject();
    ++placement->RefCount;
    link->SetPlacement(placement);
}

void ReleasePlacement(std::shared_ptr<TGPGObj_1>& placement) {
    if (!placement) {
        return;
    }
    --placement->RefCount;
    // With two holders the first release takes the count from 2 to 1 and keeps the back pointer;
    // the second reaches 0 and clears it.
    if (placement->RefCount <= 0) {
        placement->AttachedObject = nullptr;
    }
    // The holder's share goes in any case; the record itself lives while a level or another
    // object still holds it.
    placement.reset();
}

}  // namespace zorbrix
