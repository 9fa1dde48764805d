// The tree's published properties: construction defaults, writers with side
// effects, copying another tree's settings and the legacy option set.
#include <gtest/gtest.h>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::ExpectConsistent;

// Every test builds its trees through the base fixture's MakeTree or MakeShownTree; the tests that
// read the window's caption, style, tab order or update region use MakeShownTree, which gives the
// tree a window.
class TreePropertiesTest : public test::TreeTest {};

// Every value is read straight after construction, with no setter called, so a changed constructor
// default fails here. The drag operations are compared as a whole set, so an extra default
// operation also fails.
TEST_F(TreePropertiesTest, ANewTreeHasTheDocumentedDefaults) {
  TBaseLazyTree* tree = MakeTree();
  EXPECT_EQ(tree->Width(), 200);
  EXPECT_EQ(tree->Height(), 100);
  EXPECT_TRUE(tree->TabStop());
  EXPECT_FALSE(tree->ParentColor());
  EXPECT_EQ(tree->Color(), plat::clWindow);
  EXPECT_EQ(tree->DefaultNodeHeight(), 18u);
  EXPECT_EQ(tree->Indent(), 18u);
  EXPECT_EQ(tree->Margin(), 4);
  EXPECT_EQ(tree->TextMargin(), 4);
  EXPECT_EQ(tree->AnimationDuration(), 200u);
  EXPECT_EQ(tree->AutoExpandDelay(), 1000u);
  EXPECT_EQ(tree->AutoScrollDelay(), 1000u);
  EXPECT_EQ(tree->AutoScrollInterval(), 1u);
  EXPECT_EQ(tree->BorderStyle(), plat::bsSingle);
  EXPECT_EQ(tree->DefaultPasteMode(), TLTNodeAttachMode::amAddChildLast);
  EXPECT_EQ(tree->DragHeight(), 350);
  EXPECT_EQ(tree->DragWidth(), 200);
  EXPECT_EQ(tree->DragOperations(), (TDragOperations{TDragOperation::doCopy, TDragOperation::doMove}));
  EXPECT_EQ(tree->DragType(), TLTDragType::dtOLE);
  EXPECT_EQ(tree->EditDelay(), 1000u);
  EXPECT_EQ(tree->IncrementalSearch(), TLTIncrementalSearch::isNone);
  EXPECT_EQ(tree->IncrementalSearchStart(), TLTSearchStart::ssFocusedNode);
  EXPECT_EQ(tree->IncrementalSearchTimeout(), 1000u);
  EXPECT_FALSE(tree->WantTabs());
  EXPECT_EQ(tree->NodeDataSize(), -1);
  EXPECT_EQ(tree->FocusedColumn(), NoColumn);
  EXPECT_EQ(tree->LastSelectionLevel(), -1);
}

