/*
 * Reads GIF bytes into the plain Image model and writes that model back as bytes. Reading uses
 * ByteReader to go through the header and global table, then through runs of extensions, each run
 * ending in an image descriptor. A run's extensions belong to the frame that follows, and their
 * graphic control bytes become the frame's delay, transparency colour and disposal. Raster data
 * stays compressed. Writing first rebuilds each frame's graphic control block from those fields
 * and refits the logical screen. It then emits the header, an optional loop block, the frames, the
 * image comment and the trailer.
 */
#include "storage/St/StGifFormat.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/gdi/GraphicsErrors.h"

namespace storage::gif {
namespace {

using plat::EInvalidGraphicOperation;

constexpr uint8_t kExtensionIntroducer = 0x21;  // '!'
constexpr uint8_t kImageSeparator = 0x2C;       // ','
constexpr uint8_t kTrailer = 0x3B;              // ';'
constexpr uint8_t kLabelGraphicControl = 0xF9;
constexpr uint8_t kLabelPlainText = 0x01;
constexpr uint8_t kLabelApplication = 0xFF;
constexpr uint8_t kLabelComment = 0xFE;
// Loop counts read from a file are capped at this value.
constexpr uint16_t kMaxLoopCount = 30000;
// This entry goes between the lines of successive comment extensions.
constexpr const char* kCommentSeparator = "\r\n\r\n";

[[noreturn]] void ReadError() { throw EInvalidGraphicOperation("Stream read error"); }

// Every read stays inside the bytes; fixed-size reads past the end raise.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  size_t Left() const { return bytes_.size() - at_; }
  bool AtEnd() const { return at_ >= bytes_.size(); }
  uint8_t Byte() {
    if (AtEnd()) ReadError();
    return bytes_[at_++];
  }
  uint16_t Word() {
    const uint8_t low = Byte();
    // The low byte is read in its own statement so that the two reads happen in file order
    // (little-endian).
    return static_cast<uint16_t>(low | Byte() << 8);
  }
  std::span<const uint8_t> Take(size_t count) {
    // An over-long request raises and leaves the position unchanged.
    if (count > Left()) ReadError();
    const auto part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  // What remains, up to `count` bytes.
  std::span<const uint8_t> TakeUpTo(size_t count) { return Take(std::min(count, Left())); }
  // The next block code: the next non-zero byte, 0 at the end.
  uint8_t NextCode() {
    // Zero bytes are skipped, for example stray block terminators between blocks.
    while (!AtEnd()) {
      const uint8_t code = bytes_[at_++];
      if (code != 0) return code;
    }
    return 0;
  }

 private:
  std::span<const uint8_t> bytes_;
  size_t at_ = 0;
};

void ReadColorTable(ByteReader& reader, int bits, ColorTable& table) {
  // 1 to 8 bits give 2 to 256 entries of 3 bytes each. A short table raises.
  table.count = 1u << bits;
  const auto bytes = reader.Take(table.count * 3);
  std::copy(bytes.begin(), bytes.end(), table.rgb.begin());
}

// Data sub-blocks until a zero length or the end; a block cut by the end
// keeps what is there.
std::vector<std::string> ReadSubBlocks(ByteReader& reader) {
  std::vector<std::string> blocks;
  while (!reader.AtEnd()) {
    const size_t length = reader.Byte();
    if (length == 0) break;
    // A block cut off by the end yields only the bytes that remain.
    const auto data = reader.TakeUpTo(length);
    blocks.emplace_back(data.begin(), data.end());
  }
  return blocks;
}

bool IsLoopBlock(const Extension& ext) {
  if (ext.header.size() != 12) return false;
  // The header is the size byte 11 followed by an 11-byte identifier and code, so the identifier
  // starts at offset 1.
  const char* id = reinterpret_cast<const char*>(ext.header.data() + 1);
  return std::memcmp(id, "NETSCAPE2.0", 11) == 0 || std::memcmp(id, "ANIMEXTS1.0", 11) == 0;
}

// Reads one extension after its introducer. Graphic control and comment
// blocks are collected; plain text drops what was collected and itself;
// application blocks are dropped once their looping setting is taken.
void ReadExtension(ByteReader& reader, Image& image, std::vector<Extension>& collected) {
  const uint8_t label = reader.Byte();
  Extension ext;
  switch (label) {
    case kLabelGraphicControl: {
      ext.kind = ExtensionKind::GraphicControl;
      const auto bytes = reader.Take(6);
      ext.header.assign(bytes.begin(), bytes.end());
      collected.push_back(std::move(ext));
      return;
    }
    case kLabelPlainText: {
      // The 13 bytes are the size byte 12 and 12 fixed bytes. Clearing collected also drops any
      // graphic control and comment blocks read before this one.
      reader.Take(13);
      ReadSubBlocks(reader);
      collected.clear();
      return;
    }
    case kLabelApplication: {
      ext.kind = ExtensionKind::Application;
      const auto bytes = reader.Take(12);
      ext.header.assign(bytes.begin(), bytes.end());
      ext.subBlocks = ReadSubBlocks(reader);
      // A loop sub-block is id 1 followed by a little-endian count. For example, 01 0A 00 gives
      // 10.
      if (IsLoopBlock(ext) && !ext.subBlocks.empty() && ext.subBlocks[0].size() >= 3 && ext.subBlocks[0][0] == 1) {
        const auto& data = ext.subBlocks[0];
        const uint16_t count = static_cast<uint16_t>(static_cast<uint8_t>(data[1]) | static_cast<uint8_t>(data[2]) << 8);
        image.loopEnabled = true;
        // A count of 0xFFFF is stored as 30000.
        image.loopCount = std::min(count, kMaxLoopCount);
      }
      return;
    }
    case kLabelComment: {
      ext.kind = ExtensionKind::Comment;
      ext.subBlocks = ReadSubBlocks(reader);
      collected.push_back(std::move(ext));
      return;
    }
    default: {
      char message[64];
      std::snprintf(message, sizeof message, "Unrecognized extension block: %.2x", label);
      throw EInvalidGraphicOperation(message);
    }
  }
}

// Moves the blue byte of entry `index` until no other entry has its colour:
// up from 0, down from 255, otherwise on in the direction last taken.
void MakeEntryUnique(ColorTable& table, size_t index) {
  const auto clashes = [&] {
    for (size_t i = 0; i < table.count; ++i)
      if (i != index && table.Color(i) == table.Color(index)) return true;
    return false;
  };
  // The blue byte first moves down, unless it is already 0.
  int step = -1;
  // 256 entries leave a free blue value within two sweeps.
  for (int tries = 0; tries < 512 && clashes(); ++tries) {
    uint8_t& blue = table.rgb[index * 3 + 2];
    if (blue == 0) step = 1;
    else if (blue == 255) step = -1;
    blue = static_cast<uint8_t>(blue + step);
  }
}

void ApplyGraphicControl(Frame& frame) {
  unsigned longestDelay = 0;
  for (const Extension& ext : frame.extensions) {
    if (ext.kind != ExtensionKind::GraphicControl || ext.header.size() < 6) continue;
    const uint8_t packed = ext.header[1];
    // Delays are little-endian in bytes 2 and 3. With several blocks the longest delay is kept,
    // while the last block decides transparency and disposal.
    longestDelay = std::max<unsigned>(longestDelay, ext.header[2] | ext.header[3] << 8);
    const uint8_t index = ext.header[4];
    // Bit 0 flags transparency. Making the entry's colour unique matters because
    // UpdateGraphicControl maps the colour back with IndexOf, which returns the first match.
    if ((packed & 1) != 0 && index < frame.table.count) {
      MakeEntryUnique(frame.table, index);
      frame.transparencyColor = frame.table.Color(index);
    } else {
      frame.transparencyColor = kNoColor;
    }
    // Disposal is bits 2 to 4 of the packed byte.
    frame.disposal = (packed >> 2) & 7;
  }
  // Hundredths of a second into milliseconds, kept within 16 bits.
  frame.delayMs = static_cast<uint16_t>(std::min(longestDelay * 10u, 65535u));
}

void ReadFrame(ByteReader& reader, const Image& image, Frame& frame, bool tolerateDamage) {
  frame.left = reader.Word();
  frame.top = reader.Word();
  frame.width = reader.Word();
  frame.height = reader.Word();
  const uint8_t packed = reader.Byte();
  if ((packed & 0x80) != 0) {
    // The low three bits plus one give the table size. For example, packed 0x87 gives 8 bits and
    // 256 entries.
    frame.tableBits = (packed & 7) + 1;
    ReadColorTable(reader, frame.tableBits, frame.table);
    frame.localPalette = true;
  } else {
    // The frame copies the global table. frame.tableBits was already set by ReadImage.
    frame.table = image.globalTable;
    frame.localPalette = false;
  }
  frame.interlaced = (packed & 0x40) != 0;

  // The raster bytes are kept as stored. A block cut by the end of the
  // data gets the length it really has and a terminator, so that the frame
  // writes back as a well-formed file.
  frame.rasterData.push_back(reader.Byte());
  while (true) {
    // When the data ends before a terminator, one is added without marking the frame damaged.
    if (reader.AtEnd()) {
      frame.rasterData.push_back(0);
      break;
    }
    const size_t length = reader.Byte();
    if (length == 0) {
      frame.rasterData.push_back(0);
      break;
    }
    const auto data = reader.TakeUpTo(length);
    // For example, a length of 200 with 50 bytes left raises when strict. Otherwise the 50 bytes
    // are kept under their real length.
    if (data.size() < length) {
      if (!tolerateDamage) ReadError();
      frame.damaged = true;
    }
    // A length byte that is the last byte of the data yields nothing, and the next pass adds the
    // terminator.
    if (!data.empty()) {
      frame.rasterData.push_back(static_cast<uint8_t>(data.size()));
      frame.rasterData.insert(frame.rasterData.end(), data.begin(), data.end());
    }
  }
  ApplyGraphicControl(frame);
}

void PutWord(std::vector<uint8_t>& out, unsigned value) {
  out.push_back(static_cast<uint8_t>(value));
  out.push_back(static_cast<uint8_t>(value >> 8));
}

void PutColorTable(std::vector<uint8_t>& out, const ColorTable& table, int bits) {
  // This writes 3 << bits bytes, at most the 768 the table holds.
  out.insert(out.end(), table.rgb.begin(), table.rgb.begin() + (size_t{3} << bits));
}

// Each entry as one or more sub-blocks of at most 255 bytes, then the
// terminator.
void PutSubBlocks(std::vector<uint8_t>& out, const std::vector<std::string>& blocks) {
  for (const std::string& block : blocks) {
    for (size_t at = 0; at < block.size(); at += 255) {
      // For example, a 600-byte entry becomes blocks of 255, 255 and 90. Empty entries write
      // nothing.
      const size_t length = std::min<size_t>(255, block.size() - at);
      out.push_back(static_cast<uint8_t>(length));
      out.insert(out.end(), block.begin() + static_cast<ptrdiff_t>(at),
                 block.begin() + static_cast<ptrdiff_t>(at + length));
    }
  }
  out.push_back(0);
}

void PutExtension(std::vector<uint8_t>& out, const Extension& ext) {
  static constexpr uint8_t kLabels[] = {kLabelGraphicControl, kLabelPlainText, kLabelApplication, kLabelComment};
  out.push_back(kExtensionIntroducer);
  // The enum value indexes the label table; masking with 3 keeps the index in range.
  out.push_back(kLabels[static_cast<size_t>(ext.kind) & 3]);
  // The stored header starts with its size byte, so it is written unchanged.
  out.insert(out.end(), ext.header.begin(), ext.header.end());
  // The graphic control block's own bytes end with its terminator.
  if (ext.kind != ExtensionKind::GraphicControl) PutSubBlocks(out, ext.subBlocks);
}

uint16_t ClampWord(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 65535)); }

}  // namespace

