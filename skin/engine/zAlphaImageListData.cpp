// Writing and bounded reading of an alpha image list's stored items.
#include "skin/engine/zAlphaImageListData.h"

#include <array>
#include <string>

#include "platform/core/Exceptions.h"

namespace skin {
namespace {

constexpr std::array<uint8_t, 4> kSignature{'Q', 'A', 'I', 'L'};
constexpr uint8_t kLastPixelFormat = 8;  // pfCustom
// Kind, pixel format and length: the least an item takes.
constexpr uint64_t kItemHeaderSize = 6;

void PutU32(plat::TStream& stream, uint32_t value) {
  const std::array<uint8_t, 4> bytes{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                     static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  stream.WriteBuffer(bytes.data(), bytes.size());
}

[[noreturn]] void Damaged(const std::string& what) { throw plat::EReadError("Image list data: " + what); }

// Reads from a stream whose end is known, so that no length read from the
// data is ever trusted beyond the bytes that are really there.
class BoundedReader {
 public:
  explicit BoundedReader(plat::TStream& stream) : stream_(stream) {
    const int64_t left = stream.Size() - stream.Position();
    left_ = left > 0 ? static_cast<uint64_t>(left) : 0;
  }
  uint64_t Left() const { return left_; }

  void Read(void* buffer, uint64_t count, const char* what) {
    if (count > left_) Damaged(std::string(what) + " runs past the end (" + std::to_string(count) + " bytes, " +
                               std::to_string(left_) + " left)");
    stream_.ReadBuffer(buffer, static_cast<size_t>(count));
    left_ -= count;
  }
  uint8_t U8(const char* what) {
    uint8_t value = 0;
    Read(&value, 1, what);
    return value;
  }
  uint32_t U32(const char* what) {
    std::array<uint8_t, 4> b{};
    Read(b.data(), b.size(), what);
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
  }
  std::vector<uint8_t> Block(const char* what) {
    const uint32_t length = U32(what);
    if (length > left_) Damaged(std::string(what) + " claims " + std::to_string(length) + " bytes, " +
                                std::to_string(left_) + " left");
    std::vector<uint8_t> bytes(length);
    if (length > 0) Read(bytes.data(), length, what);
    return bytes;
  }

 private:
  plat::TStream& stream_;
  uint64_t left_ = 0;
};

}  // namespace

void WriteImageListData(plat::TStream& stream, const std::vector<TxStoredImage>& items) {
  stream.WriteBuffer(kSignature.data(), kSignature.size());
  PutU32(stream, static_cast<uint32_t>(items.size()));
  for (const TxStoredImage& item : items) {
    const uint8_t kinds[2] = {static_cast<uint8_t>(item.ImageFormat), item.PixelFormat};
    stream.WriteBuffer(kinds, sizeof kinds);
    PutU32(stream, static_cast<uint32_t>(item.ImgData.size()));
    if (!item.ImgData.empty()) stream.WriteBuffer(item.ImgData.data(), item.ImgData.size());
  }
  PutU32(stream, 0);  // the bitmap block: the images live in the items' files
}

std::vector<TxStoredImage> ReadImageListData(plat::TStream& stream) {
  BoundedReader in(stream);
  std::array<uint8_t, 4> signature{};
  in.Read(signature.data(), signature.size(), "the signature");
  if (signature != kSignature) Damaged("not an image list (bad signature)");

  const uint32_t count = in.U32("the item count");
  if (count > in.Left() / kItemHeaderSize) {
    Damaged("the item count " + std::to_string(count) + " is more than " + std::to_string(in.Left()) +
            " bytes can hold");
  }
  std::vector<TxStoredImage> items(count);
  for (uint32_t i = 0; i < count; ++i) {
    TxStoredImage& item = items[i];
    const std::string at = " of item " + std::to_string(i);
    const uint8_t kind = in.U8("the image format");
    if (kind > ifICO) Damaged("unknown image format " + std::to_string(kind) + at);
    item.ImageFormat = static_cast<TxImageFormat>(kind);
    item.PixelFormat = in.U8("the pixel format");
    if (item.PixelFormat > kLastPixelFormat) Damaged("unknown pixel format " + std::to_string(item.PixelFormat) + at);
    item.ImgData = in.Block("the image data");
  }
  // The plain list's bitmap is not used: an alpha list builds its images
  // from the files. Its length is still checked and its bytes passed over.
  in.Block("the bitmap block");
  return items;
}

}  // namespace skin
