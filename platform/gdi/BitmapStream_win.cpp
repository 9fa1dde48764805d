// TBitmap in BMP files and streams, bitmap resources, and resources whose
// colours are mapped to the system's.
#include <algorithm>
#include <cstring>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/BitmapImage.h"
#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GraphicsErrors.h"
#include "platform/io/ResourceStream.h"

namespace plat {
namespace {

// Every load failure in this file raises this same error.
[[noreturn]] void NotValid() { throw EInvalidGraphic("Bitmap image is not valid"); }

// The pixel format a packed DIB becomes, and whether its rows can be copied
// as they are.
TPixelFormat FormatOf(const bmp::DibLayout& layout, bool& outDirect) {
  const bool fields = layout.compression == bmp::kBitFields;
  // Uncompressed data starts as direct. Bit fields become direct only when the masks match a
  // layout CreateImage produces. RLE data stays indirect and is decoded by SetDIBits.
  outDirect = layout.compression == bmp::kRgb;
  switch (layout.bitCount) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 16:
      if (fields && layout.masks[0] == 0xF800 && layout.masks[1] == 0x07E0 && layout.masks[2] == 0x001F) {
        outDirect = true;
        return pf16bit;
      }
      if (fields && layout.masks[0] == 0x7C00 && layout.masks[1] == 0x03E0 && layout.masks[2] == 0x001F) {
        outDirect = true;
      }
      // Other 16-bit layouts load into pf24bit and let the system convert them. For example, masks
      // 0x0F00, 0x00F0, 0x000F are not direct and give pf24bit.
      return outDirect ? pf15bit : pf24bit;
    case 24: return pf24bit;
    default:
      if (fields && layout.masks[0] == 0xFF0000 && layout.masks[1] == 0xFF00 && layout.masks[2] == 0xFF) {
        outDirect = true;
      }
      // 32-bit data with other masks still becomes pf32bit, but is decoded by the system instead
      // of copied.
      return pf32bit;
  }
}

}  // namespace

void TBitmap::LoadFromDib(std::span<const uint8_t> dib, size_t pixelOffset) {
  bmp::DibLayout layout;
  if (bmp::ParseDib(dib, pixelOffset, layout) != bmp::Status::Ok) NotValid();
  bool direct = false;
  const TPixelFormat format = FormatOf(layout, direct);
  // The new image is only handed to the bitmap by Install at the end. Any earlier throw leaves the
  // bitmap without it, which keeps a damaged file from emptying or half-filling the image.
  detail::NewImage image = detail::CreateImage(layout.width, layout.height, format, false, layout.colors);
  const uint8_t* pixels = dib.data() + layout.pixelOffset;
  if (direct) {
    const size_t stride = bmp::RowBytes(layout.width, layout.bitCount);
    for (int row = 0; row < layout.height; ++row) {
      // In a top-down file, row r is the r-th stored row; in a bottom-up file it is stored height
      // - 1 - r from the start. BottomUpRow then places it for the bottom-up section.
      const int stored = layout.topDown ? row : layout.height - 1 - row;
      std::memcpy(detail::BottomUpRow(image, row), pixels + static_cast<size_t>(stored) * stride, stride);
    }
  } else {
    // Run-length and unusual bit-field data: the system decodes them.
    const MemoryDc dc;
    // The DIB's own header and table, at the start of dib, describe the data to SetDIBits. A
    // return of 0 lines means it failed.
    if (SetDIBits(dc.get(), image.handle.get(), 0, static_cast<UINT>(layout.height), pixels,
                  reinterpret_cast<const BITMAPINFO*>(dib.data()), DIB_RGB_COLORS) == 0) {
      NotValid();
    }
    GdiFlush();
  }
  // The handle and the colour table move into the bitmap; Changed then reports the new image.
  Install(std::move(image.handle), image.bits, false, layout.width, layout.height, format, false,
          std::move(layout.colors));
  Changed();
}

void TBitmap::LoadFromStream(TStream& stream) {
  uint8_t header[bmp::kFileHeaderSize];
  if (stream.Read(header, sizeof(header)) != sizeof(header)) NotValid();
  uint32_t fileSize = 0;
  uint32_t pixelOffset = 0;
  if (bmp::ReadFileHeader(header, fileSize, pixelOffset) != bmp::Status::Ok) NotValid();
  const int64_t remaining = stream.Size() - stream.Position();
  // A file size that does not fit the stream (or is left at 0) is not
  // trusted: the rest of the stream is taken and the headers decide.
  int64_t wanted = remaining;
  // Example: a header size field of 0, or one larger than the stream holds, falls back to all
  // remaining bytes. A fitting one reads just the file, leaving the stream right after it.
  if (fileSize > bmp::kFileHeaderSize && static_cast<int64_t>(fileSize - bmp::kFileHeaderSize) <= remaining) {
    wanted = fileSize - bmp::kFileHeaderSize;
  }
  if (wanted <= 0) NotValid();
  std::vector<uint8_t> dib(static_cast<size_t>(wanted));
  stream.ReadBuffer(dib.data(), dib.size());
  // The file's pixel offset counts from the file start; subtracting the file header makes it
  // relative to dib. An offset smaller than the header gives 0, and ParseDib decides.
  LoadFromDib(dib, pixelOffset >= bmp::kFileHeaderSize ? pixelOffset - bmp::kFileHeaderSize : 0);
}

