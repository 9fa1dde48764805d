// The skinned list box under Wine with the program's own skin: its string
// operations, a new window keeping items, objects and positions, the
// single-selection rule of Selected, type-ahead, the skinned frame and
// colours, and the highlight of the current item of an unfocused list.
#include "skin/controls/xAlphaListBox.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Color.h"
#include "platform/text/CodePage.h"
#include "skin/controls/demo/ListsDemo.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManager.h"

namespace skin::test {
namespace {

using TxAlphaListBoxTest = OwnSkinTest;

// The list is owned by the parent's owner, or by the parent when it has none, and AfterOwnerLoaded
// is called as Loaded would for a streamed control.
template <class T = TxAlphaListBox>
T* AddList(plat::TWinControl& parent, plat::TRect bounds) {
  auto* list = new T(parent.Owner() ? parent.Owner() : &parent);
  list->SetParent(&parent);
  list->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  list->SkinData()->AfterOwnerLoaded();
  return list;
}

std::vector<std::string> Texts(plat::TStrings& items) {
  std::vector<std::string> texts;
  for (int i = 0; i < items.Count(); ++i) texts.push_back(items.Strings(i));
  return texts;
}

// A pixel of the window as it is on the screen, in window coordinates.
plat::TColor WindowPixel(plat::TWinControl& control, int x, int y) {
  // Reads the screen, so the window must be shown and uncovered.
  RECT r{};
  GetWindowRect(control.Handle(), &r);
  HDC screen = GetDC(nullptr);
  const COLORREF pixel = GetPixel(screen, r.left + x, r.top + y);
  ReleaseDC(nullptr, screen);
  return static_cast<plat::TColor>(pixel);
}

void Type(plat::TWinControl& control, const std::u16string& keys) {
  // Each unit is sent synchronously, so it passes through WndProc and Dispatch before the next
  // one.
  for (char16_t key : keys) SendMessageW(control.Handle(), WM_CHAR, key, 0);
}

TEST_F(TxAlphaListBoxTest, StringOperationsGoToTheWindowWithTheirObjects) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  int tags[4] = {};
  plat::TStrings& items = list->Items();
  // Two adds give Charlie, Alpha; inserting Bravo at 1 gives Charlie, Bravo, Alpha, and its object
  // is set afterwards.
  items.AddObject("Charlie", &tags[2]);
  items.AddObject("Alpha", &tags[0]);
  items.Insert(1, "Bravo");
  items.SetObjects(1, &tags[1]);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"Charlie", "Bravo", "Alpha"}));
  EXPECT_EQ(list->GetItemCount(), 3);

  list->SetItemIndex(0);
  // Swapping 0 and 2 moves the current item from 0 to 2 with its line.
  items.Exchange(0, 2);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"Alpha", "Bravo", "Charlie"}));
  EXPECT_EQ(items.Objects(0), &tags[0]);
  EXPECT_EQ(items.Objects(2), &tags[2]);
  EXPECT_EQ(list->ItemIndex(), 2) << "the current item moves with its line";

  items.Move(2, 0);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"Charlie", "Alpha", "Bravo"}));
  EXPECT_EQ(items.Objects(0), &tags[2]);
  items.SetStrings(1, "Delta");
  EXPECT_EQ(items.Objects(1), &tags[0]) << "replacing a line keeps its object";
  // IndexOf ignores case, so "bravo" finds Bravo at 2.
  EXPECT_EQ(items.IndexOf("bravo"), 2);
  EXPECT_EQ(items.IndexOf("Echo"), -1);
  items.Delete(0);
  EXPECT_EQ(Texts(items), (std::vector<std::string>{"Delta", "Bravo"}));
  // An index past the three lines throws instead of reading the window.
  EXPECT_THROW(items.Objects(5), plat::EStringListError);

  list->Clear();
  EXPECT_EQ(list->GetItemCount(), 0);
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxAlphaListBoxTest, ANewWindowKeepsItemsObjectsAndPositions) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 100));
  std::vector<int> tags(40);
  // Items run from "item 100" down to "item 61", each with tags[i].
  for (int i = 0; i < 40; ++i) list->Items().AddObject("item " + std::to_string(100 - i), &tags[i]);
  Pump();
  list->SetTopIndex(12);
  list->SetItemIndex(15);
  const HWND before = list->Handle();

  // Turning multi-select on and off remakes the window; count, top, current item, texts and
  // objects must all come back.
  list->SetMultiSelect(true);
  list->SetMultiSelect(false);
  ASSERT_NE(list->Handle(), before) << "the window was made again";
  EXPECT_EQ(list->GetItemCount(), 40);
  EXPECT_EQ(list->TopIndex(), 12);
  EXPECT_EQ(list->ItemIndex(), 15);
  for (int i = 0; i < 40; ++i) {
    EXPECT_EQ(list->Items().Strings(i), "item " + std::to_string(100 - i));
    EXPECT_EQ(list->Items().Objects(i), &tags[i]);
  }

  // Sorting makes the window again too: each object stays with its text.
  list->SetSorted(true);
  // As text, "item 100" sorts before "item 61"; "item 70" was added at i = 30 and keeps tags[30].
  EXPECT_EQ(list->Items().Strings(0), "item 100");
  EXPECT_EQ(list->Items().Objects(list->Items().IndexOf("item 70")), &tags[30]);
  EXPECT_TRUE(list->SkinData()->IsSkinned());
  Pump();
  ExpectEveryControlPainted();
}

