// The gauge: its range checks, progress writes that repaint only when the
// percentage moves, and painting through an off-screen picture.
#include "platform/controls/Gauge.h"

#include <algorithm>
#include <limits>
#include <string>

#include "platform/controls/GaugeGeometry.h"
#include "platform/gdi/Bitmap.h"
#include "platform/text/CodePage.h"
#include "platform/text/Format.h"

namespace plat {

namespace {

// Both limits are used only in the range errors that SetMinValue and SetMaxValue raise.
constexpr int kMaxInt = std::numeric_limits<int>::max();
constexpr int kMinInt = std::numeric_limits<int>::min();

// A picture of the given size, all black.
void MakeBlack(TBitmap& bitmap, int width, int height) {
  // Black serves two purposes. In Paint, the frame ring that the area leaves out stays black. In
  // PaintText, black XOR any colour leaves that colour unchanged.
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(width, height);
  bitmap.Canvas().Brush().SetStyle(bsSolid);
  bitmap.Canvas().Brush().SetColor(clBlack);
  bitmap.Canvas().FillRect(Rect(0, 0, width, height));
}

}  // namespace

// csOpaque is set because Paint covers every pixel of a control that has a size.
TGauge::TGauge(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csOpaque);
  SetBounds(0, 0, 120, 30);
}

int TGauge::PercentDone() const {
  // Both operands are widened to double before subtracting, so a range such as INT_MIN..INT_MAX
  // (4294967295 wide) does not overflow.
  return gauge::PercentOf(static_cast<double>(progress_) - minValue_, static_cast<double>(maxValue_) - minValue_);
}

std::u16string TGauge::PercentText() const { return AnsiToWide(std::to_string(ShownNumber()) + "%"); }

void TGauge::SetMinValue(int value) {
  // While loading, the check is skipped so the two bounds can arrive in any order, even if the
  // range is briefly upside down. The error names the interval that is allowed, from the lowest
  // int up to maxValue_.
  if (value > maxValue_ && !(ComponentState() & csLoading))
    throw EInvalidOperation(Format("Value must be between %d and %d", {kMinInt, maxValue_}));
  minValue_ = value;
  // The progress is pulled back into the new range before repainting.
  if (progress_ < value) progress_ = value;
  Repaint();
}

void TGauge::SetMaxValue(int value) {
  if (value < minValue_ && !(ComponentState() & csLoading))
    throw EInvalidOperation(Format("Value must be between %d and %d", {minValue_, kMaxInt}));
  maxValue_ = value;
  if (progress_ > value) progress_ = value;
  Repaint();
}

void TGauge::SetProgress(int value) {
  // The percentage is taken before the progress moves. A repaint then happens only when the whole
  // percentage changes. For example, on 0..1000, moving from 1 to 9 stays at 0% and draws nothing,
  // but OnChange still fires.
  const int shownBefore = PercentDone();
  // The lower bound first: while loading the range may be upside down.
  if (value < minValue_) value = minValue_;
  // If the range is upside down, the upper bound is applied last, so the value ends at maxValue_.
  if (value > maxValue_) value = maxValue_;
  // After clamping, an unchanged value neither repaints nor fires OnChange.
  if (value == progress_) return;
  progress_ = value;
  if (PercentDone() != shownBefore) Repaint();
  if (OnChange) OnChange(this);
}

void TGauge::SetKind(TGaugeKind value) {
  if (kind_ == value) return;
  kind_ = value;
  Invalidate();
}

void TGauge::SetShowText(bool value) {
  if (showText_ == value) return;
  showText_ = value;
  Invalidate();
}

void TGauge::SetForeColor(TColor value) {
  if (foreColor_ == value) return;
  foreColor_ = value;
  Invalidate();
}

void TGauge::SetBackColor(TColor value) {
  if (backColor_ == value) return;
  backColor_ = value;
  Invalidate();
}

void TGauge::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  Invalidate();
}

// The back colour is filled first, so the text kind and 0% show only that. Percentages above 100
// are capped. For example, 50% of a 118-pixel area fills 59 pixels from the left. A vertical bar
// fills upwards from area.Bottom.
void TGauge::PaintBar(TCanvas& canvas, const TRect& area, int percent) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(backColor_);
  canvas.FillRect(area);
  if (kind_ == gkText || percent <= 0) return;
  canvas.Brush().SetColor(foreColor_);
  if (kind_ == gkHorizontalBar) {
    const int filled = area.Width() * std::min(percent, 100) / 100;
    canvas.FillRect(Rect(area.Left, area.Top, area.Left + filled, area.Bottom));
  } else {
    const int filled = area.Height() * std::min(percent, 100) / 100;
    canvas.FillRect(Rect(area.Left, area.Bottom - filled, area.Right, area.Bottom));
  }
}

