// The PNG reader as the skin loader's PNG decoder.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "skin/engine/SkinPixels.h"

namespace skin {

// A PNG file as a 32-bit picture (blue, green, red, alpha; images without
// an alpha channel get alpha 0); nothing when the reader refuses the file.
std::optional<SkinPixels> DecodeSkinPng(std::span<const uint8_t> file);

}  // namespace skin
