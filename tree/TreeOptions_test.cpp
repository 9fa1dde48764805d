// The option writers' immediate effects on the tree and its window, the
// scroll bar options and the colours.
#include <gtest/gtest.h>

#include <ole2.h>

#include <memory>
#include <string>

#include "platform/core/Exceptions.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using S = TLazyTreeState;
using P = TLTPaintOption;
using M = TLTMiscOption;
using Sel = TLTSelectionOption;

// Builds on test::TreeTest, which supplies MakeTree for trees without a window and MakeShownTree
// for trees with a visible window. windowsMade and framesPainted are counters that individual
// tests read.
class TreeOptionsTest : public test::TreeTest {
 protected:
  // Counts each window the tree makes (the first one included).
  void CountWindows(TBaseLazyTree& tree) {
    // Installing this replaces any earlier handler. It counts each time the tree enters
    // tsWindowCreating; leaving states is ignored. A tree that is already shown therefore counts
    // only windows made afterwards.
    tree.OnStateChange = [this](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) {
      if (enter.Contains(S::tsWindowCreating)) ++windowsMade;
    };
  }
  // Lets the window paint, then marks it as painted.
  static void Settle(TBaseLazyTree& tree) {
    // Delivers the queued paint messages first. Validating the whole client afterwards means a
    // later ClientInvalid sees only invalidations made after this call.
    plat::test::PumpPending();
    ValidateRect(tree.Handle(), nullptr);
  }
  // With a null rectangle, GetUpdateRect only reports whether an update region exists, without
  // erasing or validating it.
  static bool ClientInvalid(TBaseLazyTree& tree) { return GetUpdateRect(tree.Handle(), nullptr, FALSE) != 0; }

  int windowsMade = 0;
  int framesPainted = 0;
};

// Writing the unchanged misc set must neither make a window nor invalidate anything. Toggling
// toFullRepaintOnResize must make exactly one window. Adding toCheckSupport must only invalidate
// the client.
TEST_F(TreeOptionsTest, TheSameMiscSetDoesNothingAndTheRepaintOptionRemakesTheWindow) {
  TBaseLazyTree* tree = MakeShownTree();
  // Counting starts after the window is shown, so the first window is not counted and the expected
  // count starts at zero.
  CountWindows(*tree);
  Settle(*tree);
  TCustomLazyTreeOptions& options = tree->TreeOptions();
  options.SetMiscOptions(options.MiscOptions());
  EXPECT_EQ(windowsMade, 0);
  EXPECT_FALSE(ClientInvalid(*tree));

  options.SetMiscOptions(options.MiscOptions() - TLTMiscOptions{M::toFullRepaintOnResize});
  EXPECT_EQ(windowsMade, 1);
  EXPECT_TRUE(tree->HandleAllocated());

  Settle(*tree);
  options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{M::toCheckSupport});
  EXPECT_TRUE(ClientInvalid(*tree));
  EXPECT_EQ(windowsMade, 1);
}

TEST_F(TreeOptionsTest, TheDropOptionRegistersAndRevokesTheWindowsDropTarget) {
  // The drag-and-drop registration calls need OLE initialised on this thread. The guard struct
  // uninitialises it on every way out, including failed assertions.
  ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr)));
  struct OleEnd {
    ~OleEnd() { OleUninitialize(); }
  } oleEnd;
  TBaseLazyTree* tree = MakeShownTree();
  HWND window = tree->Handle();
  TCustomLazyTreeOptions& options = tree->TreeOptions();
  // RevokeDragDrop tells whether a target was registered (and removes it).
  options.SetMiscOptions(options.MiscOptions() - TLTMiscOptions{M::toAcceptOLEDrop});
  // Revoking doubles as the probe. DRAGDROP_E_NOTREGISTERED means no target is registered, and
  // S_OK means one was registered and has now been removed.
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
  options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{M::toAcceptOLEDrop});
  EXPECT_EQ(RevokeDragDrop(window), S_OK);
  // This remove, add, remove sequence checks that the final removal leaves no registration behind.
  options.SetMiscOptions(options.MiscOptions() - TLTMiscOptions{M::toAcceptOLEDrop});
  options.SetMiscOptions(options.MiscOptions() + TLTMiscOptions{M::toAcceptOLEDrop});
  options.SetMiscOptions(options.MiscOptions() - TLTMiscOptions{M::toAcceptOLEDrop});
  EXPECT_EQ(RevokeDragDrop(window), DRAGDROP_E_NOTREGISTERED);
}

