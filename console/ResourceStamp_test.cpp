// The resource directory's time stamp found in crafted 32-bit and 64-bit
// image headers, damaged headers that must give nothing, and the build text
// made from a DOS date-time.
#include "console/ResourceStamp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"

namespace console {
namespace {

constexpr size_t kNtHeaders = 0x80;
constexpr uint16_t kOptional32 = 224;  // what a 32-bit image declares
constexpr uint16_t kOptional64 = 240;  // and a 64-bit one

struct Section {
  std::string name;
  uint32_t virtualAddress, virtualSize, rawPointer, rawSize;
};

void Put16(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  bytes[at] = static_cast<uint8_t>(v);
  bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  Put16(bytes, at, v & 0xFFFF);
  Put16(bytes, at + 2, v >> 16);
}

size_t SectionTable(uint16_t optionalSize) { return kNtHeaders + 4 + 20 + optionalSize; }

// A DOS header, the "PE" signature, a file header and an optional header
// filled with 0xEE (so that a walk in the wrong place finds no ".rsrc"),
// then the section table; `size` bytes in all.
std::vector<uint8_t> MakeImage(uint16_t optionalSize, const std::vector<Section>& sections, size_t size = 0x400) {
  std::vector<uint8_t> bytes(size, 0);
  bytes[0] = 'M';
  bytes[1] = 'Z';
  Put32(bytes, 0x3C, kNtHeaders);
  std::memcpy(&bytes[kNtHeaders], "PE\0\0", 4);
  Put16(bytes, kNtHeaders + 4, optionalSize == kOptional64 ? 0x8664 : 0x14C);
  Put16(bytes, kNtHeaders + 4 + 2, static_cast<uint32_t>(sections.size()));
  Put16(bytes, kNtHeaders + 4 + 16, optionalSize);
  std::memset(&bytes[kNtHeaders + 24], 0xEE, optionalSize);
  size_t header = SectionTable(optionalSize);
  for (const Section& s : sections) {
    std::memcpy(&bytes[header], s.name.data(), std::min<size_t>(s.name.size(), 8));
    Put32(bytes, header + 8, s.virtualSize);
    Put32(bytes, header + 12, s.virtualAddress);
    Put32(bytes, header + 16, s.rawSize);
    Put32(bytes, header + 20, s.rawPointer);
    header += 40;
  }
  return bytes;
}

// The resources at 0x300 in the mapped image and at 0x200 in the file, each
// with its own stamp, so a test sees which way the section was addressed.
constexpr uint32_t kMappedStamp = 0x2E8530C4, kFileStamp = 0x12345678;
std::vector<uint8_t> ImageWithResources(uint16_t optionalSize) {
  std::vector<uint8_t> bytes =
      MakeImage(optionalSize, {{".text", 0x280, 0x10, 0x180, 0x80}, {".rsrc", 0x300, 0x40, 0x200, 0x80}});
  Put32(bytes, 0x304, kMappedStamp);
  Put32(bytes, 0x204, kFileStamp);
  return bytes;
}

TEST(ResourceStamp, FoundByTheDeclaredOptionalHeaderSizeInBothLayouts) {
  const struct {
    const char* what;
    uint16_t optionalSize;
    ImageLayout layout;
    uint32_t stamp;
  } cases[] = {
      {"32-bit mapped", kOptional32, ImageLayout::kMapped, kMappedStamp},
      {"32-bit file", kOptional32, ImageLayout::kFile, kFileStamp},
      // The section table of a 64-bit image starts 16 bytes later than a
      // 32-bit one's; a walk from a fixed 248 bytes finds no ".rsrc" here.
      {"64-bit mapped", kOptional64, ImageLayout::kMapped, kMappedStamp},
      {"64-bit file", kOptional64, ImageLayout::kFile, kFileStamp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> image = ImageWithResources(c.optionalSize);
    EXPECT_EQ(ReadResourceStamp(image, c.layout), c.stamp);
  }
}

TEST(ResourceStamp, TheLastResourceSectionCounts) {
  std::vector<uint8_t> image = MakeImage(
      kOptional64, {{".rsrc", 0x200, 0x40, 0x200, 0x40}, {".data", 0x280, 0x40, 0x280, 0x40}, {".rsrc", 0x300, 0x40, 0x300, 0x40}});
  Put32(image, 0x204, 1);
  Put32(image, 0x304, 2);
  EXPECT_EQ(ReadResourceStamp(image, ImageLayout::kFile), 2u);
  EXPECT_EQ(FindResourceStampOffset(image, ImageLayout::kMapped), 0x304u);
}

TEST(ResourceStamp, AnEmptyVirtualSizeFallsBackToTheRawSize) {
  std::vector<uint8_t> image = MakeImage(kOptional32, {{".rsrc", 0x300, 0, 0x200, 0x40}});
  Put32(image, 0x304, 7);
  EXPECT_EQ(ReadResourceStamp(image, ImageLayout::kMapped), 7u);
}

TEST(ResourceStamp, DamagedHeadersGiveNothingAndReadNothingOutside) {
  const size_t table = SectionTable(kOptional64);
  const struct {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  } cases[] = {
      {"no DOS signature", [](auto& b) { b[0] = 'X'; }},
      {"no PE signature", [](auto& b) { b[kNtHeaders + 1] = 'X'; }},
      {"headers pointer past the end", [](auto& b) { Put32(b, 0x3C, 0x3FE); }},
      {"headers pointer that wraps", [](auto& b) { Put32(b, 0x3C, 0xFFFFFFFC); }},
      {"truncated before the headers pointer", [](auto& b) { b.resize(0x3E); }},
      {"truncated inside the file header", [](auto& b) { b.resize(kNtHeaders + 10); }},
      {"optional header declared past the end", [](auto& b) { Put16(b, kNtHeaders + 20, 0xFFFF); }},
      {"section count past the end", [](auto& b) { Put16(b, kNtHeaders + 6, 0xFFFF); }},
      {"truncated inside the section table", [=](auto& b) { b.resize(table + 60); }},
      {"no resource section", [=](auto& b) { b[table + 40 + 1] = 'R'; }},
      {"resources past the end", [=](auto& b) { Put32(b, table + 40 + 20, 0x3FE); Put32(b, table + 40 + 12, 0x3FE); }},
      {"resources at an offset that wraps",
       [=](auto& b) { Put32(b, table + 40 + 20, 0xFFFFFFFE); Put32(b, table + 40 + 12, 0xFFFFFFFE); }},
      {"section too small for the stamp", [=](auto& b) { Put32(b, table + 40 + 16, 6); Put32(b, table + 40 + 8, 6); }},
      {"nothing at all", [](auto& b) { b.clear(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = ImageWithResources(kOptional64);
    c.damage(image);
    // An exact-size copy, so that the sanitizers see any read past the end.
    const std::vector<uint8_t> exact(image.begin(), image.end());
    for (const ImageLayout layout : {ImageLayout::kMapped, ImageLayout::kFile}) {
      EXPECT_EQ(FindResourceStampOffset(exact, layout), std::nullopt);
      EXPECT_EQ(ReadResourceStamp(exact, layout), 0u);
    }
  }
}

TEST(ResourceStamp, ReadFromAFileByFileOffsets) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "qv-resource-stamp.bin";
  const std::vector<uint8_t> image = ImageWithResources(kOptional64);
  {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  }
  EXPECT_EQ(GetFileResourceStamp(path.u16string()), kFileStamp);
  std::filesystem::remove(path);
  EXPECT_THROW(GetFileResourceStamp(path.u16string()), plat::EFOpenError);
}

// A DOS date and time from its fields.
constexpr uint32_t DosStamp(int year, int month, int day, int hour, int minute, int second) {
  const uint32_t date = static_cast<uint32_t>(((year - 1980) << 9) | (month << 5) | day);
  const uint32_t time = static_cast<uint32_t>((hour << 11) | (minute << 5) | (second / 2));
  return (date << 16) | time;
}

TEST(BuildStamp, DosDateTimeBecomesTheDateAndTimeItNames) {
  const struct {
    uint32_t stamp;
    plat::DateTimeParts parts;
  } cases[] = {
      {DosStamp(2003, 4, 5, 6, 7, 8), {2003, 4, 5, 6, 7, 8, 0}},
      {DosStamp(1980, 1, 1, 0, 0, 0), {1980, 1, 1, 0, 0, 0, 0}},
      {DosStamp(2107, 12, 31, 23, 59, 58), {2107, 12, 31, 23, 59, 58, 0}},
      {DosStamp(2024, 2, 29, 12, 30, 0), {2024, 2, 29, 12, 30, 0, 0}},
  };
  for (const auto& c : cases) {
    const plat::DateTimeParts got = plat::DecodeDateTime(DosDateTimeToDateTime(c.stamp));
    EXPECT_EQ(std::vector<int>({got.year, got.month, got.day, got.hour, got.minute, got.second}),
              std::vector<int>({c.parts.year, c.parts.month, c.parts.day, c.parts.hour, c.parts.minute, c.parts.second}))
        << std::hex << c.stamp;
  }
}

TEST(BuildStamp, StampsNoDateHasAreConversionErrors) {
  const uint32_t cases[] = {
      0,                                    // day and month 0: what an unstamped build carries
      DosStamp(2003, 13, 5, 6, 7, 8),       // month 13
      DosStamp(2023, 2, 29, 6, 7, 8),       // not a leap year
      DosStamp(2003, 4, 5, 24, 7, 8),       // hour 24
      DosStamp(2003, 4, 5, 6, 60, 8),       // minute 60
      (DosStamp(2003, 4, 5, 6, 7, 0) | 30), // 60 seconds
  };
  for (const uint32_t stamp : cases) EXPECT_THROW(DosDateTimeToDateTime(stamp), plat::EConvertError) << std::hex << stamp;
}

TEST(BuildStamp, TextHasEnglishNamesWhateverTheLocale) {
  plat::FormatSettingsGuard guard;
  plat::GlobalFormatSettings().shortDayNames = plat::RussianShortDayNames();
  plat::GlobalFormatSettings().shortMonthNames = plat::RussianShortMonthNames();
  EXPECT_EQ(FormatBuildStamp(plat::EncodeDate(2003, 4, 5) + plat::EncodeTime(6, 7, 8, 0)), u"Sat Apr 05 06:07:08 2003");
  EXPECT_EQ(BuildStampText(DosStamp(2024, 12, 31, 23, 59, 58)), u"Build: Tue Dec 31 23:59:58 2024");
  EXPECT_THROW(BuildStampText(0), plat::EConvertError);
}

}  // namespace
}  // namespace console
