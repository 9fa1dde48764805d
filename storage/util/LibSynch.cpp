// Wait outcomes, GUID texts and word-array bits.
#include "storage/util/LibSynch.h"

#include <cstdio>

namespace storage {

// Four wait codes map to outcomes; any other value, the failure code included, gives woError.
TLibWaitOutcome WaitOutcomeOf(uint32_t waitResult) {
  switch (waitResult) {
    case 0:  // WAIT_OBJECT_0
      return woSignaled;
    case 0x80:  // WAIT_ABANDONED
      return woAbandoned;
    case 0xC0:  // WAIT_IO_COMPLETION
      return woIoCompletion;
    case 258:  // WAIT_TIMEOUT
      return woTimeout;
    default:
      return woError;
  }
}

std::string GuidText(const TLibGuid& g) {
  // 38 characters and the NUL fit in 40; each field is zero-padded to its digit count.
  char text[40];
  std::snprintf(text, sizeof text, "{%.8X-%.4X-%.4X-%.2X%.2X-%.2X%.2X%.2X%.2X%.2X%.2X}", g.D1, g.D2, g.D3, g.D4[0],
                g.D4[1], g.D4[2], g.D4[3], g.D4[4], g.D4[5], g.D4[6], g.D4[7]);
  return text;
}

// at() raises std::out_of_range when word i / 32 is missing. Bit 37 is bit 5 of word 1.
void SetWordBit(std::vector<uint32_t>& words, uint32_t i) { words.at(i / 32) |= uint32_t{1} << (i % 32); }

bool WordBitSet(const std::vector<uint32_t>& words, uint32_t i) { return words.at(i / 32) >> (i % 32) & 1; }

}  // namespace storage