// The tree never gets a handle here. Each writer must store its value without creating a window,
// and the counter proves none was made.
TEST_F(TreeOptionsTest, WithoutAWindowWritersOnlyStore) {
  TBaseLazyTree* tree = MakeTree();
  CountWindows(*tree);
  TCustomLazyTreeOptions& options = tree->TreeOptions();
  options.SetMiscOptions(TLTMiscOptions{M::toCheckSupport});
  tree->ScrollBarOptions().SetScrollBars(TScrollStyle::ssNone);
  tree->Colors().SetColor(TLTColors::BorderColor, plat::clRed);
  EXPECT_EQ(options.MiscOptions(), TLTMiscOptions{M::toCheckSupport});
  EXPECT_EQ(tree->ScrollBarOptions().ScrollBars(), TScrollStyle::ssNone);
  EXPECT_EQ(tree->Colors().Color(TLTColors::BorderColor), plat::clRed);
  EXPECT_FALSE(tree->HandleAllocated());
  EXPECT_EQ(windowsMade, 0);
}

// Whether the system draws themed controls for this program.
bool SystemThemesOn() {
  // The library is loaded at run time. If it or either export is missing, themes count as off.
  HMODULE uxtheme = LoadLibraryW(L"uxtheme.dll");
  if (!uxtheme) return false;
  using TQuery = BOOL(WINAPI*)();
  bool on = true;
  for (const char* name : {"IsThemeActive", "IsAppThemed"}) {
    const auto query = reinterpret_cast<TQuery>(reinterpret_cast<void (*)()>(GetProcAddress(uxtheme, name)));
    // Both queries must report true. Once on is false, short-circuiting skips the remaining call.
    on = on && query && query();
  }
  FreeLibrary(uxtheme);
  return on;
}

TEST_F(TreeOptionsTest, ThemeAwarenessFollowsTheSystemsThemes) {
  TBaseLazyTree* tree = MakeShownTree();
  TCustomLazyTreeOptions& options = tree->TreeOptions();
  // Switching it off leaves the themed state whatever the system says.
  tree->DoStateChange({S::tsUseThemes});
  options.SetPaintOptions(options.PaintOptions() - TLTPaintOptions{P::toThemeAware});
  EXPECT_FALSE(tree->HasState(S::tsUseThemes));
  // Switching it on takes the themes only when the system draws them.
  options.SetPaintOptions(options.PaintOptions() + TLTPaintOptions{P::toThemeAware});
  EXPECT_EQ(tree->HasState(S::tsUseThemes), SystemThemesOn());
}

// A paint option that shows on screen invalidates the client area. toAutoExpand changes nothing
// visible, while toAutoSpanColumns does.
TEST_F(TreeOptionsTest, OtherPaintAndAutoOptionsRepaintOnlyWhenTheyShow) {
  TBaseLazyTree* tree = MakeShownTree();
  TCustomLazyTreeOptions& options = tree->TreeOptions();
  Settle(*tree);
  options.SetPaintOptions(options.PaintOptions() + TLTPaintOptions{P::toShowHorzGridLines});
  EXPECT_TRUE(ClientInvalid(*tree));

  Settle(*tree);
  options.SetAutoOptions(options.AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoExpand});
  EXPECT_FALSE(ClientInvalid(*tree));
  options.SetAutoOptions(options.AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoSpanColumns});
  EXPECT_TRUE(ClientInvalid(*tree));
}

