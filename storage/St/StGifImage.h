// TStGIFImage: GIF pictures (87a and 89a, several frames) as a graphic of
// the platform's picture classes. Each frame keeps its compressed raster
// data and becomes a bitmap only when it is drawn or asked for; frames made
// from bitmaps are encoded when the image is written. The class joins the
// picture registry and the clipboard as "StGIF Image" at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Graphic.h"
#include "storage/St/StGifFormat.h"

namespace storage {

class TStGIFImage;

// Damaged frames load with IsDamaged set (on) or raise (off).
extern bool GifTolerateDamage;

// The clipboard format registered for "StGIF Image".
uint16_t GifClipboardFormat();

class TStGIFFrame : public plat::TPersistent {
 public:
  explicit TStGIFFrame(TStGIFImage* owner);
  ~TStGIFFrame() override;
  const char* ClassName() const override { return "TStGIFFrame"; }
  // Null resets; another frame is copied (its raster data shared by value);
  // a TStGIFImage gives its current frame; any other graphic becomes the
  // frame's bitmap. The owner's logical screen is fitted afterwards.
  void Assign(const plat::TPersistent* source) override;

  // The decoded picture, made from the raster data on first use.
  plat::TBitmap& Bitmap() const;
  bool HasBitmap() const { return bitmap_ != nullptr; }
  bool HasRasterData() const { return !data_.rasterData.empty(); }
  int Width() const;
  int Height() const;

  // The frame as stored: origin, table, delay, disposal, extensions.
  gif::Frame& Data() { return data_; }
  const gif::Frame& Data() const { return data_; }

  plat::TColor TransparencyColor() const { return data_.transparencyColor; }
  void SetTransparencyColor(plat::TColor value) { data_.transparencyColor = value; }
  uint16_t FrameDelay() const { return data_.delayMs; }
  void SetFrameDelay(uint16_t ms) { data_.delayMs = ms; }
  uint8_t DisposalMethod() const { return data_.disposal; }
  void SetDisposalMethod(uint8_t value) { data_.disposal = value & 7; }
  bool IsDamaged() const { return data_.damaged; }
  bool IsInterlaced() const { return data_.interlaced; }
  bool LocalPalette() const { return data_.localPalette; }
  bool IsGrey() const { return data_.grey; }
  void SetIsGrey(bool value) { data_.grey = value; }
  // The lines of the frame's comment extension, made on first request.
  std::vector<std::string>& CommentLines();

  // The bitmap stretched into `rect`; pixels of TransparencyColor left out
  // when `transparent`.
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect, bool transparent) const;

 protected:
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  friend class TStGIFImage;
  void Reset();
  void AssignGraphic(const plat::TGraphic& graphic);
  // Makes the raster data from the bitmap (1, 4 and 8 bits as they are,
  // others reduced to 256 colours first).
  void Encode(gif::Image& image);

  TStGIFImage* owner_;
  gif::Frame data_;
  mutable std::unique_ptr<plat::TBitmap> bitmap_;
};

class TStGIFImage : public plat::TGraphic {
 public:
  TStGIFImage();
  ~TStGIFImage() override;
  const char* ClassName() const override { return "TStGIFImage"; }

  void Assign(const plat::TPersistent* source) override;
  // A new last frame made current and assigned from `graphic`; the image
  // becomes 87a, and 89a once it has more than one frame. Returns its index.
  virtual int AppendFrame(const plat::TGraphic* graphic);

  int FrameCount() const { return static_cast<int>(frames_.size()); }
  TStGIFFrame& Frame(int index) const { return *frames_.at(static_cast<size_t>(index)); }
  int CurrentFrame() const { return currentFrame_; }
  void SetCurrentFrame(int index);
  // The current frame's bitmap (the first's when out of range); an empty
  // image gets an empty frame first.
  plat::TBitmap& CurrentBitmap();

  gif::Version GifVersion() const { return version_; }
  plat::TColor BackColor() const { return backColor_; }
  void SetBackColor(plat::TColor value) { backColor_ = value; }
  uint16_t LoopCount() const { return loopCount_; }
  void SetLoopCount(uint16_t value) { loopCount_ = value; }
  bool LoopEnabled() const { return loopEnabled_; }
  void SetLoopEnabled(bool value) { loopEnabled_ = value; }
  bool IsDamaged() const { return isDamaged_; }
  uint16_t LogicalWidth() const { return logicalWidth_; }
  uint16_t LogicalHeight() const { return logicalHeight_; }
  std::vector<std::string>& CommentLines() { return data_->commentLines; }
  void FitLogicalScreen();

  bool Empty() const override;
  int Width() const override;
  int Height() const override;
  // Raise EInvalidGraphicOperation "Cannot change the Size of a GIF image".
  void SetWidth(int value) override;
  void SetHeight(int value) override;
  bool Transparent() const override;
  HPALETTE Palette() const override;
  void Draw(plat::TCanvas& canvas, const plat::TRect& rect) override;
  // Only an image sharing this one's data is equal.
  bool Equals(plat::TGraphic* other) override;

  void LoadFromStream(plat::TStream& stream) override;
  void SaveToStream(plat::TStream& stream) override;
  // A 32-bit byte count, then the GIF bytes.
  void ReadData(plat::TStream& stream) override;
  void WriteData(plat::TStream& stream) override;
  // CF_BITMAP of the first frame, and the whole GIF as "StGIF Image" on
  // the open clipboard when every frame has raster data.
  void SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette) override;
  // "StGIF Image" from the open clipboard when it is there (with its
  // bitmap as frame 0's picture), else a bitmap in `format`.
  void LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette) override;

 protected:
  void AssignTo(plat::TPersistent* dest) const override;

 private:
  friend class TStGIFFrame;
  // The parts copies of one image share: screen, global table, comment.
  struct SharedData {
    uint8_t pixelAspect = 0;
    int tableBits = 0;
    int colorResolution = 8;
    gif::ColorTable globalTable;
    std::vector<std::string> commentLines;
  };

  void ResetImage();
  void ReadGif(std::span<const uint8_t> bytes, bool decode);
  std::vector<uint8_t> WriteGif();
  void EncodePendingFrames();
  void ReportProgress(plat::TProgressStage stage, int percent, const std::string& message);

  std::shared_ptr<SharedData> data_;
  std::vector<std::unique_ptr<TStGIFFrame>> frames_;
  int currentFrame_ = -1;
  gif::Version version_ = gif::Version::None;
  plat::TColor backColor_ = plat::clNone;
  uint16_t loopCount_ = 1;
  bool loopEnabled_ = false;
  bool isDamaged_ = false;
  uint16_t logicalWidth_ = 0;
  uint16_t logicalHeight_ = 0;
};

}  // namespace storage
