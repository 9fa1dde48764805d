// TListBox with real windows under Wine: the lines against LB_GETCOUNT and
// LB_GETTEXT after every change, sorting and a new window, selection, owner
// drawing and measuring, and the click events.
#include "platform/controls/ListBox.h"

#include <gtest/gtest.h>

#include "platform/lists/StringList.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// The lines and item data as the window holds them.
struct WindowItems {
  // One entry per line of the window, read with LB_GETTEXT and converted from UTF-16 to the list's
  // ANSI code page by WideToAnsi.
  std::vector<std::string> texts;
  // The LB_GETITEMDATA value of each line, in the same order as texts, so an object can be matched
  // to the line it belongs to.
  std::vector<LPARAM> data;
};

// Reads the window directly instead of going through TStrings, so a test can compare what the
// control reports with what the window actually holds. The fixed 256-character buffer fits the
// short lines these tests add.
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

// Reads the same lines back through the TStrings interface, which is the control's view, for
// comparison with ReadWindow.
std::vector<std::string> Lines(TStrings& strings) {
  std::vector<std::string> lines;
  for (int i = 0; i < strings.Count(); ++i) lines.push_back(strings.Strings(i));
  return lines;
}

class ListBoxTest : public WinTest {
 protected:
  // Parenting the box to a form gives it a window, and every call on TListBoxStrings needs one.
  // The form is kept in form_ so tests can show it and pump its painting.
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

// Each step makes one TStrings edit. The test then checks the window, the TStrings view and the
// count against the same expected lines, so a step that changed only one side fails under that
// step's name.
TEST_F(ListBoxTest, ItemsAndTheWindowAgreeAfterEveryChange) {
  TListBox* box = MakeListBox();
  TStrings& items = box->Items();
  int a = 1, b = 2;
  struct Step {
    const char* name;
    std::function<void()> change;
    std::vector<std::string> expected;
  };
  // Worked example: the move step takes THREE from index 3 to index 1, so {four, one, two, THREE,
  // zero} becomes {four, THREE, one, two, zero}. The delete step then removes "one" at index 2.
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
  // &a was added with "three", and the put step renamed that line "THREE". The object stayed with
  // its line through put, exchange and move.
  EXPECT_EQ(items.Objects(items.IndexOf("THREE")), &a);
  EXPECT_EQ(items.Objects(items.IndexOf("four")), &b);
  // After the delete step "zero" is at index 3, and IndexOf finds it from "ZERO" without regard to
  // case.
  EXPECT_EQ(items.IndexOf("ZERO"), 3) << "found ignoring case";
  EXPECT_EQ(items.IndexOf("absent"), -1);

  // Clear must empty both the window and the control's Count.
  box->Clear();
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(box->Count(), 0);
}

// Out-of-range indexes raise EStringListError and leave the window's one line untouched. Insert
// accepts Count as an end position, so with one line only 0 and 1 are valid and 2 is rejected.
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
  // Ansi converts the UTF-8 literal to the ANSI code page. The window must hold the Unicode text,
  // and Strings must return the same ANSI bytes.
  const std::string group = Ansi(u8"Группа Б");
  box->Items().Add(group);
  wchar_t buffer[32] = {};
  SendMessageW(box->Handle(), LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer));
  EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(buffer)), u"Группа Б");
  EXPECT_EQ(box->Items().Strings(0), group);
}

// Without a parent the box has no window to hold lines, so Add raises EInvalidOperation.
TEST_F(ListBoxTest, AListBoxWithoutAParentCannotHoldLines) {
  TForm* form = MakeForm();
  auto* box = new TListBox(form);
  EXPECT_THROW(box->Items().Add("x"), EInvalidOperation);
}

