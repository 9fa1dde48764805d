// TJPEGImage: between compressed bytes and a 24-bit bitmap.
#include "platform/gdi/Jpeg.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/JpegCodec.h"

namespace plat {

TJPEGImage::TJPEGImage() : bitmap_(std::make_unique<TBitmap>()) { bitmap_->SetPixelFormat(pf24bit); }

TJPEGImage::~TJPEGImage() = default;

// A fresh 24-bit bitmap replaces the old one instead of being resized, and the kept bytes are
// dropped.
void TJPEGImage::Clear() {
  data_.clear();
  bitmap_ = std::make_unique<TBitmap>();
  bitmap_->SetPixelFormat(pf24bit);
}

void TJPEGImage::Assign(const TPersistent* source) {
  if (source == nullptr) {
    Clear();
    Changed();
    return;
  }
  if (const auto* jpeg = dynamic_cast<const TJPEGImage*>(source)) {
    if (jpeg == this) return;
    data_ = jpeg->data_;
    quality_ = jpeg->quality_;
    bitmap_->Assign(jpeg->bitmap_.get());
    Changed();
    return;
  }
  if (const auto* bitmap = dynamic_cast<const TBitmap*>(source)) {
    // Dropping the bytes makes the next save compress these pixels. The 24-bit format matches the
    // 3-byte rows that Encode reads.
    data_.clear();
    bitmap_->Assign(bitmap);
    bitmap_->SetTransparent(false);
    bitmap_->SetPixelFormat(pf24bit);
    Changed();
    return;
  }
  TGraphic::Assign(source);
}

void TJPEGImage::AssignTo(TPersistent* dest) const {
  if (auto* bitmap = dynamic_cast<TBitmap*>(dest)) {
    bitmap->Assign(bitmap_.get());
    return;
  }
  TGraphic::AssignTo(dest);
}

void TJPEGImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }
void TJPEGImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the size of a JPEG image"); }

// Example: 0 becomes 1, and 150 becomes 100.
void TJPEGImage::SetCompressionQuality(int value) { quality_ = std::clamp(value, 1, 100); }

void TJPEGImage::Compress() {
  // Kept bytes are never recompressed, and an empty image produces none.
  if (!data_.empty() || bitmap_->Empty()) return;
  TBitmap& pixels = *bitmap_;
  data_ = jpeg::Encode(pixels.Width(), pixels.Height(),
                       [&](int row) { return static_cast<const uint8_t*>(pixels.ScanLine(row)); }, quality_);
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  canvas.StretchDraw(rect, *bitmap_);
}

void TJPEGImage::LoadFromStream(TStream& stream) {
  const int64_t remaining = stream.Size() - stream.Position();
  std::vector<uint8_t> data(static_cast<size_t>(std::max<int64_t>(remaining, 0)));
  stream.ReadBuffer(data.data(), data.size());
  // Clear runs before decoding, so a decode that throws leaves an empty image. The stream has
  // already been read to its end by then.
  Clear();
  const jpeg::Image image = jpeg::Decode(data);
  TBitmap& pixels = *bitmap_;
  pixels.SetSize(image.width, image.height);
  const size_t stride = static_cast<size_t>(image.width) * 3;
  for (int row = 0; row < image.height; ++row) {
    std::memcpy(pixels.ScanLine(row), image.bgr.data() + stride * row, stride);
  }
  // The original bytes are kept, so saving writes them back unchanged.
  data_ = std::move(data);
  Changed();
}

void TJPEGImage::SaveToStream(TStream& stream) {
  Compress();
  // An empty image writes nothing to the stream.
  if (!data_.empty()) stream.WriteBuffer(data_.data(), data_.size());
}

}  // namespace plat
