// Tests of the version-resource parser on resources built here.
#include "storage/util/LibFileVersionInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "storage/util/LibErrors.h"
#include "storage/util/LibSysInfo.h"

namespace storage {
namespace {

// Builds one node of the 32-bit format.
class NodeWriter {
 public:
  // Builds the node's bytes in order: a 6-byte header, the key as UTF-16LE with a terminating
  // zero, padding to 4, the value, then each child on a 4-byte boundary. The header is written
  // last because its length field must count everything after it, children included. There is no
  // padding after the last child. valueLength is passed separately because text nodes count
  // characters and binary nodes count bytes.
  static std::vector<uint8_t> Node(std::u16string_view key, uint16_t type, const std::vector<uint8_t>& value,
                                   uint16_t valueLength, const std::vector<std::vector<uint8_t>>& children) {
    // Six zero bytes are reserved for the length, value length and type; Put16 fills them once the
    // size is known.
    std::vector<uint8_t> n(6, 0);
    for (char16_t c : key) n.push_back(c & 0xFF), n.push_back(c >> 8);
    n.push_back(0), n.push_back(0);
    // Padding after the key puts the value on a 4-byte boundary. For example, "ProductName" takes
    // 6 + 24 = 30 bytes and is padded to 32.
    Pad(n);
    n.insert(n.end(), value.begin(), value.end());
    for (const auto& child : children) {
      Pad(n);
      n.insert(n.end(), child.begin(), child.end());
    }
    // The length covers the header, key, value and children; any padding a parent adds before the
    // next child is not counted here.
    Put16(n, 0, static_cast<uint16_t>(n.size()));
    Put16(n, 2, valueLength);
    Put16(n, 4, type);
    return n;
  }
  static std::vector<uint8_t> Text(std::u16string_view text) {
    std::vector<uint8_t> v;
    for (char16_t c : text) v.push_back(c & 0xFF), v.push_back(c >> 8);
    v.push_back(0), v.push_back(0);
    return v;
  }
  static void Pad(std::vector<uint8_t>& n) {
    while (n.size() % 4) n.push_back(0);
  }
  // Writes a 16-bit value little-endian, low byte first.
  static void Put16(std::vector<uint8_t>& n, size_t at, uint16_t v) {
    n[at] = v & 0xFF;
    n[at + 1] = v >> 8;
  }
};

// Produces the 52 bytes of the 13 TFixedFileInfo words. In struct order the set words are: the
// signature the parser checks, the struct version, file and product versions, a flags mask of
// 0x3F, and then the flags; the remaining five words stay zero.
std::vector<uint8_t> Fixed(uint32_t flags) {
  std::vector<uint8_t> f(52, 0);
  const uint32_t words[] = {0xFEEF04BD, 0x10000, 0x10002, 0x30004, 0x10002, 0x30004, 0x3F, flags};
  std::memcpy(f.data(), words, sizeof words);
  return f;
}

// The root "VS_VERSION_INFO" takes 6 + 32 bytes, padded to 40, so the fixed information starts at
// byte 40. It is followed by one string table with two text and two binary items, and a
// Translation whose bytes 19 04 E3 04 read little-endian as 0x04E30419.
std::vector<uint8_t> Resource(std::u16string_view tableKey = u"041904E3", uint32_t signatureFlags = 2) {
  using W = NodeWriter;
  const auto product = W::Node(u"ProductName", 1, W::Text(u"Quorvenda"), 10, {});
  const auto version = W::Node(u"FileVersion", 1, W::Text(u"1.2.3.4"), 8, {});
  // Type 0 marks binary values; the test expects them as "$" plus the hex of the little-endian
  // value.
  const auto binary2 = W::Node(u"Word", 0, {0x34, 0x12}, 2, {});
  const auto binary4 = W::Node(u"Long", 0, {0x78, 0x56, 0x34, 0x12}, 4, {});
  // The table key holds the language in its first four hex digits and the code page in its last
  // four; 0x04E3 is 1251.
  const auto table = W::Node(tableKey, 1, {}, 0, {product, version, binary2, binary4});
  const auto strings = W::Node(u"StringFileInfo", 1, {}, 0, {table});
  const auto translation = W::Node(u"Translation", 0, {0x19, 0x04, 0xE3, 0x04}, 4, {});
  const auto vars = W::Node(u"VarFileInfo", 1, {}, 0, {translation});
  return W::Node(u"VS_VERSION_INFO", 0, Fixed(signatureFlags), 52, {strings, vars});
}

// Languages puts the language in the low half and the code page in the high half, which is the
// same packing as Translations. Index 9 is ProductName and 4 is FileVersion; index 2, CompanyName,
// is absent and index 13 is past the keys, and both give "".
TEST(LibFileVersionInfo, StringTableLanguagesAndItems) {
  const TLibFileVersionInfo info(Resource());
  ASSERT_EQ(info.Languages().size(), 1u);
  EXPECT_EQ(info.Languages()[0], 0x0419u | (1251u << 16));
  ASSERT_EQ(info.Translations().size(), 1u);
  EXPECT_EQ(info.Translations()[0], 0x04E30419u);
  EXPECT_EQ(info.VersionKeyValue(9), "Quorvenda");
  EXPECT_EQ(info.VersionKeyValue(4), "1.2.3.4");
  EXPECT_EQ(info.VersionKeyValue(2), "");
  EXPECT_EQ(info.VersionKeyValue(13), "");
  EXPECT_EQ(info.Items().Values("Word"), "$1234");
  EXPECT_EQ(info.Items().Values("Long"), "$12345678");
  EXPECT_EQ(info.FileFlags(), 1u << fvfPreRelease);
  EXPECT_EQ(info.FixedInfo().FileVersionMS, 0x10002u);
}

// Even with "0x" prefixes and a separator in the key, the same language and code page come out.
TEST(LibFileVersionInfo, KeyWithPrefixAndJunkIsCleaned) {
  const TLibFileVersionInfo info(Resource(u"0x0419-0x04E3"));
  ASSERT_EQ(info.Languages().size(), 1u);
  EXPECT_EQ(info.Languages()[0], 0x0419u | (1251u << 16));
}

TEST(LibFileVersionInfo, MalformedResourcesRaise) {
  const auto expectError = [](std::vector<uint8_t> data, const char* what) {
    try {
      TLibFileVersionInfo info(std::move(data));
      ADD_FAILURE() << what;
    } catch (const ELibFileVersionInfoError& e) {
      EXPECT_STREQ(e.what(), "File contains no version information") << what;
    }
  };
  expectError({}, "empty");
  // A four-character table key cannot hold both the language and the code page, so the resource is
  // rejected.
  expectError(Resource(u"0419"), "short table key");
  auto badSignature = Resource();
  badSignature[40] ^= 1;  // inside the fixed information's signature
  expectError(badSignature, "signature");
  const auto good = Resource();
  // The cuts step by 7 bytes, so they fall at varied alignments inside headers, keys and values.
  // Any exception other than the parser's own error escapes and fails the test.
  for (size_t n = 0; n < good.size(); n += 7) {
    // Cut anywhere: an error or, where only trailing nodes are lost, a value.
    try {
      TLibFileVersionInfo info(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)));
    } catch (const ELibFileVersionInfoError&) {
    }
  }
  auto longLength = good;
  longLength[0] = 0xFF, longLength[1] = 0xFF;  // the root claims more than there is
  expectError(longLength, "length");
}

