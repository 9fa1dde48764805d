/*
 * Builds byte streams with TNodeRecordWriter, or by hand with PutUInt32, and checks what
 * ReadNodeRecords and ReadTreeStreamHeader hand back. WriteRecord and Base produce well-formed
 * records. ErrorCodeOf and HeaderErrorOf turn a raised ELazyTreeError into its HelpContext number,
 * and give 0 when the read succeeds, so damaged input can be compared with the expected code. The
 * damage tests change one field of a good stream and rely on its fixed layout: the anchor header
 * at byte 0, the base header at 8 and the base body from 16.
 */
#include "tree/NodeStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tree/TreeError.h"

namespace lazytree {
namespace {

using Bytes = std::vector<uint8_t>;

// Writes a record: anchor, base with the children written by `children`,
// then the extra chunks given.
void WriteRecord(TNodeRecordWriter& w, const TNodeBaseData& base, const std::function<void()>& children,
                 const std::vector<std::pair<int32_t, std::string>>& extra = {}) {
  // The anchor is opened first and closed last, so its size covers the base chunk and every extra
  // chunk. Children go inside the base chunk, after its body.
  const size_t anchor = w.BeginChunk(kAnchorChunk);
  const size_t chunk = w.BeginChunk(kBaseChunk);
  w.WriteBaseBody(base);
  if (children) children();
  // Closing the base before the extras makes user and caption chunks siblings of the base inside
  // the anchor. If they were written before this line, they would land among the children and
  // break the child count.
  w.EndChunk(chunk);
  for (const auto& [type, body] : extra) {
    w.WriteChunk(type, {reinterpret_cast<const uint8_t*>(body.data()), body.size()});
  }
  w.EndChunk(anchor);
}

// Align 50, CheckState 2 and CheckType 1 are fixed non-zero values so that the small one-byte
// fields can be seen to round-trip.
TNodeBaseData Base(uint32_t childCount, uint32_t height = 18, uint16_t states = 0x80) {
  TNodeBaseData base;
  base.ChildCount = childCount;
  base.NodeHeight = height;
  base.States = states;
  base.Align = 50;
  base.CheckState = 2;
  base.CheckType = 1;
  return base;
}

// TNodeChunk offsets are relative to the data that was read, so `data` must be the same buffer
// that was handed to ReadNodeRecords.
std::string ChunkText(const Bytes& data, const TNodeChunk& chunk) {
  return std::string(reinterpret_cast<const char*>(data.data() + chunk.Offset), chunk.Size);
}

// A successful read gives 0, which no error code uses, so a test can assert "reads" and "raises
// code N" the same way.
int ErrorCodeOf(const Bytes& data, int version = 2) {
  try {
    ReadNodeRecords(data, version);
  } catch (const ELazyTreeError& e) {
    return e.HelpContext();
  }
  return 0;
}

// Little-endian, in place: it overwrites bytes offset to offset+3 and never grows the buffer.
void PutUInt32(Bytes& data, size_t offset, uint32_t value) {
  for (int i = 0; i < 4; ++i) data[offset + i] = static_cast<uint8_t>(value >> (8 * i));
}

// The states 0x80 | 0x20 | 0x01 = 0xA1 are all inside kPersistentStatesMask (0xDDE9), so they come
// back unchanged.
TEST(NodeStreamTest, ARecordWithChildrenReadsBackWithItsChunksInStreamOrder) {
  Bytes data;
  TNodeRecordWriter w(data);
  WriteRecord(w, Base(2, 40, 0x80 | 0x20 | 0x01), [&] {
    WriteRecord(w, Base(0, 20), nullptr, {{kUserChunk, "first"}});
    WriteRecord(w, Base(0, 21), nullptr, {{kUserChunk, "second"}, {kCaptionChunk, "c2"}});
  }, {{kUserChunk, "parent"}});
  WriteRecord(w, Base(0, 22), nullptr);

  const TNodeRecordSet set = ReadNodeRecords(data, 2);
  ASSERT_EQ(set.Records.size(), 4u);
  EXPECT_EQ(set.TopLevelCount, 2u);
  EXPECT_EQ(set.BytesRead, data.size());
  EXPECT_EQ(set.Records[0].Parent, -1);
  EXPECT_EQ(set.Records[1].Parent, 0);
  EXPECT_EQ(set.Records[2].Parent, 0);
  EXPECT_EQ(set.Records[3].Parent, -1);
  EXPECT_EQ(set.Records[0].Base.ChildCount, 2u);
  EXPECT_EQ(set.Records[0].Base.NodeHeight, 40u);
  EXPECT_EQ(set.Records[0].Base.States, 0xA1);
  EXPECT_EQ(set.Records[2].Base.NodeHeight, 21u);
  EXPECT_EQ(set.Records[3].Base.Align, 50);
  EXPECT_EQ(set.Records[3].Base.CheckState, 2);
  EXPECT_EQ(set.Records[3].Base.CheckType, 1);

  ASSERT_EQ(set.Chunks.size(), 4u);
  // Chunks come in stream order. The children sit inside the parent's base chunk, which comes
  // before the parent's own user chunk, so records 1 and 2 are listed before record 0's "parent".
  const std::vector<std::pair<uint32_t, std::string>> expected = {
      {1, "first"}, {2, "second"}, {2, "c2"}, {0, "parent"}};
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(set.Chunks[i].Record, expected[i].first) << i;
    EXPECT_EQ(ChunkText(data, set.Chunks[i]), expected[i].second) << i;
  }
  EXPECT_EQ(set.Chunks[2].Type, kCaptionChunk);
}

TEST(NodeStreamTest, TransientStatesNeitherTravelNorArrive) {
  Bytes data;
  TNodeRecordWriter w(data);
  // Checking, in clipboard, deleting, preset and measured are transient.
  WriteRecord(w, Base(0, 18, 0xFFFF), nullptr);
  // The state bytes are at 24 and 25: 8 bytes of anchor header, 8 of base header, then 4 of child
  // count and 4 of height. The writer must already have masked 0xFFFF down to 0xDDE9.
  EXPECT_EQ(data[8 + 8 + 8] | data[8 + 8 + 9] << 8, kPersistentStatesMask);
  // This writes FF FF 00 00 over bytes 24–27, so both state bytes become all ones and Align and
  // CheckState become zero. The next line sets Align to 0xFF. The reader must mask the states
  // again on its side.
  PutUInt32(data, 8 + 8 + 8, 0xFFFF);  // states as a foreign writer may put them
  data[8 + 8 + 10] = 0xFF;
  EXPECT_EQ(ReadNodeRecords(data, 2).Records[0].Base.States, kPersistentStatesMask);
}

TEST(NodeStreamTest, TheOldBaseBodyIsShorterAndWidensItsStates) {
  // anchor { base { count 0, height 30, states 0x81, align 40, check 4, type 2 } }
  Bytes data(8 + 8 + 12);
  // The anchor size 8 + 12 covers the base header and the 12-byte old body.
  PutUInt32(data, 0, kAnchorChunk);
  PutUInt32(data, 4, 8 + 12);
  PutUInt32(data, 8, kBaseChunk);
  PutUInt32(data, 12, 12);
  PutUInt32(data, 16, 0);
  PutUInt32(data, 20, 30);
  // The old body has one state byte, followed by one byte each for align, check state and check
  // type at 25–27.
  data[24] = 0x81;
  data[25] = 40;
  data[26] = 4;
  data[27] = 2;
  const TNodeRecordSet set = ReadNodeRecords(data, 1);
  ASSERT_EQ(set.Records.size(), 1u);
  const TNodeBaseData& base = set.Records[0].Base;
  EXPECT_EQ(base.NodeHeight, 30u);
  EXPECT_EQ(base.States, 0x81 | 0x100);  // visible, and selected for bit 0x80
  EXPECT_EQ(base.Align, 40);
  EXPECT_EQ(base.CheckState, 4);
  EXPECT_EQ(base.CheckType, 2);
  // The same bytes are too short for the newer body.
  EXPECT_EQ(ErrorCodeOf(data, 2), kStreamDataAfterEnd.code);
}

// A chunk of unknown type 9 is still listed in Chunks, with its type kept, so that the caller can
// decide whether to skip it. The chunk after it and the base data still load.
TEST(NodeStreamTest, AnUnknownChunkIsHandedOnAndTheRestOfTheNodeLoads) {
  Bytes data;
  TNodeRecordWriter w(data);
  WriteRecord(w, Base(0, 33), nullptr, {{9, "skip me"}, {kUserChunk, "kept"}});
  const TNodeRecordSet set = ReadNodeRecords(data, 2);
  ASSERT_EQ(set.Chunks.size(), 2u);
  EXPECT_EQ(set.Chunks[0].Type, 9);
  EXPECT_EQ(ChunkText(data, set.Chunks[1]), "kept");
  EXPECT_EQ(set.Records[0].Base.NodeHeight, 33u);
}

TEST(NodeStreamTest, ReadingStopsAfterTheTopLevelCountAsked) {
  Bytes data;
  TNodeRecordWriter w(data);
  WriteRecord(w, Base(0), nullptr);
  const size_t firstEnd = data.size();
  WriteRecord(w, Base(0), nullptr);
  // With maxTopLevel 1, BytesRead stops at the end of the first record and the second record stays
  // unread.
  const TNodeRecordSet set = ReadNodeRecords(data, 2, 1);
  EXPECT_EQ(set.Records.size(), 1u);
  EXPECT_EQ(set.BytesRead, firstEnd);
}

TEST(NodeStreamTest, AVeryDeepChainReadsWithoutRecursion) {
  constexpr uint32_t kDepth = 200'000;
  Bytes data;
  TNodeRecordWriter w(data);
  // Holds the anchor and base offsets of each open level. They must be closed innermost first,
  // base before anchor, so that each size includes the whole nested chain.
  std::vector<std::pair<size_t, size_t>> open;
  for (uint32_t i = 0; i < kDepth; ++i) {
    const size_t anchor = w.BeginChunk(kAnchorChunk);
    const size_t base = w.BeginChunk(kBaseChunk);
    w.WriteBaseBody(Base(i + 1 < kDepth ? 1 : 0));
    open.emplace_back(anchor, base);
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    w.EndChunk(it->second);
    w.EndChunk(it->first);
  }
  const TNodeRecordSet set = ReadNodeRecords(data, 2);
  ASSERT_EQ(set.Records.size(), kDepth);
  // Each level's parent is the record just before it, so the last record's parent is kDepth - 2.
  EXPECT_EQ(set.Records.back().Parent, static_cast<int32_t>(kDepth - 2));
}

// Damaged streams, each made from a good one by one change.
TEST(NodeStreamTest, DamagedRecordsRaiseTheReadErrors) {
  Bytes good;
  TNodeRecordWriter w(good);
  WriteRecord(w, Base(1), [&] { WriteRecord(w, Base(0), nullptr, {{kUserChunk, "child"}}); }, {{kUserChunk, "u"}});
  ASSERT_EQ(ErrorCodeOf(good), 0);
  // The child's anchor follows the parent's anchor header, base header and version-2 base body: 8
  // + 8 + 17 = 33.
  const size_t childAnchor = 8 + 8 + kBaseBodySize;

  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    int code;
  };
  const std::vector<Case> cases = {
      {"no anchor first", [](Bytes& d) { PutUInt32(d, 0, kBaseChunk); }, kStreamAnchorMissing.code},
      {"child without anchor", [&](Bytes& d) { PutUInt32(d, childAnchor, 7); }, kStreamAnchorMissing.code},
      {"anchor one byte too large, at the end",
       [](Bytes& d) { PutUInt32(d, 4, ReadUInt32LE(d.data() + 4) + 1); }, kStreamDataAfterEnd.code},
      {"anchor one byte too large, data after",
       [](Bytes& d) {
         // The anchor now claims one byte more, and the pushed byte gives that claim room in the
         // data. The error therefore comes from the chunks not filling the anchor exactly, not
         // from running off the end.
         PutUInt32(d, 4, ReadUInt32LE(d.data() + 4) + 1);
         d.push_back(0);
       },
       kStreamDataAfterEnd.code},
      {"anchor one byte too small", [](Bytes& d) { PutUInt32(d, 4, ReadUInt32LE(d.data() + 4) - 1); },
       kStreamDataAfterEnd.code},
      {"negative anchor size", [](Bytes& d) { PutUInt32(d, 4, 0x80000000u); }, kStreamDataAfterEnd.code},
      {"huge child count", [](Bytes& d) { PutUInt32(d, 16, 0xFFFFFFFFu); }, kStreamDataAfterEnd.code},
      {"two children announced, one written", [](Bytes& d) { PutUInt32(d, 16, 2); }, kStreamAnchorMissing.code},
      {"no children announced, one written", [](Bytes& d) { PutUInt32(d, 16, 0); }, kStreamDataAfterEnd.code},
      {"base body cut short", [](Bytes& d) { PutUInt32(d, 12, 5); }, kStreamDataAfterEnd.code},
      {"child chunk larger than its parent's base",
       [&](Bytes& d) { PutUInt32(d, childAnchor + 4, 0x7FFFFFF0u); }, kStreamDataAfterEnd.code},
      {"cut in a header", [](Bytes& d) { d.resize(12); }, kStreamDataAfterEnd.code},
      {"three stray bytes after the record", [](Bytes& d) { d.insert(d.end(), {1, 2, 3}); },
       kStreamAnchorMissing.code},
  };
  // Each case damages a fresh copy, so every case differs from the good stream by exactly one
  // change.
  for (const Case& c : cases) {
    Bytes damaged = good;
    c.damage(damaged);
    EXPECT_EQ(ErrorCodeOf(damaged), c.code) << c.name;
  }
  // Every cut of the stream is refused or reads whole records only.
  for (size_t size = 1; size < good.size(); ++size) {
    // good holds a single top-level record, so every shorter prefix ends inside that record and
    // must raise.
    EXPECT_NE(ErrorCodeOf(Bytes(good.begin(), good.begin() + static_cast<ptrdiff_t>(size))), 0) << size;
  }
}

