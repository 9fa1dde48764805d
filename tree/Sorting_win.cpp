// Sorting siblings in place: a stable merge sort over the sibling list that
// relinks NextSibling only and fixes the back links, indexes and the
// parent's ends in one pass at the end. The owner's OnCompareNodes is the
// only ordering knowledge.
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

// Appends `list` in front of `rest` and returns the joined list; used only
// to put the pieces of an interrupted sort back together.
PLazyNode Join(PLazyNode list, PLazyNode rest) {
  if (!list) return rest;
  PLazyNode last = list;
  while (last->NextSibling) last = last->NextSibling;
  last->NextSibling = rest;
  return list;
}

// After a sort (complete or interrupted) the list from `first` is the
// parent's whole child list again.
void Relink(PLazyNode parent, PLazyNode first) {
  PLazyNode previous = nullptr;
  uint32_t index = 0;
  for (PLazyNode run = first; run; run = run->NextSibling) {
    run->PrevSibling = previous;
    run->Index = index++;
    previous = run;
  }
  parent->FirstChild = first;
  parent->LastChild = previous;
}

}  // namespace

int TBaseLazyTree::CompareNodes(PLazyNode node1, PLazyNode node2, TColumnIndex column) {
  int result = 0;
  if (OnCompareNodes) OnCompareNodes(this, node1, node2, column, result);
  return result;
}

// Sorts `count` nodes taken from `head` (which moves past them) and returns
// the sorted list. A comparison that raises leaves every node it held linked
// in front of `head` again, so no node is lost from the sibling list.
PLazyNode TBaseLazyTree::MergeSortedSiblings(PLazyNode& head, uint32_t count, TColumnIndex column,
                                             TSortDirection direction) {
  if (count == 0) return nullptr;
  if (count == 1) {
    PLazyNode node = head;
    head = node->NextSibling;
    node->NextSibling = nullptr;
    return node;
  }
  PLazyNode left = MergeSortedSiblings(head, count / 2, column, direction);
  PLazyNode right = nullptr;
  try {
    right = MergeSortedSiblings(head, count - count / 2, column, direction);
  } catch (...) {
    head = Join(left, head);
    throw;
  }

  // Ties take the left node in both directions: equal nodes keep their
  // order, and a descending sort does not reverse them.
  PLazyNode result = nullptr;
  PLazyNode* tail = &result;
  try {
    if (direction == TSortDirection::sdAscending) {
      while (left && right) {
        if (CompareNodes(left, right, column) > 0) {
          *tail = right;
          right = right->NextSibling;
        } else {
          *tail = left;
          left = left->NextSibling;
        }
        tail = &(*tail)->NextSibling;
      }
    } else {
      while (left && right) {
        if (CompareNodes(left, right, column) < 0) {
          *tail = right;
          right = right->NextSibling;
        } else {
          *tail = left;
          left = left->NextSibling;
        }
        tail = &(*tail)->NextSibling;
      }
    }
  } catch (...) {
    *tail = nullptr;
    head = Join(result, Join(left, Join(right, head)));
    throw;
  }
  *tail = left ? left : right;
  return result;
}

void TBaseLazyTree::SortChildren(PLazyNode node, TColumnIndex column, TSortDirection direction, bool doInit) {
  StopCacheValidation();
  if (HasState(TLazyTreeState::tsEditPending)) {
    StopTimer(kEditTimer);
    DoStateChange({}, {TLazyTreeState::tsEditPending});
  }
  if (HasState(TLazyTreeState::tsEditing) && !EndEditNode()) return;

  if (!node) node = root_;
  if (!node->Has(vsHasChildren)) return;
  if (doInit) {
    // Every node has met OnInitNode before it is compared.
    if (node->ChildCount == 0)
      InitializeChildren(node);
    else
      EnsureChildrenInitialized(node, false);
  }

  if (node->ChildCount > 1) {
    PLazyNode head = node->FirstChild;
    PLazyNode sorted = nullptr;
    try {
      sorted = MergeSortedSiblings(head, node->ChildCount, column, direction);
    } catch (...) {
      Relink(node, head);
      InvalidatePositionCache();
      throw;
    }
    Relink(node, sorted);
    InvalidatePositionCache();
  }

  if (updateCount_ == 0) {
    ValidatePositionCache();
    if (HandleAllocated()) Invalidate();
  }
}

void TBaseLazyTree::SortAllNodes(TColumnIndex column, TSortDirection direction, bool doInit) {
  // After the sort, and also when a comparison raised, the window shows the
  // new order once the last update bracket is closed.
  const auto finish = [this] {
    if (updateCount_ != 0) return;
    ValidatePositionCache();
    if (HandleAllocated()) Invalidate();
  };
  try {
    TPrivateUpdate update(*this);
    if (column >= NoColumn) {
      // Depth first without recursion, so a deep tree cannot exhaust the
      // stack: sort a node's children, then visit each child in the new
      // order, descending only into initialised nodes that may have
      // children.
      SortChildren(root_, column, direction, doInit);
      PLazyNode run = root_->Has(vsHasChildren) ? root_->FirstChild : nullptr;
      while (run) {
        if (doInit && !run->Has(vsInitialized)) InitializeNode(run);
        if (run->Has(vsInitialized) && run->Has(vsHasChildren)) {
          SortChildren(run, column, direction, doInit);
          if (run->Has(vsHasChildren) && run->FirstChild) {
            run = run->FirstChild;
            continue;
          }
        }
        while (run != root_ && !run->NextSibling) run = run->Parent;
        run = run == root_ ? nullptr : run->NextSibling;
      }
    }
    InvalidatePositionCache();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

}  // namespace lazytree
