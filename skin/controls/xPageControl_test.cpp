// The skinned page control under Wine with the program's own skin: the
// skinned tab rectangles against the system's, what goes into the cache and
// what is painted over it, a page switch by real mouse messages, the sheets'
// background taken from the page control's picture, the tab scroller, the
// skinned and unskinned close buttons, and the mouse moves that run nothing
// of the application's queue.
#include "skin/controls/xPageControl.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "platform/gdi/Color.h"
#include "platform/win/Messages.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/demo/PagesDemo.h"
#include "skin/controls/xPanel.h"
#include "skin/controls/xEdit.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin {
namespace {

using namespace plat;

// Each test builds its own control with AddPages, drives it through window messages or its own
// methods, then compares the skin cache with the screen pixel by pixel.
class TxPageControlTest : public test::OwnSkinTest {
 protected:
  // The page control goes on the form at (10,10), width wide and 200 high, with one sheet per
  // caption in order, so sheets[i] is page i. OnChange calls are counted in changes. The final
  // pump lets the handles be created and the first paint run before any test reads pixels.
  TxPageControl* AddPages(std::initializer_list<const char16_t*> captions, bool multiLine = true, int width = 300) {
    pages = new TxPageControl(form.get());
    pages->SetParent(form.get());
    pages->SetBounds(10, 10, width, 200);
    pages->SetMultiLine(multiLine);
    for (const char16_t* caption : captions) {
      auto* sheet = new TxTabSheet(form.get());
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages);
      sheets.push_back(sheet);
    }
    // The counter starts at zero, so a test that switches pages once expects exactly one call.
    pages->OnChange = [this](TPersistent*) { ++changes; };
    Pump();
    return pages;
  }

  // Sends a skin command carrying the manager to every control on the form, the way the manager
  // announces a change; the tests use it to report that the skin was removed.
  void Announce(uint16_t code) {
    TMessage message{SM_SKINCMD, SkinCmdWParam(code), reinterpret_cast<LPARAM>(manager.get()), 0};
    BroadcastToControls(form.get(), message);
  }

  // The button messages are posted, not sent, so they pass through the queue like real mouse
  // input. The 150 ms pump lets the system's tab control act on them and the repaint finish before
  // the checks.
  void Click(TWinControl& control, TPoint p) {
    PostMessageW(control.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.X, p.Y));
    PostMessageW(control.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(p.X, p.Y));
    plat::pump::PumpFor(150);
  }

  // Integer midpoint: a rectangle from 10 to 61 across gives 35.
  static TPoint Centre(const TRect& r) { return TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

  // The tab strip's own background: right of the last tab.
  TColor StripBackground() { return CachePixel(*pages->SkinData(), pages->Width() - 3, 3); }

  TxPageControl* pages = nullptr;
  // Kept in page order; a test that frees a page erases it here too, so the indexes keep matching
  // Pages.
  std::vector<TxTabSheet*> sheets;
  int changes = 0;
};

