// The picture decoders a skin manager hands its loader: PNG through the
// engine's own reader, JPEG through the platform's codec.
#pragma once

#include "skin/engine/SkinLoader.h"

namespace skin {

// A file that does not decode gives nothing (that image is left out).
SkinDecoders StandardSkinDecoders();

}  // namespace skin
