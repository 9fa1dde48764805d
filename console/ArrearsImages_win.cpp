// The debt-wallet window's pictures: the tree's images and the glyphs in
// plain GDI shapes on a transparent key colour, the zero-debt filter's from
// the program's PNG resources.
#include "console/ArrearsImages_win.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Color.h"
#include "platform/io/ResourceStream.h"

namespace console {

namespace {

constexpr plat::TColor kKey = plat::clFuchsia;
constexpr plat::TColor kOutline = plat::RgbColor(66, 69, 82);
constexpr plat::TColor kLeather = plat::RgbColor(176, 116, 60);
constexpr plat::TColor kClasp = plat::RgbColor(232, 196, 80);
constexpr plat::TColor kPaper = plat::RgbColor(250, 250, 244);
constexpr plat::TColor kInk = plat::RgbColor(96, 110, 160);
constexpr plat::TColor kSettled = plat::RgbColor(40, 160, 70);
constexpr plat::TColor kDebt = plat::RgbColor(200, 40, 40);

// A bitmap of the given size filled with the key colour.
void Clear(plat::TBitmap& bitmap, int width, int height) {
  bitmap.SetSize(width, height);
  plat::TCanvas& c = bitmap.Canvas();
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(kKey);
  c.FillRect(plat::Rect(0, 0, width, height));
}

void Shape(plat::TCanvas& c, plat::TColor fill, plat::TColor line, int penWidth = 1) {
  c.Brush().SetStyle(plat::bsSolid);
  c.Brush().SetColor(fill);
  c.Pen().SetColor(line);
  c.Pen().SetWidth(penWidth);
}

void Line(plat::TCanvas& c, int x1, int y1, int x2, int y2) {
  c.MoveTo(x1, y1);
  c.LineTo(x2, y2);
}

// A purse: a rounded body with a flap and a clasp.
void DrawWallet(plat::TCanvas& c) {
  Shape(c, kLeather, kOutline);
  c.RoundRect(1, 4, 15, 14, 4, 4);
  Shape(c, plat::RgbColor(150, 94, 44), kOutline);
  c.Rectangle(8, 6, 15, 11);
  Shape(c, kClasp, kOutline);
  c.Ellipse(10, 7, 13, 10);
}

// A receipt with ruled lines and a plus: one credit top-up.
void DrawEntry(plat::TCanvas& c) {
  Shape(c, kPaper, kOutline);
  c.Rectangle(3, 1, 13, 15);
  c.Pen().SetColor(kInk);
  for (int y = 4; y <= 10; y += 3) Line(c, 5, y, 11, y);
  c.Pen().SetColor(kDebt);
  Line(c, 8, 11, 8, 14);
  Line(c, 6, 12, 11, 12);
}

// A green disc with a white tick.
void DrawSettled(plat::TCanvas& c) {
  Shape(c, kSettled, plat::RgbColor(20, 110, 45));
  c.Ellipse(1, 1, 15, 15);
  c.Pen().SetColor(plat::clWhite);
  c.Pen().SetWidth(2);
  const std::array<plat::TPoint, 3> tick{plat::Point(4, 8), plat::Point(7, 11), plat::Point(12, 5)};
  c.Polyline(tick);
}

// A stack of coins: the sum of all debts.
void DrawTotal(plat::TCanvas& c) {
  Shape(c, kClasp, kOutline);
  for (int top = 10; top >= 2; top -= 4) c.Ellipse(2, top, 14, top + 5);
  c.Pen().SetColor(kDebt);
  Line(c, 6, 4, 10, 4);
}

}  // namespace

void AddWalletTreeImages(plat::TImageList& list) {
  void (*const draw[])(plat::TCanvas&) = {DrawWallet, DrawEntry, DrawSettled, DrawTotal};
  for (auto* picture : draw) {
    plat::TBitmap bitmap;
    Clear(bitmap, list.Width(), list.Height());
    picture(bitmap.Canvas());
    list.AddMasked(bitmap, kKey);
  }
}

void AddZeroFilterImages(skin::TxAlphaImageList& list) {
  for (const char* name : {"ZEROFILTER_ALL", "ZEROFILTER_DEBTS"}) {
    plat::TResourceStream png(nullptr, name, reinterpret_cast<const wchar_t*>(RT_RCDATA));
    skin::TxImgListItem* item = list.Items().Add();
    item->SetImageFormat(skin::ifPNG);
    item->SetImgData(std::vector<uint8_t>(png.Memory(), png.Memory() + png.Size()));
  }
}

void DrawDiscardGlyph(plat::TBitmap& glyph) {
  Clear(glyph, 20, 20);
  plat::TCanvas& c = glyph.Canvas();
  Shape(c, kClasp, kOutline);
  c.Ellipse(1, 3, 17, 19);
  Shape(c, kDebt, kDebt);
  c.Rectangle(5, 10, 13, 12);
}

void DrawSaveGlyph(plat::TBitmap& glyph) {
  Clear(glyph, 20, 20);
  plat::TCanvas& c = glyph.Canvas();
  Shape(c, plat::RgbColor(70, 90, 160), kOutline);
  c.Rectangle(2, 2, 18, 18);
  Shape(c, kPaper, kOutline);
  c.Rectangle(5, 2, 15, 8);
  Shape(c, plat::RgbColor(200, 204, 220), kOutline);
  c.Rectangle(5, 11, 15, 18);
}

}  // namespace console
