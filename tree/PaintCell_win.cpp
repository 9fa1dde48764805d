// The per-cell drawing operations of the tree's paint: cell background,
// selection and focus, dotted lines, tree lines, buttons, images, the drop
// mark and the rubber band.
#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include <algorithm>
#include <array>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/ImageList.h"
#include "tree/AlphaBlend.h"
#include "tree/BaseLazyTree.h"
#include "tree/TreeColumns.h"

namespace lazytree {

namespace {

// Blends `color` into the part of `r` (logical coordinates) that lies inside
// the 32-bit bitmap selected into `dc`.
void BlendRect(HDC dc, plat::TRect r, plat::TColor color, int alpha) {
  // Subtracting the window origin turns logical coordinates into bitmap pixels. Clipping to the
  // bitmap then keeps the blend inside it. With origin (100,0), a span from 90 to 150 becomes -10
  // to 50 and is clipped to 0 to 50.
  POINT origin{};
  GetWindowOrgEx(dc, &origin);
  r.Offset(-origin.x, -origin.y);
  BITMAP info{};
  GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(info), &info);
  RECT area{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, static_cast<int32_t>(info.bmWidth)),
            std::min(r.Bottom, static_cast<int32_t>(info.bmHeight))};
  // Nothing is blended when the clipped area is empty.
  if (area.left >= area.right || area.top >= area.bottom) return;
  AlphaBlend(nullptr, dc, area, POINT{0, 0}, TBlendMode::ColorFill, alpha, plat::ColorToRGB(color));
}

// A focus rectangle that shows in any colour: white text, black background.
void DrawFocusFrame(HDC dc, const plat::TRect& r) {
  // The previous text and background colours are saved and put back afterwards. This leaves the
  // canvas as the caller set it.
  const COLORREF text = SetTextColor(dc, RGB(255, 255, 255));
  const COLORREF back = SetBkColor(dc, RGB(0, 0, 0));
  const RECT area{r.Left, r.Top, r.Right, r.Bottom};
  DrawFocusRect(dc, &area);
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

// Every mode other than left-to-right counts as right-to-left.
bool IsRightToLeft(TBiDiMode mode) { return mode != TBiDiMode::bdLeftToRight; }

// The image of the shared utility list drawn over a themed push button.
constexpr int kThemedButtonOverlay = 4;

// A theme part and state of the button class, as passed to the theme's Draw.
struct TThemePart {
  int part;
  int state;
};

// The button-class theme part of a check image index: 1-8 radio buttons,
// 9-20 check boxes, 21-24 push buttons, each in its part's state order.
TThemePart ThemePartOfCheckImage(int index) {
  // The state is the index counted within its group. Index 5 is radio state 5, 12 is check box
  // state 4 and 22 is push button state 2. PaintThemedCheckImage keeps the index within 1 to 24.
  if (index <= 8) return {BP_RADIOBUTTON, index};
  if (index <= 20) return {BP_CHECKBOX, index - 8};
  return {BP_PUSHBUTTON, index - 20};
}

}  // namespace

// ---- Background, selection and focus ---------------------------------------------

