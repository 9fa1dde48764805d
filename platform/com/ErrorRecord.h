// The error information of a failed COM call as bytes, for carrying it from
// the server process to the client in a channel hook's buffer.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

// The fields of IErrorInfo; the GUID is kept as the 16 bytes of the
// system's GUID structure.
struct ErrorRecord {
  std::array<uint8_t, 16> guid{};
  std::u16string source;
  std::u16string description;
  std::u16string helpFile;
  uint32_t helpContext = 0;

  friend bool operator==(const ErrorRecord&, const ErrorRecord&) = default;
};

// Little-endian whatever the host: a tag, the GUID, the help context, then
// each text as a 32-bit count of UTF-16 units and the units.
std::vector<uint8_t> SerializeErrorRecord(const ErrorRecord& record);

// Nothing for bytes that are not exactly one record: a wrong tag, a count
// beyond the end, a truncated buffer or bytes left over.
std::optional<ErrorRecord> DeserializeErrorRecord(const uint8_t* data, size_t size);

}  // namespace plat
