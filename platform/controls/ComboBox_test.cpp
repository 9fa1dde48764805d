// TComboBox with real windows under Wine: the lines against CB_GETCOUNT and
// CB_GETLBTEXT, the user's choices and typing with their events, texts of a
// drop-down list, owner drawing and measuring, and the open list's height.
#include "platform/controls/ComboBox.h"

#include <gtest/gtest.h>

#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"

namespace plat::test {
namespace {

// Reads the lines straight from the window with CB_GETCOUNT and CB_GETLBTEXT rather than through
// TComboBoxStrings, so the tests compare the items with what the window really holds; each line is
// turned back into the ANSI code page so it compares equal to the strings given to Items, and the
// buffer fits lines of up to 255 characters.
std::vector<std::string> WindowLines(HWND window) {
  std::vector<std::string> lines;
  const auto count = SendMessageW(window, CB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    wchar_t buffer[256] = {};
    SendMessageW(window, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
    lines.push_back(WideToAnsi(reinterpret_cast<const char16_t*>(buffer)));
  }
  return lines;
}

class ComboBoxTest : public WinTest {
 protected:
  // Each call makes a new form and a box on it; the style is set before any line is added, so the
  // lines go into a window that already has that style, and form_ always points at the latest
  // form.
  TComboBox* MakeCombo(TComboBoxStyle style, std::initializer_list<const char*> lines) {
    form_ = MakeForm();
    form_->SetBounds(40, 40, 300, 300);
    auto* combo = new TComboBox(form_);
    combo->SetParent(form_);
    combo->SetStyle(style);
    combo->SetBounds(10, 10, 150, 21);
    for (const char* line : lines) combo->Items().Add(line);
    return combo;
  }
  TForm* form_ = nullptr;
};

// One box takes adds, an insert, an object, a delete, a search and a clear, and after each step
// the window itself is read back.
TEST_F(ComboBoxTest, ItemsAndTheWindowAgreeAfterEveryChange) {
  TComboBox* combo = MakeCombo(csDropDownList, {});
  TStrings& items = combo->Items();
  int tag = 3;
  items.Add(Ansi(u8"имени"));
  items.Add(Ansi(u8"логину"));
  // Inserting at 1 puts the new line between the two added ones, giving the order checked below.
  items.Insert(1, Ansi(u8"дате"));
  items.AddObject("IP", &tag);
  EXPECT_EQ(WindowLines(combo->Handle()),
            (std::vector<std::string>{Ansi(u8"имени"), Ansi(u8"дате"), Ansi(u8"логину"), "IP"}));
  // The object travels as the window's item data, so Objects and CB_GETITEMDATA must give the same
  // pointer.
  EXPECT_EQ(items.Objects(3), &tag);
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETITEMDATA, 3, 0), reinterpret_cast<LRESULT>(&tag));
  items.Delete(0);
  EXPECT_EQ(WindowLines(combo->Handle()), (std::vector<std::string>{Ansi(u8"дате"), Ansi(u8"логину"), "IP"}));
  // IndexOf ignores case even for letters outside ASCII: the upper-case form finds the line now at
  // index 1.
  EXPECT_EQ(items.IndexOf(Ansi(u8"ЛОГИНУ")), 1);
  // After the delete three lines remain, so index 3 is one past the end and must throw.
  EXPECT_THROW(items.Strings(3), EStringListError);
  items.Clear();
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETCOUNT, 0, 0), 0);
}

