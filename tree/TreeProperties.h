// The kinds of the tree's published properties that belong to no other part
// of the tree: dragging, incremental search and the legacy option names.
#pragma once

#include <cstdint>

#include "tree/EnumSet.h"

namespace lazytree {

enum class TLTDragImageKind : uint8_t { diComplete, diMainColumnOnly, diNoImage };
enum class TLTDragType : uint8_t { dtOLE, dtVCL };
enum class TDragOperation : uint8_t { doCopy, doMove, doLink };
using TDragOperations = EnumSet<TDragOperation, uint8_t>;

enum class TLTIncrementalSearch : uint8_t { isAll, isNone, isInitializedOnly, isVisibleOnly };
enum class TLTSearchDirection : uint8_t { sdForward, sdBackward };
enum class TLTSearchStart : uint8_t { ssAlwaysStartOver, ssLastHit, ssFocusedNode };

}  // namespace lazytree
