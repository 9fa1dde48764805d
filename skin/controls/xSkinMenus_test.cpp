// Skinned menus against the program's own skin: the hooking rules, the
// sizes of popup and bar items, an open popup menu captured from a timer,
// the menu bar and the plain menus that come back without a skin.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Application.h"
#include "platform/win/Menus.h"
#include "platform/win/Screen.h"
#include "platform/win/ShortCuts.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/demo/MenusDemo.h"
#include "skin/controls/xButton.h"
#include "skin/engine/MenuItemMetrics.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin::test {
namespace {

int TextWidthOn(HDC dc, const std::u16string& text) {
  // DT_CALCRECT only measures, in the DC's current font: Right is set to the text's width, with
  // tabs expanded on a single line.
  RECT r{0, 0, 1, 0};
  DrawTextW(dc, reinterpret_cast<LPCWSTR>(text.c_str()), static_cast<int>(text.size()), &r,
            DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | DT_NOCLIP);
  return r.right - r.left;
}

// The screen's device context.
using ScreenDc = plat::WindowDc;

// The screen's pixels inside r, as they are now.
std::unique_ptr<plat::TBitmap> CaptureScreen(const RECT& r) {
  // The bitmap takes r's size and is filled from the screen DC at r's top-left corner. It holds
  // whatever the screen shows there, including overlapping windows.
  std::unique_ptr<plat::TBitmap> shot = NewBitmap24(r.right - r.left, r.bottom - r.top);
  const ScreenDc screen(nullptr);
  BitBlt(shot->Canvas().Handle(), 0, 0, shot->Width(), shot->Height(), screen.get(), r.left, r.top, SRCCOPY);
  return shot;
}

// The three low bytes are compared one by one, and the high byte is ignored. For 0x102030 against
// 0x112233 the differences are 1, 2 and 3, which are within a tolerance of 8.
bool Near(plat::TColor a, plat::TColor b, int tolerance) {
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    if (std::abs(ca - cb) > tolerance) return false;
  }
  return true;
}

class SkinnedMenusTest : public OwnSkinTest {
 protected:
  TxSkinableMenus& Menus() { return manager->Menus(); }

  // Each item is owned by the form and appended at the end of parent's items.
  plat::TMenuItem* Add(plat::TMenuItem* parent, const char16_t* caption, plat::TShortCut shortCut = plat::scNone) {
    auto* item = new plat::TMenuItem(form.get());
    item->SetCaption(std::u16string_view(caption));
    item->SetShortCut(shortCut);
    parent->Add(item);
    return item;
  }

  // The tests index these seven items by position: 0 is the caption item, 1 Open with Ctrl+O, 2
  // Save, 3 the divider, 4 the disabled item, 5 the checked item and 6 Exit.
  plat::TPopupMenu* NewPopup() {
    auto* menu = new plat::TPopupMenu(form.get());
    plat::TMenuItem* root = menu->Items();
    Add(root, u"-Tools-");
    Add(root, u"&Open", plat::ShortCut('O', plat::ssCtrl));
    Add(root, u"Save");
    Add(root, u"-");
    plat::TMenuItem* off = Add(root, u"Disabled");
    off->SetEnabled(false);
    plat::TMenuItem* checked = Add(root, u"Checked");
    checked->SetChecked(true);
    Add(root, u"Exit");
    return menu;
  }
};

