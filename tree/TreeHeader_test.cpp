// The header under Wine with a real window: the band reserved above the
// client area (and above the vertical scroll bar), clicks that sort as the
// console does, splitter resizing and double clicks, dragging a column to
// another place with its darkened image, the sort keys, spring columns,
// repainting, column hints, the header menu, assigning a header and a header
// without columns.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/TestSurface.h"
#include "platform/io/Stream.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "tree/ColumnDragImage_win.h"
#include "tree/HintWindow.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using CO = TLTColumnOption;
using HO = TLTHeaderOption;
using HS = THeaderState;

class TreeHeaderTest : public test::TreeTest {
 protected:
  // A shown tree with a visible header and columns of 100 pixels each.
  TBaseLazyTree* MakeHeaderTree(int columns, int clientWidth = 500) {
    TBaseLazyTree* tree = MakeShownTree(clientWidth, 200);
    TLTHeader& header = tree->Header();
    for (int i = 0; i < columns; ++i) {
      TLazyTreeColumn* c = header.Columns().Add();
      c->SetText(u"Column " + std::u16string(1, char16_t(u'A' + i)));
      c->SetWidth(100);
    }
    header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoVisible});
    plat::test::PumpPending();
    return tree;
  }
  // A client point (y negative: inside the band) as a screen point.
  static POINT Screen(TBaseLazyTree& tree, int x, int y) {
    POINT p{x, y};
    ClientToScreen(tree.Handle(), &p);
    return p;
  }
  // The pointer moves there first, as a real press follows a move.
  static void PostNc(TBaseLazyTree& tree, UINT msg, int x, int y) {
    const POINT s = Screen(tree, x, y);
    SetCursorPos(s.x, s.y);
    if (msg == WM_NCLBUTTONDOWN) PostMessageW(tree.Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(s.x, s.y));
    PostMessageW(tree.Handle(), msg, HTBORDER, MAKELPARAM(s.x, s.y));
    plat::test::PumpPending();
  }
  static void PostClient(TBaseLazyTree& tree, UINT msg, int x, int y, WPARAM keys = 0) {
    const POINT s = Screen(tree, x, y);
    SetCursorPos(s.x, s.y);
    PostMessageW(tree.Handle(), msg, keys, MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    plat::test::PumpPending();
  }
  static constexpr int kBandY = -8;
  // Rows enough to show the vertical scroll bar.
  static void ShowVerticalScrollBar(TBaseLazyTree& tree) {
    tree.SetRootNodeCount(100);
    plat::test::PumpPending();
    ASSERT_TRUE(HasVerticalScrollBar(tree));
  }
  static bool HasVerticalScrollBar(TBaseLazyTree& tree) {
    return (GetWindowLongW(tree.Handle(), GWL_STYLE) & WS_VSCROLL) != 0;
  }
  // XP style draws fixed colours, whatever the desktop's theme.
  static void UseXPStyle(TBaseLazyTree& tree) {
    tree.DoStateChange({}, {TLazyTreeState::tsUseThemes});
    tree.Header().SetStyle(TLTHeaderStyle::hsXPStyle);
    plat::test::PumpPending();
  }
  static constexpr COLORREF kXPFace = RGB(235, 234, 219);
  // The band as it stands on the screen, in band coordinates.
  static std::unique_ptr<plat::test::TestSurface> CaptureBand(TBaseLazyTree& tree) {
    const plat::TRect band = tree.Header().HeaderRectInWindow();
    auto surface = std::make_unique<plat::test::TestSurface>(band.Width(), band.Height());
    HDC window = GetWindowDC(tree.Handle());
    BitBlt(surface->dc(), 0, 0, band.Width(), band.Height(), window, band.Left, band.Top, SRCCOPY);
    ReleaseDC(tree.Handle(), window);
    surface->Flush();
    return surface;
  }
  // Paints the band black on the screen, behind the tree's back.
  static void BlackenBand(TBaseLazyTree& tree) {
    const plat::TRect band = tree.Header().HeaderRectInWindow();
    HDC window = GetWindowDC(tree.Handle());
    const RECT r{band.Left, band.Top, band.Right, band.Bottom};
    FillRect(window, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(tree.Handle(), window);
    GdiFlush();
  }
};

TEST_F(TreeHeaderTest, TheVisibleBandTakesItsHeightFromTheClientArea) {
  TBaseLazyTree* tree = MakeShownTree(300, 200);
  const int before = tree->ClientHeight();
  TLTHeader& header = tree->Header();
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoVisible});
  EXPECT_EQ(tree->ClientHeight(), before - 17);
  header.SetHeight(25);
  EXPECT_EQ(tree->ClientHeight(), before - 25);
  POINT inBand = Screen(*tree, 10, -5);
  EXPECT_EQ(SendMessageW(tree->Handle(), WM_NCHITTEST, 0, MAKELPARAM(inBand.x, inBand.y)), HTBORDER);
  header.SetOptions(header.Options() - TLTHeaderOptions{HO::hoVisible});
  EXPECT_EQ(tree->ClientHeight(), before);
}

