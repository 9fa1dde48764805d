// Icon files: directory checks, the choice of an image for a screen, and the
// writer.
#include "platform/gdi/IconFormat.h"

#include <gtest/gtest.h>

namespace plat::ico {
namespace {

// Builds a file from a 16x16, 16-colour, 4-bit image of 40 bytes of 1 and a 256x256, 32-bit image
// of 24 bytes of 2. The tests below work out offsets from these byte counts.
std::vector<uint8_t> TwoImages() {
  const std::vector<uint8_t> first(40, 1);
  const std::vector<uint8_t> second(24, 2);
  const Image images[] = {{16, 16, 16, 1, 4, first}, {256, 256, 0, 1, 32, second}};
  return WriteFile(kIconType, images);
}

TEST(IconFormat, WrittenFileReadsBackEntryByEntry) {
  const std::vector<uint8_t> file = TwoImages();
  Directory directory;
  ASSERT_EQ(ReadDirectory(file, directory), Status::Ok);
  EXPECT_EQ(directory.type, kIconType);
  ASSERT_EQ(directory.entries.size(), 2u);
  EXPECT_EQ(directory.entries[0].width, 16);
  EXPECT_EQ(directory.entries[0].colorCount, 16);
  // The first image starts right after the header and both directory entries. The second starts 40
  // bytes later, which is the first image's length.
  EXPECT_EQ(directory.entries[0].offset, kHeaderSize + 2 * kEntrySize);
  EXPECT_EQ(directory.entries[1].width, 0) << "256 is stored as 0";
  EXPECT_EQ(directory.entries[1].offset, kHeaderSize + 2 * kEntrySize + 40);
  EXPECT_EQ(directory.fileSize, file.size());
  // The byte at the second entry's offset holds 2, the second image's fill value, so the data lies
  // where the entry points.
  EXPECT_EQ(file[kHeaderSize + 2 * kEntrySize + 40], 2);
}

TEST(IconFormat, TrailingBytesAreNotPartOfTheIcon) {
  std::vector<uint8_t> file = TwoImages();
  const size_t size = file.size();
  // Ten extra bytes follow the icon, but fileSize still stops where the images end.
  file.insert(file.end(), 10, 0xEE);
  Directory directory;
  ASSERT_EQ(ReadDirectory(file, directory), Status::Ok);
  EXPECT_EQ(directory.fileSize, size);
}

TEST(IconFormat, DamagedFilesAreRefused) {
  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
    Status expected;
  };
  // Each case changes one byte of a good two-image file. A count of 200 needs far more directory
  // bytes than the file holds. An offset of 8 points into the directory. Byte 9 of the second
  // entry, taking an entry as 16 bytes, is the second byte of its little-endian size, so 0x40 adds
  // 0x4000 to the size.
  const Case cases[] = {
      {"reserved word", 0, 1, Status::NotIcon},
      {"bitmap type", 2, 3, Status::NotIcon},
      {"no images", 4, 0, Status::Invalid},
      {"more entries than bytes", 4, 200, Status::Truncated},
      {"image inside the directory", kHeaderSize + 12, 8, Status::Invalid},
      {"image past the end", kHeaderSize + 16 + 9, 0x40, Status::Truncated},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = TwoImages();
    file[c.at] = c.value;
    Directory directory;
    EXPECT_EQ(ReadDirectory(file, directory), c.expected) << c.what;
  }
  const std::vector<uint8_t> file = TwoImages();
  // Every strict prefix of a good file is refused, the empty one included.
  for (size_t cut = 0; cut < file.size(); ++cut) {
    Directory directory;
    EXPECT_NE(ReadDirectory({file.data(), cut}, directory), Status::Ok) << cut;
  }
}

TEST(IconFormat, TheImageWhoseColourCountMatchesTheScreenIsChosen) {
  const Entry entries[] = {
      {32, 32, 2, 0, 1, 1},   // 2 colours
      {32, 32, 16, 0, 1, 4},  // 16 colours
      {32, 32, 0, 1, 1, 8},   // 256 colours: count 0 with the reserved byte 1 reads as 256
      {32, 32, 0, 0, 1, 32},  // true colour
  };
  struct Case {
    int planes;
    int bits;
    size_t expected;
  };
  // The screen's depth is planes times bits per pixel. So 4 planes of 1 bit count as 4 bits and
  // pick the 16-colour image. 24 and 32 bits both pick the true-colour entry.
  const Case cases[] = {{1, 1, 0}, {1, 4, 1}, {4, 1, 1}, {1, 8, 2}, {1, 24, 3}, {1, 32, 3}};
  for (const Case& c : cases) EXPECT_EQ(ChooseEntry(entries, c.planes, c.bits), c.expected) << c.bits;
}

TEST(IconFormat, WithoutAMatchTheDeepestImageTheScreenCanShowWinsThenTheFirst) {
  const Entry deep[] = {{16, 16, 2, 0, 1, 1}, {16, 16, 16, 0, 1, 4}, {16, 16, 16, 0, 1, 32}};
  // An 8-bit screen matches no entry, and the 32-bit image is too deep for it. The 16-colour
  // image, at 4 bits, is the deepest one it can show, so index 1 wins.
  EXPECT_EQ(ChooseEntry(deep, 1, 8), 1u);
  const Entry unknown[] = {{16, 16, 2, 0, 0, 0}, {16, 16, 2, 0, 0, 0}};
  // The two entries are identical, so the first one wins.
  EXPECT_EQ(ChooseEntry(unknown, 1, 24), 0u);
}

}  // namespace
}  // namespace plat::ico