void TBaseLazyTree::PaintCellBackground(TCellPaintInfo& info, int vAlign) {
  // The column colour is filled first and the before-cell-paint event follows. What the handler
  // paints therefore lies over the column colour and under the selection.
  plat::TCanvas& canvas = *info.Canvas;
  PLazyNode node = info.Node;
  if (info.PaintOptions.Contains(TLTPaintPass::ppColumnColors)) {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(header_->Columns().Column(info.Column)->Color());
    canvas.FillRect(info.CellRect);
  }
  DoBeforeCellPaint(canvas, node, info.Column, TLTCellPaintMode::cpmPaint, info.CellRect, info.ContentRect);
  (void)vAlign;

  const bool fullRow = Has(TLTSelectionOption::toFullRowSelect);
  // Selection and focus belong to the focused column unless the whole row is selected.
  if (info.Column != focusedColumn_ && !fullRow) return;
  const bool gridExtensions = Has(TLTMiscOption::toGridExtensions);
  plat::TRect inner = info.ContentRect;
  // The highlight is narrowed to the node's width on the side its alignment puts the content. With
  // 100 pixels of content, a width of 60 and centring, it spans from 20 to 80.
  if (!gridExtensions && info.NodeWidth < inner.Width()) {
    switch (info.Alignment) {
      case plat::taLeftJustify:
        inner.Right = inner.Left + info.NodeWidth;
        break;
      case plat::taRightJustify:
        inner.Left = inner.Right - info.NodeWidth;
        break;
      case plat::taCenter:
        inner.Left += (inner.Width() - info.NodeWidth) / 2;
        inner.Right = inner.Left + info.NodeWidth;
        break;
    }
  }
  // In popup mode the tree paints as if focused.
  const bool treeFocused = Focused() || Has(TLTPaintOption::toPopupMode);
  if (info.PaintOptions.Contains(TLTPaintPass::ppSelection)) {
    bool fill = false;
    TLTColors::Index brush = TLTColors::FocusedSelectionColor;
    TLTColors::Index pen = TLTColors::FocusedSelectionBorderColor;
    // The drop target is highlighted only when dropping onto it or when it is selected. The drop
    // mark shows the above and below modes.
    if (node == dropTargetNode_) {
      if (dropMode_ == TDropMode::dmOnNode || node->Has(vsSelected)) {
        fill = true;
        brush = TLTColors::DropTargetColor;
        pen = TLTColors::DropTargetBorderColor;
      }
    } else if (node->Has(vsSelected)) {
      fill = true;
      if (!treeFocused) {
        brush = TLTColors::UnfocusedSelectionColor;
        pen = TLTColors::UnfocusedSelectionBorderColor;
      }
    }
    if (fill) {
      // Grid extensions and full-row selection fill the whole cell, not just the node's width.
      if (gridExtensions || fullRow) inner = info.CellRect;
      if (inner.Width() > 0 && inner.Height() > 0) {
        // The blended fill needs MMX and the blended selection option; otherwise a rounded
        // rectangle is drawn.
        if (HasMMX() && Has(TLTPaintOption::toUseBlendedSelection)) {
          BlendRect(canvas.Handle(), inner, colors_->Color(brush), selectionBlendFactor_);
        } else {
          canvas.Brush().SetStyle(plat::bsSolid);
          canvas.Brush().SetColor(colors_->Color(brush));
          canvas.Pen().SetColor(colors_->Color(pen));
          const int radius = static_cast<int>(selectionCurveRadius_);
          canvas.RoundRect(inner.Left, inner.Top, inner.Right, inner.Bottom, radius, radius);
        }
      }
    }
  }
  // The focus frame is drawn only for the focused node in the focused column while the tree paints
  // as focused.
  if (info.PaintOptions.Contains(TLTPaintPass::ppFocusRect) && node == focusedNode_ &&
      info.Column == focusedColumn_ && treeFocused) {
    DrawFocusFrame(canvas.Handle(), gridExtensions ? info.CellRect : inner);
  }
}

// ---- The per-cell operations ----------------------------------------------------------