void TBitmap::SaveToStream(TStream& stream) {
  // An empty bitmap writes nothing.
  if (Empty()) return;
  if (bits_ == nullptr) {
    // Images without pixel memory are saved through a DIB copy, so this bitmap keeps its own
    // handle type.
    TBitmap copy;
    copy.Assign(this);
    copy.SetHandleType(bmDIB);
    copy.SaveToStream(stream);
    return;
  }
  GdiFlush();
  const int depth = BitsOfPixelFormat(format_);
  const size_t stride = bmp::RowBytes(width_, depth);
  std::vector<uint8_t> pixels(stride * static_cast<size_t>(height_));
  // Rows are stored bottom-up in the file: top row 0 goes last, which is why the header height is
  // positive.
  for (int row = 0; row < height_; ++row) {
    std::memcpy(pixels.data() + static_cast<size_t>(height_ - 1 - row) * stride, RowAddress(row), stride);
  }
  static constexpr uint32_t kMasks565[3] = {0xF800, 0x07E0, 0x001F};
  // The 5-6-5 masks are used only for pf16bit, and a colour table is written only up to 8 bits.
  const bool fields = format_ == pf16bit;
  std::vector<uint32_t> colors;
  if (depth <= 8) colors = colors_;
  const std::vector<uint8_t> file = bmp::WriteFile(width_, height_, static_cast<uint16_t>(depth),
                                                   fields ? bmp::kBitFields : bmp::kRgb, kMasks565, colors, pixels);
  stream.WriteBuffer(file.data(), file.size());
}

void TBitmap::LoadFromResourceName(HINSTANCE instance, const std::string& name) {
  // Bitmap resources hold a packed DIB with no file header, so the bytes go straight to
  // LoadFromDib.
  TResourceStream resource(instance, name, MAKEINTRESOURCEW(2));  // RT_BITMAP
  LoadFromDib({resource.Memory(), static_cast<size_t>(resource.Size())});
}

void TBitmap::LoadFromResourceID(HINSTANCE instance, int id) {
  TResourceStream resource(instance, id, MAKEINTRESOURCEW(2));
  LoadFromDib({resource.Memory(), static_cast<size_t>(resource.Size())});
}

std::unique_ptr<TBitmap> CreateMappedRes(HINSTANCE instance, const std::string& name,
                                         std::span<const TColorMap> map) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->LoadFromResourceName(instance, name);
  // Each from colour is compared after ColorToRGB, so system colours also match. The first
  // matching entry wins, and unmatched colours pass through unchanged.
  const auto mapped = [&](TColor color) {
    for (const TColorMap& m : map) {
      if (ColorToRGB(m.from) == color) return ColorToRGB(m.to);
    }
    return color;
  };
  // Indexed images are remapped by rewriting their palette, not their pixels.
  if (BitsOfPixelFormat(bitmap->PixelFormat()) <= 8) {
    std::vector<uint32_t> table;
    for (TColor c : bitmap->ColorTable()) table.push_back(detail::ColorToEntry(mapped(c)));
    bitmap->SetPalette(detail::PaletteFromTable(table));
    return bitmap;
  }
  if (bitmap->PixelFormat() != pf24bit && bitmap->PixelFormat() != pf32bit) bitmap->SetPixelFormat(pf24bit);
  // Pixels are B, G, R in memory; at 32 bits the fourth byte is stepped over unchanged.
  const int step = bitmap->PixelFormat() == pf32bit ? 4 : 3;
  for (int y = 0; y < bitmap->Height(); ++y) {
    auto* p = static_cast<uint8_t*>(bitmap->ScanLine(y));
    for (int x = 0; x < bitmap->Width(); ++x, p += step) {
      const TColor c = mapped(RgbColor(p[2], p[1], p[0]));
      p[0] = ColorBlue(c);
      p[1] = ColorGreen(c);
      p[2] = ColorRed(c);
    }
  }
  return bitmap;
}

}  // namespace plat