// A header read from a stream keeps its band above the client area, at
// the height read.
TEST_F(TreeHeaderTest, AHeaderReadFromAStreamKeepsItsBand) {
  TBaseLazyTree* source = MakeHeaderTree(2);
  source->Header().SetHeight(25);
  plat::TMemoryStream stream;
  source->Header().SaveToStream(stream);
  TBaseLazyTree* tree = MakeHeaderTree(1);
  const int frameless = tree->ClientHeight() + 17;
  stream.SetPosition(0);
  tree->Header().LoadFromStream(stream);
  plat::test::PumpPending();
  EXPECT_EQ(tree->Header().Height(), 25u);
  EXPECT_EQ(tree->ClientHeight(), frameless - 25);
}

// With automatic resizing the auto-size column of a header read from a
// stream fills this tree's client width, not the one it was saved from.
TEST_F(TreeHeaderTest, AHeaderReadFromAStreamFillsTheClientWidth) {
  TBaseLazyTree* source = MakeHeaderTree(3, 500);
  source->Header().SetAutoSizeIndex(1);
  source->Header().SetOptions(source->Header().Options() + TLTHeaderOptions{HO::hoAutoResize});
  ASSERT_EQ(source->Header().Columns().ColumnByIndex(1)->Width(), 300);
  plat::TMemoryStream stream;
  source->Header().SaveToStream(stream);
  for (const bool autoResizeBefore : {false, true}) {
    TBaseLazyTree* tree = MakeHeaderTree(1, 400);
    if (autoResizeBefore) tree->Header().SetOptions(tree->Header().Options() + TLTHeaderOptions{HO::hoAutoResize});
    stream.SetPosition(0);
    tree->Header().LoadFromStream(stream);
    EXPECT_EQ(tree->Header().Columns().ColumnByIndex(1)->Width(), 200) << autoResizeBefore;
    EXPECT_EQ(tree->Header().Columns().TotalColumnWidth(), tree->ClientWidth()) << autoResizeBefore;
  }
}

