// TBitmap: a bitmap picture, device-independent (a DIB section with scan
// lines and a colour table) or device-dependent, with a canvas on a memory
// DC, transparent drawing, BMP streams and bitmap resources.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Graphic.h"

namespace plat {

namespace detail {
struct NewImage;
}

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TBitmapHandleType : uint8_t { bmDIB, bmDDB };
enum TTransparentMode : uint8_t { tmAuto, tmFixed };

class TBitmap : public TGraphic {
 public:
  // Empty, device-dependent (pfDevice, bmDDB).
  TBitmap();
  ~TBitmap() override;
  const char* ClassName() const override { return "TBitmap"; }
  // From another bitmap: size, format, colour table, palette, pixels and
  // transparency settings; null empties this one. Other graphics are asked
  // to assign themselves (AssignTo).
  void Assign(const TPersistent* source) override;

  bool Empty() const override { return width_ <= 0 || height_ <= 0; }
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  // Resizing keeps the pixels of the common part; new pixels are white.
  void SetWidth(int value) override { SetSize(value, height_); }
  void SetHeight(int value) override { SetSize(width_, value); }
  void SetSize(int width, int height);

  // pfDevice for a device-dependent bitmap. Setting a format makes a DIB of
  // that format (pfDevice makes a DDB); the pixels are converted.
  TPixelFormat PixelFormat() const { return format_; }
  void SetPixelFormat(TPixelFormat value);
  TBitmapHandleType HandleType() const { return format_ == pfDevice ? bmDDB : bmDIB; }
  // bmDIB on a DDB gives a DIB at the screen's depth; bmDDB converts to the
  // screen's format.
  void SetHandleType(TBitmapHandleType value);
  // A 1-bit DIB or a 1-bit DDB. Turning it off gives pf24bit for a DIB.
  bool Monochrome() const { return format_ == pf1bit || (format_ == pfDevice && monochrome_); }
  void SetMonochrome(bool value);

  // The bitmap (null while empty). The canvas lets go of it first, so it is
  // free to be selected elsewhere; the canvas takes it again when used.
  HBITMAP Handle();
  // Takes ownership of `bitmap` and describes itself from it.
  void SetHandle(HBITMAP bitmap);
  // Gives up the bitmap; this object is empty afterwards.
  [[nodiscard]] HBITMAP ReleaseHandle();
  bool HandleAllocated() const { return static_cast<bool>(handle_); }

  // A palette made from the colour table of a 1-, 4- or 8-bit DIB, or the
  // one set; owned by the bitmap.
  HPALETTE Palette() const override;
  // Takes ownership. For a 1-, 4- or 8-bit DIB (or one made later) the
  // palette's entries become the colour table.
  void SetPalette(HPALETTE palette) override;
  // The colour table as $00BBGGRR colours; empty above 8 bits per pixel.
  std::vector<TColor> ColorTable() const;

  // Row `row` counted from the top, in the DIB's own layout and padding; a
  // DDB becomes a DIB first. The distance between rows is ScanLine(1) -
  // ScanLine(0): negative for the usual bottom-up DIB. Raises
  // EInvalidGraphicOperation "Scan line index out of range".
  void* ScanLine(int row);

  TCanvas& Canvas();

  // tmAuto: the bottom-left pixel's colour (white for a monochrome bitmap).
  TColor TransparentColor();
  // clDefault selects tmAuto, any other colour tmFixed.
  void SetTransparentColor(TColor value);
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode value);

  // Stretches the bitmap into `rect` with the canvas's CopyMode; when
  // Transparent, pixels of TransparentColor leave the canvas as it was.
  void Draw(TCanvas& canvas, const TRect& rect) override;

  // BMP files (file header, info header, colour table, rows). Loading
  // accepts 1-32 bits per pixel, RLE and bit fields, both row orders; a bad
  // image raises EInvalidGraphic "Bitmap image is not valid". Saving writes
  // bottom-up rows of the bitmap's own format (a DDB at the screen's depth);
  // an empty bitmap writes nothing.
  void LoadFromStream(TStream& stream) override;
  void SaveToStream(TStream& stream) override;
  // A bitmap resource (RT_BITMAP) of `instance` (null: the program);
  // EResNotFound when missing.
  void LoadFromResourceName(HINSTANCE instance, const std::string& name);
  void LoadFromResourceID(HINSTANCE instance, int id);
  // A packed DIB: info header, masks, colour table, then the pixels from
  // `pixelOffset` (0: right after the colour table).
  void LoadFromDib(std::span<const uint8_t> dib, size_t pixelOffset = 0);

 private:
  class BitmapCanvas;
  friend class BitmapCanvas;

  // Replaces the image by one of the given shape, copying what it can of
  // the old pixels.
  void Rebuild(int width, int height, TPixelFormat format, bool monochrome);
  void Install(UniqueHbitmap handle, void* bits, bool topDown, int width, int height, TPixelFormat format,
               bool monochrome, std::vector<uint32_t> colors);
  // The colour table a new image of `format` gets: ours when it fits.
  std::vector<uint32_t> TableFor(TPixelFormat format) const;
  // Lets the canvas's DC go, so the bitmap can be selected elsewhere.
  void FreeContext() const;
  uint8_t* RowAddress(int row) const;
  // The top-left width x height pixels into a new image.
  void CopyPixelsTo(const detail::NewImage& target, int width, int height, TPixelFormat targetFormat,
                    const std::vector<uint32_t>& targetColors) const;

  UniqueHbitmap handle_;
  void* bits_ = nullptr;  // pixels of a DIB section
  bool topDown_ = false;
  int width_ = 0;
  int height_ = 0;
  TPixelFormat format_ = pfDevice;
  bool monochrome_ = false;
  std::vector<uint32_t> colors_;  // $00RRGGBB, as the colour table stores them
  mutable UniqueHpalette palette_;
  mutable bool paletteFromTable_ = false;  // made by Palette(), not set by a caller
  TColor transparentColor_ = clDefault;
  TTransparentMode transparentMode_ = tmAuto;
  std::unique_ptr<BitmapCanvas> canvas_;  // after handle_: deselects before it is freed
};

// Loads a bitmap resource and replaces the colours of `map` (system colours
// allowed as targets), so pictures follow the system's colours. Colour
// tables are mapped for 1- to 8-bit images, pixels otherwise.
struct TColorMap {
  TColor from;
  TColor to;
};
std::unique_ptr<TBitmap> CreateMappedRes(HINSTANCE instance, const std::string& name,
                                         std::span<const TColorMap> map);

// Bits per pixel of a format; 0 for pfDevice and pfCustom.
int BitsOfPixelFormat(TPixelFormat format);

}  // namespace plat