TEST_F(TxAlphaListBoxTest, FalseForASingleSelectionClearsItOnlyOnTheCurrentItem) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  for (const char* name : {"a", "b", "c", "d", "e"}) list->Items().Add(name);
  struct Step {
    int index;
    bool value;
    int current;
  };
  // Trace: selecting 3 makes it current; clearing 1 leaves 3; clearing the current 3 leaves none;
  // clearing 2 with none changes nothing; selecting 0 makes it current.
  const Step steps[] = {{3, true, 3}, {1, false, 3}, {3, false, -1}, {2, false, -1}, {0, true, 0}};
  for (const Step& step : steps) {
    list->SetSelected(step.index, step.value);
    EXPECT_EQ(list->ItemIndex(), step.current) << "Selected[" << step.index << "] := " << step.value;
    if (step.current >= 0) {
      EXPECT_TRUE(list->Selected(step.current));
    }
  }

  list->SetMultiSelect(true);
  list->SetSelected(1, true);
  list->SetSelected(4, true);
  EXPECT_TRUE(list->Selected(1));
  EXPECT_TRUE(list->Selected(4));
  list->SetSelected(1, false);
  EXPECT_FALSE(list->Selected(1));
  // Indexes outside 0..4 throw.
  EXPECT_THROW(list->SetSelected(-1, true), plat::EListError);
  EXPECT_THROW(list->SetSelected(5, true), plat::EListError);
}

TEST_F(TxAlphaListBoxTest, TypedLettersFindTheFirstItemThatBeginsWithThem) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  for (const char* name : {"Alpha", "Bravo", "Beta", "Charlie"}) list->Items().Add(name);
  int clicks = 0;
  list->OnClick = [&](plat::TPersistent*) { ++clicks; };
  Pump();

  struct Case {
    uint32_t delay;
    std::u16string keys;
    int found;
    std::u16string typed;
  };
  // Trace: "b" finds Bravo; "be" finds Beta; "bc" finds nothing, so Bravo stays and the text is
  // kept; with delay 0 each key restarts, leaving "c" and Charlie; "BE" finds Beta; "ch" then two
  // backspaces empties the text and selects item 0.
  const Case cases[] = {
      {500, u"b", 1, u"b"},
      {500, u"be", 2, u"be"},
      {500, u"bc", 1, u"bc"},  // nothing begins with "bc": the list stays
      {0, u"bc", 3, u"c"},     // every key after the delay starts again
      {500, u"BE", 2, u"BE"},  // case does not matter
      {500, u"ch\b\b", 0, u""},  // all typed away: the first item
  };
  for (const Case& c : cases) {
    // With delay 0 the backspace always starts from an empty text, then the test sets the delay it
    // needs.
    list->AutoCompleteDelay = 0;
    Type(*list, u"\b");  // a fresh start
    list->SetItemIndex(-1);
    list->AutoCompleteDelay = c.delay;
    Type(*list, c.keys);
    EXPECT_EQ(list->ItemIndex(), c.found) << std::string(c.keys.begin(), c.keys.end());
    EXPECT_EQ(list->TypedText(), c.typed);
  }
  EXPECT_GT(clicks, 0);

  // With AutoComplete off, WM_CHAR reaches the window, whose own search picks Charlie and leaves
  // TypedText empty.
  list->AutoComplete = false;
  list->AutoCompleteDelay = 500;
  list->SetItemIndex(-1);
  Type(*list, u"c");
  EXPECT_EQ(list->ItemIndex(), 3) << "the window's own search";
  EXPECT_EQ(list->TypedText(), u"");
}

