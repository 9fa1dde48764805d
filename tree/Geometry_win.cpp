// TBaseLazyTree: scroll offsets and ranges, the scroll bars, scrolling a node
// into view, the node at a position, the hit test, display rectangles,
// invalidating rows and the position cache. Row positions are never stored:
// they are sums of heights, with TotalHeight skipping whole subtrees and the
// sparse cache bounding the walk in big trees.
#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "tree/BaseLazyTree.h"
#include "tree/Worker_win.h"

namespace lazytree {

namespace {

using TS = TLazyTreeState;

int ImageWidth(HIMAGELIST list) {
  int cx = 0;
  int cy = 0;
  if (!list || !ImageList_GetIconSize(list, &cx, &cy)) return 0;
  return cx;
}

// The fully visible node after `node` in display order, without
// initialising anything (the worker walks with this too).
PLazyNode NextShown(PLazyNode node) {
  if (node->Has(vsExpanded)) {
    for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
      if (child->Has(vsVisible)) return child;
    }
  }
  for (; !node->IsRoot(); node = node->Parent) {
    for (PLazyNode sibling = node->NextSibling; sibling; sibling = sibling->NextSibling) {
      if (sibling->Has(vsVisible)) return sibling;
    }
  }
  return nullptr;
}

PLazyNode FirstShown(PLazyNode root) {
  for (PLazyNode child = root->FirstChild; child; child = child->NextSibling) {
    if (child->Has(vsVisible)) return child;
  }
  return nullptr;
}

}  // namespace

// ---- Layout of a row -------------------------------------------------------

namespace {

// Where the parts of a row start, from the row's left edge: the indentation,
// then margin and check box, then the state and the normal image, then the
// label.
struct TRowLayout {
  int indentation = 0;
  int checkEnd = 0;
  int stateEnd = 0;
  int labelStart = 0;
};

HIMAGELIST ShownCheckImages(TBaseLazyTree& tree, PLazyNode node) {
  return tree.Has(TLTMiscOption::toCheckSupport) ? tree.GetCheckImageList(node) : nullptr;
}

int ImageWidthOf(TBaseLazyTree& tree, PLazyNode node, TLTImageKind kind, TColumnIndex column) {
  bool ghosted = false;
  HIMAGELIST list = kind == TLTImageKind::ikState ? tree.StateImages() : tree.Images();
  const int index = tree.DoGetImageIndex(node, kind, column, ghosted, list);
  return index >= 0 && list ? ImageWidth(list) + 2 : 0;
}

// `askImages` false leaves out what only the owner knows (the images):
// for rows that were not initialised yet.
TRowLayout LayoutOf(TBaseLazyTree& tree, PLazyNode node, TColumnIndex column, bool askImages) {
  TRowLayout layout;
  const bool mainColumn = column == NoColumn || column == tree.Header().MainColumn();
  if (mainColumn) {
    const uint32_t levels = tree.NodeLevel(node) + (tree.Has(TLTPaintOption::toShowRoot) ? 1 : 0);
    layout.indentation = static_cast<int>(levels * tree.Indent());
  }
  layout.checkEnd = layout.indentation + tree.Margin();
  if (mainColumn && node->CheckType != TNodeCheckType::ctNone) {
    if (HIMAGELIST checkImages = ShownCheckImages(tree, node)) layout.checkEnd += ImageWidth(checkImages) + 2;
  }
  layout.stateEnd = layout.checkEnd;
  layout.labelStart = layout.checkEnd;
  if (askImages) {
    layout.stateEnd += ImageWidthOf(tree, node, TLTImageKind::ikState, column);
    layout.labelStart = layout.stateEnd + ImageWidthOf(tree, node, TLTImageKind::ikNormal, column);
  }
  return layout;
}

plat::TCanvas* CanvasOf(TBaseLazyTree& tree) { return tree.HandleAllocated() ? &tree.Canvas() : nullptr; }

// Where content `width` wide starts between `left` and `right` when placed
// by `alignment`.
int AlignedLeft(int left, int right, int width, plat::TAlignment alignment) {
  switch (alignment) {
    case plat::taRightJustify: return right - width;
    case plat::taCenter: return (left + right - width) / 2;
    default: return left;
  }
}

}  // namespace

// ---- Offsets and scroll bars -------------------------------------------------

void TBaseLazyTree::SetOffsetX(int32_t value) { SetOffsets(plat::Point(value, offsetY_)); }

