// TBitmap: image creation and conversion between formats, the canvas on a
// memory DC, scan lines, palettes and drawing.
#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/gdi/BitmapImage.h"

namespace plat {

// A canvas whose DC is a memory DC with the owning bitmap's handle selected into it. It keeps only
// a reference to the bitmap, so it reads the bitmap's current handle and palette each time it
// makes a DC.
class TBitmap::BitmapCanvas : public TCanvas {
 public:
  explicit BitmapCanvas(const TBitmap& owner) : owner_(owner) {}
  ~BitmapCanvas() override { Release(); }
  const char* ClassName() const override { return "TBitmapCanvas"; }

  // Deselects the bitmap and frees the DC; the next drawing makes a new one.
  void Release() {
    // With no DC there is nothing to deselect, so a second call does nothing.
    if (!dc_) return;
    // The canvas lets go of the DC first, deselecting its font, brush and pen; the bitmap then
    // leaves the DC before the DC is deleted.
    SetHandle(nullptr);
    selected_.reset();
    dc_.reset();
  }

 protected:
  void CreateHandle() override {
    // Drops any earlier DC so that a second call never leaves one behind.
    Release();
    dc_.emplace(nullptr);
    // An empty bitmap has no handle, so nothing is selected and the DC keeps its default bitmap.
    if (owner_.handle_) selected_.emplace(*dc_, owner_.handle_.get());
    // Palette() may build the palette from the colour table on this first use; TRUE selects it as
    // a background palette.
    if (HPALETTE palette = owner_.Palette()) {
      SelectPalette(dc_->get(), palette, TRUE);
      RealizePalette(dc_->get());
    }
    // Attached last, so the canvas only ever sees a DC that already holds the bitmap and its
    // palette.
    SetHandle(dc_->get());
  }