TEST_F(TxAlphaListBoxTest, TheSkinGivesTheFrameAndTheSectionColours) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  list->Items().Add("Alpha");
  Pump();
  const TxGeneralData& section = manager->Tables().Sections.at(manager->SectionIndexOf("EDIT"));
  EXPECT_EQ(list->SkinData()->SkinSection(), "EDIT");
  EXPECT_EQ(list->Color(), section.Color);
  EXPECT_EQ(list->Font().Color(), section.FontColor[0]);
  ASSERT_TRUE(list->SkinData()->CacheBmp);
  // Column 0 of several rows must show the cached face, i.e. the skinned frame.
  for (int y : {0, 1, 40, 138})
    EXPECT_EQ(WindowPixel(*list, 0, y), CachePixel(*list->SkinData(), 0, y)) << "frame row " << y;
  EXPECT_EQ(SendSkinCmd(list, SMC_ISSKINNED), 1);
  ExpectEveryControlPainted();

  list->SetEnabled(false);
  Pump();
  // Disabling invalidates the cache; the frame must match the rebuilt, disabled face.
  EXPECT_EQ(WindowPixel(*list, 1, 60), CachePixel(*list->SkinData(), 1, 60)) << "the disabled frame";
  ExpectEveryControlPainted();

  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  // Without the skin, standard window colours return and the items stay.
  EXPECT_EQ(list->Color(), plat::clWindow);
  EXPECT_EQ(list->Font().Color(), plat::clWindowText);
  EXPECT_EQ(list->Items().Strings(0), "Alpha");
}

TEST_F(TxAlphaListBoxTest, TheCurrentItemOfAnUnfocusedListStaysHighlighted) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  auto* other = AddList(*form, plat::Rect(220, 10, 320, 160));
  // Owner-draw fixed without OnDrawItem, so SetItemColours applies the highlight rule;
  // multi-select lets item 1 be current without being selected.
  list->SetStyle(plat::lbOwnerDrawFixed);
  list->SetMultiSelect(true);
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) list->Items().Add(name);
  Pump();
  list->SetItemIndex(1);  // current, not selected
  other->SetFocus();
  Pump();
  ASSERT_FALSE(list->Selected(1));
  const plat::TRect current = list->ItemRect(1);
  const plat::TRect plain = list->ItemRect(2);
  const int x = current.Right - 4;
  // Sampled near the item's right edge, away from the text.
  EXPECT_EQ(ScreenPixel(*list, x, current.Top + current.Height() / 2), plat::ColorToRGB(plat::clHighlight));
  EXPECT_EQ(ScreenPixel(*list, x, plain.Top + plain.Height() / 2), plat::ColorToRGB(list->Color()));
  ExpectEveryControlPainted();
}

// The lines of a virtual list as its owner keeps them.
struct OwnerLines {
  std::vector<std::string> texts;
  void Attach(plat::TListBox& list) {
    // at() throws for an index the owner does not hold.
    list.OnData = [this](plat::TWinControl*, int index, std::string& text) {
      text = texts.at(static_cast<size_t>(index));
    };
    // Returns the first line that begins with the text, ignoring case, or -1.
    list.OnDataFind = [this](plat::TWinControl*, const std::string& find) {
      for (size_t i = 0; i < texts.size(); ++i)
        if (_strnicmp(texts[i].c_str(), find.c_str(), find.size()) == 0) return static_cast<int>(i);
      return -1;
    };
  }
};