// LBS_SORT is a creation style, so SetSorted has to build a new window. The lines and objects are
// carried across, and the window sorts them without regard to case, which puts "Apple" first.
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
  // Add returns the position the sorting window chose. "banana" falls between "Apple" and "fig",
  // so it lands at index 1.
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
  // In single selection, clearing an index that is not the current one is ignored.
  box->SetSelected(1, false);
  EXPECT_EQ(box->ItemIndex(), 2) << "clearing another item changes nothing";
  box->SetSelected(2, false);
  EXPECT_EQ(box->ItemIndex(), -1);
  EXPECT_EQ(box->SelCount(), 0);
}

// With MultiSelect, each SetSelected changes one item's state through LB_SETSEL and leaves the
// others alone.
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
  // To the window, -1 means every item, so the control must reject it before sending anything.
  EXPECT_THROW(box->SetSelected(-1, true), EListError) << "-1 must not select every item";
  EXPECT_EQ(box->SelCount(), 2);
  box->ClearSelection();
  EXPECT_EQ(box->SelCount(), 0);
}

// One recorded OnDrawItem call: the item drawn, its rectangle and its state flags.
struct Drawn {
  int index;
  TRect rect;
  TOwnerDrawState state;
};

// With a fixed height of 20, item i's row starts at 20*i; for example, item 2 starts at 40 and is
// 20 high. The handler fills each rectangle so that the window is painted.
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
  // Drawing happens only while messages are pumped after Show, so the test waits until all three
  // items have been drawn.
  ASSERT_TRUE(PumpUntil([&] { return drawn.size() >= 3; }));
  for (int i = 0; i < 3; ++i) {
    const auto it = std::find_if(drawn.begin(), drawn.end(), [i](const Drawn& d) { return d.index == i; });
    ASSERT_NE(it, drawn.end()) << i;
    EXPECT_EQ(it->rect.Top, 20 * i);
    EXPECT_EQ(it->rect.Height(), 20);
  }

  // After item 1 is selected and the box repainted, item 1 must arrive with odSelected and no
  // other item may.
  drawn.clear();
  box->SetItemIndex(1);
  box->Repaint();
  ASSERT_TRUE(PumpUntil([&] {
    return std::any_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.index == 1 && (d.state & odSelected); });
  }));
  EXPECT_FALSE(std::any_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.index != 1 && (d.state & odSelected); }));
}

// OnMeasureItem receives the default ItemHeight of 16 and answers 10+5*index, so item 2 is 20
// high. Measuring happens as each line is added, so no Show is needed.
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

// Without an owner-draw style the handler is never called, and ItemHeight reports the window's own
// item height.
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

// Clicks arrive only through the window's LBN_SELCHANGE and LBN_DBLCLK notifications. The exact
// counts check that the raw mouse messages do not raise the events a second time.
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
  // Aims at the vertical middle of item 1's row, so that item 1 is the one hit.
  const int y = (second.Top + second.Bottom) / 2;
  PostMouse(*box, WM_LBUTTONDOWN, 20, y, MK_LBUTTON);
  PostMouse(*box, WM_LBUTTONUP, 20, y);
  ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));
  EXPECT_EQ(box->ItemIndex(), 1);
  // The double-click message is posted directly instead of waiting for the system to detect two
  // clicks in time.
  PostMouse(*box, WM_LBUTTONDBLCLK, 20, y, MK_LBUTTON);
  PostMouse(*box, WM_LBUTTONUP, 20, y);
  ASSERT_TRUE(PumpUntil([&] { return doubleClicks == 1; }));
  // Pumping once more after the double click shows that no late second event follows.
  PumpPending();
  EXPECT_EQ(doubleClicks, 1);
  // Setting the selection in code is no click.
  const int clicksBefore = clicks;
  // LB_SETCURSEL sent from code produces no LBN_SELCHANGE, so no click is counted.
  box->SetItemIndex(2);
  PumpPending();
  EXPECT_EQ(clicks, clicksBefore);
}

