// The picture decoders a skin manager hands its loader: PNG through the
// engine's own reader, JPEG through the platform's codec.
#pragma once

#include "skin/engine/SkinLoader.h"

namespace skin {

// A file that does not decode gives nothing (that image is left out).
// PNG through the loader's default, JPEG through the platform's codec
// (built for Windows only).
SkinDecoders StandardSkinDecoders();

}  // namespace skin
