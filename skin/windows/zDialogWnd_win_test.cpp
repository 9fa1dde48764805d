// The dialog wrapper on real "#32770" dialogs in the program's own skin: the
// frame kinds and glyph sets, the title and client drawn from the skin,
// the caption cut to fit, the title bar's hit tests and clicks, the window
// menu, the region and giving the window back exactly.
#include "skin/windows/zDialogWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/gdi/ScreenShot_test.h"
#include "platform/win/TestSupport_win.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/WrapperTestWindow_test.h"
#include "skin/windows/zSystemMenu.h"

namespace skin::test {
namespace {

// Filled by RecordingDialogProc and read by the tests. It is global because a dialog procedure
// gets no context pointer. TearDown clears it, and tests that open several dialogs clear it
// between cases.
std::vector<UINT> sysCommands;  // WM_SYSCOMMAND codes the dialogs received

// Every test dialog uses this procedure. It returns TRUE for WM_SYSCOMMAND, so default processing
// never acts on it: a close, move or maximize command is only recorded, and the window keeps its
// size and stays open. TRUE for WM_INITDIALOG lets the system set the default focus; FALSE for
// anything else leaves the message to default dialog handling.
INT_PTR CALLBACK RecordingDialogProc(HWND, UINT msg, WPARAM wParam, LPARAM) {
  if (msg == WM_SYSCOMMAND) {
    // The system uses the low four bits of a system command's wParam itself, so masking with
    // 0xFFF0 leaves the plain SC_ code the tests compare against.
    sysCommands.push_back(static_cast<UINT>(wParam & 0xFFF0));
    return TRUE;  // recorded only: the dialog stays as it is
  }
  return msg == WM_INITDIALOG ? TRUE : FALSE;
}

// An in-memory dialog template without items; sizes in dialog units.
std::vector<DWORD> DialogTemplate(DWORD style, DWORD exStyle, const std::u16string& title, short cx, short cy) {
  // The header is laid out as WORDs, and the menu, class and title arrays follow it. A single zero
  // word means no menu for the first array and the predefined dialog class for the second. With no
  // DS_SETFONT there is no font part, so the title's terminator ends the template.
  std::vector<WORD> words(sizeof(DLGTEMPLATE) / sizeof(WORD), 0);
  auto* head = reinterpret_cast<DLGTEMPLATE*>(words.data());
  head->style = style;
  head->dwExtendedStyle = exStyle;
  head->cdit = 0;
  head->x = 10;
  head->y = 10;
  head->cx = cx;
  head->cy = cy;
  words.push_back(0);  // no menu
  words.push_back(0);  // the dialog class
  for (char16_t c : title) words.push_back(static_cast<WORD>(c));
  words.push_back(0);
  // Templates must be DWORD aligned, so the words are copied into DWORDs, rounding up. For
  // "Вопрос" that is 9 header words + 2 + 6 letters + 1 terminator = 18 words, giving 9 DWORDs.
  std::vector<DWORD> aligned((words.size() + 1) / 2, 0);
  memcpy(aligned.data(), words.data(), words.size() * sizeof(WORD));
  return aligned;
}

// Three style sets the tests share. The message box style has a modal frame and no sizing,
// minimize or maximize. The sizable style has every box. The caption-less popup has only a thick
// frame.
constexpr DWORD kMessageBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr DWORD kSizableStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr DWORD kCaptionlessStyle = WS_POPUP | WS_THICKFRAME;

// Coordinates are relative to the outer top-left of the whole window, frame included. These are
// the same coordinates as the wrapper's cache bitmap, whose width equals the window's, so screen
// and cache pixels can be compared directly.
COLORREF WindowPixel(HWND wnd, int x, int y) {
  HDC dc = GetWindowDC(wnd);
  const COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(wnd, dc);
  return c;
}

// Non-client messages carry screen coordinates, so a window-relative point is offset by the
// window's screen origin and packed x low, y high.
LPARAM ScreenPoint(HWND wnd, int x, int y) {
  RECT window{};
  GetWindowRect(wnd, &window);
  return MAKELPARAM(window.left + x, window.top + y);
}

// Integer midpoint; for example, Left 10 and Right 31 give X 20.
plat::TPoint Centre(const plat::TRect& r) { return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2}; }

class DialogWndTest : public OwnSkinTest {
 protected:
  // The wrapper is reset first so it gives the window back while the window still exists. IsWindow
  // then skips dialogs a test already destroyed.
  void TearDown() override {
    wrapper.reset();
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
    sysCommands.clear();
    OwnSkinTest::TearDown();
  }

