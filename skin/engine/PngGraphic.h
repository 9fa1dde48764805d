// TPNGGraphic: a bitmap that reads PNG files (through the portable reader)
// and draws itself with per-pixel alpha. RGBA images become 32-bit bitmaps
// with straight alpha; every other image takes the nearest bitmap format
// with its palette and transparent colour. Saving writes a BMP, as every
// bitmap does. The class is registered with TPicture as "png" while the
// program runs.
#pragma once

#include <windows.h>

#include "platform/gdi/Bitmap.h"
#include "skin/engine/PngPicture.h"

namespace skin {

class TPNGGraphic : public plat::TBitmap {
 public:
  const char* ClassName() const override { return "TPNGGraphic"; }

  // Reads one PNG from the stream's position and leaves the stream behind
  // its IEND chunk. A failed load raises the reader's error and keeps what
  // had been read (size, rows decoded so far).
  void LoadFromStream(plat::TStream& stream) override;
  // 32-bit images are composited over the canvas by their alpha, stretched
  // to `rect` (colour and alpha each with half-tone stretching) when its
  // size differs; other images draw as a bitmap does.
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect) override;
  // From another PNG graphic its header info as well, then as a bitmap.
  void Assign(const plat::TPersistent* source) override;

  // A new icon made from the image; the caller destroys it. With `force`,
  // or when the image is not 32-bit, the bitmap becomes 32-bit first and
  // every pixel of a colour other than the top-left pixel's gets alpha 255.
  [[nodiscard]] HICON ToAlphaIcon(bool force);

  const TPngHeaderInfo& HeaderInfo() const { return header_; }

 private:
  void Install(const PngPicture& picture);
  void DrawAlpha(plat::TCanvas& canvas, const plat::TRect& rect);

  TPngHeaderInfo header_;
};

}  // namespace skin
