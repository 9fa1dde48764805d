/*
 * Draws one state of a nine-part mask over a whole picture and records, row by row, the runs of
 * key-colour corner pixels it left out. DrawMaskWithRegion picks the source, fits the borders to
 * the picture and sends the corners through CopyMaskPiece with corner set; that copy skips key
 * pixels and appends RegionCuts. The sides and centre go through DrawPiece, either stretched or
 * tiled with plain copies. Cuts arrive in drawing order: top-left, bottom-left, bottom-right, then
 * top-right.
 */
#include "skin/engine/MaskRegion.h"

#include <algorithm>
#include <cstring>

#include "skin/engine/MaskCopy.h"
#include "skin/engine/MaskSliceLayout.h"
#include "skin/engine/MaskSlices.h"

namespace skin {

namespace {

// Turns an inclusive rectangle into an exclusive one: (0, 0, 2, 2) becomes (0, 0, 3, 3), a 3 x 3
// block.
plat::TRect Exclusive(const plat::TRect& inclusive) {
  return plat::Rect(inclusive.Left, inclusive.Top, inclusive.Right + 1, inclusive.Bottom + 1);
}

// A side or centre: stretched into the whole length, or its piece tiled
// from the corner on with the last tile cut.
void DrawPiece(const MaskPixels& bitmap, const MaskPixels& source, const TxMaskData& mask, const plat::TRect& target,
               const plat::TRect& piece, bool stretch) {
  // An empty target or piece draws nothing, for stretching as well as tiling.
  if (target.IsEmpty() || piece.IsEmpty()) return;
  if (stretch) {
    StretchBlock(bitmap, target, source, piece);
    return;
  }
  ForEachTile(piece, target, [&](const SliceTile& tile) {
    // Tiles come exclusive and CopyMaskPiece takes inclusive rectangles, hence the - 1. With
    // corner false, key pixels in a side are copied as they are and add no cuts.
    CopyMaskPiece(plat::Rect(tile.target.Left, tile.target.Top, tile.target.Right - 1, tile.target.Bottom - 1),
                  plat::Rect(tile.source.Left, tile.source.Top, tile.source.Right - 1, tile.source.Bottom - 1), bitmap,
                  source, mask, false, nullptr);
  });
}

}  // namespace

void CopyMaskPiece(const plat::TRect& dst, const plat::TRect& src, const MaskPixels& bitmap, const MaskPixels& source,
                   const TxMaskData& mask, bool corner, std::vector<RegionCut>* cuts) {
  // Any negative destination coordinate drops the whole piece instead of clipping it.
  if (dst.Left < 0 || dst.Top < 0 || dst.Right < 0 || dst.Bottom < 0) return;
  if (bitmap.width <= 1 || bitmap.height <= 1 || !bitmap.Valid() || !source.Valid()) return;
  const plat::TRect d = Exclusive(dst);
  const plat::TRect s = Exclusive(src);
  const bool masked = mask.MaskType == 1;
  // The mask half starts half the mask's height below the image: with R 12 rows high, image row 2
  // is mixed through row 8.
  const int maskOffset = masked ? std::max(0, mask.R.Height() / 2) : 0;
  // The source height given to the clip is reduced by the mask offset, so image rows whose mask
  // row would fall below the source are clipped away.
  const CopySpan span = ClipCopy(d.Left, d.Top, s.Left, s.Top, std::min(d.Width(), s.Width()),
                                 std::min(d.Height(), s.Height()), bitmap.width, bitmap.height, source.width,
                                 source.height - maskOffset);
  // Only the smaller depth's bytes are copied, so a 32-bit source into a 24-bit picture writes 3
  // bytes per pixel.
  const int bytes = std::min(bitmap.BytesPerPixel(), source.BytesPerPixel());
  for (int j = 0; j < span.height; ++j) {
    const int y = span.dstY + j;
    // The x where the open run of skipped key pixels began; -1 when no run is open.
    int runStart = -1;
    for (int i = 0; i < span.width; ++i) {
      const int x = span.dstX + i;
      const uint8_t* img = source.Pixel(span.srcX + i, span.srcY + j);
      if (corner && IsKeyPixel(img)) {
        if (runStart < 0) runStart = x;
        continue;
      }
      // A drawn pixel closes an open run as [runStart, x) on this row, marked as ended by a pixel.
      // The run is reset even when no cuts are collected.
      if (runStart >= 0 && cuts != nullptr) cuts->push_back({plat::Rect(runStart, y, x, y + 1), true});
      runStart = -1;
      uint8_t* out = bitmap.Pixel(x, y);
      if (masked) {
        const uint8_t* m = source.Pixel(span.srcX + i, span.srcY + j + maskOffset);
        for (int c = 0; c < 3; ++c)
          out[c] = static_cast<uint8_t>(std::clamp(((out[c] - img[c]) * m[c] + img[c] * 256) >> 8, 0, 255));
      } else {
        std::memcpy(out, img, bytes);
      }
    }
    // A run still open at the end of the span is cut at the span's right end and marked as not
    // ended by a pixel.
    if (runStart >= 0 && cuts != nullptr)
      cuts->push_back({plat::Rect(runStart, y, span.dstX + span.width, y + 1), false});
  }
}

void DrawMaskWithRegion(const MaskPixels& bitmap, std::vector<RegionCut>* cuts, bool drawCentre, int state,
                        const TxMaskData& maskData, const SkinPixels* master) {
  if (bitmap.width <= 1 || bitmap.height <= 1 || !bitmap.Valid()) return;
  const SkinPixels* sourcePicture = MaskSource(maskData, master);
  if (sourcePicture == nullptr) return;
  const MaskPixels source = MaskPixels::Of(*sourcePicture);
  TxMaskData mask = maskData;
  // A mask without states uses the whole source as its one state.
  if (mask.ImageCount < 1) {
    mask.ImageCount = 1;
    mask.R = plat::Rect(0, 0, source.width, source.height);
  }
  const int width = bitmap.width, height = bitmap.height;
  int l = mask.WL, t = mask.WT, rr = mask.WR, b = mask.WB;
  FitBorderWidths(width, l, rr);
  FitBorderWidths(height, t, b);
  const int column = std::clamp(state, 0, mask.ImageCount - 1);
  const int stateW = mask.StateWidth();
  const int stateH = mask.StateHeight();
  const int x0 = mask.R.Left + column * stateW;
  const int y0 = mask.R.Top;
  // Side lengths in the source come from the unfitted widths. Corner and side thicknesses use the
  // fitted l, t, rr and b.
  const int sideW = std::max(0, stateW - mask.WL - mask.WR);
  const int sideH = std::max(0, stateH - mask.WT - mask.WB);
  const bool stretch = (mask.StretchMode & 1) != 0 && mask.MaskType != 1;
  // The right and bottom parts are the last rr columns and b rows of the state: a state 20 wide at
  // x0 = 0 with rr = 5 gives rightX = 15.
  const int rightX = x0 + stateW - rr;
  const int bottomY = y0 + stateH - b;

  // Takes exclusive sizes and passes inclusive rectangles; an empty corner is skipped. Corners
  // always collect cuts.
  const auto corner = [&](int dx, int dy, int w, int h, int sx, int sy) {
    if (w <= 0 || h <= 0) return;
    CopyMaskPiece(plat::Rect(dx, dy, dx + w - 1, dy + h - 1), plat::Rect(sx, sy, sx + w - 1, sy + h - 1), bitmap,
                  source, mask, true, cuts);
  };
  corner(0, 0, l, t, x0, y0);
  corner(0, height - b, l, b, x0, bottomY);
  DrawPiece(bitmap, source, mask, plat::Rect(0, t, l, height - b), plat::Bounds(x0, y0 + t, l, sideH), stretch);
  DrawPiece(bitmap, source, mask, plat::Rect(l, 0, width - rr, t), plat::Bounds(x0 + l, y0, sideW, t), stretch);
  DrawPiece(bitmap, source, mask, plat::Rect(l, height - b, width - rr, height), plat::Bounds(x0 + l, bottomY, sideW, b),
            stretch);
  DrawPiece(bitmap, source, mask, plat::Rect(width - rr, t, width, height - b), plat::Bounds(rightX, y0 + t, rr, sideH),
            stretch);
  corner(width - rr, height - b, rr, b, rightX, bottomY);
  corner(width - rr, 0, rr, t, rightX, y0);
  if (drawCentre && (mask.StretchMode & 4) != 0)
    DrawPiece(bitmap, source, mask, plat::Rect(l, t, width - rr, height - b), plat::Bounds(x0 + l, y0 + t, sideW, sideH),
              stretch);
}

}  // namespace skin
