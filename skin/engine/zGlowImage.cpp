#include "skin/engine/zGlowImage.h"

#include <algorithm>
#include <array>

namespace skin {

GlowPlacement PlaceGlow(const plat::TRect& r, const plat::TRect& c, int wl, int wt, int wr, int wb, int inset) {
  GlowPlacement p;
  p.fullWidth = r.Width() + wl + wr - 2 * inset;
  p.fullHeight = r.Height() + wt + wb - 2 * inset;
  p.width = p.fullWidth;
  p.height = p.fullHeight;
  if (c.Width() != r.Width() || c.Height() != r.Height()) {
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
  p.x = r.Left + inset + p.left - wl;
  p.y = r.Top + inset + p.top - wt;
  return p;
}

namespace {

using Pixel = std::array<uint8_t, 4>;  // blue, green, red, alpha

// Reads the mask's pixels (relative to its rectangle) as 32-bit pixels.
class MaskReader {
 public:
  MaskReader(const SkinTables& tables, const TxMaskData& mask)
      : source_(mask.Image ? *mask.Image : tables.MasterBitmap), mask_(mask) {}

  // False when the point lies outside the source picture.
  bool Read(int x, int y, Pixel& out) const {
    const int sx = mask_.R.Left + x;
    const int sy = mask_.R.Top + y;
    if (!Inside(sx, sy)) return false;
    const uint8_t* p = source_.Row(sy) + static_cast<size_t>(sx) * (source_.bitsPerPixel / 8);
    if (source_.bitsPerPixel == 32) {
      out = {p[0], p[1], p[2], p[3]};
      return true;
    }
    if (p[0] == 0xFF && p[1] == 0 && p[2] == 0xFF) {
      out = {0, 0, 0, 0};
      return true;
    }
    if (mask_.MaskType >= 1) {
      // The mask half: black shows the image, white keeps what is behind.
      const int my = sy + mask_.R.Height() / 2;
      if (!Inside(sx, my)) return false;
      const uint8_t* m = source_.Row(my) + static_cast<size_t>(sx) * 3;
      for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>((p[ch] * (256 - m[ch])) >> 8);
      out[3] = static_cast<uint8_t>(255 - (m[0] + m[1] + m[2]) / 3);
      return true;
    }
    out = {p[0], p[1], p[2], 255};
    return true;
  }

 private:
  bool Inside(int x, int y) const {
    return x >= 0 && y >= 0 && x < source_.width && y < source_.height &&
           (source_.bitsPerPixel == 24 || source_.bitsPerPixel == 32);
  }

  const SkinPixels& source_;
  const TxMaskData& mask_;
};

struct Part {
  int x, y, width, height;
};

// Fills `dst` of the image from `src` of the mask, tiling or stretching.
void CopyPart(SkinPixels& image, const MaskReader& reader, Part dst, Part src, bool stretch) {
  if (dst.width <= 0 || dst.height <= 0 || src.width <= 0 || src.height <= 0) return;
  for (int j = 0; j < dst.height; ++j) {
    const int y = dst.y + j;
    if (y < 0 || y >= image.height) continue;
    const int sy = src.y + (stretch ? j * src.height / dst.height : j % src.height);
    for (int i = 0; i < dst.width; ++i) {
      const int x = dst.x + i;
      if (x < 0 || x >= image.width) continue;
      const int sx = src.x + (stretch ? i * src.width / dst.width : i % src.width);
      Pixel pixel;
      if (reader.Read(sx, sy, pixel)) std::copy(pixel.begin(), pixel.end(), image.Row(y) + static_cast<size_t>(x) * 4);
    }
  }
}

// Border widths that do not fit the size share it: equal halves, the odd
// pixel taken from the far side.
void FitWidths(int size, int& nearSide, int& farSide) {
  if (size < nearSide + farSide) {
    const int d = (nearSide + farSide - size) / 2;
    nearSide -= d;
    farSide -= d;
    if (size % 2 != 0) farSide -= 1;
    nearSide = std::max(nearSide, 0);
    farSide = std::max(farSide, 0);
  }
}

}  // namespace

SkinPixels DrawGlowImage(const SkinTables& tables, int maskIndex, int width, int height) {
  SkinPixels image = SkinPixels::Make(width, height, 32);
  if (!tables.IsValidMaskIndex(maskIndex) || width < 2 || height < 2) return image;
  const TxMaskData& mask = tables.Masks[maskIndex];
  if (mask.ImageCount <= 0) return image;
  int wl = mask.WL, wt = mask.WT, wr = mask.WR, wb = mask.WB;
  FitWidths(width, wl, wr);
  FitWidths(height, wt, wb);
  const int stateWidth = mask.StateWidth();
  const int stateHeight = mask.StateHeight();
  const int midW = std::max(0, stateWidth - wl - wr);
  const int midH = std::max(0, stateHeight - wt - wb);
  const bool stretch = (mask.StretchMode & 1) != 0 && mask.MaskType == 0;
  const int innerW = width - wl - wr;
  const int innerH = height - wt - wb;
  const int right = wl + midW;
  const int bottom = stateHeight - wb;
  const MaskReader reader(tables, mask);

  CopyPart(image, reader, {0, 0, wl, wt}, {0, 0, wl, wt}, false);
  CopyPart(image, reader, {0, wt, wl, innerH}, {0, wt, wl, midH}, stretch);
  CopyPart(image, reader, {wl, 0, innerW, wt}, {wl, 0, midW, wt}, stretch);
  CopyPart(image, reader, {0, height - wb, wl, wb}, {0, bottom, wl, wb}, false);
  CopyPart(image, reader, {wl, height - wb, innerW, wb}, {wl, bottom, midW, wb}, stretch);
  CopyPart(image, reader, {width - wr, height - wb, wr, wb}, {right, bottom, wr, wb}, false);
  CopyPart(image, reader, {width - wr, 0, wr, wt}, {right, 0, wr, wt}, false);
  CopyPart(image, reader, {width - wr, wt, wr, innerH}, {right, wt, wr, midH}, stretch);
  if (mask.StretchMode & 4) CopyPart(image, reader, {wl, wt, innerW, innerH}, {wl, wt, midW, midH}, stretch);
  return image;
}

SkinPixels CropPixels(const SkinPixels& source, int left, int top, int width, int height) {
  SkinPixels out = SkinPixels::Make(width, height, 32);
  for (int y = 0; y < out.height; ++y) {
    const int sy = top + y;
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
