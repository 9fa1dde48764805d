// Dragging nodes between trees over real OLE: the drag manager as drop
// source and drop target, the tree's answers to drag enter, over, leave and
// drop, and whole drags run by DoDragDrop.
#include <windows.h>

#include <ole2.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "tree/DataObject_win.h"
#include "tree/DragImage_win.h"
#include "tree/DragManager_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;
using DS = TBaseLazyTree::TDragState;

constexpr DWORD kCopyMove = DROPEFFECT_COPY | DROPEFFECT_MOVE;

class DragDropTest : public TreeTest {
 protected:
  // A shown string tree of `count` top-level nodes, its form at `left`.
  TLazyStringTree* MakeShownStringTree(int count, int left) {
    auto* tree = MakeShownTree<TLazyStringTree>(240, 200);
    tree->Parent()->SetBounds(left, 40, tree->Parent()->Width(), tree->Parent()->Height());
    tree->SetRootNodeCount(count);
    tree->ClipboardFormats().Add("Lazy Tree Data");
    plat::test::PumpPending();
    return tree;
  }
  static PLazyNode NodeAt(TBaseLazyTree* tree, uint32_t index) {
    PLazyNode node = tree->FirstNode();
    while (node && node->Index != index) node = node->NextSibling;
    return node;
  }
  // A screen point in a node's row: on its label, or at the far right of
  // the row in its upper or lower quarter.
  enum class Spot { Label, RightUpper, RightLower };
  static POINT ScreenPoint(TBaseLazyTree* tree, PLazyNode node, Spot spot) {
    const plat::TRect label = tree->DisplayRect(node, tree->Header().MainColumn(), true);
    const plat::TRect row = tree->DisplayRect(node, NoColumn, false);
    POINT p{};
    switch (spot) {
      case Spot::Label: p = {(label.Left + label.Right) / 2, (label.Top + label.Bottom) / 2}; break;
      case Spot::RightUpper: p = {tree->ClientWidth() - 6, row.Top + row.Height() / 4}; break;
      case Spot::RightLower: p = {tree->ClientWidth() - 6, row.Bottom - 1 - row.Height() / 4}; break;
    }
    ClientToScreen(tree->Handle(), &p);
    return p;
  }
  static plat::ComPtr<IDropTarget> DropTargetOf(TBaseLazyTree* tree) {
    return plat::ComPtr<ILTDragManager>(tree->DragManager()).As<IDropTarget>();
  }
  static POINTL L(POINT p) { return {p.x, p.y}; }

  // A drag of one tree's data over another tree, through the target's drop
  // target; each step returns the drop target's answer and keeps the effect.
  struct DragSession {
    plat::ComPtr<IDataObject> data;
    plat::ComPtr<IDropTarget> target;
    TBaseLazyTree* onto;
    DWORD effect = 0;
    HRESULT Enter(PLazyNode node, Spot spot, DWORD keys = 0) {
      effect = kCopyMove;
      return target->DragEnter(data.get(), keys, L(ScreenPoint(onto, node, spot)), &effect);
    }
    HRESULT Over(PLazyNode node, Spot spot, DWORD keys = 0) {
      effect = kCopyMove;
      return target->DragOver(keys, L(ScreenPoint(onto, node, spot)), &effect);
    }
    HRESULT Drop(PLazyNode node, Spot spot, DWORD keys = 0) {
      effect = kCopyMove;
      return target->Drop(data.get(), keys, L(ScreenPoint(onto, node, spot)), &effect);
    }
  };
  static DragSession DragOnto(TBaseLazyTree* from, TBaseLazyTree* onto) {
    return {from->DragManager()->DataObject(), DropTargetOf(onto), onto};
  }