TEST_F(TreeHeaderTest, ClicksOnTheBandSortAsTheConsoleDoes) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  // Plain clicks: with column dragging off a press does not hold the mouse,
  // so pointer moves of other windows on a shared test display cannot turn
  // it into a drag (dragging has tests of its own).
  header.SetOptions(header.Options() - TLTHeaderOptions{HO::hoDrag});
  std::vector<TColumnIndex> clicked;
  // The console's rule: a new column sorts ascending, the same one flips.
  tree->OnHeaderClick = [&](TLTHeader* sender, TColumnIndex column, plat::TMouseButton button, plat::TShiftState,
                            int x, int y) {
    EXPECT_EQ(sender, &header);
    EXPECT_EQ(button, plat::mbLeft);
    EXPECT_GE(y, 0);
    EXPECT_LT(y, 17);
    clicked.push_back(column);
    if (sender->SortColumn() == column) {
      sender->SetSortDirection(sender->SortDirection() == TSortDirection::sdAscending ? TSortDirection::sdDescending
                                                                                      : TSortDirection::sdAscending);
    } else {
      sender->SetSortColumn(column);
      sender->SetSortDirection(TSortDirection::sdAscending);
    }
  };
  // Move, press and release are posted together and pumped once: the hover
  // timer (a low-priority WM_TIMER) cannot run between them, so a cursor moved
  // by another window on a shared test display cannot cancel the press.
  auto click = [&](int x) {
    const POINT s = Screen(*tree, x, kBandY);
    SetCursorPos(s.x, s.y);
    for (UINT msg : {UINT(WM_NCMOUSEMOVE), UINT(WM_NCLBUTTONDOWN), UINT(WM_NCLBUTTONUP)})
      PostMessageW(tree->Handle(), msg, HTBORDER, MAKELPARAM(s.x, s.y));
    plat::test::PumpPending();
  };
  click(150);
  EXPECT_EQ(header.SortColumn(), 1);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdAscending);
  click(160);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdDescending);
  click(250);
  EXPECT_EQ(header.SortColumn(), 2);
  EXPECT_EQ(header.SortDirection(), TSortDirection::sdAscending);
  EXPECT_EQ(clicked, (std::vector<TColumnIndex>{1, 1, 2}));
  EXPECT_FALSE(header.IsBusy());
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(TreeHeaderTest, AMoveWithoutTheButtonHeldLeavesAPressAClick) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  std::vector<TColumnIndex> clicked;
  bool pendingAtClick = false, draggingAtClick = true;
  tree->OnHeaderClick = [&](TLTHeader*, TColumnIndex column, plat::TMouseButton, plat::TShiftState, int, int) {
    clicked.push_back(column);
    pendingAtClick = header.HasState(HS::hsDragPending);
    draggingAtClick = header.HasState(HS::hsDragging);
  };
  // Press, a move far beyond the drag threshold with no button down, and the
  // release, posted together so the hover timer cannot run between them.
  const POINT press = Screen(*tree, 150, kBandY);
  SetCursorPos(press.x, press.y);
  PostMessageW(tree->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(press.x, press.y));
  PostMessageW(tree->Handle(), WM_NCLBUTTONDOWN, HTBORDER, MAKELPARAM(press.x, press.y));
  PostMessageW(tree->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(260, static_cast<uint16_t>(kBandY)));
  PostMessageW(tree->Handle(), WM_NCLBUTTONUP, HTBORDER, MAKELPARAM(press.x, press.y));
  plat::test::PumpPending();
  EXPECT_EQ(clicked, (std::vector<TColumnIndex>{1}));
  EXPECT_TRUE(pendingAtClick);
  EXPECT_FALSE(draggingAtClick);
  EXPECT_FALSE(header.IsBusy());
}

TEST_F(TreeHeaderTest, DraggingASplitterResizesTheColumn) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  std::vector<TColumnIndex> resized;
  tree->OnColumnResize = [&](TLTHeader*, TColumnIndex column) { resized.push_back(column); };
  PostNc(*tree, WM_NCLBUTTONDOWN, 101, kBandY);  // the splitter right of column 0
  // The pointer's own arrival may already count as the first move.
  EXPECT_TRUE(header.HasState(HS::hsColumnResizePending) || header.HasState(HS::hsColumnResizing));
  EXPECT_EQ(header.Columns().TrackIndex(), 0);
  PostClient(*tree, WM_MOUSEMOVE, 160, kBandY, MK_LBUTTON);
  EXPECT_TRUE(header.HasState(HS::hsColumnResizing));
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), 160);
  PostClient(*tree, WM_LBUTTONUP, 160, kBandY);
  EXPECT_FALSE(header.IsBusy());
  EXPECT_EQ(header.Columns().ColumnByIndex(1)->Left(), 160);
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(resized.front(), 0);

  // Escape while resizing keeps the width reached so far.
  PostNc(*tree, WM_NCLBUTTONDOWN, 161, kBandY);
  PostClient(*tree, WM_MOUSEMOVE, 130, kBandY, MK_LBUTTON);
  SendMessageW(tree->Handle(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(header.HasState(HS::hsColumnResizing));
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), 130);
  PostClient(*tree, WM_MOUSEMOVE, 90, kBandY);
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), 130);
}

