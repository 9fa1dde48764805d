/*
 * Reads and writes animated-cursor files: a RIFF "ACON" body whose chunks hold the header
 * ("anih"), per-step rates ("rate"), the step order ("seq "), an INFO list with name and artist,
 * and a "fram" list of icon chunks. ReadAni walks the chunks with ChunkReader, keeps the ones it
 * recognises and skips the rest. Each icon chunk is checked by ExamineIconChunk and then passed to
 * the caller's loader before it is kept. WriteAni builds the file in memory: BeginChunk reserves
 * each chunk's size field and EndChunk fills it in once the data is written, so chunks can nest.
 * Frames are kept as icon files (type 1); frames that came from cursors are turned back into
 * cursor files, with their hotspot, when written.
 */
#include "storage/St/StAniFormat.h"

#include <algorithm>
#include <cstring>

#include "platform/core/Exceptions.h"
#include "platform/gdi/LittleEndian.h"

namespace storage::ani {

namespace {

using Bytes = std::span<const uint8_t>;

// The sizes of a RIFF chunk header (id and size), an icon file header and one icon directory
// entry.
constexpr size_t kChunkHeader = 8;
constexpr size_t kIconHeader = 6;
constexpr size_t kIconEntry = 16;
constexpr size_t kMaxTextBytes = 511;  // 255 characters and a half, as stored

[[noreturn]] void ReadError() { throw plat::EReadError("Stream read error"); }

// Compares exactly four bytes; every caller passes an id of at least four.
bool IdIs(Bytes id, const char* name) { return std::memcmp(id.data(), name, 4) == 0; }

struct Chunk {
  Bytes id;
  Bytes data;
};

// The chunks of a RIFF body one after another; ends at the first chunk whose
// header or data the bytes do not hold in full.
class ChunkReader {
 public:
  explicit ChunkReader(Bytes body) : rest_(body) {}

  // The size is compared with what remains after the header, which cannot overflow: a size of
  // 0xFFFFFFFF with 100 bytes left fails because it is more than 92. The pad byte after odd data
  // is skipped, and clamping to what remains lets a missing final pad still end cleanly.
  bool Next(Chunk& out) {
    if (rest_.size() < kChunkHeader) return false;
    const uint32_t size = plat::le::U32(rest_.data() + 4);
    if (size > rest_.size() - kChunkHeader) return false;
    out.id = rest_.first(4);
    out.data = rest_.subspan(kChunkHeader, size);
    const size_t padded = std::min<size_t>(kChunkHeader + size + (size & 1), rest_.size());
    rest_ = rest_.subspan(padded);
    return true;
  }

