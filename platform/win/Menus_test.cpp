// Menus under Wine and Xvfb: the menu handles built from the items, shortcuts,
// radio groups, command dispatch, owner drawing and popping up.
#include "platform/win/Menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/text/CodePage.h"
#include "platform/win/PumpMessages_test.h"
#include "platform/win/Timer.h"

namespace plat {
namespace {

using pump::PumpUntil;

// Each item the fixture makes is owned by form_, so items a test does not free itself go when
// form_ goes at the end of the test. The static helpers read a built HMENU back through Win32 by
// position, not by command.
class MenuTest : public ::testing::Test {
 protected:
  // The item is made with form_ as its owner but belongs to no menu until a test adds it. With the
  // default scNone it has no shortcut.
  TMenuItem* Item(const char16_t* caption, TShortCut shortCut = scNone) {
    auto* item = new TMenuItem(form_.get());
    item->SetCaption(std::u16string_view(caption));
    item->SetShortCut(shortCut);
    return item;
  }
  // The OnClick lambda holds `clicks` by reference, so the counter must outlive every click of the
  // item.
  TMenuItem* ClickCounter(const char16_t* caption, int& clicks, TShortCut shortCut = scNone) {
    TMenuItem* item = Item(caption, shortCut);
    item->OnClick = [&clicks](TPersistent*) { ++clicks; };
    return item;
  }

  // The zeroed 128-wchar buffer makes a failed lookup read as an empty string, and a longer text
  // is cut short. The cast relies on wchar_t being 16 bits, as on Windows.
  static std::u16string Text(HMENU menu, UINT position) {
    wchar_t buffer[128] = {};
    GetMenuStringW(menu, position, buffer, 128, MF_BYPOSITION);
    return std::u16string(reinterpret_cast<const char16_t*>(buffer));
  }
  // `info` starts value-initialized, so a failed lookup or an unset field reads as zero. A missing
  // entry therefore shows no flags and a null sub-menu.
  static MENUITEMINFOW Info(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_DATA;
    GetMenuItemInfoW(menu, position, TRUE, &info);
    return info;
  }

