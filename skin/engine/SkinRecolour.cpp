// One walk over every pixel and colour a recolouring changes, with the
// colour transform handed in.
#include "skin/engine/SkinRecolour.h"

#include <functional>

#include "skin/engine/ColorShift.h"
#include "skin/engine/SkinBmp.h"

namespace skin {
namespace {

using Transform = std::function<TColor(TColor)>;

// Steps bitsPerPixel/8 bytes per pixel and rewrites only the first three, so a 32-bit picture's
// fourth byte (alpha) is never touched.
void RecolourPixels(SkinPixels& picture, const Transform& shift) {
  const int step = picture.bitsPerPixel / 8;
  for (int y = 0; y < picture.height; ++y) {
    uint8_t* p = picture.Row(y);
    for (int x = 0; x < picture.width; ++x, p += step) {
      const uint8_t blue = p[0], green = p[1], red = p[2];
      if (red == green && green == blue) continue;  // grey
      // Packed with red in the low byte, as TColor holds it: bytes blue 0x20, green 0x40, red 0x80
      // give 0x204080.
      const TColor color = red | (green << 8) | (blue << 16);
      if (color == kSkinKeyColor) continue;
      const TColor shifted = shift(color);
      // Written back in the same layout: bits 16 to 23 go to blue, 8 to 15 to green, 0 to 7 to
      // red.
      p[0] = static_cast<uint8_t>(shifted >> 16);
      p[1] = static_cast<uint8_t>(shifted >> 8);
      p[2] = static_cast<uint8_t>(shifted);
    }
  }
}

void RecolourStops(TxGradArray& stops, const Transform& shift) {
  for (TxGradStop& stop : stops) {
    stop.Color1 = shift(stop.Color1);
    stop.Color2 = shift(stop.Color2);
  }
}

void Recolour(SkinTables& tables, TxSkinInfo& info, const Transform& shift) {
  RecolourPixels(tables.MasterBitmap, shift);
  for (TxMaskData& mask : tables.Masks) {
    if (!mask.Image) continue;
    // Pictures may be shared with the stored records they came from; the
    // table gets its own copy before it changes.
    SkinPixels picture = mask.Image->bitsPerPixel == 32 ? *mask.Image : To24Bit(*mask.Image);
    RecolourPixels(picture, shift);
    mask.Image = std::make_shared<SkinPixels>(std::move(picture));
  }
  for (TxGeneralData& section : tables.Sections) {
    section.Color = shift(section.Color);
    section.HotColor = shift(section.HotColor);
    for (int i = 0; i < 5; ++i) {
      // -1 marks "no contour" and stays -1 instead of being shifted into a colour.
      if (section.FontColor[i] != -1) section.FontColor[i] = shift(section.FontColor[i]);
      if (section.HotFontColor[i] != -1) section.HotFontColor[i] = shift(section.HotFontColor[i]);
    }
    RecolourStops(section.GradientArray, shift);
    RecolourStops(section.HotGradientArray, shift);
  }
  info.Shadow1Color = shift(info.Shadow1Color);
  info.BorderColor = shift(info.BorderColor);
}

}  // namespace

void ApplyHueOffset(SkinTables& tables, TxSkinInfo& info, int offset) {
  // An offset of 0 skips the walk, so not a single pixel or colour is rewritten.
  if (offset == 0) return;
  Recolour(tables, info, [offset](TColor c) { return ShiftHue(offset, c); });
}

void ApplySaturationAmount(SkinTables& tables, TxSkinInfo& info, int amount) {
  if (amount == 0) return;
  Recolour(tables, info, [amount](TColor c) { return ShiftSaturation(c, amount); });
}

// Widened before negating so that every int has a negation; % truncates toward zero. For example
// -150 gives 150 % 101 = 49, and 101 gives 0, which skips the pass.
int SaturationAmount(int saturation) { return static_cast<int>((-static_cast<int64_t>(saturation)) % 101); }

// The order matters: saturation works on the colours the hue pass has already produced.
void RecolourSkin(SkinTables& tables, TxSkinInfo& info, int hueOffset, int saturation) {
  ApplyHueOffset(tables, info, hueOffset);
  ApplySaturationAmount(tables, info, SaturationAmount(saturation));
}

}  // namespace skin
