// The static wrappers (texts, icons, links) and a foreign dialog whose
// children are wrapped the way the dialog provider wraps them: each child
// painted from the skin, given back exactly, and a picture of the dialog
// kept for a look.
#include <gtest/gtest.h>

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "platform/gdi/ScreenShot_test.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/ButtonWrapperFixture_test.h"
#include "skin/windows/zBtnWnd.h"
#include "skin/windows/zPanelWnd.h"
#include "skin/windows/zStaticWnd.h"

namespace skin::test {
namespace {

using StaticWrapperTest = OwnSkinTest;

// Compares against a query made with the full record size, so the shorter size used by
// CreateMessageFont must give the same message font.
TEST_F(StaticWrapperTest, TheMessageFontIsTheSystemsOne) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
  HFONT font = CreateMessageFont();
  ASSERT_NE(font, nullptr);
  LOGFONTW described{};
  ASSERT_EQ(GetObjectW(font, sizeof(described), &described), static_cast<int>(sizeof(described)));
  EXPECT_EQ(described.lfHeight, metrics.lfMessageFont.lfHeight);
  EXPECT_STREQ(described.lfFaceName, metrics.lfMessageFont.lfFaceName);
  DeleteObject(font);
}

// A plain static shows its text over the section's background; one with
// a static edge (or a tab stop) keeps the platform's own painting.
TEST_F(StaticWrapperTest, AStaticWithAStaticEdgeIsLeftAlone) {
  struct Case {
    const char* name;
    DWORD style, exStyle;
    bool skinned;
  };
  // Only the plain static is skinned; a static edge or a tab stop keeps the system's painting.
  const Case cases[] = {
      {"plain", SS_LEFT, 0, true},
      {"static edge", SS_LEFT, WS_EX_STATICEDGE, false},
      {"tab stop", SS_LEFT | WS_TABSTOP, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = MakeCountedChild(form->Handle(), L"STATIC", L"Some words", c.style, c.exStyle, 20, 20, 160, 40);
    auto wrapper = TzMainWnd::Wrap<TzStaticWnd>(wnd, nullptr, manager.get(), "CHECKBOX", false);
    // Counts from creation and wrapping are dropped, so only the repaint's messages are counted.
    ClearOwnCounts(wnd);
    RepaintNow(wnd);
    // A skinned static handles paint and erase itself, so the own procedure sees neither.
    EXPECT_EQ(OwnCount(wnd, WM_PAINT) > 0, !c.skinned);
    EXPECT_EQ(OwnCount(wnd, WM_ERASEBKGND) > 0, !c.skinned);
    // The rebuild during skinned painting clears CacheInvalid; a static that keeps its look never
    // reaches that rebuild.
    EXPECT_EQ(wrapper->SkinData->CacheInvalid, !c.skinned) << "only a skinned static fills its cache";
    if (c.skinned) {
      const auto face = SectionFace(*manager, wnd, "CHECKBOX", 0);
      // Point (150, 35) lies away from the text, so it should show only the section's face.
      EXPECT_EQ(WindowPixel(wnd, 150, 35), face->Canvas().Pixels(150, 35)) << "the section's background";
      int textPixels = 0;
      // The top-left 60×16 area must differ from the face in more than 20 pixels for the text to
      // count as drawn.
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) textPixels += WindowPixel(wnd, x, y) != face->Canvas().Pixels(x, y);
      EXPECT_GT(textPixels, 20) << "the text is drawn";
    }
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

TEST_F(StaticWrapperTest, ALinkShowsItsTextWithoutAnchorTags) {
  // Three statics: a tagged text wrapped as a link, the same words without tags, and the tagged
  // text wrapped as a plain static.
  HWND link = MakeCountedChild(form->Handle(), L"STATIC", L"Go <A>there</A> now", SS_LEFT, 0, 20, 20, 160, 30);
  HWND plain = MakeCountedChild(form->Handle(), L"STATIC", L"Go there now", SS_LEFT, 0, 20, 60, 160, 30);
  HWND tagged = MakeCountedChild(form->Handle(), L"STATIC", L"Go <A>there</A> now", SS_LEFT, 0, 20, 100, 160, 30);
  auto linkWrapper = TzMainWnd::Wrap<TzLinkWnd>(link, nullptr, manager.get(), "CHECKBOX", false);
  auto plainWrapper = TzMainWnd::Wrap<TzStaticWnd>(plain, nullptr, manager.get(), "CHECKBOX", false);
  auto taggedWrapper = TzMainWnd::Wrap<TzStaticWnd>(tagged, nullptr, manager.get(), "CHECKBOX", false);
  RepaintNow(form->Handle());
  auto row = [](HWND wnd) {
    std::vector<plat::TColor> pixels;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 160; ++x) pixels.push_back(WindowPixel(wnd, x, y));
    return pixels;
  };
  // Stripping the tags makes the link's pixels identical to those of the plain text.
  EXPECT_EQ(row(link), row(plain));
  EXPECT_NE(row(tagged), row(plain)) << "a plain static shows the tags";
  // A new text is shown at once.
  SetWindowTextW(link, L"Other <A>place</A>");
  SetWindowTextW(plain, L"Other place");
  RepaintNow(form->Handle());
  EXPECT_EQ(linkWrapper->Caption, u"Other <A>place</A>");
  EXPECT_EQ(row(link), row(plain));
}

TEST_F(StaticWrapperTest, AnIconStaticShowsItsIconOverTheSection) {
  HWND wnd = MakeCountedChild(form->Handle(), L"STATIC", L"", SS_ICON, 0, 20, 20, 32, 32);
  HICON icon = LoadIconW(nullptr, IDI_WARNING);
  SendMessageW(wnd, STM_SETICON, reinterpret_cast<WPARAM>(icon), 0);
  // The window is made 40×40, larger than the icon, so part of the area shows only the section.
  SetWindowPos(wnd, nullptr, 0, 0, 40, 40, SWP_NOMOVE | SWP_NOZORDER);
  auto wrapper = TzMainWnd::Wrap<TzIconWnd>(wnd, nullptr, manager.get(), "CHECKBOX", false);
  RepaintNow(wnd);
  plat::TBitmap expected;
  expected.SetPixelFormat(plat::pf24bit);
  const auto face = SectionFace(*manager, wnd, "CHECKBOX", 0);
  // The expected picture is the section's face with the icon drawn at the origin at its own size,
  // as TzIconWnd does; every pixel must match.
  expected.Assign(face.get());
  DrawIconEx(expected.Canvas().Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
  int differing = 0, iconPixels = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x) {
      differing += WindowPixel(wnd, x, y) != expected.Canvas().Pixels(x, y);
      iconPixels += expected.Canvas().Pixels(x, y) != face->Canvas().Pixels(x, y);
    }
  EXPECT_EQ(differing, 0);
  // More than 50 icon pixels ensure the match is not just the bare face.
  EXPECT_GT(iconPixels, 50) << "the icon shows";
  wrapper.reset();
  DestroyWindow(wnd);
}

// The size box shows the skin's grip at its bottom-right corner over what
// its parent paints, and always sizes from that corner.
TEST_F(StaticWrapperTest, ASizeBoxShowsTheSkinsGripAndSizesFromTheCorner) {
  // A 24×20 size-box scroll bar in the form.
  HWND wnd = MakeCountedChild(form->Handle(), L"SCROLLBAR", L"", SBS_SIZEBOX, 0, 200, 200, 24, 20);
  auto wrapper = TzMainWnd::Wrap<TzSizerWnd>(wnd, nullptr, manager.get(), "CHECKBOX", false);
  RepaintNow(wnd);
  const int index = manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
  ASSERT_TRUE(manager->IsValidMaskIndex(index));
  const TxMaskData& grip = manager->Tables().Masks[static_cast<size_t>(index)];
  // The parent is a plain form: behind the grip lies its colour.
  plat::TBitmap expected;
  expected.SetPixelFormat(plat::pf24bit);
  expected.SetSize(24, 20);
  // The form's colour is sampled at a point with no child over it.
  expected.Canvas().Brush().SetColor(WindowPixel(form->Handle(), 5, 40));
  expected.Canvas().FillRect(plat::TRect(0, 0, 24, 20));
  // The same bottom-right placement, clamped at 0, that PaintGrip uses.
  DrawMaskGlyph(&expected, plat::TPoint{std::max(24 - grip.StateWidth(), 0), std::max(20 - grip.StateHeight(), 0)}, 0,
                1, grip, FillCacheInfo(&expected, 0, 0));
  int differing = 0, gripPixels = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 24; ++x) {
      differing += WindowPixel(wnd, x, y) != expected.Canvas().Pixels(x, y);
      // Pixel (0, 0) is taken as background, so any other colour counts as grip.
      gripPixels += expected.Canvas().Pixels(x, y) != expected.Canvas().Pixels(0, 0);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_GT(gripPixels, 5) << "the grip shows";
  // The hot window is set first so the hit test can be seen clearing it.
  manager->SetHotWindow(wnd);
  EXPECT_EQ(SendMessageW(wnd, WM_NCHITTEST, 0, MAKELPARAM(205, 205)), HTBOTTOMRIGHT);
  EXPECT_EQ(manager->HotWindow(), nullptr);
  wrapper.reset();
  DestroyWindow(wnd);
}

// --- A foreign dialog ---

// An in-memory dialog template, built item by item.
class DialogTemplate {
 public:
  // Follows the DLGTEMPLATE layout: header, menu word, class word, title, then the point size and
  // face name that DS_SETFONT requires.
  DialogTemplate(const wchar_t* title, short cx, short cy) {
    DLGTEMPLATE head{};
    head.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE;
    head.cx = cx;
    head.cy = cy;
    Append(&head, sizeof(head));
    Word(0);  // no menu
    Word(0);  // the dialog class
    Text(title);
    // The font's point size.
    Word(8);
    Text(L"MS Shell Dlg");
  }
  void Item(const wchar_t* cls, const wchar_t* text, DWORD style, short x, short y, short cx, short cy, WORD id) {
    // Each item template must start on a DWORD boundary, so zero bytes are added before it.
    Align();
    DLGITEMTEMPLATE item{};
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    Append(&item, sizeof(item));
    Text(cls);
    Text(text);
    Word(0);  // no creation data
    // The header sits at the start of the buffer, and its item count grows with each item.
    ++reinterpret_cast<DLGTEMPLATE*>(bytes_.data())->cdit;
  }
  // The pointer stays valid only until the next Item call, since appending may move the buffer.
  const DLGTEMPLATE* get() const { return reinterpret_cast<const DLGTEMPLATE*>(bytes_.data()); }

 private:
  void Append(const void* data, size_t size) {
    const auto* p = static_cast<const uint8_t*>(data);
    bytes_.insert(bytes_.end(), p, p + size);
  }
  void Word(WORD w) { Append(&w, sizeof(w)); }
  // Includes the terminating null character.
  void Text(const wchar_t* s) { Append(s, (wcslen(s) + 1) * sizeof(wchar_t)); }
  void Align() {
    while (bytes_.size() % 4) bytes_.push_back(0);
  }
  std::vector<uint8_t> bytes_;
};

// Returns TRUE only for WM_INITDIALOG, so every other message gets the default dialog handling.
INT_PTR CALLBACK QuietDialogProc(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

// Adds each window it is given; returning TRUE keeps the enumeration going.
BOOL CALLBACK CollectChild(HWND wnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(wnd);
  return TRUE;
}

// Which wrapper a dialog child gets, as the dialog provider decides it;
// null for the children it leaves alone.
std::unique_ptr<TzMainWnd> WrapDialogChild(HWND wnd, TxSkinManager* manager) {
  wchar_t cls[64]{};
  GetClassNameW(wnd, cls, 64);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE));
  const std::wstring name = cls;
  if (_wcsicmp(cls, L"Button") == 0) {
    // Group boxes, then check boxes and radio buttons of any kind; every other button type,
    // default push buttons included, becomes a push-button wrapper.
    switch (style & BS_TYPEMASK) {
      case BS_GROUPBOX:
        return TzMainWnd::Wrap<TzGroupBoxWnd>(wnd, nullptr, manager, "GROUPBOX", false);
      case BS_CHECKBOX:
      case BS_AUTOCHECKBOX:
      case BS_3STATE:
      case BS_AUTO3STATE:
      case BS_RADIOBUTTON:
      case BS_AUTORADIOBUTTON:
        return TzMainWnd::Wrap<TzCheckBoxWnd>(wnd, nullptr, manager, "CHECKBOX", false);
      default:
        return TzMainWnd::Wrap<TzBtnWnd>(wnd, nullptr, manager, "BUTTON", false);
    }
  }
  if (_wcsicmp(cls, L"Static") == 0) {
    // Only icon statics and left, centred or right texts are wrapped.
    switch (style & SS_TYPEMASK) {
      case SS_ICON:
        return TzMainWnd::Wrap<TzIconWnd>(wnd, nullptr, manager, "CHECKBOX", false);
      case SS_LEFT:
      case SS_CENTER:
      case SS_RIGHT:
        return TzMainWnd::Wrap<TzStaticWnd>(wnd, nullptr, manager, "CHECKBOX", false);
      default:
        return nullptr;  // frames, rectangles, bitmaps keep the system's look
    }
  }
  // Class names are compared without regard to case, as window classes are.
  if (_wcsicmp(cls, L"SysLink") == 0) return TzMainWnd::Wrap<TzLinkWnd>(wnd, nullptr, manager, "CHECKBOX", false);
  return nullptr;
}

TEST_F(StaticWrapperTest, AForeignDialogsChildrenArePaintedFromTheSkinAndGivenBack) {
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_LINK_CLASS | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  WNDCLASSEXW linkClass{};
  linkClass.cbSize = sizeof(linkClass);
  // The link class may not be registered, so the link item is added only when it exists.
  const bool hasLink = GetClassInfoExW(nullptr, L"SysLink", &linkClass) != FALSE;

  // Sizes and positions in the template are in dialog units.
  DialogTemplate dialog(L"Foreign dialog", 240, 170);
  dialog.Item(L"Button", L"Push", BS_PUSHBUTTON | WS_TABSTOP, 10, 145, 50, 14, 1);
  dialog.Item(L"Button", L"Default", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 145, 50, 14, 2);
  dialog.Item(L"Button", L"Options", BS_GROUPBOX, 5, 5, 110, 80, 3);
  dialog.Item(L"Button", L"Check me", BS_AUTOCHECKBOX | WS_TABSTOP, 12, 18, 90, 12, 4);
  dialog.Item(L"Button", L"Radio", BS_AUTORADIOBUTTON, 12, 34, 90, 12, 5);
  dialog.Item(L"Button", L"Three states", BS_AUTO3STATE, 12, 50, 90, 12, 6);
  dialog.Item(L"Static", L"A line of plain text", SS_LEFT, 125, 10, 110, 20, 7);
  dialog.Item(L"Static", L"", SS_ICON, 125, 35, 21, 20, 8);
  dialog.Item(L"Static", L"", SS_ETCHEDHORZ, 125, 65, 110, 2, 9);
  if (hasLink) dialog.Item(L"SysLink", L"Visit <A>our page</A>", 0, 125, 75, 110, 12, 10);

  // Modeless, so the test can inspect and repaint the dialog while it is open.
  HWND wnd = CreateDialogIndirectParamW(GetModuleHandleW(nullptr), dialog.get(), nullptr, QuietDialogProc, 0);
  ASSERT_NE(wnd, nullptr);
  SendDlgItemMessageW(wnd, 8, STM_SETICON, reinterpret_cast<WPARAM>(LoadIconW(nullptr, IDI_INFORMATION)), 0);
  CheckDlgButton(wnd, 4, BST_CHECKED);
  CheckDlgButton(wnd, 5, BST_CHECKED);
  // Checked, checked and indeterminate, so each check-style wrapper paints a non-default state.
  CheckDlgButton(wnd, 6, BST_INDETERMINATE);
  SetWindowPos(wnd, nullptr, 120, 120, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  Pump();

  std::vector<HWND> children;
  EnumChildWindows(wnd, CollectChild, reinterpret_cast<LPARAM>(&children));
  struct Wrapped {
    HWND wnd;
    LONG_PTR ownProc;
    std::unique_ptr<TzMainWnd> wrapper;
  };
  std::vector<Wrapped> wrapped;
  // The flag is on only while the children are wrapped, and every wrapper made then is expected to
  // report DialogChild.
  DialogDispatchActive = true;
  for (HWND child : children) {
    const LONG_PTR ownProc = GetWindowLongPtrW(child, GWLP_WNDPROC);
    if (auto wrapper = WrapDialogChild(child, manager.get())) {
      // Geometry is read right after wrapping, before the first paint.
      UpdateWndGeometry(*wrapper);
      wrapped.push_back({child, ownProc, std::move(wrapper)});
    }
  }
  DialogDispatchActive = false;
  // Every child is wrapped except the etched line, with or without the link.
  EXPECT_EQ(wrapped.size(), children.size() - 1) << "all but the etched line";
  EXPECT_EQ(GetWrapperProp(GetDlgItem(wnd, 9)), nullptr);

  RepaintNow(wnd);
  for (const Wrapped& w : wrapped) {
    // Failures are labelled with the control's id.
    SCOPED_TRACE(GetDlgCtrlID(w.wnd));
    EXPECT_TRUE(w.wrapper->DialogChild);
    // Painting rebuilt each cache, leaving it valid.
    EXPECT_FALSE(w.wrapper->SkinData->CacheInvalid) << "painted";
    // The cache reaches the screen (a group box only at its frame).
    EXPECT_EQ(WindowPixel(w.wnd, 3, w.wrapper->WndSize.cy / 2),
              w.wrapper->SkinData->CacheBmp->Canvas().Pixels(3, w.wrapper->WndSize.cy / 2));
  }
  auto* defaultButton = dynamic_cast<TzBtnWnd*>(GetWrapperProp(GetDlgItem(wnd, 2)));
  ASSERT_NE(defaultButton, nullptr);
  // The default button's state is checked only when it does not have the focus.
  if (GetFocus() != GetDlgItem(wnd, 2)) EXPECT_EQ(defaultButton->CurrentState(), 1);
  auto* radio = dynamic_cast<TzCheckBoxWnd*>(GetWrapperProp(GetDlgItem(wnd, 5)));
  ASSERT_NE(radio, nullptr);
  // The radio's own style is set in CheckBoxPaintStyle before GlyphIndex is asked, which must give
  // the RADIOCHECKED mask.
  CheckBoxPaintStyle = static_cast<DWORD>(GetWindowLongPtrW(GetDlgItem(wnd, 5), GWL_STYLE));
  EXPECT_EQ(radio->GlyphIndex(radio->CheckState()),
            manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", "RADIOCHECKED"));
  if (!hasLink) GTEST_LOG_(INFO) << "this system has no link window class: the link child is left out";

  // Keeps a picture of the skinned dialog for a look.
  plat::test::SaveScreenshot(wnd, "skinned_foreign_dialog.bmp");

  for (Wrapped& w : wrapped) {
    // Each wrapper is reset before the dialog is destroyed, and must restore the original
    // procedure and remove its property.
    w.wrapper.reset();
    EXPECT_EQ(GetWindowLongPtrW(w.wnd, GWLP_WNDPROC), w.ownProc);
    EXPECT_EQ(GetPropW(w.wnd, kWrapperProp), nullptr);
  }
  DestroyWindow(wnd);
}

}  // namespace
}  // namespace skin::test
