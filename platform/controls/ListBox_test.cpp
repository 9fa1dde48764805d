// TListBox with real windows under Wine: the lines against LB_GETCOUNT and
// LB_GETTEXT after every change, sorting and a new window, selection, owner
// drawing and measuring, and the click events.
#include "platform/controls/ListBox.h"

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// The lines and item data as the window holds them.
struct WindowItems {
  std::vector<std::string> texts;
  std::vector<LPARAM> data;
};

WindowItems ReadWindow(HWND window) {
  WindowItems items;
  const auto count = SendMessageW(window, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t buffer[256] = {};
    SendMessageW(window, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    items.texts.push_back(WideToAnsi(reinterpret_cast<const char16_t*>(buffer)));
    items.data.push_back(SendMessageW(window, LB_GETITEMDATA, static_cast<WPARAM>(i), 0));
  }
  return items;
}

std::vector<std::string> Lines(TStrings& strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Strings(i));
  return lines;
}

class ListBoxTest : public WinTest {
 protected:
  TListBox* MakeListBox() {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 300, 260);
    auto* box = new TListBox(form_);
    box->SetParent(form_);
    box->SetBounds(10, 10, 200, 200);
    return box;
  }
  TForm* form_ = nullptr;
};

TEST_F(ListBoxTest, ItemsAndTheWindowAgreeAfterEveryChange) {
  TListBox* box = MakeListBox();
  TStrings& items = box->Items();
  int a = 1, b = 2;
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  const std::vector<Step> steps = {
      {"add", [&] { items.Add("one"); items.Add("two"); }, {"one", "two"}},
      {"add object", [&] { items.AddObject("three", &a); }, {"one", "two", "three"}},
      {"insert", [&] { items.Insert(0, "zero"); }, {"zero", "one", "two", "three"}},
      {"insert at end", [&] { items.InsertObject(4, "four", &b); }, {"zero", "one", "two", "three", "four"}},
      {"put", [&] { items.SetStrings(3, "THREE"); }, {"zero", "one", "two", "THREE", "four"}},
      {"exchange", [&] { items.Exchange(0, 4); }, {"four", "one", "two", "THREE", "zero"}},
      {"move", [&] { items.Move(3, 1); }, {"four", "THREE", "one", "two", "zero"}},
      {"delete", [&] { items.Delete(2); }, {"four", "THREE", "two", "zero"}},
  };
  for (const Step& step : steps) {
    step.change();
    const WindowItems window = ReadWindow(box->Handle());
    EXPECT_EQ(window.texts, step.expected) << step.name;
    EXPECT_EQ(Lines(items), step.expected) << step.name;
    EXPECT_EQ(items.Count(), static_cast<int>(step.expected.size())) << step.name;
    // Objects follow their lines through put, exchange and move.
    for (int i = 0; i < items.Count(); ++i)
      EXPECT_EQ(reinterpret_cast<LPARAM>(items.Objects(i)), window.data[static_cast<size_t>(i)]) << step.name;
  }
  EXPECT_EQ(items.Objects(items.IndexOf("THREE")), &a);
  EXPECT_EQ(items.Objects(items.IndexOf("four")), &b);
  EXPECT_EQ(items.IndexOf("ZERO"), 3) << "found ignoring case";
  EXPECT_EQ(items.IndexOf("absent"), -1);

  box->Clear();
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(box->Count(), 0);
}

TEST_F(ListBoxTest, MissingLinesRaiseTheListIndexError) {
  TListBox* box = MakeListBox();
  box->Items().Add("only");
  EXPECT_THROW(box->Items().Strings(1), EStringListError);
  EXPECT_THROW(box->Items().Strings(-1), EStringListError);
  EXPECT_THROW(box->Items().Delete(1), EStringListError);
  EXPECT_THROW(box->Items().Objects(1), EStringListError);
  EXPECT_THROW(box->Items().Insert(2, "x"), EStringListError);
  EXPECT_EQ(ReadWindow(box->Handle()).texts, std::vector<std::string>{"only"});
}

TEST_F(ListBoxTest, CyrillicLinesReachTheWindowAsUnicode) {
  TListBox* box = MakeListBox();
  const std::string group = Ansi(u8"Группа Б");
  box->Items().Add(group);
  wchar_t buffer[32] = {};
  SendMessageW(box->Handle(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"Группа Б");
  EXPECT_EQ(box->Items().Strings(0), group);
}

TEST_F(ListBoxTest, AListBoxWithoutAParentCannotHoldLines) {
  TForm* form = MakeForm();
  auto* box = new TListBox(form);
  EXPECT_THROW(box->Items().Add("x"), EInvalidOperation);
}

TEST_F(ListBoxTest, SortingKeepsLinesObjectsAndTheChosenLineAcrossTheNewWindow) {
  TListBox* box = MakeListBox();
  int tags[3] = {0, 1, 2};
  box->Items().AddObject("pear", &tags[0]);
  box->Items().AddObject("Apple", &tags[1]);
  box->Items().AddObject("fig", &tags[2]);
  box->SetItemIndex(2);
  HWND before = box->Handle();

  box->SetSorted(true);
  EXPECT_NE(box->Handle(), before) << "the style needs a new window";
  EXPECT_TRUE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & LBS_SORT);
  EXPECT_EQ(ReadWindow(box->Handle()).texts, (std::vector<std::string>{"Apple", "fig", "pear"}));
  EXPECT_EQ(box->Items().Objects(0), &tags[1]);
  EXPECT_EQ(box->Items().Objects(2), &tags[0]);
  EXPECT_EQ(box->Items().Add("banana"), 1) << "a sorted list box says where the line went";
  EXPECT_EQ(ReadWindow(box->Handle()).texts, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
}

TEST_F(ListBoxTest, SingleSelectionFollowsSelectedAndItemIndex) {
  TListBox* box = MakeListBox();
  for (const char* s : {"a", "b", "c", "d"}) box->Items().Add(s);
  EXPECT_EQ(box->ItemIndex(), -1);
  box->SetSelected(2, true);
  EXPECT_EQ(box->ItemIndex(), 2);
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETCURSEL, 0, 0), 2);
  box->SetSelected(1, false);
  EXPECT_EQ(box->ItemIndex(), 2) << "clearing another item changes nothing";
  box->SetSelected(2, false);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->SelCount(), 0);
}

