// Gradients of skin sections: the text form ("c1;c2;percent;mode;x" per
// stop), the parsed stops and the painter that fills a rectangle of a
// 24-bit picture with them.
//
// The first stop's Mode decides the drawing: 0 bands from top to bottom,
// 1 bands from left to right, 2 a five-point triangle mesh (drawn by the
// system, so only on Windows); any other value draws nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "skin/engine/SkinPixels.h"
#include "skin/engine/xSkinTypes.h"
#include "skin/engine/zFastPixels.h"

namespace plat {
class TBitmap;
}

namespace skin {

// Stops of a gradient text: (number of ";"-separated words) div 5 of them;
// Percent above 100 becomes 100. A word that is not a number raises
// plat::EConvertError. An empty text gives no stops.
TxGradArray ParseGradientData(const std::string& text);

// Blue, green and red of an RGB colour: the memory order of a 24-bit pixel.
void ColorToBGRBytes(TColor color, uint8_t bytes[3]);

// 24-bit pixel rows in memory: the painting core's scan-line view.
using PixelRows24 = TzFast24;

// Fills r of 24-bit rows with the stops of mode 0 or 1, clipped to the
// rows. Other modes and an empty array paint nothing.
void PaintGradient(const PixelRows24& rows, const TRect& r, const TxGradArray& stops);
// The same on a picture; one that is not 24-bit is left alone.
void PaintGradient(SkinPixels& bitmap24, const TRect& r, const TxGradArray& stops);

#ifdef _WIN32
// The same on a 24-bit bitmap, for all three modes.
void PaintGradient(plat::TBitmap& bitmap24, const TRect& r, const TxGradArray& stops);
// The five-point triangle mesh of mode 2 on the bitmap's canvas.
void PaintTriangleGradient(plat::TBitmap& bitmap, const TRect& r, const TxGradArray& stops);
#endif

}  // namespace skin
