/*
 * Copies and blends rectangles between 24- and 32-bit pixel buffers stored blue, green, red.
 * Pixels of the skin's key colour count as transparent: they take a fill colour, take the matching
 * pixel of a backdrop picture found through ReadBehind, or are left as they are. Other pixels are
 * copied, mixed through a mask kept in rows below the image, or blended by alpha. Each routine
 * returns at once unless both pictures are valid and 24 or 32 bits, and clips with ClipCopy or by
 * intersection. StretchBlock scales by averaging boxes of source pixels.
 */
#include "skin/engine/MaskCopy.h"

#include <algorithm>
#include <cstring>

#include "skin/engine/SkinMath.h"

namespace skin {

namespace {

// TColor is $00BBGGRR, so blue lands in the first byte, matching the buffers' blue, green, red
// order.
void WriteRgb(uint8_t* p, TColor color) {
  p[0] = static_cast<uint8_t>(color >> 16);
  p[1] = static_cast<uint8_t>(color >> 8);
  p[2] = static_cast<uint8_t>(color);
}

// Only the three colour bytes are compared; alpha plays no part.
bool HasColor(const uint8_t* p, TColor color) {
  return p[0] == static_cast<uint8_t>(color >> 16) && p[1] == static_cast<uint8_t>(color >> 8) &&
         p[2] == static_cast<uint8_t>(color);
}

// ((dst - img) * m + img * 256) shr 8: never negative for m <= 255.
uint8_t MixByMask(int dst, int img, int m) {
  // The result is img + (dst - img) * m / 256, so mask 0 gives the image and 255 almost the
  // destination. For example, dst 200, img 100 and m 128 give (12800 + 25600) >> 8 = 150.
  return static_cast<uint8_t>(LimitToByteRange(int64_t{((dst - img) * m + img * 256) >> 8}));
}

void MixPixelByMask(uint8_t* d, const uint8_t* img, const uint8_t* m) {
  for (int c = 0; c < 3; ++c) d[c] = MixByMask(d[c], img[c], m[c]);
}

// The pointer accessors refuse pictures under 2 x 2; so does every reader
// of a backdrop here.
bool Bindable(const MaskPixels* p) { return p != nullptr && p->Valid() && p->width >= 2 && p->height >= 2; }

bool Is24Or32(const MaskPixels& p) { return p.bitsPerPixel == 24 || p.bitsPerPixel == 32; }

enum class Behind { Pixel, Skip, EndRow };

// The backdrop's pixel behind (x, y) of the painted item. A row below the
// backdrop is skipped pixel by pixel; a row above it, or a column beyond
// its right edge, ends the row. A column left of it is skipped too (never
// read before the row's start).
Behind ReadBehind(const MaskBackdrop& backdrop, int x, int y, const uint8_t*& pixel) {
  const MaskPixels& parent = *backdrop.picture;
  const int px = x + backdrop.x;
  const int py = y + backdrop.y;
  if (py < 0 || px >= parent.width) return Behind::EndRow;
  if (py >= parent.height || px < 0) return Behind::Skip;
  pixel = parent.Pixel(px, py);
  return Behind::Pixel;
}

}  // namespace

CopySpan ClipCopy(int dstX, int dstY, int srcX, int srcY, int width, int height, int dstWidth, int dstHeight,
                  int srcWidth, int srcHeight) {
  // A negative start on either side moves both starts and shortens the span. Width and height are
  // then trimmed to what fits in both pictures. For example, dstX -3, srcX 0 and width 10 give
  // dstX 0, srcX 3 and width 7. The span can come out zero or negative, which callers test or let
  // their loops skip.
  CopySpan s{dstX, dstY, srcX, srcY, width, height};
  if (s.dstX < 0) {
    s.srcX -= s.dstX;
    s.width += s.dstX;
    s.dstX = 0;
  }
  if (s.srcX < 0) {
    s.dstX -= s.srcX;
    s.width += s.srcX;
    s.srcX = 0;
  }
  if (s.dstY < 0) {
    s.srcY -= s.dstY;
    s.height += s.dstY;
    s.dstY = 0;
  }
  if (s.srcY < 0) {
    s.dstY -= s.srcY;
    s.height += s.srcY;
    s.srcY = 0;
  }
  s.width = std::min({s.width, dstWidth - s.dstX, srcWidth - s.srcX});
  s.height = std::min({s.height, dstHeight - s.dstY, srcHeight - s.srcY});
  return s;
}

void CopyRectTransColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, const plat::TRect& srcRect,
                        TColor transColor, const MaskBackdrop& backdrop, bool updateTrans) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  // srcRect's right and bottom are inclusive, hence the +1. CopyBitmapTransColor passes width - 1
  // and height - 1 to cover the whole picture.
  const CopySpan s = ClipCopy(x, y, srcRect.Left, srcRect.Top, srcRect.Width() + 1, srcRect.Height() + 1, dst.width,
                              dst.height, src.width, src.height);
  if (s.Empty()) return;
  // Four bytes, alpha included, are copied only when both pictures are 32-bit.
  const int bytes = std::min(dst.BytesPerPixel(), src.BytesPerPixel());
  const bool both32 = bytes == 4;

  // Without a backdrop picture to read, key pixels take the fill colour when the backdrop is not
  // ready, and are left untouched when it is ready.
  if (!updateTrans || !backdrop.ready || backdrop.picture == nullptr) {
    for (int j = 0; j < s.height; ++j)
      for (int i = 0; i < s.width; ++i) {
        const uint8_t* sp = src.Pixel(s.srcX + i, s.srcY + j);
        uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
        if (!HasColor(sp, transColor)) {
          std::memcpy(dp, sp, bytes);
        } else if (!backdrop.ready) {
          WriteRgb(dp, backdrop.fillColor);
          // The fill colour's top byte becomes the alpha.
          if (both32) dp[3] = static_cast<uint8_t>(static_cast<uint32_t>(backdrop.fillColor) >> 24);
        }
      }
    return;
  }

  const MaskPixels& parent = *backdrop.picture;
  // Reading behind needs a 24-bit backdrop of at least 2 x 2; otherwise nothing at all is copied.
  if (parent.bitsPerPixel != 24 || !Bindable(&parent)) return;
  const bool ontoParent = parent.SameAs(dst);
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* sp = src.Pixel(s.srcX + i, s.srcY + j);
      uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
      if (!HasColor(sp, transColor)) {
        std::memcpy(dp, sp, bytes);
        continue;
      }
      // When the backdrop is the destination itself, the pixel behind is already in place.
      if (ontoParent) continue;
      const uint8_t* behind = nullptr;
      const Behind b = ReadBehind(backdrop, s.dstX + i, s.dstY + j, behind);
      // EndRow leaves only the inner loop; the next row is still processed.
      if (b == Behind::EndRow) break;
      if (b == Behind::Pixel) std::memcpy(dp, behind, 3);
    }
}

void CopyRectSkipColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, const plat::TRect& srcRect,
                       TColor transColor) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  const CopySpan s = ClipCopy(x, y, srcRect.Left, srcRect.Top, srcRect.Width() + 1, srcRect.Height() + 1, dst.width,
                              dst.height, src.width, src.height);
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* sp = src.Pixel(s.srcX + i, s.srcY + j);
      // Key pixels are skipped and only three bytes are copied, so the destination's alpha stays
      // as it was.
      if (!HasColor(sp, transColor)) std::memcpy(dst.Pixel(s.dstX + i, s.dstY + j), sp, 3);
    }
}

void CopyBitmapTransColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, TColor transColor) {
  CopyRectSkipColor(dst, src, x, y, plat::Rect(0, 0, src.width - 1, src.height - 1), transColor);
}

void CopyMaskSlice(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                   const MaskPixels& src, const MaskBackdrop& backdrop, bool updateTrans,
                   const plat::TRect& maskRect) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  // The mask lies maskRect.Height() / 2 rows below the image. The source's height is cut by that
  // much so the mask row stays inside the picture.
  const int maskOffset = std::max(0, maskRect.Height() / 2);
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()), std::min(dstRect.Height(), srcRect.Height()),
                              dst.width, dst.height, src.width, src.height - maskOffset);
  if (s.Empty()) return;
  const bool fromBehind = backdrop.ready && updateTrans;
  // When key pixels should come from behind but the backdrop can't be read, nothing is drawn.
  if (fromBehind && !(Bindable(backdrop.picture) && Is24Or32(*backdrop.picture))) return;
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* img = src.Pixel(s.srcX + i, s.srcY + j);
      const uint8_t* m = src.Pixel(s.srcX + i, s.srcY + j + maskOffset);
      uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
      // A key pixel comes from the backdrop when the backdrop is ready and updateTrans is set.
      // When the backdrop is not ready, the pixel takes the fill colour, but only if updateTrans
      // is set. In every remaining case, a key pixel over a ready backdrop included, the pixel is
      // mixed with its mask.
      const bool key = IsKeyPixel(img);
      if (key && fromBehind) {
        const uint8_t* behind = nullptr;
        const Behind b = ReadBehind(backdrop, s.dstX + i, s.dstY + j, behind);
        if (b == Behind::EndRow) break;
        if (b == Behind::Pixel) std::memcpy(dp, behind, 3);
      } else if (key && !backdrop.ready) {
        if (updateTrans) WriteRgb(dp, backdrop.fillColor);
      } else {
        MixPixelByMask(dp, img, m);
      }
    }
}

