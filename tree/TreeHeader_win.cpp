// The header's properties and their effects on the tree, the sort keys, the
// band's geometry and repainting, the splitter hit test, fitting columns to
// their content, restoring widths and the spring columns.
#include "tree/TreeHeader.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

#include "platform/win/Menus.h"
#include "tree/BaseLazyTree.h"
#include "tree/ColumnDragImage_win.h"

namespace lazytree {

using HO = TLTHeaderOption;
using CO = TLTColumnOption;

namespace {

// Sorts only when the tree has toAutoSort and no BeginUpdate bracket is open (UpdateCount() is 0),
// so a sort key changed inside an update bracket leaves the node order as it is.
void SortTreeBy(TLTHeader& header) {
  TBaseLazyTree* tree = header.Tree();
  if (tree && tree->Has(TLTAutoOption::toAutoSort) && tree->UpdateCount() == 0)
    tree->SortAllNodes(header.SortColumn(), header.SortDirection(), true);
}

// A null tree counts as not loading, so setters on a header without an owner take their clamped,
// non-loading path.
bool Loading(const TBaseLazyTree* tree) { return tree && tree->IsTreeLoading(); }

}  // namespace

// The owner may be null; most members below check owner_ before touching the tree or its window.
TLTHeader::TLTHeader(TBaseLazyTree* owner)
    : owner_(owner), columns_(std::make_unique<TLazyTreeColumns>(*this)), dragImage_(std::make_unique<TColumnDragImage>()) {
  // Every cell's caption may move with the font: the whole band repaints.
  font_.OnChange = [this](plat::TPersistent*) { RepaintHeader(); };
}

TLTHeader::~TLTHeader() = default;

plat::TPersistent* TLTHeader::GetOwner() const { return owner_; }

// Any source that is not a header goes to the base class. The sort column and main column are set
// after the columns so they clamp against the new column count; popupMenu_ is copied as a pointer,
// so both headers then name the same menu.
void TLTHeader::Assign(const plat::TPersistent* source) {
  const auto* other = dynamic_cast<const TLTHeader*>(source);
  if (!other) return plat::TPersistent::Assign(source);
  SetBackground(other->background_);
  SetColumns(*other->columns_);
  // After the columns: assigning them clears the old ones, which forgets
  // the auto-size column.
  SetAutoSizeIndex(other->autoSizeIndex_);
  SetFont(other->font_);
  SetHeight(other->height_);
  SetImages(other->images_);
  SetMainColumn(other->MainColumn());
  SetOptions(other->options_);
  SetParentFont(other->parentFont_);
  popupMenu_ = other->popupMenu_;
  SetSortColumn(other->sortColumn_);
  SetSortDirection(other->sortDirection_);
  SetStyle(other->style_);
}

void TLTHeader::SetColumns(const TLazyTreeColumns& value) { columns_->Assign(&value); }

// Zero while columns_ does not exist, which keeps the clamps below valid for a header with no
// column list.
int TLTHeader::ColumnCount() const { return columns_ ? columns_->Count() : 0; }

bool TLTHeader::AllowFocus(TColumnIndex column) const {
  return IsValidColumn(column) && columns_->Column(column)->Has(CO::coAllowFocus);
}

// NoColumn can take the focus only when the header uses no columns; a real column must be both
// visible and focusable.
bool TLTHeader::CanFocus(TColumnIndex column) const {
  // Without columns the tree as a whole takes the focus.
  if (column == NoColumn) return !UseColumns();
  if (!IsValidColumn(column)) return false;
  const TLazyTreeColumn* c = columns_->Column(column);
  return c->Has(CO::coVisible) && c->Has(CO::coAllowFocus);
}

// A press that only clicks leaves none of these four states, so a clicked header is not busy.
bool TLTHeader::IsBusy() const {
  return states_.Contains(THeaderState::hsDragging) || states_.Contains(THeaderState::hsDragPending) ||
         states_.Contains(THeaderState::hsColumnResizing) || states_.Contains(THeaderState::hsColumnResizePending);
}

// ---- Sort keys and main column ----------------------------------------------------

void TLTHeader::SetSortColumn(TColumnIndex value) {
  if (Loading(owner_)) {
    // Columns may not be read yet; the value is taken as it is.
    sortColumn_ = value;
    return;
  }
  ApplySortColumn(value);
}

// Clamped into NoColumn..count-1: with three columns, 10 becomes 2, and any value below NoColumn
// is raised to it. The old and the new sort cells repaint, and the tree sorts only when the value
// really changed.
void TLTHeader::ApplySortColumn(TColumnIndex value) {
  value = std::max(NoColumn, std::min(value, ColumnCount() - 1));
  if (value == sortColumn_) return;
  if (sortColumn_ >= 0) RepaintHeader(sortColumn_);
  sortColumn_ = value;
  if (sortColumn_ >= 0) RepaintHeader(sortColumn_);
  SortTreeBy(*this);
}

// An unchanged direction returns before sorting; a new one repaints the whole band and sorts by
// the current column.
void TLTHeader::SetSortDirection(TSortDirection value) {
  if (value == sortDirection_) return;
  sortDirection_ = value;
  RepaintHeader();
  SortTreeBy(*this);
}

// Reports NoColumn without columns, whatever mainColumn_ still holds.
TColumnIndex TLTHeader::MainColumn() const { return ColumnCount() == 0 ? NoColumn : mainColumn_; }

// Outside loading, the value is clamped to 0..count-1, so with columns present NoColumn becomes 0.
// Then the edit is cancelled, accessibility is told of the name change, the focused column follows
// unless toExtendedFocus is set, and the tree repaints.
void TLTHeader::SetMainColumn(TColumnIndex value) {
  if (Loading(owner_)) {
    mainColumn_ = value;
    return;
  }
  const int count = ColumnCount();
  value = count == 0 ? NoColumn : std::max(0, std::min(value, count - 1));
  if (value == mainColumn_) return;
  mainColumn_ = value;
  // While the tree is being destroyed the new value is still stored, but none of the effects on
  // the tree run.
  if (!owner_ || owner_->IsDestroying()) return;
  owner_->CancelEditNode();
  if (owner_->Accessible() && owner_->HandleAllocated())
    NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, owner_->Handle(), OBJID_CLIENT, CHILDID_SELF);
  if (!owner_->Has(TLTSelectionOption::toExtendedFocus)) owner_->focusedColumn_ = value;
  NotifyMainColumnChanged();
  if (owner_->HandleAllocated()) owner_->Invalidate();
}