void TBaseLazyTree::PaintDropMark(plat::TCanvas& canvas, const plat::TRect& r) {
  // Only the above and below drop modes have a mark.
  if (dropMode_ != TDropMode::dmAbove && dropMode_ != TDropMode::dmBelow) return;
  const int l = r.Left;
  const int t = r.Top;
  const int rr = r.Right;
  const int b = r.Bottom;
  // Both shapes span the width inset by 2 pixels, with a thinner middle between two taller ends.
  // One sits on the top edge and the other is mirrored onto the bottom edge.
  const std::array<plat::TPoint, 6> above{plat::Point(l + 2, t),     plat::Point(rr - 2, t),
                                          plat::Point(rr - 2, t + 6), plat::Point(rr - 6, t + 2),
                                          plat::Point(l + 6, t + 2), plat::Point(l + 2, t + 6)};
  const std::array<plat::TPoint, 6> below{plat::Point(l + 2, b - 1),  plat::Point(rr - 2, b - 1),
                                          plat::Point(rr - 2, b - 8), plat::Point(rr - 7, b - 3),
                                          plat::Point(l + 7, b - 3),  plat::Point(l + 2, b - 8)};
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.Brush().SetColor(colors_->Color(TLTColors::DropMarkColor));
  // The pen is cleared so the polygon has no outline, then set back to solid for later drawing.
  canvas.Pen().SetStyle(plat::psClear);
  canvas.Polygon(dropMode_ == TDropMode::dmAbove ? above : below);
  canvas.Pen().SetStyle(plat::psSolid);
}

// A negative index or a missing list draws nothing. The themed image is tried first unless the
// kind is custom, and a failed themed draw falls back to the list.
void TBaseLazyTree::PaintCheckImage(TCellPaintInfo& info) {
  const TCellImageInfo& image = info.ImageInfo[iiCheck];
  if (image.Index < 0 || !image.Images) return;
  if (HasState(TLazyTreeState::tsUseThemes) && checkImageKind_ != TCheckImageKind::ckCustom &&
      PaintThemedCheckImage(info)) {
    return;
  }
  // The tree's lists are plain handles, without a blend colour of their own.
  COLORREF foreground = CLR_NONE;
  // A selected, non-ghosted check image gets the selection colour, focused or not, as its
  // foreground.
  if (info.Node->Has(vsSelected) && !image.Ghosted) {
    const bool focused = Focused() || Has(TLTPaintOption::toPopupMode);
    foreground = plat::ColorToRGB(
        colors_->Color(focused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor));
  }
  ImageList_DrawEx(image.Images, image.Index, info.Canvas->Handle(), image.XPos, image.YPos, 0, 0,
                   ImageList_GetBkColor(image.Images), foreground, ILD_TRANSPARENT);
}

bool TBaseLazyTree::PaintThemedCheckImage(const TCellPaintInfo& info) {
  const TCellImageInfo& image = info.ImageInfo[iiCheck];
  // Only indices 1 to 24 have a theme part; any other index falls back to the image list.
  if (image.Index < 1 || image.Index > 24) return false;
  const TThemePart part = ThemePartOfCheckImage(image.Index);
  const HDC dc = info.Canvas->Handle();
  // A 17 by 16 rectangle, starting one pixel left of the image position.
  const RECT r{image.XPos - 1, image.YPos, image.XPos - 1 + 17, image.YPos + 16};
  if (!theme_.Draw(HandleAllocated() ? Handle() : nullptr, TThemeClass::Button, dc, part.part, part.state, r)) {
    return false;
  }
  // The push button's look comes from an image of the shared utility list drawn over the themed
  // button.
  if (part.part == BP_PUSHBUTTON) {
    ImageList_Draw(SharedImageList(TSharedImageList::Utilities), kThemedButtonOverlay, dc, image.XPos - 1, image.YPos,
                   ILD_TRANSPARENT);
  }
  return true;
}

