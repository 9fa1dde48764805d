// The string tree: cell texts from the owner, the cached width of each node's
// main-column text, the options class and the stored properties. Painting
// and the texts of hints and editors are in StringTreePaint_win.cpp.
#include "tree/StringTree.h"

#include <cstring>

#include "platform/core/Assert.h"
#include "platform/text/CodePage.h"
#include "tree/TreeColumns.h"

namespace lazytree {

// ---- Options -------------------------------------------------------------------

void TCustomStringTreeOptions::SetStringOptions(TLTStringOptions value) {
  if (value == string_) return;
  const bool staticChanged =
      value.Contains(TLTStringOption::toShowStaticText) != string_.Contains(TLTStringOption::toShowStaticText);
  string_ = value;
  TBaseLazyTree* tree = Owner();
  if (staticChanged && tree && !tree->IsTreeLoading() && tree->HandleAllocated()) tree->Invalidate();
}

void TCustomStringTreeOptions::AssignTo(plat::TPersistent* dest) const {
  if (auto* options = dynamic_cast<TCustomStringTreeOptions*>(dest)) options->SetStringOptions(string_);
  TCustomLazyTreeOptions::AssignTo(dest);
}

// ---- Font hook -------------------------------------------------------------------

TCanvasFontHook::TCanvasFontHook(plat::TFont& font, bool& changed) : font_(font), previous_(font.OnChange) {
  font_.OnChange = [&changed, previous = previous_](plat::TPersistent* sender) {
    changed = true;
    if (previous) previous(sender);
  };
}

TCanvasFontHook::~TCanvasFontHook() { font_.OnChange = std::move(previous_); }

// ---- Construction -----------------------------------------------------------------

// A memory DC to measure on while the tree has no window: asking the tree's
// own canvas would create the window.
class TCustomLazyStringTree::TMeasureCanvas : public plat::TCanvas {
 public:
  TMeasureCanvas() : dc_(CreateCompatibleDC(nullptr)) { SetHandle(dc_); }
  ~TMeasureCanvas() override {
    SetHandle(nullptr);
    if (dc_) DeleteDC(dc_);
  }
  TMeasureCanvas(const TMeasureCanvas&) = delete;
  TMeasureCanvas& operator=(const TMeasureCanvas&) = delete;

