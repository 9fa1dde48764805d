// Small geometry, ordering and colour routines the tree's parts share.
#pragma once

#include <cstdint>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Geometry.h"

namespace lazytree {

// `r` with Left <= Right and Top <= Bottom, swapping where needed.
plat::TRect SortRectCorners(plat::TRect r);

// Sorts array[low..high] by ascending address (quicksort with the middle
// element as pivot; not stable). The selection keeps its nodes in this order.
void SortPointers(void** array, int low, int high);

// The image-list form of a colour (COLORREF): its RGB value, CLR_NONE for
// clNone and CLR_DEFAULT for clDefault.
inline constexpr uint32_t kImageListColorNone = 0xFFFFFFFF;     // CLR_NONE
inline constexpr uint32_t kImageListColorDefault = 0xFF000000;  // CLR_DEFAULT
uint32_t ColorToImageListColor(plat::TColor color);

}  // namespace lazytree

// The name these routines had before they joined the tree's namespace; for
// callers that still qualify them with it.