TEST_F(TreeOptionsTest, SelectionRuleChangesClearTheSelection) {
  struct Case {
    TLTSelectionOptions before;
    TLTSelectionOptions after;
    bool cleared;
  };
  // Each row lists the set before, the set after, and whether the one selected node must lose its
  // selection.
  const Case cases[] = {
      {{Sel::toMultiSelect}, {Sel::toMultiSelect, Sel::toSiblingSelectConstraint}, true},
      {{Sel::toMultiSelect}, {Sel::toMultiSelect, Sel::toLevelSelectConstraint}, true},
      {{Sel::toMultiSelect}, {}, true},
      {{}, {Sel::toMultiSelect}, true},
      {{Sel::toMultiSelect, Sel::toLevelSelectConstraint}, {Sel::toMultiSelect}, false},
      {{Sel::toMultiSelect}, {Sel::toMultiSelect, Sel::toFullRowSelect}, false},
  };
  for (const Case& c : cases) {
    // Each case uses a fresh tree with three roots. The first root is selected while the before
    // set is active; this works even with multi-select off.
    TBaseLazyTree* tree = MakeTree();
    tree->SetRootNodeCount(3);
    tree->TreeOptions().SetSelectionOptions(c.before);
    PLazyNode node = tree->FirstNodeRaw();
    tree->SetNodeSelected(node, true);
    ASSERT_EQ(tree->SelectionCount(), 1);
    tree->TreeOptions().SetSelectionOptions(c.after);
    // The bit values identify which row failed.
    EXPECT_EQ(tree->SelectionCount(), c.cleared ? 0 : 1) << c.before.ToBits() << " -> " << c.after.ToBits();
    // Checks the node's own selected flag as well as the tree's count, so both must agree.
    EXPECT_EQ(node->Has(vsSelected), !c.cleared);
  }
}

TEST_F(TreeOptionsTest, WithoutExtendedFocusTheFocusedColumnIsTheMainColumn) {
  TBaseLazyTree* tree = MakeTree();
  // Allowing every focus change lets SetFocusedColumn(2) succeed on this tree.
  tree->OnFocusChanging = [](TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, TColumnIndex, bool& allowed) {
    allowed = true;
  };
  tree->SetFocusedColumn(2);
  ASSERT_EQ(tree->FocusedColumn(), 2);
  tree->TreeOptions().SetSelectionOptions({Sel::toExtendedFocus});
  EXPECT_EQ(tree->FocusedColumn(), 2);
  tree->TreeOptions().SetSelectionOptions({Sel::toExtendedFocus, Sel::toFullRowSelect});
  EXPECT_EQ(tree->FocusedColumn(), 2);
  // Only this write drops toExtendedFocus, so only here does the focused column move back to the
  // header's main column.
  tree->TreeOptions().SetSelectionOptions({Sel::toFullRowSelect});
  EXPECT_EQ(tree->FocusedColumn(), tree->Header().MainColumn());
}

TEST_F(TreeOptionsTest, OnlyTheRegularScrollBarStyleIsTaken) {
  TBaseLazyTree* tree = MakeTree();
  TScrollBarOptions& bars = tree->ScrollBarOptions();
  for (TScrollBarStyle style : {TScrollBarStyle::sbmFlat, TScrollBarStyle::sbm3D}) {
    // The style assertion surfaces as plat::EAssertionFailed. If the writer returns instead of
    // throwing, ADD_FAILURE reports it. In both cases the stored style must still be sbmRegular.
    try {
      bars.SetScrollBarStyle(style);
      ADD_FAILURE() << "no assertion";
    } catch (const plat::EAssertionFailed& e) {
      EXPECT_NE(std::string(e.what()).find("Flat scrollbars styles are disabled. Enable UseFlatScrollbars in "
                                           "LTConfig forflat scrollbar support."),
                std::string::npos);
      EXPECT_NE(std::string(e.what()).find("LazyTrees"), std::string::npos);
    }
    EXPECT_EQ(bars.ScrollBarStyle(), TScrollBarStyle::sbmRegular);
  }
  bars.SetScrollBarStyle(TScrollBarStyle::sbmRegular);
  EXPECT_EQ(bars.ScrollBarStyle(), TScrollBarStyle::sbmRegular);
}

