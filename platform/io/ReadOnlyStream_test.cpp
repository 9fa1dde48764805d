// The read-only memory stream: reads and seeks over borrowed memory, and the
// refusal of every write.
#include "platform/io/ReadOnlyStream.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

namespace plat {
namespace {

TEST(ReadOnlyMemoryStream, ReadsAndSeeksOverTheBlock) {
  const char text[] = "0123456789";
  // The size 10 leaves out the array's terminating null.
  ReadOnlyMemoryStream s(text, 10);
  EXPECT_EQ(s.Size(), 10);
  char buffer[8] = {};
  EXPECT_EQ(s.Read(buffer, 4), 4u);
  EXPECT_EQ(std::string(buffer, 4), "0123");
  // 10 - 3 = 7, so the next read gets the last three characters.
  EXPECT_EQ(s.Seek(-3, SeekOrigin::End), 7);
  EXPECT_EQ(s.Read(buffer, 8), 3u);
  EXPECT_EQ(std::string(buffer, 3), "789");
  EXPECT_EQ(s.Read(buffer, 8), 0u);
  // 10 + 5 = 15; Seek accepts it and Read returns 0 there.
  EXPECT_EQ(s.Seek(5, SeekOrigin::End), 15);  // past the end: reads nothing
  EXPECT_EQ(s.Read(buffer, 8), 0u);
  // 15 - 16 = -1 is before the start, so this raises, and the position stays 15.
  EXPECT_THROW(s.Seek(-16, SeekOrigin::Current), EStreamError);
  EXPECT_EQ(s.Position(), 15);
  // The stream hands back the caller's pointer, showing the bytes are read in place.
  EXPECT_EQ(s.Memory(), reinterpret_cast<const uint8_t*>(text));
}

TEST(ReadOnlyMemoryStream, EveryWriteRaisesAndChangesNothing) {
  char text[] = "abc";
  ReadOnlyMemoryStream s(text, 3);
  // Count 0 is included because Write raises before looking at the count.
  for (const size_t count : {size_t{0}, size_t{1}, size_t{3}}) {
    try {
      s.Write("xyz", count);
      ADD_FAILURE() << "no exception writing " << count;
    } catch (const EStreamError& e) {
      EXPECT_EQ(e.Message(), "Can't write to a read-only resource stream");
    }
  }
  // WriteBuffer lets the exception from Write pass through unchanged.
  EXPECT_THROW(s.WriteBuffer("x", 1), EStreamError);
  EXPECT_EQ(std::string(text), "abc");
  EXPECT_EQ(s.Position(), 0);
}

TEST(ReadOnlyMemoryStream, EmptyBlockReadsNothing) {
  // A null block of size 0: Read returns before memcpy is reached.
  ReadOnlyMemoryStream s(nullptr, 0);
  char c;
  EXPECT_EQ(s.Read(&c, 1), 0u);
  // ReadBuffer turns the 0 from Read into EReadError.
  EXPECT_THROW(s.ReadBuffer(&c, 1), EReadError);
  EXPECT_EQ(s.Size(), 0);
}

}  // namespace
}  // namespace plat