  // What the target's events saw.
  struct Seen {
    std::vector<DS> states;
    std::vector<TBaseLazyTree*> sources;
    int drops = 0;
    TBaseLazyTree* dropSource = nullptr;
    TBaseLazyTree::TFormatArray formats;
    TDropMode dropMode = TDropMode::dmNowhere;
    DWORD dropEffect = 0;
    std::string treeData;
  };
  void Watch(TBaseLazyTree* target, Seen& seen, bool accept = true) {
    target->OnDragOver = [&seen, accept](TBaseLazyTree*, TBaseLazyTree* source, plat::TShiftState, DS state,
                                         plat::TPoint, TDropMode, DWORD&, bool& accepted) {
      seen.states.push_back(state);
      seen.sources.push_back(source);
      accepted = accept;
    };
    target->OnDragDrop = [&seen](TBaseLazyTree*, TBaseLazyTree* source, IDataObject* data,
                                 const TBaseLazyTree::TFormatArray& formats, plat::TShiftState, plat::TPoint,
                                 DWORD& effect, TDropMode mode) {
      ++seen.drops;
      seen.dropSource = source;
      seen.formats = formats;
      seen.dropMode = mode;
      seen.dropEffect = effect;
      FORMATETC format{static_cast<CLIPFORMAT>(TreeDataClipboardFormat()), nullptr, DVASPECT_CONTENT, -1,
                       TYMED_HGLOBAL};
      STGMEDIUM medium{};
      if (SUCCEEDED(data->GetData(&format, &medium))) {
        const auto* bytes = static_cast<const char*>(GlobalLock(medium.hGlobal));
        seen.treeData.assign(bytes, GlobalSize(medium.hGlobal));
        GlobalUnlock(medium.hGlobal);
        ReleaseStgMedium(&medium);
      }
    };
  }
  // The bytes "Lazy Tree Data" holds for the given nodes.
  static std::string TreeDataFor(TBaseLazyTree* tree, std::vector<PLazyNode> nodes) {
    plat::TMemoryStream records;
    for (PLazyNode node : nodes) tree->WriteNode(records, node);
    const uint32_t size = static_cast<uint32_t>(records.Bytes().size());
    std::string result(4, '\0');
    std::memcpy(result.data(), &size, 4);
    result.append(records.Bytes().begin(), records.Bytes().end());
    return result;
  }
};

TEST_F(DragDropTest, DropSourceAnswersByEscapeAndButtons) {
  auto* tree = MakeTree<TBaseLazyTree>();
  plat::ComPtr<IDropSource> source = plat::ComPtr<ILTDragManager>(tree->DragManager()).As<IDropSource>();
  ASSERT_TRUE(source);
  struct Case {
    BOOL escape;
    DWORD keys;
    HRESULT expected;
  };
  const Case cases[] = {
      {FALSE, MK_LBUTTON, S_OK},
      {FALSE, MK_RBUTTON | MK_CONTROL, S_OK},
      {TRUE, MK_LBUTTON, DRAGDROP_S_CANCEL},
      {FALSE, MK_LBUTTON | MK_RBUTTON, DRAGDROP_S_CANCEL},
      {FALSE, 0, DRAGDROP_S_DROP},
      {FALSE, MK_SHIFT, DRAGDROP_S_DROP},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(source->QueryContinueDrag(c.escape, c.keys), c.expected) << c.escape << " " << c.keys;
  }
  EXPECT_EQ(source->GiveFeedback(DROPEFFECT_COPY), DRAGDROP_S_USEDEFAULTCURSORS);
}

