/*
 * Draws one state of a glyph strip into a picture. DrawMaskGlyph selects and clips the state's
 * cell, then passes it to DrawGlyphMasked when a mask half exists, and otherwise to a key-colour
 * copy or a half-strength keyed mix.
 */
#include "skin/engine/MaskGlyphs.h"

#include <algorithm>

#include "skin/engine/MaskCopy.h"
#include "skin/engine/MaskSlices.h"
#include "skin/engine/SkinMath.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

void DrawGlyphMasked(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& bmp,
                     const MaskPixels& src, TColor transColor, int mode, const TxMaskData& mask) {
  if (mask.MaskType == 0) {
    CopyRectSkipColor(bmp, src, dstRect.Left, dstRect.Top, srcRect, transColor);
    return;
  }
  if (!bmp.Valid() || !src.Valid() || (src.bitsPerPixel != 24 && src.bitsPerPixel != 32)) return;
  // The mask lies StateHeight rows below the image, so the source is clipped as if it were that
  // much shorter, and no mask row is read past the picture. The rectangles are inclusive, hence
  // the +1 on the sizes.
  const int maskOffset = std::max(0, mask.StateHeight());
  const CopySpan s = ClipCopy(dstRect.Left, dstRect.Top, srcRect.Left, srcRect.Top,
                              std::min(dstRect.Width(), srcRect.Width()) + 1,
                              std::min(dstRect.Height(), srcRect.Height()) + 1, bmp.width, bmp.height, src.width,
                              src.height - maskOffset);
  // Outside normal mode each mask byte gains 100, capped at 255: mask 0 then gives ((d - img) *
  // 100 + img * 256) shr 8, about 39% destination.
  const int raise = mode == kGlyphNormal ? 0 : 100;
  for (int j = 0; j < s.height; ++j)
    for (int i = 0; i < s.width; ++i) {
      const uint8_t* img = src.Pixel(s.srcX + i, s.srcY + j);
      if (IsKeyPixel(img)) continue;
      const uint8_t* m = src.Pixel(s.srcX + i, s.srcY + j + maskOffset);
      uint8_t* d = bmp.Pixel(s.dstX + i, s.dstY + j);
      for (int c = 0; c < 3; ++c) {
        const int weight = std::min(m[c] + raise, 255);
        d[c] = static_cast<uint8_t>(LimitToByteRange(int64_t{((d[c] - img[c]) * weight + img[c] * 256) >> 8}));
      }
    }
}

void DrawMaskGlyph(const MaskPixels& bmp, plat::TPoint p, int state, int mode, const TxMaskData& mask,
                   const MaskBackdrop& backdrop, const SkinPixels* master) {
  if (mask.ImageCount <= 0) return;
  const int w = mask.StateWidth();
  const int h = mask.StateHeight();
  // The state is clamped into the strip, so state 7 of 4 images draws image 3; x0 is that cell's
  // column offset.
  const int x0 = std::clamp(state, 0, mask.ImageCount - 1) * w;
  // A negative position moves the window's corner in by the same amount, so the glyph's visible
  // part starts at 0.
  const int cx = std::max(0, -p.X);
  const int cy = std::max(0, -p.Y);
  const plat::TRect window =
      plat::Rect(mask.R.Left + x0 + cx, mask.R.Top + cy, mask.R.Left + x0 + w - 1, mask.R.Top + h - 1);
  const int x = p.X + cx;
  const int y = p.Y + cy;
  const plat::TRect target = plat::Rect(x, y, x + window.Width(), y + window.Height());
  if (mask.Image) {
    DrawGlyphMasked(target, window, bmp, MaskPixels::Of(*mask.Image), kSkinKeyColor, mode, mask);
    return;
  }
  if (master == nullptr) return;
  const MaskPixels src = MaskPixels::Of(*master);
  // Without its own image, MaskType 0 draws as a key-colour copy in normal mode or a 0.5 keyed mix
  // otherwise.
  if (mask.MaskType >= 1)
    DrawGlyphMasked(target, window, bmp, src, kSkinKeyColor, mode, mask);
  else if (mode == kGlyphNormal)
    CopyRectTransColor(bmp, src, x, y, window, kSkinKeyColor, backdrop, true);
  else
    MixBitmapRectKeyed(bmp.As24(), x, y, src.As24(), window, 0.5, kSkinKeyColor);
}

}  // namespace skin