  // Makes the dialog hidden, wraps it as the dialog provider does, then
  // shows it.
  void Open(DWORD style, DWORD exStyle = 0, const std::u16string& title = u"Вопрос", short cx = 200, short cy = 90) {
    const std::vector<DWORD> tmpl = DialogTemplate(style, exStyle, title, cx, cy);
    // The fixture's form owns the dialog. The template has no WS_VISIBLE, so the dialog is created
    // hidden and can be wrapped before it ever paints.
    dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()),
                                        form->Handle(), RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    wrapper = TzMainWnd::Wrap<TzDialogWnd>(dialog, nullptr, manager.get(), "DIALOG", false);
    // Child wrapping is replaced by a counter, so tests see when it runs without wrapping anything
    // real; the template has no children anyway.
    wrapper->WrapChildren = [this](HWND) {
      ++childWraps;
      return true;
    };
    // InitFromWindow runs before ShowWindow so the first paint already uses the skin. The forced
    // frame and client redraw, followed by the pump, leave the dialog fully painted when Open
    // returns.
    wrapper->InitFromWindow();
    ShowWindow(dialog, SW_SHOW);
    SetForegroundWindow(dialog);
    RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Pump();
  }

  // This is a real WM_NCHITTEST through the wrapped window procedure. Besides returning a hit
  // code, it updates the wrapper's HotButton and the button states.
  LRESULT HitTest(int x, int y) { return SendMessageW(dialog, WM_NCHITTEST, 0, ScreenPoint(dialog, x, y)); }
  void Repaint() {
    RedrawWindow(dialog, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    Pump();
  }

  HWND dialog = nullptr;
  std::unique_ptr<TzDialogWnd> wrapper;
  int childWraps = 0;
};

// The image index of a named mask in the GLOBALINFO section; glyph indexes are checked against
// these.
int Mask(TxSkinManager& manager, const char* name) {
  return manager.MaskIndexOf(manager.SectionIndexOf("GLOBALINFO"), "GLOBALINFO", name);
}

// Each case opens and destroys its own dialog, resetting the wrapper before DestroyWindow just as
// TearDown does. Only the sizable style gets the big glyph set.
TEST_F(DialogWndTest, FrameKindAndGlyphSetFollowTheStyles) {
  struct Case {
    const char* what;
    DWORD style;
    DialogFrameKind kind;
    bool big;
    const char* close;
    const char* minimize;
  } cases[] = {
      {"message box", kMessageBoxStyle, DialogFrameKind::Modal, false, "SICONCLOSE", "SICONMIN"},
      {"sizable", kSizableStyle, DialogFrameKind::Sizing, true, "BICONCLOSE", "BICONMIN"},
      {"caption-less popup", kCaptionlessStyle, DialogFrameKind::None, false, "SICONCLOSE", "SICONMIN"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.style);
    EXPECT_EQ(wrapper->FrameKind, c.kind);
    EXPECT_EQ(wrapper->Style & c.style, c.style);
    EXPECT_EQ(wrapper->Buttons.Close.BigGlyph, c.big);
    EXPECT_EQ(wrapper->Buttons.Close.ImageIndex, Mask(*manager, c.close));
    EXPECT_EQ(wrapper->Buttons.Min.ImageIndex, Mask(*manager, c.minimize));
    EXPECT_GE(wrapper->Buttons.Close.ImageIndex, 0);
    // The bit is removed so the system's own caption buttons don't appear over the ones the
    // wrapper paints.
    EXPECT_EQ(GetWindowLongPtrW(dialog, GWL_STYLE) & WS_SYSMENU, 0) << "the wrapper draws the system buttons";
    wrapper.reset();
    DestroyWindow(dialog);
  }
}

// The cache must be built and valid once the dialog is shown. The window's pixels are then checked
// against it for the title, the client and the borders.
TEST_F(DialogWndTest, TitleComesFromTheTitleSectionAndClientFromTheDialogSection) {
  Open(kMessageBoxStyle);
  const TxCommonData& data = *wrapper->SkinData;
  ASSERT_NE(data.CacheBmp, nullptr);
  EXPECT_FALSE(data.CacheInvalid);
  EXPECT_FALSE(data.PaintDeferred);
  RECT window{};
  GetWindowRect(dialog, &window);
  EXPECT_EQ(data.CacheBmp->Width(), window.right - window.left);
  // Vertical middle of the caption: the frame height plus half the caption height.
  const int titleY = wrapper->FrameHeight() + wrapper->CaptionHeight() / 2;
  const int midX = (window.right - window.left) / 2;
  const COLORREF title = WindowPixel(dialog, midX, titleY);
  // The active title of the steel blue skin: blue above red and green.
  EXPECT_GT(GetBValue(title), GetRValue(title) + 20);
  // The title pixel on screen equals the cache pixel at the same coordinates, so the title is
  // copied from the cache.
  EXPECT_EQ(title, CachePixel(data, midX, titleY));
  // The client shows the dialog section's face, copied from the cache.
  RECT client{};
  GetClientRect(dialog, &client);
  HDC dc = GetDC(dialog);
  const COLORREF inside = GetPixel(dc, client.right / 2, client.bottom / 2);
  ReleaseDC(dialog, dc);
  const TxGeneralData* section = data.SectionData();
  ASSERT_NE(section, nullptr);
  EXPECT_EQ(inside, static_cast<COLORREF>(section->HotColor));
  EXPECT_NE(inside, title);
  // A client point maps into the cache, which is window-sized, by adding the side width and top
  // height to its client coordinates.
  EXPECT_EQ(inside, CachePixel(data, wrapper->SideWidth() + client.right / 2, wrapper->TopHeight() + client.bottom / 2));
  // The borders on the window are the cache's.
  const int bottom = window.bottom - window.top - 1;
  EXPECT_EQ(WindowPixel(dialog, 0, bottom / 2), CachePixel(data, 0, bottom / 2));
  EXPECT_EQ(WindowPixel(dialog, midX, bottom), CachePixel(data, midX, bottom));
  EXPECT_GE(childWraps, 1) << "the first background paint wraps the child windows";
  EXPECT_TRUE(wrapper->ChildrenWrapped);
  plat::test::SaveScreenshot(dialog, "dialog_wrapper_message_box.bmp");
}

// States seen in these tests are 0 normal, 1 hot and 2 pressed. All three buttons must be normal
// and actually painted.
TEST_F(DialogWndTest, SizableDialogShowsAllBigButtons) {
  Open(kSizableStyle, 0, u"Размер");
  const TxCommonData& data = *wrapper->SkinData;
  for (const TxCaptionButton* b : {&wrapper->Buttons.Close, &wrapper->Buttons.Max, &wrapper->Buttons.Min}) {
    ASSERT_EQ(b->State, 0);
    // The glyph shows: some pixel of its rectangle differs from the title
    // as it was under the buttons before they were drawn.
    plat::TBitmap& under = *wrapper->ButtonsBg;
    // ButtonsBg may be wider than the cache. Adding the width difference aligns the two at their
    // right edges, where the buttons sit: if it is 20 pixels wider, window column 300 is read from
    // column 320.
    const int shift = under.Width() - data.CacheBmp->Width();
    bool glyph = false;
    // The scan stops at the first differing pixel, so one changed pixel is enough to show the
    // glyph.
    for (int y = b->Rect.Top; y < b->Rect.Bottom && !glyph; ++y)
      for (int x = b->Rect.Left; x < b->Rect.Right && !glyph; ++x)
        glyph = WindowPixel(dialog, x, y) != static_cast<COLORREF>(under.Canvas().Pixels(x + shift, y));
    EXPECT_TRUE(glyph) << b->Rect.Left;
  }
  // Buttons are laid out from the right: close, then maximize, then minimize.
  EXPECT_LT(wrapper->Buttons.Max.Rect.Right, wrapper->Buttons.Close.Rect.Right);
  EXPECT_LT(wrapper->Buttons.Min.Rect.Right, wrapper->Buttons.Max.Rect.Right);
  plat::test::SaveScreenshot(dialog, "dialog_wrapper_sizable.bmp");
}

// A cut caption must be shorter than the title and end in "...". Its other characters must be the
// title's start: "Очень дл..." would keep 8 letters.
TEST_F(DialogWndTest, CaptionIsCutWithAnEllipsisWhenItDoesNotFit) {
  struct Case {
    std::u16string title;
    short width;
    bool cut;
  } cases[] = {
      {u"Коротко", 200, false},
      {u"Очень длинный заголовок окна, который не помещается в узкую строку", 110, true},
  };
  for (const Case& c : cases) {
    // Widths are in dialog units; 110 is too narrow for the long title, while 200 fits the short
    // one.
    Open(kMessageBoxStyle, 0, c.title, c.width);
    ASSERT_FALSE(wrapper->DrawnCaption.empty());
    if (c.cut) {
      EXPECT_LT(wrapper->DrawnCaption.size(), c.title.size());
      EXPECT_EQ(wrapper->DrawnCaption.substr(wrapper->DrawnCaption.size() - 3), u"...");
      EXPECT_EQ(c.title.compare(0, wrapper->DrawnCaption.size() - 3, wrapper->DrawnCaption, 0,
                                wrapper->DrawnCaption.size() - 3),
                0);
    } else {
      EXPECT_EQ(wrapper->DrawnCaption, c.title);
    }
    wrapper.reset();
    DestroyWindow(dialog);
  }
}

// Only caption buttons and the window menu icon become hot. The plain caption and the client leave
// HotButton at 0.
TEST_F(DialogWndTest, HitTestsThroughRealMessages) {
  Open(kSizableStyle);
  const DialogButtons& b = wrapper->Buttons;
  const int titleY = Centre(b.Close.Rect).Y;
  RECT client{};
  GetClientRect(dialog, &client);
  struct Case {
    const char* what;
    plat::TPoint at;
    LRESULT code;
    int hot;
  } cases[] = {
      {"close", Centre(b.Close.Rect), HTCLOSE, HTCLOSE},
      {"maximize", Centre(b.Max.Rect), HTMAXBUTTON, HTMAXBUTTON},
      {"minimize", Centre(b.Min.Rect), HTMINBUTTON, HTMINBUTTON},
      {"window menu", {wrapper->FrameWidth() + 4, titleY}, HTSYSMENU, HTSYSMENU},
      {"caption", {b.Min.Rect.Left - 40, titleY}, HTCAPTION, 0},
      {"client", {wrapper->SideWidth() + client.right / 2, wrapper->TitleHeight() + client.bottom / 2}, HTCLIENT, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitTest(c.at.X, c.at.Y), c.code) << c.what;
    EXPECT_EQ(wrapper->HotButton, c.hot) << c.what;
  }
  // A hot close button is drawn hot; leaving it draws it normal again.
  HitTest(Centre(b.Close.Rect).X, Centre(b.Close.Rect).Y);
  EXPECT_EQ(b.Close.State, 1);
  HitTest(b.Min.Rect.Left - 40, titleY);
  EXPECT_EQ(b.Close.State, 0);
}

// With WS_EX_CONTEXTHELP the help button answers HTHELP and sits left of close.
TEST_F(DialogWndTest, HelpButtonOfAContextHelpDialog) {
  Open(kMessageBoxStyle, WS_EX_CONTEXTHELP);
  const plat::TPoint help = Centre(wrapper->Buttons.Help.Rect);
  EXPECT_EQ(HitTest(help.X, help.Y), HTHELP);
  EXPECT_LT(wrapper->Buttons.Help.Rect.Right, wrapper->Buttons.Close.Rect.Right);
}

TEST_F(DialogWndTest, PressingAndReleasingCloseSendsTheCloseCommand) {
  Open(kMessageBoxStyle);
  const plat::TPoint close = Centre(wrapper->Buttons.Close.Rect);
  const LPARAM at = ScreenPoint(dialog, close.X, close.Y);
  // A release without a press does nothing.
  SendMessageW(dialog, WM_NCLBUTTONUP, HTCLOSE, at);
  EXPECT_TRUE(sysCommands.empty());
  const LRESULT code = SendMessageW(dialog, WM_NCHITTEST, 0, at);
  ASSERT_EQ(code, HTCLOSE);
  // The press only marks the button pressed (state 2) and sets DialogButtonDown. The command comes
  // on the release over the same button, arriving as a WM_SYSCOMMAND the dialog procedure records.
  SendMessageW(dialog, WM_NCLBUTTONDOWN, code, at);
  EXPECT_EQ(wrapper->Buttons.Close.State, 2);
  EXPECT_TRUE(DialogButtonDown);
  SendMessageW(dialog, WM_NCLBUTTONUP, code, at);
  EXPECT_EQ(sysCommands, std::vector<UINT>{SC_CLOSE});
  EXPECT_FALSE(DialogButtonDown);
  EXPECT_EQ(wrapper->Buttons.Close.State, 0);
}

// Without a preceding press, no release runs a command. For WM_LBUTTONUP, wParam holds key flags,
// so a value equal to HTCLOSE (20) or MK_CONTROL (8) must not be taken as a hit code.
TEST_F(DialogWndTest, ReleasesWithoutAPressedButtonRunNoCommand) {
  Open(kSizableStyle);
  const plat::TPoint min = Centre(wrapper->Buttons.Min.Rect);
  struct Case {
    const char* what;
    UINT msg;
    WPARAM wParam;
  } cases[] = {
      {"close released", WM_NCLBUTTONUP, HTCLOSE},
      {"minimize released", WM_NCLBUTTONUP, HTMINBUTTON},
      {"client release with Ctrl (key flags 8)", WM_LBUTTONUP, MK_CONTROL},
      {"client release with the close code as flags", WM_LBUTTONUP, HTCLOSE},
  };
  for (const Case& c : cases) {
    sysCommands.clear();
    SendMessageW(dialog, c.msg, c.wParam, ScreenPoint(dialog, min.X, min.Y));
    EXPECT_TRUE(sysCommands.empty()) << c.what;
  }
}

TEST_F(DialogWndTest, MaximizeButtonIsNormalAgainAfterMaximizing) {
  Open(kSizableStyle);
  const plat::TPoint max = Centre(wrapper->Buttons.Max.Rect);
  ASSERT_EQ(HitTest(max.X, max.Y), HTMAXBUTTON);
  EXPECT_EQ(wrapper->Buttons.Max.State, 1);
  // The dialog procedure only records SC_MAXIMIZE, so the window does not maximize. The hot
  // maximize button must still go back to normal.
  SendMessageW(dialog, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_EQ(wrapper->HotButton, 0);
  EXPECT_EQ(wrapper->Buttons.Max.State, 0);
}

// Double-clicking the caption gives SC_MAXIMIZE only when a maximize box exists. Since the command
// is only recorded, the window rectangle stays the same in both cases.
TEST_F(DialogWndTest, DoubleClickOnTheTitleMaximizesOnlyWithAMaximizeBox) {
  struct Case {
    const char* what;
    DWORD style;
    std::vector<UINT> commands;
  } cases[] = {
      {"message box", kMessageBoxStyle, {}},
      {"sizable", kSizableStyle, {SC_MAXIMIZE}},
  };
  for (const Case& c : cases) {
    Open(c.style);
    RECT before{}, after{};
    GetWindowRect(dialog, &before);
    const int y = Centre(wrapper->Buttons.Close.Rect).Y;
    // Sixty pixels in, on the buttons' line, is plain caption for these widths, as the hit test
    // checks.
    const LPARAM at = ScreenPoint(dialog, 60, y);
    EXPECT_EQ(SendMessageW(dialog, WM_NCHITTEST, 0, at), HTCAPTION) << c.what;
    SendMessageW(dialog, WM_NCLBUTTONDBLCLK, HTCAPTION, at);
    Pump();
    GetWindowRect(dialog, &after);
    EXPECT_EQ(sysCommands, c.commands) << c.what;
    EXPECT_TRUE(EqualRect(&before, &after)) << c.what;
    sysCommands.clear();
    wrapper.reset();
    DestroyWindow(dialog);
  }
}

// What the timer saw of the popup menu window while the window menu was up.
struct SeenMenu {
  HWND window = nullptr;
  bool visible = false;
  HMENU menu = nullptr;
  int itemCount = -1;
  // Counts timer calls, so the callback can give up after 40 of them.
  int ticks = 0;
};
// Global because a timer callback gets no context pointer.
SeenMenu seen;

// Runs from the timer while the window menu's modal loop is up. It finds the visible popup menu
// window, reads its HMENU and item count, then kills the timer and ends the menu. It also stops
// after 40 ticks, about 1.2 s at 30 ms, so the test never hangs on a menu.
void CALLBACK CatchMenu(HWND, UINT, UINT_PTR timer, DWORD) {
  ++seen.ticks;
  HWND menuWnd = FindWindowW(L"#32768", nullptr);
  if (menuWnd && IsWindowVisible(menuWnd)) {
    seen.window = menuWnd;
    seen.visible = true;
    seen.menu = reinterpret_cast<HMENU>(SendMessageW(menuWnd, MN_GETHMENU, 0, 0));
    seen.itemCount = seen.menu ? GetMenuItemCount(seen.menu) : -1;
    plat::test::SaveScreenshot(menuWnd, "dialog_wrapper_window_menu.bmp");
  }
  if (seen.visible || seen.ticks > 40) {
    KillTimer(nullptr, timer);
    EndMenu();
  }
}

TEST_F(DialogWndTest, RightClickOnTheTitleShowsTheWindowMenu) {
  Open(kMessageBoxStyle);
  const int y = Centre(wrapper->Buttons.Close.Rect).Y;
  const LPARAM title = ScreenPoint(dialog, 60, y);
  seen = SeenMenu{};
  // A thread timer with no window: ID 0 asks for a new ID, which the callback receives and kills.
  SetTimer(nullptr, 0, 30, CatchMenu);
  SendMessageW(dialog, WM_NCRBUTTONDOWN, HTCAPTION, title);
  // The menu appears on the button-up. This send returns only after CatchMenu has ended the menu,
  // so seen is already filled in when the checks run.
  SendMessageW(dialog, WM_NCRBUTTONUP, HTCAPTION, title);
  EXPECT_TRUE(seen.visible);
  // The popup shows the wrapper's own system menu.
  EXPECT_EQ(seen.menu, wrapper->SystemMenu->Handle());
  // A message box: move, the separator and close.
  EXPECT_EQ(seen.itemCount, 3);
  EXPECT_TRUE(sysCommands.empty()) << "closing the menu runs no command";
  // On the border nothing pops up.
  seen = SeenMenu{};
  SetTimer(nullptr, 0, 30, CatchMenu);
  SendMessageW(dialog, WM_NCRBUTTONUP, HTBORDER, ScreenPoint(dialog, 0, 40));
  // No menu loop runs on the border, so PumpUntil delivers the timer. Six ticks give a menu time
  // to appear if one were going to.
  plat::pump::PumpUntil([] { return seen.ticks > 5; }, 2000);
  EXPECT_FALSE(seen.visible);
}

// Each pair is visible then enabled. A message box shows only move and close; size stays enabled
// but hidden. A zoomed sizable dialog enables restore and disables move and maximize.
TEST_F(DialogWndTest, WindowMenuItemsByFrameKindAndState) {
  using Items = std::array<std::pair<bool, bool>, 6>;  // visible, enabled
  struct Case {
    const char* what;
    DWORD style;
    bool zoom;
    Items items;  // restore, move, size, minimize, maximize, close
  } cases[] = {
      {"message box", kMessageBoxStyle, false,
       {{{false, false}, {true, true}, {false, true}, {false, false}, {false, false}, {true, true}}}},
      {"sizable", kSizableStyle, false,
       {{{true, false}, {true, true}, {true, true}, {true, true}, {true, true}, {true, true}}}},
      {"sizable zoomed", kSizableStyle, true,
       {{{true, true}, {true, false}, {true, true}, {true, true}, {true, false}, {true, true}}}},
  };
  for (const Case& c : cases) {
    Open(c.style);
    if (c.zoom) {
      // ShowWindow does not go through WM_SYSCOMMAND, so unlike a recorded command it really
      // maximizes the dialog.
      ShowWindow(dialog, SW_MAXIMIZE);
      Pump();
      ASSERT_TRUE(IsZoomed(dialog));
    }
    TzSystemMenu& menu = *wrapper->SystemMenu;
    // Items are recomputed from the current window state, so this must follow the maximize.
    menu.UpdateItems();
    const plat::TMenuItem* items[] = {menu.ItemRestore, menu.ItemMove,     menu.ItemSize,
                                      menu.ItemMinimize, menu.ItemMaximize, menu.ItemClose};
    for (size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(items[i]->Visible(), c.items[i].first) << c.what << " item " << i;
      EXPECT_EQ(items[i]->Enabled(), c.items[i].second) << c.what << " item " << i;
    }
    wrapper.reset();
    DestroyWindow(dialog);
  }
}

TEST_F(DialogWndTest, WindowMenuItemsCarryTheirCaptionsNamesAndCommands) {
  Open(kSizableStyle);
  TzSystemMenu& menu = *wrapper->SystemMenu;
  struct Case {
    plat::TMenuItem* item;
    const char16_t* caption;
    const char* name;
    UINT command;
  } cases[] = {
      {menu.ItemRestore, u"Восстановить", "miRestore", SC_RESTORE},
      {menu.ItemMove, u"Переместить", "miMove", SC_MOVE},
      {menu.ItemSize, u"Размер", "miSize", SC_SIZE},
      {menu.ItemMinimize, u"Свернуть", "miMinimize", SC_MINIMIZE},
      {menu.ItemMaximize, u"Развернуть", "miMaximize", SC_MAXIMIZE},
      {menu.ItemClose, u"Закрыть", "miClose", SC_CLOSE},
  };
  // Six command items plus the separator at index 5.
  ASSERT_EQ(menu.Items()->Count(), 7);
  EXPECT_TRUE(menu.Items()->Items(5)->IsLine()) << "a separator before close";
  for (const Case& c : cases) {
    EXPECT_EQ(c.item->Caption(), c.caption);
    EXPECT_EQ(c.item->Name(), c.name);
    sysCommands.clear();
    // The sizable dialog's restore item starts disabled, so each item is enabled before clicking.
    // That way every click can be checked for its command.
    c.item->SetEnabled(true);
    c.item->Click();
    EXPECT_EQ(sysCommands, std::vector<UINT>{c.command}) << c.name;
  }
  EXPECT_EQ(menu.ItemClose->ShortCut(), 0x8000 | VK_F4);
}

TEST_F(DialogWndTest, RegionLosesTheMaskCornersExceptForACaptionlessPopup) {
  Open(kMessageBoxStyle);
  ASSERT_FALSE(wrapper->RgnHoles.empty()) << "the skin's frame has rounded corners";
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(dialog, rgn), ERROR);
  // Each hole's top-left pixel is cut from the window region, while the middle of the top and
  // bottom rows stays in it.
  for (const plat::TRect& hole : wrapper->RgnHoles) EXPECT_FALSE(PtInRegion(rgn, hole.Left, hole.Top));
  RECT window{};
  GetWindowRect(dialog, &window);
  EXPECT_TRUE(PtInRegion(rgn, (window.right - window.left) / 2, 0));
  EXPECT_TRUE(PtInRegion(rgn, (window.right - window.left) / 2, window.bottom - window.top - 1));
  // GetWindowRgn copied into rgn, so the test deletes its own copy.
  DeleteObject(rgn);
  wrapper.reset();
  DestroyWindow(dialog);

  Open(kCaptionlessStyle);
  bool has = true;
  RegionOf(dialog, &has);
  EXPECT_FALSE(has) << "a caption-less popup keeps having no region";
  // Its thick frame shows the skin's outer 3 pixels.
  GetWindowRect(dialog, &window);
  const int w = window.right - window.left, h = window.bottom - window.top;
  const TxCommonData& data = *wrapper->SkinData;
  for (const plat::TPoint p : {plat::TPoint{1, h / 2}, plat::TPoint{w / 2, 1}, plat::TPoint{w - 2, h / 2},
                               plat::TPoint{w / 2, h - 2}})
    EXPECT_EQ(WindowPixel(dialog, p.X, p.Y), CachePixel(data, p.X, p.Y)) << p.X << "," << p.Y;
}

// For each style, the window's procedure, style and region are recorded before wrapping. After the
// wrapper is reset they must match exactly, and the wrapper property and skin answer must be gone.
TEST_F(DialogWndTest, TheWindowIsGivenBackExactly) {
  for (DWORD style : {kMessageBoxStyle, kSizableStyle, kCaptionlessStyle}) {
    const std::vector<DWORD> tmpl = DialogTemplate(style, 0, u"Назад", 160, 80);
    dialog = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), reinterpret_cast<const DLGTEMPLATE*>(tmpl.data()),
                                        form->Handle(), RecordingDialogProc, 0);
    ASSERT_NE(dialog, nullptr);
    ShowWindow(dialog, SW_SHOW);
    Pump();
    const LONG_PTR proc = GetWindowLongPtrW(dialog, GWLP_WNDPROC);
    const LONG_PTR ownStyle = GetWindowLongPtrW(dialog, GWL_STYLE);
    bool hadRegion = true;
    const std::vector<RECT> region = RegionOf(dialog, &hadRegion);