 private:
  HDC dc_;
};

TCustomLazyStringTree::TCustomLazyStringTree(plat::TComponent* owner) : TBaseLazyTree(owner) {
  ReplaceTreeOptions(std::make_unique<TCustomStringTreeOptions>(this));
  // Before any node exists: the slot is part of every node's allocation.
  textWidthSlot_ = ReserveInternalData(sizeof(int32_t));
}

TCustomLazyStringTree::~TCustomLazyStringTree() {
  // The worker may still be building this tree's position cache through its
  // virtual operations: it must be done before this part of the object goes.
  StopCacheValidation();
}

TLazyStringTree::TLazyStringTree(plat::TComponent* owner) : TCustomLazyStringTree(owner) {
  ReplaceTreeOptions(std::make_unique<TStringTreeOptions>(this));
}

plat::TCanvas& TCustomLazyStringTree::MeasureCanvas() {
  if (HandleAllocated()) return Canvas();
  if (!measureCanvas_) measureCanvas_ = std::make_unique<TMeasureCanvas>();
  return *measureCanvas_;
}

// ---- Properties --------------------------------------------------------------------

void TCustomLazyStringTree::SetDefaultText(const std::u16string& value) {
  if (value == defaultText_) return;
  defaultText_ = value;
  // Cells without OnGetText show the default text: their widths are stale.
  ResetAllTextWidths();
  if (!IsTreeLoading() && HandleAllocated()) Invalidate();
}

void TCustomLazyStringTree::TextMarginChanged() { ResetAllTextWidths(); }

void TCustomLazyStringTree::ReadWideDefaultText(const std::string& ansiValue) {
  SetDefaultText(plat::AnsiToWide(ansiValue));
}

void TCustomLazyStringTree::ReadLegacyStringOptions(const std::vector<std::string>* elements) {
  if (!elements) return;
  TLTStringOptions options;
  for (const std::string& name : *elements) {
    if (name == "soSaveCaptions") options.Include(TLTStringOption::toSaveCaptions);
    if (name == "soShowStaticText") options.Include(TLTStringOption::toShowStaticText);
  }
  StringTreeOptions().SetStringOptions(options);
}

// ---- Texts ---------------------------------------------------------------------------

std::u16string TCustomLazyStringTree::GetNodeText(PLazyNode node, TColumnIndex column) {
  // GetNodeText must not be given a null node; the root node is never initialised here.
  QV_ASSERT_IN(kTreeUnit, node != nullptr, "Node must not be nil.");
  if (node != RootNode() && !node->Has(vsInitialized)) InitializeNode(node);
  // The text starts as the default text and OnGetText may overwrite it, so without a handler every
  // cell reads as defaultText_.
  std::u16string text = defaultText_;
  QueryText(node, column, TVSTTextType::ttNormal, text);
  return text;
}

void TCustomLazyStringTree::SetNodeText(PLazyNode node, TColumnIndex column, const std::u16string& text) {
  // Committing goes through OnNewText; InvalidateNode then also clears the node's cached width and
  // its vsHeightMeasured flag.
  CommitText(node, column, text);
  InvalidateNode(node);
}

void TCustomLazyStringTree::QueryText(PLazyNode node, TColumnIndex column, TVSTTextType textType,
                                      std::u16string& text) {
  // Without an OnGetText handler the caller's text is left as it was.
  if (OnGetText) OnGetText(this, node, column, textType, text);
}

void TCustomLazyStringTree::CommitText(PLazyNode node, TColumnIndex column, const std::u16string& text) {
  if (OnNewText) OnNewText(this, node, column, text);
  // The range is taken from the cached widths: the old text's must go first.
  SetCachedTextWidth(node, 0);
  UpdateHorizontalScrollBar(false);
}

void TCustomLazyStringTree::PrepareTextPaint(PLazyNode node, plat::TCanvas& canvas, TColumnIndex column,
                                             TVSTTextType textType) {
  // OnPaintText may change the canvas font, so measuring calls it too; that way widths match what
  // painting will use.
  if (OnPaintText) OnPaintText(this, canvas, node, column, textType);
}

// ---- Measuring ------------------------------------------------------------------------

int TCustomLazyStringTree::CachedTextWidth(PLazyNode node) const {
  // A null node and the root have no cached width and report 0.
  if (!node || node == RootNode()) return 0;
  int32_t width = 0;
  // The width sits at textWidthSlot_ bytes into the node's allocation, and memcpy reads it without
  // relying on that offset being aligned for int32_t.
  std::memcpy(&width, reinterpret_cast<const char*>(node) + textWidthSlot_, sizeof width);
  return width;
}

void TCustomLazyStringTree::SetCachedTextWidth(PLazyNode node, int width) {
  // The root's slot is never written, so the cache stays 0 for it.
  if (!node || node == RootNode()) return;
  const int32_t value = width;
  std::memcpy(reinterpret_cast<char*>(node) + textWidthSlot_, &value, sizeof value);
}

void TCustomLazyStringTree::ResetAllTextWidths() {
  // Each node reached by FirstNodeRaw/NextNodeRaw goes back to 0, which CellContentWidth takes as
  // "not measured".
  for (PLazyNode node = FirstNodeRaw(); node; node = NextNodeRaw(node)) SetCachedTextWidth(node, 0);
}

int TCustomLazyStringTree::RawTextWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                        const std::u16string& text) {
  // Measures with whatever font the canvas holds at that moment; node and column are not used
  // here.
  return canvas.TextWidth(text);
}

int TCustomLazyStringTree::MeasureTextWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                            const std::u16string& text) {
  // Example: with a margin of 4 and a text 50 pixels wide the result is 8 + 50 = 58; empty text
  // gives just 8 and leaves the canvas font alone.
  int width = 2 * TextMargin();
  if (!text.empty()) {
    // The tree font is put back first so that font changes made for an earlier cell by OnPaintText
    // do not carry over.
    canvas.Font().Assign(&Font());
    PrepareTextPaint(node, canvas, column, TVSTTextType::ttNormal);
    width += RawTextWidth(canvas, node, column, text);
  }
  return width;
}

int TCustomLazyStringTree::CellContentWidth(PLazyNode node, TColumnIndex column, plat::TCanvas* canvas) {
  if (!node || node == RootNode()) return 0;
  // A multiline cell in a real column reports the column's width without measuring; an unknown
  // column gives 0.
  if (column >= 0 && node->Has(vsMultiline)) {
    const TLazyTreeColumn* c = Header().Columns().Column(column);
    return c ? c->Width() : 0;
  }
  plat::TCanvas& target = canvas ? *canvas : MeasureCanvas();
  // Only the main column has a cache slot, so every other column is measured again on each call.
  if (column != Header().MainColumn()) return MeasureTextWidth(target, node, column, GetNodeText(node, column));
  int width = CachedTextWidth(node);
  // Zero means "not measured", so a real width of 0 (empty text with zero margin) is measured
  // again every time.
  if (width == 0) {
    width = MeasureTextWidth(target, node, column, GetNodeText(node, column));
    SetCachedTextWidth(node, width);
  }
  return width;
}