// Each unit is stored low byte first. The defaults give the fifth and sixth units that the writer
// itself produces, as the expected bytes below show.
Bytes Identifier(uint16_t version, uint16_t fifth = 0x20, uint16_t sixth = 0x2046) {
  const uint16_t units[6] = {0x2045, 'V', 'T', version, fifth, sixth};
  Bytes data;
  for (uint16_t u : units) {
    data.push_back(static_cast<uint8_t>(u));
    data.push_back(static_cast<uint8_t>(u >> 8));
  }
  return data;
}

int HeaderErrorOf(const Bytes& data) {
  try {
    ReadTreeStreamHeader(data);
  } catch (const ELazyTreeError& e) {
    return e.HelpContext();
  }
  return 0;
}

TEST(NodeStreamTest, TheTreeStreamIdentifierAndCount) {
  Bytes written;
  TNodeRecordWriter w(written);
  WriteTreeStreamHeader(w, 3);
  // 12 identifier bytes, then the top-level count 3 as a little-endian uint32, for 16 bytes in
  // all.
  const Bytes expected = {0x45, 0x20, 0x56, 0, 0x54, 0, 2, 0, 0x20, 0, 0x46, 0x20, 3, 0, 0, 0};
  EXPECT_EQ(written, expected);
  const TTreeStreamHeader header = ReadTreeStreamHeader(written);
  EXPECT_EQ(header.Version, 2);
  EXPECT_EQ(header.Size, 16u);
  EXPECT_EQ(header.TopLevelCount, 3u);

  // A version 1 identifier carries no count, so the header is 12 bytes and the records run to the
  // end (SIZE_MAX).
  const TTreeStreamHeader old = ReadTreeStreamHeader(Identifier(1));
  EXPECT_EQ(old.Version, 1);
  EXPECT_EQ(old.Size, 12u);
  EXPECT_EQ(old.TopLevelCount, SIZE_MAX);

  // Resizing to 16 appends a zero count. The changed fifth unit is still accepted because the
  // reader does not check that unit.
  Bytes blankChanged = Identifier(2, 'x');
  blankChanged.resize(16);
  EXPECT_EQ(HeaderErrorOf(blankChanged), 0);
  Bytes sixthChanged = Identifier(2, 0x20, 0x2047);
  sixthChanged.resize(16);
  EXPECT_EQ(HeaderErrorOf(sixthChanged), kStreamFormatWrong.code);
  EXPECT_EQ(HeaderErrorOf(Identifier(3)), kStreamVersionUnknown.code);
  // 11 bytes are shorter than the 12-byte identifier.
  EXPECT_EQ(HeaderErrorOf(Bytes(written.begin(), written.begin() + 11)), kStreamTooShort.code);
  EXPECT_EQ(HeaderErrorOf(Identifier(2)), kStreamTooShort.code);  // the count is missing
}

}  // namespace
}  // namespace lazytree
