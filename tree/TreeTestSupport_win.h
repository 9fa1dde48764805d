// What the tree's tests share: trees with and without a window, building a
// tree from a compact description, and a check of every aggregate the tree
// keeps (counts, heights, indexes, links, the visible count).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/win/TestSupport_win.h"
#include "tree/BaseLazyTree.h"
#include "tree/StringTree.h"

namespace lazytree::test {

// Walks the whole tree raw and compares every stored aggregate with the one
// recomputed from the links; reports each difference as a test failure.
inline void ExpectConsistent(TBaseLazyTree& tree) {
  uint32_t fullyVisible = 0;
  struct Walker {
    TBaseLazyTree& tree;
    uint32_t& fullyVisible;
    // Returns the node's recomputed TotalCount.
    uint32_t Check(PLazyNode node, bool shows) {
      uint32_t count = 1;
      uint32_t height = node->NodeHeight;
      uint32_t index = 0;
      uint32_t children = 0;
      PLazyNode previous = nullptr;
      for (PLazyNode child = node->FirstChild; child; child = child->NextSibling) {
        EXPECT_EQ(child->Parent, node) << "parent link";
        EXPECT_EQ(child->PrevSibling, previous) << "previous link";
        EXPECT_EQ(child->Index, index) << "index";
        const bool childShows = shows && node->Has(vsExpanded) && child->Has(vsVisible);
        if (childShows) ++fullyVisible;
        count += Check(child, childShows);
        if (node->Has(vsExpanded) && child->Has(vsVisible)) height += child->TotalHeight;
        previous = child;
        ++index;
        ++children;
      }
      EXPECT_EQ(node->LastChild, previous) << "last child link";
      EXPECT_EQ(node->ChildCount, children) << "child count";
      EXPECT_EQ(node->TotalCount, count) << "total count";
      EXPECT_EQ(node->TotalHeight, height) << "total height";
      return count;
    }
  } walker{tree, fullyVisible};
  walker.Check(tree.RootNode(), true);
  EXPECT_EQ(tree.VisibleCount(), fullyVisible) << "visible count";
}

// Where a child window sits in its parent's client area.
inline plat::TPoint ChildPosition(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
  return plat::Point(r.left, r.top);
}

// Drops every event handler: the trees of a test outlive the test body, whose
// locals the handlers may capture.
inline void DetachHandlers(TBaseLazyTree& tree) {
  tree.OnChange = nullptr;
  tree.OnChecked = nullptr;
  tree.OnChecking = nullptr;
  tree.OnCollapsed = nullptr;
  tree.OnCollapsing = nullptr;
  tree.OnExpanded = nullptr;
  tree.OnExpanding = nullptr;
  tree.OnResetNode = nullptr;
  tree.OnNodeCopied = nullptr;
  tree.OnNodeMoved = nullptr;
  tree.OnNodeCopying = nullptr;
  tree.OnNodeMoving = nullptr;
  tree.OnStructureChange = nullptr;
  tree.OnFreeNode = nullptr;
  tree.OnInitNode = nullptr;
  tree.OnInitChildren = nullptr;
  tree.OnGetNodeDataSize = nullptr;
  tree.OnCompareNodes = nullptr;
  tree.OnFocusChanging = nullptr;
  tree.OnFocusChanged = nullptr;
  tree.OnUpdating = nullptr;
  tree.OnStateChange = nullptr;
  tree.OnMeasureItem = nullptr;
  tree.OnGetCellIsEmpty = nullptr;
  tree.OnGetImageIndex = nullptr;
  tree.OnGetImageIndexEx = nullptr;
  tree.OnBeforeCellPaint = nullptr;
  tree.OnScroll = nullptr;
  tree.OnShowScrollbar = nullptr;
  tree.OnHotChange = nullptr;
  tree.OnDragAllowed = nullptr;
  tree.OnHeaderClick = nullptr;
  tree.OnHeaderDblClick = nullptr;
  tree.OnHeaderDragged = nullptr;
  tree.OnHeaderDraggedOut = nullptr;
  tree.OnHeaderDragging = nullptr;
  tree.OnHeaderDraw = nullptr;
  tree.OnHeaderDrawQueryElements = nullptr;
  tree.OnAdvancedHeaderDraw = nullptr;
  tree.OnHeaderMouseDown = nullptr;
  tree.OnHeaderMouseMove = nullptr;
  tree.OnHeaderMouseUp = nullptr;
  tree.OnColumnResize = nullptr;
  tree.OnGetHeaderCursor = nullptr;
  tree.OnBeforeAutoFitColumns = nullptr;
  tree.OnAfterAutoFitColumns = nullptr;
  tree.OnCanSplitterResizeColumn = nullptr;
  tree.OnBeforeGetMaxColumnWidth = nullptr;
  tree.OnAfterGetMaxColumnWidth = nullptr;
  tree.OnColumnClick = nullptr;
  tree.OnColumnDblClick = nullptr;
  tree.OnGetPopupMenu = nullptr;
  tree.OnBeforePaint = nullptr;
  tree.OnAfterPaint = nullptr;
  tree.OnBeforeItemPaint = nullptr;
  tree.OnAfterItemPaint = nullptr;
  tree.OnBeforeItemErase = nullptr;
  tree.OnAfterItemErase = nullptr;
  tree.OnAfterCellPaint = nullptr;
  tree.OnPaintBackground = nullptr;
  tree.OnGetLineStyle = nullptr;
  tree.OnGetCursor = nullptr;
  tree.OnKeyAction = nullptr;
  tree.OnGetHelpContext = nullptr;
  if (auto* strings = dynamic_cast<TCustomLazyStringTree*>(&tree)) {
    strings->OnPaintText = nullptr;
    strings->OnGetText = nullptr;
    strings->OnGetHint = nullptr;
    strings->OnNewText = nullptr;
    strings->OnShortenString = nullptr;
  }
}

// A tree with a window on a shown form, or without a window.
class TreeTest : public plat::test::WinTest {
 protected:
  template <class T = TBaseLazyTree>
  T* MakeShownTree(int clientWidth = 300, int clientHeight = 200) {
    plat::TForm* form = MakeForm();
    forms_.push_back(form);
    form->SetBounds(0, 0, clientWidth + 60, clientHeight + 80);
    auto* tree = new T(form);
    tree->SetParent(form);
    tree->SetBounds(0, 0, clientWidth, clientHeight);
    form->Show();
    // The size asked is the client area: add what the frame takes.
    tree->SetBounds(0, 0, 2 * clientWidth - tree->ClientWidth(), 2 * clientHeight - tree->ClientHeight());
    plat::test::PumpPending();
    return tree;
  }
  template <class T = TBaseLazyTree>
  T* MakeTree() {
    trees_.emplace_back(new T(nullptr));
    return static_cast<T*>(trees_.back().get());
  }
  void TearDown() override {
    for (auto& tree : trees_) DetachHandlers(*tree);
    for (plat::TForm* form : forms_) {
      for (int i = 0; i < form->ComponentCount(); ++i) {
        if (auto* tree = dynamic_cast<TBaseLazyTree*>(form->Components(i))) DetachHandlers(*tree);
      }
    }
    trees_.clear();
    WinTest::TearDown();
  }

 private:
  std::vector<plat::ComponentPtr<TBaseLazyTree>> trees_;
  std::vector<plat::TForm*> forms_;
};

}  // namespace lazytree::test