TEST_F(TreeHeaderTest, DraggingAColumnMovesItBeforeOrAfterTheTarget) {
  struct Case {
    int fromX, toX;
    TColumnIndex dragged;
    TColumnPosition expected;
  } cases[] = {
      {50, 380, 0, 3},  // position 0 dropped after position 3
      {350, 20, 3, 0},  // position 3 dropped before position 0
  };
  for (const Case& k : cases) {
    TBaseLazyTree* tree = MakeHeaderTree(4);
    TLTHeader& header = tree->Header();
    int oldPosition = -1;
    TColumnIndex reported = NoColumn;
    tree->OnHeaderDragged = [&](TLTHeader*, TColumnIndex column, int old) {
      reported = column;
      oldPosition = old;
    };
    PostNc(*tree, WM_NCLBUTTONDOWN, k.fromX, kBandY);
    EXPECT_TRUE(header.HasState(HS::hsDragPending));
    PostClient(*tree, WM_MOUSEMOVE, k.toX, kBandY, MK_LBUTTON);
    EXPECT_TRUE(header.HasState(HS::hsDragging));
    PostClient(*tree, WM_MOUSEMOVE, k.toX, kBandY, MK_LBUTTON);
    PostClient(*tree, WM_LBUTTONUP, k.toX, kBandY);
    EXPECT_EQ(header.Columns().ColumnByIndex(k.dragged)->Position(), k.expected) << k.fromX;
    EXPECT_EQ(reported, k.dragged);
    EXPECT_EQ(oldPosition, static_cast<int>(k.fromX / 100));
    EXPECT_FALSE(header.IsBusy());
    test::DetachHandlers(*tree);
  }
}

TEST_F(TreeHeaderTest, ADropOnTheDraggedColumnItselfMovesNothing) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  TColumnIndex out = NoColumn;
  bool dragged = false;
  tree->OnHeaderDraggedOut = [&](TLTHeader*, TColumnIndex column, const plat::TPoint&) { out = column; };
  tree->OnHeaderDragged = [&](TLTHeader*, TColumnIndex, int) { dragged = true; };
  PostNc(*tree, WM_NCLBUTTONDOWN, 130, kBandY);
  PostClient(*tree, WM_MOUSEMOVE, 170, kBandY, MK_LBUTTON);
  PostClient(*tree, WM_MOUSEMOVE, 180, kBandY, MK_LBUTTON);
  PostClient(*tree, WM_LBUTTONUP, 180, kBandY);
  EXPECT_EQ(out, 1);
  EXPECT_FALSE(dragged);
  EXPECT_EQ(header.Columns().PositionArray(), (std::vector<TColumnIndex>{0, 1, 2}));
}

TEST_F(TreeHeaderTest, ADropOutsideTheTreeWindowMovesNothing) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  TColumnIndex out = NoColumn;
  plat::TPoint outAt;
  bool dragged = false;
  tree->OnHeaderDraggedOut = [&](TLTHeader*, TColumnIndex column, const plat::TPoint& p) {
    out = column;
    outAt = p;
  };
  tree->OnHeaderDragged = [&](TLTHeader*, TColumnIndex, int) { dragged = true; };
  PostNc(*tree, WM_NCLBUTTONDOWN, 130, kBandY);
  PostClient(*tree, WM_MOUSEMOVE, 250, kBandY, MK_LBUTTON);
  PostClient(*tree, WM_MOUSEMOVE, 260, kBandY, MK_LBUTTON);
  ASSERT_EQ(header.Columns().DropTarget(), 2);
  // Below the window the drop target stays, but the drop is outside.
  PostClient(*tree, WM_MOUSEMOVE, 260, tree->Height() + 100, MK_LBUTTON);
  PostClient(*tree, WM_LBUTTONUP, 260, tree->Height() + 100);
  const POINT released = Screen(*tree, 260, tree->Height() + 100);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(outAt.X, released.x);
  EXPECT_EQ(outAt.Y, released.y);
  EXPECT_FALSE(dragged);
  EXPECT_EQ(header.Columns().PositionArray(), (std::vector<TColumnIndex>{0, 1, 2}));
  EXPECT_EQ(header.Columns().DropTarget(), NoColumn);
  EXPECT_FALSE(header.IsBusy());
}

TEST_F(TreeHeaderTest, AHiddenColumnIsNeitherHitNorClicked) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  TLazyTreeColumn* first = header.Columns().ColumnByIndex(0);
  first->SetOptions(first->Options() - TLTColumnOptions{CO::coVisible});
  TColumnIndex clicked = NoColumn;
  tree->OnHeaderClick = [&](TLTHeader*, TColumnIndex column, plat::TMouseButton, plat::TShiftState, int, int) {
    clicked = column;
  };
  PostNc(*tree, WM_NCLBUTTONDOWN, 50, kBandY);
  PostNc(*tree, WM_NCLBUTTONUP, 50, kBandY);
  EXPECT_EQ(clicked, 1) << "column 1 now starts at the left edge";
}

