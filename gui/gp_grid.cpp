/*
 * Draws a text grid with picture headers and edits its cells through a sibling edit widget. Draw
 * finds the cell under the pointer and leaves it in HoverCol and HoverRow; Move acts on that cell,
 * so a click refers to what the last Draw saw. Both read and write LastClickTime, so a press taken
 * by one holds back the other until kClickRepeatMs has passed. Texts and objects sit in a sparse
 * map keyed by column and row, which the row and column views read and write through the grid's
 * own accessors.
 */
#include "gui/gp_grid.h"

#include <algorithm>
#include <limits>

#include "engine/sprite/picture_lookup.h"
#include "gui/gp_edit.h"
#include "platform/text/text_style.h"

namespace zorbrix {

using namespace published;

namespace {

constexpr const char* kGridLineMessage = "Cannot insert or delete rows from grid";
// What an opened in-place edit shows until something is typed; a cell keeps its text then.
constexpr std::string_view kUntouchedEdit = "?";
// Text columns are this much wider than the header and hover columns.
constexpr std::int32_t kTextColumnExtra = 20;
constexpr std::int32_t kGridCreatedClickTime = 5;
// The header state of a grid that is enabled and selectable; otherwise state 0 is used. The
// hovered line shows state 1 or 3 instead.
constexpr std::int32_t kHeaderSelectable = 2;
// The row picture keeps the states of one row side by side, while the column picture keeps one run
// of ColCount patterns per state.
constexpr std::int64_t kRowHeaderPatterns = 4;

// Indices k in [0, count) whose span [origin + k * step, + step) can meet [0, limit): lines far
// outside the surface are neither hit nor seen, so huge counts from data cost nothing.
std::pair<std::int64_t, std::int64_t> VisibleRange(std::int64_t origin, std::int64_t step, std::int64_t count,
                                                   std::int64_t limit) {
    // Both divisions below need a positive step; an empty range ends the caller's loop at once.
    if (step <= 0 || count <= 0) {
        return {0, 0};
    }
    // With origin -50 and step 20 the first line is 50 / 20 = 2, which covers -10 to 10 and so
    // still reaches the surface.
    const std::int64_t first = origin + step > 0 ? 0 : (-origin) / step;
    const std::int64_t last = origin >= limit ? 0 : (limit - origin + step - 1) / step;
    return {std::clamp<std::int64_t>(first, 0, count), std::clamp<std::int64_t>(last, 0, count)};
}

// The cell line under the pointer, or -1.
std::int32_t LineAt(std::int64_t pointer, std::int64_t origin, std::int64_t step, std::int64_t count) {
    if (step <= 0 || pointer < origin) {
        return -1;
    }
    const std::int64_t k = (pointer - origin) / step;
    return k < count ? static_cast<std::int32_t>(k) : -1;
}

// A span from Origin cut so that its end stays a 32-bit position.
std::int32_t SpanFrom(std::int32_t origin, std::int64_t span) {
    // A negative origin leaves the full 32-bit range as room, since adding the span to it cannot
    // overflow.
    const std::int64_t room = std::numeric_limits<std::int32_t>::max() - std::max<std::int64_t>(origin, 0);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(span, 0, room));
}

// Pattern numbers are computed in 64 bits because row or column counts times the state can exceed
// an int; a header whose number does not fit is left undrawn.
bool FitsInt(std::int64_t v) {
    return v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
}

}  // namespace

std::int32_t TStringGridStrings::Count() const {
    return line_ == Line::Row ? grid_->ColCount : grid_->RowCount;
}

// Cells are addressed column first: element 2 of row 5 is (2, 5), element 2 of column 5 is (5, 2).
std::pair<std::int32_t, std::int32_t> TStringGridStrings::CellOf(std::int32_t i) const {
    return line_ == Line::Row ? std::pair{i, index_} : std::pair{index_, i};
}

std::string TStringGridStrings::Get(std::int32_t i) const {
    const auto [c, r] = CellOf(i);
    return grid_->Cells(c, r);
}

