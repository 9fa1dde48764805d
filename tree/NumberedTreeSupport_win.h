// Trees whose nodes carry a number as their owner data, saved and loaded as
// 4 bytes, for the tests of node records, streams and node transfer.
#pragma once

#include <cstdint>
#include <string>

#include "platform/io/Stream.h"
#include "tree/BaseLazyTree.h"

namespace lazytree::test {

// Gives the tree 4 bytes of owner data that travel in node records.
inline void MakeNumbered(TBaseLazyTree& tree) {
  tree.SetNodeDataSize(sizeof(uint32_t));
  tree.OnSaveNode = [](TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream) {
    stream.WriteBuffer(sender->NodeData<uint32_t>(node), sizeof(uint32_t));
  };
  tree.OnLoadNode = [](TBaseLazyTree* sender, PLazyNode node, plat::TStream& stream) {
    stream.ReadBuffer(sender->NodeData<uint32_t>(node), sizeof(uint32_t));
  };
}

// A new initialised node with its number (parent null: a top-level node).
inline PLazyNode AddNumbered(TBaseLazyTree& tree, PLazyNode parent, uint32_t number) {
  PLazyNode node = tree.AddChildNode(parent);
  tree.InitializeNode(node);
  *tree.NodeData<uint32_t>(node) = number;
  return node;
}

// The numbers in tree order with their nesting, as "1(2,3),4"; with
// `withStates` also "+" for expanded, "x" for checked and "h<height>" for
// a height other than the default.
inline std::string DescribeNumbers(TBaseLazyTree& tree, bool withStates = false, PLazyNode parent = nullptr) {
  std::string result;
  if (!parent) parent = tree.RootNode();
  for (PLazyNode n = parent->FirstChild; n; n = n->NextSibling) {
    if (!result.empty()) result += ",";
    result += std::to_string(*tree.NodeData<uint32_t>(n));
    if (withStates) {
      if (n->Has(vsExpanded)) result += "+";
      if (n->CheckState == TCheckState::csCheckedNormal) result += "x";
      if (n->NodeHeight != tree.DefaultNodeHeight()) result += "h" + std::to_string(n->NodeHeight);
    }
    if (n->FirstChild) result += "(" + DescribeNumbers(tree, withStates, n) + ")";
  }
  return result;
}

}  // namespace lazytree::test
