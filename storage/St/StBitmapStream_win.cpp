/*
 * Turns a bitmap into a BMP file held in a new memory stream. BitmapToMemoryStream first rejects a
 * bitmap without a handle. When the bitmap already has the requested format and the mapping is not
 * cmGrayscale, it returns the bitmap's own saved file. Otherwise TakeDib has GDI copy the image
 * out at 1, 4 or 24 bits, and BuildBmpFile wraps the header, palette and rows into a file. For 8
 * bits the 24-bit copy is passed through ReduceTo8Bit instead. StreamOf copies the finished file
 * into a rewound stream, and BitmapToMemory only picks a format from a colour count.
 */
#include "storage/St/StBitmapStream.h"

#include <cstdlib>
#include <cstring>

#include "platform/gdi/GraphicsErrors.h"
#include "storage/St/StAppStorage.h"
#include "storage/St/StLargeBlock.h"

namespace storage {

namespace {

// The header as GetDIBits left it, a colour table with room for 256 entries whether or not it is
// used, and the pixel rows in a large block owned through UniqueLargeBlock.
struct DibImage {
  BITMAPINFOHEADER header{};
  std::array<RGBQUAD, 256> colors{};
  UniqueLargeBlock pixels;
};

// The image of `bitmap` at `bitCount` bits per pixel as the system converts
// it: bottom-up rows padded to 32 bits, with the colour table for up to 8
// bits.
DibImage TakeDib(plat::TBitmap& bitmap, uint16_t bitCount) {
  const HBITMAP handle = bitmap.Handle();
  DibImage dib;
  DIBSECTION section{};
  // A DIB section reports its whole header; a device-dependent bitmap gives only its BITMAP shape,
  // so just the width and height are taken from it.
  if (GetObjectW(handle, sizeof(section), &section) == sizeof(section) &&
      section.dsBmih.biSize >= sizeof(BITMAPINFOHEADER)) {
    dib.header = section.dsBmih;
  } else {
    BITMAP shape{};
    if (!GetObjectW(handle, sizeof(shape), &shape)) throw plat::EInvalidGraphic("Bitmap image is not valid");
    dib.header.biWidth = shape.bmWidth;
    dib.header.biHeight = shape.bmHeight;
  }
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  // A top-down section stores a negative height; making it positive asks GetDIBits for bottom-up
  // rows, and keeps the size below and the row count check positive.
  dib.header.biHeight = std::abs(dib.header.biHeight);
  dib.header.biBitCount = bitCount;
  dib.header.biPlanes = 1;
  // A converted image is never in bit fields, whatever the section used.
  dib.header.biCompression = BI_RGB;
  // Each row is rounded up to whole 32-bit words. For example, width 5 at 4 bits gives (20 + 31) /
  // 32 * 4 = 4 bytes, and 2 rows give 8 bytes.
  dib.header.biSizeImage =
      static_cast<DWORD>((dib.header.biWidth * bitCount + 31) / 32 * 4 * dib.header.biHeight);
  dib.header.biClrUsed = 0;
  dib.header.biClrImportant = 0;
  dib.pixels.reset(AllocLargeBlock(dib.header.biSizeImage));

  // BITMAPINFO with room for a full colour table.
  struct {
    BITMAPINFOHEADER header;
    RGBQUAD colors[256];
  } info{};
  info.header = dib.header;
  // The bitmap's palette is selected into this memory DC before GetDIBits, so the returned colour
  // table is built against that palette.
  HDC dc = CreateCompatibleDC(nullptr);
  if (!dc) throw plat::EOutOfResources("Out of system resources");
  HPALETTE oldPalette = nullptr;
  if (HPALETTE palette = bitmap.Palette()) {
    oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);
  }
  // Fills both the pixel block and info.colors, and returns the number of scan lines copied;
  // anything short of the full height counts as a failure.
  const int rows = GetDIBits(dc, handle, 0, static_cast<UINT>(dib.header.biHeight), dib.pixels.get(),
                             reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
  // The DC is restored and deleted before the height check, so the throw below does not leak it.
  if (oldPalette) SelectPalette(dc, oldPalette, FALSE);
  DeleteDC(dc);
  if (rows != dib.header.biHeight) throw plat::EInvalidGraphic("Bitmap image is not valid");
  // GetDIBits may rewrite header fields, so the header is taken back from info. biSize and BI_RGB
  // are then forced again.
  dib.header = info.header;
  dib.header.biSize = sizeof(BITMAPINFOHEADER);
  dib.header.biCompression = BI_RGB;
  // A zero colour count means a full table, e.g. 16 entries at 4 bits. The tests expect 2 at 1 bit
  // and 16 at 4 bits at file offset 46.
  if (dib.header.biClrUsed == 0 && bitCount <= 8) dib.header.biClrUsed = 1u << bitCount;
  std::memcpy(dib.colors.data(), info.colors, sizeof(info.colors));
  return dib;
}

// Empty above 8 bits. Otherwise it holds exactly 1 << bits entries (2, 16 or 256), taken in order
// from the colour table.
std::vector<RgbColor> PaletteOf(const DibImage& dib) {
  std::vector<RgbColor> palette;
  if (dib.header.biBitCount > 8) return palette;
  for (size_t i = 0; i < (size_t{1} << dib.header.biBitCount); ++i)
    palette.push_back({dib.colors[i].rgbRed, dib.colors[i].rgbGreen, dib.colors[i].rgbBlue});
  return palette;
}

// Rewound to 0 after writing, so callers can read the file or load it at once without seeking.
std::unique_ptr<plat::TMemoryStream> StreamOf(const std::vector<uint8_t>& file) {
  auto stream = std::make_unique<plat::TMemoryStream>();
  stream->WriteBuffer(file.data(), file.size());
  stream->SetPosition(0);
  return stream;
}

}  // namespace

std::unique_ptr<plat::TMemoryStream> BitmapToMemoryStream(plat::TBitmap& bitmap, plat::TPixelFormat format,
                                                          TColorMapping mapping) {
  if (!bitmap.Handle()) throw plat::EInvalidGraphic("Bitmap image is not valid");
  // The shortcut returns the bitmap's own SaveToStream bytes; cmGrayscale skips it so that even a
  // matching bitmap is mapped to grey.
  if (bitmap.PixelFormat() == format && mapping != cmGrayscale) {
    auto stream = std::make_unique<plat::TMemoryStream>();
    bitmap.SaveToStream(*stream);
    stream->SetPosition(0);
    return stream;
  }
  switch (format) {
    case plat::pf1bit:
    case plat::pf4bit:
    case plat::pf24bit: {
      // The DIB comes back at 1, 4 or 24 bits for these three formats, and its header, count and
      // palette pass straight into the file.
      const DibImage dib = TakeDib(bitmap, static_cast<uint16_t>(plat::BitsOfPixelFormat(format)));
      const std::span<const uint8_t> rows(static_cast<const uint8_t*>(dib.pixels.get()), dib.header.biSizeImage);
      return StreamOf(BuildBmpFile(dib.header.biWidth, dib.header.biHeight, dib.header.biBitCount,
                                   dib.header.biClrUsed, PaletteOf(dib), rows));
    }
    case plat::pf8bit: {
      const DibImage dib = TakeDib(bitmap, 24);
      if (dib.header.biBitCount != 24) throw EStLibException("BitmapToMemoryStream: bit count not implemented");
      // The stride uses the same rounding as TakeDib. A width of 4 gives (96 + 31) / 32 * 4 = 12
      // bytes per row.
      const Bgr24Pixels pixels{static_cast<const uint8_t*>(dib.pixels.get()), dib.header.biWidth,
                               dib.header.biHeight, static_cast<size_t>((dib.header.biWidth * 24 + 31) / 32 * 4)};
      return StreamOf(BuildBmpFile(ReduceTo8Bit(pixels, mapping)));
    }
    default:
      throw EStLibException("BitmapToMemoryStream: pixel format not implemented");
  }
}

// Zero and negative counts also take 1 bit. For example, 16 gives 4 bits, 17 gives 8 bits and 300
// gives 24.
std::unique_ptr<plat::TMemoryStream> BitmapToMemory(plat::TBitmap& bitmap, int colors) {
  plat::TPixelFormat format = plat::pf24bit;
  if (colors <= 2) {
    format = plat::pf1bit;
  } else if (colors <= 16) {
    format = plat::pf4bit;
  } else if (colors <= 256) {
    format = plat::pf8bit;
  }
  return BitmapToMemoryStream(bitmap, format, DefaultColorMapping);
}

}  // namespace storage