// The check image list must be the shared list for ckLightCheck, the same kind CheckImageKind
// reports, while CustomCheckImages, both image lists and the background graphic stay null until a
// caller sets them.
TEST_F(TreePropertiesTest, ANewTreeHasTheDocumentedLookAndHintDefaults) {
  TBaseLazyTree* tree = MakeTree();
  EXPECT_EQ(tree->Alignment(), plat::taLeftJustify);
  EXPECT_EQ(tree->BackgroundOffsetX(), 0);
  EXPECT_EQ(tree->BackgroundOffsetY(), 0);
  EXPECT_EQ(tree->BottomSpace(), 0u);
  EXPECT_EQ(tree->ButtonFillMode(), TLTButtonFillMode::fmTreeColor);
  EXPECT_EQ(tree->ButtonStyle(), TLTButtonStyle::bsRectangle);
  EXPECT_EQ(tree->ChangeDelay(), 0u);
  EXPECT_EQ(tree->CheckImageKind(), TCheckImageKind::ckLightCheck);
  EXPECT_EQ(tree->CheckImages(), CheckImageListFor(TCheckImageKind::ckLightCheck));
  EXPECT_EQ(tree->CustomCheckImages(), nullptr);
  EXPECT_EQ(tree->DragImageKind(), TLTDragImageKind::diComplete);
  EXPECT_EQ(tree->DrawSelectionMode(), TLTDrawSelectionMode::smDottedRectangle);
  EXPECT_EQ(tree->HintAnimation(), THintAnimationType::hatSystemDefault);
  EXPECT_EQ(tree->HintMode(), TLTHintMode::hmDefault);
  EXPECT_EQ(tree->HotCursor(), plat::crDefault);
  EXPECT_EQ(tree->Images(), nullptr);
  EXPECT_EQ(tree->StateImages(), nullptr);
  EXPECT_EQ(tree->IncrementalSearchDirection(), TLTSearchDirection::sdForward);
  EXPECT_EQ(tree->LineMode(), TLTLineMode::lmNormal);
  EXPECT_EQ(tree->LineStyle(), TLTLineStyle::lsDotted);
  EXPECT_EQ(tree->NodeAlignment(), TLTNodeAlignment::naProportional);
  EXPECT_EQ(tree->RootNodeCount(), 0u);
  EXPECT_EQ(tree->SelectionBlendFactor(), 128);
  EXPECT_EQ(tree->SelectionCurveRadius(), 0u);
  EXPECT_TRUE(tree->AccessibleName().empty());
  EXPECT_FALSE(tree->DoubleBuffered());
  EXPECT_EQ(tree->Background().Graphic(), nullptr);
}

// Giving the tree a name must not copy it into its caption: both the Text property and the
// window's own text read back empty.
TEST_F(TreePropertiesTest, ANamedTreeKeepsAnEmptyCaption) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetName("UserList");
  EXPECT_EQ(tree->Text(), u"");
  // The buffer starts as "?" so that a call that writes nothing cannot pass as an empty caption.
  wchar_t caption[32] = L"?";
  GetWindowTextW(tree->Handle(), caption, 32);
  EXPECT_STREQ(caption, L"");
}

// Three root rows are made at the old default of 18 before the default becomes 30. Changing the
// default sets tsNeedScale but leaves the existing rows alone, while a node added afterwards takes
// the new height.
TEST_F(TreePropertiesTest, AZeroDefaultHeightMeansEighteenAndExistingNodesKeepTheirs) {
  TBaseLazyTree* tree = MakeShownTree(200, 100);
  tree->SetRootNodeCount(3);
  tree->SetDefaultNodeHeight(30);
  EXPECT_EQ(tree->DefaultNodeHeight(), 30u);
  EXPECT_TRUE(tree->HasState(TLazyTreeState::tsNeedScale));
  // The first root row keeps the height it had before the default changed.
  EXPECT_EQ(tree->FirstNodeRaw()->NodeHeight, 18);
  tree->AddChildNode(nullptr);
  EXPECT_EQ(tree->RootNode()->LastChild->NodeHeight, 30);
  ExpectConsistent(*tree);
  // The three old rows at 18 plus the new row at 30 give 54 + 30 = 84 pixels of vertical range.
  EXPECT_EQ(tree->RangeY(), 18u * 3 + 30);
  // Zero is not stored as given: it reads back as 18, and the tree must still pass the consistency
  // check.
  tree->SetDefaultNodeHeight(0);
  EXPECT_EQ(tree->DefaultNodeHeight(), 18u);
  ExpectConsistent(*tree);
}

// The duration drives the toAnimatedToggle option: 0 clears it and any nonzero value sets it
// again, and the duration itself is kept.
TEST_F(TreePropertiesTest, TheAnimationDurationSwitchesTheAnimatedToggle) {
  TBaseLazyTree* tree = MakeTree();
  tree->SetAnimationDuration(0);
  EXPECT_FALSE(tree->Has(TLTAnimationOption::toAnimatedToggle));
  tree->SetAnimationDuration(150);
  EXPECT_TRUE(tree->Has(TLTAnimationOption::toAnimatedToggle));
  EXPECT_EQ(tree->AnimationDuration(), 150u);
}

