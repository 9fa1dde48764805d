/*
 * Exercises TZDecompressionStream on data that zlib itself deflated. The tests cover full reads,
 * where the source is left after the trailer, reads after the end, forward and refused seeks, a
 * restart at zero and refused writes. They also cover a source moved between reads, progress per
 * refill, zlib failures, a truncated stream and the wrapper's text for each zlib code.
 */
#include "skin/engine/ZLibStreams.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <vector>

namespace skin {
namespace {

using Bytes = std::vector<uint8_t>;

// Text-like runs mixed with noise, so that deflate uses several block kinds.
Bytes VariedBytes(size_t size, uint32_t seed = 7) {
  Bytes out;
  out.reserve(size);
  while (out.size() < size) {
    // A linear congruential step; its high bits choose between the fixed text and a noise byte, so
    // each seed always gives the same output.
    seed = seed * 1103515245u + 12345u;
    if ((seed >> 16) % 3 == 0) {
      for (const char* w = "SECTION=VALUE\r\n"; *w && out.size() < size; ++w) out.push_back(static_cast<uint8_t>(*w));
    } else {
      out.push_back(static_cast<uint8_t>(seed >> 24));
    }
  }
  return out;
}

Bytes Deflate(const Bytes& data, int level = 9) {
  // compressBound is the largest output compress2 can make, so the buffer never has to grow; it is
  // cut to the real size afterwards.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  EXPECT_EQ(compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level), Z_OK);
  out.resize(size);
  return out;
}

// prefix + zlib stream of `data` + suffix, the stream positioned at the prefix's end.
struct Framed {
  plat::TMemoryStream source;
  // The offset of the first byte after the zlib stream, where the source must stand once the
  // stream has ended.
  size_t streamEnd = 0;
  Framed(const Bytes& prefix, const Bytes& packed, const Bytes& suffix)
      : source([&] {
          Bytes all = prefix;
          all.insert(all.end(), packed.begin(), packed.end());
          all.insert(all.end(), suffix.begin(), suffix.end());
          return all;
        }()) {
    streamEnd = prefix.size() + packed.size();
    source.SetPosition(static_cast<int64_t>(prefix.size()));
  }
};

// Reads in 1000-byte pieces until Read returns zero, which happens both at the stream's end and
// when the source runs out.
Bytes ReadAll(plat::TStream& stream) {
  Bytes out;
  uint8_t chunk[1000];
  while (size_t n = stream.Read(chunk, sizeof chunk)) out.insert(out.end(), chunk, chunk + n);
  return out;
}

TEST(ZDecompressionStream, InflatesAndLeavesTheSourceAfterTheTrailer) {
  const Bytes data = VariedBytes(50000);
  Framed f({'a', 'b', 'c'}, Deflate(data), {'N', 'E', 'X', 'T'});
  TZDecompressionStream z(f.source);
  EXPECT_EQ(ReadAll(z), data);
  EXPECT_TRUE(z.StreamEnded());
  // The refill also took the suffix, so the stream must have given those four bytes back.
  EXPECT_EQ(f.source.Position(), static_cast<int64_t>(f.streamEnd));
  uint8_t next[4];
  ASSERT_EQ(f.source.Read(next, 4), 4u);
  EXPECT_EQ(next[0], 'N');
}

TEST(ZDecompressionStream, ReadAfterTheEndGivesNothing) {
  Framed f({}, Deflate(VariedBytes(100)), {1, 2, 3});
  TZDecompressionStream z(f.source);
  uint8_t buffer[200];
  EXPECT_EQ(z.Read(buffer, sizeof buffer), 100u);
  // Once the trailer has been met, further reads return nothing, although the bytes 1, 2, 3 still
  // follow in the source.
  EXPECT_EQ(z.Read(buffer, sizeof buffer), 0u);
  EXPECT_EQ(z.Read(buffer, 1), 0u);
}

TEST(ZDecompressionStream, SeekForwardFromCurrentDiscards) {
  const Bytes data = VariedBytes(100000);
  Framed f({}, Deflate(data), {});
  TZDecompressionStream z(f.source);
  // Moving forward 40000 from position 0 inflates and discards 40000 bytes; Seek returns the count
  // produced so far.
  EXPECT_EQ(z.Seek(40000, plat::SeekOrigin::Current), 40000);
  uint8_t b[10];
  ASSERT_EQ(z.Read(b, 10), 10u);
  EXPECT_EQ(Bytes(b, b + 10), Bytes(data.begin() + 40000, data.begin() + 40010));
  EXPECT_EQ(z.Position(), 40010);
  // From the beginning, beyond what was produced: skips the difference.
  EXPECT_EQ(z.Seek(50000, plat::SeekOrigin::Begin), 50000);
  ASSERT_EQ(z.Read(b, 1), 1u);
  EXPECT_EQ(b[0], data[50000]);
}

TEST(ZDecompressionStream, SeekToTheEndGivesTheInflatedSize) {
  Framed f({}, Deflate(VariedBytes(70000)), {});
  TZDecompressionStream z(f.source);
  EXPECT_EQ(z.Seek(0, plat::SeekOrigin::End), 70000);
}

TEST(ZDecompressionStream, SeekBackwardIsRefused) {
  Framed f({}, Deflate(VariedBytes(1000)), {});
  TZDecompressionStream z(f.source);
  uint8_t b[20];
  // After 20 bytes have been handed out, a seek to 10 from Begin goes back and a seek to 20 from
  // Begin names the current position. Both are refused, as are the negative offsets from Current
  // and End.
  z.ReadBuffer(b, 20);
  struct Case {
    int64_t offset;
    plat::SeekOrigin origin;
  } cases[] = {{-1, plat::SeekOrigin::Current}, {10, plat::SeekOrigin::Begin}, {20, plat::SeekOrigin::Begin},
               {-5, plat::SeekOrigin::End}};
  for (const Case& c : cases) {
    try {
      z.Seek(c.offset, c.origin);
      ADD_FAILURE() << "seek " << c.offset << " did not raise";
    } catch (const EZDecompressionError& e) {
      EXPECT_STREQ(e.what(), "Invalid ZStream operation!");
    }
  }
}

TEST(ZDecompressionStream, SeekToZeroRestartsAtTheSourceStart) {
  const Bytes data = VariedBytes(3000);
  plat::TMemoryStream source(Deflate(data));
  TZDecompressionStream z(source);
  uint8_t b[100];
  z.ReadBuffer(b, 100);
  EXPECT_EQ(z.Seek(0, plat::SeekOrigin::Begin), 0);
  EXPECT_EQ(ReadAll(z), data);
}

TEST(ZDecompressionStream, WriteIsRefused) {
  plat::TMemoryStream source(Deflate({1}));
  TZDecompressionStream z(source);
  uint8_t b = 0;
  EXPECT_THROW(z.Write(&b, 1), EZDecompressionError);
}

TEST(ZDecompressionStream, PutsAMovedSourceBack) {
  const Bytes data = VariedBytes(400000);
  // Level 1 on 400000 varied bytes leaves more packed data than one refill holds, so reading 1000
  // bytes stops partway through the source.
  Framed f({}, Deflate(data, 1), {});
  TZDecompressionStream z(f.source);
  Bytes first(1000);
  z.ReadBuffer(first.data(), first.size());
  // The source has been read, so its position is past 0. Moving it to 0 checks that the next Read
  // puts it back.
  const int64_t where = f.source.Position();
  f.source.SetPosition(0);
  Bytes rest = ReadAll(z);
  first.insert(first.end(), rest.begin(), rest.end());
  EXPECT_EQ(first, data);
  EXPECT_NE(where, 0);
}

TEST(ZDecompressionStream, ReportsProgressAfterEachRefill) {
  Bytes noise(300000);
  uint32_t seed = 1;
  for (auto& b : noise) b = static_cast<uint8_t>((seed = seed * 1664525u + 1013904223u) >> 24);
  Framed f({}, Deflate(noise), {});
  TZDecompressionStream z(f.source);
  int refills = 0;
  z.OnProgress = [&](TCustomZStream&) { ++refills; };
  EXPECT_EQ(ReadAll(z), noise);
  // Two refills give 262144 bytes, fewer than the deflated size, which is a little over 300000 for
  // input that does not compress; the third refill reaches the end.
  EXPECT_EQ(refills, 3);  // 300,000 incompressible bytes in 131,072-byte reads
}

TEST(ZDecompressionStream, ZlibFailuresRaiseWithZlibsMessage) {
  Bytes damaged = Deflate(VariedBytes(5000));
  damaged.back() ^= 0xFF;  // the Adler-32 trailer
  // Bytes that inflate rejects after the header, which must give Z_DATA_ERROR rather than a short
  // read.
  Bytes garbage = {0x78, 0x9C, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  // FDICT set: the stream asks for a preset dictionary, which no skin has.
  Bytes dictionary = {0x78, 0xBB, 0x00, 0x00, 0x00, 0x01, 0x03, 0x00};
  struct Case {
    const char* name;
    Bytes bytes;
    int code;
    const char* message;
  } cases[] = {{"bad check", damaged, Z_DATA_ERROR, "data error"},
               {"garbage", garbage, Z_DATA_ERROR, "data error"},
               {"dictionary", dictionary, Z_NEED_DICT, "need dictionary"}};
  for (Case& c : cases) {
    plat::TMemoryStream source(c.bytes);
    TZDecompressionStream z(source);
    try {
      ReadAll(z);
      ADD_FAILURE() << c.name << " did not raise";
    } catch (const EZDecompressionError& e) {
      EXPECT_EQ(e.ErrorCode, c.code) << c.name;
      EXPECT_STREQ(e.what(), c.message) << c.name;
    }
  }
}

TEST(ZDecompressionStream, TruncatedStreamEndsWithoutTheEnd) {
  Bytes packed = Deflate(VariedBytes(5000));
  // Cutting three bytes removes part of the four-byte Adler-32 trailer, so inflate never reports
  // the end. The source runs out and Read returns short without raising.
  packed.resize(packed.size() - 3);
  plat::TMemoryStream source(packed);
  TZDecompressionStream z(source);
  ReadAll(z);
  EXPECT_FALSE(z.StreamEnded());
}

// The numbers are zlib's result codes, each checked against the text that ZLibErrorMessage gives
// for it.
TEST(ZLibErrorMessage, IsZlibsText) {
  EXPECT_STREQ(ZLibErrorMessage(2), "need dictionary");
  EXPECT_STREQ(ZLibErrorMessage(1), "stream end");
  EXPECT_STREQ(ZLibErrorMessage(0), "ok");
  EXPECT_STREQ(ZLibErrorMessage(-1), "file error");
  EXPECT_STREQ(ZLibErrorMessage(-2), "stream error");
  EXPECT_STREQ(ZLibErrorMessage(-3), "data error");
  EXPECT_STREQ(ZLibErrorMessage(-4), "insufficient memory");
  EXPECT_STREQ(ZLibErrorMessage(-5), "buffer error");
  EXPECT_STREQ(ZLibErrorMessage(-6), "incompatible version");
}

}  // namespace
}  // namespace skin