// The sheet answers the skin's queries for its page control: it reports itself skinned, and it
// gives the PAGECONTROL section's index plus one.
TEST_F(TxPageControlTest, IsSkinnedFromThePageControlSection) {
  AddPages({u"Настройки", u"Разрешения", u"Дополнительно"});
  ExpectEveryControlPainted();
  EXPECT_EQ(pages->SkinData()->SkinSection(), "PAGECONTROL");
  EXPECT_EQ(pages->SectionInUse(), "PAGECONTROL");
  EXPECT_TRUE(pages->SkinData()->IsSkinned());
  EXPECT_EQ(SendMessageW(sheets[0]->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  EXPECT_EQ(SendMessageW(sheets[0]->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_GETSECTIONINDEX), 0),
            manager->SectionIndexOf("PAGECONTROL") + 1);
  EXPECT_EQ(pages->ScrollButton(), nullptr) << "a multi-line strip never scrolls";
}

// Each skinned rectangle is the system's rectangle moved edge by edge. For example, an inactive
// tab at (2,2,60,22) is painted at (2,2,59,26), four pixels taller and reaching down into the
// frame. An active tab at the same place would be painted at (0,0,62,24), two pixels larger on
// every side.
TEST_F(TxPageControlTest, SkinnedTabRectanglesGrowFromTheSystemsOnes) {
  AddPages({u"Настройки", u"Разрешения", u"Дополнительно"});
  pages->SetActivePageIndex(1);
  ExpectEveryControlPainted();
  struct Case {
    int tab;
    bool active;
    int dl, dt, dr, db;  // added to the system's edges
  };
  // The two inactive tabs follow one rule; only the active tab grows on all four sides.
  const Case cases[] = {
      {0, false, 0, 0, -1, 4},
      {1, true, -2, -2, 2, 2},
      {2, false, 0, 0, -1, 4},
  };
  for (const Case& c : cases) {
    const TRect system = pages->TabRect(c.tab);
    ASSERT_FALSE(system.IsEmpty()) << c.tab;
    EXPECT_EQ(pages->SkinTabRect(c.tab, c.active),
              Rect(system.Left + c.dl, system.Top + c.dt, system.Right + c.dr, system.Bottom + c.db))
        << "tab " << c.tab;
  }
  // Index 3 is past the last of the three pages, so the rectangle is empty.
  EXPECT_TRUE(pages->SkinTabRect(3, false).IsEmpty());
  EXPECT_EQ(pages->TabAtPoint(Centre(pages->TabRect(2))), 2);
  // The right end of the strip holds no tab, so hit testing answers -1.
  EXPECT_EQ(pages->TabAtPoint(TPoint{pages->Width() - 3, 3}), -1);
  // The strip ends where the page frame begins, four pixels above the pages.
  EXPECT_EQ(pages->TabStripRect().Bottom, pages->ClientRect().Top - 4);
  EXPECT_EQ(pages->PageAreaRect().Top, pages->TabStripRect().Bottom);
}

TEST_F(TxPageControlTest, TheCacheHoldsTheOtherTabsAndTheActiveOneIsPaintedOverIt) {
  AddPages({u"Настройки", u"Разрешения", u"Дополнительно"});
  pages->SetActivePageIndex(1);
  ExpectEveryControlPainted();
  const TColor strip = StripBackground();
  const TxCommonData& data = *pages->SkinData();
  // Just above the system's rectangle of the active tab: only the grown,
  // active tab covers it, and only on the screen.
  const TRect active = pages->TabRect(1);
  const TPoint aboveActive{(active.Left + active.Right) / 2, active.Top - 1};
  // The cache keeps the strip background here because the active tab is never painted into it. The
  // screen differs because the grown active tab is painted directly onto the window.
  EXPECT_EQ(CachePixel(data, aboveActive.X, aboveActive.Y), strip);
  EXPECT_NE(ScreenPixel(*pages, aboveActive.X, aboveActive.Y), strip);
  // An inactive tab is in the cache, and the screen shows the cache there.
  const TRect other = pages->TabRect(0);
  const TPoint inOther{other.Left + 3, other.Top + 3};
  EXPECT_NE(CachePixel(data, inOther.X, inOther.Y), strip);
  EXPECT_EQ(ScreenPixel(*pages, inOther.X, inOther.Y), CachePixel(data, inOther.X, inOther.Y));
  // Above the inactive tab the strip shows through.
  EXPECT_EQ(ScreenPixel(*pages, inOther.X, other.Top - 1), strip);
}

// The tab entry of the skin table is moved to index 0, the first entry. The inactive tab must
// still be painted into the cache, so index 0 must not be taken to mean "no tab skin".
// CacheInvalid makes the repaint rebuild the cache with the changed index.
TEST_F(TxPageControlTest, ATabSectionThatIsTheSkinsFirstStillPaintsTheTabs) {
  AddPages({u"Один", u"Два"});
  ExpectEveryControlPainted();
  const TColor strip = StripBackground();
  const TRect other = pages->TabRect(1);
  // The tab section moved to index 0, its border mask kept.
  TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
  const int16_t tabTop = fixed.TabTop;
  fixed.TabTop = 0;
  pages->SkinData()->CacheInvalid = true;
  pages->Repaint();
  ExpectEveryControlPainted();
  EXPECT_NE(CachePixel(*pages->SkinData(), other.Left + 3, other.Top + 3), strip);
  // Restores the index in the manager's tables.
  fixed.TabTop = tabTop;
}

// Before the click, the first tab is active, so only its grown rectangle covers the row just above
// its system rectangle. After the click, the two tabs swap.
TEST_F(TxPageControlTest, ClickingATabSwitchesThePageAndRepaintsTheTabs) {
  AddPages({u"Настройки", u"Разрешения", u"Дополнительно"});
  ExpectEveryControlPainted();
  const TColor strip = StripBackground();
  const TRect second = pages->TabRect(1);
  const TPoint aboveSecond{Centre(second).X, second.Top - 1};
  const TPoint aboveFirst{Centre(pages->TabRect(0)).X, pages->TabRect(0).Top - 1};
  EXPECT_EQ(ScreenPixel(*pages, aboveSecond.X, aboveSecond.Y), strip);
  EXPECT_NE(ScreenPixel(*pages, aboveFirst.X, aboveFirst.Y), strip);

  // Real mouse messages make the switch go through the system's tab control and its notification,
  // so OnChange fires exactly once.
  Click(*pages, Centre(second));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(sheets[1]->Showing());
  EXPECT_FALSE(sheets[0]->Showing());
  ExpectEveryControlPainted();
  EXPECT_NE(ScreenPixel(*pages, aboveSecond.X, aboveSecond.Y), strip);
  EXPECT_EQ(ScreenPixel(*pages, aboveFirst.X, aboveFirst.Y), strip);
}

TEST_F(TxPageControlTest, ControlsOnASheetSeeThePageFrameBehindThem) {
  AddPages({u"Настройки", u"Разрешения"});
  auto* edit = new TxEdit(form.get());
  edit->SetParent(sheets[0]);
  edit->SetBounds(10, 10, 120, 22);
  ExpectEveryControlPainted();
  // A plain page frame answers with its colour, as the page control would.
  TSkinBgInfo info, ofPages;
  SendMessageW(sheets[0]->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_GETBG), reinterpret_cast<LPARAM>(&info));
  // Offset 0 and no control give the page control's own answer, which is what the sheet's answer
  // is compared with.
  pages->SkinData()->FillBgInfo(ofPages, 0, nullptr);
  EXPECT_EQ(info.Kind, ofPages.Kind);
  EXPECT_EQ(info.Color, ofPages.Color);
  // A textured one answers with its picture, moved to where the sheet lies.
  TxGeneralData& section = manager->Tables().Sections[static_cast<size_t>(manager->SectionIndexOf("PAGECONTROL"))];
  const auto gradient = section.GradientPercent;
  // A non-zero gradient makes the section textured. It is restored right after the two queries,
  // before any assertion could stop the test.
  section.GradientPercent = 50;
  TSkinBgInfo textured, texturedOfPages;
  SendMessageW(sheets[0]->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_GETBG), reinterpret_cast<LPARAM>(&textured));
  pages->SkinData()->FillBgInfo(texturedOfPages, 0, nullptr);
  section.GradientPercent = gradient;
  ASSERT_EQ(textured.Kind, kBgBitmap);
  // The sheet hands out the page control's own bitmap with the sheet's position added to the
  // offsets. For example, a sheet at (4,28) gets the control's offsets plus 4 and 28.
  EXPECT_EQ(textured.Bitmap, pages->SkinData()->CacheBmp.get());
  EXPECT_EQ(textured.OffsetX, texturedOfPages.OffsetX + sheets[0]->Left());
  EXPECT_EQ(textured.OffsetY, texturedOfPages.OffsetY + sheets[0]->Top());
  // The sheet's face on the screen is the page control's picture there.
  const TPoint probe{sheets[0]->Width() - 4, sheets[0]->Height() - 4};
  EXPECT_EQ(ScreenPixel(*sheets[0], probe.X, probe.Y),
            CachePixel(*pages->SkinData(), sheets[0]->Left() + probe.X, sheets[0]->Top() + probe.Y));
}