    wrapper = TzMainWnd::Wrap<TzDialogWnd>(dialog, nullptr, manager.get(), "DIALOG", false);
    wrapper->InitFromWindow();
    Repaint();
    EXPECT_NE(GetWindowLongPtrW(dialog, GWLP_WNDPROC), proc);
    // While wrapped, the window property points to the wrapper.
    EXPECT_EQ(GetWrapperProp(dialog), wrapper.get());

    wrapper.reset();
    EXPECT_EQ(GetWindowLongPtrW(dialog, GWLP_WNDPROC), proc);
    // The style must match in full, including the WS_SYSMENU the wrapper removed.
    EXPECT_EQ(GetWindowLongPtrW(dialog, GWL_STYLE), ownStyle) << std::hex << style;
    EXPECT_EQ(GetPropW(dialog, kWrapperProp), nullptr);
    bool hasRegion = false;
    const std::vector<RECT> after = RegionOf(dialog, &hasRegion);
    EXPECT_EQ(hasRegion, hadRegion) << std::hex << style;
    EXPECT_EQ(after.size(), region.size());
    // After unwrapping, the skin command gets 0 as its answer; while wrapped it answers 1.
    EXPECT_EQ(SendSkinCmdToWnd(dialog, SMC_ISSKINNED, 0), 0);
    DestroyWindow(dialog);
  }
  // Cleared so TearDown doesn't destroy a handle that is already gone.
  dialog = nullptr;
}

