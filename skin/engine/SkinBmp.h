// BMP files of a skin decoded into plain pictures, without the system: every
// depth (1, 4, 8, 16, 24 and 32 bits), run-length data (4 and 8 bits), bit
// fields and both row orders, with every read bounded by the bytes given.
// Also the two depth changes skin pictures go through.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "skin/engine/SkinPixels.h"

namespace skin {

// Pictures larger than this many pixels are refused as damaged: no skin
// image comes near it, and a damaged header must not make us allocate
// gigabytes.
inline constexpr int64_t kMaxSkinBmpPixels = int64_t{1} << 24;

// A 32-bit file gives a 32-bit picture that keeps the fourth byte of each
// pixel as alpha; every other depth gives a 24-bit picture. Nothing when the
// bytes are not a BMP file we can read whole. Run-length data that ends
// early leaves the rest of the picture at colour 0 of the table.
std::optional<SkinPixels> DecodeSkinBmp(std::span<const uint8_t> file);

// The same picture in 24 bits (alpha dropped); a 24-bit one is copied.
SkinPixels To24Bit(const SkinPixels& picture);
// The same picture in 32 bits, alpha 0 as a bitmap widened to 32 bits has
// it; a 32-bit one is copied.
SkinPixels To32Bit(const SkinPixels& picture);

}  // namespace skin
