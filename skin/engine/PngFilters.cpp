/*
 * Reverses PNG row filters in place. The type byte picks Sub, Up, Average or Paeth, and each adds
 * a prediction built from restored bytes `distance` to the left and from the previous row. Rows
 * must be undone top to bottom so that `previous` already holds restored values.
 */
#include "skin/engine/PngFilters.h"

#include <cstdlib>

namespace skin {

uint8_t PaethPick(uint8_t a, uint8_t b, uint8_t c) {
  // Computed in int, since p can be negative, as low as -255.
  const int p = a + b - c;
  const int pa = std::abs(p - a);
  const int pb = std::abs(p - b);
  const int pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  if (pb <= pc) return b;
  return c;
}

void UnfilterRow(uint8_t* row, const uint8_t* previous, size_t length, size_t distance) {
  // A row of fewer than 2 bytes has no data after its type byte.
  if (length < 2) return;
  uint8_t* data = row + 1;
  const uint8_t* above = previous + 1;
  const size_t count = length - 1;
  switch (row[0]) {
    case 1:  // Sub
      // The first `distance` bytes keep their value, since their left neighbour counts as 0.
      for (size_t i = distance; i < count; ++i) data[i] = static_cast<uint8_t>(data[i] + data[i - distance]);
      break;
    case 2:  // Up
      for (size_t i = 0; i < count; ++i) data[i] = static_cast<uint8_t>(data[i] + above[i]);
      break;
    case 3:  // Average
      for (size_t i = 0; i < count; ++i) {
        const unsigned left = i >= distance ? data[i - distance] : 0;
        // The unsigned sum can reach 510 before halving, so it does not wrap.
        data[i] = static_cast<uint8_t>(data[i] + ((left + above[i]) >> 1));
      }
      break;
    case 4:  // Paeth
      for (size_t i = 0; i < count; ++i) {
        const uint8_t left = i >= distance ? data[i - distance] : 0;
        const uint8_t upperLeft = i >= distance ? above[i - distance] : 0;
        data[i] = static_cast<uint8_t>(data[i] + PaethPick(left, above[i], upperLeft));
      }
      break;
    default:  // 0 and unknown types: as inflated
      break;
  }
}

}  // namespace skin