  // This is the owner of every item made by Item(); ComponentPtr frees it, and with it those
  // items, after each test.
  ComponentPtr<TComponent> form_{new TComponent(nullptr)};
};

// The hidden item gets no entry, so six items give five entries and the later ones move up.
// Disabled is at 2, Checked at 3 and Sub at 4. A shortcut text follows the caption after two
// spaces and a tab.
TEST_F(MenuTest, HandleHoldsTheVisibleItemsWithShortcutTextsStatesAndSubMenus) {
  TPopupMenu menu(form_.get());
  TMenuItem* copy = Item(u"&Copy", 'C' | scCtrl);
  TMenuItem* line = Item(u"-");
  TMenuItem* hidden = Item(u"Hidden");
  hidden->SetVisible(false);
  TMenuItem* disabled = Item(u"Disabled", VK_DELETE | scCtrl);
  disabled->SetEnabled(false);
  TMenuItem* checked = Item(u"Checked");
  checked->SetChecked(true);
  checked->SetDefault(true);
  TMenuItem* sub = Item(u"Sub");
  sub->Add(Item(u"Inner", VK_F2));
  for (TMenuItem* item : {copy, line, hidden, disabled, checked, sub}) menu.Items()->Add(item);

  // Handle() builds the HMENU from the items as they are at this call.
  const HMENU handle = menu.Handle();
  ASSERT_EQ(GetMenuItemCount(handle), 5);
  EXPECT_EQ(Text(handle, 0), u"&Copy  \tCtrl+C");
  EXPECT_TRUE(Info(handle, 1).fType & MFT_SEPARATOR);
  EXPECT_EQ(Text(handle, 2), u"Disabled  \tCtrl+Del");
  EXPECT_TRUE(Info(handle, 2).fState & MFS_DISABLED);
  EXPECT_TRUE(Info(handle, 3).fState & MFS_CHECKED);
  EXPECT_TRUE(Info(handle, 3).fState & MFS_DEFAULT);
  // The entry's ID is the item's Command(), which is how a WM_COMMAND is traced back to its item.
  EXPECT_EQ(Info(handle, 3).wID, checked->Command());
  EXPECT_FALSE(Info(handle, 0).fType & MFT_OWNERDRAW);
  const MENUITEMINFOW subInfo = Info(handle, 4);
  ASSERT_NE(subInfo.hSubMenu, nullptr);
  EXPECT_EQ(subInfo.hSubMenu, sub->Handle());
  EXPECT_EQ(Text(subInfo.hSubMenu, 0), u"Inner  \tF2");
}

// A top-level bar entry drops its shortcut text, while the entries of its sub-menu keep theirs.
TEST_F(MenuTest, MenuBarItemsShowNoShortcutText) {
  TMainMenu menu(form_.get());
  TMenuItem* top = Item(u"&Меню", VK_F10);
  top->Add(Item(u"&Обновить", VK_F5));
  menu.Items()->Add(top);
  EXPECT_EQ(Text(menu.Handle(), 0), u"&Меню");
  EXPECT_EQ(Text(top->Handle(), 0), u"&Обновить  \tF5");
}

// Edits made after Handle() must update the HMENUs already handed out, not build new ones.
// OnChange is counted across all of them.
TEST_F(MenuTest, ChangesAfterTheHandleExistsAreBuiltIntoTheSameHandles) {
  TMainMenu menu(form_.get());
  TMenuItem* file = Item(u"File");
  TMenuItem* open = Item(u"Open");
  file->Add(open);
  menu.Items()->Add(file);
  const HMENU bar = menu.Handle();
  const HMENU fileMenu = file->Handle();
  int changes = 0;
  menu.OnChange = [&](TMenu&, TMenuItem*, bool) { ++changes; };

  // Ansi converts the UTF-8 literal, and the entry is read back as UTF-16.
  open->SetCaption(Ansi(u8"Открыть"));
  open->SetShortCut('O' | scCtrl);
  EXPECT_EQ(Text(fileMenu, 0), u"Открыть  \tCtrl+O");
  TMenuItem* exit = Item(u"Exit");
  file->Insert(0, exit);
  EXPECT_EQ(Text(fileMenu, 0), u"Exit");
  // Hiding an item takes its entry out, so the count falls from 2 to 1.
  exit->SetVisible(false);
  EXPECT_EQ(GetMenuItemCount(fileMenu), 1);
  // Remove only detaches the item, so the test must free `exit` itself.
  file->Remove(exit);
  EXPECT_EQ(exit->Parent(), nullptr);  // taken out, not freed
  FreeComponent(exit);

  TMenuItem* view = Item(u"View");
  menu.Items()->Add(view);
  // View has no children yet, so its bar entry has no sub-menu. Adding the first child attaches
  // one at the same position.
  EXPECT_EQ(Info(bar, 1).hSubMenu, nullptr);
  view->Add(Item(u"Zoom"));
  EXPECT_NE(Info(bar, 1).hSubMenu, nullptr);  // the entry got its sub-menu
  // Freeing an item also takes its entry out of the parent's HMENU.
  FreeComponent(open);
  EXPECT_EQ(GetMenuItemCount(fileMenu), 0);
  EXPECT_EQ(menu.Handle(), bar);
  EXPECT_EQ(file->Handle(), fileMenu);
  // Only a lower bound is checked, so the test does not fix how many notifications each edit
  // sends.
  EXPECT_GE(changes, 7);
}

// IsShortCut both finds and clicks an item, so each true result comes with exactly one click. A
// key matches only an enabled, visible item whose parents are also enabled and visible. Its
// modifiers must match exactly, so Ctrl+C does not reach the Ctrl+Shift+C item.
TEST_F(MenuTest, ShortCutsClickEnabledAndVisibleItemsOnly) {
  TMainMenu menu(form_.get());
  int update = 0, copyAll = 0, off = 0, underOff = 0, hiddenClicks = 0, underHidden = 0;
  TMenuItem* data = Item(u"&Меню");
  data->Add(ClickCounter(u"&Обновить", update, VK_F5));
  TMenuItem* nested = Item(u"Nested");
  nested->Add(ClickCounter(u"Скопировать все", copyAll, 'C' | scCtrl | scShift));
  data->Add(nested);
  TMenuItem* disabled = ClickCounter(u"Off", off, VK_F2);
  disabled->SetEnabled(false);
  data->Add(disabled);
  TMenuItem* offParent = Item(u"Off parent");
  offParent->SetEnabled(false);
  offParent->Add(ClickCounter(u"Under off", underOff, VK_F3));
  TMenuItem* hidden = ClickCounter(u"Hidden", hiddenClicks, VK_DELETE | scCtrl);
  hidden->SetVisible(false);
  TMenuItem* hiddenParent = Item(u"Hidden parent");
  hiddenParent->SetVisible(false);
  hiddenParent->Add(ClickCounter(u"Under hidden", underHidden, VK_INSERT | scShift));
  for (TMenuItem* item : {data, offParent, hidden, hiddenParent}) menu.Items()->Add(item);

  EXPECT_TRUE(menu.IsShortCut(VK_F5));
  EXPECT_TRUE(menu.IsShortCut('C' | scCtrl | scShift));
  EXPECT_FALSE(menu.IsShortCut('C' | scCtrl));
  EXPECT_FALSE(menu.IsShortCut(VK_F2));
  EXPECT_FALSE(menu.IsShortCut(VK_F3));
  EXPECT_FALSE(menu.IsShortCut(VK_DELETE | scCtrl));
  EXPECT_FALSE(menu.IsShortCut(VK_INSERT | scShift));
  // Several items here hold scNone, yet scNone never matches any of them.
  EXPECT_FALSE(menu.IsShortCut(scNone));
  EXPECT_EQ(update, 1);
  EXPECT_EQ(copyAll, 1);
  EXPECT_EQ(off + underOff + hiddenClicks + underHidden, 0);
  // Visibility is checked when the key is looked up, so showing the item again makes its shortcut
  // work.
  hidden->SetVisible(true);
  EXPECT_TRUE(menu.IsShortCut(VK_DELETE | scCtrl));
  EXPECT_EQ(hiddenClicks, 1);
}

// An item counts as part of a group only if it is a radio item with the same GroupIndex. `plain`
// shares index 1 but is not radio, so it stays checked. `other` is in group 2 and is untouched,
// while checking `b` unchecks `a`.
TEST_F(MenuTest, CheckingARadioItemUnchecksItsGroupOnly) {
  TPopupMenu menu(form_.get());
  TMenuItem* a = Item(u"A");
  TMenuItem* b = Item(u"B");
  TMenuItem* other = Item(u"Other group");
  TMenuItem* plain = Item(u"Not radio");
  for (TMenuItem* item : {a, b, other}) item->SetRadioItem(true);
  for (TMenuItem* item : {a, b, plain}) item->SetGroupIndex(1);
  other->SetGroupIndex(2);
  for (TMenuItem* item : {a, b, other, plain}) menu.Items()->Add(item);
  other->SetChecked(true);
  plain->SetChecked(true);
  a->SetChecked(true);
  b->SetChecked(true);
  EXPECT_FALSE(a->Checked());
  EXPECT_TRUE(b->Checked());
  EXPECT_TRUE(other->Checked());
  EXPECT_TRUE(plain->Checked());
  // The handle is built after the checks, so it reflects the item states. MFT_RADIOCHECK is set on
  // radio items only.
  const HMENU handle = menu.Handle();
  EXPECT_FALSE(Info(handle, 0).fState & MFS_CHECKED);
  EXPECT_TRUE(Info(handle, 1).fState & MFS_CHECKED);
  EXPECT_TRUE(Info(handle, 0).fType & MFT_RADIOCHECK);
  EXPECT_FALSE(Info(handle, 3).fType & MFT_RADIOCHECK);

  // With AutoCheck, Click flips Checked. A radio item becomes checked and unchecks `b`, while the
  // already-checked plain item turns unchecked.
  a->SetAutoCheck(true);
  a->Click();
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  plain->SetAutoCheck(true);
  plain->Click();
  EXPECT_FALSE(plain->Checked());
}

// Commands are unique across menus, and each menu dispatches only its own. The popup's `other`
// therefore goes unanswered by the bar.
TEST_F(MenuTest, CommandsAndOpeningSubMenusClickTheirItems) {
  TMainMenu bar(form_.get());
  TPopupMenu popup(form_.get());
  int exits = 0, opened = 0;
  TMenuItem* file = Item(u"File");
  file->OnClick = [&](TPersistent*) { ++opened; };
  TMenuItem* exit = ClickCounter(u"E&xit", exits);
  file->Add(exit);
  bar.Items()->Add(file);
  TMenuItem* other = Item(u"Other");
  popup.Items()->Add(other);
  EXPECT_NE(exit->Command(), other->Command());

  EXPECT_TRUE(bar.DispatchCommand(exit->Command()));
  EXPECT_FALSE(bar.DispatchCommand(other->Command()));
  EXPECT_EQ(exits, 1);
  // A zero lParam marks a WM_COMMAND as coming from a menu. The Windows standard puts a control's
  // handle in lParam, so with 0x1234 MenuMessage leaves the message alone and no click follows.
  TMessage fromMenu{WM_COMMAND, exit->Command(), 0, 0};
  EXPECT_TRUE(bar.MenuMessage(fromMenu));
  TMessage fromControl{WM_COMMAND, exit->Command(), 0x1234, 0};
  EXPECT_FALSE(bar.MenuMessage(fromControl));
  EXPECT_EQ(exits, 2);

  // WM_INITMENUPOPUP carrying File's sub-menu clicks File once. The popup does not own that
  // handle, so DispatchPopup returns false and `opened` stays at 1.
  TMessage init{WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(file->Handle()), 0, 0};
  EXPECT_TRUE(bar.MenuMessage(init));
  EXPECT_FALSE(popup.DispatchPopup(file->Handle()));
  EXPECT_EQ(opened, 1);
}

// Returned positions count visible entries only. With `hidden` left out, "Fish && &Chips" is at 0,
// `disabled` at 1 and "&Пароль" at 2. A "&&" is a literal ampersand, so 'c' is the accelerator
// there, and matching ignores case, Cyrillic included. The disabled entry is never chosen.
TEST_F(MenuTest, MenuCharChoosesTheItemWithThatAcceleratorAmongShownItems) {
  TPopupMenu menu(form_.get());
  TMenuItem* hidden = Item(u"&Hidden");
  hidden->SetVisible(false);
  TMenuItem* disabled = Item(u"&Disabled");
  disabled->SetEnabled(false);
  for (TMenuItem* item : {hidden, Item(u"Fish && &Chips"), disabled, Item(u"&Пароль")}) menu.Items()->Add(item);
  menu.SetOwnerDraw(true);
  LRESULT result = 0;
  EXPECT_TRUE(menu.DispatchMenuChar(u'c', menu.Handle(), result));
  EXPECT_EQ(result, MAKELRESULT(0, MNC_EXECUTE));
  EXPECT_TRUE(menu.DispatchMenuChar(u'п', menu.Handle(), result));
  EXPECT_EQ(result, MAKELRESULT(2, MNC_EXECUTE));
  EXPECT_FALSE(menu.DispatchMenuChar(u'd', menu.Handle(), result));
  EXPECT_FALSE(menu.DispatchMenuChar(u'h', menu.Handle(), result));
  EXPECT_FALSE(menu.DispatchMenuChar(u'&', menu.Handle(), result));
}

// Inserting `b` at 0 moves `a` to index 1. Find ignores case, Cyrillic included, and the '&'
// marker. Adding an item twice, adding an item under its own child, indexing or inserting past the
// end, and removing a non-child all throw EMenuError.
TEST_F(MenuTest, ItemListOperations) {
  TPopupMenu menu(form_.get());
  TMenuItem* root = menu.Items();
  TMenuItem* a = Item(u"&Сохранить");
  TMenuItem* b = Item(u"Open");
  root->Add(a);
  root->Insert(0, b);
  EXPECT_EQ(root->Count(), 2);
  EXPECT_EQ(root->Items(0), b);
  EXPECT_EQ(a->MenuIndex(), 1);
  EXPECT_EQ(root->Find(u"сохранить"), a);
  EXPECT_EQ(root->Find(u"OPEN"), b);
  EXPECT_EQ(root->Find(u"Close"), nullptr);
  EXPECT_EQ(a->GetParentMenu(), &menu);
  EXPECT_THROW(root->Add(a), EMenuError);
  EXPECT_THROW(a->Add(root), EMenuError);
  EXPECT_THROW(root->Items(2), EMenuError);
  EXPECT_THROW(root->Insert(5, Item(u"x")), EMenuError);
  EXPECT_THROW(root->Remove(Item(u"stranger")), EMenuError);
  // `b` is still alive afterwards, since the test calls it, but it no longer reports a parent
  // menu.
  root->Delete(0);
  EXPECT_EQ(b->GetParentMenu(), nullptr);
  // The child adds one component and Clear frees both `a` and the child, so the count ends one
  // below `before`.
  const int before = form_->ComponentCount();
  a->Add(Item(u"child"));
  root->Clear();
  EXPECT_EQ(root->Count(), 0);
  EXPECT_EQ(form_->ComponentCount(), before - 1);  // a and the child made for it are freed
}

// The menu notices when its image component is freed and drops its pointer, so Images() does not
// dangle.
TEST_F(MenuTest, FreeingTheImageListClearsTheMenusReference) {
  TPopupMenu menu(form_.get());
  ComponentPtr<TComponent> images(new TComponent(nullptr));
  menu.SetImages(images.get());
  EXPECT_EQ(menu.Images(), images.get());
  images.reset();
  EXPECT_EQ(menu.Images(), nullptr);
}

TEST_F(MenuTest, OwnerDrawCallsGetTheItemTheMenuFontAndTheState) {
  TPopupMenu menu(form_.get());
  TMenuItem* plain = Item(u"Plain", 'P' | scCtrl);
  TMenuItem* custom = Item(u"Custom");
  TMenuItem* simple = Item(u"Simple");
  for (TMenuItem* item : {plain, custom, simple}) menu.Items()->Add(item);
  int defaultWidth = -1, defaultHeight = -1;
  // OnMeasureItem receives the default size in `width` and `height` and may overwrite them;
  // whatever it leaves goes back in the struct.
  custom->OnMeasureItem = [&](TMenuItem& sender, HDC dc, int& width, int& height) {
    EXPECT_EQ(&sender, custom);
    EXPECT_NE(dc, nullptr);
    defaultWidth = width;
    defaultHeight = height;
    width = 150;
    height = 27;
  };
  TOwnerDrawState drawnState = 0;
  HDC drawnDc = nullptr;
  custom->OnAdvancedDrawItem = [&](TMenuItem&, HDC dc, const RECT&, TOwnerDrawState state) {
    drawnDc = dc;
    drawnState = state;
  };
  int simpleSelected = -1;
  simple->OnDrawItem = [&](TMenuItem&, HDC, const RECT&, bool selected) { simpleSelected = selected; };
  menu.SetOwnerDraw(true);
  EXPECT_TRUE(Info(menu.Handle(), 0).fType & MFT_OWNERDRAW);

  // Fields in order are CtlType, CtlID, itemID, itemWidth, itemHeight and itemData; both the ID
  // and the data carry the item's command.
  MEASUREITEMSTRUCT measure{ODT_MENU, 0, custom->Command(), 0, 0, custom->Command()};
  ASSERT_TRUE(menu.DispatchMeasureItem(measure));
  EXPECT_EQ(measure.itemWidth, 150u);
  EXPECT_EQ(measure.itemHeight, 27u);
  EXPECT_GT(defaultWidth, 0);
  EXPECT_GT(defaultHeight, 0);
  MEASUREITEMSTRUCT plainMeasure{ODT_MENU, 0, plain->Command(), 0, 0, plain->Command()};
  ASSERT_TRUE(menu.DispatchMeasureItem(plainMeasure));
  EXPECT_GT(plainMeasure.itemWidth, static_cast<UINT>(defaultWidth));  // the shortcut adds its width
  // A list-box measure is not a menu's, so it returns false and the struct is left untouched.
  MEASUREITEMSTRUCT listBox{ODT_LISTBOX, 0, custom->Command(), 0, 0, custom->Command()};
  EXPECT_FALSE(menu.DispatchMeasureItem(listBox));

  // Drawing goes to a 200x40 memory bitmap, so nothing appears on screen. The old object is
  // selected back before the bitmap is deleted.
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 40);
  const HGDIOBJ old = SelectObject(memory, bitmap);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_MENU;
  draw.itemID = custom->Command();
  draw.itemAction = ODA_DRAWENTIRE;
  // Each ODS flag maps to its own od flag in the state the event receives.
  draw.itemState = ODS_SELECTED | ODS_CHECKED | ODS_NOACCEL;
  draw.hDC = memory;
  draw.rcItem = RECT{0, 0, 200, 27};
  draw.itemData = custom->Command();
  ASSERT_TRUE(menu.DispatchDrawItem(draw));
  EXPECT_EQ(drawnDc, memory);
  EXPECT_EQ(drawnState, odSelected | odChecked | odNoAccel);
  // Only itemData changes while itemID still holds custom's command, yet simple's event runs. The
  // item is found through itemData.
  draw.itemData = simple->Command();
  draw.itemState = ODS_SELECTED;
  ASSERT_TRUE(menu.DispatchDrawItem(draw));
  EXPECT_EQ(simpleSelected, 1);
  draw.itemData = plain->Command();  // the plain look, with no event to call
  // With no event set, the menu draws the item itself and still reports the message as handled.
  EXPECT_TRUE(menu.DispatchDrawItem(draw));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Keys for the open menu, posted from a timer once the menu window shows.
class MenuKeys {
 public:
  // The timer ticks every 20 ms until the menu window is visible, then stops and posts every key
  // once. PopupAt does not return until the menu closes, so the keys must come from a timer that
  // still fires inside the menu's own message loop.
  explicit MenuKeys(std::vector<UINT> keys) : timer_(nullptr) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this, keys](TPersistent*) {
      const HWND menuWindow = FindWindowW(L"#32768", nullptr);
      // Ticks that come before the menu shows do nothing and wait for the next one.
      if (!menuWindow || !IsWindowVisible(menuWindow)) return;
      timer_.SetEnabled(false);
      for (UINT key : keys) {
        // Each key goes as a down message and then an up message to the window PopupListWindow
        // returns.
        PostMessageW(PopupListWindow(), WM_KEYDOWN, key, 1);
        PostMessageW(PopupListWindow(), WM_KEYUP, key, 0xC0000001);
      }
      // Sent() lets a test tell a menu closed by these keys from one that closed for another
      // reason.
      sent_ = true;
    };
  }
  bool Sent() const { return sent_; }

