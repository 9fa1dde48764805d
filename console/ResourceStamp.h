// The build stamp a program carries: the time stamp of the resource directory
// at the start of its last ".rsrc" section, kept as a DOS date and time, and
// its text for the About box.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "platform/core/DateTime.h"

namespace console {

// How the bytes of a PE image lie: as the loader maps them (sections at
// their virtual addresses) or as they are stored in the file (sections at
// their raw data offsets).
enum class ImageLayout { kMapped, kFile };

// The offset in `image` of the resource directory's 32-bit time stamp, or
// nothing when the headers are damaged, there is no ".rsrc" section, or the
// stamp would lie outside the section or the bytes given. The section table
// is found through the file header's SizeOfOptionalHeader, so 32-bit and
// 64-bit images both work.
std::optional<size_t> FindResourceStampOffset(std::span<const uint8_t> image, ImageLayout layout);

// The stamp itself; 0 when FindResourceStampOffset finds nothing.
uint32_t ReadResourceStamp(std::span<const uint8_t> image, ImageLayout layout);

// The stamp of a PE file on disk, read by file offsets. Raises
// plat::EFOpenError when the file cannot be read.
uint32_t GetFileResourceStamp(const std::u16string& fileName);

// A DOS date (high 16 bits) and time (low 16 bits) as a date-time. Raises
// plat::EConvertError for fields no date or time has (a stamp of 0 among
// them: day and month 0).
plat::TDateTime DosDateTimeToDateTime(uint32_t dosDateTime);

// "Sat Apr 05 06:07:08 2003": English day and month names whatever the
// user's locale.
std::u16string FormatBuildStamp(plat::TDateTime value);

// "Build: " and the stamp formatted by FormatBuildStamp.
std::u16string BuildStampText(uint32_t dosDateTime);

}  // namespace console