void TBaseLazyTree::SetOffsetY(int32_t value) { SetOffsets(plat::Point(offsetX_, value)); }

bool TBaseLazyTree::SetOffsets(plat::TPoint value, TScrollUpdateOptions options, const RECT* clipRect) {
  // The upper bound 0 wins when the range is smaller than the client area.
  const int64_t x = std::min<int64_t>(std::max<int64_t>(value.X, int64_t{ClientWidth()} - rangeX_), 0);
  const int64_t y = std::min<int64_t>(std::max<int64_t>(value.Y, int64_t{ClientHeight()} - rangeY_), 0);
  if (x == offsetX_ && y == offsetY_) return false;
  const int dx = static_cast<int>(x - offsetX_);
  const int dy = static_cast<int>(y - offsetY_);
  offsetX_ = static_cast<int32_t>(x);
  offsetY_ = static_cast<int32_t>(y);
  effectiveOffsetX_ = -offsetX_;
  if (plat::detail::CurrentApplication()) plat::Application().CancelHint();
  if (HandleAllocated() && updateCount_ == 0) {
    if (options & suoScrollClientArea) ScrollClientArea(dx, dy, clipRect);
    if (options & suoUpdateNCArea) UpdateAfterScroll(dx, dy, options);
  }
  if (HandleAllocated()) {
    POINT cursor{};
    GetCursorPos(&cursor);
    ::ScreenToClient(Handle(), &cursor);
    if (ClientRect().Contains(plat::Point(cursor.x, cursor.y))) HandleHotTrack(cursor.x, cursor.y);
  }
  DoScroll(dx, dy);
  return true;
}

void TBaseLazyTree::ScrollClientArea(int dx, int dy, const RECT* clipRect) {
  HWND window = Handle();
  if (Has(TLTPaintOption::toShowBackground) && dynamic_cast<plat::TBitmap*>(background_->Graphic())) {
    // A tiled picture does not move with the content: children move, and
    // everything is painted again.
    HDWP positions = BeginDeferWindowPos(0);
    for (HWND child = GetWindow(window, GW_CHILD); child && positions; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r{};
      GetWindowRect(child, &r);
      MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&r), 2);
      positions = DeferWindowPos(positions, child, nullptr, r.left + dx, r.top + dy, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (positions) EndDeferWindowPos(positions);
    InvalidateRect(window, nullptr, FALSE);
    return;
  }
  // Child windows (an editor in a cell) move with the content.
  constexpr UINT kScrollFlags = SW_INVALIDATE | SW_SCROLLCHILDREN;
  const int fixedWidth = header_->UseColumns() ? header_->Columns().VisibleFixedWidth() : 0;
  if (dx != 0 && fixedWidth > 0) {
    // Fixed columns stay where they are; only the rest, and what lies in
    // it, moves sideways.
    RECT right = plat::ToRECT(ClientRect());
    right.left = fixedWidth;
    ScrollWindowEx(window, dx, 0, &right, &right, nullptr, nullptr, kScrollFlags);
    if (dy != 0) ScrollWindowEx(window, 0, dy, nullptr, clipRect, nullptr, nullptr, kScrollFlags);
    return;
  }
  // The whole client area scrolls, its pixels only inside the clip rectangle.
  ScrollWindowEx(window, dx, dy, nullptr, clipRect, nullptr, nullptr, kScrollFlags);
}

void TBaseLazyTree::UpdateAfterScroll(int dx, int dy, TScrollUpdateOptions options) {
  const bool repaintBars = (options & suoRepaintScrollBars) != 0;
  if (dx != 0) {
    if ((options & suoRepaintHeader) && header_->Has(TLTHeaderOption::hoVisible)) header_->RepaintHeader();
    if (!HasState(TS::tsSizing) && scrollBarOptions_->HasHorizontal()) UpdateHorizontalScrollBar(repaintBars);
  }
  if (dy != 0 && !HasState(TS::tsSizing) && !HasState(TS::tsThumbTracking)) {
    UpdateVerticalScrollBar(repaintBars);
    // Without columns the horizontal range follows the rows in view.
    if (!header_->UseColumns() && !HasState(TS::tsDrawSelecting)) UpdateHorizontalScrollBar(repaintBars);
  }
}

