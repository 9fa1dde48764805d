// Scan-line views of the painting core: a 24- or 32-bit picture in memory
// seen as its first row, the signed distance between rows (negative for a
// bottom-up bitmap), its width and its height. Every pixel routine works
// on these views, so it runs the same on a SkinPixels picture and on a
// Windows bitmap's scan lines. The views do no bounds checks: callers
// clip first.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/classes/IdentMaps.h"
#include "skin/engine/SkinPixels.h"

#ifdef _WIN32
#include "platform/gdi/Bitmap.h"
#include "platform/win/WinApi.h"
#endif

namespace skin {

template <int BytesPerPixel>
struct PixelRows {
  static constexpr int kBytesPerPixel = BytesPerPixel;

  uint8_t* FirstRow = nullptr;
  ptrdiff_t RowStride = 0;  // address of row 1 minus address of row 0
  int Width = 0;
  int Height = 0;

  PixelRows() = default;
  PixelRows(uint8_t* firstRow, ptrdiff_t rowStride, int width, int height)
      : FirstRow(firstRow), RowStride(rowStride), Width(width), Height(height) {}

  uint8_t* Row(int y) const { return FirstRow + RowStride * y; }
  uint8_t* Pixel(int x, int y) const { return Row(y) + static_cast<ptrdiff_t>(x) * BytesPerPixel; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width && y < Height; }
  // Pixel work is done only on pictures of at least 2 x 2; smaller ones
  // are skipped by every routine.
  bool Bound() const { return FirstRow != nullptr && Width > 1 && Height > 1; }

  // Binds rows; False, with Width 0, when there are none or the picture is
  // smaller than 2 x 2.
  bool BindRows(uint8_t* firstRow, ptrdiff_t rowStride, int width, int height) {
    *this = PixelRows(firstRow, rowStride, width, height);
    if (Bound()) return true;
    Width = 0;
    return false;
  }
  // The rows of a picture of this depth (no picture, another depth or one
  // below 2 x 2 fail).
  bool BindBitmap(SkinPixels* bitmap) {
    if (bitmap == nullptr || bitmap->bitsPerPixel != BytesPerPixel * 8 || bitmap->Empty()) {
      return BindRows(nullptr, 0, 0, 0);
    }
    return BindRows(bitmap->Row(0), static_cast<ptrdiff_t>(bitmap->Stride()), bitmap->width, bitmap->height);
  }
  // A view of any picture of this depth, 1 x 1 included (empty otherwise).
  static PixelRows Of(SkinPixels& bitmap) {
    if (bitmap.bitsPerPixel != BytesPerPixel * 8 || bitmap.Empty()) return {};
    return {bitmap.Row(0), static_cast<ptrdiff_t>(bitmap.Stride()), bitmap.width, bitmap.height};
  }

#ifdef _WIN32
  // The scan lines of a device-independent bitmap of this depth; drawing
  // of its canvas is flushed first. False (Width 0) as above, and for a
  // bitmap of another pixel format.
  bool BindBitmap(plat::TBitmap* bitmap) {
    if (bitmap == nullptr || bitmap->Width() < 2 || bitmap->Height() < 2) return BindRows(nullptr, 0, 0, 0);
    *this = Of(*bitmap);
    return BindRows(FirstRow, RowStride, Width, Height);
  }
  static PixelRows Of(plat::TBitmap& bitmap) {
    constexpr plat::TPixelFormat format = BytesPerPixel == 3 ? plat::pf24bit : plat::pf32bit;
    if (bitmap.Empty() || bitmap.PixelFormat() != format) return {};
    GdiFlush();
    auto* firstRow = static_cast<uint8_t*>(bitmap.ScanLine(0));
    const ptrdiff_t stride = bitmap.Height() > 1
                                 ? static_cast<uint8_t*>(bitmap.ScanLine(1)) - firstRow
                                 : static_cast<ptrdiff_t>(SkinPixels::StrideFor(bitmap.Width(), BytesPerPixel * 8));
    return {firstRow, stride, bitmap.Width(), bitmap.Height()};
  }
#endif
};

// 24-bit rows: blue, green, red per pixel.
struct TzFast24 : PixelRows<3> {
  using PixelRows<3>::PixelRows;
  TzFast24(const PixelRows<3>& rows) : PixelRows<3>(rows) {}  // NOLINT: a view is a view
  static TzFast24 Of(SkinPixels& bitmap) { return PixelRows<3>::Of(bitmap); }
#ifdef _WIN32
  static TzFast24 Of(plat::TBitmap& bitmap) { return PixelRows<3>::Of(bitmap); }
#endif

  // $00BBGGRR of the pixel.
  plat::TColor ReadPixel(int x, int y) const {
    const uint8_t* p = Pixel(x, y);
    return static_cast<plat::TColor>(p[2] | (p[1] << 8) | (p[0] << 16));
  }
  // Blue, green and red of `color`; its top byte is ignored.
  void WritePixel(int x, int y, plat::TColor color) const {
    uint8_t* p = Pixel(x, y);
    const auto value = static_cast<uint32_t>(color);
    p[0] = static_cast<uint8_t>(value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
  }
};

// 32-bit rows: blue, green, red, alpha per pixel.
struct TzFast32 : PixelRows<4> {
  using PixelRows<4>::PixelRows;
  TzFast32(const PixelRows<4>& rows) : PixelRows<4>(rows) {}  // NOLINT: a view is a view
  static TzFast32 Of(SkinPixels& bitmap) { return PixelRows<4>::Of(bitmap); }
#ifdef _WIN32
  static TzFast32 Of(plat::TBitmap& bitmap) { return PixelRows<4>::Of(bitmap); }
#endif

  // $AABBGGRR: the pixel's alpha in the top byte.
  uint32_t ReadPixel(int x, int y) const {
    const uint8_t* p = Pixel(x, y);
    return static_cast<uint32_t>(p[2]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[0]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
  }
  // Blue, green, red of `value` and its top byte as alpha.
  void WritePixel(int x, int y, uint32_t value) const {
    uint8_t* p = Pixel(x, y);
    p[0] = static_cast<uint8_t>(value >> 16);
    p[1] = static_cast<uint8_t>(value >> 8);
    p[2] = static_cast<uint8_t>(value);
    p[3] = static_cast<uint8_t>(value >> 24);
  }
};

// Two 24-bit pictures and the rectangles of one blend between them: the
// destination keeps the share Alpha / 255 of itself.
struct TzFastSum24 {
  TzFast24 Src;
  TzFast24 Dst;
  int MinWidth = 0;
  int MinHeight = 0;
  uint8_t Alpha = 0;
  int DstX1 = 0, DstY1 = 0, DstX2 = 0, DstY2 = 0;  // X2 and Y2 exclusive
  int SrcX1 = 0, SrcY1 = 0, SrcX2 = 0, SrcY2 = 0;

  // False when either picture is below 2 x 2.
  bool BindBitmaps(const TzFast24& src, const TzFast24& dst);
  // Every byte of the destination rectangle becomes
  // (dst * Alpha + src * (255 - Alpha) + 127) shr 8, with the source
  // rectangle's byte at the same place. Nothing when either rectangle
  // leaves its picture.
  void BlendRect() const;
};

}  // namespace skin