 private:
  Bytes rest_;
};

// A tail shorter than four bytes is ignored, so 10 bytes give two values.
std::vector<uint32_t> ReadU32Array(Bytes data) {
  std::vector<uint32_t> values(data.size() / 4);
  for (size_t i = 0; i < values.size(); ++i) values[i] = plat::le::U32(data.data() + 4 * i);
  return values;
}

// A short header chunk is zero-filled up to the full header size, so any missing fields read as 0.
AniHeader ReadHeader(Bytes data) {
  uint8_t raw[kAniHeaderSize] = {};
  std::memcpy(raw, data.data(), std::min(data.size(), kAniHeaderSize));
  AniHeader h;
  h.headerSize = plat::le::U32(raw + 0);
  h.frameCount = plat::le::U32(raw + 4);
  h.stepCount = plat::le::U32(raw + 8);
  h.width = plat::le::U32(raw + 12);
  h.height = plat::le::U32(raw + 16);
  h.bitCount = plat::le::U32(raw + 20);
  h.planes = plat::le::U32(raw + 24);
  h.defaultRate = plat::le::U32(raw + 28);
  h.flags = plat::le::U32(raw + 32);
  return h;
}

// Reads little-endian UTF-16 up to the first zero unit. At most 511 bytes are read, which gives
// 255 characters, and an odd last byte is dropped.
std::u16string ReadText(Bytes data) {
  const size_t chars = std::min(data.size(), kMaxTextBytes) / 2;
  std::u16string text;
  for (size_t i = 0; i < chars; ++i) {
    const char16_t c = plat::le::U16(data.data() + 2 * i);
    if (c == 0) break;
    text.push_back(c);
  }
  return text;
}

// Each frame starts with the header's default rate, so that rate applies only when "anih" comes
// before the frame list. A chunk is kept only when ExamineIconChunk accepts it and the loader
// returns true.
void ReadFrameList(Bytes body, AniContents& out, const IconLoader& load) {
  ChunkReader reader(body);
  Chunk chunk;
  while (reader.Next(chunk)) {
    if (!IdIs(chunk.id, "icon")) continue;
    AniFrame frame;
    frame.jiffies = out.header.defaultRate;
    if (ExamineIconChunk(chunk.data, frame, out.maxIconColors) && load(frame)) out.frames.push_back(std::move(frame));
  }
}

// A later INAM or IART replaces an earlier one.
void ReadInfoList(Bytes body, AniContents& out) {
  ChunkReader reader(body);
  Chunk chunk;
  while (reader.Next(chunk)) {
    if (IdIs(chunk.id, "INAM")) out.name = ReadText(chunk.data);
    if (IdIs(chunk.id, "IART")) out.artist = ReadText(chunk.data);
  }
}

// Only palette bit counts give colours; any other count gives 0 and so never raises the maximum.
uint16_t ColorsOfBitCount(uint16_t bits) {
  switch (bits) {
    case 1: return 2;
    case 4: return 16;
    case 8: return 256;
    default: return 0;
  }
}

// Chunk writing: the size is stored once the data is known; odd data gets a
// zero byte after it.
size_t BeginChunk(std::vector<uint8_t>& out, const char* id) {
  // Writes the id and a zero size placeholder, and returns where the data begins.
  out.insert(out.end(), id, id + 4);
  plat::le::Put32(out, 0);
  return out.size();
}
// The size leaves out the pad byte and is patched little-endian into the four bytes before
// dataStart. For example, 5 bytes of data store size 5 and are followed by one zero byte.
void EndChunk(std::vector<uint8_t>& out, size_t dataStart) {
  const auto size = static_cast<uint32_t>(out.size() - dataStart);
  for (int i = 0; i < 4; ++i) out[dataStart - 4 + static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
  if (size & 1) out.push_back(0);
}
// The text ends with a zero unit, so "ab" stores 6 bytes.
void PutText(std::vector<uint8_t>& out, const char* id, const std::u16string& text) {
  const size_t start = BeginChunk(out, id);
  for (char16_t c : text) plat::le::Put16(out, c);
  plat::le::Put16(out, 0);
  EndChunk(out, start);
}
void PutArray(std::vector<uint8_t>& out, const char* id, const std::vector<uint32_t>& values) {
  const size_t start = BeginChunk(out, id);
  for (uint32_t v : values) plat::le::Put32(out, v);
  EndChunk(out, start);
}

// A cursor file of the frame: type 2 and the hotspot in every entry.
std::vector<uint8_t> CursorFileOf(const AniFrame& frame) {
  // Works on a copy. A file shorter than its header comes back unchanged.
  std::vector<uint8_t> file = frame.iconFile;
  if (file.size() < kIconHeader) return file;
  file[2] = 2;
  file[3] = 0;
  const size_t entries = std::min<size_t>(plat::le::U16(file.data() + 4), (file.size() - kIconHeader) / kIconEntry);
  for (size_t i = 0; i < entries; ++i) {
    uint8_t* entry = file.data() + kIconHeader + i * kIconEntry;
    // In a cursor entry, bytes 4 to 7 hold the hotspot where an icon entry holds planes and bit
    // count, so those fields are overwritten.
    const auto x = static_cast<uint16_t>(frame.hotX), y = static_cast<uint16_t>(frame.hotY);
    entry[4] = static_cast<uint8_t>(x);
    entry[5] = static_cast<uint8_t>(x >> 8);
    entry[6] = static_cast<uint8_t>(y);
    entry[7] = static_cast<uint8_t>(y >> 8);
  }
  return file;
}

}  // namespace

// Accepts icon (type 1) or cursor (type 2) files. The stored copy is always marked type 1, and
// fromIcon records which type it was so that WriteAni can restore a cursor.
bool ExamineIconChunk(std::span<const uint8_t> chunk, AniFrame& frame, uint16_t& maxColors) {
  if (chunk.size() < kIconHeader) return false;
  const uint16_t type = plat::le::U16(chunk.data() + 2);
  if (type != 1 && type != 2) return false;
  frame.iconFile.assign(chunk.begin(), chunk.end());
  frame.iconFile[2] = 1;
  frame.iconFile[3] = 0;
  frame.fromIcon = type == 1;
  // Only the entries the chunk holds in full count; an image that does not
  // reach its bit count gives no colour count.
  const size_t entries = std::min<size_t>(plat::le::U16(chunk.data() + 4), (chunk.size() - kIconHeader) / kIconEntry);
  for (size_t i = 0; i < entries; ++i) {
    const uint8_t* entry = chunk.data() + kIconHeader + i * kIconEntry;
    const uint32_t offset = plat::le::U32(entry + 12);
    // The bit count lies 14 bytes into the image's bitmap header; the check makes sure 16 bytes
    // are there from the offset before reading it.
    if (offset <= chunk.size() && chunk.size() - offset >= 16)
      maxColors = std::max(maxColors, ColorsOfBitCount(plat::le::U16(chunk.data() + offset + 14)));
    // With several entries, the hotspot of the last one is the one kept.
    frame.hotX = plat::le::U16(entry + 4);
    frame.hotY = plat::le::U16(entry + 6);
  }
  return true;
}

AniContents ReadAni(std::span<const uint8_t> bytes, const IconLoader& load) {
  // Only "RIFF" and "ACON" are checked; the RIFF size field is ignored and the rest of the bytes
  // are read as chunks.
  if (bytes.size() < 12 || !IdIs(bytes.first(4), "RIFF") || !IdIs(bytes.subspan(8, 4), "ACON")) ReadError();
  AniContents out;
  ChunkReader reader(bytes.subspan(12));
  Chunk chunk;
  while (reader.Next(chunk)) {
    if (IdIs(chunk.id, "anih")) {
      out.header = ReadHeader(chunk.data);
      // A header without the icon flag, or with zero frames, fails the whole read.
      if (!(out.header.flags & kFramesAreIcons) || out.header.frameCount == 0) ReadError();
    } else if (IdIs(chunk.id, "rate")) {
      out.rates = ReadU32Array(chunk.data);
    } else if (IdIs(chunk.id, "seq ")) {
      out.order = ReadU32Array(chunk.data);
      // The step count comes from the length of the sequence, not from the header's stepCount.
      out.stepCount = static_cast<uint32_t>(out.order.size());
    } else if (IdIs(chunk.id, "LIST") && chunk.data.size() >= 4) {
      const Bytes type = chunk.data.first(4);
      if (IdIs(type, "fram")) ReadFrameList(chunk.data.subspan(4), out, load);
      if (IdIs(type, "INFO")) ReadInfoList(chunk.data.subspan(4), out);
    }
  }
  // Even with a valid header, a file with no usable frame is an error.
  if (out.frames.empty()) ReadError();
  // Without a sequence there is one step per frame.
  if (out.stepCount == 0) out.stepCount = static_cast<uint32_t>(out.frames.size());
  // The count reflects the frames actually kept, which can be fewer than the file declared.
  out.header.frameCount = static_cast<uint32_t>(out.frames.size());
  return out;
}

std::vector<uint8_t> WriteAni(const AniContents& contents) {
  std::vector<uint8_t> out;
  const size_t riff = BeginChunk(out, "RIFF");
  out.insert(out.end(), {'A', 'C', 'O', 'N'});
  if (!contents.name.empty() || !contents.artist.empty()) {
    const size_t info = BeginChunk(out, "LIST");
    out.insert(out.end(), {'I', 'N', 'F', 'O'});
    if (!contents.name.empty()) PutText(out, "INAM", contents.name);
    if (!contents.artist.empty()) PutText(out, "IART", contents.artist);
    EndChunk(out, info);
  }
  AniHeader header = contents.header;
  header.frameCount = static_cast<uint32_t>(contents.frames.size());
  header.flags |= kFramesAreIcons;  // what is written is read back, even from a file that had no header
  // The header is written as nine 32-bit values in the order ReadHeader reads them.
  PutArray(out, "anih", {header.headerSize, header.frameCount, header.stepCount, header.width, header.height,
                         header.bitCount, header.planes, header.defaultRate, header.flags});
  // Empty rates or order are left out; on reading, the step count then falls back to the number of
  // frames.
  if (!contents.rates.empty()) PutArray(out, "rate", contents.rates);
  if (!contents.order.empty()) PutArray(out, "seq ", contents.order);
  const size_t frames = BeginChunk(out, "LIST");
  out.insert(out.end(), {'f', 'r', 'a', 'm'});
  for (const AniFrame& frame : contents.frames) {
    const size_t icon = BeginChunk(out, "icon");
    // Icon frames are written as stored; cursor frames go through CursorFileOf to get type 2 and
    // their hotspot back.
    if (frame.fromIcon) {
      out.insert(out.end(), frame.iconFile.begin(), frame.iconFile.end());
    } else {
      const std::vector<uint8_t> cursor = CursorFileOf(frame);
      out.insert(out.end(), cursor.begin(), cursor.end());
    }
    EndChunk(out, icon);
  }
  // Inner chunks are closed before the frame list and the RIFF chunk, so each size covers all the
  // data nested inside it.
  EndChunk(out, frames);
  EndChunk(out, riff);
  return out;
}

}  // namespace storage::ani
