// The lazy tree's node record. A node carries no text: the owner keeps what it
// needs in the owner data block that the tree allocates inside every node,
// behind the header and the tree's own internal data areas.
#pragma once

#include <cstdint>

namespace lazytree {

// Node states, bit by bit.
enum TLazyNodeState : uint16_t {
  vsInitialized = 1u << 0,
  vsChecking = 1u << 1,
  vsInClipboard = 1u << 2,
  vsDisabled = 1u << 3,
  vsDeleting = 1u << 4,
  vsExpanded = 1u << 5,
  vsHasChildren = 1u << 6,
  vsVisible = 1u << 7,
  vsSelected = 1u << 8,
  vsUserDataPreset = 1u << 9,
  vsAllChildrenHidden = 1u << 10,
  vsClearingChildren = 1u << 11,
  vsMultiline = 1u << 12,
  vsHeightMeasured = 1u << 13,
  vsToggling = 1u << 14,
};
using TLazyNodeStates = uint16_t;

// The initial states OnInitNode may ask for.
enum TLazyNodeInitState : uint8_t {
  ivsDisabled = 1u << 0,
  ivsExpanded = 1u << 1,
  ivsHasChildren = 1u << 2,
  ivsMultiline = 1u << 3,
  ivsSelected = 1u << 4,
};
using TLazyNodeInitStates = uint8_t;

enum class TCheckState : uint8_t {
  csUncheckedNormal,
  csUncheckedPressed,
  csCheckedNormal,
  csCheckedPressed,
  csMixedNormal,
  csMixedPressed,
};

enum class TNodeCheckType : uint8_t { ctNone, ctTriStateCheckBox, ctCheckBox, ctRadioButton, ctButton };

struct TLazyNode;
using PLazyNode = TLazyNode*;

// The header of every node; the internal data and the owner data follow it in
// the same allocation.
struct TLazyNode {
  uint32_t Index;        // position among the siblings, dense from 0
  uint32_t ChildCount;   // may be set before the children exist
  uint16_t NodeHeight;
  TLazyNodeStates States;
  uint8_t Align;         // vertical position of button and images, 0..100
  TCheckState CheckState;
  TNodeCheckType CheckType;
  uint8_t Dummy;         // keeps the totals aligned
  uint32_t TotalCount;   // 1 + the TotalCount of every child
  uint32_t TotalHeight;  // own height + the visible children's, while expanded
  PLazyNode Parent;      // for the hidden root: the tree itself
  PLazyNode PrevSibling;
  PLazyNode NextSibling; // for the hidden root: the root itself
  PLazyNode FirstChild;
  PLazyNode LastChild;

  bool Has(TLazyNodeStates states) const { return (States & states) != 0; }
  void Include(TLazyNodeStates states) { States = static_cast<TLazyNodeStates>(States | states); }
  void Exclude(TLazyNodeStates states) { States = static_cast<TLazyNodeStates>(States & ~states); }
  // The hidden root is its own next sibling.
  bool IsRoot() const { return NextSibling == this; }
  // Start of the areas that follow the header.
  uint8_t* Data() { return reinterpret_cast<uint8_t*>(this + 1); }
};

// Links `node` as the last child of `parent`: sibling links and index only;
// counts and aggregates are the caller's.
inline void LinkAsLastChild(PLazyNode parent, PLazyNode node) {
  node->NextSibling = nullptr;
  node->PrevSibling = parent->LastChild;
  node->Index = parent->LastChild ? parent->LastChild->Index + 1 : 0;
  if (parent->LastChild) {
    parent->LastChild->NextSibling = node;
  } else {
    parent->FirstChild = node;
  }
  parent->LastChild = node;
}

// Where ConnectNode links a node relative to its destination.
enum class TLTNodeAttachMode : uint8_t { amNoWhere, amInsertBefore, amInsertAfter, amAddChildFirst, amAddChildLast };

// Why OnStructureChange fires.
enum class TChangeReason : uint8_t {
  crIgnore,
  crAccumulated,
  crChildAdded,
  crChildDeleted,
  crNodeAdded,
  crNodeCopied,
  crNodeMoved,
};

}  // namespace lazytree