// A virtual list's lines as its owner keeps them.
struct VirtualLines {
  // The lines the owner keeps; the list box itself stores none of them.
  std::vector<std::string> texts;
  // OnDataObject hands out the addresses of these ints, so the vector must not grow after Attach.
  std::vector<int> objects;
  void Attach(TListBox& box) {
    // at() throws if the window asks for an index beyond the owner's lines.
    box.OnData = [this](TWinControl*, int index, std::string& data) { data = texts.at(static_cast<size_t>(index)); };
    box.OnDataObject = [this](TWinControl*, int index, void*& object) { object = &objects.at(static_cast<size_t>(index)); };
    // Matches by prefix: rfind(find, 0) == 0 holds when texts[i] starts with find. For example,
    // "gam" finds "gamma" at index 2, and "omega" finds nothing and gives -1.
    box.OnDataFind = [this](TWinControl*, const std::string& find) {
      for (size_t i = 0; i < texts.size(); ++i)
        if (texts[i].rfind(find, 0) == 0) return static_cast<int>(i);
      return -1;
    };
  }
};

// Switching to lbVirtual turns off Sorted and discards the window's lines. The new window gets
// LBS_NODATA and fixed owner drawing, and has neither strings nor sorting.
TEST_F(ListBoxTest, AVirtualListHoldsOnlyACountAndAsksItsOwnerForLines) {
  TListBox* box = MakeListBox();
  box->Items().Add("kept only by a standard list");
  box->SetSorted(true);
  box->SetStyle(lbVirtual);
  EXPECT_FALSE(box->Sorted()) << "a virtual list is never sorted";
  const LONG_PTR style = GetWindowLongPtrW(box->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & LBS_NODATA);
  EXPECT_TRUE(style & LBS_OWNERDRAWFIXED);
  EXPECT_FALSE(style & (LBS_HASSTRINGS | LBS_SORT));
  EXPECT_EQ(box->Count(), 0) << "becoming virtual empties the list";

  VirtualLines lines{{"alpha", "beta", "gamma", "delta"}, {0, 1, 2, 3}};
  lines.Attach(*box);
  // SetCount is the only way to give a virtual list its items. Lines, objects and searches are
  // then all answered by the owner's handlers.
  box->SetCount(4);
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(box->Count(), 4);
  EXPECT_EQ(box->VirtualCount(), 4);
  EXPECT_EQ(Lines(box->Items()), lines.texts);
  EXPECT_EQ(box->Items().Objects(2), &lines.objects[2]);
  EXPECT_EQ(box->Items().IndexOf("gam"), 2);
  EXPECT_EQ(box->Items().IndexOf("omega"), -1);

  // The owner's lines cannot be changed through the list.
  EXPECT_EQ(box->Items().Add("epsilon"), -1);
  // Insert, SetStrings and Exchange all return without effect on a virtual list.
  box->Items().Insert(0, "zeta");
  box->Items().SetStrings(1, "BETA");
  box->Items().Exchange(0, 3);
  box->Clear();
  EXPECT_EQ(box->Count(), 4) << "clearing leaves the count";
  EXPECT_EQ(Lines(box->Items()), lines.texts);

  // MultiSelect forces a new window. CreateWnd sends the kept count again and restores the caret
  // index, which is 3.
  box->SetItemIndex(3);
  box->SetMultiSelect(true);
  EXPECT_EQ(box->Count(), 4) << "a new window takes the count again";
  EXPECT_EQ(box->ItemIndex(), 3);

  // Without OnDataFind, IndexOf has nothing to search and returns -1.
  box->OnDataFind = nullptr;
  EXPECT_EQ(box->Items().IndexOf("alpha"), -1) << "nobody to search";
}

