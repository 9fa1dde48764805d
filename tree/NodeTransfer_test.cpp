// Moving nodes within and between trees, and copy, cut and paste between
// trees through the system clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/io/Stream.h"
#include "platform/io/StreamAdapter.h"
#include "tree/NumberedTreeSupport_win.h"
#include "tree/TreeError.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::ExpectConsistent;

// A data object that offers node records only as a stream, positioned at
// its end as a writer leaves it.
class StreamDataObject final : public IDataObject {
 public:
  // Owns a copy of the record bytes. Every GetData call serves a new stream built from that copy.
  explicit StreamDataObject(std::vector<uint8_t> records) : records_(std::move(records)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
      *out = this;
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // The object lives on the test's stack, so reference counts are fixed at 1 and Release never
  // deletes it. For the same reason QueryInterface hands out `this` without counting.
  ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  // The stream is left at its end, the way a writer leaves it, so the receiver has to reposition
  // it before reading the records.
  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
    auto stream = std::make_unique<plat::TMemoryStream>(records_);
    stream->Seek(0, plat::SeekOrigin::End);
    medium->tymed = TYMED_ISTREAM;
    medium->pstm = plat::TStreamAdapter::Create(std::move(stream));
    // With no release object, ReleaseStgMedium on the receiver's side releases the stream itself.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    // Only the tree data format on an IStream medium is offered. Every other request, including
    // any other medium for the same format, gets DV_E_FORMATETC, and GetData refuses it too.
    return format->cfFormat == TreeDataClipboardFormat() && (format->tymed & TYMED_ISTREAM) ? S_OK : DV_E_FORMATETC;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

 private:
  std::vector<uint8_t> records_;
};

class NodeTransferTest : public test::TreeTest {
 protected:
  // A string tree whose nodes carry a number, shown as "n<number>".
  template <class T = TLazyStringTree>
  T* NumberedTree(bool shown = false) {
    // The clipboard and window-message tests ask for shown trees. The move, reference and stream
    // tests use trees that are not shown.
    T* tree = shown ? MakeShownTree<T>() : MakeTree<T>();
    test::MakeNumbered(*tree);
    // Only string trees have OnGetText. The number is turned into "n<number>" and widened to
    // UTF-16 one character at a time, which is exact for these ASCII characters.
    if constexpr (std::is_base_of_v<TCustomLazyStringTree, T>) {
      tree->OnGetText = [](TBaseLazyTree* sender, PLazyNode node, TColumnIndex, TVSTTextType, std::u16string& text) {
        const std::string s = "n" + std::to_string(*sender->template NodeData<uint32_t>(node));
        text.assign(s.begin(), s.end());
      };
    }
    // Multi-select lets the tests select several nodes, such as 2 and 4, before a copy or a cut.
    auto options = tree->TreeOptions().SelectionOptions();
    options.Include(TLTSelectionOption::toMultiSelect);
    tree->TreeOptions().SetSelectionOptions(options);
    return tree;
  }
  static PLazyNode Add(TBaseLazyTree* tree, PLazyNode parent, uint32_t number) {
    return test::AddNumbered(*tree, parent, number);
  }
  // A linear walk over every node. It returns the first node with the number in tree order, or
  // null if there is none. After a copy within one tree, the earlier duplicate wins.
  static PLazyNode Find(TBaseLazyTree* tree, uint32_t number) {
    for (PLazyNode n = tree->FirstNodeRaw(); n; n = tree->NextNodeRaw(n)) {
      if (*tree->NodeData<uint32_t>(n) == number) return n;
    }
    return nullptr;
  }
  static std::string Describe(TBaseLazyTree* tree) { return test::DescribeNumbers(*tree); }
  // 1 (2, 3), 4
  template <class T = TLazyStringTree>
  T* SmallTree(bool shown = false) {
    T* tree = NumberedTree<T>(shown);
    PLazyNode one = Add(tree, nullptr, 1);
    Add(tree, one, 2);
    Add(tree, one, 3);
    Add(tree, nullptr, 4);
    // Expanding 1 shows its children, which the clipboard tests select and see in the copied text.
    tree->SetNodeExpanded(one, true);
    return tree;
  }
  // Gives an empty string when the clipboard cannot be opened or holds no Unicode text.
  static std::u16string ClipboardUnicodeText() {
    std::u16string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
      if (auto* p = static_cast<const char16_t*>(GlobalLock(data))) {
        text = p;
        GlobalUnlock(data);
      }
    }
    CloseClipboard();
    return text;
  }
  // ASSERT_TRUE in a void function only returns from it. On success, SetClipboardData takes over
  // the global memory, so it is not freed here.
  static void PutOnClipboard(UINT format, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(memory), bytes.data(), bytes.size());
    GlobalUnlock(memory);
    SetClipboardData(format, memory);
    CloseClipboard();
  }
};

