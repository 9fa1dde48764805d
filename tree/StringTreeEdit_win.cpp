// What the string tree adds to editing and searching: its own edit link and
// the comparison of a node's text with the search text.
#include "tree/StringEditLink_win.h"
#include "tree/StringTree.h"

namespace lazytree {

plat::ComPtr<ILTEditLink> TCustomLazyStringTree::CreateCellEditor(PLazyNode node, TColumnIndex column) {
  plat::ComPtr<ILTEditLink> link = TBaseLazyTree::CreateCellEditor(node, column);
  if (!link) link = plat::ComPtr<ILTEditLink>(new TStringEditLink());
  return link;
}

int TCustomLazyStringTree::SearchCompare(PLazyNode node, const std::u16string& searchText) {
  if (OnIncrementalSearch) return TBaseLazyTree::SearchCompare(node, searchText);
  const std::u16string text = GetNodeText(node, FocusedColumn());
  return !searchText.empty() && text.starts_with(searchText) ? 0 : 1;
}

}  // namespace lazytree