// Writing back the duration the tree already has must not set the toggle again, so the writer has
// to return early on an unchanged value instead of deriving the option every time.
TEST_F(TreePropertiesTest, TheSameAnimationDurationLeavesTheToggleOptionAlone) {
  TBaseLazyTree* tree = MakeTree();
  TLTAnimationOptions animation = tree->TreeOptions().AnimationOptions();
  animation.Exclude(TLTAnimationOption::toAnimatedToggle);
  tree->TreeOptions().SetAnimationOptions(animation);
  tree->SetAnimationDuration(tree->AnimationDuration());
  EXPECT_FALSE(tree->Has(TLTAnimationOption::toAnimatedToggle));
}

// The tree is painted first so that its update region is empty; any region found afterwards can
// only come from the margin writer.
TEST_F(TreePropertiesTest, ANewTextMarginRepaintsAnyTree) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetRootNodeCount(2);
  UpdateWindow(tree->Handle());
  // Precondition for the checks below: after UpdateWindow nothing is waiting to be painted.
  ASSERT_FALSE(GetUpdateRect(tree->Handle(), nullptr, FALSE));
  tree->SetTextMargin(7);
  EXPECT_EQ(tree->TextMargin(), 7);
  EXPECT_TRUE(GetUpdateRect(tree->Handle(), nullptr, FALSE));
  UpdateWindow(tree->Handle());
  // The writer returns early on an unchanged margin, so it invalidates nothing.
  tree->SetTextMargin(7);
  EXPECT_FALSE(GetUpdateRect(tree->Handle(), nullptr, FALSE)) << "the same margin changes nothing";
}

