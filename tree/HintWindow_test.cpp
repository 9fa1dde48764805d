// The tree's hint window: its size from the hint data, showing and hiding,
// staying on the desktop, fading and sliding to the whole picture, and the
// animation choice.
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <memory>
#include <string>

#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "tree/HintWindow.h"
#include "tree/TreeTestSupport_win.h"

namespace lazytree::test {
namespace {

using HA = THintAnimationType;

// A tree whose cells answer one hint text.
class HintTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  // Both hint and tooltip text return the same field, so every hint mode shows the text that the
  // test set.
  std::u16string NodeHintText(PLazyNode, TColumnIndex, TLTTooltipLineBreakStyle&) override { return text; }
  std::u16string NodeTooltipText(PLazyNode, TColumnIndex, TLTTooltipLineBreakStyle&) override { return text; }
  std::u16string text;
};

// The size DrawTextW gives `text` in the screen's hint font.
SIZE HintFontTextSize(const std::u16string& text) {
  // The text is measured with DT_CALCRECT in the screen's hint font, with a width limit of 1000.
  // The tests derive their expected sizes from this.
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, plat::Screen().HintFont().Handle());
  RECT r{0, 0, 1000, 0};
  DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.c_str()), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_NOPREFIX);
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

COLORREF WindowPixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  const COLORREF color = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return color;
}

// The pixel is read straight from the bitmap's canvas, so it can be compared with the window's
// pixel at the same point.
COLORREF BufferPixel(plat::TBitmap& bitmap, int x, int y) { return GetPixel(bitmap.Canvas().Handle(), x, y); }

class HintWindowTest : public TreeTest {
 protected:
  void SetUp() override {
    TreeTest::SetUp();
    // Each test gets a new hint window with no owner.
    hint_.reset(new TLazyTreeHintWindow(nullptr));
  }
  void TearDown() override {
    hint_.reset();
    TreeTest::TearDown();
  }
  HintTree* MakeHintTree(const std::u16string& text) {
    auto* tree = MakeShownTree<HintTree>();
    tree->text = text;
    node_ = tree->AddChildNode(nullptr);
    tree->SetHintMode(TLTHintMode::hmHint);
    // No animation, so ActivateHint shows the window at once.
    tree->SetHintAnimation(HA::hatNone);
    return tree;
  }
  TLTHintData DataFor(TBaseLazyTree* tree, PLazyNode node) {
    // Only the tree and node are set; the column stays NoColumn and there is no default hint.
    TLTHintData data;
    data.Tree = tree;
    data.Node = node;
    return data;
  }
  void Show(const plat::TRect& r) {
    hint_->ActivateHint(r, u"");
    // Pending messages are processed so that the window is shown and painted before it is
    // inspected.
    plat::test::PumpPending();
  }

  std::unique_ptr<TLazyTreeHintWindow> hint_;
  PLazyNode node_ = nullptr;
};

TEST_F(HintWindowTest, NoDataOrNoTextGivesNoHint) {
  HintTree* tree = MakeHintTree(u"");
  EXPECT_TRUE(hint_->CalcHintRect(400, u"", nullptr).IsEmpty());
  const TLTHintData data = DataFor(tree, node_);
  EXPECT_TRUE(hint_->CalcHintRect(400, u"", &data).IsEmpty());
}

TEST_F(HintWindowTest, ANodeHintIsSizedToItsText) {
  const std::u16string text = u"Balance of the user";
  HintTree* tree = MakeHintTree(text);
  const TLTHintData data = DataFor(tree, node_);
  const plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  const SIZE text_size = HintFontTextSize(text);
  EXPECT_EQ(r.Left, 0);
  EXPECT_EQ(r.Top, 0);
  // The expected size is the text plus both text margins plus 2 in width, and plus 6 in height.
  // For example, 120 pixels of text with a margin of 4 gives a width of 130.
  EXPECT_EQ(r.Width(), text_size.cx + 2 * tree->TextMargin() + 2);
  EXPECT_EQ(r.Height(), text_size.cy + 6);
  EXPECT_EQ(hint_->HintData().HintText, text);
  EXPECT_EQ(hint_->HintData().Tree, tree);
}

TEST_F(HintWindowTest, AMultiLineHintGrowsByItsLines) {
  HintTree* tree = MakeHintTree(u"first line\r\nsecond, longer line\r\nthird");
  const TLTHintData data = DataFor(tree, node_);
  const plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  // Each line adds one text height, and the width comes from the widest line.
  EXPECT_EQ(r.Height(), 3 * hint_->TextHeight() + 6);
  EXPECT_EQ(r.Width(), HintFontTextSize(u"second, longer line").cx + 2 * tree->TextMargin() + 2);
}

