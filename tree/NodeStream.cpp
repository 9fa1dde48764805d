/*
 * Reads and writes node records as nested little-endian chunks, each with a type and a size. A
 * record opens with an anchor chunk whose body holds the record's other chunks. A base chunk
 * inside it carries a fixed body and then the child records, each bounded by the base chunk's end.
 * RecordReader walks this nesting with a stack of frames rather than recursion, flattening the
 * records into one list with parent indices and keeping the other chunks as offsets into the data.
 * TNodeRecordWriter appends bytes: BeginChunk writes a zero size that EndChunk patches once the
 * body is written.
 */
#include "tree/NodeStream.h"

#include <cstring>
#include <limits>

#include "tree/TreeError.h"

namespace lazytree {

// Little-endian: bytes 01 02 00 00 give 0x0201, that is 513.
uint32_t ReadUInt32LE(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

namespace {

constexpr uint16_t kVisibleState = 1u << 7;
constexpr uint16_t kSelectedState = 1u << 8;

struct ChunkHeader {
  int32_t type;
  size_t size;
};

// The reader's position and the frames of the records it is inside.
class RecordReader {
 public:
  RecordReader(std::span<const uint8_t> data, int version) : data_(data), version_(version) {}

  // Reads whole top-level records until maxTopLevel is reached or the data ends. Each record is
  // drained, children included, before the next one starts, and BytesRead tells where reading
  // stopped.
  TNodeRecordSet Read(size_t maxTopLevel) {
    while (result_.TopLevelCount < maxTopLevel && position_ < data_.size()) {
      StartRecord(-1, data_.size());
      ++result_.TopLevelCount;
      while (!frames_.empty()) Step();
    }
    result_.BytesRead = position_;
    return std::move(result_);
  }

 private:
  // anchorEnd ends the record and baseEnd ends its base chunk. While inBase is set, child records
  // are read, childrenLeft of them still to come.
  struct Frame {
    uint32_t record;
    size_t anchorEnd;
    size_t baseEnd;
    uint32_t childrenLeft;
    bool inBase;
  };

  [[noreturn]] static void Corrupt() { RaiseTreeError(kStreamDataAfterEnd); }

  // A chunk header that must fit, with its body, before `limit`.
  ChunkHeader ReadHeader(size_t limit) {
    // The header and then its body must both fit before limit; a size read as a negative int32 is
    // rejected.
    if (limit - position_ < kChunkHeaderSize) Corrupt();
    const uint8_t* p = data_.data() + position_;
    const auto type = static_cast<int32_t>(ReadUInt32LE(p));
    const auto size = static_cast<int32_t>(ReadUInt32LE(p + 4));
    position_ += kChunkHeaderSize;
    if (size < 0 || static_cast<size_t>(size) > limit - position_) Corrupt();
    return {type, static_cast<size_t>(size)};
  }

  // The first word is checked before anything is consumed, so a missing anchor raises its own
  // error. Record indices must fit in uint32_t.
  void StartRecord(int32_t parent, size_t limit) {
    if (limit - position_ < kChunkHeaderSize) RaiseTreeError(kStreamAnchorMissing);
    if (static_cast<int32_t>(ReadUInt32LE(data_.data() + position_)) != kAnchorChunk) {
      RaiseTreeError(kStreamAnchorMissing);
    }
    const ChunkHeader anchor = ReadHeader(limit);
    if (result_.Records.size() >= std::numeric_limits<uint32_t>::max()) Corrupt();
    TNodeRecord record;
    record.Parent = parent;
    result_.Records.push_back(record);
    frames_.push_back({static_cast<uint32_t>(result_.Records.size() - 1), position_ + anchor.size, 0, 0, false});
  }

  // In the base part, each call starts one child bounded by baseEnd; once all are read, the
  // position must sit exactly at baseEnd. Otherwise the call reads the record's next chunk, or
  // pops the frame exactly at anchorEnd.
  void Step() {
    Frame& frame = frames_.back();
    if (frame.inBase) {
      if (frame.childrenLeft > 0) {
        --frame.childrenLeft;
        // Copied because StartRecord pushes a frame, which can reallocate frames_ and leave frame
        // dangling.
        const size_t baseEnd = frame.baseEnd;
        StartRecord(static_cast<int32_t>(frame.record), baseEnd);  // may move the frames
        return;
      }
      if (position_ != frame.baseEnd) Corrupt();
      frame.inBase = false;
      return;
    }
    if (position_ >= frame.anchorEnd) {
      if (position_ != frame.anchorEnd) Corrupt();
      frames_.pop_back();
      return;
    }
    const ChunkHeader chunk = ReadHeader(frame.anchorEnd);
    if (chunk.type == kBaseChunk) {
      ReadBase(frame, chunk.size);
    } else {
      // Chunks other than base are kept as their offset and size and skipped over.
      result_.Chunks.push_back({frame.record, chunk.type, position_, chunk.size});
      position_ += chunk.size;
    }
  }

  // Version-1 bodies have one state byte, with the visible flag always added, so Align and the
  // check fields sit a byte earlier. Newer bodies have two state bytes. States outside
  // kPersistentStatesMask are dropped, and the bytes after the body hold the children.
  void ReadBase(Frame& frame, size_t size) {
    const size_t bodySize = version_ < 2 ? kBaseBodySizeV1 : kBaseBodySize;
    if (size < bodySize) Corrupt();
    const uint8_t* p = data_.data() + position_;
    TNodeBaseData base;
    base.ChildCount = ReadUInt32LE(p);
    base.NodeHeight = ReadUInt32LE(p + 4);
    if (version_ < 2) {
      uint16_t states = p[8];
      states |= kVisibleState;
      if (p[8] & 0x80) states |= kSelectedState;
      base.States = states;
      base.Align = p[9];
      base.CheckState = p[10];
      base.CheckType = p[11];
    } else {
      base.States = static_cast<uint16_t>(p[8] | p[9] << 8);
      base.Align = p[10];
      base.CheckState = p[11];
      base.CheckType = p[12];
    }
    base.States &= kPersistentStatesMask;
    position_ += bodySize;
    frame.baseEnd = position_ + (size - bodySize);
    // Every child needs at least an anchor header inside this chunk.
    if (base.ChildCount > (frame.baseEnd - position_) / kChunkHeaderSize) Corrupt();
    frame.childrenLeft = base.ChildCount;
    frame.inBase = true;
    TNodeRecord& record = result_.Records[frame.record];
    record.HasBase = true;
    record.Base = base;
  }

  std::span<const uint8_t> data_;
  int version_;
  size_t position_ = 0;
  std::vector<Frame> frames_;
  TNodeRecordSet result_;
};

}  // namespace

TNodeRecordSet ReadNodeRecords(std::span<const uint8_t> data, int version, size_t maxTopLevel) {
  return RecordReader(data, version).Read(maxTopLevel);
}

// Returns the chunk's start offset for EndChunk; the size field stays zero until then.
size_t TNodeRecordWriter::BeginChunk(int32_t type) {
  const size_t start = out_.size();
  WriteUInt32(static_cast<uint32_t>(type));
  WriteUInt32(0);
  return start;
}

// The size counts the body only, not the header. Sizes above INT32_MAX are refused, since the
// reader takes them as int32 and rejects negatives. The size is written little-endian into header
// bytes 4 to 7.
void TNodeRecordWriter::EndChunk(size_t start) {
  const size_t size = out_.size() - start - kChunkHeaderSize;
  if (size > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    RaiseTreeError("A node record is too large to be written.", 0);
  }
  const auto value = static_cast<uint32_t>(size);
  uint8_t* p = out_.data() + start + 4;
  p[0] = static_cast<uint8_t>(value);
  p[1] = static_cast<uint8_t>(value >> 8);
  p[2] = static_cast<uint8_t>(value >> 16);
  p[3] = static_cast<uint8_t>(value >> 24);
}

// Writes the newer layout only: count, height, two state bytes, Align, check state and type.
// States are masked with the same kPersistentStatesMask the reader uses.
void TNodeRecordWriter::WriteBaseBody(const TNodeBaseData& base) {
  uint8_t body[kBaseBodySize] = {};
  const uint16_t states = base.States & kPersistentStatesMask;
  for (int i = 0; i < 4; ++i) {
    body[i] = static_cast<uint8_t>(base.ChildCount >> (8 * i));
    body[4 + i] = static_cast<uint8_t>(base.NodeHeight >> (8 * i));
  }
  body[8] = static_cast<uint8_t>(states);
  body[9] = static_cast<uint8_t>(states >> 8);
  body[10] = base.Align;
  body[11] = base.CheckState;
  body[12] = base.CheckType;
  // 13..16: reserved, zero.
  WriteBytes(body, sizeof(body));
}

void TNodeRecordWriter::WriteChunk(int32_t type, std::span<const uint8_t> body) {
  const size_t start = BeginChunk(type);
  WriteBytes(body.data(), body.size());
  EndChunk(start);
}

void TNodeRecordWriter::WriteBytes(const void* data, size_t size) {
  if (size == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(data);
  out_.insert(out_.end(), bytes, bytes + size);
}

void TNodeRecordWriter::WriteUInt32(uint32_t value) {
  const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                            static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
  WriteBytes(bytes, sizeof(bytes));
}

namespace {
// The stream identifier in 16-bit units; unit 3 carries the version.
constexpr uint16_t kTreeStreamId[6] = {0x2045, 0x0056, 0x0054, kNodeStreamVersion, 0x0020, 0x2046};
}

// Units 0, 1, 2 and 5 must match; unit 3 is the version, and one newer than kNodeStreamVersion is
// refused. From version 2 a 4-byte top-level count follows; older streams give SIZE_MAX. Size is
// the header length to skip.
TTreeStreamHeader ReadTreeStreamHeader(std::span<const uint8_t> data) {
  if (data.size() < kTreeStreamIdSize) RaiseTreeError(kStreamTooShort);
  const auto unit = [&](int i) { return static_cast<uint16_t>(data[2 * i] | data[2 * i + 1] << 8); };
  for (int i : {0, 1, 2, 5}) {
    if (unit(i) != kTreeStreamId[i]) RaiseTreeError(kStreamFormatWrong);
  }
  TTreeStreamHeader header;
  header.Version = unit(3);
  if (header.Version > kNodeStreamVersion) RaiseTreeError(kStreamVersionUnknown);
  header.Size = kTreeStreamIdSize;
  header.TopLevelCount = SIZE_MAX;
  if (header.Version >= 2) {
    if (data.size() < kTreeStreamIdSize + 4) RaiseTreeError(kStreamTooShort);
    header.TopLevelCount = ReadUInt32LE(data.data() + kTreeStreamIdSize);
    header.Size += 4;
  }
  return header;
}

// Writes the identifier with the current version and always appends the count, which
// ReadTreeStreamHeader reads for version 2 and later.
void WriteTreeStreamHeader(TNodeRecordWriter& writer, uint32_t topLevelCount) {
  for (uint16_t unit : kTreeStreamId) {
    const uint8_t bytes[2] = {static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8)};
    writer.WriteBytes(bytes, 2);
  }
  writer.WriteUInt32(topLevelCount);
}

}  // namespace lazytree