void TBaseLazyTree::UpdateScrollBars(bool repaint) {
  if (!HandleAllocated()) return;
  UpdateVerticalScrollBar(repaint);
  UpdateHorizontalScrollBar(repaint);
}

namespace {

// Writes one bar: shown (or, with AlwaysVisible, disabled) when the content
// is larger than the page; hidden with all numbers 0 otherwise. Returns the
// position the system accepted.
int WriteScrollBar(TBaseLazyTree& tree, int bar, uint32_t range, int position, int clientSize, bool repaint) {
  HWND window = tree.Handle();
  const bool alwaysVisible = tree.ScrollBarOptions().AlwaysVisible();
  SCROLLINFO info{};
  info.cbSize = sizeof(info);
  info.fMask = SIF_ALL;
  GetScrollInfo(window, bar, &info);
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  const bool show = static_cast<int64_t>(clientSize) < range || alwaysVisible;
  if (show) {
    ShowScrollBar(window, bar, TRUE);
    tree.DoShowScrollBar(bar, true);
    info.nMin = 0;
    info.nMax = static_cast<int>(range);
    info.nPos = position;
    info.nPage = static_cast<UINT>(std::max(clientSize + 1, 0));
    // AlwaysVisible: a page larger than the range disables the bar instead of hiding it.
    if (alwaysVisible) info.fMask |= SIF_DISABLENOSCROLL;
  } else {
    info.nMin = 0;
    info.nMax = 0;
    info.nPos = 0;
    info.nPage = 0;
    repaint = false;
  }
  const int accepted = SetScrollInfo(window, bar, &info, repaint);
  if (!show) {
    ShowScrollBar(window, bar, FALSE);
    tree.DoShowScrollBar(bar, false);
  }
  return accepted;
}

}  // namespace

void TBaseLazyTree::UpdateVerticalScrollBar(bool repaint) {
  if (HasState(TS::tsUpdating)) return;
  if (root_->TotalHeight < defaultNodeHeight_) root_->TotalHeight = defaultNodeHeight_;
  rangeY_ = root_->TotalHeight + bottomSpace_ - root_->NodeHeight;
  if (!HandleAllocated()) {
    SetOffsetY(offsetY_);
    return;
  }
  if (!scrollBarOptions_->HasVertical()) {
    ShowScrollBar(Handle(), SB_VERT, FALSE);
    DoShowScrollBar(SB_VERT, false);
    SetOffsetY(offsetY_);
    return;
  }
  const int position = WriteScrollBar(*this, SB_VERT, rangeY_, -offsetY_, ClientHeight(), repaint);
  // The offset follows whatever position the system accepted.
  SetOffsetY(-position);
}

uint32_t TBaseLazyTree::WidestRowInView() {
  // Only the rows in the client area count, which is why every vertical
  // scroll measures again. They are about to be painted: initialising them
  // here costs nothing more.
  int rowTop = 0;
  const int clientHeight = ClientHeight();
  plat::TCanvas* canvas = CanvasOf(*this);
  uint32_t widest = 0;
  for (PLazyNode node = NodeAtPosition(0, 0, true, &rowTop); node && rowTop < clientHeight; node = NextShown(node)) {
    if (!node->Has(vsInitialized)) InitializeNode(node);
    const int right = LayoutOf(*this, node, NoColumn, true).labelStart + CellContentWidth(node, NoColumn, canvas);
    widest = std::max<uint32_t>(widest, static_cast<uint32_t>(std::max(right, 0)));
    rowTop += node->NodeHeight;
  }
  return widest;
}

void TBaseLazyTree::UpdateHorizontalScrollBar(bool repaint) {
  if (HasState(TS::tsUpdating)) return;
  // With columns the range is their total width.
  rangeX_ = header_->UseColumns() ? static_cast<uint32_t>(std::max(header_->Columns().TotalColumnWidth(), 0))
                                  : WidestRowInView();
  effectiveOffsetX_ = std::max(-offsetX_, 0);
  int32_t newOffset = offsetX_;
  if (HandleAllocated()) {
    if (scrollBarOptions_->HasHorizontal()) {
      effectiveOffsetX_ = WriteScrollBar(*this, SB_HORZ, rangeX_, effectiveOffsetX_, ClientWidth(), repaint);
      newOffset = -effectiveOffsetX_;
    } else {
      ShowScrollBar(Handle(), SB_HORZ, FALSE);
      DoShowScrollBar(SB_HORZ, false);
    }
  }
  SetOffsetX(newOffset);
}

