// Bitmap images of each pixel format, colour tables, palettes and the
// masked transparent stretch.
#include "platform/gdi/BitmapImage.h"

#include <algorithm>
#include <cstdlib>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"

namespace plat {

// Gives the bit count a DIB of the format stores per pixel: pf15bit and pf16bit both give 16,
// since they differ only in how the 16 bits are split. pfDevice, pfCustom and any other value give
// 0.
int BitsOfPixelFormat(TPixelFormat format) {
  switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    default: return 0;
  }
}

namespace detail {
namespace {

// A BITMAPINFO with room for a full colour table or the three masks.
struct DibInfo {
  // The header is followed directly by the table, as BITMAPINFO expects. A $00RRGGBB value stored
  // little-endian has the bytes blue, green, red, 0, which is RGBQUAD order, so the table can hold
  // colour entries as they are.
  BITMAPINFOHEADER header;
  uint32_t table[256];
};

// 5-6-5 layout: red in the top five bits, green in the next six, blue in the low five.
constexpr uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};

// Same layout as LOGPALETTE, but with room for 256 entries instead of one.
struct LogPalette256 {
  WORD version;
  WORD count;
  PALETTEENTRY entries[256];
};

// Wine 8: GetObject gives a top-down section a positive biHeight, so the
// row order is found by changing the first byte in memory and asking GDI
// whether the top-left pixel changed.
bool FirstRowInMemoryIsTop(HBITMAP bitmap, void* bits) {
  MemoryDc dc;
  SelectGuard selected(dc, bitmap);
  auto* first = static_cast<uint8_t*>(bits);
  const uint8_t saved = *first;
  // Finishes pending GDI work on the section, so the direct memory write below and the GetPixel
  // reads see the same pixels.
  GdiFlush();
  const COLORREF before = GetPixel(dc.get(), 0, 0);
  *first = static_cast<uint8_t>(saved ^ 0xFF);
  const COLORREF after = GetPixel(dc.get(), 0, 0);
  *first = saved;
  // The bytes are put back before returning, so the probe leaves the image as it was. A change in
  // pixel (0, 0) means the first byte in memory belongs to the top row.
  return before != after;
}

}  // namespace

// Unpacks $00RRGGBB: bits 16-23 are red, 8-15 green and 0-7 blue. For example, $00804020 gives
// RgbColor(0x80, 0x40, 0x20).
TColor EntryToColor(uint32_t entry) {
  return RgbColor(static_cast<uint8_t>(entry >> 16), static_cast<uint8_t>(entry >> 8), static_cast<uint8_t>(entry));
}

uint32_t ColorToEntry(TColor color) {
  return (static_cast<uint32_t>(ColorRed(color)) << 16) | (static_cast<uint32_t>(ColorGreen(color)) << 8) |
         ColorBlue(color);
}

// Any bit count other than 1 or 4 gets the full table: 16 standard colours + 216 cube colours + 24
// greys = 256 entries.
std::vector<uint32_t> DefaultColorTable(int bits) {
  if (bits == 1) return {0x000000, 0xFFFFFF};
  static constexpr TColor kStandard[] = {clBlack, clMaroon, clGreen,  clOlive, clNavy, clPurple,  clTeal, clGray,
                                         clSilver, clRed,   clLime,   clYellow, clBlue, clFuchsia, clAqua, clWhite};
  std::vector<uint32_t> table;
  for (TColor c : kStandard) table.push_back(ColorToEntry(c));
  if (bits == 4) return table;
  // The channels take six levels, 0, 51, ..., 255, with blue varying fastest. Entry 16 is black
  // and entry 17 is (0, 0, 51).
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 6; ++b) table.push_back(ColorToEntry(RgbColor(r * 51, g * 51, b * 51)));
  for (int i = 0; i < 24; ++i) {
    // The greys run 8, 18, ..., 238 (8 + 23 * 10).
    const auto level = static_cast<uint8_t>(8 + i * 10);
    table.push_back(ColorToEntry(RgbColor(level, level, level)));
  }
  return table;
}

TPixelFormat ScreenPixelFormat() {
  // Worked out once, on the first call, and kept in a function-local static, so a later change of
  // screen depth is not seen. Depths not listed (32, for example) give pf32bit.
  static const TPixelFormat format = [] {
    const WindowDc screen(nullptr);
    switch (GetDeviceCaps(screen.get(), BITSPIXEL) * GetDeviceCaps(screen.get(), PLANES)) {
      case 1: return pf1bit;
      case 4: return pf4bit;
      case 8: return pf8bit;
      case 15: return pf15bit;
      case 16: return pf16bit;
      case 24: return pf24bit;
      default: return pf32bit;
    }
  }();
  return format;
}

