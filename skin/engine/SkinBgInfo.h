// The two records of the background exchange between controls: the
// question and answer that travel behind SMC_GETBG, and the parent
// background as the painters take it.
#pragma once

#include <cstdint>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// Behind LParam of SMC_GETBG and SMC_GETOFFSETBG.
struct TSkinBgInfo {
  plat::TBitmap* Bitmap = nullptr;  // answer: the answerer's background (not owned)
  TColor Color = kSkinKeyColor;     // answer: the background colour; the key colour means none
  int32_t OffsetX = 0;              // question: where in the answerer the area starts;
  int32_t OffsetY = 0;              // answer (bitmap): the answerer's client origin in Bitmap
  plat::TRect Rect;                 // question: the area of TargetDC to paint
  uint8_t Kind = 0;                 // answer: 0 none, 1 colour, 2 bitmap
  bool DrawRequested = false;       // question: paint into TargetDC instead of handing a bitmap
  HDC TargetDC = nullptr;
};

// What lies behind a painted item.
struct TSkinCacheInfo {
  plat::TBitmap* Bmp = nullptr;  // the parent's bitmap, when Ready
  int32_t X = 0;                 // the item's origin inside Bmp
  int32_t Y = 0;
  TColor FillColor = 0;  // used where there is no bitmap (the key colour when one is given)
  bool Ready = false;
};

// Not ready, no bitmap, FillColor 0: passed where nothing behind applies.
inline constexpr TSkinCacheInfo EmptyCacheInfo{};

}  // namespace skin