// ---- Scrolling things into view ----------------------------------------------

namespace {

// Expands every collapsed ancestor of a node, the outermost first.
void ExpandAncestors(TBaseLazyTree& tree, PLazyNode node) {
  std::vector<PLazyNode> collapsed;
  for (PLazyNode parent = node->Parent; parent != tree.RootNode(); parent = parent->Parent) {
    if (!parent->Has(vsExpanded)) collapsed.push_back(parent);
  }
  for (auto it = collapsed.rbegin(); it != collapsed.rend(); ++it) {
    if (!(*it)->Has(vsExpanded)) tree.ToggleExpansion(*it);
  }
}

}  // namespace

bool TBaseLazyTree::ScrollNodeIntoView(PLazyNode node, bool center, bool horizontally) {
  if (!node || node == root_) return false;
  ExpandAncestors(*this, node);
  bool scrolled = false;
  if (IsFullyVisible(node)) {
    const TColumnIndex column =
        header_->UseColumns() && header_->IsValidColumn(focusedColumn_) ? focusedColumn_ : NoColumn;
    const plat::TRect r = DisplayRect(node, column, !Has(TLTMiscOption::toGridExtensions));
    const int clientHeight = ClientHeight();
    if (r.Top < 0) {
      SetOffsetY(offsetY_ - r.Top + (center ? clientHeight / 2 : 0));
      scrolled = true;
    } else if (r.Bottom > clientHeight || center) {
      int64_t offset = int64_t{offsetY_} + (center ? clientHeight / 2 : clientHeight) - r.Bottom;
      // A horizontal bar that is due but not there yet will take room from
      // the bottom: leave room for it now.
      const bool barDue = scrollBarOptions_->HasHorizontal() && ClientWidth() < static_cast<int64_t>(rangeX_);
      const bool barThere =
          HandleAllocated() && (GetWindowLongPtrW(Handle(), GWL_STYLE) & WS_HSCROLL) != 0;
      if (!header_->UseColumns() && barDue && !barThere) offset -= GetSystemMetrics(SM_CYHSCROLL);
      SetOffsetY(static_cast<int32_t>(offset));
      scrolled = true;
    }
  }
  if (horizontally && ScrollColumnIntoView(focusedColumn_, center)) scrolled = true;
  return scrolled;
}

bool TBaseLazyTree::ScrollColumnIntoView(TColumnIndex column, bool center) {
  if (!header_->UseColumns() || !header_->IsValidColumn(column)) return false;
  TLazyTreeColumns& columns = header_->Columns();
  const TLazyTreeColumn* target = columns.ColumnByIndex(column);
  const int left = target->Left();
  const int width = target->Width();
  const int fixedWidth = columns.VisibleFixedWidth();
  const int clientWidth = ClientWidth();
  int position = effectiveOffsetX_;
  if (fixedWidth == 0 || center) {
    position = left + width / 2 - fixedWidth / 2 - clientWidth / 2;
  } else if (left - effectiveOffsetX_ + width > clientWidth) {
    position = left + width - clientWidth;
  } else if (left - effectiveOffsetX_ < fixedWidth) {
    position = left - fixedWidth;
  }
  if (position == effectiveOffsetX_) return true;
  SetOffsetX(-position);
  return true;
}

void TBaseLazyTree::ScrollNodeToTop(PLazyNode node) {
  if (!node || node == root_) return;
  ExpandAncestors(*this, node);
  if (IsFullyVisible(node)) SetOffsetY(-NodeTopOf(node));
}

// ---- Positions ----------------------------------------------------------------

int TBaseLazyTree::NodeTopOf(PLazyNode node) {
  // Every visible row above the node: the earlier siblings' whole subtrees
  // and, one level up, the parent's own row, and so on to the root.
  int64_t top = 0;
  for (PLazyNode n = node; n != root_; n = n->Parent) {
    for (PLazyNode sibling = n->PrevSibling; sibling; sibling = sibling->PrevSibling) {
      if (sibling->Has(vsVisible)) top += sibling->TotalHeight;
    }
    if (n->Parent != root_) top += n->Parent->NodeHeight;
  }
  return static_cast<int>(top);
}