TEST(LibSysInfo, VersionClassTable) {
  struct Case {
    TWindowsVersionFacts facts;
    TWindowsVersionKind kind;
  };
  // The defaults describe an x86 workstation that is not R2, so each case states only the facts
  // that differ.
  const auto nt = [](uint32_t major, uint32_t minor, bool workstation = true, bool x86 = true, bool r2 = false) {
    TWindowsVersionFacts f;
    f.major = major, f.minor = minor, f.workstation = workstation, f.x86 = x86, f.serverR2 = r2;
    return f;
  };
  // The 9x cases vary only the minor version, the service string and the kernel32 version.
  const auto w9x = [](uint32_t minor, std::u16string service, uint32_t kernel = 0) {
    TWindowsVersionFacts f;
    f.nt = false, f.major = 4, f.minor = minor, f.service = std::move(service), f.kernel32Version = kernel;
    return f;
  };
  // " B" and "C" both count as OSR2, so a leading space in the service string is accepted. An NT
  // 5.2 workstation that is not x86 is XP64, and NT 10.0 is not classified.
  const Case cases[] = {
      {w9x(0, u""), wvWin95},         {w9x(0, u" B"), wvWin95OSR2},      {w9x(0, u"C"), wvWin95OSR2},
      {w9x(10, u""), wvWin98},        {w9x(10, u"A"), wvWin98SE},        {w9x(10, u"", 0x0004005A), wvWinME},
      {w9x(90, u""), wvWinME},        {nt(3, 10), wvWinNT31},            {nt(3, 51), wvWinNT351},
      {nt(4, 0), wvWinNT4},           {nt(5, 0), wvWin2000},             {nt(5, 1), wvWinXP},
      {nt(5, 2, false), wvWin2003},   {nt(5, 2, true, false), wvWinXP64}, {nt(5, 2, true, false, true), wvWin2003R2},
      {nt(6, 0), wvWinVista},         {nt(6, 0, false), wvWinServer2008}, {nt(6, 1), wvWin7},
      {nt(6, 1, false), wvWinServer2008R2}, {nt(10, 0), wvUnknown},
  };
  for (const auto& c : cases) EXPECT_EQ(ClassifyWindowsVersion(c.facts), c.kind) << c.facts.major << "." << c.facts.minor;
}

}  // namespace
}  // namespace storage