TEST_F(SkinnedMenusTest, PopupRuleKeepsForeignHandlersAndMenuAnimation) {
  plat::TPopupMenu* menu = NewPopup();
  plat::TMenuItem* own = menu->Items()->Items(1);
  plat::TMenuItem* plain = menu->Items()->Items(2);
  int ownMeasured = 0;
  own->OnMeasureItem = [&](plat::TMenuItem&, HDC, int&, int&) { ++ownMeasured; };
  menu->SetMenuAnimation(plat::maNone);

  // When the popup is hooked, an item that has its own OnMeasureItem keeps it and gains the
  // skinned painter. An item with no handlers gets both.
  Menus().HookPopupMenu(*menu, true);
  EXPECT_TRUE(menu->OwnerDraw());
  EXPECT_TRUE(menu->MenuAnimation() & plat::maNone);
  EXPECT_TRUE(own->OnAdvancedDrawItem) << "the skinned painter joins the item's own measurer";
  EXPECT_TRUE(plain->OnAdvancedDrawItem && plain->OnMeasureItem);
  int w = 0;
  int h = 0;
  own->OnMeasureItem(*own, nullptr, w, h);
  EXPECT_EQ(ownMeasured, 1) << "the item's own measurer stays";

  // Unhooking takes maNone out of MenuAnimation even though it had been set before hooking. It
  // also removes only the handlers that hooking had added.
  Menus().HookPopupMenu(*menu, false);
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(menu->MenuAnimation() & plat::maNone) << "taken out even though the application had set it";
  EXPECT_FALSE(own->OnAdvancedDrawItem);
  ASSERT_TRUE(own->OnMeasureItem);
  own->OnMeasureItem(*own, nullptr, w, h);
  EXPECT_EQ(ownMeasured, 2);
  EXPECT_FALSE(plain->OnAdvancedDrawItem || plain->OnMeasureItem);
}

TEST_F(SkinnedMenusTest, BarRuleReplacesHandlersAndNeedsSkinnedPopups) {
  auto* menu = new plat::TMainMenu(form.get());
  plat::TMenuItem* file = Add(menu->Items(), u"&File");
  plat::TMenuItem* open = Add(file, u"Open");
  bool foreignPainted = false;
  file->OnAdvancedDrawItem = [&](plat::TMenuItem&, HDC, const RECT&, plat::TOwnerDrawState) { foreignPainted = true; };

  manager->SetSkinnedPopups(false);
  // While popups are not skinned, HookMainMenu leaves owner draw off. HookItem turns owner draw on
  // but adds no handlers.
  Menus().HookMainMenu(*menu, true);
  EXPECT_FALSE(menu->OwnerDraw()) << "nothing changes while popups are not skinned";
  Menus().HookItem(*open, true);
  EXPECT_TRUE(menu->OwnerDraw());
  EXPECT_FALSE(open->OnAdvancedDrawItem) << "no handler without skinned popups";
  EXPECT_TRUE(TxSkinableMenus::IsMainMenuTopItem(*file));
  EXPECT_FALSE(TxSkinableMenus::IsMainMenuTopItem(*open));

  manager->SetSkinnedPopups(true);
  Menus().HookMainMenu(*menu, true);
  Menus().HookSubItems(*file, true);
  ASSERT_TRUE(file->OnAdvancedDrawItem);
  RECT r{0, 0, 40, 18};
  const ScreenDc screen(nullptr);
  // The bar painter is called with the screen DC and a 40×18 rectangle. The item's own painter
  // must not run.
  file->OnAdvancedDrawItem(*file, screen.get(), r, 0);
  EXPECT_FALSE(foreignPainted) << "the bar painter took the item's own painter's place";
  EXPECT_TRUE(open->OnAdvancedDrawItem && open->OnMeasureItem);

  Menus().HookMainMenu(*menu, false);
  Menus().HookSubItems(*file, false);
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(file->OnAdvancedDrawItem || file->OnMeasureItem);
  EXPECT_FALSE(open->OnAdvancedDrawItem || open->OnMeasureItem);
}