TEST_F(TreeHeaderTest, SortColumnIsClampedAndSortsOnlyOnChange) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  tree->TreeOptions().SetAutoOptions(tree->TreeOptions().AutoOptions() + TLTAutoOptions{TLTAutoOption::toAutoSort});
  tree->SetRootNodeCount(3);
  int compares = 0;
  tree->OnCompareNodes = [&](TBaseLazyTree*, PLazyNode, PLazyNode, TColumnIndex, int& result) {
    ++compares;
    result = 0;
  };
  header.SetSortColumn(10);
  EXPECT_EQ(header.SortColumn(), 2);
  EXPECT_GT(compares, 0);
  compares = 0;
  header.SetSortColumn(2);
  EXPECT_EQ(compares, 0) << "the same value again does not sort";
  header.SetSortColumn(-5);
  EXPECT_EQ(header.SortColumn(), NoColumn);
  tree->BeginUpdate();
  compares = 0;
  header.SetSortDirection(TSortDirection::sdDescending);
  EXPECT_EQ(compares, 0) << "no sorting inside an update bracket";
  tree->EndUpdate();
  header.SetSortColumn(1);
  compares = 0;
  header.SetSortDirection(TSortDirection::sdAscending);
  EXPECT_GT(compares, 0) << "a new direction sorts";
  compares = 0;
  header.SetSortDirection(TSortDirection::sdAscending);
  EXPECT_EQ(compares, 0) << "the same direction again does not sort";
}

TEST_F(TreeHeaderTest, AHeaderWithoutColumns) {
  TBaseLazyTree* tree = MakeShownTree(300, 200);
  TLTHeader& header = tree->Header();
  EXPECT_EQ(header.MainColumn(), NoColumn);
  header.SetSortColumn(3);
  EXPECT_EQ(header.SortColumn(), NoColumn);
  bool fitted = false;
  tree->OnBeforeAutoFitColumns = [&](TLTHeader*, TSmartAutoFitType&) { fitted = true; };
  header.AutoFitColumns(false);
  EXPECT_FALSE(fitted);
  EXPECT_FALSE(header.SplitterAt({0, -5}));
}

TEST_F(TreeHeaderTest, SpringColumnsShareGrowthAndCarryRemainders) {
  TBaseLazyTree* tree = MakeHeaderTree(4, 400);
  TLTHeader& header = tree->Header();
  for (int i = 0; i < 4; ++i) {
    TLazyTreeColumn* c = header.Columns().ColumnByIndex(i);
    c->SetOptions(c->Options() + TLTColumnOptions{CO::coAutoSpring});
  }
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoAutoSpring});
  header.SpringColumns();  // remembers the width
  struct Step {
    int grow;
    int width;
    float rest;
  } steps[] = {{10, 102, 0.5f}, {2, 103, 0.0f}, {-10, 101, 0.5f}};
  int clientWidth = tree->ClientWidth();
  for (const Step& s : steps) {
    clientWidth += s.grow;
    tree->SetBounds(0, 0, tree->Width() + s.grow, tree->Height());
    plat::test::PumpPending();
    ASSERT_EQ(tree->ClientWidth(), clientWidth);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(header.Columns().ColumnByIndex(i)->Width(), s.width) << s.grow << " column " << i;
      EXPECT_FLOAT_EQ(header.Columns().ColumnByIndex(i)->SpringRest(), s.rest) << s.grow << " column " << i;
    }
  }
}