// Four long captions on a single line cannot all fit in 200 pixels. UpdateScrollButton is called
// directly, then pumped, so the up-down exists and has been placed.
TEST_F(TxPageControlTest, ANarrowSingleLineStripGetsTheSkinnedScroller) {
  AddPages({u"Первая страница", u"Вторая страница", u"Третья страница", u"Четвёртая"}, false, 200);
  pages->UpdateScrollButton();
  Pump();
  TxUpDown* scroller = pages->ScrollButton();
  ASSERT_NE(scroller, nullptr);
  EXPECT_TRUE(scroller->Visible());
  EXPECT_EQ(scroller->Orientation(), udHorizontal);
  // The up-down sits at the top right corner of the control, where the system's arrows would be.
  EXPECT_EQ(scroller->Left(), pages->Width() - scroller->Width());
  EXPECT_EQ(scroller->Top(), 0);
  EXPECT_EQ(scroller->ButtonSkin(), "UPDOWNBTN");
  EXPECT_FALSE(scroller->ShowInaccessibility());
  EXPECT_GT(scroller->Max(), 0);
  // The system's own arrows are gone; ours is the only up-down.
  EXPECT_EQ(FindWindowExW(pages->Handle(), nullptr, L"msctls_updown32", nullptr), scroller->Handle());
  EXPECT_EQ(FindWindowExW(pages->Handle(), scroller->Handle(), L"msctls_updown32", nullptr), nullptr);
  ExpectEveryControlPainted();

  // Its right button scrolls the tabs.
  const int before = pages->TabRect(0).Left;
  // A click near the right end hits the right half of the horizontal up-down. That scrolls by one
  // tab, so tab 0's rectangle moves left.
  Click(*scroller, TPoint{scroller->Width() - 4, scroller->Height() / 2});
  EXPECT_LT(pages->TabRect(0).Left, before);
  EXPECT_EQ(scroller->Position(), 1);

  // Wide enough for every tab: no scroller.
  pages->SetWidth(460);
  // After the pump, ScrollButton returns null, so the scroller is destroyed rather than only
  // hidden.
  Pump();
  EXPECT_EQ(pages->ScrollButton(), nullptr);
}