void TLTHeader::NotifyMainColumnChanged() {
  if (owner_ && !owner_->IsDestroying()) owner_->MainColumnChanged();
}

void TLTHeader::ClampMainColumn() {
  // Without columns there is none, and the first column added becomes it.
  const int count = ColumnCount();
  mainColumn_ = count == 0 ? NoColumn : std::max(0, std::min(mainColumn_, count - 1));
}

// The auto-size column is refitted only under hoAutoResize; without it the index is only stored.
void TLTHeader::SetAutoSizeIndex(TColumnIndex value) {
  if (value == autoSizeIndex_) return;
  autoSizeIndex_ = value;
  if (Has(HO::hoAutoResize)) columns_->FitAutoSizeColumn(false);
}

// ---- Look ------------------------------------------------------------------------------

void TLTHeader::SetOptions(TLTHeaderOptions value) {
  // The new options are stored before anything is recalculated, so FitAutoSizeColumn and
  // RecalculateHeader already see them.
  const TLTHeaderOptions old = options_;
  options_ = value;
  const bool autoResizeChanged = old.Contains(HO::hoAutoResize) != value.Contains(HO::hoAutoResize);
  const bool windowed = owner_ && owner_->HandleAllocated();
  // The auto-size column is refitted only when hoAutoResize toggles, and this happens even while
  // loading or before a window exists.
  if (autoResizeChanged && ColumnCount() > 0) {
    columns_->FitAutoSizeColumn(false);
    if (windowed) {
      owner_->UpdateHorizontalScrollBar(false);
      if (value.Contains(HO::hoAutoResize)) owner_->Invalidate();
    }
  }
  if (Loading(owner_) || !windowed) return;
  // Turning hoVisible on or off changes the band's height in the frame, so the non-client area is
  // recomputed before the repaint.
  if (old.Contains(HO::hoVisible) != value.Contains(HO::hoVisible)) RecalculateHeader();
  RepaintHeader();
  owner_->Invalidate();
}

void TLTHeader::SetHeight(uint32_t value) {
  if (value == height_) return;
  height_ = value;
  // While loading only the value is kept; the frame is recomputed later.
  if (!Loading(owner_)) RecalculateHeader();
}

