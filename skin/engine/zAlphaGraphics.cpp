/*
 * Blends and mixes 24-bit pixel views and writes 32-bit frames for the skin painting code. The
 * integer blends fill in a TzFastSum24 with both pictures, the rectangles and Alpha, and leave the
 * per-pixel work to BlendRect. The floating mixes either work per pixel or build a ChannelTables
 * once, holding the result for each channel and byte value, then look every pixel up in it.
 * ColorBytes unpacks a colour into blue, green and red, which is the byte order of a pixel, so
 * byte i of a colour lines up with byte i of the pixel it mixes into. Each routine does its own
 * clipping and does nothing for unbound views or mismatched sizes.
 */
#include "skin/engine/zAlphaGraphics.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "skin/engine/SkinMath.h"
#include "skin/engine/zColorTransforms.h"

namespace skin {

namespace {

// Blue, green and red of a $00BBGGRR colour: a 24-bit pixel's byte order.
struct ColorBytes {
  // Example: 0x336699 gives channel {0x33, 0x66, 0x99}, that is blue 0x33, green 0x66, red 0x99;
  // the top byte is dropped.
  int channel[3];
  explicit ColorBytes(plat::TColor color) {
    const auto value = static_cast<uint32_t>(color);
    channel[0] = static_cast<int>((value >> 16) & 0xFF);
    channel[1] = static_cast<int>((value >> 8) & 0xFF);
    channel[2] = static_cast<int>(value & 0xFF);
  }
};

// Rounds half to even, then clamps: 150.5 gives 150, 127.5 gives 128, and -3 gives 0.
uint8_t RoundToByte(double value) { return static_cast<uint8_t>(LimitToByteRange(RoundHalfEven(value))); }

// The result of a per-channel formula for every byte value, worked out
// once: the floating mixes of a whole picture then cost a look-up a byte.
class ChannelTables {
 public:
  template <typename Formula>
  explicit ChannelTables(Formula formula) {
    // The formula runs 3 * 256 times, once per channel and input byte; its result must already be
    // a byte.
    for (int channel = 0; channel < 3; ++channel)
      for (int value = 0; value < 256; ++value) table_[channel][value] = formula(value, channel);
  }
  void Apply(uint8_t* pixel) const {
    // pixel must point at three bytes in blue, green, red order; each byte looks itself up in its
    // own channel's table.
    for (int i = 0; i < 3; ++i) pixel[i] = table_[i][pixel[i]];
  }