void TStringGridStrings::Put(std::int32_t i, std::string_view text) {
    const auto [c, r] = CellOf(i);
    grid_->SetCells(c, r, text);
}

void* TStringGridStrings::Object(std::int32_t i) const {
    const auto [c, r] = CellOf(i);
    return grid_->Objects(c, r);
}

void TStringGridStrings::PutObject(std::int32_t i, void* object) {
    const auto [c, r] = CellOf(i);
    grid_->SetObjects(c, r, object);
}

// Only the text decides whether an element is free, so one that holds just an object is filled and
// keeps that object. A full line is left unchanged.
std::int32_t TStringGridStrings::Add(std::string_view text) {
    for (std::int32_t i = 0; i < Count(); ++i) {
        if (Get(i).empty()) {
            Put(i, text);
            return i;
        }
    }
    return -1;
}

// Both halves must be cleared, because the grid drops a map entry only when its text is empty and
// its object is null.
void TStringGridStrings::Clear() {
    for (std::int32_t i = 0; i < Count(); ++i) {
        Put(i, {});
        PutObject(i, nullptr);
    }
}

void TStringGridStrings::Assign(const TStringGridStrings& other) {
    // Elements of this line past the shorter count keep what they held.
    const std::int32_t n = std::min(Count(), other.Count());
    for (std::int32_t i = 0; i < n; ++i) {
        Put(i, other.Get(i));
        PutObject(i, other.Object(i));
    }
}

void TStringGridStrings::Insert(std::int32_t, std::string_view) {
    throw EInvalidGridOperation(kGridLineMessage);
}

void TStringGridStrings::Delete(std::int32_t) {
    throw EInvalidGridOperation(kGridLineMessage);
}

TGPCustomGrid::TGPCustomGrid(TGPStructure* owner, std::int32_t idClass) : TGPControls(owner, idClass) {
    Font = std::make_unique<TGPFont>();
    LastClickTime = kGridCreatedClickTime;
}

const PropertyList& TGPCustomGrid::Properties() {
    static const PropertyList list(
        &TGPControls::Properties(),
        {
            Integer<TGPCustomGrid>(
                "ColCount", IntegerWidth::Int32, [](const TGPCustomGrid& w) { return w.ColCount; },
                [](TGPCustomGrid& w, std::int32_t v) { w.ColCount = v; }),
            Integer<TGPCustomGrid>(
                "RowCount", IntegerWidth::Int32, [](const TGPCustomGrid& w) { return w.RowCount; },
                [](TGPCustomGrid& w, std::int32_t v) { w.RowCount = v; }),
            Integer<TGPCustomGrid>(
                "FixedCols", IntegerWidth::Int32, [](const TGPCustomGrid& w) { return w.FixedCols; },
                [](TGPCustomGrid& w, std::int32_t v) { w.FixedCols = v; }),
            Integer<TGPCustomGrid>(
                "FixedRows", IntegerWidth::Int32, [](const TGPCustomGrid& w) { return w.FixedRows; },
                [](TGPCustomGrid& w, std::int32_t v) { w.FixedRows = v; }),
            published::Text<TGPCustomGrid>(
                "ColPaint", [](const TGPCustomGrid& w) -> const std::string& { return w.ColPaint; },
                [](TGPCustomGrid& w, const std::string& v) {
                    w.ColPaint = v;
                    // HeaderPicture returns a cached picture without looking at the name, so a new
                    // name shows only if the cache is dropped here.
                    w.colImage_ = nullptr;
                }),
            published::Text<TGPCustomGrid>(
                "RowPaint", [](const TGPCustomGrid& w) -> const std::string& { return w.RowPaint; },
                [](TGPCustomGrid& w, const std::string& v) {
                    w.RowPaint = v;
                    w.rowImage_ = nullptr;
                }),
            published::Text<TGPCustomGrid>(
                "NameEdit", [](const TGPCustomGrid& w) -> const std::string& { return w.NameEdit; },
                [](TGPCustomGrid& w, const std::string& v) { w.NameEdit = v; }),
        });
    return list;
}

