// The skinned status bar under Wine with the program's own skin: panel
// geometry, its cached picture against the skin's own sections (face,
// dividers, grip), owner-drawn panels drawn into the cache, texts cut to
// their panels, the system bar's requests that invalidate the cache, the
// gauge on it, printing, and the system's own look when the skin goes.
#include "skin/controls/xStatusBar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gdi/Color.h"
#include "platform/win/Messages.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xGauge.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;

class TxStatusBarTest : public test::OwnSkinTest {
 protected:
  // A bar at the foot of the form with panels of the given widths, all
  // owner-drawn unless `texts` is set.
  TxStatusBar* AddBar(std::initializer_list<int> widths, bool texts = false) {
    auto* bar = new TxStatusBar(form.get());
    bar->SetParent(form.get());
    bar->SetAlign(alBottom);
    bar->SetBounds(0, 0, 200, 22);
    for (const int width : widths) {
      TStatusPanel* panel = bar->Panels().Add();
      panel->SetWidth(width);
      if (!texts) panel->SetStyle(psOwnerDraw);
    }
    return bar;
  }


  static void Settle() { plat::pump::PumpFor(60); }

  TColor FontColorOf(const std::string& section) {
    return ColorToRGB(manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf(section))].FontColor[0]);
  }

  // Pixels of the cache in the columns [left, right) that have `color`.
  static int CountInCache(const TxCommonData& data, int left, int right, TColor color) {
    int count = 0;
    for (int y = 0; y < data.CacheBmp->Height(); ++y)
      for (int x = left; x < right; ++x) count += CachePixel(data, x, y) == color;
    return count;
  }
};