void TBaseLazyTree::PaintImage(TCellPaintInfo& info, TLTImageInfoIndex slot, bool doOverlay) {
  TCellImageInfo& image = info.ImageInfo[slot];
  PLazyNode node = info.Node;
  const bool cut = node->Has(vsInClipboard) && HasState(TLazyTreeState::tsCutPending);
  const bool treeFocused = Focused() || Has(TLTPaintOption::toPopupMode);
  const bool paintFocused = Focused() || Has(TLTPaintOption::toGhostedIfUnfocused);
  const bool selected = node->Has(vsSelected);

  // The overlay slot is reset on every call, so a previous cell's overlay is never drawn again.
  TCellImageInfo& overlay = info.ImageInfo[iiOverlay];
  overlay = TCellImageInfo{};
  if (doOverlay) {
    overlay.Images = image.Images;
    overlay.Index = DoGetImageIndex(node, TLTImageKind::ikOverlay, info.Column, overlay.Ghosted, overlay.Images);
    overlay.XPos = image.XPos;
    overlay.YPos = image.YPos;
  }

  // The blend colour is the tree background by default. Selected, cut or ghosted images take the
  // selection colour, and a selected image that is not ghosted uses the list's default colour.
  COLORREF blend = plat::ColorToRGB(Color());
  if (selected || cut || image.Ghosted) {
    blend = plat::ColorToRGB(
        colors_->Color(treeFocused ? TLTColors::FocusedSelectionColor : TLTColors::UnfocusedSelectionColor));
  }
  if (selected && !image.Ghosted) blend = CLR_DEFAULT;

  const bool enabled = !node->Has(vsDisabled) && Enabled();
  // Saturation greys only with common controls 6; older ones draw the image
  // as if enabled, so the embossed grey look stands in there.
  const bool embossed = !enabled && !HasCommonControls6();
  UINT style = ILD_TRANSPARENT;
  // The list's overlay mask holds at most 15 overlays; later ones (and all
  // of them when embossed) are drawn on top as images of their own.
  const bool maskOverlay =
      !embossed && overlay.Index >= 0 && overlay.Index <= 14 && overlay.Images == image.Images;
  // Halved blending applies when the tree is focused or the ghosted-if-unfocused option is set. It
  // is used for ghosted or cut images, and for selected ones when the selection is not drawn over
  // the whole row or cell.
  if (paintFocused && Has(TLTPaintOption::toUseBlendedImages) &&
      (image.Ghosted ||
       (selected && !Has(TLTSelectionOption::toFullRowSelect) && !Has(TLTMiscOption::toGridExtensions)) || cut)) {
    style |= ILD_BLEND50;
  }
  const auto draw = [&](HIMAGELIST list, int index, UINT flags) {
    if (embossed) {
      plat::DrawImageDisabled(list, index, info.Canvas->Handle(), image.XPos, image.YPos);
      return;
    }
    IMAGELISTDRAWPARAMS params{};
    params.cbSize = sizeof(params);
    params.himl = list;
    params.i = index;
    params.hdcDst = info.Canvas->Handle();
    params.x = image.XPos;
    params.y = image.YPos;
    params.rgbBk = CLR_NONE;
    params.rgbFg = blend;
    params.fStyle = flags;
    // A disabled node or tree is drawn saturated.
    params.fState = enabled ? ILS_NORMAL : ILS_SATURATE;
    ImageList_DrawIndirect(&params);
  };
  draw(image.Images, image.Index, style | (maskOverlay ? INDEXTOOVERLAYMASK(overlay.Index + 1) : 0));
  // This draws an overlay that could not go through the mask.
  if (overlay.Index >= 0 && !maskOverlay && overlay.Images) draw(overlay.Images, overlay.Index, style);
}

void TBaseLazyTree::PaintNodeButton(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                    const plat::TRect& cellRect, int buttonX, int buttonY, TBiDiMode bidiMode) {
  // Expanded nodes show the minus bitmap, and all others show the plus bitmap.
  plat::TBitmap& bitmap = node->Has(vsExpanded) ? MinusBitmap() : PlusBitmap();
  const int width = bitmap.Width();
  // In right-to-left cells the offset counts from the right edge. With Right 200, an offset of 4
  // and a 9-pixel bitmap, x is 187.
  const int x = IsRightToLeft(bidiMode) ? cellRect.Right - buttonX - width : cellRect.Left + buttonX;
  // Fuchsia pixels of the bitmap are left out.
  GdiTransparentBlt(canvas.Handle(), x, cellRect.Top + buttonY, width, bitmap.Height(), bitmap.Canvas().Handle(), 0,
                    0, width, bitmap.Height(), plat::ColorToRGB(plat::clFuchsia));
  (void)column;
}

