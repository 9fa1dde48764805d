// The string tree's text painting (normal and static texts, shortening with
// an ellipsis) and the texts and fonts it reports to hints and editors.
#include <windows.h>

#include "platform/gdi/Color.h"
#include "platform/gdi/WinGeometry.h"
#include "tree/SharedResources_win.h"
#include "tree/StringTree.h"
#include "tree/TreeColumns.h"
#include "tree/TreeText_win.h"

namespace lazytree {

namespace {

using TT = TVSTTextType;

// Maps an alignment to its DrawText flag; anything other than right or centre gives DT_LEFT.
uint32_t AlignmentFlag(plat::TAlignment alignment) {
  switch (alignment) {
    case plat::taRightJustify: return DT_RIGHT;
    case plat::taCenter: return DT_CENTER;
    default: return DT_LEFT;
  }
}

}  // namespace

// ---- Painting ---------------------------------------------------------------------------

void TCustomLazyStringTree::PaintCellContent(TCellPaintInfo& info) {
  plat::TCanvas& canvas = *info.Canvas;
  // A font change by OnPaintText must be noticed: the cell is then measured
  // again in that font.
  TCanvasFontHook hook(canvas.Font(), fontChanged_);
  // An empty normal text is not drawn, but the static text may still be.
  const std::u16string text = GetNodeText(info.Node, info.Column);
  if (!text.empty()) PaintNormalText(info, text);
  // The tree's alignment, not the column's, decides (a centred text leaves
  // no known place for the static text).
  if (Alignment() != plat::taCenter && !info.Node->Has(vsMultiline) && Has(TLTStringOption::toShowStaticText)) {
    std::u16string staticText;
    // The static text is queried starting from an empty string.
    QueryText(info.Node, info.Column, TT::ttStatic, staticText);
    if (!staticText.empty()) PaintStaticText(info, staticText);
  }
}

// The drop target is highlighted in dmOnNode drop mode or when selected; any other node only when
// selected and the tree is focused or in popup mode.
bool TCustomLazyStringTree::WantsHighlightText(PLazyNode node) const {
  if (node == DropTargetNode()) return DropMode() == TDropMode::dmOnNode || node->Has(vsSelected);
  return node->Has(vsSelected) && (Focused() || Has(TLTPaintOption::toPopupMode));
}

void TCustomLazyStringTree::SetBackgroundMode(plat::TCanvas& canvas) {
  HDC dc = canvas.Handle();
  // ETO_OPAQUE, set by a handler, fills the text's box in the brush colour; otherwise the cell
  // shows through.
  if (canvas.TextFlags() & ETO_OPAQUE) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, static_cast<COLORREF>(plat::ColorToRGB(canvas.Brush().Color())));
  } else {
    SetBkMode(dc, TRANSPARENT);
  }
}