TEST_F(SkinnedMenusTest, PopupItemsAreMeasuredFromTheMenuFont) {
  plat::TPopupMenu* menu = NewPopup();
  Menus().HookPopupMenu(*menu, true);
  const ScreenDc screen(nullptr);
  const HDC dc = screen.get();
  // The menu font is selected into the screen DC for measuring, and the old font is put back
  // before the case table.
  const HGDIOBJ old = SelectObject(dc, plat::Screen().MenuFont().Handle());
  SIZE w{};
  GetTextExtentPoint32W(dc, L"W", 1, &w);
  const std::string shortCut = plat::ShortCutToText(plat::ShortCut('O', plat::ssCtrl));
  const int openText = TextWidthOn(dc, u"&Open" + std::u16string(shortCut.begin(), shortCut.end()));
  const int captionText = TextWidthOn(dc, u"--Tools--");
  SelectObject(dc, old);
  const int line = MenuLineHeight(w.cy);

  struct Case {
    int index;
    int width;
    int height;
  } cases[] = {
      {0, 2 * 16 + captionText + 6 + 6, line + 4},        // a caption item: "-" + caption + "-"
      {1, 2 * 16 + openText + 6 + 6, std::max(line, 16) + 4},  // caption and shortcut run together
      {3, 2 * 16 + 0 + 6 + 6, 2},                         // a divider
  };
  for (const Case& c : cases) {
    plat::TMenuItem& item = *menu->Items()->Items(c.index);
    int width = 0;
    int height = 0;
    Menus().MeasurePopupItem(item, dc, width, height);
    EXPECT_EQ(width, c.width) << c.index;
    EXPECT_EQ(height, c.height) << c.index;
  }

  // The extra line widens the first column only, and never the skin
  // selection menu, whose menu is not even asked.
  manager->MenuSupport().UseExtraLine = true;
  int asked = 0;
  manager->OnGetMenuExtraLineData = [&](plat::TMenuItem*, std::string&, std::u16string&,
                                        std::unique_ptr<plat::TBitmap>&, bool&) { ++asked; };
  int width = 0;
  int height = 0;
  plat::TMenuItem& save = *menu->Items()->Items(2);
  Menus().MeasurePopupItem(save, dc, width, height);
  const int plainWidth = 2 * 16 + TextWidthOn(dc, u"Save") + 12;
  EXPECT_GE(asked, 1);
  // Naming item 0 "SkinSelectItem" turns this into the skin selection menu: the handler is not
  // called, and the width is 32 smaller.
  menu->Items()->Items(0)->SetName("SkinSelectItem");
  asked = 0;
  int selectWidth = 0;
  Menus().MeasurePopupItem(save, dc, selectWidth, height);
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(width - selectWidth, 32);
  // A break moves Save into a later column, which is measured without the extra line even with the
  // name cleared.
  save.SetBreak(plat::TMenuBreak::mbBreak);
  menu->Items()->Items(0)->SetName("");
  int laterWidth = 0;
  Menus().MeasurePopupItem(save, dc, laterWidth, height);
  EXPECT_EQ(laterWidth, selectWidth) << "a later column carries no extra line";
  (void)plainWidth;
  // The handler is cleared so that no later test calls a lambda that captured this test's locals.
  manager->OnGetMenuExtraLineData = nullptr;
}

TEST_F(SkinnedMenusTest, BarItemsMeasureTheirCaptionWithoutAmpersandsAndTheirImage) {
  auto* menu = new plat::TMainMenu(form.get());
  plat::TMenuItem* file = Add(menu->Items(), u"&File");
  const ScreenDc screen(nullptr);
  int width = 0;
  int height = 0;
  // The bar item's width is the extent of "File" with the ampersand removed, in the menu font; its
  // height is SM_CYMENU minus 1.
  Menus().MeasureBarItem(*file, screen.get(), width, height);
  const HGDIOBJ old = SelectObject(screen.get(), plat::Screen().MenuFont().Handle());
  SIZE file4{};
  GetTextExtentPoint32W(screen.get(), L"File", 4, &file4);
  SelectObject(screen.get(), old);
  EXPECT_EQ(width, file4.cx);
  EXPECT_EQ(height, GetSystemMetrics(SM_CYMENU) - 1);

  auto* images = new plat::TImageList(form.get());
  images->SetWidth(16);
  images->SetHeight(16);
  menu->SetImages(images);
  file->SetImageIndex(0);
  int withImage = 0;
  Menus().MeasureBarItem(*file, screen.get(), withImage, height);
  // Adding a 16-pixel image widens the bar item by 22.
  EXPECT_EQ(withImage - width, 22);
}

TEST_F(SkinnedMenusTest, SkinBorderWidthFollowsTheSkinsMenuFrame) {
  const int mask = manager->MaskIndexOfExact("MAINMENU", "BORDERSMASK");
  ASSERT_GE(mask, 0);
  const int stored = manager->Tables().Masks[mask].BorderWidth;
  // The expected value is the mask's border width when it is positive, and 3 otherwise.
  EXPECT_EQ(Menus().SkinBorderWidth(), stored > 0 ? stored : 3);
  manager->Tables().Masks[mask].BorderWidth = 0;
  // With the mask's width zeroed and -1 set, the expected width is 3.
  Menus().SetSkinBorderWidth(-1);
  EXPECT_EQ(Menus().SkinBorderWidth(), 3);
  // The stored width is put back, so later tests see the skin unchanged.
  manager->Tables().Masks[mask].BorderWidth = static_cast<int16_t>(stored);
}

