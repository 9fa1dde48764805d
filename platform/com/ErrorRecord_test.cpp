// The byte form of COM error information: round trips and refused buffers.
#include "platform/com/ErrorRecord.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

ErrorRecord Sample() {
  ErrorRecord record;
  for (size_t i = 0; i < record.guid.size(); ++i) record.guid[i] = static_cast<uint8_t>(0xA0 + i);
  record.source = u"RoroDuro.Admin";
  record.description = u"Неверный пароль API \U0001F511";  // a surrogate pair too
  record.helpFile = u"C:\\help\\admin.chm";
  record.helpContext = 0x80001234u;
  return record;
}

std::optional<ErrorRecord> Read(const std::vector<uint8_t>& bytes) {
  return DeserializeErrorRecord(bytes.data(), bytes.size());
}

TEST(ErrorRecord, RoundTripKeepsEveryField) {
  const ErrorRecord empty;
  const ErrorRecord cases[] = {Sample(), empty};
  for (const ErrorRecord& record : cases) {
    const std::optional<ErrorRecord> back = Read(SerializeErrorRecord(record));
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(*back == record);
  }
}

TEST(ErrorRecord, LayoutIsLittleEndianWithCountedTexts) {
  ErrorRecord record;
  record.guid[0] = 0x11;
  record.guid[15] = 0xFF;
  record.helpContext = 0x01020304;
  record.source = u"A";
  record.description = u"\u0416";  // Ж
  const std::vector<uint8_t> expected = {
      'Q', 'I', 'E', '1',                                      // tag
      0x11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF,    // GUID
      0x04, 0x03, 0x02, 0x01,                                  // help context
      1, 0, 0, 0, 'A', 0,                                      // source
      1, 0, 0, 0, 0x16, 0x04,                                  // description
      0, 0, 0, 0,                                              // help file
  };
  EXPECT_EQ(SerializeErrorRecord(record), expected);
}

TEST(ErrorRecord, EveryTruncationIsRefused) {
  const std::vector<uint8_t> bytes = SerializeErrorRecord(Sample());
  for (size_t size = 0; size < bytes.size(); ++size) {
    EXPECT_FALSE(DeserializeErrorRecord(bytes.data(), size).has_value()) << size;
  }
  EXPECT_FALSE(DeserializeErrorRecord(nullptr, 0).has_value());
}

TEST(ErrorRecord, ForeignOrDamagedBuffersAreRefused) {
  const std::vector<uint8_t> good = SerializeErrorRecord(Sample());
  const auto changed = [&](size_t at, uint8_t value) {
    std::vector<uint8_t> bytes = good;
    bytes[at] = value;
    return bytes;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // The source's count sits after tag, GUID and help context, at offset 24.
  EXPECT_FALSE(Read(changed(0, 'X')).has_value());
  EXPECT_FALSE(Read(changed(3, '2')).has_value());
  EXPECT_FALSE(Read(changed(24, 0xFF)).has_value());
  EXPECT_FALSE(Read(changed(27, 0x80)).has_value());
  EXPECT_FALSE(Read(longer).has_value());
  // A source count two units too long swallows the next text's count; what
  // follows no longer reads as a record.
  EXPECT_FALSE(Read(changed(24, static_cast<uint8_t>(good[24] + 2))).has_value());
}

}  // namespace
}  // namespace plat