TEST_F(DialogWndTest, DestroyingTheDialogDetachesTheWrapper) {
  Open(kMessageBoxStyle);
  DestroyWindow(dialog);
  // The wrapper sees the window's destruction and marks itself detached, so TearDown's reset has
  // no window to give back.
  EXPECT_TRUE(wrapper->Detached);
  dialog = nullptr;
}

TEST_F(DialogWndTest, SkinCommandsAnswerTheClientOffsetAndTheBackgroundColour) {
  Open(kSizableStyle);
  // The offset from the window origin to the client origin, packed x low and y high: a side of 8
  // and a top of 30 give 0x001E0008.
  const auto offset = static_cast<DWORD>(SendSkinCmdToWnd(dialog, SMC_GETCLIENTOFFSET, 0));
  POINT origin{0, 0};
  ClientToScreen(dialog, &origin);
  RECT window{};
  GetWindowRect(dialog, &window);
  EXPECT_EQ(static_cast<LONG>(LOWORD(offset)), origin.x - window.left);
  EXPECT_EQ(static_cast<LONG>(HIWORD(offset)), origin.y - window.top);
  EXPECT_EQ(SendSkinCmdToWnd(dialog, SMC_ISSKINNED, 0), 1);
  EXPECT_EQ(static_cast<plat::TColor>(SendSkinCmdToWnd(dialog, SMC_GETBGCOLOR, 0)),
            wrapper->SkinData->GetBgColor(0, nullptr));
}

