// Blending and mixing of the painting core, on scan-line views
// (zFastPixels.h). Integer blends weigh the destination by an 8-bit alpha:
// (dst * Alpha + src * (255 - Alpha) + 127) shr 8; floating mixes round
// half to even. Pictures below 2 x 2 are left alone, and every routine
// clips to both pictures.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "platform/gdi/Geometry.h"
#include "skin/engine/zFastPixels.h"

namespace skin {

#ifdef _WIN32
// Working bitmaps: device-independent, so that their scan lines can be
// viewed. The caller owns the result.
std::unique_ptr<plat::TBitmap> NewBitmap24(int width, int height);
std::unique_ptr<plat::TBitmap> NewBitmap32(int width, int height);
// Width, height and pixel format of `bitmap`; the pixels are not copied.
std::unique_ptr<plat::TBitmap> CreateBitmapLike(plat::TBitmap& bitmap);
#endif

// A KeyColor above $FEFFFFFF means no key at all.
inline constexpr plat::TColor kNoKeyColor = static_cast<plat::TColor>(0xFFFFFFFFu);

// The 8-bit weight of a percentage, Percent * 255 div 100 limited to 0..255
// (a section's Transparency 40 weighs the parent by 102).
int PercentToAlpha(int percent);

// Blends the whole of `src` into `dst`; nothing unless both have the same
// size. Alpha (its low byte) is the share the destination keeps.
void BlendBitmaps(const TzFast24& dst, const TzFast24& src, int alpha);

// Blends srcRect of `src` (Right and Bottom exclusive) into `dst` with its
// top-left corner at dstPoint, clipped to both pictures.
void BlendBitmapRect(const TzFast24& dst, const TzFast24& src, int alpha, plat::TRect srcRect,
                     plat::TPoint dstPoint);

// Mixes `color` (system colours converted to RGB) into r of `bmp`; r is
// inclusive. Each channel becomes Round(dst * p + c * (1 - p)), p =
// percent / 100: 100 keeps the pixels, 0 paints the colour.
void TintRect(const TzFast24& bmp, plat::TRect r, int percent, plat::TColor color);

// Mixes srcRect of `src` (inclusive) onto `dst` at (x, y): each channel
// becomes Round(s - factor * (s - d)), so the destination keeps the share
// `factor`. Source pixels of keyColor are skipped unless keyColor's top
// byte is $FF (kNoKeyColor).
void MixBitmapRectKeyed(const TzFast24& dst, int x, int y, const TzFast24& src, plat::TRect srcRect, double factor,
                        plat::TColor keyColor);

// Every pixel not of keyColor becomes Round(factor * (p - c) + c) per
// channel: the pixel keeps the share `factor`.
void MixColorIntoBitmap(const TzFast24& bmp, plat::TColor color, plat::TColor keyColor, double factor);

// Per channel p := ((p - c) * m + c * 256) shr 8 with m the mask's byte of
// the same channel: 255 keeps the pixel (less one step), 0 gives `color`.
// Nothing unless both pictures have the same size.
void MixColorByMask(const TzFast24& bmp, const TzFast24& mask, plat::TColor color);

// Writes ((a - b) * m + b * 256) shr 8 of two same-size pictures into the
// first three bytes of each frame pixel (alpha untouched); m is the mask's
// byte of the channel, or `weight` without a mask (mask not Bound). Only
// the part that all pictures share is written.
void MixBitmapsTo32(const TzFast32& frame, const TzFast24& a, const TzFast24& b, const TzFast24& mask,
                    uint16_t weight);

// Copies byte `channel` (0 blue, 1 green, 2 red, 3 alpha) of every pixel of
// `bmp32` into the 8-bit picture `bmp8` (toBmp8) or back. Sizes are those
// of the 32-bit picture, cut to the 8-bit one's.
void CopyBitmapChannel(const TzFast32& bmp32, const PixelRows<1>& bmp8, int channel, bool toBmp8);

// How a disabled control's face is made from its rendered face.
enum class TxDisabledKind : uint8_t { dkBlended, dkGrayed };

// A set of TxDisabledKind; controls default to {dkBlended}.
class TxDisabledKinds {
 public:
  constexpr TxDisabledKinds() = default;
  constexpr TxDisabledKinds(std::initializer_list<TxDisabledKind> kinds) {
    for (TxDisabledKind kind : kinds) bits_ |= Bit(kind);
  }
  constexpr bool Contains(TxDisabledKind kind) const { return (bits_ & Bit(kind)) != 0; }
  constexpr void Include(TxDisabledKind kind) { bits_ |= Bit(kind); }
  constexpr void Exclude(TxDisabledKind kind) { bits_ &= static_cast<uint8_t>(~Bit(kind)); }
  friend constexpr bool operator==(TxDisabledKinds, TxDisabledKinds) = default;

 private:
  static constexpr uint8_t Bit(TxDisabledKind kind) { return static_cast<uint8_t>(1u << static_cast<int>(kind)); }
  uint8_t bits_ = 0;
};

// What lies behind a disabled control, as its parent gave it: the parent's
// picture (when ready) and where the control's top-left corner lies on it
// (cache position plus offset), else the colour to tint with.
struct TxDisabledBackground {
  TzFast24 ParentBmp;  // not Bound: no picture
  plat::TPoint Origin;
  plat::TColor FillColor = 0;
};

// dkGrayed makes `bmp` gray; dkBlended then mixes it with the parent's
// picture (the control keeps 40 %) or, without one, tints it half-way
// toward FillColor.
void ApplyDisabledKind(const TzFast24& bmp, TxDisabledKinds kind, const TxDisabledBackground& background);

// Per channel Round(factor * c1 + (1 - factor) * c2); top byte 0.
plat::TColor MixColors(plat::TColor c1, plat::TColor c2, double factor);
// Per channel ((c1 - c2) * 127 + c2 * 256) shr 8: c2 weighs slightly more.
plat::TColor AverageColors(plat::TColor c1, plat::TColor c2);
// The colour as it is, top byte included.
constexpr plat::TColor StripColorAlpha(plat::TColor color) { return color; }

}  // namespace skin