TEST_F(TreeOptionsTest, ScrollBarChangesRemakeTheWindowOnlyWhenTheyChangeSomething) {
  TBaseLazyTree* tree = MakeShownTree();
  CountWindows(*tree);
  TScrollBarOptions& bars = tree->ScrollBarOptions();
  // Rewriting the current values must make no window. Then each real change makes exactly one, so
  // the count goes from 0 to 1 to 2.
  bars.SetScrollBars(bars.ScrollBars());
  bars.SetAlwaysVisible(bars.AlwaysVisible());
  EXPECT_EQ(windowsMade, 0);
  bars.SetScrollBars(TScrollStyle::ssVertical);
  EXPECT_EQ(windowsMade, 1);
  bars.SetAlwaysVisible(true);
  EXPECT_EQ(windowsMade, 2);
  bars.SetVerticalIncrement(7);  // a plain value
  EXPECT_EQ(windowsMade, 2);
  EXPECT_EQ(bars.VerticalIncrement(), 7);
}

TEST_F(TreeOptionsTest, TheBorderColourRedrawsTheFrameAndOtherColoursTheClientArea) {
  TBaseLazyTree* tree = MakeShownTree();
  int& frames = framesPainted;
  // The hook only counts frame paints (WM_NCPAINT) through the framesPainted member, which frames
  // aliases.
  tree->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& message) {
    if (message.Msg == WM_NCPAINT) ++framesPainted;
    return false;
  });
  TLTColors& colors = tree->Colors();
  Settle(*tree);
  frames = 0;
  colors.SetColor(TLTColors::BorderColor, colors.Color(TLTColors::BorderColor));  // unchanged
  EXPECT_FALSE(ClientInvalid(*tree));
  colors.SetColor(TLTColors::BorderColor, plat::clRed);
  // The frame repaint arrives as a message, so the queue must be pumped before counting.
  plat::test::PumpPending();
  EXPECT_GT(frames, 0);

  // Grid and tree line colours must invalidate the client while producing no frame paint. The
  // counter is reset before each colour.
  for (TLTColors::Index index : {TLTColors::GridLineColor, TLTColors::TreeLineColor}) {
    Settle(*tree);
    frames = 0;
    colors.SetColor(index, plat::clLime);
    EXPECT_TRUE(ClientInvalid(*tree)) << int(index);
    plat::test::PumpPending();
    EXPECT_EQ(frames, 0) << int(index);
    EXPECT_EQ(colors.Color(index), plat::clLime);
  }
}

TEST_F(TreeOptionsTest, ColoursStartAtTheirDefaults) {
  TBaseLazyTree* tree = MakeTree();
  using C = TLTColors;
  const std::pair<C::Index, plat::TColor> defaults[] = {
      {C::DisabledColor, plat::clBtnShadow},
      {C::DropMarkColor, plat::clHighlight},
      {C::DropTargetColor, plat::clHighlight},
      {C::FocusedSelectionColor, plat::clHighlight},
      {C::GridLineColor, plat::clBtnFace},
      {C::TreeLineColor, plat::clBtnShadow},
      {C::UnfocusedSelectionColor, plat::clBtnFace},
      {C::BorderColor, plat::clBtnFace},
      {C::HotColor, plat::clWindowText},
      {C::FocusedSelectionBorderColor, plat::clHighlight},
      {C::UnfocusedSelectionBorderColor, plat::clBtnFace},
      {C::DropTargetBorderColor, plat::clHighlight},
      {C::SelectionRectangleBlendColor, plat::clHighlight},
      {C::SelectionRectangleBorderColor, plat::clHighlight},
      {C::HeaderHotColor, plat::clBtnShadow},
  };
  // Covers all fifteen indices, which is every colour below kCount.
  for (const auto& [index, color] : defaults) EXPECT_EQ(tree->Colors().Color(index), color) << int(index);
}