PLazyNode TBaseLazyTree::NodeAtPosition(int x, int y, bool relative, int* nodeTop) {
  int64_t target = std::max(y, 0);
  if (relative) target -= offsetY_;
  PLazyNode node = nullptr;
  int64_t top = 0;
  if (HasState(TS::tsUseCache) && !positionCache_.empty()) {
    // The last entry at or above the point.
    auto entry = std::upper_bound(positionCache_.begin(), positionCache_.end(), target,
                                  [](int64_t value, const TCacheEntry& e) { return value < e.AbsoluteTop; });
    if (entry != positionCache_.begin()) --entry;
    node = entry->Node;
    top = entry->AbsoluteTop;
  } else {
    node = FirstShown(root_);
  }
  while (node && node != root_) {
    if (node->Has(vsVisible) && target < top + node->TotalHeight) {
      if (target < top + node->NodeHeight || !node->FirstChild || !node->Has(vsExpanded)) break;
      top += node->NodeHeight;
      node = node->FirstChild;
      continue;
    }
    if (node->Has(vsVisible)) top += node->TotalHeight;
    // The next sibling, climbing to the parents' next siblings.
    while (node != root_ && !node->NextSibling) node = node->Parent;
    node = node == root_ ? nullptr : node->NextSibling;
  }
  if (!node || node == root_) return nullptr;
  if (nodeTop) *nodeTop = static_cast<int>(relative ? top + offsetY_ : top);
  return node;
}

void TBaseLazyTree::HitTest(int x, int y, bool relative, THitTestInfo& info) {
  info = THitTestInfo{};
  const int right = std::max<int64_t>(ClientWidth(), rangeX_);
  if (x < 0) info.HitPositions |= htToLeft;
  if (x > right) info.HitPositions |= htToRight;
  if (y < 0) info.HitPositions |= htAbove;
  if (y > std::max<int64_t>(ClientHeight(), rangeY_)) info.HitPositions |= htBelow;
  if (relative) {
    // Fixed columns do not scroll.
    const int fixedWidth = header_->UseColumns() ? header_->Columns().VisibleFixedWidth() : 0;
    if (x >= fixedWidth) x += effectiveOffsetX_;
    y -= offsetY_;
  }
  if (info.HitPositions) return;

  PLazyNode node = NodeAtPosition(x, y, false);
  info.HitNode = node;
  if (!node) {
    info.HitPositions |= htNowhere;
    return;
  }
  if (!node->Has(vsInitialized)) InitializeNode(node);
  TColumnIndex column = NoColumn;
  int cellRight = right;
  if (header_->UseColumns()) {
    int left = 0;
    column = ColumnAtTreeX(x, left, cellRight);
    if (column != InvalidColumn && Has(TLTAutoOption::toAutoSpanColumns)) {
      // An empty cell belongs to the cell on its left; empty cells on the
      // right widen it.
      TLazyTreeColumns& columns = header_->Columns();
      while (DoGetCellIsEmpty(node, column)) {
        const TColumnIndex previous = columns.PreviousVisibleColumn(column);
        if (previous < 0) break;
        column = previous;
        left -= columns.ColumnByIndex(column)->Width();
      }
      for (TColumnIndex next = columns.NextVisibleColumn(column); next >= 0 && DoGetCellIsEmpty(node, next);
           next = columns.NextVisibleColumn(next)) {
        cellRight += columns.ColumnByIndex(next)->Width();
      }
    }
    x -= left;
    cellRight -= left;
  }
  info.HitColumn = column;
  if (column == InvalidColumn) {
    info.HitPositions |= htNowhere;
    return;
  }
  info.HitPositions |= htOnItem;
  const bool mainColumn = column == NoColumn || column == header_->MainColumn();
  if (!mainColumn && Has(TLTMiscOption::toReportMode)) return;
  info.HitPositions |= HitInCell(node, column, x, cellRight);
}