// As in the console's user list: every column springs and the last one
// fills the client area. Rows that bring the vertical scroll bar (and take
// it away again) leave the band's width and so the spring columns alone.
TEST_F(TreeHeaderTest, SpringColumnsKeepTheirWidthsWhileTheVerticalScrollBarComesAndGoes) {
  TBaseLazyTree* tree = MakeHeaderTree(3, 400);
  TLTHeader& header = tree->Header();
  for (int i = 0; i < 3; ++i) {
    TLazyTreeColumn* c = header.Columns().ColumnByIndex(i);
    c->SetOptions(c->Options() + TLTColumnOptions{CO::coAutoSpring});
  }
  header.SetAutoSizeIndex(2);
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoAutoSpring, HO::hoAutoResize});
  header.SpringColumns();  // remembers the width
  const int treeWidth = tree->Width();
  for (const uint32_t rows : {100u, 0u, 100u}) {
    tree->SetRootNodeCount(rows);
    plat::test::PumpPending();
    ASSERT_EQ(HasVerticalScrollBar(*tree), rows > 0);
    ASSERT_EQ(tree->Width(), treeWidth);
    EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), 100) << rows << " rows";
    EXPECT_EQ(header.Columns().ColumnByIndex(1)->Width(), 100) << rows << " rows";
    EXPECT_EQ(header.Columns().ColumnByIndex(2)->Width(), tree->ClientWidth() - 200) << rows << " rows";
  }
}

TEST_F(TreeHeaderTest, TheBandAboveTheVerticalScrollBarBelongsToTheHeader) {
  TBaseLazyTree* tree = MakeHeaderTree(2, 300);
  TLTHeader& header = tree->Header();
  UseXPStyle(*tree);
  ShowVerticalScrollBar(*tree);
  RECT window{};
  GetWindowRect(tree->Handle(), &window);
  const plat::TRect band = header.HeaderRectInWindow();
  EXPECT_EQ(band.Right, (window.right - window.left) - band.Left) << "up to the right border";
  const int aboveBar = tree->ClientWidth() + 4;
  EXPECT_TRUE(header.PointInHeader({aboveBar, kBandY}));
  const POINT s = Screen(*tree, aboveBar, kBandY);
  EXPECT_EQ(SendMessageW(tree->Handle(), WM_NCHITTEST, 0, MAKELPARAM(s.x, s.y)), HTBORDER);
  // A repaint of the whole band paints the strip above the bar as well.
  BlackenBand(*tree);
  header.RepaintHeader();
  plat::test::PumpPending();
  auto image = CaptureBand(*tree);
  EXPECT_EQ(static_cast<COLORREF>(image->Rgb(aboveBar, 2)), kXPFace) << "above the bar";
  EXPECT_EQ(static_cast<COLORREF>(image->Rgb(250, 2)), kXPFace) << "right of the columns";
}

TEST_F(TreeHeaderTest, AFontChangeRepaintsTheWholeBand) {
  TBaseLazyTree* tree = MakeHeaderTree(2, 300);
  TLTHeader& header = tree->Header();
  UseXPStyle(*tree);
  const int right = header.HeaderRect().Right - 3;
  BlackenBand(*tree);
  plat::test::PumpPending();
  auto before = CaptureBand(*tree);
  ASSERT_EQ(before->Rgb(50, 1), 0) << "nothing else repaints the band";
  ASSERT_EQ(before->Rgb(right, 1), 0) << "nothing else repaints the band";
  header.Font().SetSize(header.Font().Size() + 2);
  plat::test::PumpPending();
  auto after = CaptureBand(*tree);
  EXPECT_EQ(static_cast<COLORREF>(after->Rgb(50, 1)), kXPFace) << "in the first column";
  EXPECT_EQ(static_cast<COLORREF>(after->Rgb(right, 1)), kXPFace) << "at the band's right end";
}

// A resized column moves the cells right of it: they repaint up to the
// band's right end, and with hoFullRepaintOnResize the cells left of it too.
// The columns are wider than the client area, so the horizontal scroll bar
// stays and its update does not repaint the frame.
TEST_F(TreeHeaderTest, AResizedColumnRepaintsTheCellsItMoves) {
  const struct {
    bool fullRepaint;
    int x;  // band x that must be repainted
  } cases[] = {{false, 180}, {false, 240}, {true, 30}, {true, 180}};
  for (const auto& k : cases) {
    TBaseLazyTree* tree = MakeHeaderTree(4, 250);
    TLTHeader& header = tree->Header();
    UseXPStyle(*tree);
    if (k.fullRepaint) header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoFullRepaintOnResize});
    plat::test::PumpPending();
    BlackenBand(*tree);
    plat::test::PumpPending();
    ASSERT_EQ(CaptureBand(*tree)->Rgb(k.x, 1), 0) << "nothing else repaints the band";
    header.Columns().ColumnByIndex(1)->SetWidth(60);
    plat::test::PumpPending();
    EXPECT_EQ(static_cast<COLORREF>(CaptureBand(*tree)->Rgb(k.x, 1)), kXPFace)
        << "full repaint " << k.fullRepaint << ", x " << k.x;
  }
}