int ColorTable::IndexOf(plat::TColor color) const {
  for (size_t i = 0; i < count; ++i)
    if (Color(i) == color) return static_cast<int>(i);
  return -1;
}

// For example, a count of 3 gives 2 bits. A count of 0 or 1 gives 1, and anything above 128 gives
// 8.
int BitsForCount(uint32_t count) {
  int bits = 1;
  while (bits < 8 && (1u << bits) < count) ++bits;
  return bits;
}

std::vector<std::string> CommentLinesOf(std::span<const Extension> extensions) {
  std::vector<std::string> lines;
  bool first = true;
  for (const Extension& ext : extensions) {
    if (ext.kind != ExtensionKind::Comment) continue;
    // For example, comment blocks holding A and then B, C give A, separator, B, C.
    if (!first) lines.emplace_back(kCommentSeparator);
    first = false;
    lines.insert(lines.end(), ext.subBlocks.begin(), ext.subBlocks.end());
  }
  return lines;
}

void ReadImage(std::span<const uint8_t> bytes, Image& image, bool tolerateDamage) {
  // Frames read before an exception stay in image because of this early reset.
  image = Image{};
  ByteReader reader(bytes);
  // Input shorter than six bytes reaches the "Unknown GIF version" error rather than a read error.
  const auto signature = reader.TakeUpTo(6);
  const auto is = [&](const char* text) { return signature.size() == 6 && std::memcmp(signature.data(), text, 6) == 0; };
  if (is("GIF87a")) image.version = Version::Gif87a;
  else if (is("GIF89a")) image.version = Version::Gif89a;
  else throw EInvalidGraphicOperation("Unknown GIF version");

  image.logicalWidth = reader.Word();
  image.logicalHeight = reader.Word();
  const uint8_t packed = reader.Byte();
  const uint8_t backgroundIndex = reader.Byte();
  image.pixelAspect = reader.Byte();
  image.colorResolution = ((packed >> 4) & 7) + 1;
  if ((packed & 0x80) != 0) {
    image.tableBits = (packed & 7) + 1;
    ReadColorTable(reader, image.tableBits, image.globalTable);
    // The background colour is set only when its index lies inside the table.
    if (backgroundIndex < image.globalTable.count) image.backColor = image.globalTable.Color(backgroundIndex);
  }

  // A result of 0 means the data ended; the loop treats it like the trailer.
  uint8_t code = reader.NextCode();
  while (code != 0 && code != kTrailer) {
    // Each run of extensions starts with an empty collection.
    std::vector<Extension> collected;
    while (code == kExtensionIntroducer) {
      ReadExtension(reader, image, collected);
      code = reader.NextCode();
    }
    if (code == kImageSeparator) {
      Frame frame;
      // Frames keep the default of 8 bits unless a global table exists.
      if (image.globalTable.count > 0) frame.tableBits = image.tableBits;
      frame.extensions = std::move(collected);
      ReadFrame(reader, image, frame, tolerateDamage);
      image.damaged = image.damaged || frame.damaged;
      image.frames.push_back(std::move(frame));
      code = reader.NextCode();
      // After a frame, any code other than an extension or image separator ends reading, so
      // trailing bytes are ignored.
      if (code != kExtensionIntroducer && code != kImageSeparator) code = kTrailer;
      continue;
    }
    // Extensions with no image after them: their comments become the
    // image's comment when it has none yet.
    if (image.commentLines.empty() && !collected.empty()) image.commentLines = CommentLinesOf(collected);
    // Any other code that is neither zero nor the trailer raises.
    if (code != 0 && code != kTrailer) ReadError();
  }
}