THitPositions TBaseLazyTree::HitInCell(PLazyNode node, TColumnIndex column, int x, int cellRight) {
  const bool mainColumn = column == NoColumn || column == header_->MainColumn();
  const TRowLayout layout = LayoutOf(*this, node, column, true);
  if (x < layout.indentation) {
    const bool onButton = Has(TLTPaintOption::toShowButtons) && node->Has(vsHasChildren) &&
                          x >= layout.indentation - static_cast<int>(indent_);
    return onButton ? htOnItemButton : htOnItemIndent;
  }
  // Only the main column has a check box; the margin before it is the
  // row's, elsewhere the images and the label take it.
  if (mainColumn && x < layout.checkEnd) {
    return node->CheckType != TNodeCheckType::ctNone && ShownCheckImages(*this, node) ? htOnItemCheckBox : 0;
  }
  const bool hasStateImage = layout.stateEnd > layout.checkEnd;
  const bool hasNormalImage = layout.labelStart > layout.stateEnd;
  if (hasStateImage && x < layout.stateEnd) return htOnStateIcon;
  if (hasNormalImage && x < layout.labelStart) return htOnNormalIcon;
  const int width = CellContentWidth(node, column, CanvasOf(*this));
  const int start = layout.labelStart;
  // Too narrow for the content: the label fills the rest.
  if (cellRight - start < width) return htOnItemLabel;
  const plat::TAlignment alignment = CellAlignment(column);
  const int labelLeft = AlignedLeft(start, cellRight, width, alignment);
  switch (alignment) {
    // The label ends at the cell's right bound.
    case plat::taRightJustify: return x < labelLeft ? htOnItemLeft : htOnItemLabel;
    case plat::taCenter:
      if (x < labelLeft) return htOnItemLeft;
      return x < labelLeft + width ? htOnItemLabel : htOnItemRight;
    // What is left of the label (the margin of a column other than the main
    // one) counts as the label.
    default: return x < labelLeft + width ? htOnItemLabel : htOnItemRight;
  }
}

plat::TAlignment TBaseLazyTree::CellAlignment(TColumnIndex column) {
  const TLazyTreeColumn* c = header_->UseColumns() ? header_->Columns().Column(column) : nullptr;
  return c ? c->Alignment() : alignment_;
}

plat::TRect TBaseLazyTree::DisplayRect(PLazyNode node, TColumnIndex column, bool textOnly, bool unclipped,
                                       bool applyCellContentMargin) {
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  QV_ASSERT_IN(kTreeUnit, node != root_, "Node must not be the hidden root node.");
  if (!node->Has(vsInitialized)) InitializeNode(node);
  if (!node->Has(vsVisible)) return {};
  for (PLazyNode parent = node->Parent; parent != root_; parent = parent->Parent) {
    if (!parent->Has(vsVisible) || !parent->Has(vsExpanded)) return {};
  }
  const int top = NodeTopOf(node);
  plat::TRect r{0, top, static_cast<int32_t>(std::max<int64_t>(ClientWidth(), rangeX_)), top + node->NodeHeight};
  if (column >= 0 && header_->IsValidColumn(column)) {
    int left = 0;
    int right = 0;
    header_->Columns().ColumnBounds(column, left, right);
    r.Left = left;
    r.Right = right - 1;
    r.Offset(0, offsetY_);
  } else {
    r.Offset(-effectiveOffsetX_, offsetY_);
  }
  if (!textOnly) return r;

  r.Left += LayoutOf(*this, node, column, true).labelStart;
  plat::TCanvas* canvas = CanvasOf(*this);
  const int width = CellContentWidth(node, column, canvas);
  if (applyCellContentMargin && canvas && OnBeforeCellPaint) {
    plat::TRect content = r;
    DoBeforeCellPaint(*canvas, node, column, TLTCellPaintMode::cpmGetContentMargin, r, content);
    r = content;
  }
  plat::TAlignment alignment = CellAlignment(column);
  if (unclipped) {
    // Content wider than the room starts where the room does.
    if (r.Width() < width) alignment = plat::taLeftJustify;
    if (canvas) {
      canvas->Font().Assign(&Font());
      const int textHeight = std::min<int>(canvas->TextHeight(u"Wg"), node->NodeHeight);
      // Only after content margins shrank it can the text be taller.
      if (textHeight > r.Height()) {
        const int grow = (textHeight - r.Height() + 1) / 2;
        r.Top -= grow;
        r.Bottom += grow;
      }
    }
  } else if (width >= r.Width()) {
    return r;
  }
  r.Left = AlignedLeft(r.Left, r.Right, width, alignment);
  r.Right = r.Left + width;
  return r;
}

TColumnIndex TBaseLazyTree::ColumnAtTreeX(int x, int& left, int& right) {
  // Tree coordinates: every column at its unscrolled place.
  for (const TLazyTreeColumn* c : header_->Columns().VisibleColumns()) {
    if (x >= c->Left() && x < c->Left() + c->Width()) {
      left = c->Left();
      right = c->Left() + c->Width();
      return c->Index();
    }
  }
  return InvalidColumn;
}