TEST_F(TxStatusBarTest, IsASkinnedBarThatHoldsControls) {
  TxStatusBar* bar = AddBar({100, 50});
  ExpectEveryControlPainted();
  EXPECT_STREQ(bar->ClassName(), "TxStatusBar");
  EXPECT_EQ(bar->SkinData()->SkinSection(), "STATUSBAR");
  EXPECT_TRUE(bar->SkinData()->IsSkinned());
  EXPECT_TRUE(bar->ControlStyle() & csAcceptsControls);
  EXPECT_TRUE(bar->ControlStyle() & csOpaque);
  EXPECT_EQ(SendMessageW(bar->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
}

TEST_F(TxStatusBarTest, EachPanelTakesItsWidthAndOnePixelAndTheLastReachesTheEnd) {
  TxStatusBar* bar = AddBar({100, 50, 70});
  ExpectEveryControlPainted();
  const int width = bar->Width();
  const struct {
    int index, left, right;
  } cases[] = {{0, 0, 101}, {1, 101, 152}, {2, 152, width}};
  for (const auto& c : cases) {
    EXPECT_EQ(bar->PanelLeft(c.index), c.left) << c.index;
    const TRect r = bar->PanelRect(c.index);
    EXPECT_EQ(r.Left, c.left) << c.index;
    EXPECT_EQ(r.Right, c.right) << c.index;
    EXPECT_EQ(r.Top, 0);
    EXPECT_EQ(r.Bottom, bar->Height());
  }
}

// The cache against the skin: the section's face, a divider at the right
// end of every panel but the last, the grip in the corner.
TEST_F(TxStatusBarTest, TheCacheShowsTheFaceTheDividersAndTheGrip) {
  TxStatusBar* bar = AddBar({100, 50});
  ExpectEveryControlPainted();
  const TxCommonData& data = *bar->SkinData();
  ASSERT_TRUE(data.CacheBmp);
  const int height = bar->Height();
  const int row = height / 2;

  const int section = manager->SectionIndexOf("STATUSBAR");
  const TColor face = ColorToRGB(manager->Tables().Sections[static_cast<size_t>(section)].Color);
  EXPECT_EQ(CachePixel(data, 50, row), face);
  EXPECT_EQ(CachePixel(data, 130, row), face);
  EXPECT_EQ(ScreenPixel(*bar, 50, row), face);

  // The divider of the first panel, drawn over that face as the skin draws
  // it; the second (last) panel has none.
  const int mask = manager->MaskIndexOf(manager->SectionIndexOf("DIVIDER"), "DIVIDER", "BORDERSMASK");
  ASSERT_GE(mask, 0);
  const int w = manager->GetMaskStateSize(mask).X - 1;
  ASSERT_GT(w, 0);
  const std::unique_ptr<TBitmap> expected = NewBitmap24(w, height - 2);
  expected->Canvas().Brush().SetColor(face);
  expected->Canvas().FillRect(Rect(0, 0, w, height - 2));
  DrawSectionItem(manager->SectionIndexOf("DIVIDER"), "DIVIDER", FillCacheInfo(expected.get(), 0, 0), true, 0,
                  Rect(0, 0, w, height - 2), TPoint{0, 0}, expected.get(), manager.get(), -1, -1);
  const int dividerLeft = bar->PanelRect(0).Right - 1 - w;
  int differing = 0;
  for (int x = 0; x < w; ++x) {
    for (int y = 2; y < height - 3; ++y) {
      EXPECT_EQ(CachePixel(data, dividerLeft + x, 1 + y), expected->Canvas().Pixels(x, y)) << x << ", " << y;
      differing += expected->Canvas().Pixels(x, y) != face;
    }
  }
  EXPECT_GT(differing, 0) << "the divider shows";
  EXPECT_EQ(CountInCache(data, 101, 101 + 50, face), 50 * (height - 2)) << "no divider in the middle of the last";

  // The grip: the bottom-right corner is not all face.
  int corner = 0;
  for (int x = bar->Width() - 12; x < bar->Width(); ++x)
    for (int y = height - 12; y < height; ++y) corner += CachePixel(data, x, y) != face;
  EXPECT_GT(corner, 0);
  bar->SetSizeGrip(false);
  Settle();
  corner = 0;
  for (int x = bar->Width() - 12; x < bar->Width(); ++x)
    for (int y = 2; y < height - 1; ++y) corner += CachePixel(data, x, y) != face;
  EXPECT_EQ(corner, 0) << "no grip";
  ExpectEveryControlPainted();
}

TEST_F(TxStatusBarTest, AnOwnerDrawnPanelDrawsIntoTheCacheOverTheFace) {
  TxStatusBar* bar = AddBar({100, 80});
  bar->Panels().Items(1)->SetText("unused");
  std::vector<std::pair<int, TRect>> calls;
  bar->OnDrawPanel = [&](TStatusBar* sender, TStatusPanel* panel, const TRect& rect) {
    EXPECT_EQ(sender, bar);
    calls.emplace_back(panel->Index(), rect);
    if (panel->Index() != 0) return;
    sender->Canvas().Brush().SetColor(clRed);
    sender->Canvas().FillRect(Rect(rect.Left + 2, rect.Top + 2, rect.Left + 12, rect.Bottom - 2));
  };
  ExpectEveryControlPainted();
  ASSERT_GE(calls.size(), 2u);
  const TRect first = calls[calls.size() - 2].second;
  EXPECT_EQ(first.Left, 1);
  EXPECT_EQ(first.Top, 1);
  EXPECT_EQ(first.Right, 100);
  EXPECT_EQ(first.Bottom, bar->Height() - 1);
  const TxCommonData& data = *bar->SkinData();
  EXPECT_EQ(CachePixel(data, 5, 8), clRed);
  EXPECT_EQ(ScreenPixel(*bar, 5, 8), clRed);
  EXPECT_EQ(CountInCache(data, 101, 181, FontColorOf("STATUSBAR")), 0) << "the bar draws no text for it";

  // Without a handler its text is drawn like a text panel's.
  bar->OnDrawPanel = nullptr;
  bar->Invalidate();
  Settle();
  EXPECT_GT(CountInCache(data, 101, 181, FontColorOf("STATUSBAR")), 5);
  ExpectEveryControlPainted();
}

TEST_F(TxStatusBarTest, ATextPanelShowsItsTextCutToThePanel) {
  TxStatusBar* bar = AddBar({60, 100}, true);
  bar->Panels().Items(0)->SetText("Users: 12345678901234567890");
  bar->Panels().Items(1)->SetText("Loaded");
  ExpectEveryControlPainted();
  const TxCommonData& data = *bar->SkinData();
  const TColor ink = FontColorOf("STATUSBAR");
  EXPECT_GT(CountInCache(data, 3, 56, ink), 5);
  EXPECT_EQ(CountInCache(data, 56, 65, ink), 0) << "the long text ends inside its panel";
  EXPECT_GT(CountInCache(data, 64, 120, ink), 5);

  // A changed text shows at the next paint.
  const int before = CountInCache(data, 64, 160, ink);
  bar->Panels().Items(1)->SetText("Loading data...");
  Settle();
  EXPECT_GT(CountInCache(data, 64, 160, ink), before);
  ExpectEveryControlPainted();
}

TEST_F(TxStatusBarTest, TheSimplePanelShowsItsTextAcrossTheBarWithoutDividers) {
  TxStatusBar* bar = AddBar({40, 40}, true);
  bar->SetSimpleText("A simple text across the whole of the bar");
  bar->SetSimplePanel(true);
  ExpectEveryControlPainted();
  const TxCommonData& data = *bar->SkinData();
  EXPECT_GT(CountInCache(data, 90, 200, FontColorOf("STATUSBAR")), 5) << "beyond both panels";
}

// A bar that reaches its parent's bottom edge counts as partly hidden and is
// rebuilt at every paint; one inside the parent is not.
TEST_F(TxStatusBarTest, ABarAtTheParentsEdgeIsPartlyHidden) {
  TxStatusBar* bottom = AddBar({100});
  TxStatusBar* inside = AddBar({100});
  inside->SetAlign(alNone);
  inside->SetBounds(10, 10, 200, 22);
  ExpectEveryControlPainted();
  EXPECT_TRUE(bottom->SkinData()->PartlyHidden);
  EXPECT_FALSE(inside->SkinData()->PartlyHidden);
}

// The system bar's requests after which its texts or parts differ: the set
// text requests of both character sets, the simple mode and the rectangle
// request each leave the cache invalid, and the next paint rebuilds it.
TEST_F(TxStatusBarTest, TheBarsTextRequestsInvalidateItsCache) {
  TxStatusBar* bar = AddBar({100, 100}, true);
  ExpectEveryControlPainted();
  RECT rect{};
  const struct {
    UINT msg;
    std::function<LRESULT(HWND)> send;
  } requests[] = {
      {0x401, [](HWND wnd) { return SendMessageA(wnd, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>("ansi")); }},
      {0x409, [](HWND wnd) { return SendMessageW(wnd, SB_SIMPLE, FALSE, 0); }},
      {0x40A, [&](HWND wnd) { return SendMessageW(wnd, SB_GETRECT, 0, reinterpret_cast<LPARAM>(&rect)); }},
      {0x40B, [](HWND wnd) { return SendMessageW(wnd, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"wide")); }},
  };
  for (const auto& r : requests) {
    ASSERT_FALSE(bar->SkinData()->CacheInvalid) << std::hex << r.msg;
    r.send(bar->Handle());
    EXPECT_TRUE(bar->SkinData()->CacheInvalid) << std::hex << r.msg;
    bar->Invalidate();
    ExpectEveryControlPainted();
  }
  // Another request leaves it valid.
  SendMessageW(bar->Handle(), SB_GETPARTS, 0, 0);
  EXPECT_FALSE(bar->SkinData()->CacheInvalid);
}

TEST_F(TxStatusBarTest, TheGaugeOnTheBarPaintsOverTheBarsFace) {
  TxStatusBar* bar = AddBar({100, 300});
  auto* gauge = new TxGauge(form.get());
  gauge->SetParent(bar);
  gauge->SetBounds(160, 3, 120, 15);
  gauge->SetShowText(false);
  ExpectEveryControlPainted();
  const int section = manager->SectionIndexOf("STATUSBAR");
  const TColor face = ColorToRGB(manager->Tables().Sections[static_cast<size_t>(section)].Color);
  const TColor progress = ScreenPixel(*gauge, 10, 7);
  EXPECT_NE(progress, face);
  EXPECT_EQ(ScreenPixel(*gauge, 100, 7), ScreenPixel(*gauge, 110, 7)) << "the empty part";
  EXPECT_NE(ScreenPixel(*gauge, 100, 7), face);
  EXPECT_EQ(ScreenPixel(*bar, 150, 10), face);

  // A progress write repaints the gauge through the bar at once.
  gauge->SetProgress(100);
  Settle();
  EXPECT_EQ(ScreenPixel(*gauge, 100, 7), progress);
  gauge->SetVisible(false);
  Settle();
  EXPECT_EQ(ScreenPixel(*bar, 200, 10), face) << "a hidden gauge leaves the bar's face";
  ExpectEveryControlPainted();
}

// States by real messages: the bar has no hot look.
TEST_F(TxStatusBarTest, HoverLeavesTheLook) {
  TxStatusBar* bar = AddBar({100, 100}, true);
  bar->Panels().Items(0)->SetText("Users: 12");
  ExpectEveryControlPainted();
  const TxCommonData& data = *bar->SkinData();
  auto picture = [&] {
    std::vector<TColor> pixels;
    for (int y = 0; y < bar->Height(); ++y)
      for (int x = 0; x < 200; ++x) pixels.push_back(CachePixel(data, x, y));
    return pixels;
  };
  const std::vector<TColor> normal = picture();
  bar->Perform(CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(bar));
  bar->Invalidate();
  Settle();
  EXPECT_EQ(picture(), normal);
  bar->Perform(CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(bar));
  ExpectEveryControlPainted();
}

TEST_F(TxStatusBarTest, PrintingGivesTheCachedPicture) {
  TxStatusBar* bar = AddBar({100, 100}, true);
  bar->Panels().Items(0)->SetText("Users: 12");
  ExpectEveryControlPainted();
  const std::unique_ptr<TBitmap> printed = NewBitmap24(bar->Width(), bar->Height());
  SendMessageW(bar->Handle(), WM_PRINT, reinterpret_cast<WPARAM>(printed->Canvas().Handle()), PRF_CLIENT);
  const TxCommonData& data = *bar->SkinData();
  for (const TPoint p : {TPoint{5, 5}, TPoint{50, 11}, TPoint{99, 11}, TPoint{150, 3}})
    EXPECT_EQ(printed->Canvas().Pixels(p.X, p.Y), CachePixel(data, p.X, p.Y)) << p.X << ", " << p.Y;
  ExpectEveryControlPainted();
}

TEST_F(TxStatusBarTest, WithoutTheSkinTheSystemPaintsTheBarAndTheSkinComesBack) {
  TxStatusBar* bar = AddBar({100, 100}, true);
  ExpectEveryControlPainted();
  const int section = manager->SectionIndexOf("STATUSBAR");
  const TColor face = ColorToRGB(manager->Tables().Sections[static_cast<size_t>(section)].Color);
  const HWND before = bar->Handle();
  manager->SetActive(false);
  Settle();
  EXPECT_FALSE(bar->SkinData()->IsSkinned());
  EXPECT_NE(bar->Handle(), before) << "a new window, painted by the system";
  EXPECT_EQ(ScreenPixel(*bar, 150, 10), ColorToRGB(clBtnFace));
  manager->SetActive(true);
  Settle();
  EXPECT_TRUE(bar->SkinData()->IsSkinned());
  EXPECT_EQ(ScreenPixel(*bar, 150, 10), face);
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin
