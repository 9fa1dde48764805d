/*
 * Implements the routines declared in TreeRoutines.h: sorting a rectangle's corners, an in-place
 * quicksort of pointers by address, and mapping a colour to its image-list value.
 */
#include "tree/TreeRoutines.h"

#include <cstdint>
#include <utility>

#include "platform/gdi/Color.h"

namespace lazytree {
namespace {

uintptr_t Address(void* p) { return reinterpret_cast<uintptr_t>(p); }

}  // namespace

plat::TRect SortRectCorners(plat::TRect r) {
  if (r.Left > r.Right) std::swap(r.Left, r.Right);
  if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
  return r;
}

void SortPointers(void** array, int low, int high) {
  // The left part recurses, the right part is sorted by the next round.
  while (low < high) {
    int i = low;
    int j = high;
    // Taking the middle element splits sorted and reversed input evenly, and low + (high - low) /
    // 2 cannot overflow int as low + high could.
    const uintptr_t pivot = Address(array[low + (high - low) / 2]);
    do {
      while (Address(array[i]) < pivot) ++i;
      while (Address(array[j]) > pivot) --j;
      if (i <= j) {
        std::swap(array[i], array[j]);
        ++i;
        --j;
      }
    } while (i <= j);
    if (low < j) SortPointers(array, low, j);
    low = i;
  }
}

uint32_t ColorToImageListColor(plat::TColor color) {
  if (color == plat::clNone) return kImageListColorNone;
  if (color == plat::clDefault) return kImageListColorDefault;
  return static_cast<uint32_t>(plat::ColorToRGB(color));
}

}  // namespace lazytree
