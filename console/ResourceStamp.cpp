// Finding and reading the resource directory's time stamp in a PE image, and
// turning the DOS date-time it holds into the About box's build text.
#include "console/ResourceStamp.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/core/Exceptions.h"
#include "platform/core/FormatSettings.h"
#include "platform/gdi/LittleEndian.h"
#include "platform/text/CodePage.h"

namespace console {
namespace {

// Layout of the headers, as the PE format fixes it.
constexpr size_t kDosNewHeaderField = 0x3C;  // e_lfanew
constexpr size_t kFileHeaderSize = 20;
constexpr size_t kSectionCountField = 2;           // in the file header
constexpr size_t kOptionalHeaderSizeField = 16;    // in the file header
constexpr size_t kSectionHeaderSize = 40;
constexpr size_t kSectionVirtualSize = 8;
constexpr size_t kSectionVirtualAddress = 12;
constexpr size_t kSectionRawSize = 16;
constexpr size_t kSectionRawPointer = 20;
constexpr size_t kStampInDirectory = 4;  // TimeDateStamp of the resource directory
constexpr char kResourceSection[8] = {'.', 'r', 's', 'r', 'c', 0, 0, 0};

// Every position is computed in 64 bits and checked against the bytes
// there are before anything is read: the header fields are untrusted.
bool Fits(std::span<const uint8_t> image, uint64_t offset, uint64_t length) {
  return offset <= image.size() && length <= image.size() - offset;
}

uint16_t U16At(std::span<const uint8_t> image, uint64_t offset) {
  return plat::le::U16(image.data() + offset);
}

uint32_t U32At(std::span<const uint8_t> image, uint64_t offset) {
  return plat::le::U32(image.data() + offset);
}

}  // namespace

std::optional<size_t> FindResourceStampOffset(std::span<const uint8_t> image, ImageLayout layout) {
  if (!Fits(image, 0, kDosNewHeaderField + 4) || image[0] != 'M' || image[1] != 'Z') return std::nullopt;
  const uint64_t ntHeaders = U32At(image, kDosNewHeaderField);
  if (!Fits(image, ntHeaders, 4 + kFileHeaderSize) || std::memcmp(image.data() + ntHeaders, "PE\0\0", 4) != 0)
    return std::nullopt;
  const uint64_t fileHeader = ntHeaders + 4;
  const uint16_t sectionCount = U16At(image, fileHeader + kSectionCountField);
  // The optional header's size is declared, not fixed: 224 bytes in a 32-bit
  // image, 240 in a 64-bit one.
  const uint64_t sectionTable = fileHeader + kFileHeaderSize + U16At(image, fileHeader + kOptionalHeaderSizeField);
  if (!Fits(image, sectionTable, uint64_t{sectionCount} * kSectionHeaderSize)) return std::nullopt;

  std::optional<uint64_t> resources;  // the last ".rsrc" section header
  for (uint64_t i = 0; i < sectionCount; ++i) {
    const uint64_t header = sectionTable + i * kSectionHeaderSize;
    if (std::memcmp(image.data() + header, kResourceSection, sizeof kResourceSection) == 0) resources = header;
  }
  if (!resources) return std::nullopt;

  uint64_t start = 0, extent = 0;
  const uint32_t rawSize = U32At(image, *resources + kSectionRawSize);
  if (layout == ImageLayout::kFile) {
    start = U32At(image, *resources + kSectionRawPointer);
    extent = rawSize;
  } else {
    start = U32At(image, *resources + kSectionVirtualAddress);
    const uint32_t virtualSize = U32At(image, *resources + kSectionVirtualSize);
    extent = virtualSize != 0 ? virtualSize : rawSize;
  }
  const uint64_t stamp = start + kStampInDirectory;
  if (extent < kStampInDirectory + 4 || !Fits(image, stamp, 4)) return std::nullopt;
  return static_cast<size_t>(stamp);
}

uint32_t ReadResourceStamp(std::span<const uint8_t> image, ImageLayout layout) {
  const std::optional<size_t> offset = FindResourceStampOffset(image, layout);
  return offset ? U32At(image, *offset) : 0;
}

uint32_t GetFileResourceStamp(const std::u16string& fileName) {
  std::ifstream file(std::filesystem::path(fileName), std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file.is_open() || file.bad())
    throw plat::EFOpenError("Cannot open file \"" + plat::WideToAnsi(fileName) + "\"");
  return ReadResourceStamp(bytes, ImageLayout::kFile);
}

plat::TDateTime DosDateTimeToDateTime(uint32_t dosDateTime) {
  const int date = static_cast<int>(dosDateTime >> 16), time = static_cast<int>(dosDateTime & 0xFFFF);
  const int year = 1980 + (date >> 9), month = (date >> 5) & 0x0F, day = date & 0x1F;
  const int hour = time >> 11, minute = (time >> 5) & 0x3F, second = (time & 0x1F) * 2;
  return plat::EncodeDate(year, month, day) + plat::EncodeTime(hour, minute, second, 0);
}

std::u16string FormatBuildStamp(plat::TDateTime value) {
  // English names are ASCII, so the ANSI text widens the same in every code page.
  return plat::AnsiToWide(plat::FormatDateTime("ddd mmm dd hh:nn:ss yyyy", value, plat::EnglishFormatSettings()));
}

std::u16string BuildStampText(uint32_t dosDateTime) {
  return u"Build: " + FormatBuildStamp(DosDateTimeToDateTime(dosDateTime));
}

}  // namespace console