TEST_F(TreeHeaderTest, ASplitterDoubleClickResizesWithoutAColumnDoubleClick) {
  TBaseLazyTree* tree = MakeHeaderTree(3);
  TLTHeader& header = tree->Header();
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoDblClickResize, HO::hoDisableAnimatedResize});
  std::vector<TColumnIndex> doubleClicked;
  tree->OnHeaderDblClick = [&](TLTHeader*, TColumnIndex column, plat::TMouseButton, plat::TShiftState shift, int,
                               int) {
    EXPECT_TRUE(shift & plat::ssDouble);
    doubleClicked.push_back(column);
  };
  // As the system sends it: the cursor is asked for first (which finds the
  // splitter under it), then the double click comes.
  auto doubleClick = [&](int x) {
    const POINT s = Screen(*tree, x, kBandY);
    SetCursorPos(s.x, s.y);
    SendMessageW(tree->Handle(), WM_SETCURSOR, reinterpret_cast<WPARAM>(tree->Handle()),
                 MAKELPARAM(HTBORDER, WM_NCLBUTTONDBLCLK));
    PostMessageW(tree->Handle(), WM_NCLBUTTONDBLCLK, HTBORDER, MAKELPARAM(s.x, s.y));
    plat::test::PumpPending();
  };
  doubleClick(250);  // column 2, which stays the clicked one
  EXPECT_EQ(doubleClicked, (std::vector<TColumnIndex>{2}));
  doubleClick(101);  // the splitter right of column 0
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), header.Columns().ColumnByIndex(0)->MinWidth())
      << "fitted to its (empty) content";
  EXPECT_EQ(doubleClicked, (std::vector<TColumnIndex>{2})) << "no column was double-clicked";
}

TEST_F(TreeHeaderTest, AColumnHintShowsForTheMouseOverTheBand) {
  plat::Application().SetHintPause(10);
  plat::Application().SetHintHidePause(60000);
  TBaseLazyTree* tree = MakeHeaderTree(2);
  TLTHeader& header = tree->Header();
  header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoShowHint});
  header.Columns().ColumnByIndex(1)->SetHint(u"second column");
  // No hint text of the tree's own: the column gives it.
  tree->SetShowHint(true);
  // The mouse arrives on the band from the rows: the rows' leave notice may
  // come after the first move over the band.
  const POINT s = Screen(*tree, 150, kBandY);
  SetCursorPos(s.x, s.y);
  PostMessageW(tree->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(s.x, s.y));
  PostMessageW(tree->Handle(), WM_MOUSELEAVE, 0, 0);
  const bool shown = plat::test::PumpUntil([] {
    auto* window = dynamic_cast<TLazyTreeHintWindow*>(plat::Application().HintWindow());
    return window && IsWindowVisible(window->Handle());
  });
  EXPECT_TRUE(shown);
  EXPECT_EQ(plat::Application().HintControl(), tree);
  if (auto* window = dynamic_cast<TLazyTreeHintWindow*>(plat::Application().HintWindow()); shown && window) {
    EXPECT_EQ(window->HintData().HintText, u"second column");
    EXPECT_EQ(window->HintData().Column, 1);
  }
  // Leaving the window from the band ends it.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, s.y);
  PostMessageW(tree->Handle(), WM_NCMOUSELEAVE, 0, 0);
  plat::test::PumpPending();
  EXPECT_NE(plat::Application().MouseControl(), tree);
  EXPECT_EQ(plat::Application().HintControl(), nullptr);
  plat::Application().CancelHint();
  plat::Application().SetHintPause(500);
  plat::Application().SetHintHidePause(2500);
}