// What the timer saw of the open popup menu.
struct OpenMenuShot {
  HWND window = nullptr;
  RECT bounds{};
  bool subclassed = false;
  bool regionSet = false;
  bool originInRegion = false;
  size_t holes = 0;
  int cachedBackgrounds = 0;
  TzMenuBgData entry;
  std::unique_ptr<plat::TBitmap> screen;
  std::unique_ptr<plat::TBitmap> background;  // a copy of the cached one
  TxSkinableMenus* menus = nullptr;
};
// The timer callback has no context argument, so it finds its record through this pointer. The
// pointer is set before the menu opens and cleared after it closes.
OpenMenuShot* currentShot = nullptr;

void CALLBACK CaptureOpenMenu(HWND, UINT, UINT_PTR id, DWORD) {
  // The timer is killed first, so it fires once.
  KillTimer(nullptr, id);
  OpenMenuShot& shot = *currentShot;
  // #32768 is the window class of the system's popup menus.
  shot.window = FindWindowW(L"#32768", nullptr);
  if (shot.window && IsWindowVisible(shot.window)) {
    GetWindowRect(shot.window, &shot.bounds);
    shot.subclassed = GetWindowLongPtrW(shot.window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(PopupMenuWndProc);
    shot.cachedBackgrounds = MenuBgCacheCount();
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    shot.regionSet = GetWindowRgn(shot.window, region) != ERROR;
    shot.originInRegion = PtInRegion(region, 0, 0) != 0;
    DeleteObject(region);
    shot.holes = shot.menus->RegionHoles().size();
    // The background is copied because closing the menu empties the cache.
    if (shot.menus->GetPopupBg(nullptr, 0, shot.entry, shot.window, 0) && shot.entry.Bitmap) {
      shot.background = NewBitmap24(shot.entry.Bitmap->Width(), shot.entry.Bitmap->Height());
      BitBlt(shot.background->Canvas().Handle(), 0, 0, shot.background->Width(), shot.background->Height(),
             shot.entry.Bitmap->Canvas().Handle(), 0, 0, SRCCOPY);
    }
    shot.screen = CaptureScreen(shot.bounds);
  }
  // EndMenu closes the menu, so the test's Popup or Click call returns.
  EndMenu();
}

TEST_F(SkinnedMenusTest, ShownPopupTakesItsFaceAndFrameFromTheCurrentLook) {
  plat::TPopupMenu* menu = NewPopup();
  Menus().HookPopupMenu(*menu, true);
  OpenMenuShot shot;
  shot.menus = &Menus();
  currentShot = &shot;
  // A thread timer with no window is still delivered while the menu's modal loop runs. Popup does
  // not return until the callback calls EndMenu.
  SetTimer(nullptr, 0, 700, CaptureOpenMenu);
  menu->Popup(200, 200);
  currentShot = nullptr;
  Pump();

  ASSERT_TRUE(shot.window) << "no popup menu window was open when the timer fired";
  ASSERT_TRUE(shot.screen);
  shot.screen->SaveToFile("skinned_popup_menu.bmp");
  EXPECT_TRUE(shot.subclassed) << "the menu window keeps the skinned window procedure";
  EXPECT_EQ(shot.cachedBackgrounds, 1);
  ASSERT_TRUE(shot.background) << "no background was made for the menu window";
  const int width = shot.bounds.right - shot.bounds.left;
  const int height = shot.bounds.bottom - shot.bounds.top;
  EXPECT_EQ(shot.background->Width(), width);
  EXPECT_EQ(shot.background->Height(), height);
  EXPECT_EQ(MenuBgCacheCount(), 0) << "closing the menu empties the cache";
  EXPECT_TRUE(shot.regionSet) << "the menu window has the region of the skin's frame";
  EXPECT_EQ(shot.holes, 0u) << "the own skin's menu frame has square corners";
  EXPECT_TRUE(shot.originInRegion) << "without holes no pixel is cut out";

  // The frame beside an item comes straight from the background.
  const int midY = height / 2;
  // At mid height, columns 1 and width - 2 fall on the frame, so the screen must match the
  // background there.
  EXPECT_EQ(shot.screen->Canvas().Pixels(1, midY), shot.background->Canvas().Pixels(1, midY));
  EXPECT_EQ(shot.screen->Canvas().Pixels(width - 2, midY), shot.background->Canvas().Pixels(width - 2, midY));
  // A plain item shows the face of the skin's menu items, not the
  // system's menu colour; the checked item carries the skin's check glyph.
  const TxGeneralData& face = manager->Tables().Sections.at(manager->SectionIndexOf("MENUITEM"));
  // This pixel, 8 rows above the bottom, lies in the last item, Exit.
  const plat::TColor exitItem = shot.screen->Canvas().Pixels(6, height - 8);
  EXPECT_TRUE(Near(exitItem, face.Color, 8)) << std::hex << exitItem << " vs " << face.Color;
  EXPECT_NE(exitItem, static_cast<plat::TColor>(GetSysColor(COLOR_MENU)));
  // The checked item, index 5, sits in the lower half. The test counts pixels in its left strip
  // that are more than 24 away from the face colour.
  int glyphPixels = 0;
  for (int y = height / 2; y < height - 4; ++y)
    for (int x = 3; x < 24; ++x)
      if (!Near(shot.screen->Canvas().Pixels(x, y), face.Color, 24)) ++glyphPixels;
  EXPECT_GT(glyphPixels, 20) << "no check glyph in the lower half of the menu";
}

TEST_F(SkinnedMenusTest, WithoutAWindowTheItemsPaintOnAMeasuredBackgroundAndAskOnce) {
  plat::TPopupMenu* menu = NewPopup();
  Menus().HookPopupMenu(*menu, true);
  const HWND application = plat::Application().Handle();
  ASSERT_TRUE(application);
  Pump();
  std::unique_ptr<plat::TBitmap> target = NewBitmap24(200, 200);
  const HDC dc = target->Canvas().Handle();
  // A memory bitmap's DC has no window, so the background must be built from measured sizes.
  ASSERT_EQ(WindowFromDC(dc), nullptr);
  int top = 0;
  for (int i = 1; i < 3; ++i) {
    plat::TMenuItem& item = *menu->Items()->Items(i);
    const RECT r{0, top, 150, top + 20};
    Menus().DrawPopupItem(item, dc, r, 0);
    top += 20;
  }
  TzMenuBgData entry;
  ASSERT_TRUE(Menus().GetPopupBg(menu->Items()->Items(1), 0, entry, nullptr, 0));
  plat::TCanvas measuring;
  measuring.SetHandle(dc);
  // The background is the popup's measured size plus twice the border on each axis.
  EXPECT_EQ(entry.Bitmap->Width(), Menus().PopupWidth(measuring, *menu->Items()->Items(1)) + 2 * Menus().BorderWidth);
  EXPECT_EQ(entry.Bitmap->Height(), Menus().PopupHeight(measuring, *menu->Items()->Items(1)) + 2 * Menus().BorderWidth);
  // The measuring canvas is detached from the bitmap's DC before it goes out of scope.
  measuring.SetHandle(nullptr);
  int posted = 0;
  MSG message;
  while (PeekMessageW(&message, application, CM_SKINMENUPOPUP, CM_SKINMENUWINDOW, PM_REMOVE)) ++posted;
  EXPECT_EQ(posted, 1) << "one request however many items were painted";
  // The cache is emptied so that later tests start without a background.
  ClearMenuBgCache();
}

TEST_F(SkinnedMenusTest, ARequestForAFreedItemIsDropped) {
  auto* menu = new plat::TPopupMenu(&plat::Application());
  auto* item = new plat::TMenuItem(&plat::Application());
  menu->Items()->Add(item);
  // An item that nothing owns has to be freed by hand, and after that it must no longer count as
  // live.
  auto* loose = new plat::TMenuItem(nullptr);  // in the menu, owned by nothing
  menu->Items()->Add(loose);
  EXPECT_TRUE(Menus().IsLiveMenuItem(item));
  EXPECT_TRUE(Menus().IsLiveMenuItem(loose));
  const plat::TMenuItem* gone = loose;
  plat::FreeComponent(loose);
  EXPECT_FALSE(Menus().IsLiveMenuItem(gone));
  // The request for it comes through the application's queue and is dropped.
  PostMessageW(plat::Application().Handle(), CM_SKINMENUPOPUP, 0, reinterpret_cast<LPARAM>(gone));
  Pump();
  // The request for the freed item builds no background.
  EXPECT_EQ(MenuBgCacheCount(), 0);
  plat::FreeComponent(item);
  plat::FreeComponent(menu);
}

TEST_F(SkinnedMenusTest, MenuBarIsPaintedFromTheSkin) {
  auto* menu = new plat::TMainMenu(form.get());
  plat::TMenuItem* file = Add(menu->Items(), u"&File");
  Add(file, u"Open");
  Add(menu->Items(), u"&View");
  form->SetMenu(menu);
  Menus().HookMainMenu(*menu, true);
  DrawMenuBar(form->Handle());
  // The pause gives the bar time to paint before its item is captured.
  plat::pump::PumpFor(200);

  RECT item{};
  // Index 1 is the View item; the pixel just inside its top-left corner must show the MENULINE
  // colour.
  ASSERT_TRUE(GetMenuItemRect(form->Handle(), menu->Handle(), 1, &item));
  std::unique_ptr<plat::TBitmap> bar = CaptureScreen(item);
  bar->SaveToFile("skinned_menu_bar.bmp");
  const TxGeneralData& line = manager->Tables().Sections.at(manager->SectionIndexOf("MENULINE"));
  EXPECT_TRUE(Near(bar->Canvas().Pixels(1, 1), line.Color, 8))
      << std::hex << bar->Canvas().Pixels(1, 1) << " vs " << line.Color;
  // The menu is taken off the form before the form is freed.
  form->SetMenu(nullptr);
}

TEST_F(SkinnedMenusTest, RemovingTheSkinGivesThePlainMenusBack) {
  // A menu of the application's own components is hooked with the skin.
  auto* menu = new plat::TPopupMenu(&plat::Application());
  auto* item = new plat::TMenuItem(&plat::Application());
  item->SetCaption(std::u16string_view(u"Item"));
  menu->Items()->Add(item);
  // After SetActive(false), UpdateActive switches the menus on again and hooks the application's
  // own menus.
  Menus().SetActive(false);
  Menus().UpdateActive();
  EXPECT_TRUE(Menus().Active());
  EXPECT_TRUE(menu->OwnerDraw());
  EXPECT_TRUE(item->OnAdvancedDrawItem && item->OnMeasureItem);

  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  EXPECT_FALSE(Menus().Active());
  EXPECT_FALSE(menu->OwnerDraw());
  EXPECT_FALSE(item->OnAdvancedDrawItem || item->OnMeasureItem);
  // The item is freed before its menu.
  plat::FreeComponent(item);  // leaves its menu first
  plat::FreeComponent(menu);
}

TEST_F(SkinnedMenusTest, TheDemoButtonOpensASkinnedMenu) {
  demo::BuildMenusDemo(form.get(), form.get());
  Pump();
  TxButton* button = nullptr;
  plat::TPopupMenu* menu = nullptr;
  // The first button and the first popup menu among the form's components are the ones the demo
  // built.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    if (!button) button = dynamic_cast<TxButton*>(form->Components(i));
    if (!menu) menu = dynamic_cast<plat::TPopupMenu*>(form->Components(i));
  }
  ASSERT_TRUE(button && menu);
  EXPECT_TRUE(menu->OwnerDraw());
  ExpectEveryControlPainted();

  OpenMenuShot shot;
  shot.menus = &Menus();
  currentShot = &shot;
  SetTimer(nullptr, 0, 700, CaptureOpenMenu);
  button->Click();
  currentShot = nullptr;
  ASSERT_TRUE(shot.window && shot.screen);
  EXPECT_TRUE(shot.subclassed);
  shot.screen->SaveToFile("menus_demo_popup.bmp");
  const plat::TPoint below = button->ClientToScreen({0, button->Height()});
  // The popup opens at the button's bottom-left corner, in screen coordinates.
  EXPECT_EQ(shot.bounds.left, below.X);
  EXPECT_EQ(shot.bounds.top, below.Y);
}

}  // namespace
}  // namespace skin::test