TEST_F(TxAlphaListBoxTest, AVirtualListCountsWhatSetCountSaidAndClearLeavesIt) {
  auto* list = new TxAlphaListBox(form.get());
  list->SetStyle(plat::lbVirtual);
  OwnerLines lines{{"Alpha", "Bravo", "Beta", "Charlie", "Delta"}};
  lines.Attach(*list);
  list->SetCount(5);
  EXPECT_FALSE(list->HandleAllocated());
  EXPECT_EQ(list->GetItemCount(), 5) << "before the window exists";

  list->SetParent(form.get());
  list->SetBounds(10, 10, 200, 150);
  list->SkinData()->AfterOwnerLoaded();
  Pump();
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 5);
  // Clear leaves a virtual list's count as SetCount set it.
  list->Clear();
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 5);

  // Type-ahead asks the owner.
  list->AutoCompleteDelay = 500;
  // Type-ahead goes through OnDataFind, which finds Beta at 2.
  Type(*list, u"be");
  EXPECT_EQ(list->ItemIndex(), 2);

  // The window takes the count again when it is made anew.
  list->SetTopIndex(1);
  // Changing the column count remakes the window, which must take the count and current item
  // again.
  list->SetColumns(2);
  EXPECT_EQ(list->GetItemCount(), 5);
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 5);
  EXPECT_EQ(list->ItemIndex(), 2);
  EXPECT_TRUE(list->SkinData()->IsSkinned());
  Pump();
  ExpectEveryControlPainted();

  // A standard list counts its lines and clears them.
  auto* plain = AddList(*form, plat::Rect(220, 10, 320, 160));
  plain->Items().Add("one");
  plain->Clear();
  EXPECT_EQ(plain->GetItemCount(), 0);
}

TEST_F(TxAlphaListBoxTest, AVirtualListDrawsTheOwnersTextWithTheSkinnedHighlight) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  auto* other = AddList(*form, plat::Rect(220, 10, 320, 160));
  list->SetStyle(plat::lbVirtual);
  OwnerLines lines{{"Alpha", "Bravo", "Charlie"}};
  lines.Attach(*list);
  list->SetCount(3);
  // The control draws a plain virtual list itself: a handler sees the
  // colours it chose, the highlight of the unfocused current item included.
  std::vector<std::pair<int, plat::TColor>> brushes;
  list->OnDrawItem = [&](plat::TWinControl*, int index, const plat::TRect& rect, plat::TOwnerDrawState) {
    brushes.emplace_back(index, list->Canvas().Brush().Color());
    list->Canvas().FillRect(rect);
  };
  // Item 1 current, the focus elsewhere, every item drawn again.
  auto redrawWithoutFocus = [&] {
    Pump();
    list->SetItemIndex(1);
    other->SetFocus();
    Pump();
    brushes.clear();
    list->Repaint();
    Pump();
  };
  redrawWithoutFocus();
  // Searches newest first for the latest brush of an item, or clNone when it was never drawn.
  auto brushOf = [&](int index) {
    for (auto it = brushes.rbegin(); it != brushes.rend(); ++it)
      if (it->first == index) return it->second;
    return plat::clNone;
  };
  EXPECT_EQ(brushOf(1), plat::clHighlight);
  EXPECT_EQ(brushOf(0), list->Color());

  // An owner-drawn virtual list leaves the colours to its handler.
  list->SetStyle(plat::lbVirtualOwnerDraw);
  list->SetCount(3);
  redrawWithoutFocus();
  EXPECT_EQ(brushOf(1), list->Color());

  // Without a handler the item's text comes from the owner.
  list->OnDrawItem = nullptr;
  list->SetStyle(plat::lbVirtual);
  list->SetCount(3);
  list->SetItemIndex(-1);
  Pump();
  list->Repaint();
  Pump();
  const plat::TRect first = list->ItemRect(0);
  int ink = 0;
  // At least some pixels in the first 60 columns of item 0 must differ from the background.
  for (int x = first.Left; x < first.Left + 60; ++x)
    for (int y = first.Top; y < first.Bottom; ++y)
      if (ScreenPixel(*list, x, y) != plat::ColorToRGB(list->Color())) ++ink;
  EXPECT_GT(ink, 10) << "the owner's text was drawn";
  ExpectEveryControlPainted();
}

