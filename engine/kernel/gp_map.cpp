/*
 * Keeps a grid of background cells, draws them with the sprites on top, and records which objects
 * cover which cell so that neighbours can be found without scanning the whole field. The map owns
 * its cells; a cell holds plain pointers to the objects on it, entered by RegisterObject and taken
 * out by UnregisterObject. Drawing runs from the cells to the surface callback and then to the
 * children, and the Prepare methods do the same bookkeeping but hand the patterns back instead of
 * drawing them. The neighbour searches share one scratch set, so one search must not start inside
 * another.
 */
#include "engine/kernel/gp_map.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_kernel.h"
#include "engine/sprite/animation_caches.h"
#include "engine/sprite/picture_lookup.h"
#include "engine/stream/stream_errors.h"
#include "platform/graphics/draw.h"
#include "platform/graphics/surface16.h"

namespace zorbrix {

namespace {

// Geometry comes from level data; products and negations wrap as 32-bit values instead of
// overflowing.
std::int32_t Wrap32(std::int64_t value) {
    // Going through unsigned keeps the low 32 bits: negating a left of -2147483648 gives
    // 2147483648, which comes back as -2147483648.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(value)));
}

void DrawChildren(TListStructure* children, TGPStructure* target) {
    if (children == nullptr) {
        return;
    }
    // A child that dies while it draws leaves the list: the walk stays on its index then.
    std::size_t i = 0;
    while (i < children->Count()) {
        TGPStructure* child = children->Get(static_cast<std::int32_t>(i));
        if (auto* sprite = dynamic_cast<IChildSprite*>(child)) {
            sprite->DrawOn(target);
        }
        // The old pointer is compared but not dereferenced, as the child may be gone. With A, B, C
        // in the list and B leaving at index 1, C slides to index 1 and is drawn next; stepping on
        // would skip it.
        if (i < children->Count() && children->Get(static_cast<std::int32_t>(i)) == child) {
            ++i;
        }
    }
}

}  // namespace

bool TGPMap::ChildrenDrawPatterns() const {
    if (const TListStructure* children = Children(); children != nullptr) {
        for (std::size_t i = 0; i < children->Count(); ++i) {
            const auto* sprite =
                dynamic_cast<const IChildSprite*>(children->Get(static_cast<std::int32_t>(i)));
            // Children that are no IChildSprite don't count against the answer, since the drawing
            // walk passes over them too. A map without children answers true.
            if (sprite != nullptr && !sprite->DrawsOnePatternOn()) {
                return false;
            }
        }
    }
    return true;
}

// Stepping the children may remove some of them, so this stands in for one drawing pass and is not
// a query to repeat. Unlike Draw, it does not look at the kernel's Condition.
void TGPMap::PrepareChildren(std::vector<TPatternDraw>& out) {
    TListStructure* children = Children();
    if (children == nullptr) {
        return;
    }
    // The walk of DrawChildren: a child that dies while it steps leaves the list.
    std::size_t i = 0;
    while (i < children->Count()) {
        TGPStructure* child = children->Get(static_cast<std::int32_t>(i));
        TPatternDraw pattern;
        if (auto* sprite = dynamic_cast<IChildSprite*>(child);
            sprite != nullptr && sprite->PrepareDrawOn(this, pattern)) {
            out.push_back(pattern);
        }
        if (i < children->Count() && children->Get(static_cast<std::int32_t>(i)) == child) {
            ++i;
        }
    }
}

// ---- TGPMapElement

TGPMapElement::TGPMapElement(TGPMap& map, std::int32_t idClass) : TGPStructure(&map, idClass), map_(map) {
    // The element is not in the map's list yet, so the count is its own index. With 9 columns of
    // 64 pixels, index 10 gives column 1, row 1 and the position (64, 64). The floor of 1 keeps
    // the division defined when Columns is zero or negative.
    const std::int32_t i = map.ElementCount();
    const std::int32_t columns = std::max(map.Columns, 1);
    cellX_ = Wrap32(std::int64_t{i % columns} * map.CellSize);
    cellY_ = Wrap32(std::int64_t{i / columns} * map.CellSize);
    if (idClass >= 0) {
        LoadDefinition();
    }
}

void TGPMapElement::LoadDefinition() {
    // Cleared before anything can return early, so a class that is negative or has no slides
    // leaves the cell without a picture instead of keeping the old one.
    slides_ = nullptr;
    slide_ = nullptr;
    valid_ = false;
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr || IDClass < 0) {
        return;
    }
    slides_ = TheAnimationCaches().Elements.FindOrLoad(kernel->Definitions(), IDClass);
    if (slides_ != nullptr && slides_->Slides().Count() > 0) {
        SetSlide(&slides_->Slides().Items(0));
    }
}

void TGPMapElement::SetSlide(TOneSlide* slide) {
    slide_ = slide;
    valid_ = slide != nullptr;
    row_ = 0;
}

void TGPMapElement::SetIDClass(std::int32_t id) {
    if (id != IDClass) {
        IDClass = id;
        LoadDefinition();
    }
    // Also runs when the id has not changed, so setting the same class again still resets the
    // index.
    if (slide_ != nullptr) {
        slide_->PictureIndex = -1;
    }
}