// Every GDI object the program makes through its own imports while it
// lives, less those it deletes or hands to the system (a window region):
// what is left when it is asked is what the code kept.
std::set<HGDIOBJ>* liveObjects = nullptr;
// Null handles from failed creations are not recorded.
void Made(HGDIOBJ object) {
  if (object && liveObjects) liveObjects->insert(object);
}
// Objects made before the ledger existed are not in the set, so deleting them leaves it unchanged.
void Gone(HGDIOBJ object) {
  if (liveObjects) liveObjects->erase(object);
}

// The name is a template argument, so each imported function gets its own instantiation and its
// own static patch. This holds even when two functions share a signature. Call runs the real
// function through the patch and then records the result.
template <const char* Name, class Result, class... Arguments>
struct Creator {
  static inline plat::test::ImportPatch* patch = nullptr;
  static Result WINAPI Call(Arguments... arguments) {
    const Result made = reinterpret_cast<Result(WINAPI*)(Arguments...)>(patch->Original())(arguments...);
    Made(reinterpret_cast<HGDIOBJ>(made));
    return made;
  }
};

// Arrays with linkage, so they can be template arguments. The same text names the import being
// patched.
constexpr char kCreateSolidBrush[] = "CreateSolidBrush";
constexpr char kCreateBrushIndirect[] = "CreateBrushIndirect";
constexpr char kCreatePen[] = "CreatePen";
constexpr char kCreateFontIndirectW[] = "CreateFontIndirectW";
constexpr char kCreateRectRgn[] = "CreateRectRgn";
constexpr char kCreateRectRgnIndirect[] = "CreateRectRgnIndirect";
constexpr char kCreateCompatibleBitmap[] = "CreateCompatibleBitmap";
constexpr char kCreateBitmap[] = "CreateBitmap";
constexpr char kCreateDIBSection[] = "CreateDIBSection";
constexpr char kCreateCompatibleDC[] = "CreateCompatibleDC";

