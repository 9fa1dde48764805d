/*
 * Builds the working bitmaps. NewBitmap24 and NewBitmap32 make a DIB of the given size through one
 * helper that sets the pixel format, then the DIB handle type, then the size. CreateBitmapLike
 * makes an empty bitmap with another bitmap's format and size.
 */
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

std::unique_ptr<plat::TBitmap> NewDib(int width, int height, plat::TPixelFormat format) {
  auto bitmap = std::make_unique<plat::TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetHandleType(plat::bmDIB);
  bitmap->SetSize(width, height);
  return bitmap;
}

}  // namespace

std::unique_ptr<plat::TBitmap> NewBitmap24(int width, int height) { return NewDib(width, height, plat::pf24bit); }

std::unique_ptr<plat::TBitmap> NewBitmap32(int width, int height) { return NewDib(width, height, plat::pf32bit); }

// Only the pixel format and the size are taken over. The handle type is left as the platform sets
// it, and no pixels are copied.
std::unique_ptr<plat::TBitmap> CreateBitmapLike(plat::TBitmap& bitmap) {
  auto copy = std::make_unique<plat::TBitmap>();
  copy->SetPixelFormat(bitmap.PixelFormat());
  copy->SetSize(bitmap.Width(), bitmap.Height());
  return copy;
}

}  // namespace skin