// SetSorted remakes the window: DestroyWnd saves the three lines and the chosen index 1, the new
// window sorts them to a, b, c, and index 1 is chosen again.
TEST_F(ComboBoxTest, ItemsAndTheChoiceSurviveANewWindow) {
  TComboBox* combo = MakeCombo(csDropDownList, {"b", "c", "a"});
  combo->SetItemIndex(1);
  combo->SetSorted(true);
  EXPECT_EQ(WindowLines(combo->Handle()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(combo->Text(), u"b") << "the chosen index is kept, not its line";
}

// With OnSelect assigned a choice by key fires it once and OnChange never; without it Select falls
// back to Change, so OnChange fires once.
TEST_F(ComboBoxTest, AChoiceByKeyFiresOnSelectAndOnChangeOnlyWithoutIt) {
  struct Case {
    bool withSelect;
    int selects;
    int changes;
  };
  for (const Case& c : {Case{true, 1, 0}, Case{false, 0, 1}}) {
    TComboBox* combo = MakeCombo(csDropDownList, {"one", "two", "three"});
    combo->SetItemIndex(0);
    int selects = 0, changes = 0, clicks = 0;
    if (c.withSelect) combo->OnSelect = [&](TPersistent*) { ++selects; };
    combo->OnChange = [&](TPersistent* sender) {
      EXPECT_EQ(sender, combo);
      EXPECT_EQ(combo->ItemIndex(), 1) << "the handler sees the new choice";
      ++changes;
    };
    combo->OnClick = [&](TPersistent*) { ++clicks; };
    form_->Show();
    // The down arrow on the closed list moves the choice from 0 to 1 and the window reports
    // CBN_SELCHANGE; HandleCommand calls Click and then Select in one go, so once the click is
    // counted the other events have run too.
    PostMessageW(combo->Handle(), WM_KEYDOWN, VK_DOWN, 0x01500001);
    ASSERT_TRUE(PumpUntil([&] { return clicks == 1; }));
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), u"two");
    EXPECT_EQ(selects, c.selects) << "with OnSelect: " << c.withSelect;
    EXPECT_EQ(changes, c.changes) << "with OnSelect: " << c.withSelect;

    // CB_SETCURSEL sends no CBN_SELCHANGE, so after pumping the click count must still be 1.
    combo->SetItemIndex(2);
    PumpPending();
    EXPECT_EQ(clicks, 1) << "a choice made in code fires nothing";
  }
}

// Typing goes to the edit child that GetComboBoxInfo finds; the window reports CBN_EDITCHANGE,
// which HandleCommand turns into Change, and typing chooses no item.
TEST_F(ComboBoxTest, TypingInTheEditFiresOnChange) {
  TComboBox* combo = MakeCombo(csDropDown, {"alpha"});
  int changes = 0;
  combo->OnChange = [&](TPersistent*) { ++changes; };
  form_->Show();
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
  ASSERT_NE(info.hwndItem, nullptr);
  PostMessageW(info.hwndItem, WM_CHAR, 'x', 1);
  ASSERT_TRUE(PumpUntil([&] { return changes == 1; }));
  EXPECT_EQ(combo->Text(), u"x");
  EXPECT_EQ(combo->ItemIndex(), -1);
}

// On a drop-down list SetText searches the lines ignoring case: "TWO" chooses index 1 and the box
// then shows the line's own spelling, while a text no line has clears both the choice and the
// text.
TEST_F(ComboBoxTest, TheTextOfADropDownListChoosesTheItemThatHasIt) {
  TComboBox* combo = MakeCombo(csDropDownList, {"one", "two"});
  combo->SetText(u"TWO");
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(combo->Text(), u"two");
  combo->SetText(u"none");
  EXPECT_EQ(combo->ItemIndex(), -1);
  EXPECT_EQ(combo->Text(), u"");

  TComboBox* editable = MakeCombo(csDropDown, {"one"});
  editable->SetText(u"free text");
  EXPECT_EQ(editable->Text(), u"free text");
  // Clear reads the edit's text, empties the list and writes the text back, because the box is
  // editable.
  editable->Items().Clear();
  EXPECT_EQ(editable->Text(), u"free text") << "clearing the list keeps the edit's text";
}

// One call of OnDrawItem, kept so its index, rectangle and state can be checked after pumping.
struct Drawn {
  int index;
  TRect rect;
  TOwnerDrawState state;
};

