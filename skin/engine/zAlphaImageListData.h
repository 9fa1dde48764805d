// The stored form of an alpha image list, for windows that are built in
// code: per item its kind, its pixel format and its whole file, followed by
// the plain image list's bitmap block, which an alpha list writes empty and
// skips when reading (its images always come from the stored files).
//
// Layout, little-endian: "QAIL", item count (u32); per item the kind (u8),
// the pixel format (u8), the file's length (u32) and the file; then the
// bitmap block's length (u32) and its bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/io/Stream.h"

namespace skin {

// What a stored file is.
enum TxImageFormat : uint8_t { ifPNG, ifICO };

// One stored item as written; PixelFormat holds a plat::TPixelFormat
// (pfDevice 0 .. pfCustom 8).
struct TxStoredImage {
  TxImageFormat ImageFormat = ifPNG;
  uint8_t PixelFormat = 7;  // pf32bit
  std::vector<uint8_t> ImgData;
  friend bool operator==(const TxStoredImage&, const TxStoredImage&) = default;
};

// Writes the items and an empty bitmap block at the stream's position.
void WriteImageListData(plat::TStream& stream, const std::vector<TxStoredImage>& items);

// Reads what WriteImageListData wrote, from the stream's position. Every
// count and length is checked against the bytes left; damaged data raises
// plat::EReadError saying what is wrong, and nothing is returned then.
std::vector<TxStoredImage> ReadImageListData(plat::TStream& stream);

}  // namespace skin
