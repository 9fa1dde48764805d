// The password codec: its documented examples, round trips of every byte
// value and Cyrillic text, and decoding cut short by a foreign character.
#include <gtest/gtest.h>

#include <string>

#include "console/PasswordCodec.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

TEST(PasswordCodecTest, KnownCodes) {
  const struct {
    std::string text;
    std::string code;
  } cases[] = {
      {"", ""},
      {"A", "GG"},
      {"ab", "OM8"},
      // Three bytes fill four characters exactly: 0x4D 0x61 0x6E.
      {"Man", "JM5k"},
      {std::string("\xFF\xFF\xFF", 3), "////"},
      {std::string("\0", 1), "00"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncodePassword(c.text), c.code) << c.text;
    EXPECT_EQ(DecodePassword(c.code), c.text) << c.code;
  }
}

TEST(PasswordCodecTest, CodeLengthIsEightBitsPerByteRoundedUpToSix) {
  for (size_t n = 0; n < 20; ++n) {
    EXPECT_EQ(EncodePassword(std::string(n, 'x')).size(), (8 * n + 5) / 6) << n;
  }
}

TEST(PasswordCodecTest, EveryByteValueSurvivesTheRoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
  const std::string code = EncodePassword(all);
  EXPECT_EQ(code.find_first_not_of(kPasswordAlphabet), std::string::npos);
  EXPECT_EQ(DecodePassword(code), all);
  // Every prefix length, so that each count of left-over bits is met.
  for (size_t n = 0; n < 12; ++n) {
    EXPECT_EQ(DecodePassword(EncodePassword(all.substr(250 - n))), all.substr(250 - n));
  }
}

TEST(PasswordCodecTest, CyrillicPasswordComesBackByteForByte) {
  const std::string password = plat::Ansi(u8"Пароль-Ёж 2024");
  ASSERT_EQ(static_cast<uint8_t>(password[0]), 0xCF) << "Windows-1251 bytes expected";
  EXPECT_EQ(DecodePassword(EncodePassword(password)), password);
}

TEST(PasswordCodecTest, ForeignCharacterEndsTheDecoding) {
  const struct {
    std::string code;
    std::string text;
  } cases[] = {
      {"OM8", "ab"},
      {"OM8=", "ab"},          // padding is not part of the alphabet
      {"OM=8", "a"},           // "OM" gives one byte, four bits are dropped
      {"O M8", ""},            // a blank
      {"JM5k-JM5k", "Man"},
      {"=JM5k", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodePassword(c.code), c.text) << c.code;
}

}  // namespace
}  // namespace console