 private:
  TTimer timer_;
  bool sent_ = false;
};

// Starting with nothing selected, the first Down selects First and the second selects Second;
// Return then chooses it. OnPopup must fire before the click, and both must happen before PopupAt
// returns.
TEST_F(MenuTest, PopupFiresOnPopupAndClicksTheChosenItemBeforeReturning) {
  TPopupMenu menu(form_.get());
  std::vector<std::string> events;
  int first = 0;
  menu.Items()->Add(ClickCounter(u"First", first));
  TMenuItem* second = Item(u"Second");
  second->OnClick = [&](TPersistent* sender) {
    events.push_back("click");
    EXPECT_EQ(sender, second);
  };
  menu.Items()->Add(second);
  TPersistent* popupSender = nullptr;
  menu.OnPopup = [&](TPersistent* sender) {
    popupSender = sender;
    events.push_back("popup");
  };
  ComponentPtr<TComponent> control(new TComponent(nullptr));

  // `keys` must exist before PopupAt, because PopupAt blocks until the menu closes.
  MenuKeys keys({VK_DOWN, VK_DOWN, VK_RETURN});
  menu.PopupAt(200, 200, control.get());
  EXPECT_TRUE(keys.Sent());
  EXPECT_EQ(events, (std::vector<std::string>{"popup", "click"}));
  EXPECT_EQ(popupSender, &menu);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(menu.PopupComponent(), control.get());
  // Freeing the control must clear the menu's PopupComponent, so it never points at a freed
  // component.
  control.reset();
  EXPECT_EQ(menu.PopupComponent(), nullptr);
}

