/*
 * Paints nine-part masks and plain nine-part bitmaps, and fills the key-colour corner pixels of a
 * cached picture with what lies behind. DrawMaskSlices walks the parts from LayOutMaskSlices in
 * order. For MaskType 0, corners copy with the key colour over the backdrop and the other parts go
 * through PlainPart. Other types go through CopyMaskSlice, corners with the backdrop and the other
 * parts tile by tile without one. MaskSource, used by both the drawing and the corner filling,
 * prefers the mask's own image to the master.
 */
#include "skin/engine/MaskSlices.h"

#include <algorithm>
#include <cstring>

#include "skin/engine/MaskCopy.h"
#include "skin/engine/MaskSliceLayout.h"

namespace skin {

namespace {

// A rectangle's inclusive form, as the key-colour copies take it.
plat::TRect Inclusive(const plat::TRect& r) { return plat::Rect(r.Left, r.Top, r.Right - 1, r.Bottom - 1); }

// Stretches or tiles a part with plain block copies; key pixels are copied like any other pixel.
void PlainPart(const MaskPixels& dst, const MaskPixels& src, const MaskSlice& slice) {
  if (slice.stretch) {
    StretchBlock(dst, slice.target, src, slice.source);
    return;
  }
  ForEachTile(slice.source, slice.target,
              [&](const SliceTile& tile) { CopyBlock(dst, tile.target, src, tile.source); });
}

}  // namespace

// An own image wins over the master. The result is null when there is neither, which callers take
// as nothing to draw.
const SkinPixels* MaskSource(const TxMaskData& mask, const SkinPixels* master) {
  if (mask.Image) return mask.Image.get();
  return master;
}

void DrawMaskSlices(const MaskPixels& bmp, const plat::TRect& r, bool drawCentre, const MaskBackdrop& backdrop,
                    const TxMaskData& mask, const SkinPixels* master, int state, bool updateCorners) {
  // State 0 draws nothing when StretchMode bit 1 is set, and targets under 2 x 2 draw nothing
  // either.
  if (state == 0 && (mask.StretchMode & 2) != 0) return;
  if (r.Width() < 2 || r.Height() < 2) return;
  const SkinPixels* source = MaskSource(mask, master);
  if (source == nullptr || !bmp.Valid()) return;
  const MaskPixels src = MaskPixels::Of(*source);
  // A default backdrop (not ready, fill 0), used so that side and centre tiles get no backdrop.
  const MaskBackdrop nothingBehind;
  for (const MaskSlice& slice : LayOutMaskSlices(mask, r, state, drawCentre)) {
    const bool corner = IsCorner(slice.part);
    if (mask.MaskType == 0) {
      if (corner)
        CopyRectTransColor(bmp, src, slice.target.Left, slice.target.Top, Inclusive(slice.source), kSkinKeyColor,
                           backdrop, updateCorners);
      else
        PlainPart(bmp, src, slice);
    } else if (corner) {
      CopyMaskSlice(slice.target, slice.source, bmp, src, backdrop, updateCorners, mask.R);
    } else {
      // Layout stretches only MaskType 0, so these parts are always tiled. Each tile gets its own
      // CopyMaskSlice call with corner updates off.
      ForEachTile(slice.source, slice.target, [&](const SliceTile& tile) {
        CopyMaskSlice(tile.target, tile.source, bmp, src, nothingBehind, false, mask.R);
      });
    }
  }
}

// widths holds the four border widths in Left, Top, Right and Bottom, and sideModes holds one mode
// per side: 0 tiles, 1 stretches, any other value leaves that part undrawn. Corners are always
// copied. For a 100-wide target from a 20-wide source with borders 4 and 4, the top side tiles 12
// source columns over 92.
void DrawBitmapSlices(const MaskPixels& dst, const MaskPixels& src, const plat::TRect& dstRect,
                      const plat::TRect& srcRect, const plat::TRect& widths, const plat::TRect& sideModes,
                      int centreMode) {
  const int wl = widths.Left, wt = widths.Top, wr = widths.Right, wb = widths.Bottom;
  const plat::TRect& d = dstRect;
  const plat::TRect& s = srcRect;
  // Corners as they are.
  CopyBlock(dst, plat::Bounds(d.Left, d.Top, wl, wt), src, plat::Bounds(s.Left, s.Top, wl, wt));
  CopyBlock(dst, plat::Bounds(d.Left, d.Bottom - wb, wl, wb), src, plat::Bounds(s.Left, s.Bottom - wb, wl, wb));
  CopyBlock(dst, plat::Bounds(d.Right - wr, d.Top, wr, wt), src, plat::Bounds(s.Right - wr, s.Top, wr, wt));
  CopyBlock(dst, plat::Bounds(d.Right - wr, d.Bottom - wb, wr, wb), src,
            plat::Bounds(s.Right - wr, s.Bottom - wb, wr, wb));

  const auto part = [&](int mode, const plat::TRect& from, const plat::TRect& to) {
    MaskSlice slice{SlicePart::Centre, from, to, mode == 1};
    if (mode == 0 || mode == 1) PlainPart(dst, src, slice);
  };
  const plat::TRect srcMiddle = plat::Rect(s.Left + wl, s.Top + wt, s.Right - wr, s.Bottom - wb);
  const plat::TRect dstMiddle = plat::Rect(d.Left + wl, d.Top + wt, d.Right - wr, d.Bottom - wb);
  part(sideModes.Left, plat::Rect(s.Left, srcMiddle.Top, srcMiddle.Left, srcMiddle.Bottom),
       plat::Rect(d.Left, dstMiddle.Top, dstMiddle.Left, dstMiddle.Bottom));
  part(sideModes.Top, plat::Rect(srcMiddle.Left, s.Top, srcMiddle.Right, srcMiddle.Top),
       plat::Rect(dstMiddle.Left, d.Top, dstMiddle.Right, dstMiddle.Top));
  part(sideModes.Right, plat::Rect(srcMiddle.Right, srcMiddle.Top, s.Right, srcMiddle.Bottom),
       plat::Rect(dstMiddle.Right, dstMiddle.Top, d.Right, dstMiddle.Bottom));
  part(sideModes.Bottom, plat::Rect(srcMiddle.Left, srcMiddle.Bottom, srcMiddle.Right, s.Bottom),
       plat::Rect(dstMiddle.Left, dstMiddle.Bottom, dstMiddle.Right, d.Bottom));
  part(centreMode, srcMiddle, dstMiddle);
}

void FillCacheCornerPixels(const MaskPixels& cache, int width, int height, const TxMaskData& maskData,
                           const SkinPixels* master, int state, int corners, const CornerBackground& behind) {
  TxMaskData mask = maskData;
  // An own image with no states is taken as three states, with a mask half, over the whole image.
  if (mask.ImageCount == 0 && mask.Image) {
    mask.MaskType = 1;
    mask.ImageCount = 3;
    mask.R = plat::Rect(0, 0, mask.Image->width, mask.Image->height);
  }
  if (mask.ImageCount <= 0 || !cache.Valid()) return;
  const SkinPixels* source = MaskSource(mask, master);
  if (source == nullptr) return;
  const MaskPixels src = MaskPixels::Of(*source);

  const MaskPixels* parent = behind.bitmap;
  bool parentUsable = false;
  if (parent != nullptr && parent->Valid()) {
    // A valid 24-bit parent can always be read. A 32-bit parent can be read only for MaskType 0
    // when the colour answer is the key colour.
    parentUsable = parent->bitsPerPixel == 24 ||
                   (mask.MaskType == 0 && parent->bitsPerPixel == 32 && behind.color == kSkinKeyColor);
  }
  // A colour stands in for a parent that cannot be read: with no bitmap,
  // and (a consistent choice) for a 32-bit parent with a colour answer.
  const bool useColour = parent == nullptr || (mask.MaskType == 0 && parent->bitsPerPixel == 32 && !parentUsable);
  // Here the fill colour would be the key colour itself, so there is nothing to fill with.
  if (useColour && mask.MaskType == 0 && behind.color == kSkinKeyColor) return;
  // There is neither a readable parent nor a colour, for example a 32-bit parent with MaskType 1.
  if (!useColour && !parentUsable) return;

  const int columns = mask.ImageCount;
  // The column start is R.Width() * state / columns, divided last: R 10 wide with 3 states puts
  // state 2 at 20 / 3 = 6.
  const int x0 = mask.R.Left + std::clamp(state, 0, columns - 1) * mask.R.Width() / columns;
  // The right corners start at x0 + R.Width() / columns - WR. The widths here are the mask's own
  // and are not fitted to the cache.
  const int midW = mask.R.Width() / columns - mask.WL - mask.WR;
  const int top = mask.R.Top;
  const int bottom = mask.R.Top + mask.StateHeight() - mask.WB;
  struct Corner {
    int bit, sx, sy, w, h, dx, dy;
  };
  const Corner list[] = {
      {kCornerTopLeft, x0, top, mask.WL, mask.WT, 0, 0},
      {kCornerBottomLeft, x0, bottom, mask.WL, mask.WB, 0, height - mask.WB},
      {kCornerBottomRight, x0 + mask.WL + midW, bottom, mask.WR, mask.WB, width - mask.WR, height - mask.WB},
      {kCornerTopRight, x0 + mask.WL + midW, top, mask.WR, mask.WT, width - mask.WR, 0},
  };
  for (const Corner& c : list) {
    if ((corners & c.bit) == 0) continue;
    for (int j = 0; j < c.h; ++j)
      for (int i = 0; i < c.w; ++i) {
        const int sx = c.sx + i, sy = c.sy + j;
        const int x = c.dx + i, y = c.dy + j;
        // Only pixels whose source is the key colour are filled, and only when both points lie
        // inside their pictures.
        if (!src.Contains(sx, sy) || !cache.Contains(x, y) || !IsKeyPixel(src.Pixel(sx, sy))) continue;
        uint8_t* out = cache.Pixel(x, y);
        if (useColour) {
          // Colour bits 16-23 go to byte 0, bits 8-15 to byte 1 and bits 0-7 to byte 2.
          out[0] = static_cast<uint8_t>(behind.color >> 16);
          out[1] = static_cast<uint8_t>(behind.color >> 8);
          out[2] = static_cast<uint8_t>(behind.color);
        } else if (parent->Contains(x + behind.x, y + behind.y)) {
          std::memcpy(out, parent->Pixel(x + behind.x, y + behind.y), 3);
        }
      }
  }
}

}  // namespace skin