void TBaseLazyTree::PaintTreeLines(const TCellPaintInfo& info, int vAlign, int indentSize,
                                   const std::vector<TLTLineType>& lineImage) {
  const bool bands = lineMode_ == TLTLineMode::lmBands;
  // Bands are drawn only in the grid-lines pass.
  if (bands && !info.PaintOptions.Contains(TLTPaintPass::ppGridLines)) return;
  std::vector<TLTLineType> types = lineImage;
  const int levels = static_cast<int>(types.size());
  const int top = info.CellRect.Top;
  // The last pixel row the lines reach. Bands take the whole node height,
  // so that they close on the row's last pixel row, where the horizontal grid
  // line of the content lies, and their edges join the next row's.
  int last = info.CellRect.Bottom - 1;
  // Bands are worked out from the deepest level up. A node with visible children turns every level
  // into a left line. Otherwise a level with a horizontal branch closes at the bottom, and the
  // rest follow the level below. For [ltNone, ltTopRight] both levels close. For [ltTopDown,
  // ltTopDownRight] level 0 stays a left line.
  if (bands) {
    last = info.CellRect.Top + info.Node->NodeHeight - 1;
    PLazyNode node = info.Node;
    const bool openChildren = node->Has(vsExpanded) && node->Has(vsHasChildren) &&
                              !node->Has(vsAllChildrenHidden) && node->ChildCount > 0;
    for (int i = levels - 1; i >= 0; --i) {
      using LT = TLTLineType;
      if (openChildren) {
        types[i] = LT::ltLeft;
        continue;
      }
      const LT original = lineImage[i];
      if (original == LT::ltBottomRight || original == LT::ltTopDownRight || original == LT::ltRight ||
          original == LT::ltTopRight) {
        types[i] = LT::ltLeftBottom;
      } else {
        // Beyond the deepest level counts as no line.
        const LT below = i + 1 < levels ? lineImage[i + 1] : LT::ltNone;
        const LT belowBand = i + 1 < levels ? types[i + 1] : LT::ltLeftBottom;
        types[i] = below == LT::ltNone || below == LT::ltTopRight ? belowBand : LT::ltLeft;
      }
    }
  }
  info.Canvas->Font().SetColor(colors_->Color(bands ? TLTColors::GridLineColor : TLTColors::TreeLineColor));
  const bool rtl = IsRightToLeft(info.BidiMode);
  const int ym = top + vAlign;
  for (int i = 0; i < levels; ++i) {
    // Level i covers indentSize pixels counted from the cell's left edge, or from its right edge
    // in right-to-left cells. With an indent of 18 and a left edge of 0, level 2 spans 36 to 54
    // with its middle at 45.
    const int x = rtl ? info.CellRect.Right - (i + 1) * indentSize : info.CellRect.Left + i * indentSize;
    const int xm = x + indentSize / 2;
    const int xo = rtl ? x : x + indentSize;  // the end toward the content
    const int xLeft = rtl ? x + indentSize : x;
    switch (types[i]) {
      case TLTLineType::ltNone:
        break;
      case TLTLineType::ltBottomRight:
        DrawDottedVLine(info, ym, last, xm);
        DrawDottedHLine(info, xm, xo, ym);
        break;
      case TLTLineType::ltTopDown:
        DrawDottedVLine(info, top, last, xm);
        break;
      case TLTLineType::ltTopDownRight:
        DrawDottedVLine(info, top, last, xm);
        DrawDottedHLine(info, xm, xo, ym);
        break;
      case TLTLineType::ltRight:
        DrawDottedHLine(info, xm, xo, ym);
        break;
      case TLTLineType::ltTopRight:
        DrawDottedVLine(info, top, ym, xm);
        DrawDottedHLine(info, xm, xo, ym);
        break;
      case TLTLineType::ltLeft:
        DrawDottedVLine(info, top, last, xLeft);
        break;
      case TLTLineType::ltLeftBottom:
        DrawDottedVLine(info, top, last, xLeft);
        DrawDottedHLine(info, x, x + indentSize, last);
        break;
    }
  }
}