TEST_F(DragDropTest, OnCreateDragManagerMaySupplyTheManager) {
  auto* tree = MakeTree<TBaseLazyTree>();
  auto* other = MakeTree<TBaseLazyTree>();
  plat::ComPtr<ILTDragManager> supplied = plat::ComPtr<ILTDragManager>::Attach(new TLTDragManager(other));
  tree->OnCreateDragManager = [&](TBaseLazyTree*, plat::ComPtr<ILTDragManager>& manager) { manager = supplied; };
  EXPECT_EQ(tree->DragManager(), supplied.get());
  EXPECT_EQ(tree->DragManager(), supplied.get()) << "kept, not made again";
  // The data object comes from OnCreateDataObject when it gives one.
  auto* third = MakeTree<TBaseLazyTree>();
  plat::ComPtr<IDataObject> own = plat::ComPtr<IDataObject>::Attach(new TLTDataObject(other, false));
  third->OnCreateDataObject = [&](TBaseLazyTree*, plat::ComPtr<IDataObject>& data) { data = own; };
  EXPECT_EQ(third->DragManager()->DataObject(), own);
  third->OnCreateDataObject = nullptr;
  auto* made = dynamic_cast<TLTDataObject*>(MakeTree<TBaseLazyTree>()->DragManager()->DataObject().get());
  ASSERT_NE(made, nullptr);
}

TEST_F(DragDropTest, TheTreeWindowIsADropTargetFromItsCreation) {
  auto* tree = MakeShownStringTree(2, 0);
  ASSERT_TRUE(tree->TreeOptions().MiscOptions().Contains(TLTMiscOption::toAcceptOLEDrop));
  EXPECT_EQ(RevokeDragDrop(tree->Handle()), S_OK);
  EXPECT_EQ(RevokeDragDrop(tree->Handle()), DRAGDROP_E_NOTREGISTERED);
}

// The suggested effect: by the source, then by the modifier keys, each only
// when the allowed effects have it.
TEST_F(DragDropTest, SuggestedEffectFollowsSourceAndKeys) {
  auto* tree = MakeTree<TBaseLazyTree>();
  auto* other = MakeTree<TBaseLazyTree>();
  constexpr DWORD kAll = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
  struct Case {
    const char* what;
    TBaseLazyTree* source;
    plat::TShiftState shift;
    DWORD allowed;
    DWORD expected;
  };
  const Case cases[] = {
      {"own tree moves", tree, 0, kAll, DROPEFFECT_MOVE},
      {"another tree copies", other, 0, kAll, DROPEFFECT_COPY},
      {"from outside copies", nullptr, 0, kAll, DROPEFFECT_COPY},
      {"Ctrl copies", tree, plat::ssCtrl, kAll, DROPEFFECT_COPY},
      {"Shift moves", other, plat::ssShift, kAll, DROPEFFECT_MOVE},
      {"Ctrl+Shift links", other, plat::ssCtrl | plat::ssShift, kAll, DROPEFFECT_LINK},
      {"Alt links", other, plat::ssAlt, kAll, DROPEFFECT_LINK},
      {"Ctrl with move only stays move", other, plat::ssCtrl, DROPEFFECT_MOVE, DROPEFFECT_MOVE},
      {"Alt without link keeps the default", tree, plat::ssAlt, kCopyMove, DROPEFFECT_MOVE},
      {"nothing to choose keeps all", other, 0, DROPEFFECT_LINK, DROPEFFECT_LINK},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tree->SuggestDropEffect(c.source, c.shift, plat::Point(0, 0), c.allowed), c.expected) << c.what;
  }
}

