/*
 * Fills parts of a section background in a target picture: a plain colour, a tiled picture, a
 * texture block from a master image placed by mode, and a masked texture whose transparent pixels
 * show a backdrop. FillTexture and FillMaskedTexture take r by reference and write back the part
 * left uncovered, or kAllCovered, so the caller can paint that rest afterwards. Tiling goes
 * through ForEachTile and CopyBlock. The backdrop is either a picture read at an offset or, when
 * not ready, its fill colour.
 */
#include "skin/engine/SectionTextures.h"

#include <algorithm>

#include "platform/gdi/Color.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/MaskSliceLayout.h"

namespace skin {

namespace {

// ForEachTile decides the tile layout, including cut tiles at the edges; each tile is copied from
// src to bmp.
void TileBlock(const MaskPixels& bmp, const plat::TRect& target, const MaskPixels& src, const plat::TRect& block) {
  ForEachTile(block, target, [&](const SliceTile& tile) { CopyBlock(bmp, tile.target, src, tile.source); });
}

}  // namespace

int TextureMode(const TxMaskData& texture) {
  // Negative values fall back to 0 as well; for example, StretchMode 22 gives mode 0.
  return texture.StretchMode >= 0 && texture.StretchMode <= 14 ? texture.StretchMode : 0;
}

void FillRectSolid(const MaskPixels& bmp, const plat::TRect& r, TColor color) {
  if (!bmp.Valid()) return;
  // Clipping keeps every Pixel call inside the picture; a rectangle wholly outside leaves an empty
  // area, and nothing is written.
  const plat::TRect area = plat::IntersectRects(r, plat::Rect(0, 0, bmp.width, bmp.height));
  if (area.IsEmpty()) return;
  const TColor rgb = plat::ColorToRGB(color);
  // The bytes are stored blue, green, red, and only three bytes are written per pixel, so a fourth
  // byte of a wider pixel keeps its value.
  const uint8_t bytes[3] = {plat::ColorBlue(rgb), plat::ColorGreen(rgb), plat::ColorRed(rgb)};
  const int step = bmp.BytesPerPixel();
  for (int y = area.Top; y < area.Bottom; ++y) {
    uint8_t* p = bmp.Pixel(area.Left, y);
    for (int x = area.Left; x < area.Right; ++x, p += step) std::copy_n(bytes, 3, p);
  }
}

void TileGraphic(const MaskPixels& bmp, const plat::TRect& r, const SkinPixels& picture) {
  if (picture.Empty()) return;
  TileBlock(bmp, r, MaskPixels::Of(picture), plat::Rect(0, 0, picture.width, picture.height));
}

void FillTexture(const MaskPixels& bmp, plat::TRect& r, const SkinPixels* pattern, const TxMaskData& texture,
                 const SkinPixels* master, int mode) {
  // A non-empty pattern takes precedence over the texture, whatever the mode.
  if (pattern != nullptr && !pattern->Empty()) {
    TileGraphic(bmp, r, *pattern);
    r = kAllCovered;
    return;
  }
  if (master == nullptr) return;
  const MaskPixels src = MaskPixels::Of(*master);
  const plat::TRect block = texture.R;
  const int w = block.Width();
  const int h = block.Height();
  // The original rectangle is kept here because r is rewritten in the cases below.
  const plat::TRect whole = r;
  switch (mode) {
    case 0:
      TileBlock(bmp, whole, src, block);
      r = kAllCovered;
      break;
    case 1:
      StretchBlock(bmp, whole, src, block);
      r = kAllCovered;
      break;
    case 2:
      TileBlock(bmp, plat::Rect(whole.Left, whole.Top, whole.Right, std::min(whole.Bottom, whole.Top + h)), src, block);
      // For example, Top 10, Bottom 50 and h 16 tile rows 10..26 and leave r from 26; when h is at
      // least the height, r becomes empty.
      r.Top = std::min(whole.Bottom, whole.Top + h);
      break;
    case 3:
      TileBlock(bmp, plat::Rect(whole.Left, whole.Top, std::min(whole.Right, whole.Left + w), whole.Bottom), src, block);
      r.Left = std::min(whole.Right, whole.Left + w);
      break;
    case 4:
      StretchBlock(bmp, plat::Rect(whole.Left, whole.Top, whole.Right, whole.Top + h), src, block, whole);
      r.Top = std::min(whole.Bottom, whole.Top + h);
      break;
    case 5:
      StretchBlock(bmp, plat::Rect(whole.Left, whole.Top, whole.Left + w, whole.Bottom), src, block, whole);
      r.Left = std::min(whole.Right, whole.Left + w);
      break;
    case 6:
      TileBlock(bmp, plat::Rect(whole.Left, std::max(whole.Top, whole.Bottom - h), whole.Right, whole.Bottom), src,
                block);
      // This mirrors mode 2 along the bottom edge: r keeps what lies above the last h rows.
      r.Bottom = std::max(whole.Top, whole.Bottom - h);
      break;
    case 10: {
      // Whole rows only; each row runs to the right edge with a cut tile.
      const int rows = h > 0 ? whole.Height() / h : 0;
      TileBlock(bmp, plat::Rect(whole.Left, whole.Top, whole.Right, whole.Top + rows * h), src, block);
      r = kAllCovered;
      break;
    }
    default: {
      // 7, and any mode without a meaning: one column along the right. For
      // those other modes the column itself is handed back, so the colour
      // that follows covers it.
      const plat::TRect column =
          plat::Rect(std::max(whole.Left, whole.Right - w), whole.Top, whole.Right, whole.Bottom);
      // For example, mode 8 with w 10 over Left 0, Right 100 tiles the column 90..100 and hands
      // back r = 90..100.
      TileBlock(bmp, column, src, block);
      if (mode == 7)
        r.Right = column.Left;
      else
        r = column;
      break;
    }
  }
}

void CopyBackdropBlock(const MaskPixels& bmp, const plat::TRect& r, const MaskBackdrop& backdrop) {
  if (!backdrop.ready) {
    FillRectSolid(bmp, r, backdrop.fillColor);
    return;
  }
  if (backdrop.picture == nullptr) return;
  // The source is r shifted by the backdrop offset; r at (5, 5) with x 20 and y 0 reads from (25,
  // 5).
  CopyBlock(bmp, r, *backdrop.picture, plat::Bounds(r.Left + backdrop.x, r.Top + backdrop.y, r.Width(), r.Height()));
}

void FillMaskedTexture(const MaskPixels& bmp, plat::TRect& r, const MaskBackdrop& backdrop, const TxMaskData& texture,
                       const SkinPixels* master, int mode) {
  // Checking ImageCount here also guards the division below.
  if (texture.ImageCount <= 0 || master == nullptr) return;
  if (mode != 0 && mode != 10) return;
  const MaskPixels src = MaskPixels::Of(*master);
  const int tw = texture.R.Width() / texture.ImageCount;
  // The tile is one image of the strip, and half of its height is the image. For example, R of
  // 60x40 with ImageCount 3 gives a 20x20 tile.
  const int th = texture.R.Height() / 2;
  const plat::TRect whole = r;
  // r is marked covered before the size check, so a degenerate tile still reports all covered
  // while drawing nothing.
  r = kAllCovered;
  if (tw <= 0 || th <= 0) return;
  const plat::TRect tile = plat::Bounds(texture.R.Left, texture.R.Top, tw, th);
  const auto drawTile = [&](int x, int y, int width) {
    DrawMaskedTile(plat::Bounds(x, y, width, th), plat::Bounds(tile.Left, tile.Top, width, th), bmp, src, backdrop,
                   texture.R);
  };
  if (mode == 0) {
    // For example, Left 0, Right 50 and tw 20 draw tiles at 0 and 20, then one cut to width 10 at
    // 40.
    for (int y = whole.Top; y < whole.Bottom - th; y += th) {
      int x = whole.Left;
      for (; x < whole.Right - tw; x += tw) drawTile(x, y, tw);
      drawTile(x, y, std::min(tw, whole.Right - x));
    }
    return;
  }
  int columnsEnd = whole.Left;
  int rowsEnd = whole.Top;
  for (int y = whole.Top; y + th <= whole.Bottom; y += th) {
    for (int x = whole.Left; x + tw <= whole.Right; x += tw) {
      drawTile(x, y, tw);
      columnsEnd = x + tw;
    }
    rowsEnd = y + th;
  }
  // Without a whole column the lower strip is all of r.
  if (columnsEnd == whole.Left) rowsEnd = whole.Top;
  // For example, a 50x50 r with 20x20 tiles gives columnsEnd 40 and rowsEnd 40. The right strip is
  // 40..50 over the full height, and the bottom strip covers rows 40..50 across the full width;
  // the strips overlap at the corner.
  CopyBackdropBlock(bmp, plat::Rect(columnsEnd, whole.Top, whole.Right, whole.Bottom), backdrop);
  CopyBackdropBlock(bmp, plat::Rect(whole.Left, rowsEnd, whole.Right, whole.Bottom), backdrop);
}

}  // namespace skin
