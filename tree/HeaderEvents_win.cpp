// The tree's dispatch of header and column events (the header is the sender
// where the event type names one) and the column-resize notification.
#include "tree/BaseLazyTree.h"

namespace lazytree {

// With no handler assigned the call does nothing. The header object, not the tree, is passed as
// the sender, as in the header events that follow.
void TBaseLazyTree::DoHeaderClick(TColumnIndex column, plat::TMouseButton button, plat::TShiftState shift, int x,
                                  int y) {
  if (OnHeaderClick) OnHeaderClick(header_.get(), column, button, shift, x, y);
}

void TBaseLazyTree::DoHeaderDblClick(TColumnIndex column, plat::TMouseButton button, plat::TShiftState shift, int x,
                                     int y) {
  if (OnHeaderDblClick) OnHeaderDblClick(header_.get(), column, button, shift, x, y);
}

void TBaseLazyTree::DoHeaderDragged(TColumnIndex column, int oldPosition) {
  if (OnHeaderDragged) OnHeaderDragged(header_.get(), column, oldPosition);
}

void TBaseLazyTree::DoHeaderDraggedOut(TColumnIndex column, const plat::TPoint& dropPosition) {
  if (OnHeaderDraggedOut) OnHeaderDraggedOut(header_.get(), column, dropPosition);
}

// allowed starts as true, so without a handler any column may be dragged. The result is whatever
// allowed holds once the handler returns, and HandleTrack keeps the drag pending while it is
// false.
bool TBaseLazyTree::DoHeaderDragging(TColumnIndex column) {
  bool allowed = true;
  if (OnHeaderDragging) OnHeaderDragging(header_.get(), column, allowed);
  return allowed;
}

void TBaseLazyTree::DoHeaderDraw(plat::TCanvas& canvas, TLazyTreeColumn* column, const plat::TRect& r, bool hover,
                                 bool pressed, TLTDropMarkMode dropMark) {
  if (OnHeaderDraw) OnHeaderDraw(header_.get(), canvas, column, r, hover, pressed, dropMark);
}

void TBaseLazyTree::DoHeaderDrawQueryElements(THeaderPaintInfo& paintInfo, THeaderPaintElements& elements) {
  if (OnHeaderDrawQueryElements) OnHeaderDrawQueryElements(header_.get(), paintInfo, elements);
}

void TBaseLazyTree::DoAdvancedHeaderDraw(THeaderPaintInfo& paintInfo, THeaderPaintElements elements) {
  if (OnAdvancedHeaderDraw) OnAdvancedHeaderDraw(header_.get(), paintInfo, elements);
}

void TBaseLazyTree::DoHeaderMouseDown(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (OnHeaderMouseDown) OnHeaderMouseDown(header_.get(), button, shift, x, y);
}

void TBaseLazyTree::DoHeaderMouseMove(plat::TShiftState shift, int x, int y) {
  if (OnHeaderMouseMove) OnHeaderMouseMove(header_.get(), shift, x, y);
}

void TBaseLazyTree::DoHeaderMouseUp(plat::TMouseButton button, plat::TShiftState shift, int x, int y) {
  if (OnHeaderMouseUp) OnHeaderMouseUp(header_.get(), button, shift, x, y);
}

void TBaseLazyTree::DoColumnResize(TColumnIndex column) {
  // While the tree is loading nothing happens at all: no repaint, no OnColumnResize and no editor
  // update.
  if (IsTreeLoading()) return;
  // Without a window handle the painting work is skipped, but the handler and the editor update
  // below still run.
  if (HandleAllocated()) {
    // Wrapped rows change height with their column's width.
    for (PLazyNode node = FirstInitializedNode(); node; node = NextInitializedNode(node))
      if (node->Has(vsMultiline)) node->Exclude(vsHeightMeasured);
    // The horizontal scroll bar is updated before anything is invalidated.
    UpdateHorizontalScrollBar(true);
    // Only the part of the client area that can have moved is invalidated. For a column with
    // LeftInClient 120 in a 500-pixel-wide client, the rectangle is x 120 to 500. With
    // toAutoSpanColumns the whole control is invalidated instead.
    if (const TLazyTreeColumn* c = header_->Columns().Column(column)) {
      if (Has(TLTAutoOption::toAutoSpanColumns)) {
        Invalidate();
      } else if (UseRightToLeftAlignment()) {
        // The columns left of this one moved with its width.
        const RECT r{0, 0, c->LeftInClient() + c->Width() + RightToLeftColumnOffset(), ClientHeight()};
        InvalidateRect(Handle(), &r, FALSE);
      } else {
        const RECT r{c->LeftInClient(), 0, ClientWidth(), ClientHeight()};
        InvalidateRect(Handle(), &r, FALSE);
      }
    }
    // The header cell is repainted separately because the band lies outside the client rectangle
    // invalidated above.
    header_->RepaintHeader(column);
    // While the splitter is dragged the window follows at once.
    if (header_->HasState(THeaderState::hsColumnResizing)) UpdateWindow(Handle());
  }
  // The handler runs after the repaint requests, and the editor bounds are updated last so they
  // match the resized column.
  if (OnColumnResize) OnColumnResize(header_.get(), column);
  UpdateEditorBounds();
}

// The cursor chosen by HandleSetCursor goes in, and the return is what cursor holds after the
// handler. A handler can swap it, and handing back the default cursor makes HandleSetCursor leave
// the choice to the window.
HCURSOR TBaseLazyTree::DoGetHeaderCursor(HCURSOR cursor) {
  if (OnGetHeaderCursor) OnGetHeaderCursor(header_.get(), cursor);
  return cursor;
}

void TBaseLazyTree::DoBeforeAutoFitColumns(TSmartAutoFitType& smartAutoFitType) {
  if (OnBeforeAutoFitColumns) OnBeforeAutoFitColumns(header_.get(), smartAutoFitType);
}

void TBaseLazyTree::DoAfterAutoFitColumns() {
  if (OnAfterAutoFitColumns) OnAfterAutoFitColumns(header_.get());
}

// allowed arrives from the caller and comes back changed only by the handler. The two max-width
// hooks below pass their value through the same way.
bool TBaseLazyTree::DoCanSplitterResizeColumn(const plat::TPoint& p, TColumnIndex column, bool allowed) {
  if (OnCanSplitterResizeColumn) OnCanSplitterResizeColumn(header_.get(), p, column, allowed);
  return allowed;
}

bool TBaseLazyTree::DoBeforeGetMaxColumnWidth(TColumnIndex column, bool useSmartColumnWidth) {
  if (OnBeforeGetMaxColumnWidth) OnBeforeGetMaxColumnWidth(header_.get(), column, useSmartColumnWidth);
  return useSmartColumnWidth;
}

int TBaseLazyTree::DoAfterGetMaxColumnWidth(TColumnIndex column, int maxWidth) {
  if (OnAfterGetMaxColumnWidth) OnAfterGetMaxColumnWidth(header_.get(), column, maxWidth);
  return maxWidth;
}

// Column clicks, unlike the header events above, name the tree itself as the sender.
void TBaseLazyTree::DoColumnClick(TColumnIndex column, plat::TShiftState shift) {
  if (OnColumnClick) OnColumnClick(this, column, shift);
}

void TBaseLazyTree::DoColumnDblClick(TColumnIndex column, plat::TShiftState shift) {
  if (OnColumnDblClick) OnColumnDblClick(this, column, shift);
}

plat::TPopupMenu* TBaseLazyTree::DoGetPopupMenu(PLazyNode node, TColumnIndex column, const plat::TPoint& p) {
  // Without a handler no menu is offered for any node.
  if (!OnGetPopupMenu) return nullptr;
  plat::TPopupMenu* menu = nullptr;
  // With no node, the handler is asked once and askParent starts false, so no parents are tried.
  if (!node) {
    bool askParent = false;
    OnGetPopupMenu(this, nullptr, column, p, askParent, menu);
    return menu;
  }
  // Up the parent chain while the handler finds nothing and asks on.
  bool askParent = true;
  // askParent is reset to true before each call, so the walk stops only when the handler clears
  // it, supplies a menu, or the next node is root_, which is never passed to the handler. Example:
  // for a node with two ancestors below root_ and a handler that returns nothing, the handler is
  // asked about the node, its parent and its grandparent, and nullptr is returned.
  for (PLazyNode n = node; n && n != root_ && !menu && askParent; n = n->Parent) {
    askParent = true;
    OnGetPopupMenu(this, n, column, p, askParent, menu);
  }
  return menu;
}

}  // namespace lazytree