// Set by GdiLedger's constructor; the hooks use them to reach the real functions.
plat::test::ImportPatch* deletePatch = nullptr;
plat::test::ImportPatch* deleteDcPatch = nullptr;
plat::test::ImportPatch* regionPatch = nullptr;
BOOL WINAPI CountedDeleteObject(HGDIOBJ object) {
  Gone(object);
  return reinterpret_cast<decltype(&DeleteObject)>(deletePatch->Original())(object);
}
BOOL WINAPI CountedDeleteDC(HDC dc) {
  Gone(dc);
  return reinterpret_cast<decltype(&DeleteDC)>(deleteDcPatch->Original())(dc);
}
// Only a successful call gives the region to the system; on failure the caller still owns it.
int WINAPI CountedSetWindowRgn(HWND wnd, HRGN region, BOOL redraw) {
  const int done = reinterpret_cast<decltype(&SetWindowRgn)>(regionPatch->Original())(wnd, region, redraw);
  if (done) Gone(region);  // the system owns it now
  return done;
}

// While a ledger lives, this module's imports of the creating functions, DeleteObject, DeleteDC
// and SetWindowRgn go through the hooks above. Its set then holds what was made and not yet given
// up.
class GdiLedger {
 public:
  GdiLedger() {
    // Set before any patch goes in, so the first hooked call is already recorded.
    liveObjects = &live_;
    Add<kCreateSolidBrush, HBRUSH, COLORREF>();
    Add<kCreateBrushIndirect, HBRUSH, const LOGBRUSH*>();
    Add<kCreatePen, HPEN, int, int, COLORREF>();
    Add<kCreateFontIndirectW, HFONT, const LOGFONTW*>();
    Add<kCreateRectRgn, HRGN, int, int, int, int>();
    Add<kCreateRectRgnIndirect, HRGN, const RECT*>();
    Add<kCreateCompatibleBitmap, HBITMAP, HDC, int, int>();
    Add<kCreateBitmap, HBITMAP, int, int, UINT, UINT, const void*>();
    Add<kCreateDIBSection, HBITMAP, HDC, const BITMAPINFO*, UINT, void**, HANDLE, DWORD>();
    Add<kCreateCompatibleDC, HDC, HDC>();
    patches_.push_back(std::make_unique<plat::test::ImportPatch>("gdi32.dll", "DeleteObject",
                                                                  reinterpret_cast<void*>(&CountedDeleteObject)));
    deletePatch = patches_.back().get();
    patches_.push_back(
        std::make_unique<plat::test::ImportPatch>("gdi32.dll", "DeleteDC", reinterpret_cast<void*>(&CountedDeleteDC)));
    deleteDcPatch = patches_.back().get();
    patches_.push_back(std::make_unique<plat::test::ImportPatch>("user32.dll", "SetWindowRgn",
                                                                  reinterpret_cast<void*>(&CountedSetWindowRgn)));
    regionPatch = patches_.back().get();
  }
  ~GdiLedger() {
    // The patches go first, so no hook runs after liveObjects is cleared and the set is destroyed.
    patches_.clear();
    liveObjects = nullptr;
  }
  // Only the two delete patches are checked.
  bool Installed() const { return deletePatch->Installed() && deleteDcPatch->Installed(); }
  size_t Kept() const { return live_.size(); }