TEST_F(ListBoxTest, SetCountWantsAVirtualStyleAndACountTheWindowTakes) {
  TListBox* box = MakeListBox();
  box->SetName("GroupList");
  try {
    box->SetCount(3);
    FAIL() << "a standard list has no count of its own";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Listbox (GroupList) style must be virtual in order to set Count");
  }
  // The rejected call must leave the virtual count at 0.
  EXPECT_EQ(box->VirtualCount(), 0);

  box->SetStyle(lbVirtualOwnerDraw);
  box->SetCount(5);
  // A window short of memory refuses the count, which is then not kept.
  static WNDPROC previous = nullptr;
  previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(box->Handle(), GWLP_WNDPROC));
  // Subclasses the window so that LB_SETCOUNT reports LB_ERRSPACE; every other message goes to the
  // previous procedure.
  SetWindowLongPtrW(box->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == LB_SETCOUNT) return LB_ERRSPACE;
    return CallWindowProcW(previous, w, m, wp, lp);
  }));
  try {
    box->SetCount(9);
    FAIL() << "a refused count must raise";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Error setting GroupList.Count");
  }
  // Restores the previous procedure before reading counts, so they come from the real window
  // again.
  SetWindowLongPtrW(box->Handle(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
  // The refused 9 was never stored, so the count stays at the 5 set earlier.
  EXPECT_EQ(box->VirtualCount(), 5);
  EXPECT_EQ(box->Count(), 5);
}

TEST_F(ListBoxTest, ACountSetBeforeTheWindowReachesIt) {
  TForm* form = MakeForm();
  auto* box = new TListBox(form);
  box->SetStyle(lbVirtual);
  // With no window yet, the count is kept in VirtualCount. SetParent creates the window, and
  // CreateWnd passes the count on to it.
  box->SetCount(7);
  EXPECT_FALSE(box->HandleAllocated());
  EXPECT_EQ(box->VirtualCount(), 7);
  box->SetParent(form);
  EXPECT_EQ(SendMessageW(box->Handle(), LB_GETCOUNT, 0, 0), 7);
}

TEST_F(ListBoxTest, VirtualItemsAreDrawnWithTheOwnersText) {
  TListBox* box = MakeListBox();
  box->SetStyle(lbVirtualOwnerDraw);
  VirtualLines lines{{"one", "two"}, {0, 0}};
  lines.Attach(*box);
  box->SetCount(2);
  std::vector<std::string> drawn;
  box->OnDrawItem = [&](TWinControl*, int index, const TRect& rect, TOwnerDrawState) {
    // Strings on a virtual list asks OnData, so the text drawn is the owner's.
    drawn.push_back(box->Items().Strings(index));
    box->Canvas().FillRect(rect);
  };
  form_->Show();
  ASSERT_TRUE(PumpUntil([&] { return drawn.size() >= 2; }));
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), "two"), drawn.end());

  // Giving a virtual list lines makes it a list that holds them.
  TStringList assigned;
  assigned.Add("x");
  assigned.Add("y");
  // SetItems first moves lbVirtualOwnerDraw to lbOwnerDrawFixed, and lbVirtual to lbStandard, so
  // the assigned lines have a window that holds them.
  box->SetItems(assigned);
  EXPECT_EQ(box->Style(), lbOwnerDrawFixed);
  EXPECT_EQ(ReadWindow(box->Handle()).texts, (std::vector<std::string>{"x", "y"}));
  box->SetStyle(lbVirtual);
  box->SetItems(assigned);
  EXPECT_EQ(box->Style(), lbStandard);
  EXPECT_EQ(ReadWindow(box->Handle()).texts, (std::vector<std::string>{"x", "y"}));
}