// Looks the cell up without creating it, so reading leaves the map sparse.
std::string TGPCustomGrid::Cells(std::int32_t col, std::int32_t row) const {
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? std::string() : it->second.text;
}

// Keeps the rule that an entry exists only while it has a text or an object. Writing an empty text
// to an unwritten cell stores nothing, and emptying a cell that has an object keeps the entry.
// Indices are not checked against ColCount and RowCount; Draw skips what lies outside.
void TGPCustomGrid::SetCells(std::int32_t col, std::int32_t row, std::string_view text) {
    auto it = cells_.find({col, row});
    if (it == cells_.end()) {
        if (text.empty()) {
            return;
        }
        it = cells_.emplace(std::pair{col, row}, Cell{}).first;
    }
    it->second.text = std::string(text);
    if (it->second.text.empty() && it->second.object == nullptr) {
        cells_.erase(it);
    }
}

void* TGPCustomGrid::Objects(std::int32_t col, std::int32_t row) const {
    const auto it = cells_.find({col, row});
    return it == cells_.end() ? nullptr : it->second.object;
}

// Mirrors SetCells: a null object creates no entry, and removing the object erases the entry once
// the text is empty too.
void TGPCustomGrid::SetObjects(std::int32_t col, std::int32_t row, void* object) {
    auto it = cells_.find({col, row});
    if (it == cells_.end()) {
        if (object == nullptr) {
            return;
        }
        it = cells_.emplace(std::pair{col, row}, Cell{}).first;
    }
    it->second.object = object;
    if (it->second.text.empty() && it->second.object == nullptr) {
        cells_.erase(it);
    }
}

// Handles a click on the cell the last Draw marked as hovered; the arguments are not used. The
// click selects, opens the editor or closes it, depending on NameEdit and on whether the edit is
// visible.
void TGPCustomGrid::Move(std::uint8_t, const TGPRect&, TMoveData*) {
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr || !MouseButtonDown(*kernel) || HoverCol == -1 || HoverRow == -1) {
        return;
    }
    const std::uint32_t now = NowMs();
    // A held button is seen on call after call; this lets it count again only after
    // kClickRepeatMs.
    if (now - LastClickTime <= kClickRepeatMs) {
        return;
    }
    LastClickTime = now;
    // The edit is searched for once and then kept. If the owner is no form or has no such edit,
    // the pointer stays null and the next click searches again.
    if (edit_ == nullptr && !NameEdit.empty()) {
        if (auto* form = dynamic_cast<TGPForm*>(Owner)) {
            edit_ = dynamic_cast<TGPEdit*>(form->FindWidget(NameEdit));
            if (edit_ != nullptr) {
                edit_->Clickable = false;
            }
        }
    }
    // Without an editor the click is a plain selection.
    if (NameEdit.empty() || edit_ == nullptr) {
        kernel->SetFocusControl(nullptr);
        if (OnGPClick) {
            OnGPClick(*this);
        }
        return;
    }
    // A click while the editor is open only closes it, wherever in the cells it lands, and does
    // not fire OnGPClick. EndEdit returns early for a disabled edit, so the two flags are cleared
    // here again to hide one that is visible but disabled.
    if (edit_->Visible) {
        EndEdit(true);
        edit_->Visible = false;
        edit_->Enabled = false;
        return;
    }
    // Draw leaves out the text of this cell while it is edited, and EndEdit stores the typed text
    // there.
    EditCol = HoverCol;
    EditRow = HoverRow;
    const TScreenPos p = GetScreenPos();
    // FixedRows counts header columns, so it goes with the width: PatternWidth 40, FixedRows 1 and
    // EditCol 2 put the edit 120 pixels right of the grid. The product is widened first so that it
    // cannot overflow 32 bits.
    edit_->Left =
        static_cast<std::int32_t>(p.x + static_cast<std::int64_t>(PatternWidth) * (FixedRows + EditCol));
    edit_->Top =
        static_cast<std::int32_t>(p.y + static_cast<std::int64_t>(PatternHeight) * (FixedCols + EditRow));
    edit_->Text = std::string(kUntouchedEdit);
    kernel->SetFocusControl(this);
    edit_->Enabled = true;
    edit_->Visible = true;
    if (OnGPClick) {
        OnGPClick(*this);
    }
}