TEST_F(ComboBoxTest, OwnerDrawingDrawsTheClosedBoxAndTheListItems) {
  TComboBox* combo = MakeCombo(csOwnerDrawFixed, {});
  // Set before the lines are added; on an owner-drawn style this remakes the window, and CreateWnd
  // gives both the closed box and the items the height 18.
  combo->SetItemHeight(18);
  for (const char* s : {"a", "b", "c"}) combo->Items().Add(s);
  combo->SetItemIndex(2);
  std::vector<Drawn> drawn;
  combo->OnDrawItem = [&](TWinControl* control, int index, const TRect& rect, TOwnerDrawState state) {
    EXPECT_EQ(control, combo);
    drawn.push_back({index, rect, state});
    combo->Canvas().FillRect(rect);
  };
  form_->Show();
  // Waits for a draw of the closed box (odComboBoxEdit); with index 2 chosen, that draw must carry
  // index 2.
  ASSERT_TRUE(PumpUntil([&] {
    return std::any_of(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.state & odComboBoxEdit; });
  }));
  const auto closed = std::find_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return d.state & odComboBoxEdit; });
  EXPECT_EQ(closed->index, 2) << "the closed box shows the chosen item";
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0), 18);

  drawn.clear();
  // Opening the list draws its rows without odComboBoxEdit, at least one per line, each as high as
  // the fixed item height.
  combo->SetDroppedDown(true);
  ASSERT_TRUE(PumpUntil([&] {
    return std::count_if(drawn.begin(), drawn.end(), [](const Drawn& d) { return !(d.state & odComboBoxEdit); }) >= 3;
  }));
  for (const Drawn& d : drawn)
    if (!(d.state & odComboBoxEdit)) {
      EXPECT_EQ(d.rect.Height(), 18) << d.index;
    }
  combo->SetDroppedDown(false);
}

// With variable owner drawing the window asks for each line's height as it is added, so all three
// are measured before the loop ends; the handler gives 12, 16 and 20.
TEST_F(ComboBoxTest, VariableOwnerDrawingMeasuresEachListItem) {
  TComboBox* combo = MakeCombo(csOwnerDrawVariable, {});
  std::vector<int> measured;
  combo->OnMeasureItem = [&](TWinControl*, int index, int& height) {
    measured.push_back(index);
    height = 12 + 4 * index;
  };
  for (const char* s : {"a", "b", "c"}) combo->Items().Add(s);
  EXPECT_EQ(measured, (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, static_cast<WPARAM>(i), 0), 12 + 4 * i);
}

// FitDropDown shows min(items, DropDownCount) rows: 20 items with a count of 5 show 5 rows, and 3
// items with a count of 8 show only 3.
TEST_F(ComboBoxTest, TheOpenListShowsDropDownCountRows) {
  struct Case {
    int items;
    int dropDownCount;
    int rows;
  };
  for (const Case& c : {Case{20, 5, 5}, Case{3, 8, 3}}) {
    TComboBox* combo = MakeCombo(csDropDownList, {});
    for (int i = 0; i < c.items; ++i) combo->Items().Add("line " + std::to_string(i));
    combo->SetDropDownCount(c.dropDownCount);
    form_->Show();
    combo->SetDroppedDown(true);
    ASSERT_TRUE(PumpUntil([&] { return combo->DroppedDown(); }));
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    ASSERT_TRUE(GetComboBoxInfo(combo->Handle(), &info));
    RECT list;
    GetClientRect(info.hwndList, &list);
    const auto rowHeight = SendMessageW(combo->Handle(), CB_GETITEMHEIGHT, 0, 0);
    // The list's client height divided by one row's height gives the whole rows shown; integer
    // division drops any border pixels.
    EXPECT_EQ(list.bottom / rowHeight, c.rows) << c.items << " items, " << c.dropDownCount << " rows";
    combo->SetDroppedDown(false);
    // The extra height FitDropDown sets only sizes the open list; once closed, the control reports
    // the closed box's height.
    EXPECT_LT(combo->Height(), 40) << "the control's own height stays that of the closed box";
  }
}

}  // namespace
}  // namespace plat::test
