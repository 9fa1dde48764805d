// Writing and reading the byte form of a COM call's error information.
#include "platform/com/ErrorRecord.h"

#include <cstring>

namespace plat {
namespace {

// The bytes "QIE1" (our error information, format 1): a buffer of any other
// writer or format is refused.
constexpr uint32_t kTag = 0x31454951;

// Writes the low byte first, so 0x01020304 becomes 04 03 02 01 on any host.
void PutUint32(std::vector<uint8_t>& out, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(value >> shift));
}

// The count is in UTF-16 units, not bytes or code points: a surrogate pair counts 2 and takes 4
// bytes. Each unit goes low byte first, so Ж (0x0416) becomes 16 04.
void PutText(std::vector<uint8_t>& out, const std::u16string& text) {
  PutUint32(out, static_cast<uint32_t>(text.size()));
  for (char16_t unit : text) {
    out.push_back(static_cast<uint8_t>(unit));
    out.push_back(static_cast<uint8_t>(unit >> 8));
  }
}

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : data_(data), left_(size) {}

  // Uint32 and Bytes consume nothing when too few bytes are left. Any false stops
  // DeserializeErrorRecord at once, so a half-moved position is never read again.
  bool Uint32(uint32_t& out) {
    if (left_ < 4) return false;
    out = static_cast<uint32_t>(data_[0]) | static_cast<uint32_t>(data_[1]) << 8 |
          static_cast<uint32_t>(data_[2]) << 16 | static_cast<uint32_t>(data_[3]) << 24;
    Skip(4);
    return true;
  }

  bool Bytes(uint8_t* out, size_t count) {
    if (left_ < count) return false;
    std::memcpy(out, data_, count);
    Skip(count);
    return true;
  }

  bool Text(std::u16string& out) {
    uint32_t units = 0;
    // Comparing with left_ / 2 instead of multiplying cannot overflow. A count of 0xFFFFFFFF with
    // 10 bytes left is refused before resize could try to allocate it.
    if (!Uint32(units) || units > left_ / 2) return false;
    out.resize(units);
    for (uint32_t i = 0; i < units; ++i) {
      // data_ still points at the text's first unit here; Skip moves past all of them afterwards.
      out[i] = static_cast<char16_t>(data_[2 * i] | data_[2 * i + 1] << 8);
    }
    Skip(size_t{units} * 2);
    return true;
  }

  bool AtEnd() const { return left_ == 0; }

 private:
  void Skip(size_t count) {
    data_ += count;
    left_ -= count;
  }

  const uint8_t* data_;
  size_t left_;
};

}  // namespace

std::vector<uint8_t> SerializeErrorRecord(const ErrorRecord& record) {
  std::vector<uint8_t> out;
  // 4 tag bytes, 16 GUID bytes, 4 for the help context and 12 for the three text counts, plus two
  // bytes per unit.
  out.reserve(4 + 16 + 4 + 12 +
              2 * (record.source.size() + record.description.size() + record.helpFile.size()));
  PutUint32(out, kTag);
  out.insert(out.end(), record.guid.begin(), record.guid.end());
  PutUint32(out, record.helpContext);
  PutText(out, record.source);
  PutText(out, record.description);
  PutText(out, record.helpFile);
  return out;
}

std::optional<ErrorRecord> DeserializeErrorRecord(const uint8_t* data, size_t size) {
  if (!data) return std::nullopt;
  Reader reader(data, size);
  ErrorRecord record;
  uint32_t tag = 0;
  // The tag is checked first, so a buffer from another writer is refused before any field is read.
  if (!reader.Uint32(tag) || tag != kTag) return std::nullopt;
  if (!reader.Bytes(record.guid.data(), record.guid.size())) return std::nullopt;
  if (!reader.Uint32(record.helpContext)) return std::nullopt;
  if (!reader.Text(record.source) || !reader.Text(record.description) || !reader.Text(record.helpFile)) {
    return std::nullopt;
  }
  // Leftover bytes are refused so that each accepted buffer is exactly the bytes
  // SerializeErrorRecord writes for it, which the fuzz target checks.
  if (!reader.AtEnd()) return std::nullopt;
  return record;
}

}  // namespace plat
