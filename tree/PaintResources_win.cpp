// What the tree keeps for painting: the expand-button bitmaps for each style
// and fill mode, the dotted-line pattern brush, and the painting properties
// whose writers rebuild them or repaint.
#include <windows.h>

#include <uxtheme.h>
#include <vssym32.h>

#include <array>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

constexpr int kButtonSize = 9;

// A fresh 9 x 9 bitmap filled with the transparent colour.
std::unique_ptr<plat::TBitmap> NewButtonBitmap() {
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(plat::pf32bit);
  bitmap->SetSize(kButtonSize, kButtonSize);
  bitmap->SetTransparentColor(plat::clFuchsia);
  plat::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(plat::clFuchsia);
  canvas.FillRect(plat::Rect(0, 0, kButtonSize, kButtonSize));
  return bitmap;
}

void DrawTriangle(plat::TBitmap& bitmap, bool plus) {
  plat::TCanvas& canvas = bitmap.Canvas();
  canvas.Pen().SetColor(plat::clBlack);
  canvas.Brush().SetColor(plat::clBlack);
  if (plus) {
    const std::array<plat::TPoint, 3> right{plat::Point(2, 0), plat::Point(6, 4), plat::Point(2, 8)};
    canvas.Polygon(right);
  } else {
    const std::array<plat::TPoint, 3> down{plat::Point(0, 2), plat::Point(8, 2), plat::Point(4, 6)};
    canvas.Polygon(down);
  }
}

void DrawRectangleButton(plat::TBitmap& bitmap, bool plus, plat::TColor fill, bool transparent,
                         plat::TColor frame, plat::TColor stroke) {
  plat::TCanvas& canvas = bitmap.Canvas();
  canvas.Brush().SetColor(transparent ? plat::clFuchsia : fill);
  canvas.Pen().SetColor(frame);
  canvas.Rectangle(0, 0, kButtonSize, kButtonSize);
  canvas.Pen().SetColor(stroke);
  const int middle = kButtonSize / 2;
  canvas.MoveTo(2, middle);
  canvas.LineTo(kButtonSize - 2, middle);
  if (plus) {
    canvas.MoveTo(middle, 2);
    canvas.LineTo(middle, kButtonSize - 2);
  }
}

}  // namespace

// Each call replaces both bitmaps with fresh ones. The triangle style takes precedence over any
// fill mode. The shaded mode loads both bitmaps from resources, and every other mode draws framed
// rectangles. When themes are in use, the themed glyphs are drawn last, over whatever was
// prepared.
void TBaseLazyTree::PrepareButtonBitmaps() {
  plusBitmap_ = NewButtonBitmap();
  minusBitmap_ = NewButtonBitmap();
  if (buttonStyle_ == TLTButtonStyle::bsTriangle) {
    DrawTriangle(*plusBitmap_, true);
    DrawTriangle(*minusBitmap_, false);
  } else if (buttonFillMode_ == TLTButtonFillMode::fmShaded) {
    const HINSTANCE module = TreeModule();
    plusBitmap_->LoadFromResourceName(module, "LT_XPBUTTONPLUS");
    minusBitmap_->LoadFromResourceName(module, "LT_XPBUTTONMINUS");
    plusBitmap_->SetTransparentColor(plat::clFuchsia);
    minusBitmap_->SetTransparentColor(plat::clFuchsia);
  } else {
    // fmWindowColor fills with the system window colour and the other modes with the tree's
    // colour. For fmTransparent, DrawRectangleButton ignores this fill and uses fuchsia, the
    // bitmap's transparent colour.
    const plat::TColor fill = buttonFillMode_ == TLTButtonFillMode::fmWindowColor ? plat::clWindow : Color();
    const bool transparent = buttonFillMode_ == TLTButtonFillMode::fmTransparent;
    // The frame takes the tree-line colour and the plus and minus strokes take the font colour, so
    // a change to either one needs a rebuild. The test's frame-corner and stroke probes check
    // exactly these colours.
    const plat::TColor frame = colors_->Color(TLTColors::TreeLineColor);
    const plat::TColor stroke = Font().Color();
    DrawRectangleButton(*plusBitmap_, true, fill, transparent, frame, stroke);
    DrawRectangleButton(*minusBitmap_, false, fill, transparent, frame, stroke);
  }
  // Comes after the bitmaps are prepared, so the themed glyph is drawn onto bitmaps that already
  // hold a plain button.
  if (HasState(TLazyTreeState::tsUseThemes)) DrawThemedButtons();
}

// Without a theme to draw them the bitmaps stay as they are.
void TBaseLazyTree::DrawThemedButtons() {
  // Before the window exists, nullptr is passed as the window to theme_.Draw.
  const HWND window = HandleAllocated() ? Handle() : nullptr;
  const RECT r{0, 0, kButtonSize, kButtonSize};
  theme_.Draw(window, TThemeClass::TreeView, plusBitmap_->Canvas().Handle(), TVP_GLYPH, GLPS_CLOSED, r);
  theme_.Draw(window, TThemeClass::TreeView, minusBitmap_->Canvas().Handle(), TVP_GLYPH, GLPS_OPENED, r);
}

// Built lazily: the first call, or the first call after the bitmaps were reset while the tree was
// loading, prepares both bitmaps at once.
plat::TBitmap& TBaseLazyTree::PlusBitmap() {
  if (!plusBitmap_) PrepareButtonBitmaps();
  return *plusBitmap_;
}

