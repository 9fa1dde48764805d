// Helpers behind TBitmap: making DIB sections and device bitmaps of a pixel
// format, colour tables and palettes, describing a foreign handle, and the
// masked stretch that leaves one colour out.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiHandles.h"

namespace plat::detail {

// A new image: `bits` is set for DIB sections, which are always bottom-up.
struct NewImage {
  UniqueHbitmap handle;
  void* bits = nullptr;
  int width = 0;
  int height = 0;
  int bitCount = 0;
};

// The system's pick of 2, 16 or 256 colours as $00RRGGBB entries: black and
// white; the sixteen standard colours; those followed by a 6x6x6 colour
// cube and 24 greys.
std::vector<uint32_t> DefaultColorTable(int bits);

// A DIB section of `format` (with `colors` as its table up to 8 bits), or a
// device bitmap for pfDevice (1-bit when `monochrome`). Raises
// EOutOfResources.
NewImage CreateImage(int width, int height, TPixelFormat format, bool monochrome,
                     const std::vector<uint32_t>& colors);
void FillWhite(HBITMAP bitmap, int width, int height);
uint8_t* BottomUpRow(const NewImage& image, int row);

TPixelFormat ScreenPixelFormat();

struct HandleShape {
  void* bits = nullptr;
  bool topDown = false;
  int width = 0;
  int height = 0;
  TPixelFormat format = pfDevice;
  bool monochrome = false;
  std::vector<uint32_t> colors;
};
HandleShape DescribeHandle(HBITMAP bitmap);

HPALETTE PaletteFromTable(const std::vector<uint32_t>& colors);
HPALETTE CopyPalette(HPALETTE palette);
std::vector<uint32_t> PaletteEntries(HPALETTE palette);
// Sets the colour table of a DIB section that no DC holds.
void SetColorTable(HBITMAP bitmap, const std::vector<uint32_t>& colors);
TColor EntryToColor(uint32_t entry);
uint32_t ColorToEntry(TColor color);

// Stretches `source` (width x height from 0, 0) into `rect` of `dest`,
// leaving `dest` unchanged where the source has the colour `key`.
void TransparentStretch(HDC dest, const TRect& rect, HDC source, int width, int height, TColor key);

}  // namespace plat::detail