void FitLogicalScreen(Image& image) {
  int64_t width = 0;
  int64_t height = 0;
  for (const Frame& frame : image.frames) {
    // The sums use 64 bits. For example, left 10 and width 100 give 110; results are clamped to
    // 0-65535.
    width = std::max<int64_t>(width, int64_t{frame.left} + frame.width);
    height = std::max<int64_t>(height, int64_t{frame.top} + frame.height);
  }
  image.logicalWidth = ClampWord(width);
  image.logicalHeight = ClampWord(height);
}

void UpdateGraphicControl(Image& image) {
  for (Frame& frame : image.frames) {
    auto& exts = frame.extensions;
    const bool wanted = frame.delayMs != 0 || frame.transparencyColor != kNoColor || frame.disposal != 0;
    const bool has = std::any_of(exts.begin(), exts.end(),
                                 [](const Extension& e) { return e.kind == ExtensionKind::GraphicControl; });
    // The new block's first byte is its size, 4.
    if (wanted && !has) exts.push_back(Extension{ExtensionKind::GraphicControl, {4, 0, 0, 0, 0, 0}, {}});
    for (Extension& ext : exts) {
      if (ext.kind != ExtensionKind::GraphicControl) continue;
      ext.header.resize(6);
      // For example, 1234 ms becomes 123 hundredths.
      const unsigned delay = frame.delayMs / 10u;
      // A transparency colour missing from the table clears the transparency flag.
      const int index = frame.transparencyColor == kNoColor ? -1 : frame.table.IndexOf(frame.transparencyColor);
      // The mask clears bit 0 and bits 2 to 4, keeping the other packed bits as read.
      uint8_t packed = static_cast<uint8_t>(ext.header[1] & ~0x1D);
      packed |= static_cast<uint8_t>((frame.disposal & 7) << 2);
      if (index >= 0) packed |= 1;
      ext.header[0] = 4;
      ext.header[1] = packed;
      ext.header[2] = static_cast<uint8_t>(delay);
      ext.header[3] = static_cast<uint8_t>(delay >> 8);
      ext.header[4] = static_cast<uint8_t>(index >= 0 ? index : 0);
      ext.header[5] = 0;
    }
    std::erase_if(exts, [](const Extension& e) { return e.kind == ExtensionKind::Comment && e.subBlocks.empty(); });
    // Any remaining extension forces the 89a signature.
    if (!exts.empty()) image.version = Version::Gif89a;
  }
}