void TLTHeader::SetFont(const plat::TFont& value) {
  // An explicit font detaches the header from the tree's font.
  font_.Assign(&value);
  parentFont_ = false;
}

void TLTHeader::SetParentFont(bool value) {
  if (value == parentFont_) return;
  parentFont_ = value;
  // Switching the parent font on copies the tree's font; switching it off keeps whatever font the
  // header has now.
  if (value && owner_) font_.Assign(&owner_->Font());
}

void TLTHeader::SetStyle(TLTHeaderStyle value) {
  if (value == style_) return;
  style_ = value;
  if (!Loading(owner_)) RepaintHeader();
}

void TLTHeader::SetBackground(plat::TColor value) {
  if (value == background_) return;
  background_ = value;
  RepaintHeader();
}

void TLTHeader::SetImages(HIMAGELIST value) {
  if (value == images_) return;
  images_ = value;
  if (!Loading(owner_)) RepaintHeader();
}

void TLTHeader::ChangeScale(int m, int d) {
  // MulDiv rounds the result. For example, size 8 at 120/96 becomes 10. A zero divisor leaves the
  // font untouched.
  if (d != 0) font_.SetSize(MulDiv(font_.Size(), m, d));
}

// ---- Band geometry -----------------------------------------------------------------------

plat::TRect TLTHeader::HeaderRect() const {
  // Without a window the band is as wide as the client area; with a window it also spans the strip
  // above a vertical scroll bar.
  if (!owner_) return {0, 0, 0, static_cast<int>(height_)};
  if (!owner_->HandleAllocated()) return {0, 0, owner_->ClientWidth(), static_cast<int>(height_)};
  // The window less its border and edge: the band also runs above a
  // vertical scroll bar, so that bar coming or going leaves it as it is.
  HWND window = const_cast<TBaseLazyTree*>(owner_)->Handle();
  RECT bounds{};
  GetWindowRect(window, &bounds);
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  // Left of the client area lie only the border and edge; the right side
  // has the same.
  const int border = origin.x - bounds.left;
  // For example, a window 304 pixels wide whose client origin lies 2 pixels right of its left edge
  // gives a band 300 pixels wide.
  return {0, 0, (bounds.right - bounds.left) - 2 * border, static_cast<int>(height_)};
}

// The same band in window coordinates: it ends at the client area's top. A client origin at (2,
// 19) with height 17 gives the band top 2, bottom 19.
plat::TRect TLTHeader::HeaderRectInWindow() const {
  plat::TRect r = HeaderRect();
  if (!owner_ || !owner_->HandleAllocated()) return r;
  HWND window = const_cast<TBaseLazyTree*>(owner_)->Handle();
  POINT origin{0, 0};
  ClientToScreen(window, &origin);
  RECT bounds{};
  GetWindowRect(window, &bounds);
  const int x = origin.x - bounds.left;
  const int y = origin.y - bounds.top;
  return {r.Left + x, y - r.Height(), r.Right + x, y};
}

bool TLTHeader::PointInHeader(plat::TPoint p) const {
  const plat::TRect r = HeaderRect();
  const int h = static_cast<int>(height_);
  // Takes client coordinates, where the band occupies y from -height up to, but not including, 0.
  return p.X >= r.Left && p.X < r.Right && p.Y >= -h && p.Y < 0;
}