TEST_F(TxAlphaListBoxTest, WithoutTheSkinItemsKeepTheHighlightRuleAndADisabledListFadesItsText) {
  auto* list = AddList(*form, plat::Rect(10, 10, 200, 150));
  auto* other = AddList(*form, plat::Rect(220, 10, 320, 160));
  list->SetStyle(plat::lbOwnerDrawFixed);
  for (const char* name : {"Alpha", "Bravo", "Charlie"}) list->Items().Add(name);
  auto* virtualList = AddList(*form, plat::Rect(220, 170, 320, 260));
  virtualList->SetStyle(plat::lbVirtual);
  virtualList->SetCount(2);
  // The rest of this test runs with the skin off.
  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  ASSERT_FALSE(list->SkinData()->IsSkinned());
  struct Seen {
    plat::TColor brush;
    plat::TColor font;
  };
  std::map<int, Seen> seen;
  list->OnDrawItem = [&](plat::TWinControl*, int index, const plat::TRect& rect, plat::TOwnerDrawState) {
    seen[index] = {list->Canvas().Brush().Color(), list->Canvas().Font().Color()};
    list->Canvas().FillRect(rect);
  };
  auto redraw = [&] {
    seen.clear();
    list->Repaint();
    Pump();
  };

  list->SetItemIndex(1);
  other->SetFocus();
  redraw();
  ASSERT_TRUE(seen.count(1) && seen.count(0));
  // An owner-drawn list with a handler chooses its own highlight.
  EXPECT_EQ(seen[1].brush, list->Color());
  EXPECT_EQ(seen[0].font, list->Font().Color());

  list->SetEnabled(false);
  redraw();
  ASSERT_TRUE(seen.count(0));
  // A disabled list's text colour is the average of font and background.
  EXPECT_EQ(seen[0].font, AverageColors(list->Font().Color(), list->Color())) << "the text fades when disabled";

  // A list the control draws itself marks the unfocused current item.
  virtualList->SetItemIndex(0);
  std::map<int, plat::TColor> brushes;
  virtualList->OnDrawItem = [&](plat::TWinControl*, int index, const plat::TRect& rect, plat::TOwnerDrawState) {
    brushes[index] = virtualList->Canvas().Brush().Color();
    virtualList->Canvas().FillRect(rect);
  };
  other->SetFocus();
  virtualList->Repaint();
  Pump();
  ASSERT_FALSE(virtualList->SkinData()->IsSkinned());
  ASSERT_TRUE(brushes.count(0) && brushes.count(1));
  EXPECT_EQ(brushes[0], plat::clHighlight);
  EXPECT_EQ(brushes[1], virtualList->Color());
}

TEST_F(TxAlphaListBoxTest, TheDemoAreaShowsEveryListPainted) {
  form->SetBounds(40, 40, 330, 260);
  auto* area = new plat::TWinControl(form.get());
  area->SetParent(form.get());
  area->SetBounds(10, 10, 290, 200);
  skin::demo::BuildListsDemo(form.get(), area);
  Pump();
  ExpectEveryControlPainted(*area);
  ASSERT_EQ(area->ControlCount(), 3);
  for (int i = 0; i < area->ControlCount(); ++i) {
    // Every demo control must be a skinned SkinDataOwner.
    auto* list = dynamic_cast<SkinDataOwner*>(area->Controls(i));
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->SkinData()->IsSkinned());
  }
  // The picture beside the test program, to look at.
  plat::TBitmap shot;
  shot.SetPixelFormat(plat::pf24bit);
  shot.SetSize(290, 200);
  HDC screen = GetDC(area->Handle());
  BitBlt(shot.Canvas().Handle(), 0, 0, 290, 200, screen, 0, 0, SRCCOPY);
  ReleaseDC(area->Handle(), screen);
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring path(program);
  // Keeps the program's directory, up to its last slash of either kind, so the picture lands
  // beside it.
  path.resize(path.find_last_of(L"\\/") + 1);
  shot.SaveToFile(plat::WideToAnsi(std::u16string(path.begin(), path.end())) + "lists-demo.bmp");
}

}  // namespace
}  // namespace skin::test
