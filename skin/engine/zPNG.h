// The PNG reader: one PNG file from a stream into a device-independent
// bitmap (PngPicture). Every colour type and bit depth of the format and
// both interlace methods (none and Adam7) are read; 16-bit samples become 8-bit
// (x 255 div 65535), only RGBA keeps an alpha channel (straight), grey with
// alpha becomes an 8-bit grey palette image. A gAMA chunk switches gamma
// correction on; tRNS of grey and RGB images gives the transparent colour.
//
// Failures raise EInvalidGraphic with the reader's messages (image data
// that stop before the last row is whole fail too),
// EGraphicCompression when zlib cannot start or end, and the stream's
// EReadError when the file ends early.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/gdi/Geometry.h"
#include "platform/io/Stream.h"
#include "skin/engine/PngLZ77Decoder.h"
#include "skin/engine/PngPicture.h"

namespace skin {

enum class PngProgressStage { Starting, Running, Ending };

struct PngProgress {
  PngProgressStage Stage = PngProgressStage::Starting;
  uint8_t PercentDone = 0;
  bool RedrawNow = false;
  plat::TRect Rect;  // the rows reported, one pixel high
  std::string Message;
};

using PngProgressEvent = std::function<void(const PngProgress&)>;

// Larger images are refused as damaged rather than allocated: at most this
// many pixels a side, and at most 256 MiB as 32-bit pixels.
inline constexpr uint32_t kMaxPngSide = 16384;
inline constexpr uint64_t kMaxPngPixels = (uint64_t{256} << 20) / 4;

// Reads one PNG that begins at the stream's position and leaves the stream
// behind its IEND chunk. `picture` is emptied first; after a failure it
// keeps what the load had set (size, the rows decoded so far).
void LoadPng(plat::TStream& stream, PngPicture& picture, const PngProgressEvent& onProgress = {});

}  // namespace skin