TEST_F(MenuTest, EscClosesThePopupWithoutAClickAfterTheItemsWereMeasuredAndDrawn) {
  TPopupMenu menu(form_.get());
  int clicks = 0;
  std::vector<TMenuItem*> measured;
  std::vector<TMenuItem*> drawn;
  // Each item is measured once, giving three, but may be drawn more than once. The draw rect's
  // height must equal the height its measure gave: 4 for the separator and 22 for the others.
  for (const char16_t* caption : {u"Скопировать логин и пароль", u"-", u"Пополнить баланс"}) {
    TMenuItem* item = ClickCounter(caption, clicks);
    item->OnMeasureItem = [&measured](TMenuItem& sender, HDC, int& width, int& height) {
      measured.push_back(&sender);
      width = 160;
      height = sender.IsLine() ? 4 : 22;
    };
    item->OnAdvancedDrawItem = [&drawn](TMenuItem& sender, HDC, const RECT& rect, TOwnerDrawState) {
      drawn.push_back(&sender);
      EXPECT_EQ(rect.bottom - rect.top, sender.IsLine() ? 4 : 22);
    };
    menu.Items()->Add(item);
  }
  TTimer closer(nullptr);
  closer.SetInterval(20);
  // Esc is posted only once all three items have been drawn, so the counts below are complete when
  // the menu closes.
  closer.OnTimer = [&](TPersistent*) {
    if (drawn.size() < 3) return;
    closer.SetEnabled(false);
    PostMessageW(PopupListWindow(), WM_KEYDOWN, VK_ESCAPE, 1);
  };
  menu.Popup(150, 150);
  // A disabled timer shows the Esc branch ran, and not some other way of closing.
  EXPECT_FALSE(closer.Enabled());
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(measured.size(), 3u);
  EXPECT_GE(drawn.size(), 3u);
}