// One drag from tree A over tree B and onto it, the data object handed to
// B's drop target directly: with the shell's drop-target service and
// without it.
TEST_F(DragDropTest, ADragFromAnotherTreeEntersMovesAndDrops) {
  for (const bool withHelper : {true, false}) {
    SCOPED_TRACE(withHelper ? "with the shell's service" : "without it");
    auto* a = MakeShownStringTree(3, 0);
    auto* b = MakeShownStringTree(5, 400);
    if (!withHelper) dynamic_cast<TLTDragManager*>(b->DragManager())->DropTargetHelperUnavailable();
    a->AddNodeToSelection(NodeAt(a, 1));
    Seen seen;
    Watch(b, seen);
    DragSession drag = DragOnto(a, b);
    ASSERT_EQ(drag.Enter(NodeAt(b, 1), Spot::Label, MK_LBUTTON), S_OK);
    EXPECT_EQ(drag.effect, DWORD{DROPEFFECT_COPY}) << "another tree: copy";
    EXPECT_TRUE(b->IsOLEDropTarget());
    EXPECT_EQ(b->DragManager()->SourceTree(), a);
    EXPECT_EQ(b->DropTargetNode(), NodeAt(b, 1));
    EXPECT_EQ(b->LastDropMode(), TDropMode::dmOnNode);

    struct Step {
      uint32_t node;
      Spot spot;
      TDropMode mode;
    };
    for (const Step step : {Step{2, Spot::RightLower, TDropMode::dmBelow}, Step{2, Spot::RightUpper, TDropMode::dmAbove},
                            Step{3, Spot::Label, TDropMode::dmOnNode}}) {
      ASSERT_EQ(drag.Over(NodeAt(b, step.node), step.spot, MK_LBUTTON), S_OK);
      EXPECT_EQ(b->DropTargetNode(), NodeAt(b, step.node));
      EXPECT_EQ(b->LastDropMode(), step.mode) << step.node;
      EXPECT_EQ(drag.effect, DWORD{DROPEFFECT_COPY});
    }
    ASSERT_EQ(drag.Drop(NodeAt(b, 3), Spot::Label, MK_LBUTTON), S_OK);
    EXPECT_EQ(drag.effect, DWORD{DROPEFFECT_COPY});
    EXPECT_EQ(seen.drops, 1);
    EXPECT_EQ(seen.dropSource, a);
    EXPECT_EQ(seen.dropMode, TDropMode::dmOnNode);
    EXPECT_NE(std::find(seen.formats.begin(), seen.formats.end(), TreeDataClipboardFormat()), seen.formats.end());
    EXPECT_EQ(seen.treeData, TreeDataFor(a, {NodeAt(a, 1)}));
    EXPECT_EQ(seen.states.front(), DS::dsDragEnter);
    EXPECT_EQ(seen.states.back(), DS::dsDragMove);
    for (TBaseLazyTree* source : seen.sources) EXPECT_EQ(source, a);
    EXPECT_EQ(b->DropTargetNode(), nullptr);
    EXPECT_FALSE(b->IsOLEDropTarget());
    test::DetachHandlers(*b);
  }
}

TEST_F(DragDropTest, ARefusedDragGetsNoEffectAndNoDrop) {
  auto* a = MakeShownStringTree(2, 0);
  auto* b = MakeShownStringTree(2, 400);
  a->AddNodeToSelection(NodeAt(a, 0));
  Seen seen;
  Watch(b, seen, false);
  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 0), Spot::Label, MK_LBUTTON), S_OK);
  EXPECT_EQ(drag.effect, DWORD{DROPEFFECT_NONE});
  EXPECT_EQ(drag.Drop(NodeAt(b, 0), Spot::Label, MK_LBUTTON), E_FAIL);
  EXPECT_EQ(seen.drops, 0);
  EXPECT_EQ(drag.effect, DWORD{DROPEFFECT_NONE});
}

TEST_F(DragDropTest, LeavingClearsTheTargetAndTellsTheTree) {
  auto* a = MakeShownStringTree(2, 0);
  auto* b = MakeShownStringTree(2, 400);
  Seen seen;
  Watch(b, seen);
  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 1), Spot::Label), S_OK);
  ASSERT_EQ(b->DropTargetNode(), NodeAt(b, 1));
  EXPECT_EQ(drag.target->DragLeave(), S_OK);
  EXPECT_EQ(b->DropTargetNode(), nullptr);
  EXPECT_EQ(b->DragManager()->SourceTree(), nullptr);
  EXPECT_FALSE(b->IsOLEDropTarget());
  ASSERT_FALSE(seen.states.empty());
  EXPECT_EQ(seen.states.back(), DS::dsDragLeave);
  EXPECT_EQ(seen.sources.back(), nullptr);
}

