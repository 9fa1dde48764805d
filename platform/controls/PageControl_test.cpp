// TPageControl with real windows under Wine: tabs in step with the pages,
// one sheet shown at a time, the user's tab clicks with OnChanging able to
// refuse them, hidden tabs, and sheets filling the display area.
#include "platform/controls/PageControl.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// Each tab's text is read into a 64-character buffer, so longer captions come back cut short.
std::vector<std::u16string> TabTexts(HWND window) {
  std::vector<std::u16string> texts;
  const auto count = SendMessageW(window, TCM_GETITEMCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t buffer[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 64;
    SendMessageW(window, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    texts.emplace_back(reinterpret_cast<const char16_t*>(buffer));
  }
  return texts;
}

class PageControlTest : public WinTest {
 protected:
  // The sheets are appended in order, and the first one becomes the active page because it is the
  // first added with a visible tab.
  void SetUp() override {
    WinTest::SetUp();
    form_ = MakeForm();
    form_->SetBounds(40, 40, 400, 300);
    pages_ = new TPageControl(form_);
    pages_->SetParent(form_);
    pages_->SetBounds(10, 10, 360, 240);
    for (const char16_t* caption : {u"Настройки", u"Разрешения", u"Дополнительно"}) {
      auto* sheet = new TTabSheet(form_);
      sheet->SetCaption(caption);
      sheet->SetPageControl(pages_);
      sheets_.push_back(sheet);
    }
    // Each handler call is recorded, and allowChange_ decides its answer.
    pages_->OnChanging = [this](TPersistent* sender, bool& allow) {
      EXPECT_EQ(sender, pages_);
      events_.push_back("changing");
      allow = allowChange_;
    };
    pages_->OnChange = [this](TPersistent*) { events_.push_back("change"); };
  }

  // The sheets that show now, by index.
  std::vector<int> Showing() const {
    // Showing is true only for a sheet that is really visible on screen.
    std::vector<int> shown;
    for (size_t i = 0; i < sheets_.size(); ++i)
      if (sheets_[i]->Showing()) shown.push_back(static_cast<int>(i));
    return shown;
  }

  // The helper clicks the centre of the tab and waits for the first event. It then drains the
  // queue so that a following change event is recorded too.
  void ClickTab(int tab) {
    RECT r{};
    ASSERT_TRUE(SendMessageW(pages_->Handle(), TCM_GETITEMRECT, static_cast<WPARAM>(tab), reinterpret_cast<LPARAM>(&r)));
    const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    PostMouse(*pages_, WM_LBUTTONDOWN, x, y, MK_LBUTTON);
    PostMouse(*pages_, WM_LBUTTONUP, x, y);
    const size_t before = events_.size();
    ASSERT_TRUE(PumpUntil([&] { return events_.size() > before; }));
    PumpPending();
  }

  TForm* form_ = nullptr;
  TPageControl* pages_ = nullptr;
  std::vector<TTabSheet*> sheets_;
  std::vector<std::string> events_;
  bool allowChange_ = true;
};

TEST_F(PageControlTest, TheTabsNameThePagesAndTheFirstPageShows) {
  form_->Show();
  PumpPending();
  EXPECT_EQ(TabTexts(pages_->Handle()), (std::vector<std::u16string>{u"Настройки", u"Разрешения", u"Дополнительно"}));
  EXPECT_EQ(pages_->PageCount(), 3);
  EXPECT_EQ(pages_->ActivePage(), sheets_[0]);
  EXPECT_EQ(Showing(), std::vector<int>{0});
  // The window's selected tab must agree with ActivePage.
  EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETCURSEL, 0, 0), 0);

  // A caption change on a sheet rebuilds every tab from the pages.
  sheets_[1]->SetCaption(u"Права");
  EXPECT_EQ(TabTexts(pages_->Handle())[1], u"Права");
}

TEST_F(PageControlTest, ClickingATabSwitchesThePageAfterAskingFirst) {
  form_->Show();
  PumpPending();
  ClickTab(2);
  // A user's click runs OnChanging before the page switches and OnChange after it.
  EXPECT_EQ(events_, (std::vector<std::string>{"changing", "change"}));
  EXPECT_EQ(pages_->ActivePage(), sheets_[2]);
  EXPECT_EQ(pages_->ActivePageIndex(), 2);
  EXPECT_EQ(Showing(), std::vector<int>{2});
}

TEST_F(PageControlTest, OnChangingCanKeepTheCurrentPage) {
  form_->Show();
  PumpPending();
  allowChange_ = false;
  ClickTab(1);
  EXPECT_EQ(events_, std::vector<std::string>{"changing"});
  EXPECT_EQ(pages_->ActivePage(), sheets_[0]);
  EXPECT_EQ(Showing(), std::vector<int>{0});
  // Refusing in TCN_SELCHANGING keeps the system's selection as well as the page.
  EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETCURSEL, 0, 0), 0) << "the tab stays too";
}

