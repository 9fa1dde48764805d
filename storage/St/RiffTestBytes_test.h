// Little-endian bytes and RIFF chunks, for tests that build animated-cursor
// files themselves.
#pragma once

#include <cstdint>
#include <vector>

namespace storage::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& out, uint32_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}

inline void Put32(Bytes& out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A chunk: its four-letter id, its size, its data and a pad byte after an
// odd size.
inline Bytes Chunk(const char* id, const Bytes& data) {
  Bytes out(id, id + 4);
  Put32(out, uint32_t(data.size()));
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() & 1) out.push_back(0);
  return out;
}

}  // namespace storage::test