// A window that forwards the menu messages to its main menu, as a form does.
class BarWindow {
 public:
  // The class is registered on every construction; a repeat registration fails, but the class
  // already exists. `this` goes in as the creation parameter so Proc can find the object, and the
  // main menu's HMENU is attached to the window when it is created.
  explicit BarWindow(TMainMenu& menu) : menu_(menu) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = &BarWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"QuorvendaMenuTestBar";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, wc.lpszClassName, L"Bar", WS_OVERLAPPEDWINDOW, 50, 50, 400, 300, nullptr,
                              menu.Handle(), nullptr, this);
    menu.SetMenuWindow(window_);
  }
  // The menu's HMENU is detached from the window first, because DestroyWindow also destroys a menu
  // still attached to it.
  ~BarWindow() {
    menu_.SetMenuWindow(nullptr);
    SetMenu(window_, nullptr);  // the menu belongs to TMainMenu, not to the window
    DestroyWindow(window_);
  }
  HWND Handle() const { return window_; }

 private:
  // Messages that come before WM_NCCREATE find a zero user-data value, so `self` is null and they
  // get the default handling. The procedure is noexcept so that no exception crosses back into
  // Win32. A true from MenuMessage returns its Result.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept {
    if (message == WM_NCCREATE)
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
    auto* self = reinterpret_cast<BarWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    TMessage m{message, wParam, lParam, 0};
    if (self && self->menu_.MenuMessage(m)) return m.Result;
    return DefWindowProcW(window, message, wParam, lParam);
  }

  // This is a reference, so the menu must outlive the window.
  TMainMenu& menu_;
  HWND window_ = nullptr;
};

