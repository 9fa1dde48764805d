// Blending between the DIB sections selected into two DCs, row by row with
// the line kernels.
#include "tree/AlphaBlend.h"

#include "platform/core/Assert.h"

namespace lazytree {
namespace {

// The pixels of the 32-bit DIB section selected into `dc`.
struct DibPixels {
  void* bits = nullptr;
  int width = 0;
  int height = 0;  // positive: bottom-up rows

  uint32_t* Row(int row) const { return DibRow(bits, width, height, row); }
};

DibPixels SelectedDib(HDC dc) {
  DibPixels pixels;
  const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
  DIBSECTION dib{};
  if (bitmap && GetObjectW(bitmap, sizeof(dib), &dib) == static_cast<int>(sizeof(dib))) {
    QV_ASSERT_IN("LazyTrees", dib.dsBm.bmBitsPixel * dib.dsBm.bmPlanes == 32,
                 "Alpha blending error: bitmap must use 32 bpp.");
    pixels.bits = dib.dsBm.bmBits;
    pixels.width = dib.dsBmih.biWidth;
    pixels.height = dib.dsBmih.biHeight;
  }
  QV_ASSERT_IN("LazyTrees", pixels.bits != nullptr, "Alpha blending DC error: no bitmap available.");
  return pixels;
}

}  // namespace

void AlphaBlend(HDC source, HDC destination, RECT r, POINT target, TBlendMode mode, int constantAlpha, int bias) {
  if (IsRectEmpty(&r)) return;
  // GDI may still hold drawing for these bitmaps in its batch.
  GdiFlush();
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;

  if (mode == TBlendMode::ColorFill) {
    const DibPixels dst = SelectedDib(destination);
    for (int y = 0; y < height; ++y) BlendLineColor(dst.Row(r.top + y) + r.left, width, constantAlpha, bias);
    return;
  }

  const DibPixels src = SelectedDib(source);
  const DibPixels dst = SelectedDib(destination);
  for (int y = 0; y < height; ++y) {
    const uint32_t* from = src.Row(r.top + y) + r.left;
    uint32_t* to = dst.Row(target.y + y) + target.x;
    switch (mode) {
      case TBlendMode::Constant:
        BlendLineConstant(from, to, width, constantAlpha, bias);
        break;
      case TBlendMode::PerPixel:
        BlendLinePerPixel(from, to, width, bias);
        break;
      case TBlendMode::Master:
        BlendLineMaster(from, to, width, constantAlpha, bias);
        break;
      case TBlendMode::ColorFill:
        break;
    }
  }
}

}  // namespace lazytree