// When Column() yields no column, the whole band is repainted. Otherwise only the column's cell is
// repainted, shifted by the horizontal scroll offset unless the column is fixed, and by the
// right-to-left offset where that applies.
void TLTHeader::RepaintHeader(TColumnIndex column, bool expandToBorder) {
  if (!Has(HO::hoVisible) || !owner_ || !owner_->HandleAllocated()) return;
  const plat::TRect band = HeaderRect();
  plat::TRect r = band;
  if (const TLazyTreeColumn* c = columns_->Column(column)) {
    r.Left = band.Left + c->Left();
    r.Right = r.Left + c->Width();
    if (!c->Has(CO::coFixed)) {
      r.Left -= owner_->EffectiveOffsetX();
      r.Right -= owner_->EffectiveOffsetX();
    }
    const bool rightToLeft = owner_->UseRightToLeftAlignment();
    if (rightToLeft) {
      const int shift = owner_->RightToLeftColumnOffset();
      r.Left += shift;
      r.Right += shift;
    }
    // A resize moves every cell after the column, so the area runs on to the band's right end (its
    // left end in right-to-left), or covers the whole band under hoFullRepaintOnResize.
    if (expandToBorder) {
      if (Has(HO::hoFullRepaintOnResize))
        r = band;
      else if (rightToLeft)
        r.Left = band.Left;
      else
        r.Right = band.Right;
    }
  }
  // The band lies above the client area: negative client y.
  const int h = static_cast<int>(height_);
  // Band rows start at 0, so subtracting the height places them at negative client y; RDW_FRAME is
  // needed because that area is non-client.
  RECT update{r.Left, r.Top - h, r.Right, r.Bottom - h};
  RedrawWindow(owner_->Handle(), &update, nullptr,
               RDW_INVALIDATE | RDW_VALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
}

void TLTHeader::RecalculateHeader() {
  if (!owner_ || !owner_->HandleAllocated()) return;
  // SWP_FRAMECHANGED makes Windows recalculate the frame, which moves the client area below the
  // band without moving or resizing the window.
  SetWindowPos(owner_->Handle(), nullptr, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER |
                   SWP_NOSENDCHANGING);
}

plat::TShiftState TLTHeader::ShiftStateNow() {
  plat::TShiftState shift = 0;
  // A negative GetKeyState value means the key was down when the current message was generated.
  if (GetKeyState(VK_SHIFT) < 0) shift |= plat::ssShift;
  if (GetKeyState(VK_CONTROL) < 0) shift |= plat::ssCtrl;
  if (GetKeyState(VK_MENU) < 0) shift |= plat::ssAlt;
  return shift;
}

plat::TPopupMenu* TLTHeader::PopupMenuFor(TColumnIndex column, plat::TPoint p) {
  // The header menu is asked from the tree with a null node, which tells it apart from a row's
  // menu.
  return owner_ ? owner_->DoGetPopupMenu(nullptr, column, p) : nullptr;
}

// ---- Splitters and widths ----------------------------------------------------------------

bool TLTHeader::SplitterAt(plat::TPoint p) {
  // Cleared first, so a miss or a refusal from CanResizeAtSplitter leaves no tracked column.
  columns_->trackIndex_ = NoColumn;
  if (ColumnCount() == 0 || !owner_) return false;
  const int fixedWidth = columns_->VisibleFixedWidth();
  const int offset = owner_->EffectiveOffsetX();
  const auto& positions = columns_->PositionArray();
  if (owner_->UseRightToLeftAlignment()) {
    // The columns end at the right edge: walk from the first, with the
    // grip reaching further to the left of each border.
    const int range = columns_->TotalColumnWidth();
    // Right-aligned columns start where the client width exceeds their total width; each grip sits
    // at a column's left edge, from 5 pixels left to 3 pixels right of it, both exclusive.
    int border = -offset + std::max(owner_->ClientWidth() - range, 0);
    for (const TColumnIndex index : positions) {
      const TLazyTreeColumn* c = columns_->Column(index);
      if (!c || !c->Has(CO::coVisible)) continue;
      const bool fixed = c->Has(CO::coFixed);
      const int edge = fixed ? border + offset : border;
      if (edge - 5 < p.X && p.X < edge + 3 && (fixed || p.X > fixedWidth)) {
        if (!columns_->CanResizeAtSplitter(p, index)) return false;
        columns_->trackIndex_ = index;
        resizeAnchor_ = edge + c->Width();
        return true;
      }
      border += c->Width();
    }
    return false;
  }
  // Walks from the last position backwards, starting at the right edge of all columns. With three
  // 100-pixel columns, no scroll, and x 101: the edges at 300 and 200 miss, the edge at 100 hits
  // (97 < 101 < 105), so column 0 is tracked with anchor 0.
  int border = columns_->TotalColumnWidth() - offset;
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    const TLazyTreeColumn* c = columns_->Column(*it);
    if (!c || !c->Has(CO::coVisible)) continue;
    // Fixed columns do not scroll.
    const bool fixed = c->Has(CO::coFixed);
    const int edge = fixed ? border + offset : border;
    if (edge - 3 < p.X && p.X < edge + 5 && (fixed || p.X > fixedWidth)) {
      // The first border hit decides the result: if that column cannot resize there, no other
      // column is tried.
      if (!columns_->CanResizeAtSplitter(p, *it)) return false;
      columns_->trackIndex_ = *it;
      resizeAnchor_ = edge - c->Width();
      return true;
    }
    border -= c->Width();
  }
  return false;
}