void DrawMaskedTile(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                    const MaskPixels& master, const MaskBackdrop& backdrop, const plat::TRect& maskRect) {
  if (!dst.Valid() || !master.Valid() || !Is24Or32(master) || !Is24Or32(dst)) return;
  const int maskOffset = std::max(0, maskRect.Height() / 2);
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()), std::min(dstRect.Height(), srcRect.Height()),
                              dst.width, dst.height, master.width, master.height - maskOffset);
  // Unlike CopyMaskSlice, key pixels here need no updateTrans. With no ready backdrop they take
  // the fill colour, unless that is the key colour itself. With a readable backdrop they come from
  // behind if it is 24-bit or the fill is the key colour, and otherwise take the fill. With a
  // ready but unreadable backdrop they stay as they are.
  const bool parentReadable = backdrop.ready && Bindable(backdrop.picture) && Is24Or32(*backdrop.picture);
  const bool parent24 = parentReadable && backdrop.picture->bitsPerPixel == 24;
  const bool fillIsKey = backdrop.fillColor == kSkinKeyColor;
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* img = master.Pixel(s.srcX + i, s.srcY + j);
      uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
      if (!IsKeyPixel(img)) {
        MixPixelByMask(dp, img, master.Pixel(s.srcX + i, s.srcY + j + maskOffset));
        continue;
      }
      if (!backdrop.ready) {
        if (!fillIsKey) WriteRgb(dp, backdrop.fillColor);
      } else if (parent24 || (parentReadable && fillIsKey)) {
        const uint8_t* behind = nullptr;
        const Behind b = ReadBehind(backdrop, s.dstX + i, s.dstY + j, behind);
        if (b == Behind::EndRow) break;
        if (b == Behind::Pixel) std::memcpy(dp, behind, 3);
      } else if (parentReadable) {
        WriteRgb(dp, backdrop.fillColor);
      }
    }
}