// Page 0's tab is hidden, so visible positions differ from page indexes. Page 3 is reported as 2.
// Once page 3's tab is hidden, page 2 is reported as 1.
TEST_F(TxPageControlTest, SkinnedCloseButtonsReportTheVisibleTabPosition) {
  AddPages({u"Один", u"Два", u"Три", u"Четыре"});
  pages->SetShowCloseBtns(true);
  // Skinned close buttons need the skin's close glyph; without it, the clicks below would hit
  // nothing.
  ASSERT_GE(pages->CloseSkinIndex(), 0) << "the skin's close glyph";
  sheets[0]->SetTabVisible(false);
  pages->SetActivePage(sheets[1]);
  ExpectEveryControlPainted();
  std::vector<int> reported;
  bool allow = false;
  TzCloseAction chosen = acaHide;
  // The handler first checks the defaults it receives (closing allowed, action free). It then
  // overrides them from allow and chosen, so each click picks its own outcome.
  pages->OnCloseBtnClick = [&](TPersistent* sender, int tab, bool& canClose, TzCloseAction& action) {
    EXPECT_EQ(sender, pages);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(action, acaFree);
    reported.push_back(tab);
    canClose = allow;
    action = chosen;
  };
  // The skinned tab rectangle depends on whether the page is active, so the close button's centre
  // is found through that rectangle.
  auto closeOf = [&](int page) {
    return Centre(pages->CloseButtonRect(pages->SkinTabRect(sheets[page]->TabIndex(), sheets[page] == pages->ActivePage())));
  };
  // Refused: nothing changes.
  Click(*pages, closeOf(3));
  EXPECT_EQ(reported, std::vector<int>{2}) << "page 3 is the third visible tab";
  EXPECT_TRUE(sheets[3]->TabVisible());
  // Hidden: the tab goes, the page stays.
  allow = true;
  Click(*pages, closeOf(3));
  EXPECT_EQ(reported, (std::vector<int>{2, 2}));
  EXPECT_FALSE(sheets[3]->TabVisible());
  EXPECT_EQ(pages->PageCount(), 4);
  // Freed: the page leaves the control.
  chosen = acaFree;
  Click(*pages, closeOf(2));
  EXPECT_EQ(reported, (std::vector<int>{2, 2, 1}));
  EXPECT_EQ(pages->PageCount(), 3);
  // Keeps sheets in step with Pages after the freed page has left.
  sheets.erase(sheets.begin() + 2);
  ExpectEveryControlPainted();
}

