#include "skin/engine/xGradient.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "platform/core/Numbers.h"
#include "platform/gdi/Color.h"
#include "skin/engine/SkinMath.h"
#include "skin/engine/zntUtils.h"

namespace skin {

TxGradArray ParseGradientData(const std::string& text) {
  TxGradArray stops;
  if (text.empty()) return stops;
  // The words in one pass: word k + 1 is what GetNthWord(k + 1) gives, and a
  // long text costs no more than its length.
  const std::vector<std::string_view> words = SplitWords(text, CharSet(";"));
  stops.resize(words.size() / 5);
  for (size_t i = 0; i < stops.size(); ++i) {
    TxGradStop& stop = stops[i];
    stop.Color1 = plat::StrToInt(words[5 * i]);
    stop.Color2 = plat::StrToInt(words[5 * i + 1]);
    const int32_t percent = plat::StrToInt(words[5 * i + 2]);
    stop.Percent = static_cast<uint8_t>(percent > 100 ? 100 : percent);
    stop.Mode = plat::StrToInt(words[5 * i + 3]);
  }
  return stops;
}

void ColorToBGRBytes(TColor color, uint8_t bytes[3]) {
  bytes[0] = plat::ColorBlue(color);
  bytes[1] = plat::ColorGreen(color);
  bytes[2] = plat::ColorRed(color);
}

namespace {

// A colour running in floating point per channel, blue, green, red.
struct RunningColor {
  double channel[3];
  double step[3];

  RunningColor(TColor from, TColor to, int steps) {
    uint8_t a[3], b[3];
    ColorToBGRBytes(from, a);
    ColorToBGRBytes(to, b);
    for (int i = 0; i < 3; ++i) {
      channel[i] = a[i];
      step[i] = (b[i] - a[i]) / static_cast<double>(steps);
    }
  }
  void Put(uint8_t* pixel) const {
    for (int i = 0; i < 3; ++i) pixel[i] = static_cast<uint8_t>(LimitToByteRange(RoundHalfEven(channel[i])));
  }
  void Step() {
    for (int i = 0; i < 3; ++i) channel[i] += step[i];
  }
};

// Bands from top to bottom. Each band runs from its stop's Color1 on its
// first row to Color2 on its last, which is also the next band's first row;
// the last band always reaches the bottom.
void PaintVertical(const PixelRows24& rows, const TRect& r, const TxGradArray& stops) {
  const int height = r.Bottom - r.Top;
  const int lastRow = std::min(r.Bottom, rows.Height) - 1;
  const int lastColumn = std::min(r.Left + r.Width(), rows.Width) - 1;
  int y = r.Top;
  for (size_t i = 0; i < stops.size(); ++i) {
    const bool last = i + 1 == stops.size();
    const int y0 = y;
    y = y0 + stops[i].Percent * height / 100;
    y = last ? lastRow : std::min(y, lastRow);
    if (y - y0 <= 0) continue;
    if (last || y > rows.Height - 1) y = std::min(r.Bottom - 1, rows.Height - 1);
    const int steps = y - y0;
    if (steps == 0) return;
    RunningColor color(stops[i].Color1, stops[i].Color2, steps);
    for (int row = y0; row <= y; ++row) {
      uint8_t* line = rows.Row(row);
      for (int x = r.Left; x <= lastColumn; ++x) color.Put(line + 3 * x);
      color.Step();
    }
  }
}

// Bands from left to right, the same on every row.
void PaintHorizontal(const PixelRows24& rows, const TRect& r, const TxGradArray& stops) {
  const int lastColumn = std::min(r.Right, rows.Width) - 1;
  for (int row = r.Top; row < r.Bottom; ++row) {
    uint8_t* line = rows.Row(row);
    int x = r.Left;
    for (size_t i = 0; i < stops.size(); ++i) {
      const int x0 = x;
      x = static_cast<int>(RoundHalfEven(stops[i].Percent * (r.Width() / 100.0) + x0));
      x = i + 1 == stops.size() ? lastColumn : std::min(x, lastColumn);
      const int steps = x - x0;
      if (steps <= 0) continue;
      RunningColor color(stops[i].Color1, stops[i].Color2, steps);
      for (int column = x0; column <= x; ++column) {
        color.Put(line + 3 * column);
        color.Step();
      }
    }
  }
}

}  // namespace

void PaintGradient(const PixelRows24& rows, const TRect& area, const TxGradArray& stops) {
  if (stops.empty() || rows.FirstRow == nullptr) return;
  const TRect r{std::max(area.Left, 0), std::max(area.Top, 0), std::min(area.Right, rows.Width),
                std::min(area.Bottom, rows.Height)};
  switch (stops[0].Mode) {
    case 0: PaintVertical(rows, r, stops); break;
    case 1: PaintHorizontal(rows, r, stops); break;
    default: break;  // mode 2 needs the system's triangle fill; others draw nothing
  }
}

void PaintGradient(SkinPixels& bitmap24, const TRect& r, const TxGradArray& stops) {
  PaintGradient(PixelRows24::Of(bitmap24), r, stops);
}

}  // namespace skin
