// TJPEGImage: a JPEG picture that keeps its compressed bytes, decodes them
// into a 24-bit bitmap when loaded and compresses a bitmap assigned to it
// with a chosen quality.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Graphic.h"

namespace plat {

class TJPEGImage : public TGraphic {
 public:
  TJPEGImage();
  ~TJPEGImage() override;
  const char* ClassName() const override { return "TJPEGImage"; }
  // From a JPEG image: its bytes and pixels. From a bitmap: its pixels,
  // compressed when the image is next saved. Null empties the image.
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return bitmap_->Empty(); }
  int Width() const override { return bitmap_->Width(); }
  int Height() const override { return bitmap_->Height(); }
  // Raise EInvalidGraphicOperation "Cannot change the size of a JPEG image".
  void SetWidth(int value) override;
  void SetHeight(int value) override;

  // 1..100, 90 at first; used when pixels are compressed.
  int CompressionQuality() const { return quality_; }
  void SetCompressionQuality(int value);

  // The decoded pixels, a 24-bit DIB.
  TBitmap& Bitmap() { return *bitmap_; }
  // Compresses the pixels now when they have no compressed form yet.
  void Compress();

  void Draw(TCanvas& canvas, const TRect& rect) override;
  // Takes the rest of the stream as the JPEG data and decodes it; damaged
  // data raises EJPEG and leaves the image empty.
  void LoadFromStream(TStream& stream) override;
  // The bytes read, or the pixels compressed with CompressionQuality.
  void SaveToStream(TStream& stream) override;

 protected:
  // To a bitmap: the decoded pixels.
  void AssignTo(TPersistent* dest) const override;

 private:
  void Clear();

  std::vector<uint8_t> data_;  // compressed; empty while only pixels exist
  std::unique_ptr<TBitmap> bitmap_;
  int quality_ = 90;
};

}  // namespace plat
