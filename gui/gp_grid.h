#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/stream/stream_errors.h"
#include "gui/gp_controls.h"

namespace zorbrix {

class TGPEdit;

// Inserting or deleting lines of a grid: "Cannot insert or delete rows from grid".
class EInvalidGridOperation : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EInvalidGridOperation"; }
};

class TGPCustomGrid;

// One row (the cells (i, row)) or one column (the cells (column, i)) of a grid as a list of
// strings, each with an object reference.
class TStringGridStrings {
public:
    enum class Line { Row, Column };
    TStringGridStrings(TGPCustomGrid& grid, Line line, std::int32_t index)
        : grid_(&grid), line_(line), index_(index) {}

    // ColCount for a row, RowCount for a column.
    std::int32_t Count() const;
    std::string Get(std::int32_t i) const;
    void Put(std::int32_t i, std::string_view text);
    void* Object(std::int32_t i) const;
    void PutObject(std::int32_t i, void* object);
    // Writes into the first element whose text is empty; its index, or -1.
    std::int32_t Add(std::string_view text);
    void Clear();
    // Texts and objects element by element, up to the shorter count.
    void Assign(const TStringGridStrings& other);
    [[noreturn]] void Insert(std::int32_t i, std::string_view text);
    [[noreturn]] void Delete(std::int32_t i);

private:
    std::pair<std::int32_t, std::int32_t> CellOf(std::int32_t i) const;
    TGPCustomGrid* grid_;
    Line line_;
    std::int32_t index_;
};

// A text grid with picture headers: FixedRows header columns on the left, FixedCols header rows
// on top (the names are crossed as the data has them). A click on a cell with NameEdit set opens
// the sibling edit of that name over the cell with "?"; the next click on the grid ends it and
// stores the text unless it is still "?". Clicks are taken in the form's Move.
class TGPCustomGrid : public TGPControls {
public:
    TGPCustomGrid(TGPStructure* owner, std::int32_t idClass);

    std::string_view ClassName() const override { return "TGPCustomGrid"; }
    const PropertyList& Published() const override { return Properties(); }
    static const PropertyList& Properties();

    void Move(std::uint8_t mode, const TGPRect& area, TMoveData* data) override;
    void Hide() override;
    void Draw() override;
    void FreeImages() override;

    // Unwritten cells read empty.
    std::string Cells(std::int32_t col, std::int32_t row) const;
    void SetCells(std::int32_t col, std::int32_t row, std::string_view text);
    void* Objects(std::int32_t col, std::int32_t row) const;
    void SetObjects(std::int32_t col, std::int32_t row, void* object);
    TStringGridStrings Rows(std::int32_t row) { return {*this, TStringGridStrings::Line::Row, row}; }
    TStringGridStrings Cols(std::int32_t col) { return {*this, TStringGridStrings::Line::Column, col}; }

    // Ends in-place editing, storing the edit's text into the cell when Accept and it is not "?".
    void EndEdit(bool accept);
    // The hover row, else the edit row (-1 for none).
    std::int32_t CurrentRow() const { return HoverRow != -1 ? HoverRow : EditRow; }
    TGPEdit* InPlaceEdit() const { return edit_; }
    // Forgets the in-place edit; it is found again by NameEdit on the next click.
    void ForgetInPlaceEdit() { edit_ = nullptr; }

    bool PressedToggle = false;
    // Cleared for a display-only grid.
    bool Selectable = true;
    std::int32_t EditCol = -1;
    std::int32_t EditRow = -1;
    std::int32_t HoverCol = -1;
    std::int32_t HoverRow = -1;
    std::int32_t ColCount = 0;
    std::int32_t RowCount = 0;
    std::int32_t FixedCols = 0;
    std::int32_t FixedRows = 0;
    std::string ColPaint;
    std::string RowPaint;
    std::string NameEdit;

private:
    struct Cell {
        std::string text;
        void* object = nullptr;
    };
    platform::Picture* HeaderPicture(std::string& paint, platform::Picture*& item);

    TGPEdit* edit_ = nullptr;
    std::map<std::pair<std::int32_t, std::int32_t>, Cell> cells_;  // (column, row)
    platform::Picture* colImage_ = nullptr;
    platform::Picture* rowImage_ = nullptr;
};

}  // namespace zorbrix