TEST_F(NodeTransferTest, MovingWithinATreeKeepsTheNodesAndRefusesItsOwnSubtree) {
  auto* tree = SmallTree();
  std::vector<PLazyNode> moved;
  tree->OnNodeMoved = [&](TBaseLazyTree*, PLazyNode node) { moved.push_back(node); };
  PLazyNode four = Find(tree, 4);
  // Inserting 4 before 2 makes it a child of 1. The same node object moves, and OnNodeMoved
  // reports it once.
  tree->MoveNode(four, Find(tree, 2), TLTNodeAttachMode::amInsertBefore, false);
  EXPECT_EQ(Describe(tree), "1(4,2,3)");
  EXPECT_EQ(Find(tree, 4), four);
  EXPECT_EQ(moved, std::vector<PLazyNode>{four});
  ExpectConsistent(*tree);

  try {
    // 3 is inside the subtree of 1, so the move raises kMoveIntoOwnChild and the tree is left as
    // it was.
    tree->MoveNode(Find(tree, 1), Find(tree, 3), TLTNodeAttachMode::amAddChildLast, false);
    ADD_FAILURE() << "moved into its own subtree";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.HelpContext(), kMoveIntoOwnChild.code);
  }
  EXPECT_EQ(Describe(tree), "1(4,2,3)");

  // Children only, to the end of the root; and a refusal changes nothing.
  tree->MoveNode(Find(tree, 1), nullptr, TLTNodeAttachMode::amAddChildLast, true);
  EXPECT_EQ(Describe(tree), "4,2,3,1");
  ExpectConsistent(*tree);
  // A handler that clears `allowed` refuses the move, and the order stays "4,2,3,1".
  tree->OnNodeMoving = [](TBaseLazyTree*, PLazyNode, PLazyNode, bool& allowed) { allowed = false; };
  tree->MoveNode(Find(tree, 1), Find(tree, 4), TLTNodeAttachMode::amInsertBefore, false);
  EXPECT_EQ(Describe(tree), "4,2,3,1");
}

TEST_F(NodeTransferTest, MovingToAnotherTreeTakesTheSubtreeAcross) {
  auto* source = SmallTree();
  auto* target = NumberedTree();
  Add(target, nullptr, 10);
  std::vector<PLazyNode> moved;
  source->OnNodeMoved = [&](TBaseLazyTree*, PLazyNode node) { moved.push_back(node); };
  // The subtree of 1 goes into the other tree after 10. The source's OnNodeMoved receives the node
  // as it now stands in the target, and TreeOfNode confirms its new owner.
  source->MoveNode(Find(source, 1), Find(target, 10), TLTNodeAttachMode::amInsertAfter, false);
  EXPECT_EQ(Describe(source), "4");
  EXPECT_EQ(Describe(target), "10,1(2,3)");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0], Find(target, 1));
  EXPECT_EQ(TreeOfNode(moved[0]), target);
  ExpectConsistent(*source);
  ExpectConsistent(*target);
}