TEST_F(TreeOptionsTest, AssignCopiesEverySetThroughTheWriters) {
  TBaseLazyTree* source = MakeTree();
  TBaseLazyTree* target = MakeTree();
  TCustomLazyTreeOptions& from = source->TreeOptions();
  from.SetPaintOptions({P::toHotTrack});
  from.SetAnimationOptions({TLTAnimationOption::toAnimatedToggle});
  from.SetAutoOptions({TLTAutoOption::toAutoSort});
  from.SetSelectionOptions({Sel::toMultiSelect, Sel::toFullRowSelect});
  from.SetMiscOptions({M::toReadOnly});
  target->SetRootNodeCount(1);
  target->SetNodeSelected(target->FirstNodeRaw(), true);

  target->TreeOptions().Assign(&from);
  EXPECT_EQ(target->TreeOptions().PaintOptions(), from.PaintOptions());
  EXPECT_EQ(target->TreeOptions().AnimationOptions(), from.AnimationOptions());
  EXPECT_EQ(target->TreeOptions().AutoOptions(), from.AutoOptions());
  EXPECT_EQ(target->TreeOptions().SelectionOptions(), from.SelectionOptions());
  EXPECT_EQ(target->TreeOptions().MiscOptions(), from.MiscOptions());
  EXPECT_EQ(target->SelectionCount(), 0);  // the multi-select writer cleared it

  source->ScrollBarOptions().SetAlwaysVisible(true);
  source->ScrollBarOptions().SetScrollBars(TScrollStyle::ssHorizontal);
  source->ScrollBarOptions().SetHorizontalIncrement(3);
  source->ScrollBarOptions().SetVerticalIncrement(4);
  target->ScrollBarOptions().Assign(&source->ScrollBarOptions());
  EXPECT_TRUE(target->ScrollBarOptions().AlwaysVisible());
  EXPECT_EQ(target->ScrollBarOptions().ScrollBars(), TScrollStyle::ssHorizontal);
  EXPECT_EQ(target->ScrollBarOptions().HorizontalIncrement(), 3);
  EXPECT_EQ(target->ScrollBarOptions().VerticalIncrement(), 4);

  source->Colors().SetColor(TLTColors::HotColor, plat::clRed);
  target->Colors().Assign(&source->Colors());
  EXPECT_EQ(target->Colors().Color(TLTColors::HotColor), plat::clRed);

  // Each Assign accepts only its own type. Crossing the colour set and the scroll bar options
  // throws EConvertError both ways.
  EXPECT_THROW(target->Colors().Assign(&source->ScrollBarOptions()), plat::EConvertError);
  EXPECT_THROW(target->ScrollBarOptions().Assign(&source->Colors()), plat::EConvertError);
}

TEST_F(TreeOptionsTest, AssignedColoursRepaintOnlyOutsideABracket) {
  TBaseLazyTree* tree = MakeShownTree();
  TBaseLazyTree* source = MakeTree();
  source->Colors().SetColor(TLTColors::HotColor, plat::clRed);
  // Settling inside the bracket clears earlier invalidations, so only the Assign could make the
  // client invalid.
  tree->BeginUpdate();
  Settle(*tree);
  tree->Colors().Assign(&source->Colors());
  EXPECT_FALSE(ClientInvalid(*tree));
  tree->EndUpdate();
  Settle(*tree);
  // The tree already holds the copied red from the first Assign. The client still becomes invalid,
  // showing that Assign repaints outside a bracket even when nothing differs.
  tree->Colors().Assign(&source->Colors());
  EXPECT_TRUE(ClientInvalid(*tree));
}

}  // namespace
}  // namespace lazytree