void TGPMapElement::ClearChildren() {
    cellObjects_.clear();
}

// A cell holds an object at most once, so the search may run from the back, where the objects
// that move (and so re-enter their cells every tick) are.
bool TGPMapElement::HasCellObject(const TGPStructure* object) const {
    return std::find(cellObjects_.rbegin(), cellObjects_.rend(), object) != cellObjects_.rend();
}

bool TGPMapElement::RemoveCellObject(const TGPStructure* object) {
    const auto it = std::find(cellObjects_.rbegin(), cellObjects_.rend(), object);
    if (it == cellObjects_.rend()) {
        return false;
    }
    // A reverse iterator's base lies one past its element: for an object at index 2 the base is
    // index 3, and stepping once more gives index 2. The other objects keep their order.
    cellObjects_.erase(std::next(it).base());
    return true;
}

// Returns the first frame of the current row: with LinesWidth 8 and row 2 that is 16. Without a
// slide both sizes are 0 and the result is 0.
std::int32_t TGPMapElement::GetAnimationSprite() {
    const std::int32_t width = slide_ != nullptr ? slide_->LinesWidth : 0;
    const std::int32_t height = slide_ != nullptr ? slide_->LinesHeight : 0;
    ++counter_;
    if (counter_ < 100) {
        ++counter_;
        return width * row_;
    }
    // Fifty calls bring the counter to 100; the next raises it to 101 and lands here. After the
    // last row the animation starts again at row 0.
    counter_ = 0;
    row_ = row_ < height - 1 ? row_ + 1 : 0;
    return width * row_;
}

bool TGPMapElement::PrepareDraw(TPatternDraw& out) {
    TGPKernel* kernel = Kernel();
    if (slide_ == nullptr || kernel == nullptr || kernel->Surface() == nullptr) {
        return false;
    }
    const DefinitionContext definitions = kernel->Definitions();
    platform::Picture* picture =
        ElementPicture(map_.ElementImages(), kernel->Pictures(definitions), *slide_, true);
    if (picture == nullptr) {
        return false;
    }
    // Counted after the early returns, so a cell whose picture is not found does not advance its
    // animation.
    const std::int32_t frame = GetAnimationSprite();
    out = TPatternDraw{picture, frame, cellX_ - map_.FieldOffsetX(), cellY_ - map_.FieldOffsetY()};
    return true;
}

void TGPMapElement::Draw() {
    TPatternDraw pattern;
    if (PrepareDraw(pattern)) {
        // Kernel and surface need no second check, because PrepareDraw returns true only when both
        // are there.
        platform::drawPattern(*Kernel()->Surface(), *pattern.Picture, pattern.Index, pattern.X, pattern.Y);
    }
}

// ---- TGPMapElementList

TGPMapElement* TGPMapElementList::Get(std::int32_t index) const {
    if (index < 0 || index >= Count()) {
        throw EListError(ListIndexMessage(index));
    }
    return items_[static_cast<std::size_t>(index)].get();
}

// ---- TGPMap

TGPMap& TGPMap::Create(TGPKernel& kernel, std::int32_t drawMode, std::int32_t left, std::int32_t top,
                       std::int32_t columns, std::int32_t rows, std::int32_t gridColumns,
                       std::int32_t gridRows, std::int32_t cellSize) {
    auto map =
        std::make_unique<TGPMap>(kernel, drawMode, left, top, columns, rows, gridColumns, gridRows, cellSize);
    // The reference is taken before the move; afterwards the local pointer is empty and the kernel
    // holds the map.
    TGPMap& result = *map;
    kernel.SetMap(std::move(map));
    return result;
}

TGPMap::TGPMap(TGPKernel& kernel, std::int32_t drawMode, std::int32_t left, std::int32_t top,
               std::int32_t columns, std::int32_t rows, std::int32_t gridColumns, std::int32_t gridRows,
               std::int32_t cellSize)
    : TGPStructure(&kernel, 0), elementImages_(std::make_unique<TDXRegisterElement>()) {
    // Must come before the cells are made, since their constructor reads Columns and CellSize.
    SetGeometry(drawMode, left, top, columns, rows, gridColumns, gridRows, cellSize);
    const std::int64_t cells = std::int64_t{std::max(gridColumns, 0)} * std::max(gridRows, 0);
    for (std::int64_t i = 0; i < cells; ++i) {
        elements_.Add(std::make_unique<TGPMapElement>(*this, -1));
    }
    CreateChildren();
}

TGPMap::~TGPMap() = default;

void TGPMap::SetGeometry(std::int32_t drawMode, std::int32_t left, std::int32_t top, std::int32_t columns,
                         std::int32_t rows, std::int32_t gridColumns, std::int32_t gridRows,
                         std::int32_t cellSize) {
    DrawMode = drawMode;
    Columns = columns;
    Rows = rows;
    GridColumns = gridColumns;
    GridRows = gridRows;
    CellSize = cellSize;
    ViewWidth = Wrap32(std::int64_t{cellSize} * columns);
    ViewHeight = Wrap32(std::int64_t{cellSize} * rows);
    // The view starts at minus the margin: left 34 gives ViewX -34, so field x 0 is drawn at 34
    // while there is no shake.
    OriginX = ViewX = Wrap32(-std::int64_t{left});
    OriginY = ViewY = Wrap32(-std::int64_t{top});
}

