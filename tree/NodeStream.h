// The node record format: every node travels as an anchor chunk holding typed
// sub-chunks (base: structure and states with the children's records inside;
// user: the owner's bytes; caption: the main-column text of a string tree;
// any other type is skipped by readers that do not know it). All numbers are
// little-endian.
//
// Reading is split from applying: ReadNodeRecords checks a whole run of
// records against the bytes it has and hands back a detached description, so
// a damaged stream is refused before any tree changes. Nothing here knows a
// tree; the tree applies the description and writes through TNodeRecordWriter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lazytree {

enum TNodeChunkType : int32_t {
  kAnchorChunk = 1,
  kBaseChunk = 2,
  kCaptionChunk = 3,
  kUserChunk = 4,
};

inline constexpr size_t kChunkHeaderSize = 8;
// The base chunk's body before its children: version 2 and the old version 1.
inline constexpr size_t kBaseBodySize = 17;
inline constexpr size_t kBaseBodySizeV1 = 12;
// The node states a record carries; the others are transient.
inline constexpr uint16_t kPersistentStatesMask = 0xDDE9;
// The newest record version; version 1 has the short base body.
inline constexpr int kNodeStreamVersion = 2;

// What the base chunk says about a node.
struct TNodeBaseData {
  uint32_t ChildCount = 0;
  uint32_t NodeHeight = 0;
  uint16_t States = 0;
  uint8_t Align = 0;
  uint8_t CheckState = 0;
  uint8_t CheckType = 0;
};

// One node of a run of records, in the order the records start (a parent
// before its children).
struct TNodeRecord {
  int32_t Parent = -1;  // index of the parent record; -1 for a top-level one
  bool HasBase = false;
  TNodeBaseData Base;
};

// A sub-chunk other than the base chunk, in the order it stands in the data;
// Offset is relative to the start of the data read.
struct TNodeChunk {
  uint32_t Record = 0;
  int32_t Type = 0;
  size_t Offset = 0;
  size_t Size = 0;
};

struct TNodeRecordSet {
  std::vector<TNodeRecord> Records;
  std::vector<TNodeChunk> Chunks;
  size_t TopLevelCount = 0;
  size_t BytesRead = 0;
};

// Reads top-level records from the start of `data` until `maxTopLevel` of
// them are read or the data ends. Every size and count is checked against the
// bytes its container holds, without recursion, so any input is safe to hand
// in. Raises ELazyTreeError 2005 when a record does not start with an anchor
// chunk and 2006 when a record's chunks do not fit it exactly.
TNodeRecordSet ReadNodeRecords(std::span<const uint8_t> data, int version, size_t maxTopLevel = SIZE_MAX);

// Builds records into a byte buffer; sizes of open chunks are filled in when
// they end.
class TNodeRecordWriter {
 public:
  explicit TNodeRecordWriter(std::vector<uint8_t>& out) : out_(out) {}
  // Writes a chunk header with the size left open; returns its offset.
  size_t BeginChunk(int32_t type);
  void EndChunk(size_t start);
  void WriteBaseBody(const TNodeBaseData& base);
  void WriteChunk(int32_t type, std::span<const uint8_t> body);
  void WriteBytes(const void* data, size_t size);
  void WriteUInt32(uint32_t value);
  std::vector<uint8_t>& Buffer() { return out_; }

 private:
  std::vector<uint8_t>& out_;
};

uint32_t ReadUInt32LE(const uint8_t* p);

// The 12-byte identifier of a whole-tree stream: six UTF-16 units, the fourth
// being the version as a plain number; version 2 follows it with the count of
// top-level records, version 1 has records up to the end.
inline constexpr size_t kTreeStreamIdSize = 12;
struct TTreeStreamHeader {
  int Version = 0;
  size_t Size = 0;             // bytes the header takes
  size_t TopLevelCount = 0;    // SIZE_MAX for version 1
};
// Raises ELazyTreeError 2004 (too short), 2002 (not the identifier; its fifth
// unit is not checked) or 2003 (a version above 2).
TTreeStreamHeader ReadTreeStreamHeader(std::span<const uint8_t> data);
void WriteTreeStreamHeader(TNodeRecordWriter& writer, uint32_t topLevelCount);

}  // namespace lazytree