TEST_F(HintWindowTest, TheDefaultHintIsShownUnchanged) {
  HintTree* tree = MakeHintTree(u"node text");
  TLTHintData data = DataFor(tree, node_);
  data.DefaultHint = u"&Plain";
  const plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  EXPECT_EQ(hint_->HintData().HintText, u"&Plain");
  // The width is measured with DT_NOPREFIX, so the ampersand counts as a character and not as an
  // accelerator.
  EXPECT_EQ(r.Width(), HintFontTextSize(u"&Plain").cx + 2 * tree->TextMargin() + 2);
}

TEST_F(HintWindowTest, TheHintReadsLikeItsColumnOrTheTree) {
  HintTree* tree = MakeHintTree(u"text");
  tree->SetAlignment(plat::taCenter);
  auto* column = tree->Header().Columns().Add();
  column->SetAlignment(plat::taLeftJustify);
  column->SetBiDiMode(TBiDiMode::bdRightToLeft);
  const struct {
    TColumnIndex column;
    TBiDiMode bidi;
    plat::TAlignment alignment;
  } cases[] = {
      {NoColumn, TBiDiMode::bdLeftToRight, plat::taCenter},
      // Right to left reads the column's left alignment from the right.
      {0, TBiDiMode::bdRightToLeft, plat::taRightJustify},
  };
  for (const auto& c : cases) {
    TLTHintData data = DataFor(tree, node_);
    data.Column = c.column;
    hint_->CalcHintRect(400, u"", &data);
    EXPECT_EQ(hint_->HintData().BiDiMode, c.bidi) << c.column;
    EXPECT_EQ(hint_->HintData().Alignment, c.alignment) << c.column;
  }
}

TEST_F(HintWindowTest, ATooltipForATextThatFitsIsNotShown) {
  HintTree* tree = MakeHintTree(u"a");
  tree->SetHintMode(TLTHintMode::hmTooltip);
  node_->Include(vsMultiline);
  const TLTHintData data = DataFor(tree, node_);
  // A single short word fits its row, so a multi-line tooltip gives no rectangle.
  EXPECT_TRUE(hint_->CalcHintRect(400, u"", &data).IsEmpty());
  // Many words wrap below the row: the tooltip is wanted.
  tree->text = u"many words that wrap over several lines of this narrow cell and far below its row";
  // An 80-pixel-wide tree makes the long text wrap below the row. The rectangle then starts at
  // -1,-1 and is taller than the row plus 2.
  tree->SetBounds(0, 0, 80, 100);
  const plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.Left, -1);
  EXPECT_EQ(r.Top, -1);
  EXPECT_GT(r.Height(), tree->GetNodeHeight(node_) + 2);
}

TEST_F(HintWindowTest, ASingleLineTooltipTakesTheLastHintRectangle) {
  HintTree* tree = MakeHintTree(u"cut off text");
  tree->SetHintMode(TLTHintMode::hmTooltip);
  tree->SetLastHintRect(plat::Rect(10, 20, 110, 38));
  const TLTHintData data = DataFor(tree, node_);
  const plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  // The last hint rectangle is 100 by 18, and the result is 2 pixels larger in each direction,
  // with the line break forced to a single line.
  EXPECT_EQ(r.Width(), 102);
  EXPECT_EQ(r.Height(), 20);
  EXPECT_EQ(hint_->HintData().LineBreakStyle, TLTTooltipLineBreakStyle::hlbForceSingleLine);
}