// Alpha blending swaps MixByMask's arguments, so alpha 255 gives almost the image. For example,
// img 200 over dst 100 gives (25500 + 25600) >> 8 = 199.
void CopyMaskedBitmapRect(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                          const MaskPixels& src, const MaskBackdrop& backdrop, bool updateTrans) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  const bool alpha = src.bitsPerPixel == 32;
  // A 32-bit source carries its own alpha and has no mask rows; a 24-bit one keeps its mask in its
  // lower half.
  const int maskOffset = alpha ? 0 : src.height / 2;
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()), std::min(dstRect.Height(), srcRect.Height()),
                              dst.width, dst.height, src.width, src.height - maskOffset);
  const bool parentReadable = backdrop.ready && Bindable(backdrop.picture) && Is24Or32(*backdrop.picture);
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* img = src.Pixel(s.srcX + i, s.srcY + j);
      uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
      if (backdrop.ready && IsKeyPixel(img)) {
        // With a ready backdrop, key pixels are read from behind only when updateTrans is set and
        // the backdrop is readable; otherwise they are left as they are.
        if (!updateTrans || !parentReadable) continue;
        const uint8_t* behind = nullptr;
        const Behind b = ReadBehind(backdrop, s.dstX + i, s.dstY + j, behind);
        if (b == Behind::EndRow) break;
        if (b == Behind::Pixel) std::memcpy(dp, behind, 3);
      } else if (alpha) {
        // The image weighs by its alpha: dst := ((src - dst) * a + dst * 256) shr 8.
        for (int c = 0; c < 3; ++c) dp[c] = MixByMask(img[c], dp[c], img[3]);
      } else {
        MixPixelByMask(dp, img, src.Pixel(s.srcX + i, s.srcY + j + maskOffset));
      }
    }
}

void CopyAlphaBitmapRect(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                         const MaskPixels& src32, const MaskBackdrop& backdrop, bool updateTrans, TColor tintColor,
                         int blendPercent) {
  // A tint, when given, is written into src32's own pixels before copying, so the source picture
  // stays tinted afterwards.
  if (!dst.Valid() || !src32.Valid() || src32.bitsPerPixel != 32 || !Is24Or32(dst)) return;
  if (tintColor != kNoTintColor) {
    const uint8_t tint[3] = {static_cast<uint8_t>(tintColor >> 16), static_cast<uint8_t>(tintColor >> 8),
                             static_cast<uint8_t>(tintColor)};
    for (int y = 0; y < src32.height; ++y)
      for (int x = 0; x < src32.width; ++x) {
        uint8_t* p = src32.Pixel(x, y);
        if (p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF) continue;  // the key colour's blue byte in all three
        const int grey = (p[0] + p[1] + p[2]) / 3;
        // Each channel becomes the pixel's grey scaled by the tint's channel. For example, grey 90
        // with tint 128 gives 90 * 128 / 255 = 45.2, rounded to 45.
        for (int c = 0; c < 3; ++c)
          p[c] = static_cast<uint8_t>(std::min<int64_t>(255, RoundHalfEven(grey * tint[c] / 255.0)));
      }
  }
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()), std::min(dstRect.Height(), srcRect.Height()),
                              dst.width, dst.height, src32.width, src32.height);
  const bool parentReadable = backdrop.ready && Bindable(backdrop.picture) && Is24Or32(*backdrop.picture);
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* img = src32.Pixel(s.srcX + i, s.srcY + j);
      uint8_t* dp = dst.Pixel(s.dstX + i, s.dstY + j);
      if (backdrop.ready && IsKeyPixel(img)) {
        if (!updateTrans || !parentReadable) continue;
        const uint8_t* behind = nullptr;
        const Behind b = ReadBehind(backdrop, s.dstX + i, s.dstY + j, behind);
        if (b == Behind::EndRow) break;
        if (b == Behind::Pixel) std::memcpy(dp, behind, 3);
        continue;
      }
      // blendPercent fades the image: alpha 200 with 25 percent gives 75 * 200 / 100 = 150.
      const int a = blendPercent != 0 ? (100 - blendPercent) * img[3] / 100 : img[3];
      for (int c = 0; c < 3; ++c) dp[c] = MixByMask(img[c], dp[c], a);
    }
}