NewImage CreateImage(int width, int height, TPixelFormat format, bool monochrome,
                     const std::vector<uint32_t>& colors) {
  NewImage image;
  image.width = width;
  image.height = height;
  // The device-bitmap branch leaves bits null and bitCount 0. Callers that reach pixel memory
  // through bits (BottomUpRow) need a DIB-section format.
  if (format == pfDevice) {
    HBITMAP bitmap = nullptr;
    if (monochrome) {
      bitmap = CreateBitmap(width, height, 1, 1, nullptr);
    } else {
      const WindowDc screen(nullptr);
      bitmap = CreateCompatibleBitmap(screen.get(), width, height);
    }
    // CheckResource turns a null handle into the error the header names, before anything is kept.
    image.handle.reset(CheckResource(bitmap));
    return image;
  }
  DibInfo info{};
  info.header.biSize = sizeof(BITMAPINFOHEADER);
  info.header.biWidth = width;
  // A positive height makes the section bottom-up, which BottomUpRow relies on.
  info.header.biHeight = height;
  info.header.biPlanes = 1;
  image.bitCount = BitsOfPixelFormat(format);
  info.header.biBitCount = static_cast<WORD>(image.bitCount);
  info.header.biCompression = BI_RGB;
  // Only pf16bit uses bit fields. pf15bit stays BI_RGB, which at 16 bits means the 5-5-5 layout.
  if (format == pf16bit) {
    info.header.biCompression = BI_BITFIELDS;
    std::copy(std::begin(kMasks565), std::end(kMasks565), info.table);
  } else if (image.bitCount <= 8) {
    // At most 2^bits colours are copied. For example, 4 bits with 20 colours copies the first 16
    // and sets biClrUsed to 16.
    const size_t count = std::min(colors.size(), size_t{1} << image.bitCount);
    std::copy_n(colors.begin(), count, info.table);
    info.header.biClrUsed = static_cast<DWORD>(count);
  }
  void* bits = nullptr;
  // With no section handle passed, the system allocates the pixel memory and returns its address
  // through bits.
  image.handle.reset(CheckResource(
      CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0)));
  image.bits = bits;
  return image;
}

void FillWhite(HBITMAP bitmap, int width, int height) {
  MemoryDc dc;
  SelectGuard selected(dc, bitmap);
  // Drawn through a temporary memory DC; the flush makes the white visible in memory before scan
  // lines are read directly.
  PatBlt(dc.get(), 0, 0, width, height, WHITENESS);
  GdiFlush();
}

// Row 0 is the top, but the section stores the bottom row first, so row r is at offset (height - 1
// - r) * stride. With height 7, row 0 is at 6 * stride.
uint8_t* BottomUpRow(const NewImage& image, int row) {
  const size_t stride = bmp::RowBytes(image.width, image.bitCount);
  return static_cast<uint8_t*>(image.bits) + static_cast<size_t>(image.height - 1 - row) * stride;
}

HandleShape DescribeHandle(HBITMAP bitmap) {
  HandleShape shape;
  DIBSECTION ds{};
  // GetObject fills a whole DIBSECTION only for DIB sections; a device bitmap gives a smaller
  // BITMAP and no bits. Either failure sends the handle down the device-bitmap path below.
  if (GetObjectW(bitmap, sizeof(ds), &ds) == sizeof(ds) && ds.dsBm.bmBits != nullptr) {
    shape.bits = ds.dsBm.bmBits;
    shape.width = ds.dsBmih.biWidth;
    shape.height = std::abs(ds.dsBmih.biHeight);
    shape.topDown = ds.dsBmih.biHeight < 0;
    switch (ds.dsBmih.biBitCount) {
      case 1: shape.format = pf1bit; break;
      case 4: shape.format = pf4bit; break;
      case 8: shape.format = pf8bit; break;
      case 16:
        // Only bit fields whose red mask is 0xF800 count as pf16bit; every other 16-bit layout is
        // reported as pf15bit.
        shape.format = ds.dsBmih.biCompression == BI_BITFIELDS && ds.dsBitfields[0] == 0xF800 ? pf16bit : pf15bit;
        break;
      case 24: shape.format = pf24bit; break;
      default: shape.format = pf32bit; break;
    }
    // Only a bottom-up header is probed, and only with two or more rows; a single row reads the
    // same either way.
    if (!shape.topDown && shape.height > 1) shape.topDown = FirstRowInMemoryIsTop(bitmap, shape.bits);
    if (ds.dsBmih.biBitCount <= 8) {
      RGBQUAD quads[256];
      MemoryDc dc;
      SelectGuard selected(dc, bitmap);
      // GetDIBColorTable reads from the section selected in the DC and returns how many entries it
      // copied; that count sizes colors.
      const UINT count = GetDIBColorTable(dc.get(), 0, 256, quads);
      for (UINT i = 0; i < count; ++i) {
        shape.colors.push_back((static_cast<uint32_t>(quads[i].rgbRed) << 16) |
                               (static_cast<uint32_t>(quads[i].rgbGreen) << 8) | quads[i].rgbBlue);
      }
    }
    return shape;
  }
  BITMAP bm{};
  // A zero from GetObject means the handle is not a bitmap at all. A device bitmap keeps format
  // pfDevice and null bits.
  if (GetObjectW(bitmap, sizeof(bm), &bm) == 0) throw EInvalidGraphic("Bitmap image is not valid");
  shape.width = bm.bmWidth;
  shape.height = bm.bmHeight;
  shape.monochrome = bm.bmPlanes == 1 && bm.bmBitsPixel == 1;
  return shape;
}

