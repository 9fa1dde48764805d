/*
 * Works out where a glow window lies and paints its picture. PlaceGlow uses rectangles only.
 * DrawGlowImage lays the mask's slices over a new 32-bit picture. CopyPart fills each slice
 * through MaskReader, which turns 24-bit pixels into blue, green, red and alpha. CropPixels copies
 * a part of such a picture.
 */
#include "skin/engine/zGlowImage.h"

#include <algorithm>
#include <array>

#include "skin/engine/MaskSliceLayout.h"

namespace skin {

GlowPlacement PlaceGlow(const plat::TRect& r, const plat::TRect& c, int wl, int wt, int wr, int wb, int inset) {
  GlowPlacement p;
  p.fullWidth = r.Width() + wl + wr - 2 * inset;
  p.fullHeight = r.Height() + wt + wb - 2 * inset;
  p.width = p.fullWidth;
  p.height = p.fullHeight;
  // A visible part of the control's size counts as fully visible, whatever its offsets.
  if (c.Width() != r.Width() || c.Height() != r.Height()) {
    // With wl 8, c.Left 10 and inset 2, left is 16.
    p.left = c.Left != 0 ? wl + c.Left - inset : 0;
    p.top = c.Top != 0 ? wt + c.Top - inset : 0;
    int rightCut = 0;
    if (c.Right != r.Width())
      rightCut = p.left != 0 ? p.width - p.left - c.Width() : r.Width() + wr - c.Width() - inset;
    int bottomCut = 0;
    if (c.Bottom != r.Height())
      bottomCut = p.top != 0 ? p.height - p.top - c.Height() : r.Height() + wb - c.Height() - inset;
    p.width -= p.left + rightCut;
    p.height -= p.top + bottomCut;
  }
  // For example 200 + 2 + 0 - 8 = 194, which is wl - inset left of the control.
  p.x = r.Left + inset + p.left - wl;
  p.y = r.Top + inset + p.top - wt;
  return p;
}

namespace {

using Pixel = std::array<uint8_t, 4>;  // blue, green, red, alpha

// Reads the mask's source pixels as 32-bit pixels.
class MaskReader {
 public:
  // Uses the mask's own image, else the master bitmap. Both are held by reference, so the reader
  // must not outlive them.
  MaskReader(const SkinTables& tables, const TxMaskData& mask)
      : source_(mask.Image ? *mask.Image : tables.MasterBitmap), mask_(mask) {}

  // The pixel at (sx, sy) of the source picture; false when it lies
  // outside.
  bool Read(int sx, int sy, Pixel& out) const {
    if (!Inside(sx, sy)) return false;
    const uint8_t* p = source_.Row(sy) + static_cast<size_t>(sx) * (source_.bitsPerPixel / 8);
    if (source_.bitsPerPixel == 32) {
      out = {p[0], p[1], p[2], p[3]};
      return true;
    }
    // A 24-bit key-colour pixel (blue and red full, green 0) reads as fully transparent.
    if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF) {
      out = {0, 0, 0, 0};
      return true;
    }
    if (mask_.MaskType >= 1) {
      // The mask half: black shows the image, white keeps what is behind.
      const int my = sy + mask_.R.Height() / 2;
      if (!Inside(sx, my)) return false;
      const uint8_t* m = source_.Row(my) + static_cast<size_t>(sx) * 3;
      // A mask byte of 0 keeps the byte, since (p * 256) shr 8 = p. A mask byte of 255 gives (p *
      // 1) shr 8 = 0. Alpha is 255 less the mask's mean, so black is opaque.
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>((p[ch] * (256 - m[ch])) >> 8);
      out[3] = static_cast<uint8_t>(255 - (m[0] + m[1] + m[2]) / 3);
      return true;
    }
    // A plain 24-bit pixel becomes opaque.
    out = {p[0], p[1], p[2], 255};
    return true;
  }

 private:
  // Any depth other than 24 or 32 also counts as outside, so Read fails on it.
  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < source_.width && y < source_.height &&
           (source_.bitsPerPixel == 24 || source_.bitsPerPixel == 32);
  }

  const SkinPixels& source_;
  const TxMaskData& mask_;
};

// Fills a part of the image from its block of the mask, tiling or
// stretching (nearest pixel).
void CopyPart(SkinPixels& image, const MaskReader& reader, const MaskSlice& slice) {
  // Empty rectangles copy nothing. Target pixels outside the image are skipped, and source pixels
  // that cannot be read leave the target as made.
  const auto copy = [&](const plat::TRect& dst, const plat::TRect& src, bool stretch) {
    const int dw = dst.Width(), dh = dst.Height(), sw = src.Width(), sh = src.Height();
    if (dw <= 0 || dh <= 0 || sw <= 0 || sh <= 0) return;
    for (int j = 0; j < dh; ++j) {
      const int y = dst.Top + j;
      if (y < 0 || y >= image.height) continue;
      // Nearest pixel: sh 2 over dh 5 maps rows 0 to 4 to source rows 0, 0, 0, 1, 1.
      const int sy = src.Top + (stretch ? j * sh / dh : j);
      for (int i = 0; i < dw; ++i) {
        const int x = dst.Left + i;
        if (x < 0 || x >= image.width) continue;
        const int sx = src.Left + (stretch ? i * sw / dw : i);
        Pixel pixel;
        if (reader.Read(sx, sy, pixel)) std::copy(pixel.begin(), pixel.end(), image.Row(y) + static_cast<size_t>(x) * 4);
      }
    }
  };
  if (slice.stretch) {
    copy(slice.target, slice.source, true);
    return;
  }
  ForEachTile(slice.source, slice.target, [&](const SliceTile& tile) { copy(tile.target, tile.source, false); });
}

}  // namespace

SkinPixels DrawGlowImage(const SkinTables& tables, int maskIndex, int width, int height) {
  SkinPixels image = SkinPixels::Make(width, height, 32);
  // A bad index or a size below 2 x 2 returns the picture as made.
  if (!tables.IsValidMaskIndex(maskIndex) || width < 2 || height < 2) return image;
  const TxMaskData& mask = tables.Masks[maskIndex];
  const MaskReader reader(tables, mask);
  for (const MaskSlice& slice : LayOutMaskSlices(mask, plat::Rect(0, 0, width, height), 0, true))
    CopyPart(image, reader, slice);
  return image;
}

SkinPixels CropPixels(const SkinPixels& source, int left, int top, int width, int height) {
  SkinPixels out = SkinPixels::Make(width, height, 32);
  for (int y = 0; y < out.height; ++y) {
    const int sy = top + y;
    // Rows and columns outside the source are left as made, which pads the part.
    if (sy < 0 || sy >= source.height) continue;
    for (int x = 0; x < out.width; ++x) {
      const int sx = left + x;
      if (sx < 0 || sx >= source.width) continue;
      std::copy_n(source.Row(sy) + static_cast<size_t>(sx) * 4, 4, out.Row(y) + static_cast<size_t>(x) * 4);
    }
  }
  return out;
}

}  // namespace skin
