// The tree-view queries other programs send: walking items, item rectangles
// and item records, including records and buffers the tree must not trust.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>

#include "tree/TreeTestSupport_win.h"
#include "tree/TreeViewQuery_win.h"

namespace lazytree::test {
namespace {

// A tree whose node texts are "node <index>".
class TextTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Only indices 0 to 9 map to a single digit, giving "node 0" to "node 9".
  void EditorTextInfo(PLazyNode node, TColumnIndex, plat::TFont&, plat::TRect&, std::u16string& text) override {
    text = u"node " + std::u16string(1, static_cast<char16_t>(u'0' + node->Index));
  }
};

class TreeViewQueryTest : public TreeTest {
 protected:
  // The visible order becomes first_, its two children, then the second and third top-level nodes.
  void SetUp() override {
    TreeTest::SetUp();
    tree_ = MakeShownTree<TextTree>();
    tree_->SetRootNodeCount(3);
    first_ = tree_->FirstNode();
    tree_->SetChildCount(first_, 2);
    tree_->SetNodeExpanded(first_, true);
  }
  LRESULT Send(UINT msg, WPARAM wParam, const void* lParam) {
    return SendMessageW(tree_->Handle(), msg, wParam, reinterpret_cast<LPARAM>(lParam));
  }
  // The node comes back as the LRESULT and is cast back to a node pointer.
  PLazyNode Next(WPARAM code, PLazyNode item) {
    return reinterpret_cast<PLazyNode>(Send(TVM_GETNEXTITEM, code, item));
  }
  // The record asks for the node's text only, into the caller's buffer, with its size counted in
  // characters.
  TVITEMW TextItem(PLazyNode node, wchar_t* buffer, int size) {
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(node);
    item.pszText = buffer;
    item.cchTextMax = size;
    return item;
  }
  TextTree* tree_ = nullptr;
  PLazyNode first_ = nullptr;
};

TEST_F(TreeViewQueryTest, NextItemFollowsEachCode) {
  PLazyNode child = tree_->FirstChildNode(first_);
  PLazyNode second = tree_->NextSiblingNode(first_);
  struct Case {
    WPARAM code;
    PLazyNode item;
    PLazyNode expected;
  };
  const Case cases[] = {
      {TVGN_ROOT, nullptr, first_},
      {TVGN_NEXT, first_, second},
      {TVGN_PREVIOUS, second, first_},
      {TVGN_PREVIOUS, first_, nullptr},
      {TVGN_PARENT, child, first_},
      {TVGN_PARENT, first_, nullptr},  // a top-level node has no parent to give
      {TVGN_CHILD, first_, child},
      {TVGN_FIRSTVISIBLE, nullptr, first_},
      {TVGN_NEXTVISIBLE, first_, child},
      {TVGN_PREVIOUSVISIBLE, second, tree_->NextSiblingNode(child)},
      {TVGN_LASTVISIBLE, nullptr, tree_->LastVisibleNode()},
      {TVGN_CARET, nullptr, nullptr},
      {TVGN_NEXT, nullptr, nullptr},  // codes that need an item have none
      {TVGN_CHILD, nullptr, nullptr},
  };
  for (const Case& c : cases) EXPECT_EQ(Next(c.code, c.item), c.expected) << "code " << c.code;
  tree_->SetFocusedNode(second);
  EXPECT_EQ(Next(TVGN_CARET, nullptr), second);
}

// A caller may hold a handle across a refill of the tree: the node it names
// is gone (its memory may already be another node's or nobody's).
TEST_F(TreeViewQueryTest, HandlesOfNodesThatAreGoneAreRefused) {
  PLazyNode child = tree_->FirstChildNode(first_);
  PLazyNode last = tree_->LastVisibleNode();
  // Confirms the query answers before Clear, so the nulls that follow come from the nodes being
  // gone and not from the query itself.
  ASSERT_EQ(Next(TVGN_PREVIOUSVISIBLE, last), tree_->PreviousVisibleNode(last));
  tree_->Clear();
  for (PLazyNode gone : {child, last}) {
    for (WPARAM code : {TVGN_NEXT, TVGN_PREVIOUS, TVGN_PARENT, TVGN_CHILD, TVGN_NEXTVISIBLE, TVGN_PREVIOUSVISIBLE})
      EXPECT_EQ(Next(code, gone), nullptr) << "code " << code;
    // The handle goes into the rectangle's first bytes, where TVM_GETITEMRECT reads it.
    RECT r{};
    *reinterpret_cast<PLazyNode*>(&r) = gone;
    EXPECT_EQ(Send(TVM_GETITEMRECT, 0, &r), 0);
    TVITEMW item{};
    item.mask = TVIF_HANDLE | TVIF_CHILDREN;
    item.hItem = reinterpret_cast<HTREEITEM>(gone);
    // The record is writable and has TVIF_HANDLE, so only the stale handle can make this fail.
    EXPECT_EQ(Send(TVM_GETITEMW, 0, &item), 0);
  }
  // Something that never was a node is refused too; new nodes answer.
  int notANode[16] = {};
  // The array is only compared against the set of live nodes; it is never read as a node.
  EXPECT_EQ(Next(TVGN_NEXT, reinterpret_cast<PLazyNode>(notANode)), nullptr);
  // Nodes created after the refill are answered again: the refusal follows the handle, not the
  // tree.
  tree_->SetRootNodeCount(2);
  const PLazyNode now = tree_->FirstNode();
  EXPECT_EQ(Next(TVGN_NEXT, now), tree_->NextSiblingNode(now));
  EXPECT_EQ(Next(TVGN_PREVIOUSVISIBLE, tree_->NextSiblingNode(now)), now);
}

TEST_F(TreeViewQueryTest, ItemRectIsTheDisplayRectOfAVisibleNode) {
  PLazyNode second = tree_->NextSiblingNode(first_);
  RECT r{};
  *reinterpret_cast<PLazyNode*>(&r) = second;
  // wParam 0 gives the whole display rectangle, matching DisplayRect called with false.
  ASSERT_EQ(Send(TVM_GETITEMRECT, 0, &r), 1);
  const plat::TRect whole = tree_->DisplayRect(second, NoColumn, false);
  EXPECT_EQ(r.top, whole.Top);
  EXPECT_EQ(r.bottom, whole.Bottom);
  EXPECT_EQ(r.left, whole.Left);
  *reinterpret_cast<PLazyNode*>(&r) = second;
  // The handle is written again because the previous answer overwrote the rectangle; wParam 1
  // gives the left edge of DisplayRect called with true.
  ASSERT_EQ(Send(TVM_GETITEMRECT, 1, &r), 1);
  EXPECT_EQ(r.left, tree_->DisplayRect(second, NoColumn, true).Left);

  r = RECT{};
  // A zeroed rectangle carries a null handle, which IsLiveNode refuses.
  EXPECT_EQ(Send(TVM_GETITEMRECT, 0, &r), 0) << "no item, no rectangle";
}

TEST_F(TreeViewQueryTest, ItemRecordGivesChildrenAndState) {
  tree_->SetFocusedNode(first_);
  tree_->SetNodeSelected(first_, true);
  TVITEMW item{};
  item.mask = TVIF_HANDLE | TVIF_CHILDREN | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  item.hItem = reinterpret_cast<HTREEITEM>(first_);
  ASSERT_EQ(Send(TVM_GETITEMW, 0, &item), 1);
  EXPECT_EQ(item.cChildren, 2);
  // 0xFF2F is reported whether the bits are set or not: the five state bits plus both 4-bit image
  // fields.
  EXPECT_EQ(item.stateMask, 0xFF2Fu);
  // Focused, selected and expanded; with no images, both image fields stay zero.
  EXPECT_EQ(item.state, static_cast<UINT>(0x0001 | TVIS_SELECTED | TVIS_EXPANDED));
  EXPECT_EQ(item.iImage, -1);
  EXPECT_EQ(item.iSelectedImage, -1);

  item.mask = TVIF_CHILDREN;  // without TVIF_HANDLE nothing is answered
  // The record lacks TVIF_HANDLE, so nothing is answered.
  EXPECT_EQ(Send(TVM_GETITEMW, 0, &item), 0);
}

TEST_F(TreeViewQueryTest, TextIsCutToTheBufferAndAlwaysTerminated) {
  PLazyNode second = tree_->NextSiblingNode(first_);
  struct Case {
    int size;
    const wchar_t* expected;
  };
  // "node 1" has 6 characters: sizes 20 and 7 both hold it with its terminator, size 4 keeps 3
  // characters, and size 1 holds only the terminator.
  for (const Case c : {Case{20, L"node 1"}, Case{7, L"node 1"}, Case{4, L"nod"}, Case{1, L""}}) {
    wchar_t buffer[32];
    std::fill(std::begin(buffer), std::end(buffer), L'#');
    TVITEMW item = TextItem(second, buffer, c.size);
    ASSERT_EQ(Send(TVM_GETITEMW, 0, &item), 1) << c.size;
    EXPECT_STREQ(buffer, c.expected) << c.size;
    // The buffer was filled with '#', so a '#' still in the slot at index size shows nothing was
    // written past the stated size.
    EXPECT_EQ(buffer[c.size], L'#') << "nothing written past the buffer, size " << c.size;
  }
}

TEST_F(TreeViewQueryTest, AnEmptyOrNegativeBufferSizeWritesNothing) {
  // Any size below one skips only the text, with no buffer check, and the rest of the record is
  // still answered.
  for (int size : {0, -1, -100000}) {
    wchar_t buffer[4] = {L'#', L'#', L'#', L'#'};
    TVITEMW item = TextItem(first_, buffer, size);
    item.mask |= TVIF_CHILDREN;
    EXPECT_EQ(Send(TVM_GETITEMW, 0, &item), 1) << size;
    EXPECT_EQ(item.cChildren, 2) << "the rest is still answered";
    EXPECT_EQ(buffer[0], L'#') << size;
  }
}

TEST_F(TreeViewQueryTest, RecordsAndBuffersThatAreNotOurWritableMemoryAreRefused) {
  // Read-only memory of this process stands for a pointer from elsewhere.
  void* page = VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  ASSERT_NE(page, nullptr);
  auto* text = static_cast<wchar_t*>(page);
  text[0] = L'#';
  DWORD old = 0;
  ASSERT_TRUE(VirtualProtect(page, 4096, PAGE_READONLY, &old));

  TVITEMW item = TextItem(first_, text, 10);
  item.mask |= TVIF_CHILDREN;
  // -7 is a marker: it survives only if the record is refused before any field is written.
  item.cChildren = -7;
  EXPECT_EQ(Send(TVM_GETITEMW, 0, &item), 0);
  EXPECT_EQ(item.cChildren, -7) << "refused before anything is written";
  EXPECT_EQ(text[0], L'#');

  // A buffer that runs past the end of its memory.
  VirtualProtect(page, 4096, PAGE_READWRITE, &old);
  // The page holds 2048 wide characters, so this buffer has 3 left but claims 10, reaching 14
  // bytes past the allocation.
  wchar_t* nearEnd = text + 2048 - 3;
  item = TextItem(first_, nearEnd, 10);
  EXPECT_EQ(Send(TVM_GETITEMW, 0, &item), 0);

  // The record itself in memory we may not write, and a made-up address.
  auto* record = static_cast<TVITEMW*>(page);
  *record = TextItem(first_, nullptr, 0);
  record->mask = TVIF_HANDLE | TVIF_CHILDREN;
  // With the record itself read-only, it is refused before its handle is read.
  VirtualProtect(page, 4096, PAGE_READONLY, &old);
  EXPECT_EQ(Send(TVM_GETITEMW, 0, record), 0);
  // A small made-up address is not committed memory, so both messages refuse it.
  EXPECT_EQ(SendMessageW(tree_->Handle(), TVM_GETITEMW, 0, static_cast<LPARAM>(0x10)), 0);
  EXPECT_EQ(SendMessageW(tree_->Handle(), TVM_GETITEMRECT, 0, static_cast<LPARAM>(0x10)), 0);
  VirtualFree(page, 0, MEM_RELEASE);
}

TEST(WritableRangeTest, CoversTheWholeRange) {
  int local[4] = {};
  EXPECT_TRUE(IsWritableRange(local, sizeof(local)));
  EXPECT_FALSE(IsWritableRange(nullptr, 4));
  // A zero size is refused even for writable memory.
  EXPECT_FALSE(IsWritableRange(local, 0));
  static const int constant = 5;
  // A static const normally lies in a read-only section, so writing to it is refused.
  EXPECT_FALSE(IsWritableRange(&constant, sizeof(constant)));
  EXPECT_FALSE(IsWritableRange(reinterpret_cast<void*>(~uintptr_t{0} - 2), 16)) << "wraps around";
  // Two writable pages, then a reserved one.
  char* base = static_cast<char*>(VirtualAlloc(nullptr, 3 * 4096, MEM_RESERVE, PAGE_NOACCESS));
  ASSERT_NE(base, nullptr);
  ASSERT_NE(VirtualAlloc(base, 2 * 4096, MEM_COMMIT, PAGE_READWRITE), nullptr);
  // This range ends exactly at the end of the two committed pages; the next call reaches 100 bytes
  // into the reserved page and is refused.
  EXPECT_TRUE(IsWritableRange(base + 100, 2 * 4096 - 100));
  EXPECT_FALSE(IsWritableRange(base + 100, 2 * 4096));
  VirtualFree(base, 0, MEM_RELEASE);
}

}  // namespace
}  // namespace lazytree::test