// ---- Invalidation ------------------------------------------------------------

plat::TRect TBaseLazyTree::InvalidateNode(PLazyNode node) {
  if (!node || node == root_ || updateCount_ != 0 || !HandleAllocated()) return {};
  const plat::TRect r = DisplayRect(node, NoColumn, false);
  const RECT rc = plat::ToRECT(r);
  InvalidateRect(Handle(), &rc, FALSE);
  return r;
}

void TBaseLazyTree::InvalidateFromNode(PLazyNode node) {
  if (updateCount_ != 0 || !HandleAllocated()) return;
  if (!node || node == root_) {
    InvalidateRect(Handle(), nullptr, FALSE);
    return;
  }
  if (!node->Has(vsInitialized) || !IsFullyVisible(node)) return;
  const plat::TRect r = DisplayRect(node, NoColumn, false);
  const int clientHeight = ClientHeight();
  if (r.Top >= clientHeight) return;
  // A row scrolled out above still moves everything shown below it.
  const RECT rc{0, std::max(r.Top, 0), ClientWidth(), clientHeight};
  InvalidateRect(Handle(), &rc, FALSE);
}

void TBaseLazyTree::RedrawNodeNow(PLazyNode node) {
  if (!node || node == root_ || !HandleAllocated()) return;
  const RECT rc = plat::ToRECT(DisplayRect(node, NoColumn, false));
  RedrawWindow(Handle(), &rc, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOERASE | RDW_NOCHILDREN);
}

// ---- The position cache --------------------------------------------------------

void TBaseLazyTree::InvalidatePositionCache() {
  DoStateChange({TS::tsValidationNeeded}, {TS::tsUseCache});
}

bool TBaseLazyTree::NeedsCacheValidationWorker() const {
  // Small trees build nothing; a tree without a window cannot hear the
  // worker's reports.
  return !synchronousValidation_ && visibleCount_ > kCacheThreshold && root_ && WorkerExists() &&
         HandleAllocated();
}

void TBaseLazyTree::ValidatePositionCache() {
  StopCacheValidation();
  startIndex_ = 0;
  if (!HasState(TS::tsValidationNeeded)) return;
  if (NeedsCacheValidationWorker()) {
    QueueTreeForValidation(this);
    return;
  }
  // On this thread, with the same state cycle the worker reports.
  DoStateChange({TS::tsValidating}, {TS::tsStopValidation, TS::tsUseCache});
  stopValidation_ = false;
  bool built = false;
  try {
    built = BuildPositionCache();
  } catch (...) {
    DoStateChange({}, {TS::tsValidating});
    throw;
  }
  if (!built) {
    DoStateChange({}, {TS::tsValidating});
    return;
  }
  DoStateChange({TS::tsUseCache}, {TS::tsValidating, TS::tsValidationNeeded});
  if (Has(TLTMiscOption::toVariableNodeHeight) && HandleAllocated()) UpdateScrollBars(true);
}

bool TBaseLazyTree::BuildPositionCache() {
  // Runs on the worker thread: reads links and heights only, and leaves the
  // tree's states to the worker's reports.
  if (startIndex_ == 0) positionCache_.clear();
  if (visibleCount_ <= kCacheThreshold) return false;
  const size_t length = (visibleCount_ + kCacheThreshold - 1) / kCacheThreshold;
  if (startIndex_ > length) startIndex_ = static_cast<uint32_t>(length);
  positionCache_.resize(length);
  size_t index = 0;
  PLazyNode node = nullptr;
  uint64_t top = 0;
  if (startIndex_ > 0) {
    // Resume at the last entry that is still good.
    index = startIndex_ - 1;
    node = positionCache_[index].Node;
    top = positionCache_[index].AbsoluteTop;
  } else {
    node = FirstShown(root_);
  }
  uint32_t walked = 0;
  while (node && index < length) {
    if (stopValidation_) {
      positionCache_.resize(index);
      return false;
    }
    if (walked % kCacheThreshold == 0) positionCache_[index++] = {node, static_cast<uint32_t>(top)};
    top += node->NodeHeight;
    ++walked;
    node = NextShown(node);
  }
  // Fewer rows than counted must not leave empty entries behind.
  positionCache_.resize(index);
  return walked > 1 && !stopValidation_;
}

// ---- Column widths -----------------------------------------------------------

