/*
 * Turns an object's class, state and column into a slide, a box and one pattern to draw.
 * SetIDClass fetches the slides of a class, LoadOneSlide picks one by state, and SetSlide copies
 * its size, default column and box into the object. When drawing, PrepareDrawAt looks the picture
 * up if Refresh asks for it and takes the picture index from AnimationStep. The column chooses a
 * variant and the row a frame of the animation, so preparing a draw is also what moves the
 * animation on.
 */
#include "engine/kernel/gp_kernel.h"
#include "engine/kernel/gp_map.h"
#include "engine/kernel/gp_nation.h"
#include "engine/object/gp_effects.h"
#include "engine/object/gp_object.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/picture_lookup.h"
#include "platform/graphics/draw.h"

namespace zorbrix {

// Each column widens the base box by IncSize on both sides and by IncSizeH above and below. With
// BaseLeft 10, BaseRight 50 and IncSize 4, column 2 gives 2 and 58. Without a slide the box stays
// as it was.
void TGPObject::SetBoxForColumn(std::int32_t c) {
    const TOneSlide* slide = UnitSlide();
    if (slide == nullptr) {
        return;
    }
    // A grid of several columns grows whatever its style, unless it has exactly one row; a one-row
    // strip keeps the base box unless its style is swSize.
    const bool grows = slide->StyleAniSprite == TStyleAniSprite::swSize ||
                       (slide->LinesWidth > 1 && slide->LinesHeight != 1);
    if (grows) {
        Box = TGPRect{slide->BaseLeft - c * slide->IncSize, slide->BaseTop - c * slide->IncSizeH,
                      slide->BaseRight + c * slide->IncSize, slide->BaseBottom + c * slide->IncSizeH};
    } else {
        Box = TGPRect{slide->BaseLeft, slide->BaseTop, slide->BaseRight, slide->BaseBottom};
    }
}

// Leaves the object as it is when the definition holds no unit slide or a null one. TakeSlide is
// tested last, so it runs only for a real slide, and the values below are copied only once it has
// agreed. A grid of 8 columns gets a DirectionQuantum of 32.
void TGPObject::SetSlide(TSpriteDefinition definition) {
    auto* const* unit = std::get_if<TOneSlide*>(&definition);
    if (unit == nullptr || *unit == nullptr || !TakeSlide(definition)) {
        return;
    }
    TOneSlide& slide = **unit;
    // A one-column grid (and a grid the data left at 0 columns) takes the whole turn.
    DirectionQuantum = slide.LinesWidth <= 1 ? 255 : static_cast<std::uint8_t>(256 / slide.LinesWidth);
    Width = slide.PatternWidth;
    Height = slide.PatternHeight;
    slide.PictureIndex = -1;
    // Written directly because SetColumn returns early on an equal column, which would leave the
    // box of the previous slide in place.
    Column = slide.DefaultAniSprite;
    SetBoxForColumn(Column);
    Refresh = true;
}

// A state that is already showing returns at once, so asking for it again does not restart its
// animation.
void TGPObject::LoadOneSlide(std::int32_t state) {
    if (const TOneSlide* slide = UnitSlide(); slide != nullptr && slide->IDCondition == state) {
        return;
    }
    TGPSprite::LoadOneSlide(state);
    ApplySlideOrder();
    // The row counted frames of the former slide, so the new one starts from its first frame.
    Row = 0;
    Refresh = true;
}

// Refuses a column outside the grid, and without a slide the width is 0, so every column is
// refused. Row and Refresh are left alone: a turn only moves the index within the same picture and
// does not restart the animation.
void TGPObject::SetColumn(std::int32_t c) {
    const TOneSlide* slide = UnitSlide();
    const std::int32_t linesWidth = slide != nullptr ? slide->LinesWidth : 0;
    if (c < 0 || c >= linesWidth || c == Column) {
        return;
    }
    Column = c;
    SetBoxForColumn(c);
}

std::int32_t TGPObject::Ord_Default() {
    Refresh = true;
    const TOneSlide* slide = UnitSlide();
    return slide != nullptr ? slide->Type_Ord_Default : 0;
}

void TGPObject::SetIDClass(std::int32_t id) {
    if (id != IDClass) {
        IDClass = id;
        SetClassSlides(nullptr);
        // Without this, LoadOneSlide below could find a slide of the old class with the same
        // IDCondition and return early, keeping the old picture.
        DropSlide();
        TGPKernel* kernel = Kernel();
        TStructureSlide* slides = nullptr;
        if (kernel != nullptr) {
            slides = TheAnimationCaches().Objects.FindOrLoad(kernel->Definitions(), id);
        }
        if (slides != nullptr) {
            SetClassSlides(&slides->Slides());
            LoadOneSlide(ClassDef != nullptr ? ClassDef->DefaultSlide : 0);
        } else {
            // PrepareDrawAt refuses an object that is not Valid, so one whose class has no slides
            // is not drawn.
            Valid = false;
        }
    }
    Refresh = true;
}

// Returns the index LinesWidth * Row + Column and moves the row by at most one per call, when the
// clock says so. With 4 columns, row 2 and column 3 give 11. A fixed column bypasses both the
// style and the clock.
std::int32_t TGPObject::AnimationStep() {
    if (fixedColumn_) {
        return Column;
    }
    const TOneSlide* slide = UnitSlide();
    if (slide == nullptr) {
        return 0;
    }
    const std::int32_t w = slide->LinesWidth;
    const std::int32_t h = slide->LinesHeight;
    switch (slide->StyleAniSprite) {
        case TStyleAniSprite::swNo:
            // A row left outside the grid starts over at 0, without asking the clock in this call.
            if (Row >= h) {
                Row = 0;
                return Column;
            }
            // Runs to the last row and stays there. The clock is asked first, so it keeps being
            // stepped even at the end, unlike in swOnce.
            if (Clock().Step() && Row < h - 1) {
                ++Row;
            }
            return w * Row + Column;
        case TStyleAniSprite::swDirection:
            if (Row >= h) {
                Row = 0;
                return Column;
            }
            if (Clock().Step()) {
                // Wraps around: three rows run 0, 1, 2, 0.
                Row = Row + 1 < h ? Row + 1 : 0;
            }
            return w * Row + Column;
        case TStyleAniSprite::swSize:
            // In this style the size is the column, so the box is brought in line with it on each
            // call; rows play no part.
            SetBoxForColumn(Column);
            return Column;
        case TStyleAniSprite::swAll:
            if (Clock().Step()) {
                Row = Row + 1 < h ? Row + 1 : 0;
            }
            return w * Row + Column;
        case TStyleAniSprite::swOnce:
            // Once on the last row the picture stays and the clock rests.
            if (Row >= h - 1) {
                return w * Row + Column;
            }
            if (Clock().Step() && Row < h - 1) {
                ++Row;
            }
            return w * Row + Column;
    }
    return 0;
}

// Asks for the pictures of the whole class ahead of drawing and keeps no result here;
// PrepareDrawAt makes the same call for the slide it shows. The try stands around the loop, so the
// first failure ends it and the slides after it are not asked for.
void TGPObject::LoadImages() {
    TGPKernel* kernel = Kernel();
    TGPNation* nation = Nation();
    TListOneSlide* slides = ClassSlides();
    if (kernel == nullptr || nation == nullptr || slides == nullptr) {
        return;
    }
    const DefinitionContext definitions = kernel->Definitions();
    const PictureSource source = kernel->Pictures(definitions);
    try {
        for (const auto& slide : *slides) {
            if (!slide->HasNoPicture()) {
                UnitPicture(nation->Pictures(), source, *slide);
            }
        }
    } catch (const std::exception&) {
        // A picture that fails now is looked for again when the object draws.
    }
}

bool TGPObject::PrepareDraw(TPatternDraw& out) {
    TGPRect pointerArea;
    return PrepareDrawAt(out, pointerArea);
}

// Every refusal comes before the animation step and before the outputs are written, so on false
// both are untouched and no frame is used up.
bool TGPObject::PrepareDrawAt(TPatternDraw& out, TGPRect& pointerArea) {
    if ((KindFlags & object_kind::kHidden) != 0 || !Valid) {
        return false;
    }
    TGPKernel* kernel = Kernel();
    TGPNation* nation = Nation();
    TOneSlide* slide = UnitSlide();
    if (kernel == nullptr || nation == nullptr || slide == nullptr) {
        return false;
    }
    // The picture is kept between draws until Refresh is set. A lookup that gave null is repeated
    // at the next draw, even though Refresh has been cleared.
    if (picture_ == nullptr || Refresh) {
        const DefinitionContext definitions = kernel->Definitions();
        picture_ = UnitPicture(nation->Pictures(), kernel->Pictures(definitions), *slide);
        Refresh = false;
    }
    if (picture_ == nullptr) {
        return false;
    }
    const TGPMap* map = Map();
    std::int32_t x = X() - (map != nullptr ? map->FieldOffsetX() : 0);
    std::int32_t y = Y() - (map != nullptr ? map->FieldOffsetY() : 0);
    const std::int32_t state = slide->IDCondition;
    // In these two states the picture is centred on the box: a box 100 wide with a picture 60 wide
    // shifts x by 50 - 30 = 20.
    if (state == 1 || state == 3) {
        x += Box.Width() / 2 - Width / 2;
        y += Box.Height() / 2 - Height / 2;
    }
    std::int32_t shakeX = Shake.ShakeX;
    std::int32_t shakeY = Shake.ShakeY;
    // A rider shakes with its owner instead of by its own values, so the two do not drift apart on
    // screen.
    if ((KindFlags & object_kind::kRidesOnTop) != 0 && Owner() != nullptr) {
        shakeX = Owner()->Shake.ShakeX;
        shakeY = Owner()->Shake.ShakeY;
    }
    // Called once per draw, because each call may step the clock; a second call would make the
    // animation run faster.
    PictureIndex = AnimationStep();
    out = TPatternDraw{picture_, PictureIndex, x + shakeX, y + shakeY};
    // The shake is left out, so the area tested against the pointer does not tremble with the
    // picture.
    pointerArea = TGPRect{x, y, x + Width, y + Height};
    return true;
}

// True when the single pattern of PrepareDraw is all that Draw would show; passengers, children or
// a running pointer test each need more.
bool TGPObject::DrawsOnePattern() const {
    const TGPKernel* kernel = Kernel();
    const TListStructure* children = Children();
    return passengers_.empty() && (children == nullptr || children->Count() == 0) &&
           (kernel == nullptr || !kernel->PointerTest());
}

// Looser than DrawsOnePattern: effects are allowed as long as each of them can be given as one
// pattern. Children of other kinds are passed over, as Draw passes over them too.
bool TGPObject::DrawsPatterns() const {
    const TGPKernel* kernel = Kernel();
    if (!passengers_.empty() || (kernel != nullptr && kernel->PointerTest())) {
        return false;
    }
    if (const TListStructure* children = Children(); children != nullptr) {
        for (std::size_t i = 0; i < children->Count(); ++i) {
            const auto* effect = dynamic_cast<const TGPEffects*>(children->Get(static_cast<std::int32_t>(i)));
            if (effect != nullptr && !effect->DrawsOnePatternOn()) {
                return false;
            }
        }
    }
    return true;
}

// Adds the effects' patterns after whatever the vector already holds, in child order, so the
// caller empties it. An object that is not drawn gets no effects either.
bool TGPObject::PrepareDrawWithEffects(TPatternDraw& out, std::vector<TPatternDraw>& effects) {
    TGPRect area;
    if (!PrepareDrawAt(out, area)) {
        return false;
    }
    if (TListStructure* children = Children(); children != nullptr) {
        for (TGPStructure* child : children->Snapshot()) {
            TPatternDraw pattern;
            if (auto* effect = dynamic_cast<TGPEffects*>(child);
                effect != nullptr && effect->PrepareDrawOn(this, pattern)) {
                effects.push_back(pattern);
            }
        }
    }
    return true;
}

// Paints the object, then its passengers, then its effects, so later ones lie on top. An object
// that cannot be prepared also keeps its passengers and effects from being drawn.
void TGPObject::Draw() {
    TPatternDraw pattern;
    TGPRect area;
    if (!PrepareDrawAt(pattern, area)) {
        return;
    }
    TGPKernel* kernel = Kernel();
    // The kernel is not null here, since PrepareDrawAt returns true only with one. Without a
    // surface the pointer test and the animation still go on.
    if (platform::Surface16* surface = kernel->Surface(); surface != nullptr) {
        platform::drawPattern(*surface, *pattern.Picture, pattern.Index, pattern.X, pattern.Y);
    }
    if (kernel->PointerTest()) {
        if (area.Contains(kernel->MouseX, kernel->MouseY)) {
            kernel->SetCursorClass(2);
            if (Settings().PointerOver) {
                Settings().PointerOver(*this);
            }
        }
    }
    // Walks a copy, so a change to passengers_ during a passenger's Draw does not upset the loop.
    for (TGPObject* passenger : std::vector<TGPObject*>(passengers_)) {
        passenger->Draw();
    }
    if (TListStructure* children = Children(); children != nullptr) {
        for (TGPStructure* child : children->Snapshot()) {
            if (auto* effect = dynamic_cast<TGPEffects*>(child); effect != nullptr) {
                effect->DrawOn(this);
            }
        }
    }
}

}  // namespace zorbrix
