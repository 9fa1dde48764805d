// TGauge: a windowless progress indicator showing how far Progress has moved
// from MinValue to MaxValue as a bar and a percentage text.
#pragma once

#include <string>

#include "platform/controls/ControlTypes.h"
#include "platform/win/CustomControl.h"

namespace plat {

enum TGaugeKind : uint8_t { gkText, gkHorizontalBar, gkVerticalBar, gkPie, gkNeedle };

class TGauge : public TGraphicControl {
 public:
  explicit TGauge(TComponent* owner);
  const char* ClassName() const override { return "TGauge"; }

  int MinValue() const { return minValue_; }
  // Above MaxValue raises EInvalidOperation "Value must be between %d and
  // %d" naming the range taken (-2147483648 and MaxValue), except while
  // loading. Progress is raised to the new minimum without OnChange.
  void SetMinValue(int value);
  int MaxValue() const { return maxValue_; }
  // Below MinValue raises EInvalidOperation "Value must be between %d and
  // %d" naming the range taken (MinValue and 2147483647: a maximum equal to
  // the minimum is taken), except while loading. Progress is lowered to the
  // new maximum without OnChange.
  void SetMaxValue(int value);
  int Progress() const { return progress_; }
  // Clamped to MinValue..MaxValue (the minimum first). A write that leaves
  // Progress as it was does nothing. The gauge repaints only when the shown
  // percentage changes; OnChange follows every change of the value.
  void SetProgress(int value);

  TGaugeKind Kind() const { return kind_; }
  void SetKind(TGaugeKind value);
  // The percentage in the middle, in the inverse of the colours beneath.
  bool ShowText() const { return showText_; }
  void SetShowText(bool value);
  // The filled part.
  TColor ForeColor() const { return foreColor_; }
  void SetForeColor(TColor value);
  // The empty part.
  TColor BackColor() const { return backColor_; }
  void SetBackColor(TColor value);
  // bsSingle draws a one-pixel black frame.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // Progress as a whole percentage of the range, truncated towards zero;
  // 0 when the range is empty.
  int PercentDone() const;
  // What ShowText shows: ShownNumber followed by "%".
  std::u16string PercentText() const;

  TNotifyEvent OnChange;

 protected:
  void Paint() override;
  // The number the text shows: the percentage here.
  virtual int ShownNumber() const { return PercentDone(); }
  // The pie of `percent` in the ellipse from (left, top) to (right,
  // bottom): the ellipse in BackColor, the slice and the lines in ForeColor.
  void DrawPie(TCanvas& canvas, int left, int top, int right, int bottom, int percent);
  // The needle's half ellipse from (x, y) to (x + w, bottom - 1) reaching
  // `h` up, its base line along `bottom`, and the needle of `percent` from
  // the middle of the control's width; filled in BackColor when `filled`.
  void DrawNeedle(TCanvas& canvas, int x, int y, int w, int h, int bottom, int percent, bool filled);

 private:
  void PaintBar(TCanvas& canvas, const TRect& area, int percent);
  // The pie and the needle within `area` (inside the frame); the rest of
  // the control takes Color.
  void PaintPie(TCanvas& canvas, const TRect& area, int percent);
  void PaintNeedle(TCanvas& canvas, const TRect& area, int percent);
  void PaintText(TCanvas& canvas, const TRect& area);

  int minValue_ = 0;
  int maxValue_ = 100;
  int progress_ = 0;
  TGaugeKind kind_ = gkHorizontalBar;
  bool showText_ = true;
  TColor foreColor_ = clBlack;
  TColor backColor_ = clWhite;
  TBorderStyle borderStyle_ = bsSingle;
};

}  // namespace plat
