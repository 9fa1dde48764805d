// Undoing the five PNG row filters in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace skin {

// The Paeth predictor: the neighbour (left a, above b, upper-left c) closest
// to a + b - c, preferring a, then b.
uint8_t PaethPick(uint8_t a, uint8_t b, uint8_t c);

// `row` and `previous` are `length` bytes each, the filter-type byte first;
// `distance` is the byte distance to the pixel on the left (at least 1).
// Bytes left of the first pixel count as 0; a filter type above 4 leaves the
// row as it is.
void UnfilterRow(uint8_t* row, const uint8_t* previous, size_t length, size_t distance);

}  // namespace skin
