// The tree's window and component messages, driven with real messages on a
// shown tree: scroll bars, the wheel, focus loss and cancel mode, dialog
// codes, erasing, the header's hit test, hints and accessibility.
#include <windows.h>
#include <windowsx.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win/Application.h"
#include "platform/win/Menus.h"
#include "tree/AccessibilityFactory_win.h"
#include "tree/AccessibilityFakes_win.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree::test {
namespace {

using TS = TLazyTreeState;

// A tree whose cells have content of a given width and answer one hint text.
class HintTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Every cell reports the same width, so a test chooses whether the first cell's text fits the
  // client width or runs past it.
  int CellContentWidth(PLazyNode, TColumnIndex, plat::TCanvas*) override { return contentWidth; }
  std::u16string NodeHintText(PLazyNode, TColumnIndex, TLTTooltipLineBreakStyle&) override { return text; }
  std::u16string NodeTooltipText(PLazyNode, TColumnIndex, TLTTooltipLineBreakStyle&) override { return text; }
  // Set by MakeHintTree: 1000 runs past the client width and 30 fits.
  int contentWidth = 40;
  // Both hint texts come from this one field, so a test can match whatever text the hint window
  // shows.
  std::u16string text = u"cell text";
};

class MessagesTest : public TreeTest {
 protected:
  // Sets the root count and recomputes the scroll bars at once, so RangeY and the scroll limits
  // are current before any scroll message is sent.
  TBaseLazyTree* MakeTallTree(uint32_t count = 100) {
    auto* tree = MakeShownTree();
    tree->SetRootNodeCount(count);
    tree->UpdateScrollBars(true);
    return tree;
  }
  // SendMessageW runs the window procedure before returning, so the tree's state can be checked on
  // the next line.
  static LRESULT Send(TBaseLazyTree* tree, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(tree->Handle(), msg, wParam, lParam);
  }
  // The delta goes in the high word of wParam and the key flags in the low word. The cast to WORD
  // keeps a negative delta's bits, and the point is given in screen coordinates as the wheel
  // message expects.
  static LRESULT Wheel(TBaseLazyTree* tree, int delta, WPARAM keys = 0) {
    const plat::TPoint at = tree->ClientToScreen(plat::Point(10, 10));
    return SendMessageW(tree->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(keys, static_cast<WORD>(delta)),
                        MAKELPARAM(at.X, at.Y));
  }
  // Reads the system setting with the same fallback of 3 that the tree's wheel handler uses, so
  // the expected distances match the tree's.
  static UINT WheelLines() {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return lines;
  }
};

