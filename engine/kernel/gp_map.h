#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/kernel/game_object.h"
#include "engine/kernel/gp_structure.h"
#include "engine/kernel/pointer_set.h"
#include "engine/sprite/dx_register.h"

namespace zorbrix {

struct TOneSlide;
class TElementSlide;

namespace platform {
class Surface16;
}

class TGPMap;

// One square cell of the play field: its background picture (a map element class, -1 none)
// and the objects that currently cover it.
//
// The cell carries the few sprite traits it needs itself (definition, frame row and counter):
// the sprite entity is defined above the kernel library.
class TGPMapElement : public TGPStructure {
public:
    // CellX, CellY from the number of elements the map already holds.
    TGPMapElement(TGPMap& map, std::int32_t idClass);

    void SetIDClass(std::int32_t id) override;
    void ClearChildren() override;
    void Draw() override;
    // For the kernel's cached layer: whether every sprite the map draws after its cells draws one
    // pattern and nothing else, and everything drawing them does but the drawing, with their
    // patterns appended to Out in drawing order.
    bool ChildrenDrawPatterns() const;
    void PrepareChildren(std::vector<TPatternDraw>& out);
    // Everything Draw does but the drawing (the picture looked up, the frame counted); the
    // pattern in Out, or false when nothing is drawn.
    bool PrepareDraw(TPatternDraw& out);

    // The current frame: the counter is bumped twice per call and the row moves on every 51st
    // call, as stored packs expect.
    std::int32_t GetAnimationSprite();

    bool Fogged = false;
    bool Discovered = false;
    bool AirLocked = false;
    bool WaterLocked = false;
    std::uint8_t Area = 0;
    // True exactly while CellObjects holds an object.
    bool LandLocked() const { return !cellObjects_.empty(); }

    const std::vector<TGPStructure*>& CellObjects() const { return cellObjects_; }
    bool HasCellObject(const TGPStructure* object) const;
    void AddCellObject(TGPStructure* object) { cellObjects_.push_back(object); }
    bool RemoveCellObject(const TGPStructure* object);

    std::int32_t CellX() const { return cellX_; }
    std::int32_t CellY() const { return cellY_; }
    bool Valid() const { return valid_; }
    TOneSlide* Slide() const { return slide_; }
    // For tests and tools that build a cell from a definition of their own.
    void SetSlide(TOneSlide* slide);
    std::int32_t FrameRow() const { return row_; }

private:
    void LoadDefinition();

    TGPMap& map_;
    std::vector<TGPStructure*> cellObjects_;
    std::int32_t cellX_ = 0;
    std::int32_t cellY_ = 0;
    std::int32_t row_ = 0;
    std::uint8_t counter_ = 0;
    bool valid_ = false;
    TElementSlide* slides_ = nullptr;
    TOneSlide* slide_ = nullptr;
};

// The cells, owned, in grid order.
class TGPMapElementList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
    TGPMapElement* Get(std::int32_t index) const;
    void Add(std::unique_ptr<TGPMapElement> element) { items_.push_back(std::move(element)); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<std::unique_ptr<TGPMapElement>> items_;
};

using TDrawSurfaceEvent = std::function<void(TGPMap& map, platform::Surface16& surface)>;

// The play field: a grid of cells with a pixel size, a place on the surface, a view origin and
// a shake (the shake of the whole screen). Field point (x, y) is drawn at
// (x - FieldOffsetX, y - FieldOffsetY).
class TGPMap : public TGPStructure {
public:
    // Create makes the map and hands it to the kernel (SetMap); the game calls it as
    // (kernel, 0, 34, 48, 9, 9, 9, 9, 64).
    static TGPMap& Create(TGPKernel& kernel, std::int32_t drawMode, std::int32_t left, std::int32_t top,
                          std::int32_t columns, std::int32_t rows, std::int32_t gridColumns,
                          std::int32_t gridRows, std::int32_t cellSize);
    TGPMap(TGPKernel& kernel, std::int32_t drawMode, std::int32_t left, std::int32_t top,
           std::int32_t columns, std::int32_t rows, std::int32_t gridColumns, std::int32_t gridRows,
           std::int32_t cellSize);
    ~TGPMap() override;