 private:
  // 768 bytes, one row per channel, indexed by the pixel's current byte.
  uint8_t table_[3][256];
};

// XOR masked to the low 24 bits, so the top byte never matters: 0x01FF00FF matches 0xFF00FF.
bool SameRgb(plat::TColor a, plat::TColor b) { return ((static_cast<uint32_t>(a) ^ static_cast<uint32_t>(b)) & 0xFFFFFF) == 0; }

}  // namespace

// The product is widened to 64 bits before scaling. Division truncates toward zero: 40 gives 10200
// / 100 = 102, 150 gives 382 and clamps to 255, -5 gives -12 and clamps to 0.
int PercentToAlpha(int percent) { return LimitToByteRange(static_cast<int64_t>(percent) * 255 / 100); }

void BlendBitmaps(const TzFast24& dst, const TzFast24& src, int alpha) {
  if (dst.Width != src.Width || dst.Height != src.Height) return;
  TzFastSum24 sum;
  // If BindBitmaps refuses either picture, nothing is blended.
  if (!sum.BindBitmaps(src, dst)) return;
  // Only the low byte survives: 0x1FF becomes 255.
  sum.Alpha = static_cast<uint8_t>(alpha);
  // Only the far corners are set; the start corners keep whatever TzFastSum24 begins with.
  sum.DstX2 = sum.SrcX2 = dst.Width;
  sum.DstY2 = sum.SrcY2 = dst.Height;
  sum.BlendRect();
}

void BlendBitmapRect(const TzFast24& dst, const TzFast24& src, int alpha, plat::TRect srcRect,
                     plat::TPoint dstPoint) {
  int x = dstPoint.X;
  int y = dstPoint.Y;
  // A negative destination start skips that many source columns or rows. Example: x = -3 moves
  // srcRect.Left from 0 to 3 and x to 0.
  if (x < 0) {
    srcRect.Left -= x;
    x = 0;
  }
  if (y < 0) {
    srcRect.Top -= y;
    y = 0;
  }
  // Source parts before the picture's first column or row are not there:
  // the destination moves right or down by as much.
  if (srcRect.Left < 0) {
    // Example: srcRect.Left = -2 moves the start to source column 0 and the destination to x = 2.
    x -= srcRect.Left;
    srcRect.Left = 0;
  }
  if (srcRect.Top < 0) {
    // A source rectangle that lies wholly above the picture blends nothing.
    if (srcRect.Bottom < 0) return;
    y -= srcRect.Top;
    srcRect.Top = 0;
  }
  srcRect.Right = std::min(srcRect.Right, src.Width);
  srcRect.Bottom = std::min(srcRect.Bottom, src.Height);
  // Cuts to the destination. Example: srcRect {0,0,4,2} at (3,1) on a 4 x 2 destination gives
  // Right = 4 + 0 - 3 = 1 and Bottom = 2 + 0 - 1 = 1, one pixel.
  if (x + srcRect.Width() > dst.Width) srcRect.Right = dst.Width + srcRect.Left - x;
  if (y + srcRect.Height() > dst.Height) srcRect.Bottom = dst.Height + srcRect.Top - y;
  const int width = srcRect.Width();
  const int height = srcRect.Height();
  // This also catches a start beyond the destination: at x = 4 on a width of 4, Right becomes Left
  // and width is 0.
  if (width <= 0 || height <= 0) return;

  TzFastSum24 sum;
  if (!sum.BindBitmaps(src, dst)) return;
  sum.Alpha = static_cast<uint8_t>(alpha);
  sum.DstX1 = x;
  sum.DstY1 = y;
  // Both rectangles use exclusive far edges and share width and height, so BlendRect walks
  // matching pixels.
  sum.DstX2 = x + width;
  sum.DstY2 = y + height;
  sum.SrcX1 = srcRect.Left;
  sum.SrcY1 = srcRect.Top;
  sum.SrcX2 = sum.SrcX1 + width;
  sum.SrcY2 = sum.SrcY1 + height;
  sum.BlendRect();
}

void TintRect(const TzFast24& bmp, plat::TRect r, int percent, plat::TColor color) {
  if (!bmp.Bound()) return;
  r.Left = std::max(r.Left, 0);
  r.Top = std::max(r.Top, 0);
  // r is inclusive, so the far edges clamp to the last column and row. Example: {0,0,3,2} on a 3 x
  // 2 picture becomes {0,0,2,1}.
  r.Right = std::min(r.Right, bmp.Width - 1);
  r.Bottom = std::min(r.Bottom, bmp.Height - 1);
  const double p = percent / 100.0;
  const ColorBytes c(plat::ColorToRGB(color));
  // Example at percent 50: a pixel byte of 101 with a colour byte of 200 gives 150.5, which rounds
  // to 150.
  const ChannelTables tables([&](int value, int channel) { return RoundToByte(value * p + c.channel[channel] * (1 - p)); });
  for (int y = r.Top; y <= r.Bottom; ++y) {
    for (int x = r.Left; x <= r.Right; ++x) tables.Apply(bmp.Pixel(x, y));
  }
}

void MixBitmapRectKeyed(const TzFast24& dst, int x, int y, const TzFast24& src, plat::TRect srcRect, double factor,
                        plat::TColor keyColor) {
  if (!dst.Bound() || !src.Bound()) return;
  // Negative starts push the destination forward, as in BlendBitmapRect. Example: {-1,-1,5,5} at
  // (0,0) puts source (0,0) at destination (1,1).
  if (srcRect.Top < 0) {
    y -= srcRect.Top;
    srcRect.Top = 0;
  }
  if (srcRect.Left < 0) {
    x -= srcRect.Left;
    srcRect.Left = 0;
  }
  // Far edges clamp to the source's last column and row, because the loops below are inclusive.
  srcRect.Right = std::min(srcRect.Right, src.Width - 1);
  srcRect.Bottom = std::min(srcRect.Bottom, src.Height - 1);
  // Any top byte up to 0xFE turns keying on; 0xFFFFFFFF and 0xFF00FF00 both turn it off.
  const bool keyed = static_cast<uint32_t>(keyColor) <= 0xFEFFFFFFu;
  for (int sy = srcRect.Top; sy <= srcRect.Bottom; ++sy) {
    const int dy = y + sy - srcRect.Top;
    // Destination rows and columns are bounds-checked per pixel rather than clipped in advance, so
    // a rectangle running past the destination is simply cut.
    if (dy < 0 || dy >= dst.Height) continue;
    for (int sx = srcRect.Left; sx <= srcRect.Right; ++sx) {
      const int dx = x + sx - srcRect.Left;
      if (dx < 0 || dx >= dst.Width) continue;
      if (keyed && SameRgb(src.ReadPixel(sx, sy), keyColor)) continue;
      const uint8_t* s = src.Pixel(sx, sy);
      uint8_t* d = dst.Pixel(dx, dy);
      // Example: factor 0.4, source 255, destination 0 gives 255 - 0.4 * 255 = 153.
      for (int i = 0; i < 3; ++i) d[i] = RoundToByte(s[i] - factor * (s[i] - d[i]));
    }
  }
}

void MixColorIntoBitmap(const TzFast24& bmp, plat::TColor color, plat::TColor keyColor, double factor) {
  if (!bmp.Bound()) return;
  const ColorBytes c(color);
  const ChannelTables tables(
      [&](int value, int channel) { return RoundToByte(factor * (value - c.channel[channel]) + c.channel[channel]); });
  for (int y = 0; y < bmp.Height; ++y) {
    for (int x = 0; x < bmp.Width; ++x) {
      // The key is compared on every call here, whatever its top byte.
      if (!SameRgb(bmp.ReadPixel(x, y), keyColor)) tables.Apply(bmp.Pixel(x, y));
    }
  }
}

void MixColorByMask(const TzFast24& bmp, const TzFast24& mask, plat::TColor color) {
  // Both views must be bound and of the same size, or no pixel changes.
  if (!bmp.Bound() || !mask.Bound() || bmp.Width != mask.Width || bmp.Height != mask.Height) return;
  const ColorBytes c(color);
  for (int y = 0; y < bmp.Height; ++y) {
    uint8_t* p = bmp.Row(y);
    const uint8_t* m = mask.Row(y);
    for (int x = 0; x < bmp.Width; ++x, p += 3, m += 3) {
      for (int i = 0; i < 3; ++i) {
        // The sum stays within 0..65280 for any bytes, so the shift never drops below 0 or above
        // 255. Example: p 100, c 255, m 128 gives (-19840 + 65280) >> 8 = 177.
        p[i] = static_cast<uint8_t>(((p[i] - c.channel[i]) * m[i] + c.channel[i] * 256) >> 8);
      }
    }
  }
}

void MixBitmapsTo32(const TzFast32& frame, const TzFast24& a, const TzFast24& b, const TzFast24& mask,
                    uint16_t weight) {
  if (a.Width != b.Width || a.Height != b.Height || !a.Bound() || !frame.Bound()) return;
  const bool masked = mask.Bound();
  // The frame and the mask may be smaller than the pictures: only what all
  // of them cover is written.
  int width = std::min(a.Width, frame.Width);
  int height = std::min(a.Height, frame.Height);
  if (masked) {
    width = std::min(width, mask.Width);
    height = std::min(height, mask.Height);
  }
  for (int y = 0; y < height; ++y) {
    const uint8_t* pa = a.Row(y);
    const uint8_t* pb = b.Row(y);
    // pm stays null without a mask and is then never read, since weight is used instead.
    const uint8_t* pm = masked ? mask.Row(y) : nullptr;
    uint8_t* out = frame.Row(y);
    for (int x = 0; x < width; ++x) {
      for (int i = 0; i < 3; ++i) {
        const int64_t m = masked ? pm[3 * x + i] : weight;
        const int64_t av = pa[3 * x + i];
        const int64_t bv = pb[3 * x + i];
        // Source pixels step by 3 and frame pixels by 4, so byte 3 of each frame pixel, its alpha,
        // is never written. A weight above 256 can drive the sum negative, and LimitToByteRange
        // turns that into 0.
        out[4 * x + i] = static_cast<uint8_t>(LimitToByteRange(((av - bv) * m + bv * 256) >> 8));
      }
    }
  }
}

void CopyBitmapChannel(const TzFast32& bmp32, const PixelRows<1>& bmp8, int channel, bool toBmp8) {
  // Channel 3 is the alpha byte of each 32-bit pixel.
  if (!bmp32.Bound() || bmp8.FirstRow == nullptr || channel < 0 || channel > 3) return;
  const int width = std::min(bmp32.Width, bmp8.Width);
  const int height = std::min(bmp32.Height, bmp8.Height);
  for (int y = 0; y < height; ++y) {
    // Starting at the channel's byte and stepping by 4 touches that channel alone in each pixel.
    uint8_t* wide = bmp32.Row(y) + channel;
    uint8_t* narrow = bmp8.Row(y);
    for (int x = 0; x < width; ++x) {
      if (toBmp8) {
        narrow[x] = wide[4 * x];
      } else {
        wide[4 * x] = narrow[x];
      }
    }
  }
}

void ApplyDisabledKind(const TzFast24& bmp, TxDisabledKinds kind, const TxDisabledBackground& background) {
  // Graying runs first, so dkBlended then mixes the gray face.
  if (kind.Contains(TxDisabledKind::dkGrayed)) GrayscaleBitmap(bmp);
  if (!kind.Contains(TxDisabledKind::dkBlended)) return;
  if (background.ParentBmp.Bound()) {
    // Right and Bottom are one past the control's last pixel; MixBitmapRectKeyed reads them as
    // inclusive, but its destination bounds check drops that extra column and row.
    const plat::TRect behind{background.Origin.X, background.Origin.Y, background.Origin.X + bmp.Width,
                             background.Origin.Y + bmp.Height};
    // Factor 0.4 keeps 40 % of the control. Example: control byte 30 over parent byte 255 gives
    // 255 - 0.4 * 225 = 165. kNoKeyColor means no parent pixel is skipped.
    MixBitmapRectKeyed(bmp, 0, 0, background.ParentBmp, behind, 0.4, kNoKeyColor);
  } else {
    // The rectangle is clamped inside TintRect to the last column and row.
    TintRect(bmp, plat::TRect{0, 0, bmp.Width, bmp.Height}, 50, background.FillColor);
  }
}

plat::TColor MixColors(plat::TColor c1, plat::TColor c2, double factor) {
  const ColorBytes a(c1);
  const ColorBytes b(c2);
  uint32_t result = 0;
  for (int i = 0; i < 3; ++i) {
    // Channels go in blue first, so blue ends in bits 16..23 and red in bits 0..7, and the top
    // byte is 0. Example at 0.5: red 255 with 0 gives 127.5, which rounds to 128.
    result = (result << 8) | RoundToByte(factor * a.channel[i] + (1 - factor) * b.channel[i]);
  }
  return static_cast<plat::TColor>(result);
}

plat::TColor AverageColors(plat::TColor c1, plat::TColor c2) {
  const ColorBytes a(c1);
  const ColorBytes b(c2);
  uint32_t result = 0;
  for (int i = 0; i < 3; ++i) {
    // The sum is never negative and never above 65280. Example: c1 0 and c2 255 give (65280 -
    // 32385) >> 8 = 128, while the swapped pair gives 32385 >> 8 = 126.
    result = (result << 8) | static_cast<uint32_t>(((a.channel[i] - b.channel[i]) * 127 + b.channel[i] * 256) >> 8);
  }
  return static_cast<plat::TColor>(result);
}

}  // namespace skin
