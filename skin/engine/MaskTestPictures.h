// Small pictures for the mask painters' tests: filled, painted pixel by
// pixel and read back as $00BBGGRR colours.
#pragma once

#include <functional>
#include <memory>

#include "skin/engine/MaskPixels.h"
#include "skin/engine/SkinPixels.h"
#include "skin/engine/xSkinTypes.h"

namespace skin::masktest {

inline constexpr TColor kKey = 0xFF00FF;

inline void Put(SkinPixels& p, int x, int y, TColor c) {
  uint8_t* px = p.Row(y) + static_cast<size_t>(x) * (p.bitsPerPixel / 8);
  px[0] = static_cast<uint8_t>(c >> 16);
  px[1] = static_cast<uint8_t>(c >> 8);
  px[2] = static_cast<uint8_t>(c);
  if (p.bitsPerPixel == 32) px[3] = static_cast<uint8_t>(static_cast<uint32_t>(c) >> 24);
}

// $00BBGGRR of a pixel (with the alpha byte on top for 32-bit pictures).
inline TColor At(const SkinPixels& p, int x, int y) {
  const uint8_t* px = p.Row(y) + static_cast<size_t>(x) * (p.bitsPerPixel / 8);
  TColor c = px[2] | (px[1] << 8) | (px[0] << 16);
  if (p.bitsPerPixel == 32) c |= static_cast<TColor>(static_cast<uint32_t>(px[3]) << 24);
  return c;
}

inline SkinPixels Filled(int w, int h, TColor c, int bits = 24) {
  SkinPixels p = SkinPixels::Make(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(p, x, y, c);
  return p;
}

inline SkinPixels Painted(int w, int h, const std::function<TColor(int, int)>& colour, int bits = 24) {
  SkinPixels p = SkinPixels::Make(w, h, bits);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(p, x, y, colour(x, y));
  return p;
}

// A distinct colour for every source position: red = x, green = y, blue 7.
inline TColor Coded(int x, int y) { return static_cast<TColor>(x | (y << 8) | (7 << 16)); }

inline TxMaskData MaskOver(const plat::TRect& r, int imageCount, int maskType, int wl, int wt, int wr, int wb,
                           int stretchMode = 0) {
  TxMaskData m;
  m.R = r;
  m.ImageCount = static_cast<int16_t>(imageCount);
  m.MaskType = static_cast<int16_t>(maskType);
  m.WL = static_cast<int16_t>(wl);
  m.WT = static_cast<int16_t>(wt);
  m.WR = static_cast<int16_t>(wr);
  m.WB = static_cast<int16_t>(wb);
  m.StretchMode = static_cast<int16_t>(stretchMode);
  return m;
}

inline MaskBackdrop ReadyBackdrop(const MaskPixels& parent, int x, int y) {
  return MaskBackdrop{&parent, x, y, kKey, true};
}

}  // namespace skin::masktest