plat::TPoint TBaseLazyTree::ContentMargins(PLazyNode node, TColumnIndex column, TContentMarginKind kind,
                                           plat::TCanvas& canvas) {
  if (!OnBeforeCellPaint) return {};
  const plat::TRect cell = DisplayRect(node, column, true);
  plat::TRect content = cell;
  DoBeforeCellPaint(canvas, node, column, TLTCellPaintMode::cpmGetContentMargin, cell, content);
  const plat::TPoint leading = plat::Point(content.Left - cell.Left, content.Top - cell.Top);
  const plat::TPoint trailing = plat::Point(cell.Right - content.Right, cell.Bottom - content.Bottom);
  switch (kind) {
    case TContentMarginKind::cmkTopLeftOnly: return leading;
    case TContentMarginKind::cmkBottomRightOnly: return trailing;
    case TContentMarginKind::cmkAllSides: break;
  }
  return plat::Point(leading.X + trailing.X, leading.Y + trailing.Y);
}

int TBaseLazyTree::MaxColumnContentWidth(TColumnIndex column, bool onlyRowsOnScreen) {
  onlyRowsOnScreen = DoBeforeGetMaxColumnWidth(column, onlyRowsOnScreen);
  int rowTop = 0;
  PLazyNode node = onlyRowsOnScreen ? NodeAtPosition(0, 0, true, &rowTop) : FirstShown(root_);
  const int clientHeight = ClientHeight();
  plat::TCanvas* canvas = CanvasOf(*this);
  int widest = 0;
  while (node) {
    if (onlyRowsOnScreen && rowTop >= clientHeight) break;
    // The width is what the owner says: ask it about initialised rows.
    if (!node->Has(vsInitialized)) InitializeNode(node);
    int width = LayoutOf(*this, node, column, true).labelStart + CellContentWidth(node, column, canvas);
    if (canvas) width += ContentMargins(node, column, TContentMarginKind::cmkAllSides, *canvas).X;
    widest = std::max(widest, width);
    rowTop += node->NodeHeight;
    node = NextShown(node);
  }
  if (Has(TLTPaintOption::toShowVertGridLines)) ++widest;
  return DoAfterGetMaxColumnWidth(column, widest);
}

int TBaseLazyTree::AvailableColumnWidth(bool withVerticalScrollBar) {
  // The header band is as wide as the client area.
  const int headerWidth = ClientWidth();
  const int columnsWidth = header_->UseColumns() ? header_->Columns().TotalColumnWidth() : 0;
  const bool verticalBar = scrollBarOptions_->HasVertical() && ClientHeight() < static_cast<int64_t>(rangeY_);
  const int barWidth = verticalBar ? GetSystemMetrics(SM_CXVSCROLL) : 0;
  if (headerWidth <= columnsWidth + barWidth) return 0;
  return headerWidth - columnsWidth - (withVerticalScrollBar ? barWidth : 0);
}

// ---- Layout properties -------------------------------------------------------

namespace {

// After a change of what every row looks like.
void RelayoutRows(TBaseLazyTree& tree) {
  if (!tree.CanRepaint()) return;
  tree.UpdateScrollBars(true);
  InvalidateRect(tree.Handle(), nullptr, FALSE);
}

}  // namespace

void TBaseLazyTree::SetIndent(uint32_t value) {
  if (value == indent_) return;
  indent_ = value;
  RelayoutRows(*this);
}

void TBaseLazyTree::SetMargin(int value) {
  if (value == margin_) return;
  margin_ = value;
  RelayoutRows(*this);
}

void TBaseLazyTree::SetTextMargin(int value) {
  if (value == textMargin_) return;
  textMargin_ = value;
  TextMarginChanged();
  if (!IsTreeLoading() && HandleAllocated()) Invalidate();
}

void TBaseLazyTree::SetBottomSpace(uint32_t value) {
  if (value == bottomSpace_) return;
  bottomSpace_ = value;
  if (CanRepaint()) UpdateVerticalScrollBar(true);
  if (CanRepaint()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TBaseLazyTree::SetImages(HIMAGELIST value) {
  if (value == images_) return;
  images_ = value;
  RelayoutRows(*this);
}

void TBaseLazyTree::SetStateImages(HIMAGELIST value) {
  if (value == stateImages_) return;
  stateImages_ = value;
  RelayoutRows(*this);
}

}  // namespace lazytree
