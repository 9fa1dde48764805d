// The picture decoders a skin manager hands its loader: PNG through the
// engine's own reader, JPEG through the platform's codec.
#pragma once

#include "skin/engine/SkinLoader.h"

namespace skin {

// A file that does not decode gives nothing (that image is left out).
// PNG and the white-pixel clearing only (every platform).
SkinDecoders PngSkinDecoders();
// PNG and JPEG (Windows: the JPEG codec is built there).
SkinDecoders StandardSkinDecoders();

}  // namespace skin
