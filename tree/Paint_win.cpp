// The tree's paint: only the rows inside the painted area are visited, each
// composed in one row bitmap (erase, then cell by cell) and copied to the
// target with one blit; what lies below the last row gets the background.
#include <algorithm>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "tree/AlphaBlend.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeColumns.h"
#include "tree/TreeRoutines.h"
#include "tree/TreeUpdateScope.h"

namespace lazytree {

using TS = TLazyTreeState;

// What stays the same for all rows of one PaintTree, and the current row.
struct TBaseLazyTree::TRowPaint {
  // The canvas each finished row and the area below the last row are copied to.
  plat::TCanvas* target = nullptr;
  // The area being painted, in tree coordinates; its width is the width of the row bitmap and of
  // every blit.
  plat::TRect window;
  // Where the top-left corner of `window` lands on `target`.
  plat::TPoint targetPoint;
  // How far this paint is scrolled horizontally: tree x - target x (none in
  // the strip of fixed columns).
  int scrollX = 0;
  // The caller's passes, minus selection and focus rectangle when the options hide them.
  TLTPaintPasses passes;
  // Scratch bitmap for one row, reused for every row; PaintRow resizes it only when the row height
  // changes.
  plat::TBitmap bitmap;
  // True only while a rubber band is pending or being drawn and has a non-zero width and height.
  bool showSelectionRect = false;
  plat::TRect selectionRect;  // rubber band, relative to the current row's top
  // Set only when the option, the background pass and a TBitmap picture all hold;
  // PaintBackgroundPicture relies on the picture being a TBitmap.
  bool useBackground = false;
  // The larger of the client width and rangeX_; it is the width of the row rectangle handed to
  // item events.
  int fullWidth = 0;

