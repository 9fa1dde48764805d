// A stable merge sort that stays inside its buffers whatever the comparison
// answers, for the lists' Sort and CustomSort with caller-supplied compares.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace plat::detail {

// Sorts `items` so that no element is preceded by one that `compare` (which
// returns <0, 0 or >0, like the lists' compare functions) puts after it;
// equal elements keep their order. A compare that is not a consistent order
// gives some permutation of the items but never reads out of bounds, which
// std::sort and std::stable_sort do not promise.
template <class T, class Compare>
void MergeSort(std::vector<T>& items, Compare compare) {
  const size_t n = items.size();
  if (n < 2) return;
  std::vector<T> buffer(n);
  std::vector<T>* from = &items;
  std::vector<T>* to = &buffer;
  for (size_t width = 1; width < n; width *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * width) {
      const size_t mid = lo + width < n ? lo + width : n;
      const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        if (compare((*from)[j], (*from)[i]) < 0) {
          (*to)[k++] = std::move((*from)[j++]);
        } else {
          (*to)[k++] = std::move((*from)[i++]);
        }
      }
      while (i < mid) (*to)[k++] = std::move((*from)[i++]);
      while (j < hi) (*to)[k++] = std::move((*from)[j++]);
    }
    std::swap(from, to);
  }
  if (from != &items) items = std::move(*from);
}

}  // namespace plat::detail
