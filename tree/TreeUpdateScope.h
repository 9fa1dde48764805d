// TreeUpdateScope: a tree's BeginUpdate / EndUpdate bracket that is closed
// also when the work inside it raises.
#pragma once

#include "tree/BaseLazyTree.h"

namespace lazytree {

class TreeUpdateScope {
 public:
  explicit TreeUpdateScope(TBaseLazyTree& tree) : tree_(tree) { tree_.BeginUpdate(); }
  ~TreeUpdateScope() { tree_.EndUpdate(); }
  TreeUpdateScope(const TreeUpdateScope&) = delete;
  TreeUpdateScope& operator=(const TreeUpdateScope&) = delete;

 private:
  TBaseLazyTree& tree_;
};

}  // namespace lazytree