// Turning the manager off and announcing the removal leaves the control unskinned, which is the
// case in which plain buttons are created.
TEST_F(TxPageControlTest, WithoutASkinTheTabsGetPlainCloseButtons) {
  AddPages({u"Один", u"Два", u"Три"});
  manager->SetActive(false);
  Announce(SMC_SKINREMOVED);
  Pump();
  ASSERT_FALSE(pages->SkinData()->IsSkinned());
  // This is cleared before ShowCloseBtns is set, so page 2 never gets a button.
  sheets[2]->SetUseCloseBtn(false);
  pages->SetShowCloseBtns(true);
  Pump();
  for (int i = 0; i < 2; ++i) {
    TxTabBtn* button = sheets[i]->CloseButton();
    ASSERT_NE(button, nullptr) << i;
    const TRect tab = pages->TabRect(sheets[i]->TabIndex());
    // For example, a tab whose system rectangle ends at 100 gets a 15 by 15 button at left 84: one
    // pixel inside its right edge and one pixel below its top.
    EXPECT_EQ(button->Width(), 15);
    EXPECT_EQ(button->Height(), 15);
    EXPECT_EQ(button->Left(), tab.Right - 16);
    EXPECT_EQ(button->Top(), tab.Top + 1);
    EXPECT_TRUE(button->Flat());
    EXPECT_EQ(button->Caption(), u"X");
    EXPECT_TRUE(button->Font().Style() & fsBold);
    // As a TColor, 0x0000FF is pure red, since the red byte comes lowest.
    EXPECT_EQ(button->Font().Color(), 0x0000FF);
  }
  EXPECT_EQ(sheets[2]->CloseButton(), nullptr);
  int reported = -1;
  pages->OnCloseBtnClick = [&](TPersistent*, int tab, bool&, TzCloseAction& action) {
    reported = tab;
    action = acaHide;
  };
  TxTabBtn* button = sheets[1]->CloseButton();
  // Click runs the button's handler directly. Page 1 is the second visible tab, so 1 is reported,
  // and hiding its tab hides its button too.
  button->Click();
  EXPECT_EQ(reported, 1);
  EXPECT_FALSE(sheets[1]->TabVisible());
  EXPECT_FALSE(button->Visible());
  EXPECT_EQ(pages->PageCount(), 3);
}

// Hot tracking must not pump the thread's queue: a marker posted before the mouse move must still
// be there afterwards.
TEST_F(TxPageControlTest, MouseMovesOverTheTabsRunNothingOfTheQueue) {
  AddPages({u"Один", u"Два", u"Три"});
  pages->SetShowCloseBtns(true);
  ExpectEveryControlPainted();
  // A message waiting in the thread's queue must still wait afterwards.
  constexpr UINT kMarker = WM_APP + 77;
  PostMessageW(form->Handle(), kMarker, 0, 0);
  const TPoint over = Centre(pages->TabRect(1));
  // The message is sent, not posted, so the window procedure runs at once and the hot index can be
  // checked right away.
  SendMessageW(pages->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(over.X, over.Y));
  EXPECT_EQ(pages->HotIndex(), 1);
  MSG waiting{};
  EXPECT_TRUE(PeekMessageW(&waiting, form->Handle(), kMarker, kMarker, PM_REMOVE));
  // A point in the page area lies over no tab, so the hot index goes back to -1.
  SendMessageW(pages->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(pages->Width() - 3, pages->Height() - 3));
  EXPECT_EQ(pages->HotIndex(), -1);
}