TEST_F(NodeTransferTest, CopyAndPasteBetweenTwoTreesThroughTheClipboard) {
  auto* source = SmallTree(true);
  source->AddNodeToSelection(Find(source, 2));
  source->AddNodeToSelection(Find(source, 4));
  source->CopyToClipboard();
  // Only the selected nodes, 2 and 4, get vsInClipboard. Their parent 1 does not.
  EXPECT_TRUE(source->HasState(TLazyTreeState::tsCopyPending));
  EXPECT_TRUE(Find(source, 2)->Has(vsInClipboard));
  EXPECT_TRUE(Find(source, 4)->Has(vsInClipboard));
  EXPECT_FALSE(Find(source, 1)->Has(vsInClipboard));
  // The text formats go with the nodes (tab-separated, level-indented).
  EXPECT_EQ(ClipboardUnicodeText(), u"\tn2\r\nn4\r\n");

  auto* target = NumberedTree(true);
  Add(target, nullptr, 10);
  Add(target, nullptr, 11);
  target->SetFocusedNode(Find(target, 10));
  // Pasting after the focused node 10 puts the pasted nodes between 10 and 11.
  target->SetDefaultPasteMode(TLTNodeAttachMode::amInsertAfter);
  std::vector<TChangeReason> reasons;
  int copied = 0;
  // Counts only calls that pass a non-null node. Two nodes pasted means two calls.
  target->OnNodeCopied = [&](TBaseLazyTree*, PLazyNode node) { copied += node ? 1 : 0; };
  target->OnStructureChange = [&](TBaseLazyTree*, PLazyNode, TChangeReason reason) { reasons.push_back(reason); };
  EXPECT_TRUE(target->PasteFromClipboard());
  EXPECT_EQ(Describe(target), "10,2,4,11");
  EXPECT_EQ(copied, 2);
  // A copy leaves the source unchanged, and its copy stays pending after the paste.
  EXPECT_EQ(Describe(source), "1(2,3),4");
  EXPECT_TRUE(source->HasState(TLazyTreeState::tsCopyPending));
  ExpectConsistent(*target);
  // Reported once for the whole paste.
  EXPECT_EQ(reasons, std::vector<TChangeReason>{TChangeReason::crAccumulated});

  // One node copied within the target itself is reported as a copy.
  reasons.clear();
  EXPECT_EQ(target->FocusedNode(), Find(target, 10));
  // The pasted nodes came selected, as they were in the source.
  EXPECT_EQ(target->SelectionCount(), 2);
  target->DeselectAll();
  target->AddNodeToSelection(Find(target, 11));
  target->CopyToClipboard();
  EXPECT_TRUE(target->PasteFromClipboard());
  // The copy of 11 lands after the focus, 10, which is still the focused node.
  EXPECT_EQ(Describe(target), "10,11,2,4,11");
  EXPECT_EQ(reasons, std::vector<TChangeReason>{TChangeReason::crNodeCopied});
  target->OnStructureChange = nullptr;
}

TEST_F(NodeTransferTest, CutAndPasteIntoAnotherTreeMovesTheNodes) {
  auto* source = SmallTree(true);
  source->AddNodeToSelection(Find(source, 3));
  source->AddNodeToSelection(Find(source, 4));
  source->CutToClipboard();
  EXPECT_TRUE(source->HasState(TLazyTreeState::tsCutPending));
  int moved = 0;
  // Counting moves on the source shows that a cut pasted into another tree moves the nodes rather
  // than copying them.
  source->OnNodeMoved = [&](TBaseLazyTree*, PLazyNode) { ++moved; };

  auto* target = NumberedTree(true);
  int copied = 0;
  target->OnNodeCopied = [&](TBaseLazyTree*, PLazyNode) { ++copied; };
  // The target has no focus, so the nodes go to its root, in the order they were cut.
  EXPECT_TRUE(target->PasteFromClipboard());
  EXPECT_EQ(Describe(target), "3,4");
  EXPECT_EQ(Describe(source), "1(2)");
  EXPECT_EQ(moved, 2);
  EXPECT_EQ(copied, 0);
  EXPECT_FALSE(source->HasState(TLazyTreeState::tsCutPending));
  ExpectConsistent(*source);
  ExpectConsistent(*target);
}