int TLTHeader::ColumnContentWidth(TColumnIndex column, bool smart) {
  return owner_ ? owner_->MaxColumnContentWidth(column, smart) : 0;
}

void TLTHeader::AutoFitColumns(bool animated, TSmartAutoFitType type, int rangeStartCol, int rangeEndCol) {
  // The range counts display positions, not column indexes; a negative end means the last
  // position.
  const int last = ColumnCount() - 1;
  if (last < 0 || !owner_) return;
  const int start = std::max(rangeStartCol, 0);
  const int end = rangeEndCol < 0 ? last : std::min(rangeEndCol, last);
  if (end < start) return;
  // The before and after events fire only for a non-empty range on a header with columns and an
  // owner.
  owner_->DoBeforeAutoFitColumns(type);
  for (int p = start; p <= end; ++p) {
    const TColumnIndex index = columns_->ColumnAtPosition(static_cast<TColumnPosition>(p));
    TLazyTreeColumn* c = columns_->Column(index);
    if (!c || !c->Has(CO::coResizable) || !c->Has(CO::coVisible)) continue;
    const bool smart = type == TSmartAutoFitType::smaAllColumns ||
                       (type == TSmartAutoFitType::smaUseColumnOption && c->Has(CO::coSmartResize));
    const int width = ColumnContentWidth(index, smart);
    if (animated)
      columns_->ResizeColumnAnimated(index, width);
    else
      c->SetWidth(width);
  }
  owner_->DoAfterAutoFitColumns();
}

// Walks from the last position to the first, animating each visible resizable column back to its
// LastWidth.
void TLTHeader::RestoreColumnWidths() {
  const std::vector<TColumnIndex> positions = columns_->PositionArray();
  for (auto it = positions.rbegin(); it != positions.rend(); ++it) {
    const TLazyTreeColumn* c = columns_->Column(*it);
    if (c && c->Has(CO::coVisible) && c->Has(CO::coResizable)) columns_->ResizeColumnAnimated(*it, c->LastWidth());
  }
}

void TLTHeader::SpringColumns() {
  const int width = HeaderRect().Width();
  const int previousWidth = lastWidth_;
  // Noted first: a column's new width can show or hide a scroll bar, and the
  // WM_SIZE that follows comes back here while the loop below still runs.
  lastWidth_ = width;
  // The first call only records the width, since lastWidth_ is still 0.
  if (Has(HO::hoAutoSpring) && previousWidth != 0) {
    // Single precision on purpose: remainders carry between calls as the
    // stored layout expects.
    float diff = static_cast<float>(width - previousWidth);
    if (diff != 0) {
      const int sign = diff < 0 ? -1 : 1;
      diff = std::fabs(diff);
      int springs = 0;
      for (int i = 0; i < ColumnCount(); ++i) {
        const TLazyTreeColumn* c = columns_->Column(i);
        if (c->Has(CO::coVisible) && c->Has(CO::coAutoSpring)) ++springs;
      }
      if (springs > 0) {
        // The growth is split evenly and fractions carry in springRest_. With four springs and
        // +10, each gets 2.5: +2 with 0.5 left. Then +2 gives 0.5, making 1.0: +1 with 0 left.
        // Then -10 gives 2.5: -2 with 0.5 left.
        const float part = diff / static_cast<float>(springs);
        for (int i = 0; i < ColumnCount(); ++i) {
          TLazyTreeColumn* c = columns_->Column(i);
          if (!c->Has(CO::coVisible) || !c->Has(CO::coAutoSpring)) continue;
          const float value = c->springRest_ + part;
          const float whole = std::trunc(value);
          if (value >= 1) c->SetWidth(c->Width() + sign * static_cast<int>(whole));
          c->springRest_ = value - whole;
          diff -= part;
          // diff loses one share per column, and the loop stops once it drops below zero.
          if (diff < 0) break;
        }
      }
    }
  }
}

void TLTHeader::PaintHeader(HDC dc, const plat::TRect& r) {
  // The negated scroll offset shifts the cells left as the tree scrolls to the right.
  columns_->PaintHeader(dc, r, owner_ ? -owner_->EffectiveOffsetX() : 0);
}

}  // namespace lazytree