// The edit's Enabled flag marks an open edit, so calling this again, or with nothing open, does
// nothing and does not fire OnGPExit.
void TGPCustomGrid::EndEdit(bool accept) {
    if (edit_ == nullptr || !edit_->Enabled) {
        return;
    }
    if (TGPKernel* kernel = Kernel()) {
        kernel->SetFocusControl(nullptr);
    }
    // An edit emptied by the user is accepted and clears the cell's text; only the untouched mark
    // leaves it alone. This must come before EditCol and EditRow are reset.
    if (accept && edit_->Text != kUntouchedEdit) {
        SetCells(EditCol, EditRow, edit_->Text);
    }
    edit_->Visible = false;
    edit_->Enabled = false;
    EditCol = -1;
    EditRow = -1;
    edit_->Text.clear();
    PressedToggle = false;
    // Fired last, after a rejected edit as well, so the handler finds the editor closed and the
    // cell already stored.
    if (OnGPExit) {
        OnGPExit(*this);
    }
}

void TGPCustomGrid::Hide() {
    // Hiding the grid accepts an open edit instead of dropping what was typed.
    EndEdit(true);
    Visible = false;
    colImage_ = nullptr;
    rowImage_ = nullptr;
    ImageItem = nullptr;
}

void TGPCustomGrid::FreeImages() {
    TGPControls::FreeImages();
    colImage_ = nullptr;
    rowImage_ = nullptr;
}

// The item is both cache and result. A failed lookup leaves it null, so the next Draw tries again,
// and the grid is drawn without that header meanwhile.
platform::Picture* TGPCustomGrid::HeaderPicture(std::string& paint, platform::Picture*& item) {
    if (item != nullptr || paint.empty()) {
        return item;
    }
    TGPKernel* kernel = Kernel();
    if (kernel == nullptr) {
        return nullptr;
    }
    try {
        const DefinitionContext definitions = kernel->Definitions();
        const PictureSource source = kernel->Pictures(definitions);
        FormPictureRequest request{paint, PatternWidth, PatternHeight, TransparentColor};
        item = FormPicture(kernel->FormImages(), source, request, true);
    } catch (const std::exception&) {
        item = nullptr;
    }
    return item;
}