    // Reshapes the field; the elements stay as they were made.
    void SetGeometry(std::int32_t drawMode, std::int32_t left, std::int32_t top, std::int32_t columns,
                     std::int32_t rows, std::int32_t gridColumns, std::int32_t gridRows,
                     std::int32_t cellSize);
    void Scroll(std::int32_t dx, std::int32_t dy);

    // Enters the object into the cells it covers; with Neighbours, the other objects of the cells
    // it was not in yet are added to it (each once).
    void RegisterObject(std::vector<TGPStructure*>* neighbours, TGPStructure& object);
    void UnregisterObject(TGPStructure& object);
    void GetNeighbours(std::vector<TGPStructure*>& list, TGPStructure& object) const;
    // GetNeighbours keeping only the objects Keep accepts, in the same order. Keep must depend
    // on nothing but the object it is shown (it may see an object more than once) and must not
    // search the map itself: then testing before listing leaves what filtering the whole list
    // afterwards would, without listing the many that go.
    template <class Keep>
    void GetNeighboursWhere(std::vector<TGPStructure*>& list, TGPStructure& object, Keep keep) const;

    void ClearChildren() override;
    void Draw() override;
    // For the kernel's cached layer: whether every sprite the map draws after its cells draws one
    // pattern and nothing else, and everything drawing them does but the drawing, with their
    // patterns appended to Out in drawing order.
    bool ChildrenDrawPatterns() const;
    void PrepareChildren(std::vector<TPatternDraw>& out);

    std::int32_t FieldOffsetX() const { return WrapAdd(ViewX, Shake.ShakeX); }
    std::int32_t FieldOffsetY() const { return WrapAdd(ViewY, Shake.ShakeY); }
    std::int32_t ElementCount() const { return elements_.Count(); }
    TGPMapElement* Element(std::int32_t index) const { return elements_.Get(index); }
    // The cell at (column, row), nullptr outside the grid.
    TGPMapElement* Cell(std::int32_t column, std::int32_t row) const;
    TDXRegisterElement& ElementImages() { return *elementImages_; }

    std::int32_t Columns = 0;
    std::int32_t Rows = 0;
    std::int32_t GridColumns = 0;
    std::int32_t GridRows = 0;
    std::int32_t CellSize = 0;
    std::int32_t ViewWidth = 0;
    std::int32_t ViewHeight = 0;
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    std::int32_t ViewX = 0;
    std::int32_t ViewY = 0;
    std::int32_t DrawMode = 0;
    TDrawSurfaceEvent OnDrawSurface;

private:
    template <class Visit>
    void ForEachCoveredCell(TGPStructure& object, Visit visit) const {
        IGameObject* link = object.GameObject();
        if (link == nullptr) {
            return;
        }
        const TMapCells cells = link->MapCells();
        for (std::int32_t j = 0; j <= cells.Down; ++j) {
            for (std::int32_t i = 0; i <= cells.Across; ++i) {
                const std::int64_t column = std::int64_t{cells.Column} + i;
                const std::int64_t row = std::int64_t{cells.Row} + j;
                if (column > INT32_MAX || row > INT32_MAX) {
                    continue;
                }
                if (TGPMapElement* cell =
                        Cell(static_cast<std::int32_t>(column), static_cast<std::int32_t>(row))) {
                    visit(*cell);
                }
            }
        }
    }

    TGPMapElementList elements_;
    std::unique_ptr<TDXRegisterElement> elementImages_;
    // What a neighbour search has listed so far; an object spanning several cells meets most of
    // its neighbours more than once.
    mutable TPointerSet listed_;
};

template <class Keep>
void TGPMap::GetNeighboursWhere(std::vector<TGPStructure*>& list, TGPStructure& object, Keep keep) const {
    list.clear();
    listed_.Clear();
    ForEachCoveredCell(object, [&](TGPMapElement& cell) {
        for (TGPStructure* other : cell.CellObjects()) {
            if (other != &object && keep(*other) && listed_.Insert(other)) {
                list.push_back(other);
            }
        }
    });
    listed_.Clear();
}

}  // namespace zorbrix
