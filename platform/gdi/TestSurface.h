// Test support: a 32-bit top-down DIB selected into a memory DC, whose
// pixels the tests read back directly.
#pragma once

#include <cstdint>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat::test {

class TestSurface {
 public:
  TestSurface(int width, int height, uint32_t fill = 0x00FFFFFF)
      : width_(width), height_(height), bitmap_(MakeDib(width, height, &bits_)), selected_(dc_, bitmap_.get()) {
    for (int i = 0; i < width * height; ++i) bits_[i] = fill;
  }
  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  // $00RRGGBB as the DIB stores it; Rgb() gives the $00BBGGRR colour.
  uint32_t raw(int x, int y) const { return bits_[y * width_ + x] & 0x00FFFFFF; }
  int32_t Rgb(int x, int y) const {
    const uint32_t p = raw(x, y);
    return static_cast<int32_t>(((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  }
  // Pixels of the rectangle whose colour differs from `colour`.
  int CountOtherThan(int32_t colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = left; x < right; ++x) n += Rgb(x, y) != colour;
    return n;
  }
  void Flush() const { GdiFlush(); }

 private:
  static HBITMAP MakeDib(int width, int height, uint32_t** bits) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = width;
    bi.bmiHeader.biHeight = -height;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    void* p = nullptr;
    HBITMAP bmp = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &p, nullptr, 0);
    *bits = static_cast<uint32_t*>(p);
    return CheckResource(bmp);
  }

  int width_;
  int height_;
  uint32_t* bits_ = nullptr;
  UniqueHbitmap bitmap_;
  MemoryDc dc_;
  SelectGuard selected_;
};

}  // namespace plat::test