// Offsets are zero or negative: moving down makes OffsetY more negative. A line is
// VerticalIncrement and a page is ClientHeight.
TEST_F(MessagesTest, TheVerticalScrollBarMessagesMoveTheOffset) {
  auto* tree = MakeTallTree();
  const int increment = tree->ScrollBarOptions().VerticalIncrement();
  Send(tree, WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(tree->OffsetY(), -increment);
  Send(tree, WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(tree->OffsetY(), 0);
  Send(tree, WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(tree->OffsetY(), -tree->ClientHeight());
  // SB_BOTTOM asks for minus the whole height and is expected to end on the last page: with a
  // client height of 300 and a range of 1800, the offset is -1500.
  Send(tree, WM_VSCROLL, SB_BOTTOM);
  const int bottom = tree->ClientHeight() - static_cast<int>(tree->RangeY());
  EXPECT_EQ(tree->OffsetY(), bottom) << "clamped to the last page";
  Send(tree, WM_VSCROLL, SB_TOP);
  EXPECT_EQ(tree->OffsetY(), 0);
  Send(tree, WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(tree->OffsetY(), 0) << "nothing above the top";
}

// With 5000 rows the range passes 70000 pixels, and 70000 & 0xFFFF is only 4464. The offset can
// reach -70000 only if the handler reads the 32-bit track position instead of the message's field.
TEST_F(MessagesTest, TheThumbUsesTheFullTrackPositionAndEndScrollLeavesTracking) {
  // Over 65535 pixels of content: the message's 16-bit field cannot hold it.
  auto* tree = MakeTallTree(5000);
  ASSERT_GT(tree->RangeY(), 70000u);
  SCROLLINFO info{sizeof(info), SIF_POS};
  info.nPos = 70000;
  SetScrollInfo(tree->Handle(), SB_VERT, &info, FALSE);
  // Outside a real drag the track position is the thumb position.
  Send(tree, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 70000 & 0xFFFF));
  EXPECT_EQ(tree->OffsetY(), -70000);
  // Thumb tracking stays set after the thumb message and is left only by SB_ENDSCROLL.
  EXPECT_TRUE(tree->HasState(TS::tsThumbTracking));
  Send(tree, WM_VSCROLL, SB_ENDSCROLL);
  EXPECT_FALSE(tree->HasState(TS::tsThumbTracking));
}

// Three visible 250-pixel columns make the horizontal range wider than the client. There are no
// fixed columns, so a page is the whole client width.
TEST_F(MessagesTest, TheHorizontalScrollBarMessagesMoveTheOffset) {
  auto* tree = MakeShownTree();
  auto& columns = tree->Header().Columns();
  for (int i = 0; i < 3; ++i) columns.Add()->SetWidth(250);
  tree->Header().SetOptions(tree->Header().Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
  tree->SetRootNodeCount(5);
  tree->UpdateScrollBars(true);
  ASSERT_GT(static_cast<int>(tree->RangeX()), tree->ClientWidth());
  const int increment = tree->ScrollBarOptions().HorizontalIncrement();
  Send(tree, WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(tree->OffsetX(), -increment);
  Send(tree, WM_HSCROLL, SB_LEFT);
  EXPECT_EQ(tree->OffsetX(), 0);
  Send(tree, WM_HSCROLL, SB_PAGERIGHT);
  EXPECT_EQ(tree->OffsetX(), -tree->ClientWidth());
  Send(tree, WM_HSCROLL, SB_RIGHT);
  EXPECT_EQ(tree->OffsetX(), tree->ClientWidth() - static_cast<int>(tree->RangeX()));
}

// Two pages down first, so that a line up is not clipped at the top. One notch moves
// DefaultNodeHeight times the system line count.
TEST_F(MessagesTest, TheWheelScrollsByWholeNotchesOnly) {
  auto* tree = MakeTallTree();
  const int line = static_cast<int>(tree->DefaultNodeHeight() * WheelLines());
  Send(tree, WM_VSCROLL, SB_PAGEDOWN);
  Send(tree, WM_VSCROLL, SB_PAGEDOWN);
  const int start = tree->OffsetY();
  struct Case {
    int delta;
    int moved;
  };
  // A delta of 60 divides by 120 to zero steps, so it does not move. -120 and 120 cancel each
  // other, and 240 is two steps, so the total is 2 * line.
  for (const Case c : {Case{60, 0}, Case{-60, 0}, Case{-120, -line}, Case{120, line}, Case{240, 2 * line}}) {
    const int before = tree->OffsetY();
    // The handler sets the result to 1 before it checks for a whole step, so a half notch is still
    // reported as used.
    EXPECT_EQ(Wheel(tree, c.delta), 1) << "the wheel is used also when it does not move; delta " << c.delta;
    EXPECT_EQ(tree->OffsetY() - before, c.moved) << "delta " << c.delta;
  }
  EXPECT_EQ(tree->OffsetY(), start + 2 * line);
}

// Perform delivers the component message straight to the tree. With Ctrl one step down moves a
// whole page, so the offset is -ClientHeight.
TEST_F(MessagesTest, TheWheelWithCtrlScrollsPagesAndWithShiftSideways) {
  auto* tree = MakeTallTree();
  const plat::TPoint at = tree->ClientToScreen(plat::Point(10, 10));
  const LPARAM where = MAKELPARAM(at.X, at.Y);
  EXPECT_EQ(tree->Perform(plat::CM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, static_cast<WORD>(-120)), where), 1);
  EXPECT_EQ(tree->OffsetY(), -tree->ClientHeight());
  auto& columns = tree->Header().Columns();
  // Ten 250-pixel columns widen the horizontal range, so the Shift wheel has room to move
  // sideways.
  for (int i = 0; i < 10; ++i) columns.Add()->SetWidth(250);
  tree->UpdateScrollBars(true);
  const int y = tree->OffsetY();
  tree->Perform(plat::CM_MOUSEWHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)), where);
  EXPECT_EQ(tree->OffsetY(), y);
  // With Shift the wheel moves horizontally by average column width times lines times steps. For
  // example, 250 * 3 * -1 gives -750, and the vertical offset stays put.
  EXPECT_EQ(tree->OffsetX(), -static_cast<int>(columns.AverageColumnWidth() * WheelLines()));
}

// Setting handled in OnMouseWheel is expected to stop the tree's own scrolling, so the offset
// stays 0.
TEST_F(MessagesTest, AHandledOnMouseWheelKeepsTheTreeWhereItIs) {
  auto* tree = MakeTallTree();
  tree->OnMouseWheel = [](plat::TPersistent*, plat::TShiftState, int, plat::TPoint, bool& handled) {
    handled = true;
  };
  Wheel(tree, -120);
  EXPECT_EQ(tree->OffsetY(), 0);
  tree->OnMouseWheel = nullptr;
}

// The tree must have the focus so that WM_KILLFOCUS reaches a focused control.
TEST_F(MessagesTest, FocusLossAndCancelModeEndPendingStatesAndTimers) {
  auto* tree = MakeTallTree();
  tree->SetFocus();
  plat::test::PumpPending();
  ASSERT_TRUE(tree->Focused());
  struct Case {
    const char* name;
    UINT msg;
    TLazyTreeStates gone;
  };
  // Each list is the set of states that its message must leave. They match the sets left by the
  // focus handler and by the cancel-mode handler.
  const Case cases[] = {
      {"kill focus", WM_KILLFOCUS,
       {TS::tsEditPending, TS::tsIncrementalSearching, TS::tsLeftButtonDown, TS::tsMiddleButtonDown,
        TS::tsRightButtonDown, TS::tsOLEDragPending, TS::tsVCLDragPending, TS::tsScrolling, TS::tsScrollPending}},
      {"cancel mode", WM_CANCELMODE,
       {TS::tsClearPending, TS::tsDrawSelPending, TS::tsDrawSelecting, TS::tsEditPending,
        TS::tsIncrementalSearching, TS::tsOLEDragPending, TS::tsVCLDragPending}},
  };
  for (const Case& c : cases) {
    // Enters every state of the case first, so each check below shows that the message left it.
    tree->DoStateChange(c.gone);
    // A long edit timer and the search timer: neither may fire afterwards.
    SetTimer(tree->Handle(), kEditTimer, 1, nullptr);
    SetTimer(tree->Handle(), kSearchTimer, 1, nullptr);
    Send(tree, c.msg);
    // Walks state ordinals 0 to 51 and checks only those in the case's set.
    for (int s = 0; s < 52; ++s) {
      const auto state = static_cast<TS>(s);
      if (c.gone.Contains(state)) EXPECT_FALSE(tree->HasState(state)) << c.name << " state " << s;
    }
    // A killed timer no longer exists: killing it again fails.
    EXPECT_FALSE(KillTimer(tree->Handle(), kEditTimer)) << c.name;
    EXPECT_FALSE(KillTimer(tree->Handle(), kSearchTimer)) << c.name;
  }
}

// The edit timer starts the edit and ends only the pending edit, leaving the search running. The
// search timer then ends the search.
TEST_F(MessagesTest, TheEditTimerEndsThePendingEditAndTheSearchTimerTheSearch) {
  auto* tree = MakeTallTree();
  tree->DoStateChange({TS::tsEditPending, TS::tsIncrementalSearching});
  Send(tree, WM_TIMER, kEditTimer);
  EXPECT_FALSE(tree->HasState(TS::tsEditPending));
  EXPECT_TRUE(tree->HasState(TS::tsIncrementalSearching));
  Send(tree, WM_TIMER, kSearchTimer);
  EXPECT_FALSE(tree->HasState(TS::tsIncrementalSearching));
}

TEST_F(MessagesTest, DialogCodeAsksForTabsOnlyWithWantTabs) {
  auto* tree = MakeShownTree();
  // DLGC_WANTARROWS is 1 and DLGC_WANTCHARS is 0x80, so the sum is 129. WantTabs adds
  // DLGC_WANTTAB, which is 2, giving 131.
  EXPECT_EQ(Send(tree, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
  EXPECT_EQ(Send(tree, WM_GETDLGCODE), 129);
  tree->SetWantTabs(true);
  EXPECT_EQ(Send(tree, WM_GETDLGCODE), 131);
}

// Fills a private 8x8 bitmap with red. The red pixel survives only if WM_ERASEBKGND reports
// success without drawing anything.
TEST_F(MessagesTest, EraseBackgroundErasesNothing) {
  auto* tree = MakeShownTree();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(GetDC(nullptr), 8, 8);
  HGDIOBJ old = SelectObject(dc, bitmap);
  RECT all{0, 0, 8, 8};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  EXPECT_EQ(Send(tree, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc)), 1);
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 0, 0));
  SelectObject(dc, old);
  DeleteObject(red);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

// A visible header sits above the client area, so half its height above client y 0 is in the
// header band. The hit-test message takes screen coordinates.
TEST_F(MessagesTest, TheHeaderBandAnswersTheHitTestAsBorder) {
  auto* tree = MakeShownTree();
  tree->Header().Columns().Add()->SetWidth(100);
  tree->Header().SetOptions(tree->Header().Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
  plat::test::PumpPending();
  const int h = static_cast<int>(tree->Header().Height());
  const plat::TPoint inHeader = tree->ClientToScreen(plat::Point(20, -h / 2));
  const plat::TPoint inClient = tree->ClientToScreen(plat::Point(20, 20));
  EXPECT_EQ(Send(tree, WM_NCHITTEST, 0, MAKELPARAM(inHeader.X, inHeader.Y)), HTBORDER);
  EXPECT_EQ(Send(tree, WM_NCHITTEST, 0, MAKELPARAM(inClient.X, inClient.Y)), HTCLIENT);
}

TEST_F(MessagesTest, LeavingTheTreeReleasesAPressedHeaderColumnUnlessADragNeedsIt) {
  struct Case {
    bool drag;
    TColumnIndex downAfterLeave;
  };
  // With dragging on, the press is a pending column drag that holds it.
  const Case cases[] = {{false, NoColumn}, {true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    auto* tree = MakeShownTree();
    TLTHeader& header = tree->Header();
    for (int i = 0; i < 2; ++i) header.Columns().Add()->SetWidth(100);
    TLTHeaderOptions options = header.Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible};
    options = c.drag ? options + TLTHeaderOptions{TLTHeaderOption::hoDrag}
                     : options - TLTHeaderOptions{TLTHeaderOption::hoDrag};
    header.SetOptions(options);
    plat::test::PumpPending();
    const int h = static_cast<int>(header.Height());
    const plat::TPoint band = tree->ClientToScreen(plat::Point(150, -h / 2));
    Send(tree, WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(band.X, band.Y));
    ASSERT_EQ(header.Columns().DownIndex(), 1);
    ASSERT_EQ(header.IsBusy(), c.drag);
    // The mouse-leave handler releases a pressed column only while the header is not busy.
    tree->Perform(plat::CM_MOUSELEAVE);
    EXPECT_EQ(header.Columns().DownIndex(), c.downAfterLeave);
    // The leave handler updates hover with a point far outside the band, so no column stays
    // hovered.
    EXPECT_LT(header.Columns().HoverIndex(), 0) << "no column hovered";
    // Ends the pending drag and its capture.
    const plat::TPoint client = plat::Point(150, 10);
    Send(tree, WM_LBUTTONUP, 0, MAKELPARAM(client.X, client.Y));
  }
}

// WM_CHANGESTATE carries the states to enter in wParam and those to leave in lParam, and applies
// both in one message.
TEST_F(MessagesTest, TheWorkersStateChangeEntersAndLeavesInOneStep) {
  auto* tree = MakeShownTree();
  tree->DoStateChange({TS::tsValidationNeeded});
  Send(tree, WM_CHANGESTATE, CHANGESTATE_VALIDATING | CHANGESTATE_USECACHE, CHANGESTATE_VALIDATIONNEEDED);
  EXPECT_TRUE(tree->HasState(TS::tsValidating));
  EXPECT_TRUE(tree->HasState(TS::tsUseCache));
  EXPECT_FALSE(tree->HasState(TS::tsValidationNeeded));
  Send(tree, WM_CHANGESTATE, 0, CHANGESTATE_VALIDATING);
  EXPECT_FALSE(tree->HasState(TS::tsValidating));
}

TEST_F(MessagesTest, TheButtonStatesLastOnlyWhileTheButtonIsDown) {
  auto* tree = MakeTallTree();
  std::vector<TLazyTreeStates> entered;
  // Records every set of entered states, because the double-click state is already gone again by
  // the time the message returns.
  tree->OnStateChange = [&](TBaseLazyTree*, TLazyTreeStates enter, TLazyTreeStates) { entered.push_back(enter); };
  Send(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(10, 10));
  EXPECT_TRUE(tree->HasState(TS::tsRightButtonDown));
  Send(tree, WM_RBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_FALSE(tree->HasState(TS::tsRightButtonDown));
  // The double-click state exists only during its own message: it is entered and then left by the
  // scope in the button handler.
  Send(tree, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(10, 10));
  EXPECT_FALSE(tree->HasState(TS::tsLeftDblClick));
  // The scope enters exactly tsLeftDblClick, so one recorded set equals that single state.
  EXPECT_NE(std::find(entered.begin(), entered.end(), TLazyTreeStates{TS::tsLeftDblClick}), entered.end());
  Send(tree, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
  EXPECT_FALSE(tree->HasState(TS::tsLeftButtonDown));
}

// The message names the tree's own window and the client area, so the tree's cursor handler
// decides. With no hot node, the control's own cursor is offered to OnGetCursor.
TEST_F(MessagesTest, TheCursorIsTheHotCursorOverAHotNodeAndOnGetCursorDecides) {
  auto* tree = MakeTallTree();
  tree->SetCursor(plat::crHandPoint);
  std::vector<plat::TCursor> asked;
  tree->OnGetCursor = [&](TBaseLazyTree*, plat::TCursor& cursor) { asked.push_back(cursor); };
  // The result 1 tells the system that the cursor was set, so the default handling does not reset
  // it.
  EXPECT_EQ(Send(tree, WM_SETCURSOR, reinterpret_cast<WPARAM>(tree->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE)),
            1);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], plat::crHandPoint);
  EXPECT_EQ(GetCursor(), plat::Screen().Cursors(plat::crHandPoint));
  // A cursor chosen in OnGetCursor replaces the offered one.
  tree->OnGetCursor = [&](TBaseLazyTree*, plat::TCursor& cursor) { cursor = plat::crCross; };
  Send(tree, WM_SETCURSOR, reinterpret_cast<WPARAM>(tree->Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
  EXPECT_EQ(GetCursor(), plat::Screen().Cursors(plat::crCross));
}

TEST_F(MessagesTest, DenyingSubclassingIsAnsweredYes) {
  auto* tree = MakeShownTree();
  // The same value as the tree's deny-subclassing message, which the tree answers with 1.
  EXPECT_EQ(Send(tree, 0xB7D0), 1);
}

// ---- Context menus ----

TEST_F(MessagesTest, AContextMenuFromOnGetPopupMenuStopsThePendingEditTimer) {
  // Focused and editable, so a second click on a selected label arms a delayed edit.
  auto* tree = MakeShownTree<HintTree>();
  tree->SetRootNodeCount(3);
  tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + TLTMiscOptions{TLTMiscOption::toEditable});
  // Long enough never to fire during the test.
  tree->SetEditDelay(600000);
  tree->SetFocus();
  plat::test::PumpPending();
  int labelX = -1;
  // Four pixels into the second row. The scan finds the first x where the hit test reports the
  // label and then moves 5 pixels into it.
  const int rowY = static_cast<int>(tree->DefaultNodeHeight()) + 4;
  for (int x = 0; x < tree->ClientWidth() && labelX < 0; ++x) {
    THitTestInfo hit;
    tree->HitTest(x, rowY, true, hit);
    if (hit.HitPositions & htOnItemLabel) labelX = x + 5;
  }
  ASSERT_GE(labelX, 0);
  const LPARAM at = MAKELPARAM(labelX, rowY);
  // The second click on the focused, selected label arms an edit whose timer
  // runs from the release.
  for (int i = 0; i < 2; ++i) {
    Send(tree, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(tree, WM_LBUTTONUP, 0, at);
  }
  ASSERT_TRUE(tree->HasState(TS::tsEditPending));

  // Owned by the tree, so the menu and its item are freed with it.
  auto* menu = new plat::TPopupMenu(tree);
  auto* item = new plat::TMenuItem(tree);
  item->SetCaption(u"Пункт");
  menu->Items()->Add(item);
  bool shown = false;
  bool timerAtPopup = true;
  menu->OnPopup = [&](plat::TPersistent*) {
    shown = true;
    // Killing a timer that is no longer set fails.
    timerAtPopup = KillTimer(tree->Handle(), kEditTimer) != FALSE;
    // Escape posted to the popup's list window closes the menu, so the modal popup returns and the
    // test goes on.
    PostMessageW(plat::PopupListWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
    // The key-up lParam has the previous-state and transition bits set and a repeat count of 1, as
    // a released key reports.
    PostMessageW(plat::PopupListWindow(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  };
  // The tree has no PopupMenu of its own, so the right-button release asks OnGetPopupMenu and
  // shows the menu returned.
  tree->OnGetPopupMenu = [&](TBaseLazyTree*, PLazyNode, TColumnIndex, const plat::TPoint&, bool&,
                             plat::TPopupMenu*& result) { result = menu; };
  Send(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
  Send(tree, WM_RBUTTONUP, 0, at);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(timerAtPopup) << "the edit would start under the open menu";
  // tsPopupMenuShown outlives the closed menu and is left only by the next right-button release.
  EXPECT_TRUE(tree->HasState(TS::tsPopupMenuShown));
  // The handler captures locals by reference, so it is cleared before they go out of scope.
  menu->OnPopup = nullptr;
}

// ---- Hints ----

class HintShowTest : public MessagesTest {
 protected:
  // No hint animation, so the hint window is shown at once. The focus lets the application show
  // hints for the tree.
  HintTree* MakeHintTree(int contentWidth) {
    auto* tree = MakeShownTree<HintTree>();
    tree->contentWidth = contentWidth;
    tree->SetRootNodeCount(3);
    tree->SetHintMode(TLTHintMode::hmTooltip);
    tree->SetHintAnimation(THintAnimationType::hatNone);
    tree->SetShowHint(true);
    tree->SetFocus();
    plat::test::PumpPending();
    return tree;
  }
  // Shows the hint over the first node's text the way the application does
  // for a mouse resting there; the tree's hint window, or null.
  static TLazyTreeHintWindow* ShowHintOverTheFirstCell(HintTree* tree) {
    // The application only asks controls that have a hint text of their own.
    tree->SetHint(u"tree");
    // The text rectangle of the first node, in client coordinates.
    const plat::TRect text = tree->DisplayRect(tree->FirstNode(), NoColumn, true, true);
    plat::Application().MouseMovedOver(tree);
    plat::Application().ActivateHint(tree->ClientToScreen(plat::Point(text.Left + 5, text.Top + 2)));
    // Null when the application's hint window is not the tree's own hint window class.
    return dynamic_cast<TLazyTreeHintWindow*>(plat::Application().HintWindow());
  }
  // What the application asks before a hint shows, at a client point.
  static plat::THintInfo AskAt(TBaseLazyTree* tree, plat::TPoint p, LRESULT& result) {
    // Fills the hint information the way the application does. The Perform result is 0 when the
    // tree lets the hint show and non-zero when it suppresses it.
    plat::THintInfo info;
    info.HintControl = tree;
    info.CursorPos = p;
    info.CursorRect = tree->ClientRect();
    info.HintStr = tree->Hint();
    result = tree->Perform(plat::CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
    return info;
  }
};

// Content 1000 pixels wide runs past the client edge, so the cell is truncated and qualifies for a
// tooltip.
TEST_F(HintShowTest, ATruncatedCellGetsATooltipOverItsTextRectangle) {
  auto* tree = MakeHintTree(1000);
  PLazyNode node = tree->FirstNode();
  const plat::TRect text = tree->DisplayRect(node, NoColumn, true, true);
  ASSERT_GT(text.Right, tree->ClientWidth());
  LRESULT result = 1;
  const plat::THintInfo info = AskAt(tree, plat::Point(text.Left + 5, text.Top + 2), result);
  EXPECT_EQ(result, 0);
  // The cursor rectangle is the text rectangle, so the hint stays up while the mouse moves inside
  // it. The same rectangle is remembered as LastHintRect.
  EXPECT_EQ(info.CursorRect, text);
  EXPECT_EQ(tree->LastHintRect(), text);
  // The tooltip's top-left lies over the text's top-left, in screen coordinates.
  EXPECT_EQ(info.HintPos, tree->ClientToScreen(plat::Point(text.Left, text.Top)));
  EXPECT_EQ(info.HintWindowClassName, "TLazyTreeHintWindow");
  EXPECT_EQ(tree->HintData().Node, node);
  EXPECT_TRUE(tree->HasState(TS::tsHint));

  // Still inside that rectangle: no second hint.
  AskAt(tree, plat::Point(text.Left + 6, text.Top + 2), result);
  EXPECT_EQ(result, 1);
}

TEST_F(HintShowTest, ACellThatFitsGetsNoTooltip) {
  auto* tree = MakeHintTree(30);
  const plat::TRect text = tree->DisplayRect(tree->FirstNode(), NoColumn, true, true);
  ASSERT_LT(text.Right, tree->ClientWidth());
  // Enters tsHint beforehand, so the check below shows that a fitting cell leaves it.
  tree->DoStateChange({TS::tsHint});
  LRESULT result = 0;
  AskAt(tree, plat::Point(text.Left + 2, text.Top + 2), result);
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(tree->LastHintRect().IsEmpty());
  EXPECT_FALSE(tree->HasState(TS::tsHint));
}

TEST_F(HintShowTest, NoHintWithoutShowHintOrWhileTheMouseIsCaptured) {
  auto* tree = MakeHintTree(1000);
  const plat::TRect text = tree->DisplayRect(tree->FirstNode(), NoColumn, true, true);
  LRESULT result = 0;
  tree->SetShowHint(false);
  AskAt(tree, plat::Point(text.Left + 5, text.Top + 2), result);
  EXPECT_EQ(result, 1);
  tree->SetShowHint(true);
  // While the tree holds the mouse capture, no hint is offered.
  SetCapture(tree->Handle());
  AskAt(tree, plat::Point(text.Left + 5, text.Top + 2), result);
  ReleaseCapture();
  EXPECT_EQ(result, 1);
}

TEST_F(HintShowTest, TheTooltipAppearsThroughTheApplicationInTheTreesWindowClass) {
  auto* window = ShowHintOverTheFirstCell(MakeHintTree(1000));
  ASSERT_NE(window, nullptr);
  plat::test::PumpPending();
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_EQ(window->HintData().HintText, u"cell text");
  // Cancels the hint and forgets the control under the mouse, so no hint remains open when the
  // test ends.
  plat::Application().CancelHint();
  plat::Application().MouseMovedOver(nullptr);
}

TEST_F(HintShowTest, AKeyLeavesTheTreesHintOpenAndAClickClosesIt) {
  auto* tree = MakeHintTree(1000);
  auto* window = ShowHintOverTheFirstCell(tree);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(IsWindowVisible(window->Handle()));
  // Through the application's own message loop, as a user's key arrives.
  PostMessageW(tree->Handle(), WM_KEYDOWN, VK_SHIFT, 0);
  plat::Application().ProcessMessages();
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
  EXPECT_EQ(plat::Application().HintControl(), tree);
  PostMessageW(plat::GetParentForm(tree)->Handle(), WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
  plat::Application().ProcessMessages();
  EXPECT_FALSE(IsWindowVisible(window->Handle()));
  plat::Application().MouseMovedOver(nullptr);
}

// Content width 30 fits. In hmHint mode the hint belongs to the whole row, not to the text.
TEST_F(HintShowTest, NodeHintsSitBelowTheRowAndTheDefaultModeUsesTheShortHint) {
  auto* tree = MakeHintTree(30);
  tree->SetHintMode(TLTHintMode::hmHint);
  PLazyNode second = tree->NextNode(tree->FirstNode());
  const plat::TRect row = tree->DisplayRect(second, NoColumn, false);
  LRESULT result = 1;
  plat::THintInfo info = AskAt(tree, plat::Point(10, row.Top + 3), result);
  EXPECT_EQ(result, 0);
  // The cursor rectangle spans the full client width and the row's height.
  EXPECT_EQ(info.CursorRect, plat::Rect(0, row.Top, tree->ClientWidth(), row.Bottom));
  // The hint is placed 2 pixels below the row's bottom edge.
  EXPECT_EQ(info.HintPos.Y, tree->ClientToScreen(plat::Point(0, row.Bottom + 2)).Y);

  tree->SetHintMode(TLTHintMode::hmDefault);
  tree->SetLastHintRect({});
  // In the default mode only the part before the '|' is used as the hint.
  tree->SetHint(u"short|long part");
  info = AskAt(tree, plat::Point(10, row.Top + 3), result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info.HintStr, u"short");
}

TEST_F(HintShowTest, TheHeaderShowsItsColumnHintsOnlyWithHeaderHints) {
  auto* tree = MakeHintTree(30);
  tree->SetHintMode(TLTHintMode::hmHint);
  auto* column = tree->Header().Columns().Add();
  column->SetWidth(120);
  column->SetHint(u"column hint");
  tree->Header().SetOptions(tree->Header().Options() + TLTHeaderOptions{TLTHeaderOption::hoVisible});
  plat::test::PumpPending();
  const int h = static_cast<int>(tree->Header().Height());
  LRESULT result = 0;
  // Half the header height above client y 0 falls inside the visible header band.
  AskAt(tree, plat::Point(10, -h / 2), result);
  EXPECT_EQ(result, 1) << "no header hints without hoShowHint";
  tree->Header().SetOptions(tree->Header().Options() + TLTHeaderOptions{TLTHeaderOption::hoShowHint});
  plat::THintInfo info = AskAt(tree, plat::Point(10, -h / 2), result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(info.HintStr, u"column hint");
  // The cursor rectangle is the whole header band, from -h to 0, across the client width.
  EXPECT_EQ(info.CursorRect, plat::Rect(0, -h, tree->ClientWidth(), 0));
  tree->SetLastHintRect({});
  // x 200 lies past the single 120-pixel column, so no column hint exists there.
  AskAt(tree, plat::Point(200, -h / 2), result);
  EXPECT_EQ(result, 1) << "no column there";
}

TEST_F(HintShowTest, TooltipsShowWithoutPauseAndLeavingForgetsTheHint) {
  auto* tree = MakeHintTree(1000);
  int pause = 500;
  // In tooltip mode the tree sets the pause to 0. In hmHint mode the caller's 500 is kept while
  // the cursor is not over a hint-showing header.
  tree->Perform(plat::CM_HINTSHOWPAUSE, 0, reinterpret_cast<LPARAM>(&pause));
  EXPECT_EQ(pause, 0);
  tree->SetHintMode(TLTHintMode::hmHint);
  pause = 500;
  tree->Perform(plat::CM_HINTSHOWPAUSE, 0, reinterpret_cast<LPARAM>(&pause));
  EXPECT_EQ(pause, 500);

  // A hint rectangle, tsHint and a pending scroll are all set, so the mouse-leave handler can be
  // seen clearing each of them.
  tree->SetLastHintRect(plat::Rect(0, 0, 10, 10));
  tree->DoStateChange({TS::tsHint, TS::tsScrollPending});
  tree->Perform(plat::CM_MOUSELEAVE);
  EXPECT_TRUE(tree->LastHintRect().IsEmpty());
  EXPECT_FALSE(tree->HasState(TS::tsHint));
  EXPECT_FALSE(tree->HasState(TS::tsScrollPending));
}

// ---- Accessibility ----

TEST_F(MessagesTest, GetObjectAnswersZeroWithoutAProviderAndTheObjectWithOne) {
  auto* tree = MakeShownTree();
  // Tests begin with no registered provider, so the factory has nothing to create from.
  ASSERT_EQ(AccessibilityFactory().ProviderCount(), 0);
  EXPECT_EQ(Send(tree, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT)), 0);
  EXPECT_EQ(tree->Accessible(), nullptr);

  // Outlive the tree, which keeps its object until it goes.
  static FakeAccessible* const accessible = new FakeAccessible;
  static FakeProvider* const provider = new FakeProvider(accessible);
  // The provider is static and survives repeated runs, so earlier calls are cleared from its log.
  provider->asked.clear();
  AccessibilityFactory().RegisterProvider(provider);
  const LRESULT answer = Send(tree, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_CLIENT));
  EXPECT_GT(answer, 0);
  EXPECT_EQ(tree->Accessible(), accessible);
  // The handler asks the factory once for the tree's object and once for the item object under it.
  EXPECT_EQ(provider->asked, (std::vector<TBaseLazyTree*>{tree, tree}))
      << "the tree's object and its item object, once each";
  IAccessible* back = nullptr;
  if (answer > 0) {
    // Turns the reference back into an interface, which must be released.
    EXPECT_EQ(ObjectFromLresult(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&back)), S_OK);
    if (back) back->Release();
  }
  // A message for another object id reuses the objects already made and asks the provider for
  // nothing new.
  Send(tree, WM_GETOBJECT, 0, static_cast<LPARAM>(OBJID_WINDOW));
  EXPECT_EQ(provider->asked.size(), 2u) << "made once";
  // Unregisters the provider, so later tests again start with no provider.
  AccessibilityFactory().UnregisterProvider(provider);
}

}  // namespace
}  // namespace lazytree::test
