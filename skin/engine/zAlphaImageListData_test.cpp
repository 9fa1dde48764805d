// The stored items of an alpha image list: written and read back whole,
// the bitmap block empty, and damaged data refused with a clear error.
#include "skin/engine/zAlphaImageListData.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Exceptions.h"

namespace skin {
namespace {

using Bytes = std::vector<uint8_t>;

// Serializes the items into a fresh memory stream and returns every byte written.
Bytes Written(const std::vector<TxStoredImage>& items) {
  plat::TMemoryStream stream;
  WriteImageListData(stream, items);
  return stream.Bytes();
}

// Reads from the first byte of a memory stream over the given bytes.
std::vector<TxStoredImage> ReadBack(const Bytes& bytes) {
  plat::TMemoryStream stream(bytes);
  return ReadImageListData(stream);
}

// The two items differ in kind, pixel format (7 and 6) and file length, so a field written at the
// wrong place would show.
const std::vector<TxStoredImage> kTwoItems{
    {ifPNG, 7, {0x89, 'P', 'N', 'G', 1, 2, 3}},
    {ifICO, 6, {0, 0, 1, 0}},
};

TEST(AlphaImageListData, ItemsComeBackAsWrittenAndTheBitmapBlockIsEmpty) {
  const Bytes bytes = Written(kTwoItems);
  // There are 35 bytes in all: 8 for signature and count, 6 + 7 for the PNG item, 6 + 4 for the
  // ICO item, and 4 for the empty bitmap block.
  const Bytes expected{'Q', 'A', 'I', 'L', 2, 0, 0, 0,                   // two items
                       0,   7,   7,   0, 0, 0, 0x89, 'P', 'N', 'G', 1, 2, 3,  // PNG, pf32bit, 7 bytes
                       1,   6,   4,   0, 0, 0, 0,    0,   1,   0,          // ICO, pf24bit, 4 bytes
                       0,   0,   0,   0};                                  // empty bitmap block
  EXPECT_EQ(bytes, expected);
  EXPECT_EQ(ReadBack(bytes), kTwoItems);
  // An empty list still writes the signature, a zero count and the empty block, and it reads back
  // as no items.
  EXPECT_TRUE(ReadBack(Written({})).empty());
}

TEST(AlphaImageListData, ReadingStopsBehindTheDataAndSkipsAStoredBitmap) {
  Bytes bytes = Written(kTwoItems);
  // A bitmap block of another writer: 3 bytes, passed over.
  bytes.resize(bytes.size() - 4);
  // The 3 block bytes are followed by one stray byte 0xAB, which the reader must not consume.
  bytes.insert(bytes.end(), {3, 0, 0, 0, 9, 9, 9, 0xAB});
  plat::TMemoryStream stream(bytes);
  EXPECT_EQ(ReadImageListData(stream), kTwoItems);
  // The reader stops right behind the bitmap block, one byte before the end.
  EXPECT_EQ(stream.Position(), static_cast<int64_t>(bytes.size() - 1)) << "the byte behind the data is left";
}

TEST(AlphaImageListData, DamagedDataRaisesAndSaysWhat) {
  const Bytes good = Written(kTwoItems);
  auto with = [&](size_t at, std::initializer_list<uint8_t> patch) {
    Bytes bytes = good;
    std::copy(patch.begin(), patch.end(), bytes.begin() + static_cast<ptrdiff_t>(at));
    return bytes;
  };
  // Patches hit offset 4 (the count), 8 and 9 (item 0's kind and pixel format) and 10 (its
  // length). The count 2147483647 is more than 27 bytes left / 6 = 4 items. Cutting at 29 bytes
  // leaves 8 + 13 + 6 = 27 read, so the second file's length of 4 finds 2 bytes.
  const struct {
    const char* name;
    Bytes bytes;
    const char* message;
  } cases[] = {
      {"empty", {}, "the signature runs past the end"},
      {"signature", with(0, {'Q', 'A', 'I', 'X'}), "bad signature"},
      {"count beyond the bytes", with(4, {0xFF, 0xFF, 0xFF, 0x7F}), "the item count 2147483647 is more than"},
      {"unknown kind", with(8, {2}), "unknown image format 2 of item 0"},
      {"unknown pixel format", with(9, {9}), "unknown pixel format 9 of item 0"},
      {"file longer than the data", with(10, {0xFF, 0xFF, 0xFF, 0xFF}), "the image data claims 4294967295 bytes"},
      {"cut in the second file", Bytes(good.begin(), good.begin() + 29), "the image data claims 4 bytes, 2 left"},
      {"no bitmap block", Bytes(good.begin(), good.end() - 4), "the bitmap block runs past the end"},
      {"bitmap block too long", with(good.size() - 4, {5}), "the bitmap block claims 5 bytes, 0 left"},
  };
  // Each case must raise EReadError whose message contains the expected words; a read that returns
  // counts as a failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      ReadBack(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const plat::EReadError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace skin