 private:
  template <const char* Name, class Result, class... Arguments>
  void Add() {
    patches_.push_back(std::make_unique<plat::test::ImportPatch>(
        "gdi32.dll", Name, reinterpret_cast<void*>(&Creator<Name, Result, Arguments...>::Call)));
    Creator<Name, Result, Arguments...>::patch = patches_.back().get();
  }

  std::set<HGDIOBJ> live_;
  std::vector<std::unique_ptr<plat::test::ImportPatch>> patches_;
};

TEST_F(DialogWndTest, RepaintsKeepOneBackgroundBrushAndNoGdiObjectsGrow) {
  Open(kMessageBoxStyle);
  const HBRUSH first = reinterpret_cast<HBRUSH>(SendMessageW(dialog, WM_CTLCOLORDLG, 0, 0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GetObjectType(first), static_cast<DWORD>(OBJ_BRUSH));
  // The system's own count, taken before the ledger exists.
  const DWORD before = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  GdiLedger ledger;
  ASSERT_TRUE(ledger.Installed());
  {
    // The ledger sees what is made and deleted.
    HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
    EXPECT_EQ(ledger.Kept(), 1u);
    DeleteObject(probe);
    EXPECT_EQ(ledger.Kept(), 0u);
  }
  HDC dc = GetDC(dialog);
  bool sameBrush = true;
  // A thousand rounds of frame paint, background erase and dialog colour query. Every tenth round
  // invalidates the cache, so the whole picture is rebuilt 100 times and the rebuild's bitmaps and
  // DCs are counted too.
  for (int i = 0; i < 1000; ++i) {
    if (i % 10 == 0) wrapper->SkinData->CacheInvalid = true;  // the whole picture again now and then
    // A wParam of 1 asks for the whole frame to be painted.
    SendMessageW(dialog, WM_NCPAINT, 1, 0);
    SendMessageW(dialog, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const LRESULT brush = SendMessageW(dialog, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), 0);
    sameBrush = sameBrush && reinterpret_cast<HBRUSH>(brush) == first;
  }
  ReleaseDC(dialog, dc);
  Pump();
  EXPECT_TRUE(sameBrush) << "one brush for every WM_CTLCOLORDLG";
  // At most 4 objects may stay made and undeleted across all 1000 rounds.
  EXPECT_LE(ledger.Kept(), 4u) << "GDI objects made and kept over 1000 repaints";
  // Where the system counts a process's GDI objects, the count agrees.
  const DWORD after = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  // GetGuiResources gives 0 on failure, so the comparison is skipped only when both counts are 0.
  if (before != 0 || after != 0) EXPECT_LE(after, before + 4);
}

}  // namespace
}  // namespace skin::test