// Font decisions come in a fixed order: tree font, hot underline and colour, highlight colour,
// then PrepareTextPaint, where OnPaintText may override them, and last the disabled colour, which
// overrides all. `text` is a copy because it may be shortened.
void TCustomLazyStringTree::PaintNormalText(TCellPaintInfo& info, std::u16string text) {
  plat::TCanvas& canvas = *info.Canvas;
  PLazyNode node = info.Node;
  canvas.Font().Assign(&Font());
  if (Has(TLTPaintOption::toHotTrack) && node == HotNode()) {
    canvas.Font().SetStyle(canvas.Font().Style() | plat::fsUnderline);
    canvas.Font().SetColor(Colors().Color(TLTColors::HotColor));
  }
  if (info.PaintOptions.Contains(TLTPaintPass::ppSelection) &&
      (info.Column == FocusedColumn() || Has(TLTSelectionOption::toFullRowSelect)) && WantsHighlightText(node)) {
    canvas.Font().SetColor(plat::clHighlightText);
  }

  plat::TRect r = info.ContentRect;
  r.Left += TextMargin();
  r.Right -= TextMargin();
  // Cleared so ETO_OPAQUE holds only if the handler sets it for this cell.
  canvas.SetTextFlags(0);
  const bool disabled = node->Has(vsDisabled) || !Enabled();
  const uint32_t rtl = info.BidiMode != TBiDiMode::bdLeftToRight ? DT_RTLREADING : 0;
  uint32_t format = 0;
  if (node->Has(vsMultiline)) {
    PrepareTextPaint(node, canvas, info.Column, TT::ttNormal);
    if (disabled) canvas.Font().SetColor(Colors().Color(TLTColors::DisabledColor));
    // A multi-line text wraps at word breaks from the top of the rectangle instead of being
    // shortened here.
    format = AlignmentFlag(info.Alignment) | DT_NOPREFIX | DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS | rtl;
  } else {
    // Cleared before PrepareTextPaint so it tells whether this cell's handler changed the font.
    fontChanged_ = false;
    int ellipsisWidth = ellipsisWidth_;
    PrepareTextPaint(node, canvas, info.Column, TT::ttNormal);
    if (fontChanged_) {
      // Measured again in the handler's font, for this cell only.
      ellipsisWidth = 0;
      // The width cached in the tree font no longer holds; it is measured again with both text
      // margins.
      info.NodeWidth = 2 * TextMargin() + canvas.TextWidth(text);
    }
    if (disabled) canvas.Font().SetColor(Colors().Color(TLTColors::DisabledColor));
    format = DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE | rtl;
    // A tree without columns is never shortened.
    if (info.Column < 0) {
      format |= AlignmentFlag(info.Alignment);
    } else if (info.NodeWidth - 2 * TextMargin() > r.Width()) {
      text = ShortenText(canvas, node, info.Column, text, r.Width(), ellipsisWidth);
      // A shortened text fills the cell: centring it would hide where it was cut.
      if (info.Alignment == plat::taRightJustify) format |= DT_RIGHT;
    } else {
      format |= AlignmentFlag(info.Alignment);
    }
  }
  SetBackgroundMode(canvas);
  DrawCellText(info, text, format, r);
}

// Draws the static text after the normal text: highlight colour only with full-row selection, font
// from OnPaintText for ttStatic, and no alignment flag.
void TCustomLazyStringTree::PaintStaticText(TCellPaintInfo& info, const std::u16string& text) {
  plat::TCanvas& canvas = *info.Canvas;
  PLazyNode node = info.Node;
  canvas.Font().Assign(&Font());
  if (Has(TLTSelectionOption::toFullRowSelect) && WantsHighlightText(node)) {
    canvas.Font().SetColor(plat::clHighlightText);
  }
  canvas.SetTextFlags(0);
  PrepareTextPaint(node, canvas, info.Column, TT::ttStatic);
  if (node->Has(vsDisabled) || !Enabled()) canvas.Font().SetColor(Colors().Color(TLTColors::DisabledColor));
  plat::TRect r = info.ContentRect;
  // Behind the normal text.
  if (info.Alignment == plat::taRightJustify) {
    // Right-aligned, the static text ends TextMargin before the normal text's box.
    r.Right -= info.NodeWidth + TextMargin();
  } else {
    // Left-aligned, it starts NodeWidth + TextMargin in: content left 44, NodeWidth 60 and
    // TextMargin 4 give 108.
    r.Left += info.NodeWidth + TextMargin();
  }
  SetBackgroundMode(canvas);
  DrawCellText(info, text, DT_NOPREFIX | DT_VCENTER | DT_SINGLELINE, r);
}

void TCustomLazyStringTree::DrawCellText(TCellPaintInfo& info, const std::u16string& text, uint32_t format,
                                         plat::TRect r) {
  plat::TCanvas& canvas = *info.Canvas;
  // Selects the canvas font into the DC first, so the text is drawn in the font prepared above.
  canvas.SelectFontIntoDc();
  HDC dc = canvas.Handle();
  RECT rc = plat::ToRECT(r);
  // DrawTextW where IsWinNT holds; otherwise DrawTextFallback.
  if (IsWinNT()) {
    DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &rc, format);
  } else {
    DrawTextFallback(dc, text.c_str(), static_cast<int>(text.size()), false, format, rc);
  }
}