// In report mode only the main column's label or icon makes a drop target.
TEST_F(DragDropTest, ReportModeFindsNoNodeOutsideTheLabel) {
  auto* a = MakeShownStringTree(1, 0);
  auto* b = MakeShownStringTree(3, 400);
  b->TreeOptions().SetMiscOptions(b->TreeOptions().MiscOptions() + TLTMiscOptions{TLTMiscOption::toReportMode});
  Seen seen;
  Watch(b, seen);
  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 1), Spot::Label), S_OK);
  ASSERT_EQ(drag.Over(NodeAt(b, 1), Spot::RightLower), S_OK);
  EXPECT_EQ(b->DropTargetNode(), nullptr);
  EXPECT_EQ(b->LastDropMode(), TDropMode::dmNowhere);
  ASSERT_EQ(drag.Over(NodeAt(b, 2), Spot::Label), S_OK);
  EXPECT_EQ(b->DropTargetNode(), NodeAt(b, 2));
  drag.target->DragLeave();
}

// Resting over a collapsed node with children expands it after the delay.
TEST_F(DragDropTest, RestingOverACollapsedNodeExpandsIt) {
  auto* a = MakeShownStringTree(1, 0);
  auto* b = MakeShownStringTree(3, 400);
  b->SetAutoExpandDelay(30);
  b->SetChildCount(NodeAt(b, 1), 2);
  ASSERT_FALSE(b->IsNodeExpanded(NodeAt(b, 1)));
  Seen seen;
  Watch(b, seen);
  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 0), Spot::Label), S_OK);
  ASSERT_EQ(drag.Over(NodeAt(b, 1), Spot::Label), S_OK);
  EXPECT_TRUE(plat::test::PumpUntil([&] { return b->IsNodeExpanded(NodeAt(b, 1)); }, 3000));
  drag.target->DragLeave();
}

// DoDragDrop with the tree's data object and a drop source of the test's
// own that moves the real mouse onto tree B and then lets go.
class MovingDropSource final : public IDropSource {
 public:
  explicit MovingDropSource(std::vector<POINT> path) : path_(std::move(path)) {}
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (iid != IID_IUnknown && iid != IID_IDropSource) return E_NOINTERFACE;
    *object = this;
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
  ULONG STDMETHODCALLTYPE Release() override { return 1; }
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL, DWORD) override {
    if (step_ < path_.size()) {
      plat::test::MoveRealMouse(plat::Point(path_[step_].x, path_[step_].y));
      ++step_;
      return S_OK;
    }
    // One more round over the last point before letting go.
    return ++settle_ < 3 ? S_OK : DRAGDROP_S_DROP;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

 private:
  std::vector<POINT> path_;
  size_t step_ = 0;
  int settle_ = 0;
};

TEST_F(DragDropTest, DoDragDropWithATestSourceDropsOnTheOtherTree) {
  auto* a = MakeShownStringTree(3, 0);
  auto* b = MakeShownStringTree(4, 400);
  a->AddNodeToSelection(NodeAt(a, 2));
  Seen seen;
  Watch(b, seen);
  plat::ComPtr<IDataObject> data = a->DragManager()->DataObject();
  const POINT start = ScreenPoint(a, NodeAt(a, 2), Spot::Label);
  plat::test::MoveRealMouse(plat::Point(start.x, start.y));
  MovingDropSource source({ScreenPoint(b, NodeAt(b, 0), Spot::Label), ScreenPoint(b, NodeAt(b, 3), Spot::Label)});
  DWORD effect = DROPEFFECT_NONE;
  EXPECT_EQ(::DoDragDrop(data.get(), &source, kCopyMove, &effect), DRAGDROP_S_DROP);
  EXPECT_EQ(effect, DWORD{DROPEFFECT_COPY});
  EXPECT_EQ(seen.drops, 1);
  EXPECT_EQ(seen.dropSource, a);
  EXPECT_EQ(seen.dropMode, TDropMode::dmOnNode);
  EXPECT_EQ(seen.treeData, TreeDataFor(a, {NodeAt(a, 2)}));
  EXPECT_EQ(b->DropTargetNode(), nullptr);
}

