// The tree's reading direction: columns that follow the tree take it, and a
// tree laid out right to left puts its columns against the right edge.
#include "tree/BaseLazyTree.h"

namespace lazytree {

void TBaseLazyTree::SetBiDiMode(TBiDiMode value) {
  if (value == biDiMode_) return;
  biDiMode_ = value;
  TLazyTreeColumns& columns = header_->Columns();
  for (int i = 0; i < columns.Count(); ++i) columns.Column(i)->TakeParentBiDiMode();
  if (IsTreeLoading()) return;
  if (Has(TLTAutoOption::toAutoBidiColumnOrdering)) columns.ResetColumnOrder(UseRightToLeftAlignment());
  if (HandleAllocated()) {
    header_->RepaintHeader();
    Invalidate();
  }
}

int TBaseLazyTree::RightToLeftColumnOffset() {
  if (!UseRightToLeftAlignment() || !header_->UseColumns()) return 0;
  const int range = header_->Columns().TotalColumnWidth();
  const int client = ClientWidth();
  return range < client ? client - range : 0;
}

}  // namespace lazytree
