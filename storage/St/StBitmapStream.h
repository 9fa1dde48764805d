// A bitmap as a complete BMP file image in a requested pixel format: the
// system converts to 1, 4 and 24 bits; 8 bits come from the 24-bit image
// through one of the colour mappings.
#pragma once

#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/io/Stream.h"
#include "storage/St/StColorReduce.h"

namespace storage {

// A new stream at position 0 holding the BMP file. A bitmap of the requested
// format saves itself (except for cmGrayscale, which always converts).
// Raises EInvalidGraphic "Bitmap image is not valid" for a bitmap without an
// image, EStLibException "BitmapToMemoryStream: pixel format not
// implemented" for formats other than 1, 4, 8 and 24 bits.
std::unique_ptr<plat::TMemoryStream> BitmapToMemoryStream(plat::TBitmap& bitmap, plat::TPixelFormat format,
                                                          TColorMapping mapping);
// 1 bit for up to 2 colours, 4 for 16, 8 for 256 (DefaultColorMapping),
// 24 above.
std::unique_ptr<plat::TMemoryStream> BitmapToMemory(plat::TBitmap& bitmap, int colors);

}  // namespace storage