// A drag the tree starts itself: DoDragDrop with the drag manager as drop
// source; the mouse rests over tree B with no button down, so the drag
// drops at once. B takes the nodes as a move, and A, which deletes moved
// nodes, loses them when the drag returns.
TEST_F(DragDropTest, ADragStartedByTheTreeMovesItsNodesToTheOtherTree) {
  auto* a = MakeShownStringTree(4, 0);
  auto* b = MakeShownStringTree(2, 400);
  a->TreeOptions().SetSelectionOptions(a->TreeOptions().SelectionOptions() +
                                       TLTSelectionOptions{TLTSelectionOption::toMultiSelect});
  a->AddNodeToSelection(NodeAt(a, 1));
  a->AddNodeToSelection(NodeAt(a, 2));
  a->SetFocusedNode(NodeAt(a, 1));
  std::vector<PLazyNode> draggedSeen;
  bool draggingDuringDrop = false;
  bool imageDuringDrop = false;
  b->OnDragOver = [](TBaseLazyTree*, TBaseLazyTree*, plat::TShiftState, DS, plat::TPoint, TDropMode, DWORD&,
                     bool& accept) { accept = true; };
  b->OnDragDrop = [&](TBaseLazyTree* sender, TBaseLazyTree* source, IDataObject*, const TBaseLazyTree::TFormatArray&,
                      plat::TShiftState, plat::TPoint, DWORD& effect, TDropMode) {
    draggingDuringDrop = source && source->HasState(TLazyTreeState::tsOLEDragging);
    // The shell draws it where it can; otherwise the tree's own is ready.
    imageDuringDrop = source && (source->DragImage().SystemDragImage() || source->DragImage().Prepared());
    draggedSeen = source ? source->DragSelection() : std::vector<PLazyNode>{};
    for (size_t i = 0; i < draggedSeen.size(); ++i) sender->AddChildNode(nullptr);
    effect = DROPEFFECT_MOVE;
  };
  const std::vector<PLazyNode> dragged{NodeAt(a, 1), NodeAt(a, 2)};
  const PLazyNode staying = NodeAt(a, 3);
  const POINT over = ScreenPoint(b, NodeAt(b, 1), Spot::Label);
  plat::test::MoveRealMouse(plat::Point(over.x, over.y));
  a->ArmDrag(true, -1);
  EXPECT_TRUE(draggingDuringDrop);
  EXPECT_TRUE(imageDuringDrop);
  EXPECT_FALSE(a->DragImage().Prepared()) << "the image ends with the drag";
  EXPECT_EQ(draggedSeen, dragged);
  EXPECT_EQ(NodeAt(a, 1), staying);
  EXPECT_EQ(a->LastDragEffect(), DWORD{DROPEFFECT_MOVE});
  EXPECT_EQ(b->RootNodeCount(), 4u);
  EXPECT_EQ(a->RootNodeCount(), 2u) << "the moved nodes left the source";
  EXPECT_FALSE(a->HasState(TLazyTreeState::tsOLEDragging));
  EXPECT_TRUE(a->DragSelection().empty());
  test::ExpectConsistent(*a);
}

