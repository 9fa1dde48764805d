// TBaseLazyTree: mouse clicks (being written).
#include "tree/BaseLazyTree.h"

namespace lazytree {

void TBaseLazyTree::HandleMouseDown(plat::TMessage&, THitTestInfo&) {}
void TBaseLazyTree::HandleMouseUp(plat::TMessage&, const THitTestInfo&) {}
void TBaseLazyTree::HandleMouseDblClick(plat::TMessage&, const THitTestInfo&) {}
void TBaseLazyTree::HandleHotTrack(int, int) {}

}  // namespace lazytree
