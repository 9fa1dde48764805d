// The two records of the background exchange: the question a control asks
// its parent with SMC_GETBG and the answer written into it, and the parent
// background in the form the painters take it.
#pragma once

#include <cstdint>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"
#include "skin/engine/xSkinTypes.h"

namespace skin {

// What an answer holds.
enum : uint8_t {
  kBgNoAnswer = 0,
  kBgColor = 1,   // Color is valid
  kBgBitmap = 2,  // Bitmap, OffsetX and OffsetY are valid
};

// Travels by pointer in LPARAM of SMC_GETBG and SMC_GETOFFSETBG.
struct TSkinBgInfo {
  // Answer: the bitmap behind the answering control (its cache or one
  // further up); the asker does not own it.
  plat::TBitmap* Bitmap = nullptr;
  // Answer: the background colour; kSkinKeyColor means none.
  TColor Color = kSkinKeyColor;
  // Question (drawing): where in the answerer's image the wanted area
  // starts. Answer (bitmap): the answerer's client origin in Bitmap.
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  // Question: the area of TargetDC to paint when drawing is requested.
  plat::TRect Rect{};
  uint8_t Kind = kBgNoAnswer;
  // Question: the answerer paints the area into TargetDC itself.
  bool DrawRequested = false;
  HDC TargetDC = nullptr;
};

// The parent background as the painters take it: a bitmap with the painted
// item's origin in it when Ready, else a fill colour.
struct TSkinCacheInfo {
  plat::TBitmap* Bmp = nullptr;
  int32_t X = 0;
  int32_t Y = 0;
  TColor FillColor = 0;  // kSkinKeyColor when a bitmap is given
  bool Ready = false;
};

// Not ready, naming no bitmap, fill colour 0: passed where no parent
// background applies.
extern const TSkinCacheInfo EmptyCacheInfo;

// A bitmap answer becomes a ready record; any other answer its colour.
TSkinCacheInfo BgInfoToCacheInfo(const TSkinBgInfo& info);
TSkinCacheInfo FillCacheInfo(plat::TBitmap* bitmap, int x, int y);

}  // namespace skin