// Armed, the drag waits for the mouse to move the threshold away.
TEST_F(DragDropTest, AnArmedDragWaitsForTheThreshold) {
  auto* a = MakeShownStringTree(2, 0);
  auto* b = MakeShownStringTree(2, 400);
  a->SetDragImageKind(TLTDragImageKind::diNoImage);
  a->AddNodeToSelection(NodeAt(a, 0));
  int drops = 0;
  b->OnDragOver = [](TBaseLazyTree*, TBaseLazyTree*, plat::TShiftState, DS, plat::TPoint, TDropMode, DWORD&,
                     bool& accept) { accept = true; };
  b->OnDragDrop = [&](TBaseLazyTree*, TBaseLazyTree*, IDataObject*, const TBaseLazyTree::TFormatArray&,
                      plat::TShiftState, plat::TPoint, DWORD&, TDropMode) { ++drops; };
  const POINT over = ScreenPoint(b, NodeAt(b, 0), Spot::Label);
  plat::test::MoveRealMouse(plat::Point(over.x, over.y));
  a->ArmDrag(false, 10);
  EXPECT_TRUE(a->HasState(TLazyTreeState::tsOLEDragPending));
  EXPECT_EQ(a->DragThreshold(), 10);
  // The mouse-down point is the panning anchor; small moves do nothing.
  a->MouseMove(0, a->PanningAnchor().X + 9, a->PanningAnchor().Y);
  EXPECT_TRUE(a->HasState(TLazyTreeState::tsOLEDragPending));
  EXPECT_EQ(drops, 0);
  a->MouseMove(0, a->PanningAnchor().X, a->PanningAnchor().Y + 10);
  EXPECT_FALSE(a->HasState(TLazyTreeState::tsOLEDragPending));
  EXPECT_EQ(drops, 1);
}

// Rows that change under the source tree's visible drag image are painted
// into the image's saved screen as well: when the image goes, the screen
// shows the rows as they are now, not as they were when the image came.
TEST_F(DragDropTest, RowsRepaintedUnderTheSourcesImageShowWhenItGoes) {
  auto* a = MakeShownStringTree(2, 0);
  auto* b = MakeShownStringTree(6, 400);
  // Without the shell's service the source tree shows its own image.
  dynamic_cast<TLTDragManager*>(b->DragManager())->DropTargetHelperUnavailable();
  Seen seen;
  Watch(b, seen);
  PLazyNode node = NodeAt(b, 2);
  const plat::TRect label = b->DisplayRect(node, b->Header().MainColumn(), true);
  const int y = (label.Top + label.Bottom) / 2;
  std::vector<plat::TColor> before;
  for (int x = label.Left; x < label.Right; ++x) before.push_back(plat::test::ClientPixel(*b, x, y));
  const POINT over = ScreenPoint(b, node, Spot::Label);

  // A picture wider than the label, centred on the mouse.
  constexpr int kWidth = 160;
  constexpr int kHeight = 60;
  HDC screen = GetDC(nullptr);
  plat::UniqueHbitmap picture(CreateCompatibleBitmap(screen, kWidth, kHeight));
  ReleaseDC(nullptr, screen);
  {
    const plat::MemoryDc dc;
    const plat::SelectGuard selected(dc, picture.get());
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(dc.get(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  }
  a->DragImage().PrepareDrag(picture.get(), {over.x - kWidth / 2, over.y - kHeight / 2}, over, nullptr);

  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 0), Spot::Label), S_OK);
  ASSERT_TRUE(a->DragImage().Visible()) << "drag enter shows the source's image";
  ASSERT_EQ(drag.Over(node, Spot::Label), S_OK);
  ASSERT_EQ(b->DropTargetNode(), node);

  a->DragImage().HideDragImage();
  bool changed = false;
  for (int x = label.Left; x < label.Right; ++x) {
    POINT p{x, y};
    ClientToScreen(b->Handle(), &p);
    HDC dc = GetDC(nullptr);
    const COLORREF shown = GetPixel(dc, p.x, p.y);
    ReleaseDC(nullptr, dc);
    const plat::TColor now = plat::test::ClientPixel(*b, x, y);
    EXPECT_EQ(static_cast<plat::TColor>(shown), now) << "x " << x;
    changed = changed || now != before[static_cast<size_t>(x - label.Left)];
  }
  EXPECT_TRUE(changed) << "the drop target shows differently";
  drag.target->DragLeave();
  a->DragImage().EndDrag();
}