plat::TBitmap& TBaseLazyTree::MinusBitmap() {
  if (!minusBitmap_) PrepareButtonBitmaps();
  return *minusBitmap_;
}

// Builds an 8 x 8 monochrome pattern. lsSolid keeps all bits at zero. Every other style starts
// from rows that alternate between 0x55 and 0xAA, each row the bitwise complement of the row
// before, so the set bits shift by one pixel on each row.
void TBaseLazyTree::PrepareLineBrush() {
  std::array<uint8_t, 8> bits{};
  if (lineStyle_ != TLTLineStyle::lsSolid) {
    for (size_t row = 0; row < bits.size(); ++row) bits[row] = row % 2 == 0 ? 0x55 : 0xAA;
  }
  // The handler receives the alternating pattern as its starting value, so a handler that changes
  // nothing leaves the custom style looking like the dotted one.
  if (lineStyle_ == TLTLineStyle::lsCustomStyle) DoGetLineStyle(bits);
  // Monochrome rows are word aligned.
  std::array<uint16_t, 8> rows{};
  // Each pattern byte goes into the low byte of a 16-bit row. On little-endian Windows that byte
  // comes first in memory, where CreateBitmap reads it, and the high byte pads the row to a word.
  for (size_t row = 0; row < bits.size(); ++row) rows[row] = bits[row];
  plat::UniqueHbitmap pattern(CreateBitmap(8, 8, 1, 1, rows.data()));
  // The brush replaces any earlier one. The temporary bitmap held in `pattern` is released when
  // this method returns.
  lineBrush_.reset(CreatePatternBrush(pattern.get()));
}

// Lazy like PlusBitmap: a brush that was reset during loading is created again here with the
// current line style.
HBRUSH TBaseLazyTree::LineBrush() {
  if (!lineBrush_) PrepareLineBrush();
  return lineBrush_.get();
}

// Drops all three resources while the tree is loading, and rebuilds them right away otherwise.
// Unlike ButtonLookChanged, this does not repaint.
void TBaseLazyTree::RebuildLineBitmaps() {
  if (IsTreeLoading()) {
    // Built on first use with the final settings.
    plusBitmap_.reset();
    minusBitmap_.reset();
    lineBrush_.reset();
    return;
  }
  // The rectangle buttons are framed in the line colour.
  PrepareButtonBitmaps();
  PrepareLineBrush();
}

// Only PrepareLineBrush calls this, and only for lsCustomStyle. Without a handler the pattern
// stays as it was passed in.
void TBaseLazyTree::DoGetLineStyle(std::array<uint8_t, 8>& bits) {
  if (OnGetLineStyle) OnGetLineStyle(this, bits);
}

// ---- Painting properties -------------------------------------------------------

void TBaseLazyTree::RepaintForPaintProperty() {
  // Marks the whole client area for repaint without erasing the background. Nothing happens before
  // the window exists or while the tree is loading.
  if (HandleAllocated() && !IsTreeLoading()) InvalidateRect(Handle(), nullptr, FALSE);
}

void TBaseLazyTree::ButtonLookChanged() {
  // While loading, only the buttons are reset. The line brush does not depend on the button
  // settings, so it is kept.
  if (IsTreeLoading()) {
    // Built again on first use with the final settings.
    plusBitmap_.reset();
    minusBitmap_.reset();
    return;
  }
  PrepareButtonBitmaps();
  RepaintForPaintProperty();
}

void TBaseLazyTree::SetButtonFillMode(TLTButtonFillMode value) {
  // A value equal to the current one returns early, so no rebuild and no repaint take place; the
  // other setters follow the same pattern.
  if (value == buttonFillMode_) return;
  buttonFillMode_ = value;
  ButtonLookChanged();
}

void TBaseLazyTree::SetButtonStyle(TLTButtonStyle value) {
  if (value == buttonStyle_) return;
  buttonStyle_ = value;
  ButtonLookChanged();
}

void TBaseLazyTree::SetLineMode(TLTLineMode value) {
  if (value == lineMode_) return;
  lineMode_ = value;
  RepaintForPaintProperty();
}

void TBaseLazyTree::SetLineStyle(TLTLineStyle value) {
  if (value == lineStyle_) return;
  lineStyle_ = value;
  if (IsTreeLoading()) {
    // Built again on first use with the final style.
    lineBrush_.reset();
    return;
  }
  PrepareLineBrush();
  RepaintForPaintProperty();
}

void TBaseLazyTree::SetNodeAlignment(TLTNodeAlignment value) {
  if (value == nodeAlignment_) return;
  nodeAlignment_ = value;
  RepaintForPaintProperty();
}

void TBaseLazyTree::SetSelectionCurveRadius(uint32_t value) {
  if (value == selectionCurveRadius_) return;
  selectionCurveRadius_ = value;
  RepaintForPaintProperty();
}

// Has no equality check: every call copies the picture and repaints.
void TBaseLazyTree::SetBackground(const plat::TPicture* value) {
  background_->Assign(value);
  RepaintForPaintProperty();
}

void TBaseLazyTree::SetBackgroundOffset(int index, int value) {
  // Index 0 selects the horizontal offset, and any other index selects the vertical one.
  int& offset = index == 0 ? backgroundOffsetX_ : backgroundOffsetY_;
  if (offset == value) return;
  offset = value;
  RepaintForPaintProperty();
}

}  // namespace lazytree