// Giving one sheet another tab skin changes that tab's pixels in the cache. The cache must
// therefore be rebuilt, and the screen must match the new cache.
TEST_F(TxPageControlTest, ATabSkinRepaintsThePageControl) {
  AddPages({u"Один", u"Два"});
  ExpectEveryControlPainted();
  const TRect other = pages->TabRect(1);
  const TColor before = CachePixel(*pages->SkinData(), other.Left + 3, other.Top + 3);
  sheets[1]->SetTabSkin("BUTTON");
  ExpectEveryControlPainted();
  EXPECT_NE(CachePixel(*pages->SkinData(), other.Left + 3, other.Top + 3), before);
  EXPECT_EQ(ScreenPixel(*pages, other.Left + 3, other.Top + 3),
            CachePixel(*pages->SkinData(), other.Left + 3, other.Top + 3));
}

TEST_F(TxPageControlTest, AHintOverATabIsThatPagesHint) {
  AddPages({u"Один", u"Два"});
  pages->SetHint(u"Страницы");
  sheets[1]->SetHint(u"Вторая страница");
  Pump();
  THintInfo info;
  info.HintControl = pages;
  info.HintStr = pages->Hint();
  info.CursorPos = Centre(pages->TabRect(1));
  // The hint arrives holding the control's own hint; over a tab it is replaced by the page's hint.
  SendMessageW(pages->Handle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.HintStr, u"Вторая страница");
  const TPoint cursor = pages->ClientToScreen(info.CursorPos);
  // For example, a cursor at screen point (200,100) with 32-pixel cursor metrics places the hint
  // at (216,116).
  EXPECT_EQ(info.HintPos, (TPoint{cursor.X + GetSystemMetrics(SM_CXCURSOR) / 2, cursor.Y + GetSystemMetrics(SM_CYCURSOR) / 2}));
  // Over the empty strip the control's own hint stays.
  THintInfo empty;
  empty.HintStr = pages->Hint();
  empty.CursorPos = TPoint{pages->Width() - 3, 3};
  SendMessageW(pages->Handle(), CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&empty));
  EXPECT_EQ(empty.HintStr, u"Страницы");
}

// The demo is built inside a 290-pixel panel, so its first page control is too narrow for its four
// tabs and must show a scroller.
TEST_F(TxPageControlTest, TheDemoAreaPaintsEveryControl) {
  auto* area = new TxPanel(form.get());
  area->SetParent(form.get());
  area->SetBounds(8, 8, 290, 200);
  demo::BuildPagesDemo(form.get(), area);
  ExpectEveryControlPainted();
  // The area's first child is expected to be a page control; otherwise the cast gives null and the
  // test stops here.
  auto* first = dynamic_cast<TxPageControl*>(area->Controls(0));
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first->ScrollButton(), nullptr) << "four tabs do not fit in 220 pixels";
  // A picture of the area beside the test program, to look at.
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring file(path);
  // Keeps the executable's directory, up to and including its last backslash.
  file.resize(file.find_last_of(L'\\') + 1);
  file += L"pages-demo.bmp";
  TBitmap picture;
  picture.SetPixelFormat(pf24bit);
  picture.SetSize(area->Width(), area->Height());
  // The picture is copied from the screen rather than the cache, so it shows what was actually
  // painted; this requires the area to be uncovered on screen.
  HDC screen = GetDC(nullptr);
  const TPoint origin = area->ClientToScreen(TPoint{0, 0});
  BitBlt(picture.Canvas().Handle(), 0, 0, area->Width(), area->Height(), screen, origin.X, origin.Y, SRCCOPY);
  ReleaseDC(nullptr, screen);
  picture.SaveToFile(std::string(file.begin(), file.end()));
}

}  // namespace
}  // namespace skin