HPALETTE PaletteFromTable(const std::vector<uint32_t>& colors) {
  LogPalette256 lp{};
  // 0x300 is the LOGPALETTE version number. Entries past 256 are dropped, and every flag is 0.
  lp.version = 0x300;
  lp.count = static_cast<WORD>(std::min<size_t>(colors.size(), 256));
  for (WORD i = 0; i < lp.count; ++i) {
    lp.entries[i] = {static_cast<BYTE>(colors[i] >> 16), static_cast<BYTE>(colors[i] >> 8),
                     static_cast<BYTE>(colors[i]), 0};
  }
  return CheckResource(CreatePalette(reinterpret_cast<const LOGPALETTE*>(&lp)));
}

std::vector<uint32_t> PaletteEntries(HPALETTE palette) {
  PALETTEENTRY entries[256];
  // Returns the number of entries copied, at most 256; a failure gives 0 and so an empty vector.
  const UINT count = GetPaletteEntries(palette, 0, 256, entries);
  std::vector<uint32_t> out;
  for (UINT i = 0; i < count; ++i) {
    out.push_back((static_cast<uint32_t>(entries[i].peRed) << 16) | (static_cast<uint32_t>(entries[i].peGreen) << 8) |
                  entries[i].peBlue);
  }
  return out;
}

// Copies by value through a colour table, so any peFlags of the source come back as 0.
HPALETTE CopyPalette(HPALETTE palette) { return PaletteFromTable(PaletteEntries(palette)); }

void SetColorTable(HBITMAP bitmap, const std::vector<uint32_t>& colors) {
  RGBQUAD quads[256];
  const UINT count = static_cast<UINT>(std::min<size_t>(colors.size(), 256));
  for (UINT i = 0; i < count; ++i) {
    // RGBQUAD order is blue, green, red, so the bytes of $00RRGGBB are taken low byte first.
    quads[i] = {static_cast<BYTE>(colors[i]), static_cast<BYTE>(colors[i] >> 8), static_cast<BYTE>(colors[i] >> 16),
                0};
  }
  MemoryDc dc;
  // SetDIBColorTable works on the section selected in a DC, so the bitmap is selected into a
  // temporary one for the call.
  SelectGuard selected(dc, bitmap);
  SetDIBColorTable(dc.get(), 0, count, quads);
}

// The mask is 1 where the source has the key colour. XOR the source in, AND
// with the mask (white where transparent, black elsewhere), XOR the source
// again: the destination stays where the mask is white and becomes the
// source elsewhere.
void TransparentStretch(HDC dest, const TRect& rect, HDC source, int width, int height, TColor key) {
  UniqueHbitmap mask(CheckResource(CreateBitmap(width, height, 1, 1, nullptr)));
  MemoryDc maskDc;
  SelectGuard maskSelected(maskDc, mask.get());
  // In a colour-to-monochrome BitBlt, pixels equal to the source DC's background colour become 1
  // and all others 0, so the key colour becomes white in the mask. The old background is restored
  // right after.
  const COLORREF sourceBack = SetBkColor(source, static_cast<COLORREF>(key));
  BitBlt(maskDc.get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
  SetBkColor(source, sourceBack);

  const int w = rect.Width();
  const int h = rect.Height();
  // First pass: dest = d ^ s.
  StretchBlt(dest, rect.Left, rect.Top, w, h, source, 0, 0, width, height, SRCINVERT);
  // A monochrome source drawn onto colour maps 0 to the text colour and 1 to the background, so
  // black and white make the mask pure. Where transparent: (d ^ s) & all-ones ^ s = d. Where
  // opaque: (d ^ s) & 0 ^ s = s.
  const COLORREF text = SetTextColor(dest, RGB(0, 0, 0));
  const COLORREF back = SetBkColor(dest, RGB(255, 255, 255));
  StretchBlt(dest, rect.Left, rect.Top, w, h, maskDc.get(), 0, 0, width, height, SRCAND);
  SetTextColor(dest, text);
  SetBkColor(dest, back);
  StretchBlt(dest, rect.Left, rect.Top, w, h, source, 0, 0, width, height, SRCINVERT);
}

}  // namespace detail
}  // namespace plat