// Each creation style changed here makes a new window. The checks show that the count, the objects
// and the item index survive every change.
TEST_F(ListBoxTest, ColumnsTabStopsAndIntegralHeightShapeTheWindow) {
  TListBox* box = MakeListBox();
  for (int i = 0; i < 40; ++i) box->Items().AddObject("line " + std::to_string(i), reinterpret_cast<void*>(i + 1));
  box->SetTopIndex(5);
  box->SetItemIndex(6);
  LONG_PTR style = GetWindowLongPtrW(box->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & LBS_NOINTEGRALHEIGHT);
  EXPECT_FALSE(style & (LBS_MULTICOLUMN | LBS_USETABSTOPS));

  HWND before = box->Handle();
  // Going from 0 to 2 columns adds LBS_MULTICOLUMN, a creation style, so the window is remade.
  box->SetColumns(2);
  EXPECT_NE(box->Handle(), before);
  style = GetWindowLongPtrW(box->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & LBS_MULTICOLUMN);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_EQ(box->Count(), 40);
  EXPECT_EQ(box->ItemIndex(), 6);
  EXPECT_EQ(box->Items().Objects(39), reinterpret_cast<void*>(40));
  // Two columns share the width of 200: (2 + 200 - 3) div 2 = 99.
  EXPECT_EQ(box->ItemRect(0).Width(), 99);

  before = box->Handle();
  // From 2 to 4 columns the style stays the same, so only LB_SETCOLUMNWIDTH is sent: (4+200-3)/4 =
  // 50.
  box->SetColumns(4);
  EXPECT_EQ(box->Handle(), before) << "only the column width changes";
  EXPECT_EQ(box->ItemRect(0).Width(), (4 + 200 - 3) / 4);
  // WM_SIZE sends the width again: (4+161-3)/4 = 40.
  box->SetBounds(10, 10, 161, 200);
  EXPECT_EQ(box->ItemRect(0).Width(), (4 + 161 - 3) / 4) << "a new width shares out again";

  box->SetColumns(0);
  EXPECT_FALSE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & LBS_MULTICOLUMN);

  // Negative widths are clamped to 0, which means no tab stops.
  box->SetTabWidth(-3);
  EXPECT_EQ(box->TabWidth(), 0);
  box->SetTabWidth(40);
  EXPECT_TRUE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & LBS_USETABSTOPS);
  EXPECT_EQ(box->Count(), 40);

  box->SetBounds(10, 10, 200, 100);
  box->SetIntegralHeight(true);
  EXPECT_FALSE(GetWindowLongPtrW(box->Handle(), GWL_STYLE) & LBS_NOINTEGRALHEIGHT);
  EXPECT_EQ(box->ItemIndex(), 6);
  // The window shows whole items only.
  box->SetBounds(10, 10, 200, 101);
  RECT client{};
  GetClientRect(box->Handle(), &client);
  const int itemHeight = box->ItemRect(0).Height();
  ASSERT_GT(itemHeight, 0);
  EXPECT_EQ(client.bottom % itemHeight, 0) << client.bottom;
  EXPECT_GT(client.bottom, 0);
}

TEST_F(ListBoxTest, TabStopsSpreadTabbedTextInAStandardList) {
  TListBox* box = MakeListBox();
  box->Items().Add("a\tb");
  form_->Show();
  PumpPending();
  // Without stops the window puts the default of 32 dialog units; 120
  // units lie well beyond that.
  auto rightmostInk = [&] {
    box->Repaint();
    PumpPending();
    HDC dc = GetDC(box->Handle());
    const TRect item = box->ItemRect(0);
    const COLORREF back = GetPixel(dc, item.Right - 1, item.Top + 1);
    int rightmost = -1;
    for (int x = 0; x < item.Right; ++x)
      for (int y = item.Top; y < item.Bottom; ++y)
        if (GetPixel(dc, x, y) != back) rightmost = x;
    ReleaseDC(box->Handle(), dc);
    return rightmost;
  };
  const int plain = rightmostInk();
  box->SetTabWidth(120);
  const int spread = rightmostInk();
  EXPECT_GT(plain, 0);
  // With a 120-unit stop the second word must end up more than 40 pixels further right than with
  // the default stops.
  EXPECT_GT(spread, plain + 40) << "the tab stop moved the second word right";
}

}  // namespace
}  // namespace plat::test