// Near the bottom border the target scrolls once the mouse rested there for
// AutoScrollDelay, and says so in the effect.
TEST_F(DragDropTest, ADragNearTheBorderScrollsAfterTheDelay) {
  auto* a = MakeShownStringTree(1, 0);
  auto* b = MakeShownStringTree(40, 400);
  b->TreeOptions().SetAutoOptions(b->TreeOptions().AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoScroll});
  b->SetAutoScrollDelay(80);
  Seen seen;
  Watch(b, seen);
  DragSession drag = DragOnto(a, b);
  ASSERT_EQ(drag.Enter(NodeAt(b, 0), Spot::Label), S_OK);
  POINT nearBottom{b->ClientWidth() / 2, b->ClientHeight() - 3};
  ClientToScreen(b->Handle(), &nearBottom);
  const auto overBottom = [&] {
    drag.effect = kCopyMove;
    return drag.target->DragOver(0, L(nearBottom), &drag.effect);
  };
  ASSERT_EQ(overBottom(), S_OK);
  EXPECT_EQ(b->OffsetY(), 0) << "not before the delay";
  EXPECT_EQ(drag.effect & DROPEFFECT_SCROLL, 0u);
  EXPECT_TRUE(plat::test::PumpUntil([&] { return overBottom() == S_OK && b->OffsetY() < 0; }, 3000));
  EXPECT_EQ(b->OffsetY(), -static_cast<int>(b->ScrollBarOptions().VerticalIncrement()));
  EXPECT_EQ(drag.effect & DROPEFFECT_SCROLL, DWORD{DROPEFFECT_SCROLL});
  EXPECT_EQ(drag.effect & ~DROPEFFECT_SCROLL, DWORD{DROPEFFECT_COPY});
  drag.target->DragLeave();
}

// A press on a node that may be dragged arms the drag; moving the mouse
// past the threshold starts it (and, with no button down, it drops at once
// on the tree under the mouse).
TEST_F(DragDropTest, PressingAndMovingOnANodeStartsADrag) {
  auto* a = MakeShownStringTree(3, 0);
  auto* b = MakeShownStringTree(2, 400);
  a->SetDragImageKind(TLTDragImageKind::diNoImage);
  a->OnDragAllowed = [](TBaseLazyTree*, PLazyNode, TColumnIndex, bool& allowed) { allowed = true; };
  Seen seen;
  Watch(b, seen);
  const POINT pressOnScreen = ScreenPoint(a, NodeAt(a, 1), Spot::Label);
  plat::test::MoveRealMouse(plat::Point(pressOnScreen.x, pressOnScreen.y));
  plat::test::PumpPending();
  POINT press = pressOnScreen;
  ScreenToClient(a->Handle(), &press);
  plat::test::PostMouse(*a, WM_LBUTTONDOWN, press.x, press.y, MK_LBUTTON);
  plat::test::PumpPending();
  EXPECT_TRUE(a->HasState(TLazyTreeState::tsOLEDragPending));
  EXPECT_TRUE(a->IsNodeSelected(NodeAt(a, 1)));
  // The window holds the mouse while the button is down: real moves reach it.
  plat::test::MoveRealMouse(plat::Point(pressOnScreen.x + 2, pressOnScreen.y));
  plat::test::PumpPending();
  EXPECT_EQ(seen.drops, 0) << "within the threshold";
  EXPECT_TRUE(a->HasState(TLazyTreeState::tsOLEDragPending));
  const POINT over = ScreenPoint(b, NodeAt(b, 0), Spot::Label);
  plat::test::MoveRealMouse(plat::Point(over.x, over.y));
  EXPECT_TRUE(plat::test::PumpUntil([&] { return seen.drops == 1; }, 3000));
  EXPECT_EQ(seen.dropSource, a);
  EXPECT_EQ(seen.treeData, TreeDataFor(a, {NodeAt(a, 1)}));
  EXPECT_FALSE(a->HasState(TLazyTreeState::tsOLEDragPending));
  EXPECT_FALSE(a->HasState(TLazyTreeState::tsOLEDragging));
  EXPECT_FALSE(a->HasState(TLazyTreeState::tsLeftButtonDown)) << "the drag's end delivered the button-up";
}

}  // namespace
}  // namespace lazytree