std::u16string TCustomLazyStringTree::ShortenText(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                                  const std::u16string& s, int width, int ellipsisWidth) {
  // The handler's result is used only when it sets done; otherwise it is dropped and the built-in
  // rule applies.
  if (OnShortenString) {
    std::u16string result;
    bool done = false;
    OnShortenString(this, canvas, node, column, s, width, result, done);
    if (done) return result;
  }
  canvas.SelectFontIntoDc();
  // An ellipsisWidth of 0 makes ShortenWithEllipsis measure the ellipsis itself.
  return ShortenWithEllipsis(canvas.Handle(), s, width, ellipsisWidth);
}

// ---- Hints and editors --------------------------------------------------------------------

std::u16string TCustomLazyStringTree::NodeHintText(PLazyNode node, TColumnIndex column,
                                                   TLTTooltipLineBreakStyle& style) {
  // Starts from the tree's Hint and the default line-break style; OnGetHint may change both.
  std::u16string text = Hint();
  style = TLTTooltipLineBreakStyle::hlbDefault;
  if (OnGetHint) OnGetHint(this, node, column, style, text);
  return text;
}

std::u16string TCustomLazyStringTree::NodeTooltipText(PLazyNode node, TColumnIndex column,
                                                      TLTTooltipLineBreakStyle& style) {
  std::u16string text = Hint();
  style = TLTTooltipLineBreakStyle::hlbDefault;
  if (OnGetHint) {
    OnGetHint(this, node, column, style, text);
  } else if (node) {
    // Without a handler a node's tooltip is its cell text; a null node keeps the tree's Hint.
    text = GetNodeText(node, column);
  }
  return text;
}

void TCustomLazyStringTree::PrepareHintFont(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column) {
  // Gives a hint canvas the font the cell would paint in; a null node leaves the canvas as it is.
  if (node) PrepareTextPaint(node, canvas, column, TT::ttNormal);
}

void TCustomLazyStringTree::EditorTextInfo(PLazyNode node, TColumnIndex column, plat::TFont& font, plat::TRect& r,
                                           std::u16string& text) {
  // All outputs are reset first, so a null node returns an empty rectangle, empty text and the
  // tree font.
  r = {};
  text.clear();
  font.Assign(&Font());
  if (!node) return;
  plat::TCanvas& canvas = MeasureCanvas();
  canvas.Font().Assign(&font);
  // The tree font's text height, unless OnPaintText picks another font.
  int height = textHeight_;
  fontChanged_ = false;
  {
    TCanvasFontHook hook(canvas.Font(), fontChanged_);
    PrepareTextPaint(node, canvas, column, TT::ttNormal);
    if (fontChanged_) {
      // The handler's font is reported and measured for its own height.
      font.Assign(&canvas.Font());
      canvas.SelectFontIntoDc();
      TEXTMETRICW metric{};
      GetTextMetricsW(canvas.Handle(), &metric);
      height = metric.tmHeight;
    }
  }
  text = GetNodeText(node, column);
  // Nodes that are not multi-line ask DisplayRect for a single-line rectangle.
  r = DisplayRect(node, column, true, !node->Has(vsMultiline));
  // The horizontal grid line is not part of the text's row.
  if (Has(TLTPaintOption::toShowHorzGridLines)) --r.Bottom;
  // Grows or shrinks the rectangle evenly to the font height: height 30 in an 18-pixel rectangle
  // grows it by 6 each way; height 16 gives -1, shrinking it by one at each end. Division rounds
  // toward zero, so an odd difference is one pixel short.
  const int grow = (height - r.Height()) / 2;
  r.Top -= grow;
  r.Bottom += grow;
}

}  // namespace lazytree