TEST_F(TreeHeaderTest, ARightClickOutsideTheBandAsksForNoHeaderMenu) {
  TBaseLazyTree* tree = MakeHeaderTree(2, 300);
  ShowVerticalScrollBar(*tree);
  std::vector<TColumnIndex> asked;
  tree->OnGetPopupMenu = [&](TBaseLazyTree*, PLazyNode node, TColumnIndex column, const plat::TPoint&, bool&,
                             plat::TPopupMenu*&) {
    if (!node) asked.push_back(column);
  };
  auto rightUp = [&](WPARAM hit, int x, int y) {
    const POINT s = Screen(*tree, x, y);
    SetCursorPos(s.x, s.y);
    PostMessageW(tree->Handle(), WM_NCRBUTTONUP, hit, MAKELPARAM(s.x, s.y));
    plat::test::PumpPending();
  };
  rightUp(HTBORDER, 150, kBandY);
  EXPECT_EQ(asked, (std::vector<TColumnIndex>{1})) << "on the band: the column's menu";
  rightUp(HTVSCROLL, tree->ClientWidth() + 5, 40);
  EXPECT_EQ(asked, (std::vector<TColumnIndex>{1})) << "on the scroll bar: no header menu";
}

TEST_F(TreeHeaderTest, AnAssignedTreeFillsTheSameAutoSizeColumn) {
  TBaseLazyTree* source = MakeHeaderTree(3, 500);
  source->Header().SetAutoSizeIndex(1);
  source->Header().SetOptions(source->Header().Options() + TLTHeaderOptions{HO::hoAutoResize});
  ASSERT_EQ(source->Header().Columns().ColumnByIndex(1)->Width(), 300);
  TBaseLazyTree* target = MakeShownTree(400, 200);
  target->Assign(source);
  const TLTHeader& header = target->Header();
  EXPECT_EQ(header.AutoSizeIndex(), 1);
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), 100);
  EXPECT_EQ(header.Columns().ColumnByIndex(1)->Width(), 200);
  EXPECT_EQ(header.Columns().ColumnByIndex(2)->Width(), 100);
}

// The dragged column's picture is darkened before it shows: each channel
// loses 50 (after a blend at alpha 255, which takes one off) and stops at 0.
TEST_F(TreeHeaderTest, TheColumnDragImageIsDarkened) {
  plat::test::TestSurface source(8, 4, 0x00C8643C);  // RGB(200, 100, 60)
  for (int x = 4; x < 8; ++x)
    for (int y = 0; y < 4; ++y) SetPixel(source.dc(), x, y, RGB(30, 51, 255));
  HDC screen = GetDC(nullptr);
  HBITMAP picture = CreateCompatibleBitmap(screen, 8, 4);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, picture);
  BitBlt(dc, 0, 0, 8, 4, source.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);

  TColumnDragImage image;
  image.Begin(picture, SIZE{8, 4}, POINT{100, 100}, POINT{110, 105}, false);
  plat::test::TestSurface shown(8, 4);
  HDC pictureDc = CreateCompatibleDC(nullptr);
  old = SelectObject(pictureDc, image.Picture());
  BitBlt(shown.dc(), 0, 0, 8, 4, pictureDc, 0, 0, SRCCOPY);
  SelectObject(pictureDc, old);
  DeleteDC(pictureDc);
  shown.Flush();
  image.End();
  EXPECT_EQ(static_cast<COLORREF>(shown.Rgb(1, 1)), RGB(149, 49, 9));
  EXPECT_EQ(static_cast<COLORREF>(shown.Rgb(5, 2)), RGB(0, 0, 204));
}

TEST_F(TreeHeaderTest, AutoFitAsksTheEventsAndFitsResizableColumns) {
  TBaseLazyTree* tree = MakeHeaderTree(2);
  TLTHeader& header = tree->Header();
  TLazyTreeColumn* fixed = header.Columns().ColumnByIndex(1);
  fixed->SetOptions(fixed->Options() - TLTColumnOptions{CO::coResizable});
  std::vector<std::string> calls;
  tree->OnBeforeAutoFitColumns = [&](TLTHeader*, TSmartAutoFitType& type) {
    calls.push_back("before");
    type = TSmartAutoFitType::smaNoColumn;
  };
  tree->OnAfterAutoFitColumns = [&](TLTHeader*) { calls.push_back("after"); };
  header.AutoFitColumns(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"before", "after"}));
  // The base tree has no content: column 0 shrinks to its minimum.
  EXPECT_EQ(header.Columns().ColumnByIndex(0)->Width(), header.Columns().ColumnByIndex(0)->MinWidth());
  EXPECT_EQ(fixed->Width(), 100);
}

}  // namespace
}  // namespace lazytree