// The single border of a new tree shows as WS_EX_CLIENTEDGE; after bsNone the style is gone, and
// the tree still has a live window, which the handle is checked for.
TEST_F(TreePropertiesTest, ANewBorderStyleRecreatesTheWindowWithoutTheEdge) {
  TBaseLazyTree* tree = MakeShownTree();
  EXPECT_TRUE(GetWindowLongW(tree->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  tree->SetBorderStyle(plat::bsNone);
  EXPECT_FALSE(GetWindowLongW(tree->Handle(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_TRUE(IsWindow(tree->Handle()));
}

// Each legacy name lands in its own option set, and every set is replaced rather than merged. The
// unknown name is passed in too: it must be skipped without throwing, since an exception here
// fails the test.
TEST_F(TreePropertiesTest, TheLegacyOptionSetReplacesEveryOptionSet) {
  TBaseLazyTree* tree = MakeTree();
  tree->ReadLegacyOptions({"voShowRoot", "voMultiSelect", "voAutoSort", "voEditable", "voAnimatedToggle",
                           "voNoSuchOption"});
  EXPECT_EQ(tree->TreeOptions().PaintOptions(), TLTPaintOptions{TLTPaintOption::toShowRoot});
  EXPECT_EQ(tree->TreeOptions().SelectionOptions(), TLTSelectionOptions{TLTSelectionOption::toMultiSelect});
  EXPECT_EQ(tree->TreeOptions().AutoOptions(), TLTAutoOptions{TLTAutoOption::toAutoSort});
  EXPECT_EQ(tree->TreeOptions().MiscOptions(), TLTMiscOptions{TLTMiscOption::toEditable});
  EXPECT_EQ(tree->TreeOptions().AnimationOptions(), TLTAnimationOptions{TLTAnimationOption::toAnimatedToggle});
  // An empty list clears the sets; only the paint options are checked here.
  tree->ReadLegacyOptions({});
  EXPECT_TRUE(tree->TreeOptions().PaintOptions().Empty());
}

// Assign copies plain settings, the node count, a colour and an option set from the source. The
// target's node structure, rebuilt from the copied count and height, must pass the consistency
// check.
TEST_F(TreePropertiesTest, AssigningCopiesTheSettingsOfAnotherTree) {
  TBaseLazyTree* source = MakeTree();
  source->SetNodeDataSize(12);
  source->SetRootNodeCount(4);
  source->SetIndent(25);
  source->SetDefaultNodeHeight(22);
  source->SetChangeDelay(30);
  source->Colors().SetColor(TLTColors::GridLineColor, plat::clHighlight);
  TLTSelectionOptions selection = source->TreeOptions().SelectionOptions();
  selection.Include(TLTSelectionOption::toFullRowSelect);
  source->TreeOptions().SetSelectionOptions(selection);

  TBaseLazyTree* target = MakeTree();
  target->Assign(source);
  EXPECT_EQ(target->NodeDataSize(), 12);
  EXPECT_EQ(target->RootNodeCount(), 4u);
  EXPECT_EQ(target->Indent(), 25u);
  EXPECT_EQ(target->DefaultNodeHeight(), 22u);
  EXPECT_EQ(target->ChangeDelay(), 30u);
  EXPECT_EQ(target->Colors().Color(TLTColors::GridLineColor), plat::clHighlight);
  EXPECT_TRUE(target->Has(TLTSelectionOption::toFullRowSelect));
  ExpectConsistent(*target);
}

// Each setting is changed away from its default on the source, so that a value the copy leaves out
// differs from the target's own default.
TEST_F(TreePropertiesTest, AssigningCopiesLookHintAndControlSettingsWithTheirParentFlags) {
  TBaseLazyTree* source = MakeTree();
  source->SetCheckImageKind(TCheckImageKind::ckDarkCheck);
  source->SetHintAnimation(THintAnimationType::hatFade);
  source->SetHintMode(TLTHintMode::hmTooltip);
  source->SetHotCursor(plat::crHandPoint);
  source->SetNodeAlignment(TLTNodeAlignment::naFromTop);
  source->SetSelectionCurveRadius(20);
  source->SetSelectionBlendFactor(60);
  source->SetEnabled(false);
  source->SetAlign(plat::alClient);
  source->SetAnchors(plat::akLeft | plat::akRight);
  source->Constraints().SetMinWidth(50);
  source->Background().Bitmap().SetSize(8, 6);
  ASSERT_TRUE(source->ParentFont());
  ASSERT_TRUE(source->ParentShowHint());

  // The target's own font size and ShowHint clear its parent flags; the source still has both set,
  // so afterwards the target has them back and ShowHint returns to false.
  TBaseLazyTree* target = MakeTree();
  // Own values that drop the parent flags: the copy brings them back.
  target->Font().SetSize(14);
  target->SetShowHint(true);
  ASSERT_FALSE(target->ParentFont());
  target->Assign(source);
  EXPECT_EQ(target->CheckImageKind(), TCheckImageKind::ckDarkCheck);
  EXPECT_EQ(target->CheckImages(), source->CheckImages());
  EXPECT_EQ(target->HintAnimation(), THintAnimationType::hatFade);
  EXPECT_EQ(target->HintMode(), TLTHintMode::hmTooltip);
  EXPECT_EQ(target->HotCursor(), plat::crHandPoint);
  EXPECT_EQ(target->NodeAlignment(), TLTNodeAlignment::naFromTop);
  EXPECT_EQ(target->SelectionCurveRadius(), 20u);
  EXPECT_EQ(target->SelectionBlendFactor(), 60);
  EXPECT_FALSE(target->Enabled());
  EXPECT_EQ(target->Align(), plat::alClient);
  EXPECT_EQ(target->Anchors(), plat::akLeft | plat::akRight);
  EXPECT_EQ(target->Constraints().MinWidth(), 50);
  EXPECT_EQ(target->Background().Width(), 8);
  EXPECT_EQ(target->Background().Height(), 6);
  EXPECT_TRUE(target->ParentFont());
  EXPECT_FALSE(target->ShowHint());
  EXPECT_TRUE(target->ParentShowHint());
}

// The sibling, made second on the same form, gets tab order 1 and the shown tree 0.
TEST_F(TreePropertiesTest, AssigningTakesTheTabOrderOnlyFromATreeThatHasOne) {
  TBaseLazyTree* target = MakeShownTree();
  plat::TWinControl* form = target->Parent();
  auto* sibling = new TBaseLazyTree(form);
  sibling->SetParent(form);
  ASSERT_EQ(target->TabOrder(), 0);
  ASSERT_EQ(sibling->TabOrder(), 1);
  target->Assign(MakeTree());
  EXPECT_EQ(target->TabOrder(), 0) << "a tree without a parent has no tab order";
  target->Assign(sibling);
  EXPECT_EQ(target->TabOrder(), 1);
}

// A read-only target refuses the copy with EConvertError and keeps its default indent of 18
// instead of the source's 25.
TEST_F(TreePropertiesTest, AReadOnlyTargetOrAForeignSourceFailsAndKeepsTheSettings) {
  TBaseLazyTree* source = MakeTree();
  source->SetIndent(25);
  TBaseLazyTree* readOnly = MakeTree();
  TLTMiscOptions misc = readOnly->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toReadOnly);
  readOnly->TreeOptions().SetMiscOptions(misc);
  EXPECT_THROW(readOnly->Assign(source), plat::EConvertError);
  EXPECT_EQ(readOnly->Indent(), 18u);

  // A source that is no tree, here a font, fails the same way and leaves the target's font as it
  // was.
  TBaseLazyTree* target = MakeTree();
  plat::TFont font;
  EXPECT_THROW(target->Assign(&font), plat::EConvertError);
  EXPECT_EQ(target->Font().Size(), source->Font().Size());
}

// Of five root nodes only two are touched, by FirstNode and NextNode, and OnFreeNode fires just
// for those two. The read-only option must not stop the destructor from freeing them.
TEST_F(TreePropertiesTest, DestroyingAReadOnlyTreeStillFreesItsInitialisedNodes) {
  auto* tree = new TBaseLazyTree(nullptr);
  int freed = 0;
  tree->OnFreeNode = [&](TBaseLazyTree*, PLazyNode) { ++freed; };
  tree->SetRootNodeCount(5);
  tree->FirstNode();
  tree->NextNode(tree->FirstNodeRaw());
  TLTMiscOptions misc = tree->TreeOptions().MiscOptions();
  misc.Include(TLTMiscOption::toReadOnly);
  tree->TreeOptions().SetMiscOptions(misc);
  plat::FreeComponent(tree);
  EXPECT_EQ(freed, 2);
}

// The cursor is placed over the tree's client point (100, 100), the same point the panning starts
// at and the mouse move reports.
TEST_F(TreePropertiesTest, DestroyingAPanningTreeEndsThePanningAndItsCursor) {
  TBaseLazyTree* tree = MakeShownTree();
  tree->SetRootNodeCount(100);
  POINT p{100, 100};
  ClientToScreen(tree->Handle(), &p);
  SetCursorPos(p.x, p.y);
  tree->StartWheelPanning(plat::Point(100, 100));
  ASSERT_TRUE(tree->HasState(TLazyTreeState::tsWheelPanning));
  tree->Perform(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));  // shows the panning cursor
  const HCURSOR panning = tree->PanningCursor();
  ASSERT_NE(panning, nullptr);
  ASSERT_EQ(GetCursor(), panning);
  bool panningEnded = false;
  // The handler is attached only after panning has started, so it sees just the state change that
  // leaves tsWheelPanning during destruction.
  tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates, TLazyTreeStates leave) {
    if (leave.Contains(TLazyTreeState::tsWheelPanning)) panningEnded = true;
  };
  plat::FreeComponent(tree);
  EXPECT_TRUE(panningEnded);
  EXPECT_NE(GetCursor(), panning) << "the panning cursor must not outlive its tree";
}

}  // namespace
}  // namespace lazytree
