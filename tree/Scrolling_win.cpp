// TBaseLazyTree: auto-scrolling and wheel panning (being written).
#include "tree/BaseLazyTree.h"

namespace lazytree {

void TBaseLazyTree::DoAutoScroll(int, int) {}
void TBaseLazyTree::DoTimerScroll() {}
void TBaseLazyTree::StartWheelPanning(plat::TPoint) {}
void TBaseLazyTree::StopWheelPanning() {}
void TBaseLazyTree::AdjustPanningCursor(int, int) {}

}  // namespace lazytree