void TGPCustomGrid::Draw() {
    TGPKernel* kernel = Kernel();
    // Leaving here keeps the hover cell of the last complete draw.
    if (!Visible || kernel == nullptr || PatternHeight <= 0 || PatternWidth <= 0 || ColCount <= 0 ||
        RowCount <= 0) {
        return;
    }
    platform::Picture* colPicture = HeaderPicture(ColPaint, colImage_);
    platform::Picture* rowPicture = HeaderPicture(RowPaint, rowImage_);
    const TScreenPos p = GetScreenPos();
    const std::int64_t pw = PatternWidth;
    const std::int64_t ph = PatternHeight;
    // The names are crossed: FixedRows header columns push the cells right, FixedCols header rows
    // push them down. With p.x 100, pattern width 40 and FixedRows 1 the cells start at 140.
    const std::int64_t cellsX = p.x + FixedRows * pw;
    const std::int64_t cellsY = p.y + FixedCols * ph;
    HitTest(p, SpanFrom(p.x, (ColCount + static_cast<std::int64_t>(FixedRows)) * pw),
            SpanFrom(p.y, (RowCount + static_cast<std::int64_t>(FixedCols)) * ph));

    std::int32_t c = -1;
    std::int32_t r = -1;
    std::int64_t s = 0;
    if (Enabled && Selectable) {
        s = kHeaderSelectable;
        if (IsHot(*kernel, *this)) {
            c = LineAt(kernel->MouseX, cellsX, pw, ColCount);
            r = LineAt(kernel->MouseY, cellsY, ph, RowCount);
            // Over a header only one index is found; both are dropped, so the hover cell is either
            // complete or none.
            if (c == -1 || r == -1) {
                c = r = -1;
            }
            // While the button is held the toggle flips once per repeat interval, which switches
            // the hovered headers between states 1 and 3.
            if (MouseButtonDown(*kernel)) {
                const std::uint32_t now = NowMs();
                if (now - LastClickTime > kClickRepeatMs) {
                    LastClickTime = now;
                    PressedToggle = !PressedToggle;
                }
            }
        }
    }
    // Leaving the cells does not count as a change, but coming back to the same cell does, since
    // the hover cell was -1 in between. The new cell is stored before OnGPEnter so that the
    // handler reads it.
    const bool changed = (c != -1 && c != HoverCol) || (r != -1 && r != HoverRow);
    HoverCol = c;
    HoverRow = r;
    if (changed && OnGPEnter) {
        OnGPEnter(*this);
    }

    const std::int64_t surfaceW = kernel->SurfaceWidth();
    const std::int64_t surfaceH = kernel->SurfaceHeight();
    if (FixedRows >= 1 && rowPicture != nullptr) {
        const auto [first, last] = VisibleRange(cellsY, ph, RowCount, surfaceH);
        for (std::int64_t j = first; j < last; ++j) {
            // Row 3 shows pattern 14 in the selectable state, and 13 or 15 while hovered.
            std::int64_t pattern = kRowHeaderPatterns * j + s;
            if (j == HoverRow) {
                pattern = kRowHeaderPatterns * j + (PressedToggle ? 3 : 1);
            }
            if (FitsInt(pattern)) {
                DrawPattern(*rowPicture, static_cast<std::int32_t>(pattern),
                            {p.x, static_cast<std::int32_t>(cellsY + ph * j)});
            }
        }
    }
    if (FixedCols >= 1 && colPicture != nullptr) {
        const auto [first, last] = VisibleRange(cellsX, pw, ColCount, surfaceW);
        for (std::int64_t i = first; i < last; ++i) {
            // With ColCount 5, column 2 shows pattern 12 in the selectable state, and 7 or 17
            // while hovered.
            std::int64_t pattern = i + s * ColCount;
            if (i == HoverCol) {
                pattern = i + (PressedToggle ? 3 : 1) * static_cast<std::int64_t>(ColCount);
            }
            if (FitsInt(pattern)) {
                DrawPattern(*colPicture, static_cast<std::int32_t>(pattern),
                            {static_cast<std::int32_t>(cellsX + pw * i), p.y});
            }
        }
    }

    if (!Font) {
        return;
    }
    const TTextTarget target = TextTarget();
    const std::int64_t columnStep = pw + kTextColumnExtra;
    // Walks the stored cells, not the whole grid, so the cost follows what was written and not
    // ColCount times RowCount.
    for (const auto& [cell, content] : cells_) {
        const auto [i, j] = cell;
        // Cells outside the present counts stay stored and show again if the counts grow.
        if (i < 0 || i >= ColCount || j < 0 || j >= RowCount || (i == EditCol && j == EditRow) ||
            content.text.empty()) {
            continue;
        }
        const std::int64_t x = cellsX + columnStep * i;
        const std::int64_t y = cellsY + ph * j;
        if (x >= surfaceW || y >= surfaceH || x + columnStep <= 0 || y + ph <= 0) {
            continue;
        }
        const TGPRect rect{static_cast<std::int32_t>(x), static_cast<std::int32_t>(y),
                           static_cast<std::int32_t>(x + columnStep), static_cast<std::int32_t>(y + ph)};
        const bool hover = i == HoverCol && j == HoverRow;
        try {
            DrawTextPass(target, *Font, hover ? Font->ColorBackground : Font->ColorFront, Alignment != gaNo,
                         rect, content.text, platform::kTextWordBreak);
        } catch (const std::exception&) {
            // A failing cell leaves it blank.
        }
    }
}

}  // namespace zorbrix