void TGPMap::Scroll(std::int32_t dx, std::int32_t dy) {
    const std::int64_t maxX = std::int64_t{Columns} * CellSize - ViewWidth;
    const std::int64_t maxY = std::int64_t{Rows} * CellSize - ViewHeight;
    // The sum is made in 64 bits so it can't overflow. A field 1280 wide with a ViewWidth of 576
    // allows 0 to 704; a field smaller than the view gives a negative limit, raised to 0 because
    // clamp needs its lower bound not above its upper.
    ViewX = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{ViewX} + dx, 0, std::max<std::int64_t>(0, std::min<std::int64_t>(maxX, INT32_MAX))));
    ViewY = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        std::int64_t{ViewY} + dy, 0, std::max<std::int64_t>(0, std::min<std::int64_t>(maxY, INT32_MAX))));
}

TGPMapElement* TGPMap::Cell(std::int32_t column, std::int32_t row) const {
    if (column < 0 || row < 0 || column >= GridColumns || row >= GridRows) {
        return nullptr;
    }
    const std::int64_t index = column + std::int64_t{row} * GridColumns;
    // The grid check alone is not enough: SetGeometry can enlarge the grid without adding
    // elements.
    if (index < 0 || index >= elements_.Count()) {
        return nullptr;
    }
    return elements_.Get(static_cast<std::int32_t>(index));
}

void TGPMap::RegisterObject(std::vector<TGPStructure*>* neighbours, TGPStructure& object) {
    listed_.Clear();
    if (neighbours != nullptr) {
        // Objects the caller already has are marked as listed, so they are not appended again; the
        // list is extended, not cleared.
        for (TGPStructure* other : *neighbours) {
            listed_.Insert(other);
        }
    }
    ForEachCoveredCell(object, [&](TGPMapElement& cell) {
        if (cell.HasCellObject(&object)) {
            return;
        }
        if (neighbours != nullptr) {
            for (TGPStructure* other : cell.CellObjects()) {
                if (listed_.Insert(other)) {
                    neighbours->push_back(other);
                }
            }
        }
        // Added after the cell's objects were read, so the object never becomes its own neighbour.
        // The membership test above keeps it from being entered twice.
        cell.AddCellObject(&object);
    });
    listed_.Clear();
}

void TGPMap::UnregisterObject(TGPStructure& object) {
    // The cells are those MapCells reports now. Call this before the object's covered cells
    // change, or the cells it left keep its pointer.
    ForEachCoveredCell(object, [&](TGPMapElement& cell) { cell.RemoveCellObject(&object); });
}

void TGPMap::GetNeighbours(std::vector<TGPStructure*>& list, TGPStructure& object) const {
    list.clear();
    listed_.Clear();
    ForEachCoveredCell(object, [&](TGPMapElement& cell) {
        for (TGPStructure* other : cell.CellObjects()) {
            // An object met in several cells is listed at its first meeting, so the order follows
            // the cells row by row.
            if (other != &object && listed_.Insert(other)) {
                list.push_back(other);
            }
        }
    });
    listed_.Clear();
}

void TGPMap::ClearChildren() {
    // The element pictures go: the kernel's layer must not keep drawing from them.
    if (TGPKernel* kernel = Kernel()) {
        kernel->ForgetStaticLayer();
    }
    // The cells drop their object pointers before the children are released; the cells themselves
    // and their slides stay.
    for (const auto& element : elements_) {
        element->ClearChildren();
    }
    // References obtained earlier from ElementImages end here and must be fetched again.
    elementImages_ = std::make_unique<TDXRegisterElement>();
    if (Children() != nullptr) {
        Children()->ReleaseAll();
    }
    TGPStructure::ClearChildren();
}

void TGPMap::Draw() {
    TGPKernel* kernel = Kernel();
    platform::Surface16* surface = kernel != nullptr ? kernel->Surface() : nullptr;
    if (surface == nullptr) {
        return;
    }
    // In mode 0 the first cell alone serves as the background, and the surface is filled with 0
    // when that cell has no slide or its IDName is -1.
    if (DrawMode == 0) {
        TGPMapElement* first = elements_.Count() > 0 ? elements_.Get(0) : nullptr;
        if (first == nullptr || first->Slide() == nullptr || first->Slide()->IDName == -1) {
            surface->Fill(0);
        }
        if (first != nullptr) {
            first->Draw();
        }
    } else {
        for (const auto& element : elements_) {
            element->Draw();
        }
    }
    // Runs between cells and children, so what it draws lies over the background and under the
    // sprites.
    if (OnDrawSurface) {
        OnDrawSurface(*this, *surface);
    }
    if (kernel->Condition != ck_Interface && kernel->Condition != ck_MainInterface) {
        DrawChildren(Children(), this);
    }
}

}  // namespace zorbrix
