// Bitmaps of more than 256 colours reduced to an 8-bit BMP file before GIF
// encoding.
//
// MERGE NOTE: a minimal stand-in for the bitmap colour-reduction unit
// (BitmapToMemoryStream with pf8bit and cmGrayscale or
// DefaultColorMapping), which is being written beside this one. At merge,
// the one caller (TStGIFFrame::Encode) calls that unit instead and this
// file goes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"

namespace storage {

// Grey: 256 greys, index (77 red + 150 green + 29 blue) >> 8. Otherwise the
// image's own colours when there are at most 256 of them, else the 6 x 6 x 6
// cube of levels 0, 51, ..., 255.
std::vector<uint8_t> ReduceBitmapTo8Bits(plat::TBitmap& bitmap, bool grey);

}  // namespace storage
