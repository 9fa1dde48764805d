/*
 * Keeps a GIF image as a list of frames, each holding its encoded frame record, a decoded bitmap,
 * or both, and turns one into the other only when needed. Reading fills the shared palette data
 * and the frame records from the gif reader. A frame's bitmap is decoded on first use through
 * Bitmap(), which reports progress through the owning image. Writing first encodes each frame that
 * has no raster data, then passes everything to the gif writer and takes back the extensions,
 * version and screen size it settled. Assignment, stream I/O and clipboard I/O all go through
 * ReadGif, WriteGif and the frame copies.
 */
#include "storage/St/StGifImage.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/Picture.h"
#include "platform/io/Stream.h"
#include "storage/St/StBitmapStream.h"
#include "storage/St/StGifPixels.h"
#include "storage/St/StGraphicUtils.h"

namespace storage {

// Passed to the frame decoder and the file reader on every read as their damage-tolerance flag.
bool GifTolerateDamage = true;

namespace {

using plat::EInvalidGraphicOperation;

// The function-local static registers the clipboard format on the first call only, so every later
// call returns the same id.
uint16_t RegisteredClipboardFormat() {
  static const uint16_t format = static_cast<uint16_t>(RegisterClipboardFormatW(L"StGIF Image"));
  return format;
}

// The picture registry knows the class for as long as the program runs.
struct GifRegistration {
  // Runs during static initialization and ties the class to the picture registry's file and
  // clipboard lookups; the destructor removes it again at program exit.
  GifRegistration() {
    plat::TPicture::RegisterFileFormat("", "", plat::GraphicClassOf<TStGIFImage>());
    plat::TPicture::RegisterClipboardFormat(RegisteredClipboardFormat(), plat::GraphicClassOf<TStGIFImage>());
  }
  ~GifRegistration() { plat::TPicture::UnregisterGraphicClass(plat::GraphicClassOf<TStGIFImage>()); }
};
const GifRegistration registration;

// Produces the in-memory bitmap file that gif::EncodeFrame takes as input.
std::vector<uint8_t> StreamBytes(plat::TBitmap& bitmap) {
  plat::TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

// Asks GDI which colour a 1x1 bitmap's device context would really use for `color`, so a
// transparency key matches the colour that drawing produces.
plat::TColor NearestColor(plat::TColor color) {
  plat::TBitmap probe;
  probe.SetSize(1, 1);
  return static_cast<plat::TColor>(GetNearestColor(probe.Canvas().Handle(), static_cast<COLORREF>(color)));
}

}  // namespace

uint16_t GifClipboardFormat() { return RegisteredClipboardFormat(); }

// ---------------------------------------------------------------- frames

TStGIFFrame::TStGIFFrame(TStGIFImage* owner) : owner_(owner) {}
TStGIFFrame::~TStGIFFrame() = default;

// Clears both representations, so the frame has neither raster data nor a cached bitmap.
void TStGIFFrame::Reset() {
  data_ = gif::Frame{};
  bitmap_.reset();
}

// The size comes from the frame record while raster data exists or no bitmap was built; only a
// frame made from a graphic and not yet encoded reports its bitmap's size.
int TStGIFFrame::Width() const { return HasRasterData() || !bitmap_ ? data_.width : bitmap_->Width(); }
int TStGIFFrame::Height() const { return HasRasterData() || !bitmap_ ? data_.height : bitmap_->Height(); }

// Decodes lazily and caches the result in bitmap_, even from const callers. A frame without raster
// data, or with a zero width or height, caches and returns an empty bitmap.
plat::TBitmap& TStGIFFrame::Bitmap() const {
  if (bitmap_) return *bitmap_;
  bitmap_ = std::make_unique<plat::TBitmap>();
  if (data_.rasterData.empty() || data_.width == 0 || data_.height == 0) return *bitmap_;
  // The damage flag that decoding finds is recorded from this const method through the cast.
  auto* self = const_cast<TStGIFFrame*>(this);
  TStGIFImage* owner = owner_;
  const auto progress = [owner](int percent) {
    if (owner) owner->ReportProgress(plat::psRunning, percent, "");
  };
  if (owner) owner->ReportProgress(plat::psStarting, 0, "");
  try {
    const gif::DecodedFrame decoded = gif::DecodeFrame(data_, GifTolerateDamage, progress);
    // Damage stays set once seen, whether the reader or the decoder found it.
    self->data_.damaged = data_.damaged || decoded.damaged;
    plat::TMemoryStream file(gif::FrameBitmapFile(data_, decoded.indexes));
    bitmap_->LoadFromStream(file);
    // Colour bitmaps are switched to a device-dependent handle; monochrome ones keep theirs.
    if (!bitmap_->Monochrome()) bitmap_->SetHandleType(plat::bmDDB);
  } catch (const plat::Exception& e) {
    // Drops the half-built bitmap so the next call decodes again, and closes the progress report
    // before rethrowing.
    bitmap_.reset();
    if (owner) owner->ReportProgress(plat::psEnding, 100, e.Message());
    throw;
  }
  if (owner) owner->ReportProgress(plat::psEnding, 100, "");
  return *bitmap_;
}

// Returns the sub-blocks of the first comment extension, appending an empty one if there is none.
// The reference is valid only until the extensions vector next grows.
std::vector<std::string>& TStGIFFrame::CommentLines() {
  for (gif::Extension& ext : data_.extensions)
    if (ext.kind == gif::ExtensionKind::Comment) return ext.subBlocks;
  data_.extensions.push_back(gif::Extension{gif::ExtensionKind::Comment, {}, {}});
  return data_.extensions.back().subBlocks;
}

// Null clears the frame; a frame, an image's selected frame or any graphic is copied in; each of
// these paths then refits the owner's logical screen.
void TStGIFFrame::Assign(const plat::TPersistent* source) {
  if (source == nullptr) {
    Reset();
  } else if (const auto* frame = dynamic_cast<const TStGIFFrame*>(source)) {
    if (frame == this) return;
    // Ownership is compared before data_ is overwritten.
    const bool sameOwner = frame->owner_ == owner_;
    data_ = frame->data_;
    // A frame copied from another image cannot use this image's global table, so it is marked as
    // carrying its own palette.
    if (!sameOwner) data_.localPalette = true;
    bitmap_.reset();
    if (frame->bitmap_) {
      bitmap_ = std::make_unique<plat::TBitmap>();
      bitmap_->Assign(frame->bitmap_.get());
    }
  } else if (const auto* image = dynamic_cast<const TStGIFImage*>(source)) {
    if (image->frames_.empty()) {
      Reset();
    } else {
      // Copies frame 0 when the image has no current frame (-1). It returns early because the
      // recursive call has already refitted the logical screen.
      Assign(&image->Frame(std::max(image->currentFrame_, 0)));
      return;
    }
  } else if (const auto* graphic = dynamic_cast<const plat::TGraphic*>(source)) {
    Reset();
    AssignGraphic(*graphic);
  } else {
    // Other sources go to the base class, and the logical screen is left as it was.
    plat::TPersistent::Assign(source);
    return;
  }
  // The logical screen grows or shrinks to cover every frame after the copy.
  if (owner_) owner_->FitLogicalScreen();
}

// Any graphic becomes the cached bitmap. The frame record gets only the size and the transparency
// colour; the raster data is made later by Encode.
void TStGIFFrame::AssignGraphic(const plat::TGraphic& graphic) {
  bitmap_ = std::make_unique<plat::TBitmap>();
  const auto* sourceBitmap = dynamic_cast<const plat::TBitmap*>(&graphic);
  try {
    bitmap_->Assign(&graphic);
  } catch (const plat::Exception&) {
    // A picture the bitmap cannot take is drawn on a fuchsia ground.
    bitmap_ = std::make_unique<plat::TBitmap>();
    // The fallback keeps the graphic's size and draws it stretched over a fuchsia fill.
    bitmap_->SetSize(graphic.Width(), graphic.Height());
    bitmap_->Canvas().Brush().SetColor(plat::clFuchsia);
    bitmap_->Canvas().FillRect(plat::TRect{0, 0, graphic.Width(), graphic.Height()});
    bitmap_->Canvas().StretchDraw(plat::TRect{0, 0, graphic.Width(), graphic.Height()},
                                  const_cast<plat::TGraphic&>(graphic));
  }
  if (sourceBitmap) bitmap_->SetMonochrome(sourceBitmap->Monochrome());
  if (graphic.Transparent()) {
    // A bitmap source gives its own transparent colour with the top byte masked off. Any other
    // transparent graphic is keyed to the device's nearest fuchsia, the fill used by the fallback
    // above.
    data_.transparencyColor = sourceBitmap ? const_cast<plat::TBitmap*>(sourceBitmap)->TransparentColor() & 0xFFFFFF
                                           : NearestColor(plat::clFuchsia);
  }
  // The frame record holds 16-bit sizes, so sizes are clamped; for example, a 70000-pixel-wide
  // bitmap records 65535.
  data_.width = static_cast<uint16_t>(std::clamp(bitmap_->Width(), 0, 65535));
  data_.height = static_cast<uint16_t>(std::clamp(bitmap_->Height(), 0, 65535));
}

// Frames and images take part in the copy through their own Assign. Other graphics receive the
// decoded bitmap, and a bitmap target also gets the frame's transparency mapped to the nearest
// device colour.
void TStGIFFrame::AssignTo(plat::TPersistent* dest) const {
  if (auto* frame = dynamic_cast<TStGIFFrame*>(dest)) {
    frame->Assign(this);
  } else if (auto* image = dynamic_cast<TStGIFImage*>(dest)) {
    image->Assign(this);
  } else if (dynamic_cast<plat::TGraphic*>(dest) != nullptr) {
    plat::TBitmap& bitmap = Bitmap();
    dest->Assign(&bitmap);
    if (auto* target = dynamic_cast<plat::TBitmap*>(dest)) {
      if (data_.transparencyColor != plat::clNone) {
        target->SetTransparentColor(NearestColor(data_.transparencyColor));
        target->SetTransparent(true);
      }
    }
  } else {
    plat::TPersistent::AssignTo(dest);
  }
}

// Forces a decode. The transparency colour is left out of the stretch only when the caller asks
// for transparency and the frame has a colour to leave out.
void TStGIFFrame::Draw(plat::TCanvas& canvas, const plat::TRect& rect, bool transparent) const {
  plat::TBitmap& bitmap = Bitmap();
  if (bitmap.Empty()) return;
  // clNone here draws every pixel.
  const plat::TColor leftOut =
      transparent && data_.transparencyColor != plat::clNone ? data_.transparencyColor : plat::clNone;
  StretchBitmapRectTransparent(canvas, rect.Left, rect.Top, rect.Right - rect.Left, rect.Bottom - rect.Top,
                               plat::TRect{0, 0, 0, 0}, bitmap, leftOut);
}

// Needs a non-empty cached bitmap. Bitmaps with 1, 4 or 8 bits per pixel are written as they are;
// monochrome device bitmaps are copied to 1 bit; anything else, or any grey frame, is reduced to 8
// bits first.
void TStGIFFrame::Encode(gif::Image& image) {
  if (!bitmap_ || bitmap_->Empty()) throw EInvalidGraphicOperation("No GIF Data to write");
  const plat::TPixelFormat format = bitmap_->PixelFormat();
  std::vector<uint8_t> file;
  if (!data_.grey && (format == plat::pf1bit || format == plat::pf4bit || format == plat::pf8bit)) {
    file = StreamBytes(*bitmap_);
  } else if (!data_.grey && bitmap_->Monochrome()) {
    // A monochrome device bitmap has one bit per pixel as well.
    plat::TBitmap oneBit;
    oneBit.Assign(bitmap_.get());
    oneBit.SetPixelFormat(plat::pf1bit);
    file = StreamBytes(oneBit);
  } else {
    // Grey frames use the greyscale mapping, and other frames use the default colour mapping.
    file = BitmapToMemoryStream(*bitmap_, plat::pf8bit, data_.grey ? cmGrayscale : DefaultColorMapping)->Bytes();
  }
  gif::EncodeFrame(file, data_, image, [this](int percent) {
    if (owner_) owner_->ReportProgress(plat::psRunning, percent, "");
  });
}

// ---------------------------------------------------------------- image

TStGIFImage::TStGIFImage() {
  // The transparent flag starts on, so Transparent() depends only on whether some frame has a
  // transparency colour.
  ResetImage();
  SetTransparent(true);
}

TStGIFImage::~TStGIFImage() = default;

// A fresh SharedData replaces the pointer rather than clearing it, so another image that shares
// the old block keeps its contents. A current frame of -1 means that no frame is selected.
void TStGIFImage::ResetImage() {
  data_ = std::make_shared<SharedData>();
  frames_.clear();
  isDamaged_ = false;
  currentFrame_ = -1;
  backColor_ = plat::clNone;
  loopCount_ = 1;
  loopEnabled_ = false;
  version_ = gif::Version::None;
  logicalWidth_ = 0;
  logicalHeight_ = 0;
}

void TStGIFImage::ReportProgress(plat::TProgressStage stage, int percent, const std::string& message) {
  // Clamps before narrowing to uint8_t: 150 reports 100, and -5 reports 0.
  Progress(stage, static_cast<uint8_t>(std::clamp(percent, 0, 100)), false, plat::TRect{}, message);
}

// The new frame becomes current before it is assigned, and its Assign refits the logical screen.
// The first frame sets GIF87a; any second frame raises the version to GIF89a.
int TStGIFImage::AppendFrame(const plat::TGraphic* graphic) {
  frames_.push_back(std::make_unique<TStGIFFrame>(this));
  currentFrame_ = FrameCount() - 1;
  frames_.back()->Assign(graphic);
  if (version_ == gif::Version::None) version_ = gif::Version::Gif87a;
  if (frames_.size() > 1) version_ = gif::Version::Gif89a;
  Changed();
  return currentFrame_;
}

void TStGIFImage::SetCurrentFrame(int index) {
  // -1 is accepted and selects no frame; Width, Height and Draw then give 0 or draw nothing.
  if (index < -1 || index >= FrameCount()) throw EInvalidGraphicOperation("Frame index out of range");
  currentFrame_ = index;
  Changed();
}

// Creates an empty frame when there is none. A current index of -1 or out of range falls back to
// frame 0.
plat::TBitmap& TStGIFImage::CurrentBitmap() {
  if (frames_.empty()) {
    plat::TBitmap empty;
    AppendFrame(&empty);
  }
  const int index = currentFrame_ >= 0 && currentFrame_ < FrameCount() ? currentFrame_ : 0;
  return Frame(index).Bitmap();
}

// The logical screen is the furthest right and bottom edge of any frame. For example, a frame at
// left 10 that is 100 wide and a frame at left 0 that is 50 wide give a width of 110. The sums are
// made in 64 bits and then clamped to 16 bits.
void TStGIFImage::FitLogicalScreen() {
  int64_t width = 0;
  int64_t height = 0;
  for (const auto& frame : frames_) {
    // Width() may decode nothing here, because it reads the record whenever raster data exists.
    width = std::max<int64_t>(width, int64_t{frame->data_.left} + frame->Width());
    height = std::max<int64_t>(height, int64_t{frame->data_.top} + frame->Height());
  }
  logicalWidth_ = static_cast<uint16_t>(std::clamp<int64_t>(width, 0, 65535));
  logicalHeight_ = static_cast<uint16_t>(std::clamp<int64_t>(height, 0, 65535));
}

// Self-assignment is ignored. Every handled source ends in Changed(); the base-class path does
// not.
void TStGIFImage::Assign(const plat::TPersistent* source) {
  if (source == this) return;
  if (source == nullptr) {
    ResetImage();
  } else if (const auto* other = dynamic_cast<const TStGIFImage*>(source)) {
    ResetImage();
    // Shares the palette block rather than copying it, which is what makes Equals report true
    // afterwards.
    data_ = other->data_;
    version_ = other->version_;
    backColor_ = other->backColor_;
    loopCount_ = other->loopCount_;
    loopEnabled_ = other->loopEnabled_;
    isDamaged_ = other->isDamaged_;
    for (const auto& frame : other->frames_) {
      frames_.push_back(std::make_unique<TStGIFFrame>(this));
      frames_.back()->Assign(frame.get());
      // The frame Assign above marks a cross-owner frame as having a local palette, so the
      // source's own flag is restored here.
      frames_.back()->data_.localPalette = frame->data_.localPalette;
    }
    // Copied after the frames, because each frame copy refitted the logical screen from scratch.
    logicalWidth_ = other->logicalWidth_;
    logicalHeight_ = other->logicalHeight_;
    currentFrame_ = other->currentFrame_;
  } else if (const auto* frame = dynamic_cast<const TStGIFFrame*>(source)) {
    ResetImage();
    if (frame->owner_) {
      // The new image takes the source owner's global table and its settings, so the copied frame
      // keeps the palette context it was read with.
      data_->globalTable = frame->owner_->data_->globalTable;
      data_->pixelAspect = frame->owner_->data_->pixelAspect;
      data_->tableBits = frame->owner_->data_->tableBits;
      data_->colorResolution = frame->owner_->data_->colorResolution;
    }
    frames_.push_back(std::make_unique<TStGIFFrame>(this));
    frames_.back()->Assign(frame);
    frames_.back()->data_.localPalette = frame->data_.localPalette;
    currentFrame_ = 0;
    // A single copied frame is written as GIF87a.
    version_ = gif::Version::Gif87a;
  } else if (const auto* bitmap = dynamic_cast<const plat::TBitmap*>(source)) {
    ResetImage();
    AppendFrame(bitmap);
  } else {
    plat::TGraphic::Assign(source);
    return;
  }
  Changed();
}

// The order of the checks matters: GIF images first, then non-graphics to the base class, then an
// empty image clears the destination. With no current frame, frame 0's bitmap is given without its
// transparency.
void TStGIFImage::AssignTo(plat::TPersistent* dest) const {
  if (auto* image = dynamic_cast<TStGIFImage*>(dest)) {
    image->Assign(this);
  } else if (dynamic_cast<plat::TGraphic*>(dest) == nullptr) {
    plat::TPersistent::AssignTo(dest);
  } else if (Empty()) {
    dest->Assign(nullptr);
  } else if (currentFrame_ < 0) {
    dest->Assign(&frames_[0]->Bitmap());
  } else {
    frames_[static_cast<size_t>(currentFrame_)]->AssignTo(dest);
  }
}

// Looks at the current frame clamped into range, so -1 checks frame 0. The image counts as empty
// when that frame has neither a bitmap nor raster data.
bool TStGIFImage::Empty() const {
  if (frames_.empty()) return true;
  const TStGIFFrame& frame = *frames_[static_cast<size_t>(std::clamp(currentFrame_, 0, FrameCount() - 1))];
  return !frame.HasBitmap() && !frame.HasRasterData();
}

// Returns the decoded bitmap's size, so this forces a decode of the current frame.
int TStGIFImage::Width() const {
  if (currentFrame_ < 0 || currentFrame_ >= FrameCount()) return 0;
  return Frame(currentFrame_).Bitmap().Width();
}

int TStGIFImage::Height() const {
  if (currentFrame_ < 0 || currentFrame_ >= FrameCount()) return 0;
  return Frame(currentFrame_).Bitmap().Height();
}

// Frames keep their encoded size, so resizing is refused.
void TStGIFImage::SetWidth(int) { throw EInvalidGraphicOperation("Cannot change the Size of a GIF image"); }
void TStGIFImage::SetHeight(int) { throw EInvalidGraphicOperation("Cannot change the Size of a GIF image"); }

// Needs both the transparent flag and at least one frame with a transparency colour.
bool TStGIFImage::Transparent() const {
  return plat::TGraphic::Transparent() &&
         std::any_of(frames_.begin(), frames_.end(),
                     [](const auto& f) { return f->TransparencyColor() != plat::clNone; });
}

// Forces a decode of the current frame, or of frame 0 when none is selected.
HPALETTE TStGIFImage::Palette() const {
  if (frames_.empty()) return nullptr;
  const int index = currentFrame_ >= 0 && currentFrame_ < FrameCount() ? currentFrame_ : 0;
  return Frame(index).Bitmap().Palette();
}

void TStGIFImage::Draw(plat::TCanvas& canvas, const plat::TRect& rect) {
  if (currentFrame_ < 0 || currentFrame_ >= FrameCount()) return;
  Frame(currentFrame_).Draw(canvas, rect, plat::TGraphic::Transparent());
}

// Compares the identity of the shared block, not the pixels. Images are equal only while they
// point to the same block, as Assign from another image arranges.
bool TStGIFImage::Equals(plat::TGraphic* other) {
  const auto* image = dynamic_cast<TStGIFImage*>(other);
  return image != nullptr && image->data_ == data_;
}

// Empty input leaves an empty image and still signals a change. When `decode` is set, frame 0 is
// decoded at once so that a broken first frame fails here.
void TStGIFImage::ReadGif(std::span<const uint8_t> bytes, bool decode) {
  ResetImage();
  if (bytes.empty()) {
    Changed();
    return;
  }
  gif::Image image;
  // Moves the parsed frame records into new frames, so it may run only once per read.
  const auto install = [&] {
    data_->pixelAspect = image.pixelAspect;
    data_->tableBits = image.tableBits;
    data_->colorResolution = image.colorResolution;
    data_->globalTable = image.globalTable;
    data_->commentLines = image.commentLines;
    version_ = image.version;
    backColor_ = image.backColor;
    loopCount_ = image.loopCount;
    loopEnabled_ = image.loopEnabled;
    isDamaged_ = image.damaged;
    logicalWidth_ = image.logicalWidth;
    logicalHeight_ = image.logicalHeight;
    for (gif::Frame& frame : image.frames) {
      frames_.push_back(std::make_unique<TStGIFFrame>(this));
      frames_.back()->data_ = std::move(frame);
    }
    if (!frames_.empty()) currentFrame_ = 0;
  };
  try {
    gif::ReadImage(bytes, image, GifTolerateDamage);
  } catch (const plat::Exception&) {
    // Keeps whatever the reader parsed before it threw.
    install();  // the frames read before the fault stay
    throw;
  }
  install();
  if (decode && !frames_.empty()) {
    try {
      frames_[0]->Bitmap();
    } catch (const plat::Exception&) {
      // The undecodable first frame is removed, and the next frame, if any, becomes current.
      frames_.erase(frames_.begin());
      currentFrame_ = frames_.empty() ? -1 : 0;
      throw;
    }
    // Damage found while decoding frame 0 is added to the image's flag.
    isDamaged_ = isDamaged_ || frames_[0]->IsDamaged();
  }
  Changed();
}

// Frames that already have raster data are skipped. The encoder starts from the current global
// table, and the image adopts the encoder's table only while it still has none.
void TStGIFImage::EncodePendingFrames() {
  gif::Image image;
  image.globalTable = data_->globalTable;
  image.tableBits = data_->tableBits;
  for (auto& frame : frames_) {
    if (frame->HasRasterData()) continue;
    frame->Encode(image);
    if (data_->globalTable.count == 0) {
      data_->globalTable = image.globalTable;
      data_->tableBits = image.tableBits;
    }
  }
}

// Throws when there are no frames. The frame records are copied into the writer's image, and
// afterwards the writer's extensions, version and screen size are taken back.
std::vector<uint8_t> TStGIFImage::WriteGif() {
  if (frames_.empty()) throw EInvalidGraphicOperation("No GIF Data to write");
  EncodePendingFrames();
  gif::Image image;
  image.pixelAspect = data_->pixelAspect;
  image.tableBits = data_->tableBits;
  image.colorResolution = data_->colorResolution;
  image.globalTable = data_->globalTable;
  image.commentLines = data_->commentLines;
  image.version = version_;
  image.backColor = backColor_;
  image.loopCount = loopCount_;
  image.loopEnabled = loopEnabled_;
  for (const auto& frame : frames_) image.frames.push_back(frame->data_);
  std::vector<uint8_t> bytes = gif::WriteImage(image);
  // Graphic control upkeep and the version are the image's from now on.
  for (size_t i = 0; i < frames_.size(); ++i) frames_[i]->data_.extensions = image.frames[i].extensions;
  version_ = image.version;
  logicalWidth_ = image.logicalWidth;
  logicalHeight_ = image.logicalHeight;
  return bytes;
}

void TStGIFImage::LoadFromStream(plat::TStream& stream) {
  // Reads from the current position to the end of the stream; a negative remainder reads nothing.
  const int64_t size = stream.Size() - stream.Position();
  std::vector<uint8_t> bytes(static_cast<size_t>(std::max<int64_t>(size, 0)));
  stream.ReadBuffer(bytes.data(), bytes.size());
  ReadGif(bytes, true);
}

void TStGIFImage::SaveToStream(plat::TStream& stream) {
  const std::vector<uint8_t> bytes = WriteGif();
  stream.WriteBuffer(bytes.data(), bytes.size());
}

// The data is a raw 4-byte count followed by that many GIF bytes. A count larger than the bytes
// that remain is rejected before anything is allocated; for example, a count of 1000 with 500
// bytes left throws.
void TStGIFImage::ReadData(plat::TStream& stream) {
  uint32_t count = 0;
  stream.ReadBuffer(&count, 4);
  const int64_t left = stream.Size() - stream.Position();
  if (count > left) throw plat::EReadError("Stream read error");
  std::vector<uint8_t> bytes(count);
  stream.ReadBuffer(bytes.data(), bytes.size());
  ReadGif(bytes, true);
}

// Writes the same count-prefixed framing that ReadData expects.
void TStGIFImage::WriteData(plat::TStream& stream) {
  const std::vector<uint8_t> bytes = WriteGif();
  const uint32_t count = static_cast<uint32_t>(bytes.size());
  stream.WriteBuffer(&count, 4);
  stream.WriteBuffer(bytes.data(), bytes.size());
}

// Always hands back a CF_BITMAP copy of frame 0. The GIF format is also placed on the clipboard,
// in WriteData's count-prefixed form, only when every frame already has raster data, so WriteGif
// has nothing to encode. A failed allocation leaves only the bitmap.
void TStGIFImage::SaveToClipboardFormat(uint16_t& format, HANDLE& data, HPALETTE& palette) {
  if (frames_.empty()) throw EInvalidGraphicOperation("No GIF Data to write");
  format = CF_BITMAP;
  data = CopyImage(frames_[0]->Bitmap().Handle(), IMAGE_BITMAP, 0, 0, 0);
  palette = nullptr;
  const bool allEncoded =
      std::all_of(frames_.begin(), frames_.end(), [](const auto& f) { return f->HasRasterData(); });
  if (!allEncoded) return;
  plat::TMemoryStream stream;
  WriteData(stream);
  const auto& bytes = stream.Bytes();
  HGLOBAL global = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  if (!global) return;
  std::memcpy(GlobalLock(global), bytes.data(), bytes.size());
  GlobalUnlock(global);
  // Only an open clipboard takes it; otherwise the memory is ours to free.
  if (!SetClipboardData(GifClipboardFormat(), global)) GlobalFree(global);
}

// Prefers GIF data, either the handle passed with a matching format or the GIF format on the
// clipboard. Otherwise it accepts only a non-null CF_BITMAP, which becomes a one-frame image.
void TStGIFImage::LoadFromClipboardFormat(uint16_t format, HANDLE data, HPALETTE palette) {
  HANDLE gifData = format == GifClipboardFormat() ? data : nullptr;
  if (!gifData && IsClipboardFormatAvailable(GifClipboardFormat())) gifData = GetClipboardData(GifClipboardFormat());
  if (gifData) {
    const size_t size = GlobalSize(gifData);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(gifData));
    if (!bytes) throw EInvalidGraphicOperation("Stream read error");
    std::vector<uint8_t> copy(bytes, bytes + size);
    GlobalUnlock(gifData);
    uint32_t count = 0;
    if (copy.size() < 4) throw EInvalidGraphicOperation("Stream read error");
    std::memcpy(&count, copy.data(), 4);
    // The count must fit in the bytes after the prefix; for example, a 10-byte block allows a
    // count of at most 6.
    if (count > copy.size() - 4) throw EInvalidGraphicOperation("Stream read error");
    // Decoding is skipped because a clipboard bitmap, when present, is used as frame 0's picture
    // instead.
    ReadGif(std::span(copy).subspan(4, count), false);
    // ReadGif has already signalled the change for an empty result.
    if (frames_.empty()) return;
    currentFrame_ = 0;
    HANDLE picture = IsClipboardFormatAvailable(CF_BITMAP) ? GetClipboardData(CF_BITMAP) : nullptr;
    if (picture) {
      auto bitmap = std::make_unique<plat::TBitmap>();
      bitmap->SetHandle(static_cast<HBITMAP>(CopyImage(picture, IMAGE_BITMAP, 0, 0, 0)));
      frames_[0]->bitmap_ = std::move(bitmap);
    }
    Changed();
    return;
  }
  if (format != CF_BITMAP || !data) throw EInvalidGraphicOperation("Clipboard format not supported");
  plat::TBitmap bitmap;
  bitmap.SetHandle(static_cast<HBITMAP>(CopyImage(data, IMAGE_BITMAP, 0, 0, 0)));
  Assign(&bitmap);
}

}  // namespace storage