TEST_F(PageControlTest, ChoosingAPageInCodeShowsItWithoutEvents) {
  form_->Show();
  PumpPending();
  // Setting the page in code uses TCM_SETCURSEL, which sends no notifications, so no events are
  // recorded.
  pages_->SetActivePageIndex(2);
  EXPECT_EQ(Showing(), std::vector<int>{2});
  EXPECT_EQ(SendMessageW(pages_->Handle(), TCM_GETCURSEL, 0, 0), 2);
  pages_->SetActivePage(sheets_[1]);
  EXPECT_EQ(Showing(), std::vector<int>{1});
  EXPECT_TRUE(events_.empty());

  auto* stranger = new TTabSheet(form_);
  EXPECT_THROW(pages_->SetActivePage(stranger), EInvalidOperation);
  // There are three pages, so index 3 is out of range.
  EXPECT_THROW(pages_->Pages(3), EListError);
}

TEST_F(PageControlTest, AHiddenTabTakesItsPageOutOfTheChoice) {
  form_->Show();
  PumpPending();
  // Hiding the active page's tab makes the next page with a tab active.
  sheets_[0]->SetTabVisible(false);
  EXPECT_EQ(TabTexts(pages_->Handle()), (std::vector<std::u16string>{u"Разрешения", u"Дополнительно"}));
  EXPECT_EQ(pages_->ActivePage(), sheets_[1]) << "the next page with a tab";
  EXPECT_EQ(Showing(), std::vector<int>{1});
  // PageIndex counts hidden pages but TabIndex does not, so the third page is tab 1.
  EXPECT_EQ(sheets_[2]->PageIndex(), 2);
  EXPECT_EQ(sheets_[2]->TabIndex(), 1);
  EXPECT_EQ(sheets_[0]->TabIndex(), -1);
  EXPECT_THROW(pages_->SetActivePage(sheets_[0]), EInvalidOperation);

  // Tab 1 maps to the third page through the visible tabs only.
  ClickTab(1);
  EXPECT_EQ(pages_->ActivePage(), sheets_[2]) << "tab 1 is the third page now";
}

TEST_F(PageControlTest, SheetsFillTheDisplayAreaBelowTheTabs) {
  form_->Show();
  PumpPending();
  RECT area{};
  GetClientRect(pages_->Handle(), &area);
  // With FALSE, TCM_ADJUSTRECT shrinks the window rectangle to the display area; with the tabs on
  // top, its top is below 0.
  SendMessageW(pages_->Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&area));
  EXPECT_GT(area.top, 0);
  const TRect sheet = sheets_[0]->BoundsRect();
  // alClient aligns the sheet within the overridden ClientRect, which is the display area.
  EXPECT_EQ(sheet, (TRect{area.left, area.top, area.right, area.bottom}));
  EXPECT_EQ(GetParent(sheets_[0]->Handle()), pages_->Handle());
}

TEST_F(PageControlTest, AFreedSheetTakesItsTabAlong) {
  form_->Show();
  PumpPending();
  // Freeing the active sheet removes it from the page control, which then shows the next page with
  // a tab.
  FreeComponent(sheets_[0]);
  sheets_.erase(sheets_.begin());
  EXPECT_EQ(pages_->PageCount(), 2);
  EXPECT_EQ(TabTexts(pages_->Handle()).size(), 2u);
  EXPECT_EQ(pages_->ActivePage(), sheets_[0]);
  EXPECT_EQ(Showing(), std::vector<int>{0});
}

TEST_F(PageControlTest, TabRectanglesFollowTheShownTabsAndTheirRows) {
  form_->Show();
  PumpPending();
  const TRect first = pages_->TabRect(0), second = pages_->TabRect(1);
  EXPECT_GT(first.Width(), 0);
  EXPECT_EQ(second.Top, first.Top);
  // Adjacent tabs may overlap by a couple of pixels.
  EXPECT_GE(second.Left, first.Right - 2);
  // With three tabs, index 3 is past the end; a negative index is refused before any message is
  // sent.
  EXPECT_TRUE(pages_->TabRect(3).IsEmpty());
  EXPECT_TRUE(pages_->TabRect(-1).IsEmpty());
  EXPECT_EQ(pages_->RowCount(), 1);
  // A hidden tab moves the next one into its place.
  sheets_[0]->SetTabVisible(false);
  // After hiding the first tab, tab 0 is the old second tab, moved to where the first tab was.
  EXPECT_EQ(pages_->TabRect(0).Left, first.Left);
  EXPECT_TRUE(pages_->TabRect(2).IsEmpty());
  // Too narrow for one row: a multi-line strip takes more.
  pages_->SetMultiLine(true);
  pages_->SetWidth(90);
  PumpPending();
  EXPECT_GT(pages_->RowCount(), 1);
}

}  // namespace
}  // namespace plat::test
