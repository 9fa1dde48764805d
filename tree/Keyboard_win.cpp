// TBaseLazyTree: key handling (being written).
#include "tree/BaseLazyTree.h"

namespace lazytree {

void TBaseLazyTree::HandleKeyDown(plat::TMessage& message) { TCustomControl::WndProc(message); }

}  // namespace lazytree