 private:
  const TBitmap& owner_;
  std::optional<MemoryDc> dc_;
  std::optional<SelectGuard> selected_;  // after dc_: deselects first
};

TBitmap::TBitmap() = default;

// Runs before any member is destroyed, so the bitmap leaves the canvas DC while its handle still
// exists.
TBitmap::~TBitmap() { FreeContext(); }

void TBitmap::FreeContext() const {
  // Only the DC goes; the canvas object stays, and the next drawing on it calls CreateHandle
  // again.
  if (canvas_) canvas_->Release();
}

TCanvas& TBitmap::Canvas() {
  // Made on first use. Each change the canvas reports is passed on as a change of the bitmap.
  if (!canvas_) {
    canvas_ = std::make_unique<BitmapCanvas>(*this);
    canvas_->OnChange = [this](TPersistent*) { Changed(); };
  }
  return *canvas_;
}

// Maps a row counted from the top to its address in bits_. Bottom-up images store the top row
// last: with height 10, row 0 is stored row 9, and at width 5 and 8 bits (stride 8) it starts at
// byte 72.
uint8_t* TBitmap::RowAddress(int row) const {
  const size_t stride = bmp::RowBytes(width_, BitsOfPixelFormat(format_));
  const int index = topDown_ ? row : height_ - 1 - row;
  return static_cast<uint8_t*>(bits_) + static_cast<size_t>(index) * stride;
}

std::vector<uint32_t> TBitmap::TableFor(TPixelFormat format) const {
  const int bits = BitsOfPixelFormat(format);
  // Formats with no bit count or more than 8 bits have no colour table.
  if (bits == 0 || bits > 8) return {};
  // The current table is kept if the new depth can index all of it; a 256-entry table moving to 4
  // bits (16 entries) gets the default table instead.
  if (!colors_.empty() && colors_.size() <= (size_t{1} << bits)) return colors_;
  return detail::DefaultColorTable(bits);
}

void TBitmap::Install(UniqueHbitmap handle, void* bits, bool topDown, int width, int height, TPixelFormat format,
                      bool monochrome, std::vector<uint32_t> colors) {
  // The canvas DC may still hold the old handle, so it is freed before that handle is replaced.
  FreeContext();
  handle_ = std::move(handle);
  bits_ = bits;
  topDown_ = topDown;
  width_ = width;
  height_ = height;
  format_ = format;
  // Only device bitmaps carry the monochrome flag; for DIBs it is expressed by the pixel format
  // alone.
  monochrome_ = format == pfDevice && monochrome;
  const int depth = BitsOfPixelFormat(format);
  // Above 8 bits the old colors_ is left as it was. When the table does change, a palette built
  // from the old table is dropped so that Palette() builds it again; a palette given through
  // SetPalette is kept.
  if (depth > 0 && depth <= 8 && colors != colors_) {
    colors_ = std::move(colors);
    if (paletteFromTable_) palette_.reset();
  }
}

void TBitmap::Rebuild(int width, int height, TPixelFormat format, bool monochrome) {
  // Negative sizes are treated as 0.
  width = std::max(width, 0);
  height = std::max(height, 0);
  std::vector<uint32_t> colors = TableFor(format);
  // An empty image gets no handle but keeps its format and colour table.
  if (width == 0 || height == 0) {
    Install(UniqueHbitmap{}, nullptr, false, width, height, format, monochrome, std::move(colors));
    Changed();
    return;
  }
  detail::NewImage image = detail::CreateImage(width, height, format, monochrome, colors);
  // Filled white first, so the area the old image does not cover stays white.
  detail::FillWhite(image.handle.get(), width, height);
  if (handle_) {
    // Only the overlap is copied: going from 10x10 to 20x5 copies 10x5.
    CopyPixelsTo(image, std::min(width, width_), std::min(height, height_), format, colors);
  }
  Install(std::move(image.handle), image.bits, false, width, height, format, monochrome, std::move(colors));
  Changed();
}

void TBitmap::CopyPixelsTo(const detail::NewImage& target, int width, int height, TPixelFormat targetFormat,
                           const std::vector<uint32_t>& targetColors) const {
  if (width <= 0 || height <= 0) return;
  // Same format and same table: the rows are copied byte for byte. In every other case GDI
  // converts the pixels through BitBlt.
  if (bits_ != nullptr && target.bits != nullptr && targetFormat == format_ && targetColors == colors_) {
    // Pending GDI drawing must reach the bits before they are read.
    GdiFlush();
    const int depth = BitsOfPixelFormat(format_);
    // Only the bytes the pixels use, without row padding: width 5 at 4 bits gives (20 + 7) / 8 = 3
    // bytes.
    const size_t bytes = (static_cast<size_t>(width) * depth + 7) / 8;
    for (int row = 0; row < height; ++row) {
      std::memcpy(detail::BottomUpRow(target, row), RowAddress(row), bytes);
    }
    return;
  }
  // A bitmap can be selected into only one DC at a time, so the canvas DC must release this handle
  // first.
  FreeContext();
  MemoryDc source;
  SelectGuard sourceSelected(source, handle_.get());
  MemoryDc dest;
  SelectGuard destSelected(dest, target.handle.get());
  BitBlt(dest.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY);
  GdiFlush();
}

void TBitmap::SetSize(int width, int height) {
  if (width == width_ && height == height_) return;
  Rebuild(width, height, format_, monochrome_);
}

void TBitmap::SetPixelFormat(TPixelFormat value) {
  // pfCustom cannot be asked for and raises EInvalidGraphic.
  if (value == pfCustom) throw EInvalidGraphic("Invalid pixel format");
  // A monochrome device bitmap asked for pfDevice is still rebuilt, which turns it into a colour
  // device bitmap.
  if (value == format_ && !(value == pfDevice && monochrome_)) return;
  Rebuild(width_, height_, value, false);
}

void TBitmap::SetHandleType(TBitmapHandleType value) {
  if (value == HandleType()) return;
  if (value == bmDIB) {
    // A monochrome device bitmap becomes a 1-bit DIB; any other device bitmap takes the screen's
    // format.
    Rebuild(width_, height_, monochrome_ ? pf1bit : detail::ScreenPixelFormat(), false);
  } else {
    Rebuild(width_, height_, pfDevice, Monochrome());
  }
}

void TBitmap::SetMonochrome(bool value) {
  if (value == Monochrome()) return;
  if (format_ == pfDevice) {
    Rebuild(width_, height_, pfDevice, value);
  } else {
    // DIBs show monochrome through their format: pf1bit, or pf24bit when it is turned off.
    Rebuild(width_, height_, value ? pf1bit : pf24bit, false);
  }
}

HBITMAP TBitmap::Handle() {
  // The canvas DC is freed first so that the caller can select the handle into a DC of its own.
  FreeContext();
  return handle_.get();
}

void TBitmap::SetHandle(HBITMAP bitmap) {
  // The bitmap takes ownership of the handle. A null handle empties the image but keeps its format
  // and colour table.
  UniqueHbitmap owned(bitmap);
  if (!owned) {
    Install(UniqueHbitmap{}, nullptr, false, 0, 0, format_, false, colors_);
    Changed();
    return;
  }
  // The size, row order, format and colour table are all read from the handle itself.
  detail::HandleShape shape = detail::DescribeHandle(bitmap);
  Install(std::move(owned), shape.bits, shape.topDown, shape.width, shape.height, shape.format, shape.monochrome,
          std::move(shape.colors));
  Changed();
}

HBITMAP TBitmap::ReleaseHandle() {
  FreeContext();
  // Ownership passes to the caller. The bitmap is left empty but keeps its format, colour table
  // and palette.
  HBITMAP bitmap = handle_.release();
  bits_ = nullptr;
  width_ = 0;
  height_ = 0;
  Changed();
  return bitmap;
}

HPALETTE TBitmap::Palette() const {
  // Built from the table at most once and cached until Install or SetPalette drops it. The flag
  // marks it as rebuildable.
  if (!palette_ && !colors_.empty() && BitsOfPixelFormat(format_) > 0 && BitsOfPixelFormat(format_) <= 8) {
    palette_.reset(detail::PaletteFromTable(colors_));
    paletteFromTable_ = true;
  }
  return palette_.get();
}

void TBitmap::SetPalette(HPALETTE palette) {
  // The bitmap takes ownership of the palette. A null palette only drops the current one and
  // leaves colors_ unchanged.
  UniqueHpalette owned(palette);
  FreeContext();
  if (owned) {
    std::vector<uint32_t> entries = detail::PaletteEntries(owned.get());
    const int depth = BitsOfPixelFormat(format_);
    if (depth > 0 && depth <= 8) {
      // Cut down to what the depth can index: 256 entries on a 4-bit image keep 16.
      entries.resize(std::min(entries.size(), size_t{1} << depth));
      // The table is written only into DIB sections, since only they have bits_.
      if (bits_ != nullptr) detail::SetColorTable(handle_.get(), entries);
    }
    // colors_ takes the entries at any depth, although ColorTable and TableFor ignore it above 8
    // bits.
    colors_ = std::move(entries);
  }
  palette_ = std::move(owned);
  paletteFromTable_ = false;
  Changed();
}

std::vector<TColor> TBitmap::ColorTable() const {
  std::vector<TColor> out;
  const int depth = BitsOfPixelFormat(format_);
  // At depths above 8 bits the result is empty, even when colors_ holds entries.
  if (depth == 0 || depth > 8) return out;
  for (uint32_t entry : colors_) out.push_back(detail::EntryToColor(entry));
  return out;
}

void* TBitmap::ScanLine(int row) {
  if (row < 0 || row >= height_) throw EInvalidGraphicOperation("Scan line index out of range");
  // A device bitmap is turned into a DIB so that there are bits to point into. Any later rebuild
  // replaces bits_, so the pointer must not be kept across one.
  if (bits_ == nullptr) SetHandleType(bmDIB);
  GdiFlush();
  return RowAddress(row);
}

TColor TBitmap::TransparentColor() {
  // In automatic mode the colour is white for monochrome bitmaps, clDefault for empty ones, and
  // otherwise the bottom-left pixel.
  if (transparentMode_ == tmFixed) return transparentColor_;
  if (Monochrome()) return clWhite;
  if (Empty()) return clDefault;
  return Canvas().Pixels(0, height_ - 1);
}

void TBitmap::SetTransparentColor(TColor value) {
  // clDefault cannot be a fixed colour; it switches to automatic mode.
  if (value == clDefault) {
    SetTransparentMode(tmAuto);
    return;
  }
  transparentColor_ = value;
  transparentMode_ = tmFixed;
  Changed();
}

void TBitmap::SetTransparentMode(TTransparentMode value) {
  if (value == transparentMode_) return;
  if (value == tmAuto) transparentColor_ = clDefault;
  transparentMode_ = value;
  Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
  if (Empty()) return;
  HDC source = Canvas().Handle();
  HDC dest = canvas.Handle();
  HPALETTE previousPalette = nullptr;
  if (HPALETTE palette = Palette()) {
    // The palette is selected into the target DC for the drawing and the earlier one is put back
    // afterwards.
    previousPalette = SelectPalette(dest, palette, TRUE);
    RealizePalette(dest);
  }
  // BLACKONWHITE keeps black pixels when a monochrome image shrinks; COLORONCOLOR drops the rows
  // and columns that are left out.
  const int previousMode = SetStretchBltMode(dest, Monochrome() ? BLACKONWHITE : COLORONCOLOR);
  if (Transparent()) {
    detail::TransparentStretch(dest, rect, source, width_, height_, ColorToRGB(TransparentColor()));
  } else {
    StretchBlt(dest, rect.Left, rect.Top, rect.Width(), rect.Height(), source, 0, 0, width_, height_,
               canvas.CopyMode());
  }
  SetStretchBltMode(dest, previousMode);
  if (previousPalette != nullptr) SelectPalette(dest, previousPalette, TRUE);
}

void TBitmap::Assign(const TPersistent* source) {
  // A null source empties the bitmap and keeps its format and colour table.
  if (source == nullptr) {
    Install(UniqueHbitmap{}, nullptr, false, 0, 0, format_, false, colors_);
    Changed();
    return;
  }
  const auto* other = dynamic_cast<const TBitmap*>(source);
  if (other == nullptr) {
    // Sources that are not bitmaps are left to the TGraphic base.
    TGraphic::Assign(source);
    return;
  }
  if (other == this) return;
  std::vector<uint32_t> colors = other->colors_;
  detail::NewImage image;
  if (!other->Empty()) {
    image = detail::CreateImage(other->width_, other->height_, other->format_, other->monochrome_, colors);
    // Format and table are the same as the source's, so the rows are copied byte for byte when
    // both images have bits.
    other->CopyPixelsTo(image, other->width_, other->height_, other->format_, colors);
  }
  UniqueHpalette palette;
  // Only a palette set explicitly is copied; one built from the table is made again when it is
  // needed.
  if (other->palette_ && !other->paletteFromTable_) palette.reset(detail::CopyPalette(other->palette_.get()));
  Install(std::move(image.handle), image.bits, false, other->width_, other->height_, other->format_,
          other->monochrome_, std::move(colors));
  // Set again because Install keeps the table only at 1 to 8 bits.
  colors_ = other->colors_;
  palette_ = std::move(palette);
  paletteFromTable_ = false;
  transparentColor_ = other->transparentColor_;
  transparentMode_ = other->transparentMode_;
  SetTransparent(other->Transparent());
  Changed();
}

}  // namespace plat