TEST_F(NodeTransferTest, CutAndPasteWithinOneTreeMovesTheSameNodes) {
  auto* tree = SmallTree(true);
  PLazyNode four = Find(tree, 4);
  tree->AddNodeToSelection(four);
  tree->CutToClipboard();
  tree->SetFocusedNode(Find(tree, 2));
  // amAddChildFirst under the focused node 2 makes 4 its first child, and 4 is the same node
  // object as before.
  tree->SetDefaultPasteMode(TLTNodeAttachMode::amAddChildFirst);
  EXPECT_TRUE(tree->PasteFromClipboard());
  EXPECT_EQ(Describe(tree), "1(2(4),3)");
  EXPECT_EQ(Find(tree, 4), four);
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsCutPending));
  ExpectConsistent(*tree);
}

TEST_F(NodeTransferTest, AnotherOwnerOfTheClipboardDropsTheMarks) {
  auto* tree = SmallTree(true);
  tree->AddNodeToSelection(Find(tree, 4));
  tree->CopyToClipboard();
  ASSERT_TRUE(Find(tree, 4)->Has(vsInClipboard));
  // Emptying the clipboard from outside makes another owner take it over.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  CloseClipboard();
  // Pending messages are pumped before the checks, so the tree can react to the clipboard change.
  plat::test::PumpPending();
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsCopyPending));
  EXPECT_FALSE(Find(tree, 4)->Has(vsInClipboard));
}

TEST_F(NodeTransferTest, DamagedTreeDataFromOutsideChangesNothing) {
  auto* source = SmallTree();
  const std::vector<uint8_t> records = source->NodeRecordsOf({Find(source, 1)});
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    int code;
  };
  // A clipboard block is a 4-byte count, the byte length of the records, followed by the records
  // themselves.
  const auto block = [&](uint32_t count, std::vector<uint8_t> body) {
    std::vector<uint8_t> b(4);
    std::memcpy(b.data(), &count, 4);
    b.insert(b.end(), body.begin(), body.end());
    return b;
  };
  std::vector<uint8_t> badAnchor = records;
  // Byte 0 is the low byte of the first chunk's type. Type 7 is not the anchor type, so the paste
  // fails with 2005.
  badAnchor[0] = 7;
  // Dropping the last two bytes leaves the record shorter than its anchor claims, which gives
  // 2006.
  std::vector<uint8_t> cut(records.begin(), records.end() - 2);
  const std::vector<Case> cases = {
      {"count beyond the block", block(static_cast<uint32_t>(records.size()) + 1, records), 2006},
      {"not a record", block(static_cast<uint32_t>(badAnchor.size()), badAnchor), 2005},
      {"record cut short", block(static_cast<uint32_t>(cut.size()), cut), 2006},
  };
  auto* target = NumberedTree(true);
  Add(target, nullptr, 10);
  for (const Case& c : cases) {
    PutOnClipboard(TreeDataClipboardFormat(), c.block);
    try {
      target->PasteFromClipboard();
      ADD_FAILURE() << c.name << " pasted";
    } catch (const ELazyTreeError& e) {
      EXPECT_EQ(e.HelpContext(), c.code) << c.name;
    }
    // Every refused block is rejected before anything is inserted, so the target stays "10".
    EXPECT_EQ(Describe(target), "10") << c.name;
    ExpectConsistent(*target);
  }
  // The good block pastes, with the root as target when no node has the focus.
  PutOnClipboard(TreeDataClipboardFormat(), block(static_cast<uint32_t>(records.size()), records));
  EXPECT_TRUE(target->PasteFromClipboard());
  EXPECT_EQ(Describe(target), "10,1(2,3)");
}

TEST_F(NodeTransferTest, NodeRecordsArriveAlsoAsAStream) {
  auto* source = SmallTree();
  // The records of 1 and 4, in that order. 1 carries its children 2 and 3.
  StreamDataObject data(source->NodeRecordsOf({Find(source, 1), Find(source, 4)}));
  auto* target = NumberedTree();
  PLazyNode anchor = Add(target, nullptr, 10);
  // The anchor is node 10 and the mode is amAddChildFirst. Each record becomes the new first child
  // in turn, so 4 ends up before 1.
  EXPECT_TRUE(target->InsertNodeData(nullptr, &data, anchor, TLTNodeAttachMode::amAddChildFirst, false));
  // Each record in turn becomes the first child.
  EXPECT_EQ(Describe(target), "10(4,1(2,3))");
  ExpectConsistent(*target);
  // A read-only tree takes nothing, though the data is on offer.
  auto* other = NumberedTree();
  auto misc = other->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toReadOnly);
  other->TreeOptions().SetMiscOptions(misc);
  // A read-only tree still reports true here, yet inserts nothing.
  EXPECT_TRUE(other->InsertNodeData(nullptr, &data, nullptr, TLTNodeAttachMode::amAddChildLast, false));
  EXPECT_EQ(other->TotalCount(), 0u);
}