  // The row being painted; after the loop it is the last row visited, or null when the window
  // starts below every row.
  PLazyNode node = nullptr;
  int nodeTop = 0;  // tree coordinates
  int rowTargetTop = 0;
  // Rebuilt for each row by PaintRow; its size is the row's indentation level count.
  std::vector<TLTLineType> lineImage;
  int buttonX = 0;
  int buttonY = 0;
  // Vertical centre of buttons and images within the row, from the node alignment rules in
  // PaintRow.
  int vAlign = 0;
  // Parity of the window's left edge and of the row's tree top, so pattern brushes line up across
  // rows and scroll positions.
  plat::TPoint brushOrigin;
};

namespace {

// Always 0 or 1, also for negatives: -3 % 2 is -1, and (-1 + 2) % 2 is 1.
int Parity(int value) { return ((value % 2) + 2) % 2; }

// n / 2 rounded to the nearest integer, halves to even.
int HalfRoundedEven(int n) {
  // q is n / 2 rounded down for either sign: 7 gives 3 and -3 gives -2; an odd q moves up by one,
  // so 7 gives 4, 5 gives 2 and -1 gives 0.
  const int q = n >= 0 ? n / 2 : -((-n + 1) / 2);
  const bool half = n % 2 != 0;
  return half && (q % 2 != 0) ? q + 1 : q;
}

// 0 when there is no list or the size query fails.
int ImageHeight(HIMAGELIST list) {
  int cx = 0;
  int cy = 0;
  return list && ImageList_GetIconSize(list, &cx, &cy) ? cy : 0;
}

// The solid style and colour stay on the canvas brush after the fill.
void FillSolid(plat::TCanvas& canvas, const plat::TRect& r, plat::TColor color) {
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(color);
  canvas.FillRect(r);
}

}  // namespace

// The tree lines of every level down to `node`: one entry per level, the
// last one the node's own.
static std::vector<TLTLineType> LineImageOf(TBaseLazyTree& tree, PLazyNode node) {
  // The walk stops at RootNode, so the root itself never enters the chain.
  std::vector<PLazyNode> chain;  // top-level ancestor first
  for (PLazyNode n = node; n != tree.RootNode(); n = n->Parent) chain.push_back(n);
  std::reverse(chain.begin(), chain.end());
  const bool showRoot = tree.Has(TLTPaintOption::toShowRoot);
  // Example: a grandchild of a top-level node gives a chain of 2, so 1 level without the root
  // level and 2 with it.
  const size_t levels = chain.size() - 1 + (showRoot ? 1 : 0);
  std::vector<TLTLineType> image(levels, TLTLineType::ltNone);
  // Without tree lines every entry stays ltNone; the vector still sets the indentation level
  // count.
  if (!tree.Has(TLTPaintOption::toShowTreeLines) || levels == 0) return image;
  const auto continues = [&tree](PLazyNode n) { return tree.HasVisibleNextSibling(n); };
  // Entry of chain[i]: i - 1 without the root level, i with it.
  const size_t shift = showRoot ? 0 : 1;
  // Without the root level, chain[0], the top-level ancestor, gets no entry.
  for (size_t i = shift; i < chain.size(); ++i) {
    PLazyNode n = chain[i];
    TLTLineType& entry = image[i - shift];
    const bool last = i + 1 == chain.size();
    // Only reached with the root level shown and a top-level node; the first top-level sibling has
    // nothing above it, so no line comes from the top.
    if (i == 0 && last) {
      const bool first = tree.PreviousVisibleSiblingNodeRaw(n) == nullptr;
      const bool more = continues(n);
      entry = first ? (more ? TLTLineType::ltBottomRight : TLTLineType::ltRight)
                    : (more ? TLTLineType::ltTopDownRight : TLTLineType::ltTopRight);
    } else if (last) {
      // The node's own connector, which goes on down only when a visible sibling follows.
      entry = continues(n) ? TLTLineType::ltTopDownRight : TLTLineType::ltTopRight;
    } else {
      // Ancestor levels carry a vertical line only while that ancestor has a later visible
      // sibling.
      entry = continues(n) ? TLTLineType::ltTopDown : TLTLineType::ltNone;
    }
  }
  return image;
}

// A node that is selected or lies below a selected one.
static bool InSelectedBranch(TBaseLazyTree& tree, PLazyNode node) {
  // Only nodes below the root are checked.
  for (PLazyNode n = node; n != tree.RootNode(); n = n->Parent) {
    if (n->Has(vsSelected)) return true;
  }
  return false;
}

// ---- Events ------------------------------------------------------------------

void TBaseLazyTree::DoBeforePaint(plat::TCanvas& canvas) {
  if (OnBeforePaint) OnBeforePaint(this, canvas);
}

void TBaseLazyTree::DoAfterPaint(plat::TCanvas& canvas) {
  if (OnAfterPaint) OnAfterPaint(this, canvas);
}

// True means the handler drew the item itself: PaintRow then skips erase, cells, the after-item
// event and the drop mark, but still draws the rubber band and blits the row.
bool TBaseLazyTree::DoBeforeItemPaint(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect) {
  bool customDraw = false;
  if (OnBeforeItemPaint) OnBeforeItemPaint(this, canvas, node, itemRect, customDraw);
  return customDraw;
}

void TBaseLazyTree::DoAfterItemPaint(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect) {
  if (OnAfterItemPaint) OnAfterItemPaint(this, canvas, node, itemRect);
}

// `color` and `eraseAction` are in/out; EraseRow passes the tree colour and eaDefault and acts on
// what comes back.
void TBaseLazyTree::DoBeforeItemErase(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect,
                                      plat::TColor& color, TItemEraseAction& eraseAction) {
  if (OnBeforeItemErase) OnBeforeItemErase(this, canvas, node, itemRect, color, eraseAction);
}

void TBaseLazyTree::DoAfterItemErase(plat::TCanvas& canvas, PLazyNode node, const plat::TRect& itemRect) {
  if (OnAfterItemErase) OnAfterItemErase(this, canvas, node, itemRect);
}

void TBaseLazyTree::DoBeforeCellPaint(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                      TLTCellPaintMode mode, const plat::TRect& cellRect, plat::TRect& contentRect) {
  if (!OnBeforeCellPaint) return;
  // Asked for margins only, the handler may still draw as for a paint:
  // nothing of that may reach the window.
  HWND quiet = nullptr;
  // Redraw is switched off only when margins are asked for and the window exists and is visible.
  if (mode == TLTCellPaintMode::cpmGetContentMargin && HandleAllocated() && IsWindowVisible(Handle())) {
    quiet = Handle();
    SendMessageW(quiet, WM_SETREDRAW, FALSE, 0);
  }
  // `quiet` is the window only when redraw was switched off above, otherwise null.
  const TRedrawOn redraw(quiet);
  OnBeforeCellPaint(this, canvas, node, column, mode, cellRect, contentRect);
}

void TBaseLazyTree::DoAfterCellPaint(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                     const plat::TRect& cellRect) {
  if (OnAfterCellPaint) OnAfterCellPaint(this, canvas, node, column, cellRect);
}

// True from the handler means it filled the area and PaintBelowNodes does no fill of its own.
bool TBaseLazyTree::DoPaintBackground(plat::TCanvas& canvas, const plat::TRect& r) {
  bool handled = false;
  if (OnPaintBackground) OnPaintBackground(this, canvas, r, handled);
  return handled;
}

// ---- The window paint ------------------------------------------------------------

void TBaseLazyTree::PaintClientArea(plat::TCanvas& canvas) {
  RECT clip{};
  // An empty clip region means nothing on this canvas can change, so no paint is done.
  if (GetClipBox(canvas.Handle(), &clip) == NULLREGION || IsRectEmpty(&clip)) return;
  const plat::TRect client = ClientRect();
  // `part` is in client coordinates; `window` is that part in tree coordinates, shifted by
  // effectiveOffsetX_ only when it scrolls horizontally, and by -offsetY_ vertically, so with
  // offsetY_ at -40 client y 0 is tree y 40.
  const auto paintPart = [&](plat::TRect part, bool scrolled) {
    plat::TRect window = part;
    window.Offset(scrolled ? effectiveOffsetX_ : 0, -offsetY_);
    PaintTree(canvas, window, plat::Point(part.Left, part.Top), kWindowPaintPasses, plat::pfDevice);
  };
  // Total width of the visible fixed columns, 0 without columns.
  const int fixed = header_->UseColumns() ? header_->Columns().VisibleFixedWidth() : 0;
  if (fixed > 0) {
    // Fixed columns stay put while the rest scrolls horizontally.
    paintPart(plat::Rect(0, client.Top, fixed, client.Bottom), false);
    // The scrolling part exists only when the client area is wider than the fixed strip.
    if (client.Width() > fixed) paintPart(plat::Rect(fixed, client.Top, client.Right, client.Bottom), true);
    return;
  }
  // Without fixed columns only the clip box is painted, not the whole client area.
  paintPart(plat::Rect(clip.left, clip.top, clip.right, clip.bottom), true);
}

// ---- PaintTree -------------------------------------------------------------------

void TBaseLazyTree::PaintTree(plat::TCanvas& target, const plat::TRect& window, plat::TPoint targetPoint,
                              TLTPaintPasses passes, plat::TPixelFormat pixelFormat) {
  // A nested PaintTree, for example from an event handler, returns at once and fires no paint
  // events.
  if (HasState(TS::tsPainting)) return;
  DoStateChange({TS::tsPainting});
  // Painting is left however the paint ends.
  struct TLeavePainting {
    TBaseLazyTree& tree;
    ~TLeavePainting() { tree.DoStateChange({}, {TS::tsPainting}); }
  } leave{*this};
  DoBeforePaint(target);
  // An empty window still gets the after-paint event, so the two events always come in pairs.
  if (window.Width() <= 0 || window.Height() <= 0) {
    DoAfterPaint(target);
    return;
  }

  TRowPaint row;
  row.target = &target;
  row.window = window;
  row.targetPoint = targetPoint;
  // Example: window.Left 120 painted at target x 0 gives 120; the fixed strip, window.Left 0 at x
  // 0, gives 0.
  row.scrollX = window.Left - targetPoint.X;
  // Blending needs an alpha channel, so the row bitmap is 32-bit whenever blending may happen;
  // otherwise the caller's pixel format is used.
  const bool blending = HasMMX() && (drawSelectionMode_ == TLTDrawSelectionMode::smBlendedRectangle ||
                                     HasState(TS::tsUseThemes) || Has(TLTPaintOption::toUseBlendedSelection));
  row.bitmap.SetPixelFormat(blending ? plat::pf32bit : pixelFormat);
  // One pixel tall for now; PaintRow sets each row's height.
  row.bitmap.SetSize(window.Width(), 1);
  plat::TCanvas& canvas = row.bitmap.Canvas();
  // Rows are drawn with the same mapping mode as the target, so the blit copies matching units.
  SetMapMode(canvas.Handle(), GetMapMode(target.Handle()));
  // The row canvas stays locked for the whole paint; the guard below unlocks it on every exit.
  canvas.Lock();
  struct TUnlock {
    plat::TCanvas& canvas;
    ~TUnlock() { canvas.Unlock(); }
  } unlock{canvas};

  // Sorted corners keep width and height positive when the band is dragged up or left.
  row.selectionRect = SortRectCorners(newSelRect_);
  row.showSelectionRect = (HasState(TS::tsDrawSelPending) || HasState(TS::tsDrawSelecting)) &&
                          row.selectionRect.Width() > 0 && row.selectionRect.Height() > 0;
  row.fullWidth = std::max<int>(ClientWidth(), static_cast<int>(rangeX_));
  row.useBackground = Has(TLTPaintOption::toShowBackground) && passes.Contains(TLTPaintPass::ppBackground) &&
                      dynamic_cast<plat::TBitmap*>(background_->Graphic()) != nullptr;
  // Selection is dropped always with toAlwaysHideSelection, and only while unfocused with
  // toHideSelection.
  if (Has(TLTPaintOption::toAlwaysHideSelection) || (!Focused() && Has(TLTPaintOption::toHideSelection))) {
    passes.Exclude(TLTPaintPass::ppSelection);
  }
  if (Has(TLTPaintOption::toHideFocusRect)) passes.Exclude(TLTPaintPass::ppFocusRect);
  row.passes = passes;

  int nodeTop = window.Top;
  // nodeTop receives the tree top of the row covering window.Top, which may start above the
  // window.
  PLazyNode node = NodeAtPosition(0, window.Top, false, &nodeTop);
  // With no row there, the area below the rows starts at the window top.
  if (!node) nodeTop = window.Top;
  row.selectionRect.Offset(0, -nodeTop);
  // Example: window.Top 100, row top 90, targetPoint.Y 0 gives -10, so the row's first 10 pixels
  // fall above the target area.
  int targetTop = targetPoint.Y - (window.Top - nodeTop);
  const int targetBottom = targetPoint.Y + window.Height();
  const bool selectedOnly = passes.Contains(TLTPaintPass::ppSelectedOnly);

  while (node) {
    // Nodes are initialized and measured only when they are reached by a paint.
    if (!node->Has(vsInitialized)) InitializeNode(node);
    MeasureNodeHeight(canvas, node);
    const int height = node->NodeHeight;
    row.node = node;
    row.nodeTop = nodeTop;
    row.rowTargetTop = targetTop;
    row.brushOrigin = plat::Point(Parity(window.Left), Parity(nodeTop));
    // Zero-height rows are not painted; with the selected-only pass, rows outside a selected
    // branch are skipped but still advance the position.
    if (height > 0 && (!selectedOnly || InSelectedBranch(*this, node))) PaintRow(row);
    targetTop += height;
    nodeTop += height;
    // Keeps the rubber band relative to the top of the next row, and after the loop to the top of
    // the area below the rows.
    row.selectionRect.Offset(0, -height);
    // The row that reaches the target bottom is the last one painted.
    if (targetTop >= targetBottom) break;
    node = NextVisibleNode(node);
  }

  if (targetTop < targetBottom) {
    // The area keeps tree x but its y runs from 0 to the height still unpainted.
    PaintBelowNodes(row, target, plat::Rect(window.Left, 0, window.Right, targetBottom - targetTop),
                    plat::Point(targetPoint.X, targetTop));
  }
  DoAfterPaint(target);
}

void TBaseLazyTree::PaintRow(TRowPaint& row) {
  PLazyNode node = row.node;
  const int height = node->NodeHeight;
  plat::TBitmap& bitmap = row.bitmap;
  // Width stays the window width; only a change of height resizes.
  if (bitmap.Height() != height) bitmap.SetSize(row.window.Width(), height);
  plat::TCanvas& canvas = bitmap.Canvas();
  const HDC dc = canvas.Handle();
  // Tree x window.Left maps to bitmap column 0, and y 0 is the row top, so cells draw in tree x
  // and row-relative y.
  SetWindowOrgEx(dc, row.window.Left, 0, nullptr);
  SetBrushOrgEx(dc, row.brushOrigin.X, row.brushOrigin.Y, nullptr);

  // Where buttons and images sit vertically.
  const int align = node->Align;
  int vAlign = 0;
  // Example for proportional: height 20, image 16, Align 50 gives MulDiv(4, 50, 100) + 8 = 10.
  switch (nodeAlignment_) {
    case TLTNodeAlignment::naFromBottom:
      vAlign = height - align;
      break;
    case TLTNodeAlignment::naFromTop:
      vAlign = align;
      break;
    case TLTNodeAlignment::naProportional: {
      // Normal images take precedence over state images for the image height.
      const HIMAGELIST list = images_ ? images_ : stateImages_;
      if (list) {
        const int h = ImageHeight(list);
        vAlign = MulDiv(height - h, align, 100) + h / 2;
      } else if (Has(TLTPaintOption::toShowButtons)) {
        const int h = PlusBitmap().Height();
        vAlign = MulDiv(height - h, align, 100) + h / 2;
      } else {
        vAlign = MulDiv(height, align, 100);
      }
      break;
    }
  }
  row.vAlign = vAlign;
  // Centres the plus bitmap on vAlign.
  row.buttonY = vAlign - PlusBitmap().Height() / 2;
  row.lineImage = LineImageOf(*this, node);
  const int levels = static_cast<int>(row.lineImage.size());
  // Example: indent 18, plus bitmap 9 wide, 2 levels gives 18 + HalfRoundedEven(9) = 18 + 4 = 22.
  row.buttonX = (levels - 1) * static_cast<int>(indent_) +
                HalfRoundedEven(static_cast<int>(indent_) - PlusBitmap().Width());

  // Spans fullWidth in tree x, not just the painted window.
  const plat::TRect rowRect = plat::Rect(0, 0, row.fullWidth, height);
  if (!DoBeforeItemPaint(canvas, node, rowRect)) {
    EraseRow(row, rowRect);
    if (header_->UseColumns()) {
      const std::vector<TLazyTreeColumn*> columns = header_->Columns().VisibleColumns();
      // The walk starts at the first visible column and follows NextVisibleColumn until it returns
      // a negative index.
      TColumnIndex next = columns.empty() ? InvalidColumn : columns.front()->Index();
      while (next >= 0) {
        TLazyTreeColumn* column = header_->Columns().Column(next);
        TCellPaintInfo info;
        info.Canvas = &canvas;
        info.Node = node;
        info.Column = next;
        info.Position = column->Position();
        int left = 0;
        int right = 0;
        column->AbsoluteBounds(left, right);
        info.CellRect = plat::Rect(left, 0, right, height);
        // Fetched before the checks below, so that `continue` moves on to the next column.
        next = header_->Columns().NextVisibleColumn(next);
        // The first column starting at or past the window's right edge ends the loop; later
        // columns are not visited.
        if (left >= row.window.Right) break;
        if (row.passes.Contains(TLTPaintPass::ppMainColumnOnly) && info.Column != header_->MainColumn()) continue;
        // Given the next visible column's index; the overlap test below uses the cell rectangle it
        // leaves.
        ExtendCellRect(info, next);
        // Only cells that overlap the painted window horizontally are painted.
        if (info.CellRect.Right > row.window.Left && info.CellRect.Left < row.window.Right) PaintCell(row, info);
      }
    } else {
      // Without columns the whole row is one cell.
      TCellPaintInfo info;
      info.Canvas = &canvas;
      info.Node = node;
      info.CellRect = rowRect;
      PaintCell(row, info);
    }
    DoAfterItemPaint(canvas, node, rowRect);
    if (node == dropTargetNode_ && Has(TLTPaintOption::toShowDropmark) &&
        row.passes.Contains(TLTPaintPass::ppDropMark)) {
      PaintDropMark(canvas, rowRect);
    }
  }
  // The rubber band is drawn over the row even when the handler custom-drew it.
  if (row.showSelectionRect) PaintSelectionRectangle(canvas, row.window.Left, row.selectionRect, rowRect);
  // Source x window.Left is bitmap column 0 through the window origin, so the whole row of window
  // width is copied.
  BitBlt(row.target->Handle(), row.targetPoint.X, row.rowTargetTop, row.window.Width(), height, dc,
         row.window.Left, 0, SRCCOPY);
}

void TBaseLazyTree::EraseRow(TRowPaint& row, const plat::TRect& rowRect) {
  plat::TCanvas& canvas = row.bitmap.Canvas();
  PLazyNode node = row.node;
  // Starts as the tree colour; the handler may replace it for eaColor.
  plat::TColor color = Color();
  TItemEraseAction action = TItemEraseAction::eaDefault;
  DoBeforeItemErase(canvas, node, rowRect, color, action);
  switch (action) {
    case TItemEraseAction::eaColor:
      FillSolid(canvas, rowRect, color);
      break;
    // Nothing is filled here, so the row starts from the bitmap's current pixels unless the
    // handler drew.
    case TItemEraseAction::eaNone:
      break;
    case TItemEraseAction::eaDefault:
      // A background picture wins over the full-row selection fill.
      if (row.useBackground) {
        PaintBackgroundPicture(canvas, rowRect, row.scrollX, row.nodeTop);
      } else if (row.passes.Contains(TLTPaintPass::ppSelection) && Has(TLTSelectionOption::toFullRowSelect) &&
                 node->Has(vsSelected) && !Has(TLTPaintOption::toUseBlendedSelection)) {
        // The corners of the rounded band show the tree colour.
        FillSolid(canvas, rowRect, Color());
        // Popup mode paints with the focused colours even when unfocused.
        const bool focused = Focused() || Has(TLTPaintOption::toPopupMode);
        canvas.Brush().SetColor(colors_->Color(focused ? TLTColors::FocusedSelectionColor
                                                       : TLTColors::UnfocusedSelectionColor));
        canvas.Pen().SetColor(colors_->Color(focused ? TLTColors::FocusedSelectionBorderColor
                                                     : TLTColors::UnfocusedSelectionBorderColor));
        // The bottom pixel is left for the horizontal grid line.
        const int bottom = rowRect.Bottom - (Has(TLTPaintOption::toShowHorzGridLines) ? 1 : 0);
        const int radius = static_cast<int>(selectionCurveRadius_);
        canvas.RoundRect(rowRect.Left, rowRect.Top, rowRect.Right, bottom, radius, radius);
      } else {
        FillSolid(canvas, rowRect, Color());
      }
      break;
  }
  DoAfterItemErase(canvas, node, rowRect);
}

void TBaseLazyTree::PaintCell(TRowPaint& row, TCellPaintInfo& info) {
  plat::TCanvas& canvas = *info.Canvas;
  PLazyNode node = info.Node;
  const bool useColumns = header_->UseColumns();
  TLazyTreeColumn* column = useColumns ? header_->Columns().Column(info.Column) : nullptr;
  // Without columns the cell is left-to-right and uses the tree's alignment.
  info.BidiMode = column ? column->BiDiMode() : TBiDiMode::bdLeftToRight;
  info.Alignment = column ? column->Alignment() : Alignment();
  const bool rightToLeft = info.BidiMode != TBiDiMode::bdLeftToRight;
  // Only bdRightToLeft mirrors alignment, with left and right swapped and centre kept, though
  // every non-LTR mode counts as right-to-left for layout.
  if (info.BidiMode == TBiDiMode::bdRightToLeft && info.Alignment != plat::taCenter) {
    info.Alignment = info.Alignment == plat::taLeftJustify ? plat::taRightJustify : plat::taLeftJustify;
  }
  info.BrushOrigin = row.brushOrigin;
  info.PaintOptions = row.passes;
  // An edited cell loses the selection pass and its content is not painted.
  const bool editing = IsEditing() && node == focusedNode_ && info.Column == focusedColumn_;
  if (editing) info.PaintOptions.Exclude(TLTPaintPass::ppSelection);
  // An edited cell has lost its selection colours above: it keeps its
  // column colour.
  if (!useColumns || (column && column->Has(TLTColumnOption::coParentColor)) ||
      (node->Has(vsSelected) && Has(TLTSelectionOption::toFullRowSelect) &&
       info.PaintOptions.Contains(TLTPaintPass::ppSelection))) {
    info.PaintOptions.Exclude(TLTPaintPass::ppColumnColors);
  }

  info.NodeWidth = CellContentWidth(node, info.Column, &canvas);
  info.ContentRect = info.CellRect;
  // The margin is taken on the leading side only.
  if (rightToLeft) {
    info.ContentRect.Right -= margin_;
  } else {
    info.ContentRect.Left += margin_;
  }
  const bool mainColumn = !useColumns || info.Column == header_->MainColumn();
  // Check images appear only in the main column and only with check support.
  HIMAGELIST checkImages = mainColumn && Has(TLTMiscOption::toCheckSupport) ? GetCheckImageList(node) : nullptr;
  if (checkImages) {
    const int index = GetCheckImageIndex(node);
    if (index >= 0) {
      info.ImageInfo[iiCheck] = TCellImageInfo{index, 0, 0, false, checkImages};
      // PlaceImage reserves the image width plus 2 from the content's leading side, so check,
      // state and normal images line up in that order.
      PlaceImage(info, iiCheck, row.vAlign);
    }
  }
  if (stateImages_) {
    TCellImageInfo& slot = info.ImageInfo[iiState];
    slot.Images = stateImages_;
    slot.Index = DoGetImageIndex(node, TLTImageKind::ikState, info.Column, slot.Ghosted, slot.Images);
    if (slot.Index >= 0 && slot.Images) PlaceImage(info, iiState, row.vAlign);
  }
  if (images_) {
    TCellImageInfo& slot = info.ImageInfo[iiNormal];
    slot.Images = images_;
    const TLTImageKind kind = node->Has(vsSelected) ? TLTImageKind::ikSelected : TLTImageKind::ikNormal;
    slot.Index = DoGetImageIndex(node, kind, info.Column, slot.Ghosted, slot.Images);
    if (slot.Index >= 0 && slot.Images) PlaceImage(info, iiNormal, row.vAlign);
  }
  // Example: 2 levels with indent 18 gives 36.
  const int levels = static_cast<int>(row.lineImage.size());
  const int indentation = levels * static_cast<int>(indent_);
  if (mainColumn) {
    // In the main column content and images shift together by the indentation, right for LTR and
    // left for RTL.
    const int move = rightToLeft ? -indentation : indentation;
    (rightToLeft ? info.ContentRect.Right : info.ContentRect.Left) += move;
    for (TLTImageInfoIndex slot : {iiCheck, iiState, iiNormal}) info.ImageInfo[slot].XPos += move;
  }
  // Clipped to the cell so nothing spills into neighbours; the clip is removed at the end.
  if (useColumns) ClipCanvasToArea(canvas, info.CellRect);

  if (info.PaintOptions.Contains(TLTPaintPass::ppGridLines) && Has(TLTPaintOption::toShowHorzGridLines)) {
    // The grid colour is set on the canvas font before the dotted line is drawn.
    canvas.Font().SetColor(colors_->Color(TLTColors::GridLineColor));
    int left = info.CellRect.Left;
    int right = info.CellRect.Right - 1;
    // Example: with bands, an LTR main cell from 0 with indentation 36 draws its line from 36,
    // leaving the indentation unlined.
    if (mainColumn && lineMode_ == TLTLineMode::lmBands) {
      if (rightToLeft) {
        right = info.CellRect.Right - indentation - 1;
      } else {
        left = info.CellRect.Left + indentation;
      }
    }
    DrawDottedHLine(info, left, right, info.CellRect.Bottom - 1);
    // The last pixel row belongs to the grid line; later painting stays above it.
    --info.CellRect.Bottom;
    --info.ContentRect.Bottom;
  }
  // The last visible column gets no vertical line when the header auto-resizes.
  if (useColumns && info.PaintOptions.Contains(TLTPaintPass::ppGridLines) &&
      Has(TLTPaintOption::toShowVertGridLines) &&
      (!header_->Has(TLTHeaderOption::hoAutoResize) ||
       info.Column != header_->Columns().LastVisibleColumn())) {
    // In right-to-left cells the line is drawn only when the cell is not empty, but the right
    // pixel is reserved either way.
    if (!rightToLeft || !DoGetCellIsEmpty(node, info.Column)) {
      canvas.Font().SetColor(colors_->Color(TLTColors::GridLineColor));
      DrawDottedVLine(info, info.CellRect.Top, info.CellRect.Bottom - 1, info.CellRect.Right - 1);
    }
    --info.CellRect.Right;
    --info.ContentRect.Right;
  }

  // Drawn after the grid lines have shrunk the rectangles.
  PaintCellBackground(info, row.vAlign);

  if (mainColumn) {
    if (Has(TLTPaintOption::toShowTreeLines)) {
      PaintTreeLines(info, row.vAlign, static_cast<int>(indent_), row.lineImage);
    }
    // Buttons need children and are left out when auto-hide is on and all children are hidden.
    if (Has(TLTPaintOption::toShowButtons) && node->Has(vsHasChildren) &&
        !(Has(TLTAutoOption::toAutoHideButtons) && node->Has(vsAllChildrenHidden))) {
      PaintNodeButton(canvas, node, info.Column, info.CellRect, row.buttonX, row.buttonY, info.BidiMode);
    }
    if (info.ImageInfo[iiCheck].Index >= 0) PaintCheckImage(info);
  }
  // State and normal images are painted in any column; check images only in the main column.
  if (info.ImageInfo[iiState].Index >= 0) PaintImage(info, iiState, false);
  if (info.ImageInfo[iiNormal].Index >= 0) PaintImage(info, iiNormal, true);
  if (!editing) PaintCellContent(info);
  DoAfterCellPaint(canvas, node, info.Column, info.CellRect);
  // Clears the cell clip set by ClipCanvasToArea.
  if (useColumns) SelectClipRgn(canvas.Handle(), nullptr);
}

void TBaseLazyTree::PlaceImage(TCellPaintInfo& info, TLTImageInfoIndex slot, int vAlign) {
  TCellImageInfo& image = info.ImageInfo[slot];
  int width = 0;
  int height = 0;
  ImageList_GetIconSize(image.Images, &width, &height);
  if (info.BidiMode != TBiDiMode::bdLeftToRight) {
    // Right-to-left: the image sits at the content's right edge and the content shrinks from the
    // right.
    image.XPos = info.ContentRect.Right - width;
    info.ContentRect.Right -= width + 2;
  } else {
    image.XPos = info.ContentRect.Left;
    // Example: content left 10 and image width 16 give XPos 10 and a new content left of 28.
    info.ContentRect.Left += width + 2;
  }
  // Centres the image on vAlign, offset by the cell top.
  image.YPos = vAlign + info.CellRect.Top - height / 2;
}

// ---- Below the last row ---------------------------------------------------------------

void TBaseLazyTree::PaintBelowNodes(TRowPaint& row, plat::TCanvas& target, const plat::TRect& area,
                                    plat::TPoint targetPoint) {
  plat::TBitmap bitmap;
  // A separate 32-bit bitmap covers the whole area in one blit.
  bitmap.SetPixelFormat(plat::pf32bit);
  bitmap.SetSize(area.Width(), area.Height());
  plat::TCanvas& canvas = bitmap.Canvas();
  const HDC dc = canvas.Handle();
  // Tree x area.Left maps to bitmap column 0; y 0 is the top of the area.
  SetWindowOrgEx(dc, area.Left, 0, nullptr);
  // The tree y where the area begins, the bottom of the last visited row.
  const int areaTop = row.nodeTop + (row.node ? row.node->NodeHeight : 0);
  // Same parity rule as the rows, so pattern brushes continue below them.
  SetBrushOrgEx(dc, Parity(area.Left), Parity(areaTop), nullptr);
  if (!DoPaintBackground(canvas, area)) {
    if (row.useBackground) {
      // Without a visited row the window top is the tree y of the area.
      PaintBackgroundPicture(canvas, area, row.scrollX, row.node ? areaTop : row.window.Top);
    } else if (header_->UseColumns()) {
      // Vertical grid lines continue below the rows only with full vertical grid lines.
      const bool gridLines = Has(TLTPaintOption::toFullVertGridLines) &&
                             Has(TLTPaintOption::toShowVertGridLines) &&
                             row.passes.Contains(TLTPaintPass::ppGridLines);
      int lastRight = 0;
      for (TLazyTreeColumn* column : header_->Columns().VisibleColumns()) {
        int left = 0;
        int right = 0;
        column->AbsoluteBounds(left, right);
        lastRight = std::max(lastRight, right);
        const plat::TRect strip = plat::Rect(left, 0, right, area.Height());
        // Each visible column's strip gets its own colour, or the tree colour when it uses the
        // parent colour.
        FillSolid(canvas, strip, column->Has(TLTColumnOption::coParentColor) ? Color() : column->Color());
        if (gridLines) {
          TCellPaintInfo info;
          info.Canvas = &canvas;
          canvas.Font().SetColor(colors_->Color(TLTColors::GridLineColor));
          DrawDottedVLine(info, 0, area.Height() - 1, right - 1);
        }
      }
      // The space right of the last column gets the tree colour.
      if (lastRight < area.Right) FillSolid(canvas, plat::Rect(lastRight, 0, area.Right, area.Height()), Color());
    } else {
      FillSolid(canvas, area, Color());
    }
  }
  if (row.showSelectionRect) {
    // The rubber band was already shifted by every row height, so it is relative to the top of
    // this area.
    PaintSelectionRectangle(canvas, area.Left, row.selectionRect, plat::Rect(area.Left, 0, area.Right, area.Height()));
  }
  BitBlt(target.Handle(), targetPoint.X, targetPoint.Y, area.Width(), area.Height(), dc, area.Left, 0, SRCCOPY);
}

// The background picture for `r` (coordinates of `canvas`: tree x, and y
// from tree position `windowTop`): tiled over the tree, or once at its offset
// in the client area when it does not scroll; `scrollX` is what this paint
// is scrolled horizontally.
void TBaseLazyTree::PaintBackgroundPicture(plat::TCanvas& canvas, const plat::TRect& r, int scrollX,
                                           int windowTop) {
  // The static_cast relies on the dynamic_cast check that set useBackground.
  auto* picture = static_cast<plat::TBitmap*>(background_->Graphic());
  const int width = picture->Width();
  const int height = picture->Height();
  const HDC dc = canvas.Handle();
  const HDC source = picture->Canvas().Handle();
  // Tree y of r's top, used to align tiles vertically.
  const int top = windowTop + r.Top;  // tree coordinates of r's top
  if (Has(TLTPaintOption::toStaticBackground)) {
    // A static picture is drawn once over the tree colour, not tiled.
    FillSolid(canvas, r, Color());
    // Client position of the picture, in the canvas's coordinates.
    const int x = backgroundOffsetX_ + scrollX;
    // The client y becomes tree y by subtracting offsetY_, and canvas y by subtracting windowTop.
    const int y = backgroundOffsetY_ - offsetY_ - windowTop;
    BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
    return;
  }
  // A zero-sized picture draws nothing and keeps the modulo below from dividing by zero.
  if (width <= 0 || height <= 0) return;
  const auto floorMod = [](int a, int b) { return ((a % b) + b) % b; };
  // The last tile edge on the backgroundOffsetX_ grid at or before r.Left: r.Left 50, offset 10,
  // width 32 gives 50 - 8 = 42.
  const int startX = r.Left - floorMod(r.Left - backgroundOffsetX_, width);
  // Same in tree y: r.Top 0, top 100, offset 0, height 32 gives 0 - 4 = -4.
  const int startY = r.Top - floorMod(top - backgroundOffsetY_, height);
  // The saved state restores the clip afterwards, so tiles overflowing `r` are cut and later
  // drawing is not clipped.
  const int clipState = SaveDC(dc);
  IntersectClipRect(dc, r.Left, r.Top, r.Right, r.Bottom);
  for (int y = startY; y < r.Bottom; y += height) {
    for (int x = startX; x < r.Right; x += width) BitBlt(dc, x, y, width, height, source, 0, 0, SRCCOPY);
  }
  RestoreDC(dc, clipState);
}

void TBaseLazyTree::ClipCanvasToArea(plat::TCanvas& canvas, const plat::TRect& clipRect, HRGN visibleRegion) {
  const HDC dc = canvas.Handle();
  POINT corners[2] = {{clipRect.Left, clipRect.Top}, {clipRect.Right, clipRect.Bottom}};
  // Clip regions are in device units, so the window origin set by PaintRow is applied: cell
  // 150..250 with window.Left 120 becomes 30..130.
  LPtoDP(dc, corners, 2);
  plat::UniqueHrgn region(CreateRectRgn(corners[0].x, corners[0].y, corners[1].x, corners[1].y));
  // The cell rectangle is narrowed further to `visibleRegion` when one is given.
  if (visibleRegion) CombineRgn(region.get(), region.get(), visibleRegion, RGN_AND);
  // SelectClipRgn keeps a copy of the region, so the owning handle may delete it on return.
  SelectClipRgn(dc, region.get());
}

}  // namespace lazytree
