/*
 * Turns a frame's raster data into palette indexes, those indexes into an in-memory BMP file, and
 * a 1-, 4- or 8-bit BMP file back into a frame. DecodeFrame checks the size and code size, hands
 * the joined sub-block bytes to DecodeLzw, moves interlaced rows into place and masks indexes to
 * the table bits. FrameBitmapFile lays those indexes out as bottom-up rows under a palette whose
 * depth comes from BitmapBitsForTable. EncodeFrame goes the other way: it parses the BMP through
 * plat::bmp, unpacks its rows top to bottom into one byte per pixel, LZW-encodes them and updates
 * the image's global table and logical screen. Both directions refuse frames above
 * kMaxFramePixels.
 */
#include "storage/St/StGifPixels.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/BmpFormat.h"
#include "platform/gdi/GraphicsErrors.h"

namespace storage::gif {
namespace {

using plat::EInvalidGraphicOperation;

// The rows in the order an interlaced frame stores them: every 8th from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1.
std::vector<size_t> InterlacedRowOrder(size_t height) {
  // Each row appears exactly once, since the passes cover rows ≡0, ≡4 and ≡2 or 6 mod 8, then the
  // odd rows. Height 11 gives 0, 8, 4, 2, 6, 10, 1, 3, 5, 7, 9; height 1 gives just 0.
  std::vector<size_t> rows;
  rows.reserve(height);
  static constexpr size_t kStart[] = {0, 4, 2, 1};
  static constexpr size_t kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (size_t row = kStart[pass]; row < height; row += kStep[pass]) rows.push_back(row);
  return rows;
}

// Low byte first, the order BMP header fields use; bits above 16 are dropped.
void PutLe16(uint8_t* at, uint32_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}
void PutLe32(uint8_t* at, uint32_t value) {
  PutLe16(at, value);
  PutLe16(at + 2, value >> 16);
}

[[noreturn]] void EncodingError() { throw EInvalidGraphicOperation("GIF image encoding error"); }

}  // namespace

DecodedFrame DecodeFrame(const Frame& frame, bool tolerateDamage, const LzwProgress& progress) {
  // Multiplied in 64 bits so 65535 × 65535 (about 4.3 billion) cannot wrap. That exceeds 2^26 and
  // is thrown directly, so tolerateDamage does not soften it.
  const uint64_t pixelCount = uint64_t{frame.width} * frame.height;
  if (pixelCount > kMaxFramePixels) throw EInvalidGraphicOperation("GIF image is too large");
  DecodedFrame result;
  // Zero-filled first, so any pixel the decoder never reaches reads as index 0.
  result.indexes.assign(static_cast<size_t>(pixelCount), 0);
  // An empty frame needs no raster data at all, so it returns before the empty-data check.
  if (pixelCount == 0) return result;

  // With tolerateDamage a failure only flags the result, and decoding goes on with whatever can
  // still be read.
  const auto fail = [&](const char* message) {
    if (!tolerateDamage) throw EInvalidGraphicOperation(message);
    result.damaged = true;
  };
  if (frame.rasterData.empty()) {
    fail("Stream read error");
    return result;
  }
  int minCodeSize = frame.rasterData[0];
  if (minCodeSize < 2 || minCodeSize > 9) {
    fail("GIF code size not in range 2 to 9");
    // Clamped so a tolerated bad size still decodes: 11 is read as 9 and 1 as 2.
    minCodeSize = std::clamp(minCodeSize, 2, 9);
  }
  const std::vector<uint8_t> data = JoinSubBlocks(std::span(frame.rasterData).subspan(1));
  std::vector<uint8_t> streamOrder;
  std::span<uint8_t> target(result.indexes);
  // An interlaced frame decodes into a scratch buffer in stream order and is moved row by row
  // afterwards; otherwise codes land straight in the result.
  if (frame.interlaced) {
    streamOrder.assign(result.indexes.size(), 0);
    target = streamOrder;
  }
  const LzwDecodeResult decoded = DecodeLzw(data, minCodeSize, target, progress);
  if (decoded.end == LzwEnd::Corrupt) fail("GIF encoded data is corrupt");
  if (decoded.end == LzwEnd::DataEnded) fail("Stream read error");

  const size_t width = frame.width;
  if (frame.interlaced) {
    // The i-th stored row goes to rows[i]; for height 11 the stream's second row lands at row 8.
    // rows has exactly height entries, so each width-byte row of streamOrder is copied once.
    const std::vector<size_t> rows = InterlacedRowOrder(frame.height);
    for (size_t i = 0; i < rows.size(); ++i)
      std::memcpy(&result.indexes[rows[i] * width], &streamOrder[i * width], width);
  }
  // Indexes past the table are folded into it. tableBits 1 gives mask 1 (index 3 becomes 1), 4
  // gives 15, and 8 gives 0xFF, which skips the loop. Table bits below 1 count as 1.
  const uint8_t mask = static_cast<uint8_t>((1u << std::clamp(frame.tableBits, 1, 8)) - 1);
  if (mask != 0xFF)
    for (uint8_t& index : result.indexes) index &= mask;
  return result;
}

// A 2- or 3-bit table still becomes a 4-bit bitmap and 5 to 7 bits an 8-bit one, since 1, 4 and 8
// are the only depths written.
int BitmapBitsForTable(int tableBits) {
  if (tableBits == 1) return 1;
  if (tableBits >= 2 && tableBits <= 4) return 4;
  if (tableBits >= 5 && tableBits <= 8) return 8;
  throw EInvalidGraphicOperation("Wrong number of colors; must be a power of 2");
}

std::vector<uint8_t> FrameBitmapFile(const Frame& frame, std::span<const uint8_t> indexes) {
  const int bits = BitmapBitsForTable(frame.tableBits);
  const int32_t width = frame.width;
  const int32_t height = frame.height;
  // One byte per pixel exactly; any other size is refused before anything is written.
  if (indexes.size() != size_t(width) * size_t(height)) throw EInvalidGraphicOperation("Stream read error");
  const size_t rowBytes = plat::bmp::RowBytes(width, bits);
  const size_t paletteEntries = size_t{1} << bits;
  const size_t pixelOffset = plat::bmp::kFileHeaderSize + plat::bmp::kInfoHeaderSize + paletteEntries * 4;
  const size_t fileSize = pixelOffset + rowBytes * size_t(height);

  // Zero-filled, so header fields not set below stay 0 and the packed 1- and 4-bit pixels can be
  // OR-ed in.
  std::vector<uint8_t> file(fileSize, 0);
  uint8_t* header = file.data();
  header[0] = 'B';
  header[1] = 'M';
  PutLe32(header + 2, static_cast<uint32_t>(fileSize));
  PutLe32(header + 10, static_cast<uint32_t>(pixelOffset));
  uint8_t* info = header + plat::bmp::kFileHeaderSize;
  PutLe32(info, plat::bmp::kInfoHeaderSize);
  PutLe32(info + 4, static_cast<uint32_t>(width));
  // A positive height marks the rows as stored bottom-up, which the row loop follows.
  PutLe32(info + 8, static_cast<uint32_t>(height));
  PutLe16(info + 12, 1);
  PutLe16(info + 14, static_cast<uint32_t>(bits));
  PutLe32(info + 20, static_cast<uint32_t>(rowBytes * size_t(height)));
  uint8_t* palette = info + plat::bmp::kInfoHeaderSize;
  // BMP entries are blue, green, red, reserved, while the GIF table holds red, green, blue.
  // Entries past table.count get 128 in all four bytes, reserved included.
  for (size_t i = 0; i < paletteEntries; ++i) {
    uint8_t* entry = palette + i * 4;
    if (i < frame.table.count) {
      entry[0] = frame.table.rgb[i * 3 + 2];
      entry[1] = frame.table.rgb[i * 3 + 1];
      entry[2] = frame.table.rgb[i * 3];
    } else {
      std::memset(entry, 128, 4);
    }
  }
  // width > 0 skips every row of a zero-width frame, leaving only headers and palette.
  for (int32_t row = 0; row < height && width > 0; ++row) {
    const uint8_t* source = indexes.data() + size_t(row) * size_t(width);
    // Top row 0 is written last in the file: with height 5 it goes to stored row 4.
    uint8_t* dest = file.data() + pixelOffset + size_t(height - 1 - row) * rowBytes;
    if (bits == 8) {
      std::memcpy(dest, source, size_t(width));
    } else if (bits == 4) {
      // Even x fills the high nibble and odd x the low one: x = 5 sets the low nibble of dest[2].
      for (int32_t x = 0; x < width; ++x) dest[x / 2] |= static_cast<uint8_t>((source[x] & 0x0F) << (x % 2 ? 0 : 4));
    } else {
      // Leftmost pixel in the high bit: x = 9 sets 0x40 in dest[1]. Only bit 0 of each index is
      // used.
      for (int32_t x = 0; x < width; ++x)
        if (source[x] & 1) dest[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return file;
}

void EncodeFrame(std::span<const uint8_t> bitmapFile, Frame& frame, Image& image, const LzwProgress& progress) {
  uint32_t fileSize = 0;
  uint32_t pixelOffset = 0;
  if (plat::bmp::ReadFileHeader(bitmapFile, fileSize, pixelOffset) != plat::bmp::Status::Ok) EncodingError();
  const auto dib = bitmapFile.subspan(plat::bmp::kFileHeaderSize);
  // Checked before the subtraction below, so the unsigned offset cannot wrap.
  if (pixelOffset < plat::bmp::kFileHeaderSize) EncodingError();
  plat::bmp::DibLayout layout;
  if (plat::bmp::ParseDib(dib, pixelOffset - plat::bmp::kFileHeaderSize, layout) != plat::bmp::Status::Ok)
    EncodingError();
  const int bits = layout.bitCount;
  if ((bits != 1 && bits != 4 && bits != 8) || layout.compression != plat::bmp::kRgb) EncodingError();
  // GIF stores width and height in 16 bits, so larger bitmaps cannot be described; empty ones are
  // refused too.
  if (layout.width < 1 || layout.height < 1 || layout.width > 65535 || layout.height > 65535) EncodingError();
  if (uint64_t(layout.width) * uint64_t(layout.height) > kMaxFramePixels) EncodingError();

  // Between 1 and 256 entries: an empty palette still yields a one-entry table, and colours past
  // 256 are dropped.
  const size_t count = std::min<size_t>(std::max<size_t>(layout.colors.size(), 1), 256);
  ColorTable table;
  table.count = static_cast<uint32_t>(count);
  for (size_t i = 0; i < layout.colors.size() && i < 256; ++i) {
    const uint32_t rgb = layout.colors[i];  // $00RRGGBB
    table.rgb[i * 3] = static_cast<uint8_t>(rgb >> 16);
    table.rgb[i * 3 + 1] = static_cast<uint8_t>(rgb >> 8);
    table.rgb[i * 3 + 2] = static_cast<uint8_t>(rgb);
  }

  const size_t width = size_t(layout.width);
  const size_t height = size_t(layout.height);
  const size_t rowBytes = plat::bmp::RowBytes(layout.width, bits);
  // layout.pixelOffset counts from the start of the DIB, not of the file.
  const uint8_t* pixels = dib.data() + layout.pixelOffset;
  std::vector<uint8_t> indexes(width * height);
  for (size_t row = 0; row < height; ++row) {
    // Rows come out top first: in a bottom-up bitmap of height 3, row 0 is read from stored row 2.
    const size_t stored = layout.topDown ? row : height - 1 - row;
    const uint8_t* source = pixels + stored * rowBytes;
    uint8_t* dest = indexes.data() + row * width;
    if (bits == 8) {
      std::memcpy(dest, source, width);
    } else if (bits == 4) {
      for (size_t x = 0; x < width; ++x) dest[x] = (source[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F;
    } else {
      for (size_t x = 0; x < width; ++x) dest[x] = (source[x / 8] >> (7 - x % 8)) & 1;
    }
  }

  frame.table = table;
  frame.tableBits = BitsForCount(table.count);
  // The indexes were laid out top to bottom, so a set flag would make DecodeFrame reorder them.
  frame.interlaced = false;
  frame.width = static_cast<uint16_t>(width);
  frame.height = static_cast<uint16_t>(height);
  // The code width follows the bitmap depth, not the table: a 10-colour 8-bit bitmap codes at 8
  // though its table takes 4 bits.
  frame.rasterData = EncodeLzw(indexes, bits, progress);
  // Only an image without a global table takes this frame's table as global; every later frame
  // keeps its own local table, even an identical one.
  if (image.globalTable.count == 0) {
    image.globalTable = table;
    image.tableBits = frame.tableBits;
    frame.localPalette = false;
  } else {
    frame.localPalette = true;
  }
  // Right or bottom frame edge clamped to 16 bits: left 10 plus width 7 gives 17. The logical
  // screen only ever grows.
  const auto edge = [](int64_t origin, int64_t size) {
    return static_cast<uint16_t>(std::clamp<int64_t>(origin + size, 0, 65535));
  };
  image.logicalWidth = std::max(image.logicalWidth, edge(frame.left, frame.width));
  image.logicalHeight = std::max(image.logicalHeight, edge(frame.top, frame.height));
}

}  // namespace storage::gif
