#include "skin/engine/zRegions.h"

#include <algorithm>

namespace skin {

namespace {

constexpr uint32_t kKeyColor = 0xFF00FF;

// Runs of `color` on one row of `rows`, columns [first, first + count):
// a run over the columns c1..c2 (counted from first) is handed to `add`.
template <typename Add>
void ScanRow(const TzFast24& rows, int y, int first, int count, uint32_t color, Add add) {
  int runStart = -1;
  for (int c = 0; c < count; ++c) {
    const bool match = (static_cast<uint32_t>(rows.ReadPixel(first + c, y)) & 0xFFFFFF) == color;
    if (match && runStart < 0) runStart = c;
    if (!match && runStart >= 0) {
      add(runStart, c - 1);
      runStart = -1;
    }
  }
  if (runStart >= 0) add(runStart, count - 1);
}

}  // namespace

void AddColorRuns(TAOR& aor, const TzFast24& bmp, plat::TColor color) {
  if (!bmp.Bound()) return;
  const uint32_t wanted = static_cast<uint32_t>(color) & 0xFFFFFF;
  for (int y = 0; y < bmp.Height; ++y) {
    ScanRow(bmp, y, 0, bmp.Width, wanted,
            [&](int c1, int c2) { aor.push_back(plat::TRect{c1, y, c2 + 1, y + 1}); });
  }
}

void AddMaskCornerHoles(TAOR& aor, int windowWidth, const TxMaskData& mask, const SkinPixels* master, int y,
                        bool bottom) {
  if (mask.Manager == nullptr || mask.ImageCount == 0) return;
  SkinPixels* source = mask.Image ? mask.Image.get() : const_cast<SkinPixels*>(master);
  TzFast24 rows;
  if (!rows.BindBitmap(source)) return;
  const int rowCount = bottom ? mask.WB : mask.WT;
  const int firstRow = bottom ? mask.R.Top + mask.StateHeight() - mask.WB : mask.R.Top;
  if (rows.Height < firstRow + rowCount - 1) return;
  const int stateWidth = mask.StateWidth();
  const int rightShift = windowWidth - stateWidth;
  // The corner columns must lie on the picture: a mask rectangle that
  // reaches past it (or a first row above it) adds no holes there.
  const auto onPicture = [&](int column, int count) {
    return column >= 0 && count >= 0 && column + count <= rows.Width;
  };
  const bool leftOk = onPicture(mask.R.Left, mask.WL);
  const bool rightOk = onPicture(mask.R.Left + stateWidth - mask.WR, mask.WR);
  for (int r = 0; r < rowCount; ++r) {
    const int sourceRow = firstRow + r;
    if (sourceRow < 0 || sourceRow >= rows.Height) continue;
    const int top = y + r;
    if (leftOk) {
      ScanRow(rows, sourceRow, mask.R.Left, mask.WL, kKeyColor,
              [&](int c1, int c2) { aor.push_back(plat::TRect{c1, top, c2 + 1, top + 1}); });
    }
    if (rightOk) {
      const int first = stateWidth - mask.WR;
      ScanRow(rows, sourceRow, mask.R.Left + first, mask.WR, kKeyColor, [&](int c1, int c2) {
        aor.push_back(plat::TRect{first + c1 + rightShift, top, first + c2 + 1 + rightShift, top + 1});
      });
    }
  }
}

}  // namespace skin