TEST_F(HintWindowTest, ShowsPaintsAndHides) {
  HintTree* tree = MakeHintTree(u"Shown");
  const TLTHintData data = DataFor(tree, node_);
  plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  // The rectangle is moved to screen position 100,120, and the window must sit exactly there at
  // the calculated size.
  r.Offset(100, 120);
  Show(r);
  ASSERT_TRUE(hint_->HandleAllocated());
  EXPECT_TRUE(IsWindowVisible(hint_->Handle()));
  RECT bounds{};
  GetWindowRect(hint_->Handle(), &bounds);
  EXPECT_EQ(bounds.left, 100);
  EXPECT_EQ(bounds.top, 120);
  EXPECT_EQ(bounds.right - bounds.left, r.Width());
  EXPECT_EQ(bounds.bottom - bounds.top, r.Height());
  // A black frame around the hint colour.
  EXPECT_EQ(WindowPixel(hint_->Handle(), 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(WindowPixel(hint_->Handle(), 1, 1), plat::ColorToRGB(plat::clInfoBk));

  // Hiding the window clears the hint data and leaves the destroyed flag false.
  hint_->ReleaseHandle();
  plat::test::PumpPending();
  EXPECT_FALSE(IsWindowVisible(hint_->Handle()));
  EXPECT_EQ(hint_->HintData().Tree, nullptr);
  EXPECT_FALSE(HintWindowDestroyed());
}

TEST_F(HintWindowTest, AnEmptyRectangleShowsNothing) {
  HintTree* tree = MakeHintTree(u"x");
  const TLTHintData data = DataFor(tree, node_);
  hint_->CalcHintRect(400, u"", &data);
  // A zero-size rectangle must not leave a visible window.
  Show(plat::Rect(50, 50, 50, 50));
  EXPECT_FALSE(hint_->HandleAllocated() && IsWindowVisible(hint_->Handle()));
}

TEST_F(HintWindowTest, TheHintStaysOnTheDesktop) {
  HintTree* tree = MakeHintTree(u"Edge");
  const TLTHintData data = DataFor(tree, node_);
  const plat::TRect size = hint_->CalcHintRect(400, u"", &data);
  const plat::TRect desktop = plat::Screen().DesktopRect();
  const int w = size.Width();
  const int h = size.Height();
  const struct {
    int x, y;
    int left, top;
  } cases[] = {
      {desktop.Right - w / 2, desktop.Bottom - h / 2, desktop.Right - w, desktop.Bottom - h},
      {desktop.Left - 30, desktop.Top - 40, desktop.Left, desktop.Top},
      {desktop.Left + 10, desktop.Bottom + 5, desktop.Left + 10, desktop.Bottom - h},
  };
  for (const auto& c : cases) {
    hint_->CalcHintRect(400, u"", &data);
    Show(plat::Rect(c.x, c.y, c.x + w, c.y + h));
    RECT bounds{};
    GetWindowRect(hint_->Handle(), &bounds);
    EXPECT_EQ(bounds.left, c.left) << c.x << "," << c.y;
    EXPECT_EQ(bounds.top, c.top) << c.x << "," << c.y;
    hint_->ReleaseHandle();
  }
}

TEST_F(HintWindowTest, AFadeEndsFullyShownEvenWithoutTime) {
  if (!HasMMX()) GTEST_SKIP() << "no blending without MMX";
  HintTree* tree = MakeHintTree(u"Fading in");
  tree->SetHintAnimation(HA::hatFade);
  // Both a 40 ms fade and one with no time at all must end on the finished picture, with
  // tsInAnimation cleared.
  for (uint32_t duration : {40u, 0u}) {
    tree->SetAnimationDuration(duration);
    const TLTHintData data = DataFor(tree, node_);
    plat::TRect r = hint_->CalcHintRect(400, u"", &data);
    r.Offset(200, 200);
    hint_->ActivateHint(r, u"");
    ASSERT_TRUE(IsWindowVisible(hint_->Handle())) << duration;
    // Every pixel of the window is the finished picture's.
    for (const POINT p : {POINT{0, 0}, POINT{1, 1}, POINT{r.Width() / 2, r.Height() / 2},
                          POINT{r.Width() - 2, r.Height() - 2}}) {
      EXPECT_EQ(WindowPixel(hint_->Handle(), p.x, p.y), BufferPixel(hint_->DrawBuffer(), p.x, p.y))
          << duration << " at " << p.x << "," << p.y;
    }
    EXPECT_FALSE(tree->HasState(TLazyTreeState::tsInAnimation));
    hint_->ReleaseHandle();
  }
}

TEST_F(HintWindowTest, ASlideEndsFullyShown) {
  HintTree* tree = MakeHintTree(u"Sliding\r\ndown");
  tree->SetHintAnimation(HA::hatSlide);
  tree->SetAnimationDuration(30);
  const TLTHintData data = DataFor(tree, node_);
  plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  r.Offset(200, 300);
  hint_->ActivateHint(r, u"");
  // At every height, column 0 is the black frame and column 3 matches the draw buffer, so no row
  // is left partly slid.
  for (int y : {0, 1, r.Height() / 2, r.Height() - 1}) {
    EXPECT_EQ(WindowPixel(hint_->Handle(), 0, y), RGB(0, 0, 0)) << y;
    EXPECT_EQ(WindowPixel(hint_->Handle(), 3, y), BufferPixel(hint_->DrawBuffer(), 3, y)) << y;
  }
}

// Deletes the hint window from inside the fade's message processing.
TLazyTreeHintWindow* windowToDestroy = nullptr;
void CALLBACK DestroyHintWindow(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first, so the callback runs only once. The pointer is set to null so the
  // test can see that it ran.
  KillTimer(nullptr, id);
  delete windowToDestroy;
  windowToDestroy = nullptr;
}

TEST_F(HintWindowTest, DestroyingTheWindowStopsAFade) {
  if (!HasMMX()) GTEST_SKIP() << "no blending without MMX";
  HintTree* tree = MakeHintTree(u"Gone soon");
  tree->SetHintAnimation(HA::hatFade);
  tree->SetAnimationDuration(10000);  // a fade of 20 s unless it stops
  const TLTHintData data = DataFor(tree, node_);
  plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  r.Offset(200, 200);
  // Ownership moves to the callback, which deletes the window, and hint_ no longer points at it.
  windowToDestroy = hint_.release();
  // A thread timer with no window fires after 50 ms inside the message processing of the fade.
  SetTimer(nullptr, 0, 50, DestroyHintWindow);
  const auto started = std::chrono::steady_clock::now();
  windowToDestroy->ActivateHint(r, u"");
  const auto took = std::chrono::steady_clock::now() - started;
  EXPECT_EQ(windowToDestroy, nullptr);
  EXPECT_TRUE(HintWindowDestroyed());
  // The fade must stop soon after the window goes, well before its 20 seconds.
  EXPECT_LT(took, std::chrono::seconds(10));
  EXPECT_FALSE(tree->HasState(TLazyTreeState::tsInAnimation));
  // The process-wide flag is reset so that later tests start with it clear.
  SetHintWindowDestroyed(false);
}

TEST_F(HintWindowTest, KeysNeverCloseAVisibleHint) {
  HintTree* tree = MakeHintTree(u"Stay");
  const TLTHintData data = DataFor(tree, node_);
  plat::TRect r = hint_->CalcHintRect(400, u"", &data);
  r.Offset(100, 100);
  const MSG key{nullptr, WM_KEYDOWN, VK_SPACE, 0, 0, {}};
  const MSG move{nullptr, WM_NCMOUSEMOVE, 0, 0, 0, {}};
  const MSG click{nullptr, WM_LBUTTONDOWN, 0, 0, 0, {}};
  // A click before the hint is shown is not a hint message.
  EXPECT_FALSE(hint_->IsHintMsg(click));  // not visible yet
  Show(r);
  EXPECT_FALSE(hint_->IsHintMsg(key));
  EXPECT_FALSE(hint_->IsHintMsg(move));
  EXPECT_TRUE(hint_->IsHintMsg(click));
}

TEST_F(HintWindowTest, TheAnimationFollowsTheSystemAndTheProcessor) {
  const struct {
    HA requested;
    bool nt, mmx, animates, fades;
    HA result;
  } cases[] = {
      {HA::hatFade, true, true, false, false, HA::hatFade},
      {HA::hatFade, true, false, true, true, HA::hatSlide},
      {HA::hatNone, true, true, true, true, HA::hatNone},
      {HA::hatSlide, true, true, true, true, HA::hatSlide},
      {HA::hatSystemDefault, true, true, false, true, HA::hatNone},
      {HA::hatSystemDefault, true, true, true, true, HA::hatFade},
      {HA::hatSystemDefault, true, false, true, true, HA::hatSlide},
      {HA::hatSystemDefault, true, true, true, false, HA::hatSlide},
      {HA::hatSystemDefault, false, true, false, true, HA::hatSlide},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ResolveHintAnimation(c.requested, c.nt, c.mmx, c.animates, c.fades), c.result)
        << static_cast<int>(c.requested) << c.nt << c.mmx << c.animates << c.fades;
  }
}

TEST_F(HintWindowTest, TheWindowHasNoFrameStyles) {
  // The handle is created without showing the window, so its styles can be read: popup, no border
  // and no client edge.
  hint_->HandleNeeded();
  const LONG_PTR style = GetWindowLongPtrW(hint_->Handle(), GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(hint_->Handle(), GWL_EXSTYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_FALSE(style & WS_BORDER);
  EXPECT_FALSE(exStyle & WS_EX_CLIENTEDGE);
}

}  // namespace
}  // namespace lazytree::test