TEST_F(ListBoxTest, MultipleSelectionSelectsEachItemOnItsOwn) {
  TListBox* box = MakeListBox();
  box->SetMultiSelect(true);
  for (const char* s : {"a", "b", "c", "d"}) box->Items().Add(s);
  box->SetSelected(1, true);
  box->SetSelected(3, true);
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETSELCOUNT, 0, 0), 2);
  EXPECT_EQ(box->SelCount(), 2);
  EXPECT_TRUE(box->Selected(1));
  EXPECT_FALSE(box->Selected(2));
  EXPECT_TRUE(box->Selected(3));
  EXPECT_THROW(box->SetSelected(4, true), EListError);
  EXPECT_THROW(box->SetSelected(-1, true), EListError) << "-1 must not select every item";
  EXPECT_EQ(box->SelCount(), 2);
  box->ClearSelection();
  EXPECT_EQ(box->SelCount(), 0);
}

struct Drawn {
  int index;
  TRect rect;
  TOwnerDrawState state;
};

TEST_F(ListBoxTest, FixedOwnerDrawingDrawsEachItemInItsRow) {
  TListBox* box = MakeListBox();
  box->SetStyle(lbOwnerDrawFixed);
  box->SetItemHeight(20);
  for (const char* s : {"a", "b", "c"}) box->Items().Add(s);
  std::vector<Drawn> drawn;
  box->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    EXPECT_EQ(control, box);
    drawn.push_back({index, rect, state});
    box->Canvas().FillRect(rect);
  };
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return drawn.size() >= 3; }));
  for (int i = 0; i < 3; ++i) {
    const auto it = std::find_if(drawn.begin(), drawn.end(), [i](const Drawn& d) { return d.index == i; });
    ASSERT_NE(it, drawn.end()) << i;
    EXPECT_EQ(it->rect.Top, 20 * i);
    EXPECT_EQ(it->rect.Height(), 20);
  }

  drawn.clear();
  box->SetItemIndex(1);
  box->Repaint();
  ASSERT_TRUE(PumpUntil([&] {
    return std::any_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.index == 1 && (d.state & odSelected); });
  }));
  EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.index != 1 && (d.state & odSelected); }));
}

TEST_F(ListBoxTest, VariableOwnerDrawingMeasuresEveryItem) {
  TListBox* box = MakeListBox();
  box->SetStyle(lbOwnerDrawVariable);
  std::vector<int> measured;
  box->OnMeasureItem = [&](TWinControl*, int index, int& height) {
    EXPECT_EQ(height, 16) << "the height comes with ItemHeight";
    measured.push_back(index);
    height = 10 + 5 * index;
  };
  for (const char* s : {"a", "b", "c"}) box->Items().Add(s);
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(SendMessageW(box->Handle(), LB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), 10 + 5 * i);
    EXPECT_EQ(box->ItemRect(i).Height(), 10 + 5 * i);
  }
}

TEST_F(ListBoxTest, StandardItemsAreDrawnByTheSystem) {
  TListBox* box = MakeListBox();
  int drawn = 0;
  box->OnDrawItem = [&](TWinControl*, int, const TRect&, TOwnerDrawState) { ++drawn; };
  box->Items().Add("a");
  form_->Show();
  PumpPending();
  EXPECT_EQ(drawn, 0);
  EXPECT_EQ(box->ItemHeight(), SendMessageW(box->Handle(), LB_GETITEMHEIGHT, 0, 0));
}

TEST_F(ListBoxTest, AClickFiresOnClickOnceAndADoubleClickOnDblClickOnce) {
  TListBox* box = MakeListBox();
  for (const char* s : {"a", "b", "c"}) box->Items().Add(s);
  int clicks = 0, doubleClicks = 0;
  box->OnClick = [&](TPersistent* sender) {
    EXPECT_EQ(sender, box);
    ++clicks;
  };
  box->OnDblClick = [&](TPersistent*) { ++doubleClicks; };
  form_->Show();
  const TRect second = box->ItemRect(1);
  const int y = (second.Top + second.Bottom) / 2;
  PostMouse(*box, WM_LBUTTONDOWN, 20, y, MK_LBUTTON);
  PostMouse(*box, WM_LBUTTONUP, 20, y);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(box->ItemIndex(), 1);
  PostMouse(*box, WM_LBUTTONDBLCLK, 20, y, MK_LBUTTON);
  PostMouse(*box, WM_LBUTTONUP, 20, y);
  ASSERT_TRUE(PumpUntil([&] { return doubleClicks == 1; }));
  PumpPending();
  EXPECT_EQ(doubleClicks, 1);
  // Setting the selection in code is no click.
  const int clicksBefore = clicks;
  box->SetItemIndex(2);
  PumpPending();
  EXPECT_EQ(clicks, clicksBefore);
}

}  // namespace
}  // namespace plat::test