TEST_F(NodeTransferTest, TheWindowsClipboardMessagesCopyAndPaste) {
  auto* source = SmallTree(true);
  source->AddNodeToSelection(Find(source, 3));
  SendMessageW(source->Handle(), WM_COPY, 0, 0);
  EXPECT_TRUE(source->HasState(TLazyTreeState::tsCopyPending));
  auto* target = NumberedTree(true);
  // WM_PASTE on the target takes what WM_COPY put on the clipboard, with the same result as
  // PasteFromClipboard.
  SendMessageW(target->Handle(), WM_PASTE, 0, 0);
  EXPECT_EQ(Describe(target), "3");
  // A cut replaces the pending copy: the cut flag is set and the copy flag is cleared.
  SendMessageW(source->Handle(), WM_CUT, 0, 0);
  EXPECT_TRUE(source->HasState(TLazyTreeState::tsCutPending));
  EXPECT_FALSE(source->HasState(TLazyTreeState::tsCopyPending));
}

TEST_F(NodeTransferTest, OnlyReferencesToLiveTreesOfThisProcessCount) {
  auto* tree = MakeTree();
  const auto reference = [](uint32_t process, TBaseLazyTree* t) {
    // A reference is the 4-byte process id followed by the raw bytes of the tree pointer.
    std::vector<uint8_t> bytes(4 + sizeof(t));
    std::memcpy(bytes.data(), &process, 4);
    std::memcpy(bytes.data() + 4, &t, sizeof(t));
    return bytes;
  };
  const uint32_t self = GetCurrentProcessId();
  auto ours = reference(self, tree);
  EXPECT_EQ(TBaseLazyTree::TreeFromReference(ours.data(), ours.size()), tree);
  // A different process id is refused, even though the pointer names a live tree.
  auto foreign = reference(self + 4, tree);
  EXPECT_EQ(TBaseLazyTree::TreeFromReference(foreign.data(), foreign.size()), nullptr);
  // One byte short of the full size is refused.
  EXPECT_EQ(TBaseLazyTree::TreeFromReference(ours.data(), ours.size() - 1), nullptr);
  TBaseLazyTree* gone = nullptr;
  {
    // The tree is destroyed when this scope ends, so the reference made from it afterwards names a
    // tree that no longer exists and is refused.
    plat::ComponentPtr<TBaseLazyTree> temporary(new TBaseLazyTree(nullptr));
    gone = temporary.get();
  }
  auto stale = reference(self, gone);
  EXPECT_EQ(TBaseLazyTree::TreeFromReference(stale.data(), stale.size()), nullptr);
}

TEST_F(NodeTransferTest, AReadOnlyTreeNeitherCutsNorPastes) {
  auto* source = SmallTree(true);
  source->AddNodeToSelection(Find(source, 4));
  source->CopyToClipboard();
  auto* target = NumberedTree(true);
  auto misc = target->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toReadOnly);
  target->TreeOptions().SetMiscOptions(misc);
  // A read-only target refuses the paste and stays empty.
  EXPECT_FALSE(target->PasteFromClipboard());
  EXPECT_EQ(target->TotalCount(), 0u);
  auto sourceMisc = source->TreeOptions().MiscOptions();
  sourceMisc.Include(TLTMiscOption::toReadOnly);
  source->TreeOptions().SetMiscOptions(sourceMisc);
  // A read-only source does not cut, so no cut becomes pending.
  source->CutToClipboard();
  EXPECT_FALSE(source->HasState(TLazyTreeState::tsCutPending));
}

}  // namespace
}  // namespace lazytree
