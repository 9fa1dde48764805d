// The copy primitives of skin images with transparency: by the key colour,
// by a mask half below the image, or by a 32-bit image's alpha, each able
// to fill transparent pixels from what lies behind the painted item.
//
// Every copy clips to both pictures: the copied size is the smaller of the
// two rectangles and of what remains of each picture from the rectangle's
// corner; a negative Left or Top on either side moves both rectangles by
// the same amount. A mask half is never read beyond its picture: rows whose
// mask row lies outside are not copied.
//
// A mask byte m weighs the destination: ((dst - img) * m + img * 256) shr 8
// per channel, so black (0) shows the image and white (255) keeps what was
// there.
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/MaskPixels.h"

namespace skin {

// --- Key-colour copies (rectangles inclusive) ---

// Copies srcRect of a 24- or 32-bit source to (x, y). Without updateTrans,
// or when the backdrop is not ready: a key-colour pixel is skipped over a
// ready backdrop and written as its fillColor otherwise (a 32-bit pixel
// taking the fill colour's top byte as alpha). With updateTrans over a
// ready 24-bit backdrop, a key-colour pixel takes the backdrop's pixel
// behind it (skipped when the backdrop is the destination itself); any
// other backdrop format copies nothing.
void CopyRectTransColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, const plat::TRect& srcRect,
                        TColor transColor, const MaskBackdrop& backdrop, bool updateTrans);

// 24-bit copy of srcRect to (x, y) skipping pixels of transColor.
void CopyRectSkipColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, const plat::TRect& srcRect,
                       TColor transColor);
// The whole of src to (x, y), skipping pixels of transColor.
void CopyBitmapTransColor(const MaskPixels& dst, const MaskPixels& src, int x, int y, TColor transColor);

// --- Masked copies (rectangles exclusive) ---

// One slice of an image whose lower half (of maskRect's height) is its
// mask. Ready backdrop: every pixel is mixed through its mask, except that
// with updateTrans a key-colour pixel takes the backdrop's pixel (24- or
// 32-bit backdrop; any other leaves the slice undrawn). Not ready: with
// updateTrans key pixels take the fill colour, without they are skipped;
// the others are mixed.
void CopyMaskSlice(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                   const MaskPixels& src, const MaskBackdrop& backdrop, bool updateTrans, const plat::TRect& maskRect);

// One tile of a masked texture. Non-key pixels are mixed through the mask
// (maskRect's half height below); a key pixel takes the backdrop's pixel
// (24-bit ready backdrop), the backdrop's pixel or the fill colour (32-bit
// ready backdrop, the pixel when the fill colour is the key colour), or the
// fill colour unless that is the key colour (backdrop not ready).
void DrawMaskedTile(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                    const MaskPixels& master, const MaskBackdrop& backdrop, const plat::TRect& maskRect);

// From a 24-bit image whose lower half is its mask, or from a 32-bit image
// by its alpha: dst := ((src - dst) * a + dst * 256) shr 8. Over a ready
// backdrop key pixels are skipped, or with updateTrans take the backdrop's
// pixel; without a ready backdrop every pixel is mixed.
void CopyMaskedBitmapRect(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                          const MaskPixels& src, const MaskBackdrop& backdrop, bool updateTrans);

// No tint.
inline constexpr TColor kNoTintColor = 0x1FFFFFFF;

// A 32-bit image onto a 24-bit picture by its alpha, made fainter by
// blendPercent. With a tint colour the source is first recoloured in place:
// each pixel's grey level times the tint (white pixels excepted). Over a
// ready backdrop key pixels are not mixed but, with updateTrans, take the
// backdrop's pixel.
void CopyAlphaBitmapRect(const plat::TRect& dstRect, const plat::TRect& srcRect, const MaskPixels& dst,
                         const MaskPixels& src32, const MaskBackdrop& backdrop, bool updateTrans, TColor tintColor,
                         int blendPercent);

// --- Plain copies (rectangles exclusive) ---

// srcRect copied as it is to dstRect's corner (the smaller size).
void CopyBlock(const MaskPixels& dst, const plat::TRect& dstRect, const MaskPixels& src, const plat::TRect& srcRect);
// srcRect stretched over dstRect, each target pixel the average of the
// source pixels under it (the nearest one when enlarging). Only the part
// of dstRect inside `clip` is written (an empty clip: all of it).
void StretchBlock(const MaskPixels& dst, const plat::TRect& dstRect, const MaskPixels& src, const plat::TRect& srcRect,
                  const plat::TRect& clip = {});

// --- Clipping shared by the copies ---

struct CopySpan {
  int dstX = 0, dstY = 0, srcX = 0, srcY = 0, width = 0, height = 0;
  bool Empty() const { return width <= 0 || height <= 0; }
};
// The part of a width x height copy from (srcX, srcY) to (dstX, dstY) that
// lies inside both pictures.
CopySpan ClipCopy(int dstX, int dstY, int srcX, int srcY, int width, int height, int dstWidth, int dstHeight,
                  int srcWidth, int srcHeight);

}  // namespace skin
