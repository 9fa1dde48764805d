// Tests of the buffered stream over a memory stream.
#include "storage/util/LibStreams.h"

#include <gtest/gtest.h>

#include <string>

namespace storage {
namespace {

std::string Text(const plat::TMemoryStream& m) { return std::string(m.Bytes().begin(), m.Bytes().end()); }

TEST(LibBufferedStream, ChangedByteAndTheRestReachTheInnerStream) {
  plat::TMemoryStream inner;
  {
    TLibBufferedStream s(&inner);
    s.WriteBuffer("0123456789", 10);
    EXPECT_EQ(s.Seek(2, plat::SeekOrigin::Begin), 2);
    s.WriteBuffer("x", 1);
    EXPECT_EQ(inner.Size(), 0);  // still in the buffer
  }
  EXPECT_EQ(Text(inner), "01x3456789");
}

TEST(LibBufferedStream, ReadsAcrossBufferReloads) {
  std::vector<uint8_t> bytes(10000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
  plat::TMemoryStream inner(bytes);
  TLibBufferedStream s(&inner);
  std::vector<uint8_t> out(10010);
  EXPECT_EQ(s.Read(out.data(), out.size()), 10000u);
  out.resize(10000);
  EXPECT_EQ(out, bytes);
  EXPECT_EQ(s.Seek(-1, plat::SeekOrigin::Begin), -1);
  EXPECT_EQ(s.Position(), 10000);
  EXPECT_EQ(s.Seek(0, plat::SeekOrigin::End), 10000);
}

TEST(LibBufferedStream, ReadAfterWriteSeesTheWrittenBytes) {
  plat::TMemoryStream inner(std::vector<uint8_t>{'a', 'b', 'c', 'd'});
  TLibBufferedStream s(&inner);
  s.Seek(1, plat::SeekOrigin::Begin);
  s.WriteBuffer("XY", 2);
  s.Seek(0, plat::SeekOrigin::Begin);
  char out[4];
  s.ReadBuffer(out, 4);
  EXPECT_EQ(std::string(out, 4), "aXYd");
  s.Flush();
  EXPECT_EQ(Text(inner), "aXYd");
}

// A write past the end of the data, inside the buffer's span, leaves zeros in
// the gap, as a file does; the buffer still held an earlier load's bytes there.
TEST(LibBufferedStream, GapBeforeAWritePastTheDataIsZero) {
  std::vector<uint8_t> bytes(5000, 'A');
  plat::TMemoryStream inner(bytes);
  {
    TLibBufferedStream s(&inner);
    char one;
    s.ReadBuffer(&one, 1);  // buffer: bytes 0..4095
    s.Seek(4096, plat::SeekOrigin::Begin);
    s.ReadBuffer(&one, 1);  // buffer: bytes 4096..4999, the array still holds 'A' beyond
    s.Seek(4096 + 1000, plat::SeekOrigin::Begin);
    s.WriteBuffer("Z", 1);
  }
  ASSERT_EQ(inner.Size(), 5097);
  for (size_t i = 5000; i < 5096; ++i) ASSERT_EQ(inner.Bytes()[i], 0) << i;
  EXPECT_EQ(inner.Bytes()[5096], 'Z');
}

TEST(LibStreamDecorator, WithoutInnerStreamMovesNothing) {
  TLibStreamDecorator d(nullptr);
  char c = 0;
  EXPECT_EQ(d.Read(&c, 1), 0u);
  EXPECT_EQ(d.Write(&c, 1), 0u);
  EXPECT_EQ(d.Seek(0, plat::SeekOrigin::Begin), -1);
  EXPECT_EQ(SeekStream(nullptr, 0, plat::SeekOrigin::Begin), -1);
}

TEST(LibStreamDecorator, OwnedInnerStreamIsFreed) {
  struct Probe : plat::TMemoryStream {
    bool* freed;
    explicit Probe(bool* f) : freed(f) {}
    ~Probe() override { *freed = true; }
  };
  bool freed = false;
  { TLibStreamDecorator d(new Probe(&freed), true); }
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace storage
