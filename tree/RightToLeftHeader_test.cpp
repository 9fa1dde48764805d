// A tree laid out right to left under Wine: its columns sit against the
// right edge, the splitter of a column is its left border and dragging it
// leftwards widens the column, hit tests and repaints follow the columns,
// and columns that follow the tree take its reading direction.
#include <windows.h>

#include <memory>
#include <vector>

#include "platform/gdi/TestSurface.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using CO = TLTColumnOption;
using HO = TLTHeaderOption;
using HS = THeaderState;

constexpr int kBandY = -8;  // a client y inside the band
constexpr COLORREF kXPFace = RGB(235, 234, 219);

class RightToLeftHeaderTest : public test::TreeTest {
 protected:
  // Three columns of 100 pixels in a client area 500 wide, right to left.
  void SetUp() override {
    TreeTest::SetUp();
    tree_ = MakeShownTree(500, 200);
    TLTHeader& header = tree_->Header();
    for (int i = 0; i < 3; ++i) header.Columns().Add()->SetWidth(100);
    header.SetOptions(header.Options() + TLTHeaderOptions{HO::hoVisible});
    tree_->SetBiDiMode(TBiDiMode::bdRightToLeft);
    plat::test::PumpPending();
  }
  TLTHeader& Header() { return tree_->Header(); }
  TLazyTreeColumn& Column(int index) { return *Header().Columns().ColumnByIndex(index); }
  void Post(UINT msg, int x, int y, WPARAM wParam = 0) {
    POINT s{x, y};
    ClientToScreen(tree_->Handle(), &s);
    SetCursorPos(s.x, s.y);
    const bool nonClient = msg == WM_NCLBUTTONDOWN;
    if (nonClient) PostMessageW(tree_->Handle(), WM_NCMOUSEMOVE, HTBORDER, MAKELPARAM(s.x, s.y));
    PostMessageW(tree_->Handle(), msg, nonClient ? HTBORDER : wParam,
                 nonClient ? MAKELPARAM(s.x, s.y) : MAKELPARAM(static_cast<int16_t>(x), static_cast<int16_t>(y)));
    plat::test::PumpPending();
  }
  // The band on the screen, black first so that only repainted pixels show.
  void BlackenBand() {
    const plat::TRect band = Header().HeaderRectInWindow();
    HDC window = GetWindowDC(tree_->Handle());
    const RECT r{band.Left, band.Top, band.Right, band.Bottom};
    FillRect(window, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(tree_->Handle(), window);
    GdiFlush();
  }
  COLORREF BandPixel(int x, int y) {
    const plat::TRect band = Header().HeaderRectInWindow();
    HDC window = GetWindowDC(tree_->Handle());
    const COLORREF c = GetPixel(window, band.Left + x, band.Top + y);
    ReleaseDC(tree_->Handle(), window);
    return c;
  }

  TBaseLazyTree* tree_ = nullptr;
};

TEST_F(RightToLeftHeaderTest, TheColumnsStandAgainstTheRightEdge) {
  EXPECT_TRUE(tree_->UseRightToLeftAlignment());
  EXPECT_EQ(tree_->RightToLeftColumnOffset(), 200);
  int left = 0, right = 0;
  Header().Columns().ColumnBounds(0, left, right);
  EXPECT_EQ(left, 200);
  EXPECT_EQ(right, 300);
  Header().Columns().ColumnBounds(2, left, right);
  EXPECT_EQ(right, 500);
  const int h = static_cast<int>(Header().Height());
  EXPECT_EQ(Header().Columns().ColumnAtPoint({150, 5 + h}), InvalidColumn) << "the free strip on the left";
  EXPECT_EQ(Header().Columns().ColumnAtPoint({250, 5 + h}), 0);
  EXPECT_EQ(Header().Columns().ColumnAtPoint({499, 5 + h}), 2);
  // Back to left to right, nothing is shifted.
  tree_->SetBiDiMode(TBiDiMode::bdLeftToRight);
  EXPECT_EQ(tree_->RightToLeftColumnOffset(), 0);
  EXPECT_EQ(Header().Columns().ColumnAtPoint({50, 5 + h}), 0);
}

TEST_F(RightToLeftHeaderTest, TheSplitterIsTheLeftBorderWithItsGripReachingLeft) {
  struct Case {
    int x;
    TColumnIndex column;  // NoColumn: no splitter
  };
  // Borders at 200, 300 and 400; the grip covers border - 4 .. border + 2.
  const Case cases[] = {{195, NoColumn}, {196, 0}, {200, 0}, {202, 0}, {203, NoColumn}, {296, 1},
                        {302, 1},        {350, NoColumn},     {398, 2}, {500, NoColumn}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(Header().SplitterAt({c.x, kBandY}), c.column != NoColumn);
    EXPECT_EQ(Header().Columns().TrackIndex(), c.column);
  }
}

TEST_F(RightToLeftHeaderTest, DraggingASplitterLeftwardsWidensItsColumn) {
  std::vector<TColumnIndex> resized;
  tree_->OnColumnResize = [&](TLTHeader*, TColumnIndex column) { resized.push_back(column); };
  Post(WM_NCLBUTTONDOWN, 300, kBandY);  // the left border of column 1
  EXPECT_TRUE(Header().HasState(HS::hsColumnResizePending) || Header().HasState(HS::hsColumnResizing));
  EXPECT_EQ(Header().Columns().TrackIndex(), 1);
  Post(WM_MOUSEMOVE, 260, kBandY, MK_LBUTTON);
  EXPECT_TRUE(Header().HasState(HS::hsColumnResizing));
  EXPECT_EQ(Column(1).Width(), 140) << "measured from the column's right border";
  Post(WM_MOUSEMOVE, 330, kBandY, MK_LBUTTON);
  EXPECT_EQ(Column(1).Width(), 70);
  Post(WM_LBUTTONUP, 330, kBandY);
  EXPECT_FALSE(Header().IsBusy());
  ASSERT_FALSE(resized.empty());
  EXPECT_EQ(resized.front(), 1);
  // The right edge stays where it was; the free strip took the difference.
  int left = 0, right = 0;
  Header().Columns().ColumnBounds(2, left, right);
  EXPECT_EQ(right, 500);
  Header().Columns().ColumnBounds(1, left, right);
  EXPECT_EQ(left, 330);
  EXPECT_EQ(right, 400);
  tree_->OnColumnResize = nullptr;
}

TEST_F(RightToLeftHeaderTest, AResizedColumnRepaintsTheBandTowardsTheLeftEdge) {
  tree_->DoStateChange({}, {TLazyTreeState::tsUseThemes});
  Header().SetStyle(TLTHeaderStyle::hsXPStyle);
  plat::test::PumpPending();
  BlackenBand();
  plat::test::PumpPending();
  ASSERT_EQ(BandPixel(30, 1), RGB(0, 0, 0)) << "nothing else repaints the band";
  ASSERT_EQ(BandPixel(250, 1), RGB(0, 0, 0));
  Column(1).SetWidth(60);
  plat::test::PumpPending();
  EXPECT_EQ(BandPixel(30, 1), kXPFace) << "the free strip on the left";
  EXPECT_EQ(BandPixel(250, 1), kXPFace) << "column 0, moved right";
}

TEST_F(RightToLeftHeaderTest, ColumnsThatFollowTheTreeTakeItsDirectionAndOrder) {
  tree_->SetBiDiMode(TBiDiMode::bdLeftToRight);
  Column(1).SetOptions(Column(1).Options() - TLTColumnOptions{CO::coParentBidiMode});
  tree_->TreeOptions().SetAutoOptions(tree_->TreeOptions().AutoOptions() +
                                      TLTAutoOptions{TLTAutoOption::toAutoBidiColumnOrdering});
  tree_->SetBiDiMode(TBiDiMode::bdRightToLeft);
  EXPECT_EQ(Column(0).BiDiMode(), TBiDiMode::bdRightToLeft);
  EXPECT_EQ(Column(1).BiDiMode(), TBiDiMode::bdLeftToRight) << "a column with its own direction keeps it";
  EXPECT_EQ(Column(0).Position(), 2u) << "the order is reversed for the direction";
  EXPECT_EQ(Column(2).Position(), 0u);
  tree_->SetBiDiMode(TBiDiMode::bdLeftToRight);
  EXPECT_EQ(Column(0).BiDiMode(), TBiDiMode::bdLeftToRight);
  EXPECT_EQ(Column(0).Position(), 0u);
}

}  // namespace
}  // namespace lazytree