std::vector<uint8_t> WriteImage(Image& image) {
  if (image.frames.empty()) throw EInvalidGraphicOperation("No GIF Data to write");
  for (const Frame& frame : image.frames)
    if (frame.rasterData.empty()) throw EInvalidGraphicOperation("No GIF Data to write");
  UpdateGraphicControl(image);
  // The loop block is written only for images with more than one frame.
  const bool writesLoop = image.loopEnabled && image.frames.size() > 1;
  if (!image.commentLines.empty() || writesLoop) image.version = Version::Gif89a;
  FitLogicalScreen(image);

  std::vector<uint8_t> out;
  const char* signature = image.version == Version::Gif89a ? "GIF89a" : "GIF87a";
  out.insert(out.end(), signature, signature + 6);
  PutWord(out, image.logicalWidth);
  PutWord(out, image.logicalHeight);
  const bool hasGlobal = image.globalTable.count > 0;
  const int globalBits = std::clamp(image.tableBits, 1, 8);
  if (hasGlobal) {
    const int needed = BitsForCount(image.globalTable.count);
    // The field takes the flag, the resolution derived from the entry count, and the table size
    // from tableBits. For example, 16 entries with tableBits 4 give 0x80+48+3 = 0xB3.
    out.push_back(static_cast<uint8_t>(0x80 + (needed - 1) * 16 + (globalBits - 1)));
    // A background colour not found in the table writes index 0.
    out.push_back(static_cast<uint8_t>(std::max(image.globalTable.IndexOf(image.backColor), 0)));
  } else {
    out.push_back(static_cast<uint8_t>((std::clamp(image.colorResolution, 1, 8) - 1) << 4));
    out.push_back(0);
  }
  out.push_back(image.pixelAspect);
  if (hasGlobal) PutColorTable(out, image.globalTable, globalBits);

  if (writesLoop) {
    out.push_back(kExtensionIntroducer);
    out.push_back(kLabelApplication);
    out.push_back(11);
    const char* id = "NETSCAPE2.0";
    out.insert(out.end(), id, id + 11);
    out.push_back(3);
    // The sub-block is length 3, id 1, then the loop count and a terminator.
    out.push_back(1);
    PutWord(out, image.loopCount);
    out.push_back(0);
  }

  for (const Frame& frame : image.frames) {
    for (const Extension& ext : frame.extensions) PutExtension(out, ext);
    out.push_back(kImageSeparator);
    PutWord(out, ClampWord(frame.left));
    PutWord(out, ClampWord(frame.top));
    PutWord(out, frame.width);
    PutWord(out, frame.height);
    // The local table size comes from the entry count, not from frame.tableBits.
    const int localBits = BitsForCount(frame.table.count);
    uint8_t packed = frame.localPalette ? static_cast<uint8_t>(0x80 + localBits - 1) : 0;
    if (frame.interlaced) packed |= 0x40;
    out.push_back(packed);
    if (frame.localPalette) PutColorTable(out, frame.table, localBits);
    // The stored raster bytes already include the code size byte and the terminator.
    out.insert(out.end(), frame.rasterData.begin(), frame.rasterData.end());
  }

  // The image comment is written after all frames, just before the trailer.
  if (!image.commentLines.empty()) PutExtension(out, Extension{ExtensionKind::Comment, {}, image.commentLines});
  out.push_back(kTrailer);
  return out;
}

}  // namespace storage::gif