// The ellipse is outlined in the fore colour over the back colour, and the slice is drawn on top
// of it. Its half axes are right / 2 and bottom / 2. For a 61-pixel framed gauge, right = bottom =
// 60, so the slice runs from PieStart(30, 30, p) to (30, 0).
void TGauge::DrawPie(TCanvas& canvas, int left, int top, int right, int bottom, int percent) {
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(backColor_);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(foreColor_);
  canvas.Pen().SetWidth(1);
  canvas.Ellipse(left, top, right, bottom);
  // At 0% only the empty ellipse remains.
  if (percent <= 0) return;
  canvas.Brush().SetColor(foreColor_);
  const TPoint start = gauge::PieStart(right / 2, bottom / 2, percent);
  canvas.Pie(left, top, right, bottom, start.X, start.Y, right / 2, 0);
}

void TGauge::DrawNeedle(TCanvas& canvas, int x, int y, int w, int h, int bottom, int percent, bool filled) {
  // A colour makes the brush solid again: the style comes after it.
  canvas.Brush().SetColor(backColor_);
  canvas.Brush().SetStyle(filled ? bsSolid : bsClear);
  canvas.Pen().SetStyle(psSolid);
  canvas.Pen().SetColor(foreColor_);
  canvas.Pen().SetWidth(1);
  // The bounding box is about twice the area's height, so its middle lies near the base line. The
  // pie runs from the right end of the base line to its left end, which leaves the upper half of
  // the ellipse as the dial.
  canvas.Pie(x, y, w, 2 * h - 1, x + w, bottom - 1, x, bottom - 1);
  canvas.MoveTo(x, bottom);
  canvas.LineTo(x + w, bottom);
  if (percent <= 0) return;
  // The pivot is at the control's horizontal middle, one row above the base line drawn just
  // before.
  const int mx = Width() / 2;
  const TPoint tip = gauge::NeedleTip(mx, bottom - 1, percent);
  canvas.MoveTo(mx, bottom - 1);
  canvas.LineTo(tip.X, tip.Y);
}

void TGauge::PaintPie(TCanvas& canvas, const TRect& area, int percent) {
  // The ellipse's right and bottom are its width and height inside the
  // frame: it keeps to the frame's top-left corner.
  const int extra = borderStyle_ == bsSingle ? 1 : 0;
  canvas.Brush().SetStyle(bsSolid);
  // The whole area is filled with the control's Color, so what lies outside the ellipse shows that
  // colour rather than the back colour.
  canvas.Brush().SetColor(Color());
  canvas.FillRect(area);
  DrawPie(canvas, area.Left, area.Top, area.Width() + extra, area.Height() + extra, percent);
}

void TGauge::PaintNeedle(TCanvas& canvas, const TRect& area, int percent) {
  const int extra = borderStyle_ == bsSingle ? 1 : 0;
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(area);
  // area.Bottom is the base line, and the half ellipse is drawn filled with the back colour.
  DrawNeedle(canvas, area.Left, area.Top, area.Width() + extra, area.Height() + extra, area.Bottom, percent, true);
}

// The overlay is the size of the whole control. The text is centred in the area and clipped to it:
// its left edge is area.Left + (area.Width() − text width) / 2.
void TGauge::PaintText(TCanvas& canvas, const TRect& area) {
  // White text on black, combined by XOR: the text takes the inverse of
  // whatever lies beneath it, bar or background.
  TBitmap overlay;
  MakeBlack(overlay, Width(), Height());
  TCanvas& text = overlay.Canvas();
  const std::u16string shown = PercentText();
  text.Font().Assign(&Font());
  text.Font().SetColor(clWhite);
  text.Brush().SetStyle(bsClear);
  const TSize size = text.TextExtent(shown);
  text.TextRect(area, area.Left + (area.Width() - size.cx) / 2, area.Top + (area.Height() - size.cy) / 2, shown);
  // SRCINVERT XORs the overlay into the picture. Black pixels leave it unchanged and white glyph
  // pixels invert it. The copy mode is reset afterwards, so later copies on this canvas are plain
  // again.
  canvas.SetCopyMode(cmSrcInvert);
  canvas.CopyRect(Rect(0, 0, Width(), Height()), text, Rect(0, 0, Width(), Height()));
  canvas.SetCopyMode(cmSrcCopy);
}

// Everything is drawn into an off-screen picture and copied to the screen in one step. With a
// single border the area is inset by one pixel, and the black start shows as the frame. The text
// is drawn last, so it inverts the finished bar, pie or needle.
void TGauge::Paint() {
  const int width = Width(), height = Height();
  // A zero or negative size paints nothing, since there is no picture to make.
  if (width < 1 || height < 1) return;
  TBitmap image;
  MakeBlack(image, width, height);
  TRect area = Rect(0, 0, width, height);
  if (borderStyle_ == bsSingle) area = Rect(1, 1, width - 1, height - 1);
  if (kind_ == gkPie)
    PaintPie(image.Canvas(), area, PercentDone());
  else if (kind_ == gkNeedle)
    PaintNeedle(image.Canvas(), area, PercentDone());
  else
    PaintBar(image.Canvas(), area, PercentDone());
  if (showText_) PaintText(image.Canvas(), area);
  // The copy mode is set explicitly so that the final copy replaces the screen pixels instead of
  // combining with them.
  Canvas().SetCopyMode(cmSrcCopy);
  Canvas().CopyRect(Rect(0, 0, width, height), image.Canvas(), Rect(0, 0, width, height));
}

}  // namespace plat
