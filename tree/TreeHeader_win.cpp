// The header's sort keys: changing either re-sorts the tree when it sorts
// itself and is not inside an update bracket.
#include <windows.h>

#include <algorithm>

#include "tree/BaseLazyTree.h"
#include "tree/TreeHeader.h"

namespace lazytree {

namespace {

// The band lives in the tree window's non-client area.
void RepaintBand(TLTHeader& header) {
  TBaseLazyTree* tree = header.Tree();
  if (!tree || !header.Options().Contains(TLTHeaderOption::hoVisible) || !tree->HandleAllocated()) return;
  RedrawWindow(tree->Handle(), nullptr, nullptr,
               RDW_INVALIDATE | RDW_VALIDATE | RDW_NOINTERNALPAINT | RDW_NOERASE | RDW_NOCHILDREN | RDW_FRAME);
}

void SortTreeBy(TLTHeader& header) {
  TBaseLazyTree* tree = header.Tree();
  if (tree && tree->Has(TLTAutoOption::toAutoSort) && tree->UpdateCount() == 0)
    tree->SortAllNodes(header.SortColumn(), header.SortDirection(), true);
}

}  // namespace

void TLTHeader::SetSortColumn(TColumnIndex value) {
  if (owner_ && owner_->IsTreeLoading()) {
    // Columns may not be read yet; the value is taken as it is.
    sortColumn_ = value;
    return;
  }
  value = std::max(NoColumn, std::min(value, ColumnCount() - 1));
  if (value == sortColumn_) return;
  sortColumn_ = value;
  RepaintBand(*this);
  SortTreeBy(*this);
}

void TLTHeader::SetSortDirection(TSortDirection value) {
  sortDirection_ = value;
  RepaintBand(*this);
  SortTreeBy(*this);
}

}  // namespace lazytree