// The owner-drawn bar is measured only through WM_MEASUREITEM, which BarWindow forwards. Widths of
// 70 and 120 should leave the two bar entries 50 pixels apart. The measuring happens while
// messages are handled, hence PumpUntil.
TEST_F(MenuTest, AnOwnerDrawnMenuBarIsMeasuredThroughItsWindow) {
  TMainMenu menu(form_.get());
  std::vector<TMenuItem*> measured;
  TMenuItem* data = Item(u"&Меню");
  TMenuItem* help = Item(u"&Помощь");
  data->Add(Item(u"&Выход"));
  for (TMenuItem* item : {data, help}) {
    item->OnMeasureItem = [&measured, help](TMenuItem& sender, HDC, int& width, int&) {
      measured.push_back(&sender);
      width = &sender == help ? 120 : 70;
    };
    menu.Items()->Add(item);
  }
  menu.SetOwnerDraw(true);
  BarWindow window(menu);
  ShowWindow(window.Handle(), SW_SHOW);
  UpdateWindow(window.Handle());
  EXPECT_TRUE(PumpUntil([&] { return measured.size() >= 2; }));
  EXPECT_NE(std::find(measured.begin(), measured.end(), help), measured.end());
  RECT first{}, second{};
  ASSERT_TRUE(GetMenuItemRect(window.Handle(), menu.Handle(), 0, &first));
  ASSERT_TRUE(GetMenuItemRect(window.Handle(), menu.Handle(), 1, &second));
  // Windows adds the same spacing to every bar item.
  EXPECT_EQ((second.right - second.left) - (first.right - first.left), 50);

  // Even after the caption changes, the window keeps the same HMENU.
  help->SetCaption(u"&Справка");  // rebuilt and redrawn in place
  EXPECT_EQ(GetMenu(window.Handle()), menu.Handle());
}

}  // namespace
}  // namespace plat
