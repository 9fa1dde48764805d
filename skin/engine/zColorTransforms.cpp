#include "skin/engine/zColorTransforms.h"

#include <algorithm>

#include "skin/engine/SkinMath.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

void Grayscale(const TzFast24& bmp, bool keepColor, uint32_t blue, uint32_t green, uint32_t red) {
  if (!bmp.Bound()) return;
  for (int y = 0; y < bmp.Height; ++y) {
    uint8_t* p = bmp.Row(y);
    for (int x = 0; x < bmp.Width; ++x, p += 3) {
      if (keepColor && p[0] == blue && p[1] == green && p[2] == red) continue;
      const auto gray = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
      p[0] = p[1] = p[2] = gray;
    }
  }
}

// Fills (left, top, right, bottom), right and bottom exclusive, with a
// gray level; the corners are cut to quarter ellipses of corner x corner
// pixels. A pixel belongs to the shape when its centre lies inside.
void FillRoundRect(SkinPixels& mask, int left, int top, int right, int bottom, int corner, uint8_t level) {
  const double radius = corner / 2.0;
  for (int y = std::max(top, 0); y < std::min(bottom, mask.height); ++y) {
    uint8_t* row = mask.Row(y);
    for (int x = std::max(left, 0); x < std::min(right, mask.width); ++x) {
      const double px = x + 0.5;
      const double py = y + 0.5;
      const double cx = px < left + radius ? left + radius : px > right - radius ? right - radius : px;
      const double cy = py < top + radius ? top + radius : py > bottom - radius ? bottom - radius : py;
      const double dx = px - cx;
      const double dy = py - cy;
      if (dx * dx + dy * dy > radius * radius) continue;
      row[3 * x] = row[3 * x + 1] = row[3 * x + 2] = level;
    }
  }
}

}  // namespace

void GrayscaleBitmap(const TzFast24& bmp) { Grayscale(bmp, false, 0, 0, 0); }

void GrayscaleExceptColor(const TzFast24& bmp, plat::TColor color) {
  const auto value = static_cast<uint32_t>(color);
  Grayscale(bmp, true, value >> 16, (value >> 8) & 0xFF, value & 0xFF);
}

void TintRectSoftEdged(const TzFast24& bmp, plat::TRect r, int percent, plat::TColor color, int blurWidth,
                       int radius) {
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  r.Right = std::min(r.Right, bmp.Width);
  r.Bottom = std::min(r.Bottom, bmp.Height);
  const int w = r.Width();
  const int h = r.Height();
  // The rectangle is mixed in place: a view of it stands for the copy.
  const TzFast24 part(w > 0 && h > 0 ? bmp.Pixel(r.Left, r.Top) : nullptr, bmp.RowStride, w, h);
  if (!bmp.Bound() || !part.Bound()) return;

  const int bw = std::min({w / 2, h / 2, blurWidth});
  const int rad = std::min({w / 2, h / 2, radius});
  const int c = percent * 255 / 100;
  SkinPixels mask = SkinPixels::Make(w, h, 24);
  std::fill(mask.bits.begin(), mask.bits.end(), uint8_t{255});  // a new bitmap is white
  for (int u = 0; u <= bw; ++u) {
    const int level = u == 0 ? 255 : c + static_cast<int>(RoundHalfEven((255.0 - c) / (bw + 1) * (bw + 1 - u)));
    FillRoundRect(mask, u, u, w - u, h - u, rad, static_cast<uint8_t>(LimitToByteRange(int64_t{level})));
  }
  FillRoundRect(mask, bw, bw, w - bw, h - bw, bw, static_cast<uint8_t>(LimitToByteRange(int64_t{c})));
  MixColorByMask(part, TzFast24::Of(mask), color);
}

int32_t SwapRedBlue(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  const auto low = static_cast<uint32_t>(value % 256);  // signed remainder, negative for negative values
  const uint32_t result = (low << 16) + (((bits >> 8) % 256) << 8) + (bits >> 16);
  return static_cast<int32_t>(result);
}

}  // namespace skin