// When both pictures have the same pixel size, rows are copied whole with memmove, which tolerates
// overlap. Otherwise only three bytes per pixel go across and the destination's alpha is kept.
void CopyBlock(const MaskPixels& dst, const plat::TRect& dstRect, const MaskPixels& src, const plat::TRect& srcRect) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()), std::min(dstRect.Height(), srcRect.Height()),
                              dst.width, dst.height, src.width, src.height);
  if (s.Empty()) return;
  const int db = dst.BytesPerPixel();
  const int sb = src.BytesPerPixel();
  for (int j = 0; j < s.height; ++j) {
    uint8_t* d = dst.Pixel(s.dstX, s.dstY + j);
    const uint8_t* p = src.Pixel(s.srcX, s.srcY + j);
    if (db == sb) {
      std::memmove(d, p, static_cast<size_t>(s.width) * static_cast<size_t>(db));
    } else {
      for (int i = 0; i < s.width; ++i) std::memcpy(d + i * db, p + i * sb, 3);
    }
  }
}

// Each destination pixel takes the rounded average of a box of source pixels at least one wide and
// one high. Shrinking 4 columns to 2 averages columns 0-1 and 2-3, while stretching 2 columns to 4
// maps the four columns to source 0, 0, 1, 1.
void StretchBlock(const MaskPixels& dst, const plat::TRect& dstRect, const MaskPixels& src, const plat::TRect& srcRect,
                  const plat::TRect& clip) {
  if (!dst.Valid() || !src.Valid() || !Is24Or32(src) || !Is24Or32(dst)) return;
  // A source block partly outside its picture is cut to it first.
  const plat::TRect from = plat::IntersectRects(srcRect, plat::Rect(0, 0, src.width, src.height));
  const int sw = from.Width(), sh = from.Height();
  const int dw = dstRect.Width(), dh = dstRect.Height();
  if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
  const int db = dst.BytesPerPixel();
  const int sb = src.BytesPerPixel();
  plat::TRect area = plat::IntersectRects(dstRect, plat::Rect(0, 0, dst.width, dst.height));
  if (!clip.IsEmpty()) area = plat::IntersectRects(area, clip);
  // The area written is cut to the destination picture and the clip, but the scale still runs over
  // all of dstRect, so clipping does not move the picture.
  const int top = area.Top, bottom = area.Bottom, left = area.Left, right = area.Right;
  // Alpha goes along between two 32-bit pictures, as CopyBlock copies it.
  const int channels = db == 4 && sb == 4 ? 4 : 3;
  for (int y = top; y < bottom; ++y) {
    // 64-bit offsets keep j * sh and i * sw from overflowing.
    const int64_t j = y - dstRect.Top;
    const int y0 = static_cast<int>(j * sh / dh);
    const int y1 = std::max(y0 + 1, static_cast<int>((j + 1) * sh / dh));
    uint8_t* d = dst.Pixel(left, y);
    for (int x = left; x < right; ++x, d += db) {
      const int64_t i = x - dstRect.Left;
      const int x0 = static_cast<int>(i * sw / dw);
      const int x1 = std::max(x0 + 1, static_cast<int>((i + 1) * sw / dw));
      int sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy) {
        const uint8_t* p = src.Pixel(from.Left + x0, from.Top + sy);
        for (int sx = x0; sx < x1; ++sx, p += sb)
          for (int c = 0; c < channels; ++c) sum[c] += p[c];
      }
      const int n = (x1 - x0) * (y1 - y0);
      // Adding n / 2 rounds the average to the nearest value.
      for (int c = 0; c < channels; ++c) d[c] = static_cast<uint8_t>((sum[c] + n / 2) / n);
    }
  }
}

}  // namespace skin