int TCustomLazyStringTree::TextHeightForWidth(plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                                              std::u16string s) {
  // An empty s means "use the node's own text", so this cannot measure an explicitly empty string.
  if (s.empty()) s = GetNodeText(node, column);
  const TLazyTreeColumn* c = Header().Columns().Column(column);
  const bool rightToLeft = c && c->BiDiMode() != TBiDiMode::bdLeftToRight;
  TCellPaintInfo info;
  info.Canvas = &canvas;
  info.Node = node;
  info.Column = column;
  // The height starts at 0 because DT_CALCRECT grows the rectangle to fit; without a column the
  // client width is used.
  info.CellRect = plat::Rect(0, 0, c ? c->Width() : ClientWidth(), 0);
  if (c) {
    TColumnIndex next = Header().Columns().NextVisibleColumn(column);
    // Spanning can widen the rectangle into empty neighbouring columns, so wrapping uses the
    // combined width.
    ExtendCellRect(info, next);
  }
  // DT_CALCRECT makes TextRect only measure, DT_WORDBREAK wraps at the width, and DT_NOPREFIX
  // keeps '&' as a literal character.
  uint32_t format = DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX;
  if (rightToLeft) format |= DT_RIGHT | DT_RTLREADING;
  // Only the right edge is kept. Example: a 100-pixel column spanning into an empty 50-pixel one
  // wraps at 150.
  plat::TRect r = plat::Rect(0, 0, info.CellRect.Right, 0);
  canvas.TextRect(r, s, format);
  return r.Height();
}

// ---- Invalidation ----------------------------------------------------------------------

plat::TRect TCustomLazyStringTree::InvalidateNode(PLazyNode node) {
  if (node && node != RootNode()) {
    // Both the cached width and the measured height are dropped, so the next layout measures this
    // node again.
    SetCachedTextWidth(node, 0);
    node->Exclude(vsHeightMeasured);
  }
  return TBaseLazyTree::InvalidateNode(node);
}

void TCustomLazyStringTree::DoInitNode(PLazyNode parent, PLazyNode node, TLazyNodeInitStates& initStates) {
  // Initialisation runs again on re-initialisation: the text may differ now.
  SetCachedTextWidth(node, 0);
  TBaseLazyTree::DoInitNode(parent, node, initStates);
}

// The cache holds only the main column's width, so after a change of main column every entry is
// stale.
void TCustomLazyStringTree::MainColumnChanged() { ResetAllTextWidths(); }

void TCustomLazyStringTree::TakeFontMetrics(HFONT font) {
  HDC dc = CreateCompatibleDC(nullptr);
  // If no DC can be made, textHeight_ and ellipsisWidth_ keep their old values.
  if (!dc) return;
  // A null font handle means the stock system font is measured.
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
  TEXTMETRICW metric{};
  GetTextMetricsW(dc, &metric);
  textHeight_ = metric.tmHeight;
  SIZE size{};
  GetTextExtentPoint32W(dc, L"...", 3, &size);
  ellipsisWidth_ = size.cx;
  // The previous object is selected back before DeleteDC, so the DC is deleted without the font
  // still selected in it.
  SelectObject(dc, old);
  DeleteDC(dc);
}

void TCustomLazyStringTree::WndProc(plat::TMessage& message) {
  // The base class handles the message first; for WM_SETFONT the metrics and widths are then
  // refreshed from the font passed in WParam.
  TBaseLazyTree::WndProc(message);
  if (message.Msg == WM_SETFONT) {
    TakeFontMetrics(reinterpret_cast<HFONT>(message.WParam));
    ResetAllTextWidths();
  }
}

// ---- Cells -----------------------------------------------------------------------------

bool TCustomLazyStringTree::DoGetCellIsEmpty(PLazyNode node, TColumnIndex column) {
  // Reading the text can initialise the node; an empty text leaves the decision to the base class.
  if (!GetNodeText(node, column).empty()) return false;
  return TBaseLazyTree::DoGetCellIsEmpty(node, column);
}

void TCustomLazyStringTree::ExtendCellRect(TCellPaintInfo& info, TColumnIndex& nextColumn) {
  // Spanning happens only with toAutoSpanColumns set and columns in use; otherwise nextColumn is
  // left untouched.
  if (!Has(TLTAutoOption::toAutoSpanColumns) || !Header().UseColumns()) return;
  const TLazyTreeColumns& columns = Header().Columns();
  const TLazyTreeColumn* own = columns.Column(info.Column);
  // Cells in right-to-left columns never span.
  if (!own || own->BiDiMode() != TBiDiMode::bdLeftToRight) return;
  TColumnIndex next = columns.NextVisibleColumn(info.Column);
  while (next >= 0) {
    const TLazyTreeColumn* c = columns.Column(next);
    // Spanning stops at the first right-to-left column or the first non-empty cell.
    if (c->BiDiMode() != TBiDiMode::bdLeftToRight || !DoGetCellIsEmpty(info.Node, next)) break;
    info.CellRect.Right += c->Width();
    next = columns.NextVisibleColumn(next);
  }
  // This is the first column not absorbed, or negative when the visible columns ran out.
  nextColumn = next;
}

}  // namespace lazytree
