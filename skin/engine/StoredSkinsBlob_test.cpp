/*
 * Checks that a written blob reads back unchanged, that the reader raises EStoredSkinsError on
 * each kind of damaged blob, and that the writer refuses a name that is not UTF-8.
 */
#include "skin/engine/StoredSkinsBlob.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/LittleEndian.h"

namespace skin {
namespace {

using Bytes = std::vector<uint8_t>;

// A name with multibyte UTF-8 sequences, so that the round trip covers text that is not ASCII.
const std::string kCyrillicName = "SteelBlue (\xD0\xB2\xD0\xBD\xD1\x83\xD1\x82\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBD\xD0\xB8\xD0\xB9)";

TEST(StoredSkinsBlob, RoundTrips) {
  const std::vector<StoredSkinsBlobEntry> skins = {{kCyrillicName, {'S', 'K', 'z', 'f', 1, 2, 3}}, {"", {}}};
  const Bytes blob = WriteStoredSkinsBlob(skins);
  const auto back = ReadStoredSkinsBlob(blob);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].NameUtf8, kCyrillicName);
  EXPECT_EQ(back[0].PackedData, skins[0].PackedData);
  EXPECT_EQ(back[1].NameUtf8, "");
  EXPECT_TRUE(back[1].PackedData.empty());
  EXPECT_TRUE(ReadStoredSkinsBlob(WriteStoredSkinsBlob({})).empty());
}

// Builds a blob by hand: the magic, the count, then each pair as a 32-bit length followed by raw
// bytes. The lengths need not match the bytes, so damaged layouts can be made.
Bytes Blob(uint32_t count, const std::vector<std::pair<uint32_t, Bytes>>& fields, std::string magic = "QVSS") {
  Bytes out(magic.begin(), magic.end());
  plat::le::Put32(out, count);
  for (const auto& [length, bytes] : fields) {
    plat::le::Put32(out, length);
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

// In "no data length" only two bytes follow the name, fewer than a length needs. In "count huge"
// nothing follows the count, so any count above zero is refused.
TEST(StoredSkinsBlob, MalformedBlobsRaise) {
  struct Case {
    const char* label;
    Bytes blob;
  } cases[] = {
      {"empty", {}},
      {"bad magic", Blob(0, {}, "QVSX")},
      {"no count", Bytes{'Q', 'V', 'S', 'S', 0}},
      {"count huge", Blob(0xFFFFFFFF, {})},
      {"count one too many", Blob(2, {{1, {'a'}}, {1, {'b'}}})},
      {"name past end", Blob(1, {{50, {'a'}}})},
      {"name length huge", Blob(1, {{0xFFFFFFF0, {}}, {0, {}}})},
      {"data past end", Blob(1, {{1, {'a'}}, {9, {1, 2}}})},
      {"no data length", Blob(1, {{1, {'a', 0, 0}}})},
      {"name not utf-8", Blob(1, {{2, {0xD0, 0x41}}, {0, {}}})},
      {"overlong utf-8", Blob(1, {{2, {0xC0, 0xAF}}, {0, {}}})},
      {"trailing bytes", [] { Bytes b = Blob(1, {{1, {'a'}}, {0, {}}}); b.push_back(0); return b; }()},
  };
  for (const Case& c : cases) EXPECT_THROW(ReadStoredSkinsBlob(c.blob), EStoredSkinsError) << c.label;
}

TEST(StoredSkinsBlob, WriterRefusesANameThatIsNotUtf8) {
  // A lone lead byte that announces one following byte, which is not there.
  const std::vector<StoredSkinsBlobEntry> skins = {{"\xC2", {}}};
  EXPECT_THROW(WriteStoredSkinsBlob(skins), EStoredSkinsError);
}

}  // namespace
}  // namespace skin