// A rectangle that misses the target area draws nothing.
void TBaseLazyTree::PaintSelectionRectangle(plat::TCanvas& canvas, int windowLeft, const plat::TRect& selectionRect,
                                            const plat::TRect& targetRect) {
  plat::TRect r = selectionRect;
  if (r.Right <= targetRect.Left || r.Left >= targetRect.Right || r.Bottom <= targetRect.Top ||
      r.Top >= targetRect.Bottom) {
    return;
  }
  const HDC dc = canvas.Handle();
  // The blend needs MMX, the blended mode or themes, and a 32-bit bitmap with accessible bits in
  // the canvas. Otherwise a focus frame is drawn.
  const bool blended = HasMMX() && (drawSelectionMode_ == TLTDrawSelectionMode::smBlendedRectangle ||
                                    HasState(TLazyTreeState::tsUseThemes));
  BITMAP bitmap{};
  const bool is32 = GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(bitmap), &bitmap) != 0 &&
                    bitmap.bmBitsPixel == 32 && bitmap.bmBits != nullptr;
  // The clip keeps the frame inside the target area, and the saved state removes that clip
  // afterwards.
  const int state = SaveDC(dc);
  IntersectClipRect(dc, targetRect.Left, targetRect.Top, targetRect.Right, targetRect.Bottom);
  if (blended && is32) {
    plat::TRect inner = r;
    inner.Left = std::max(inner.Left, targetRect.Left);
    inner.Right = std::min(inner.Right, targetRect.Right);
    inner.Top = std::max(inner.Top, targetRect.Top);
    inner.Bottom = std::min(inner.Bottom, targetRect.Bottom);
    BlendRect(dc, inner, colors_->Color(TLTColors::SelectionRectangleBlendColor), selectionBlendFactor_);
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(colors_->Color(TLTColors::SelectionRectangleBorderColor));
    canvas.FrameRect(r);
  } else {
    DrawFocusFrame(dc, r);
  }
  RestoreDC(dc, state);
  (void)windowLeft;
}

// The endpoints may come in either order, and both are drawn. Left 10 and right 5 fill pixels 5 to
// 10.
void TBaseLazyTree::DrawDottedHLine(const TCellPaintInfo& info, int left, int right, int top) {
  const HDC dc = info.Canvas->Handle();
  const RECT r{std::min(left, right), top, std::max(left, right) + 1, top + 1};
  // While the line brush fills, the text colour is the font colour and the background is the tree
  // colour. Both are restored afterwards.
  const COLORREF text = SetTextColor(dc, plat::ColorToRGB(info.Canvas->Font().Color()));
  const COLORREF back = SetBkColor(dc, plat::ColorToRGB(Color()));
  FillRect(dc, &r, LineBrush());
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

// Like DrawDottedHLine but vertical. Top 20 and bottom 15 fill rows 15 to 20, and the same colours
// are set around the fill and restored after.
void TBaseLazyTree::DrawDottedVLine(const TCellPaintInfo& info, int top, int bottom, int left) {
  const HDC dc = info.Canvas->Handle();
  const RECT r{left, std::min(top, bottom), left + 1, std::max(top, bottom) + 1};
  const COLORREF text = SetTextColor(dc, plat::ColorToRGB(info.Canvas->Font().Color()));
  const COLORREF back = SetBkColor(dc, plat::ColorToRGB(Color()));
  FillRect(dc, &r, LineBrush());
  SetTextColor(dc, text);
  SetBkColor(dc, back);
}

}  // namespace lazytree
