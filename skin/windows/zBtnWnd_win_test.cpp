// The button and check-box wrappers on real system buttons under the
// program's own skin: taken over and given back exactly, painted from the
// skin, their state rules, hot tracking and the messages they keep from
// the window's own procedure.
#include <gtest/gtest.h>

#include <functional>

#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/GroupBox.h"
#include "platform/controls/Panel.h"
#include "platform/gdi/ScreenShot_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/windows/ButtonWrapperFixture_test.h"
#include "skin/windows/ButtonWrapperLayout.h"
#include "skin/windows/zBtnWnd.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zPanelWnd.h"
#include "skin/windows/zStaticWnd.h"

namespace skin::test {
namespace {

// Parks the cursor and clears the hot window, so no test starts with a button already hot, which
// would otherwise make its state 1.
class ButtonWrapperTest : public OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    ParkCursor();
    manager->SetHotWindow(nullptr);
  }
  // A counted child records the messages that reach its own procedure, so tests can assert that a
  // message never reached it.
  HWND Button(const wchar_t* text, DWORD style, int x = 20, int y = 20, int w = 120, int h = 32) {
    return MakeCountedChild(form->Handle(), L"BUTTON", text, style, 0, x, y, w, h);
  }
  template <class T>
  std::unique_ptr<T> Wrap(HWND wnd, const char* section) {
    // Hands in no skin data of its own, unlike the platform bit button test, which passes data
    // naming the owner control.
    return TzMainWnd::Wrap<T>(wnd, nullptr, manager.get(), section, false);
  }
};

using WrapFn = std::function<std::unique_ptr<TzMainWnd>(HWND, TxSkinManager*)>;

template <class T>
WrapFn Maker(const char* section) {
  // Captures only a string literal, which outlives every use of the returned function.
  return [section](HWND wnd, TxSkinManager* manager) -> std::unique_ptr<TzMainWnd> {
    return TzMainWnd::Wrap<T>(wnd, nullptr, manager, section, false);
  };
}

// Every wrapper kind takes a real window over and gives it back exactly:
// its own procedure, no property left, and the window paints itself again.
TEST_F(ButtonWrapperTest, EachWrapperKindGivesItsWindowBackExactly) {
  // Each case lists the window class, its style and the wrapper made for it.
  struct Case {
    const char* name;
    const wchar_t* cls;
    DWORD style;
    WrapFn wrap;
  };
  const Case cases[] = {
      {"push button", L"BUTTON", BS_PUSHBUTTON, Maker<TzBtnWnd>("BUTTON")},
      {"bit button", L"BUTTON", BS_PUSHBUTTON, Maker<TzBitBtnWnd>("BUTTON")},
      {"check box", L"BUTTON", BS_AUTOCHECKBOX, Maker<TzCheckBoxWnd>("CHECKBOX")},
      {"radio button", L"BUTTON", BS_AUTORADIOBUTTON, Maker<TzCheckBoxWnd>("CHECKBOX")},
      {"group box", L"BUTTON", BS_GROUPBOX, Maker<TzGroupBoxWnd>("GROUPBOX")},
      {"static text", L"STATIC", SS_LEFT, Maker<TzStaticWnd>("CHECKBOX")},
      {"icon", L"STATIC", SS_ICON, Maker<TzIconWnd>("CHECKBOX")},
      {"link", L"STATIC", SS_LEFT, Maker<TzLinkWnd>("CHECKBOX")},
      {"size grip", L"SCROLLBAR", SBS_SIZEBOX | SBS_SIZEBOXBOTTOMRIGHTALIGN, Maker<TzSizerWnd>("CHECKBOX")},
      {"nested page", L"STATIC", SS_LEFT, Maker<TzTransPanelWnd>("CHECKBOX")},
      {"dialog panel", L"STATIC", SS_LEFT, Maker<TzDlgPanelWnd>("GROUPBOX")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = MakeCountedChild(form->Handle(), c.cls, L"Caption", c.style, 0, 20, 20, 140, 60);
    ASSERT_NE(wnd, nullptr);
    Pump();
    // The procedure and the property names are recorded before wrapping, so the release can be
    // checked against the exact originals.
    const LONG_PTR ownProc = GetWindowLongPtrW(wnd, GWLP_WNDPROC);
    const std::set<std::wstring> ownProps = PropNames(wnd);
    auto wrapper = c.wrap(wnd, manager.get());
    EXPECT_FALSE(wrapper->Detached);
    // While wrapped, the window's procedure is replaced and the wrapper property points to this
    // wrapper.
    EXPECT_NE(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
    EXPECT_EQ(GetWrapperProp(wnd), wrapper.get());
    // SMC_ISSKINNED answers 1 only while a wrapper holds the window.
    EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 1);
    RepaintNow(wnd);
    // The counts are cleared after the skinned repaint, so only the paint after release counts
    // below.
    ClearOwnCounts(wnd);
    // Destroying the wrapper is what gives the window back.
    wrapper.reset();
    EXPECT_EQ(GetWindowLongPtrW(wnd, GWLP_WNDPROC), ownProc);
    EXPECT_EQ(PropNames(wnd), ownProps);
    EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0), 0);
    RepaintNow(wnd);
    // A WM_PAINT reaching the window's own procedure proves it paints itself again.
    EXPECT_GT(OwnCount(wnd, WM_PAINT), 0) << "the window paints itself again";
    DestroyWindow(wnd);
  }
}

// A wrapper whose window is destroyed lets go of it on the way.
TEST_F(ButtonWrapperTest, ADestroyedButtonDetachesItsWrapper) {
  HWND wnd = Button(L"Gone", BS_PUSHBUTTON);
  auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
  // The wrapper outlives its window here; it must end up detached, not left pointing at a dead
  // handle.
  DestroyWindow(wnd);
  EXPECT_TRUE(wrapper->Detached);
}

// The face comes from the skin's BUTTON section and the window shows the
// cache.
TEST_F(ButtonWrapperTest, APushButtonShowsTheButtonSectionsFace) {
  HWND wnd = Button(L"OK", BS_PUSHBUTTON, 20, 20, 120, 32);
  auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
  // RepaintNow paints synchronously, so the cache has been rebuilt and marked valid before the
  // assertions.
  RepaintNow(wnd);
  ASSERT_FALSE(wrapper->SkinData->CacheInvalid);
  // State 0 holds because the cursor is parked and the button has neither focus nor default style.
  ASSERT_EQ(wrapper->CurrentState(), 0);
  // The face the skin draws for this window in state 0, compared pixel by pixel with the window.
  const auto face = SectionFace(*manager, wnd, "BUTTON", 0);
  // Border, face above the caption, and face beside it.
  for (POINT at : {POINT{1, 16}, POINT{60, 4}, POINT{10, 16}, POINT{110, 20}}) {
    SCOPED_TRACE(std::to_string(at.x) + "," + std::to_string(at.y));
    EXPECT_EQ(WindowPixel(wnd, at.x, at.y), face->Canvas().Pixels(at.x, at.y));
  }
  // The caption is drawn: some pixel of its middle row is not the face.
  bool text = false;
  // The middle row, 16 of 32, crosses the caption between x 40 and 79.
  for (int x = 40; x < 80; ++x) text |= WindowPixel(wnd, x, 16) != face->Canvas().Pixels(x, 16);
  EXPECT_TRUE(text);
}

// The state rules of a push button.
TEST_F(ButtonWrapperTest, PushButtonStates) {
  struct Case {
    const char* name;
    DWORD style;
    std::function<void(HWND)> act;
    int state;
  };
  // The disabled default button shows that being disabled outranks the default style.
  const Case cases[] = {
      {"plain", BS_PUSHBUTTON, [](HWND) {}, 0},
      {"default push button", BS_DEFPUSHBUTTON, [](HWND) {}, 1},
      {"focused", BS_PUSHBUTTON, [](HWND wnd) { SetFocus(wnd); }, 1},
      {"pushed", BS_PUSHBUTTON, [](HWND wnd) { SendMessageW(wnd, BM_SETSTATE, TRUE, 0); }, 2},
      {"disabled default", BS_DEFPUSHBUTTON, [](HWND wnd) { EnableWindow(wnd, FALSE); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Focus goes back to the form first, so focus from an earlier case cannot make a button state
    // 1.
    SetFocus(form->Handle());
    HWND wnd = Button(L"State", c.style);
    auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
    c.act(wnd);
    Pump();
    EXPECT_EQ(wrapper->CurrentState(), c.state);
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// A long caption wraps only when the window has BS_MULTILINE; a pushed
// caption moves one pixel right and down.
TEST_F(ButtonWrapperTest, CaptionWrapsOnlyWhenMultiline) {
  struct Case {
    DWORD style;
    bool wraps;
  };
  for (const Case& c : {Case{BS_PUSHBUTTON, false}, Case{BS_PUSHBUTTON | BS_MULTILINE, true}}) {
    SCOPED_TRACE(c.wraps ? "multiline" : "single line");
    // A 90-pixel width leaves MaxCaptionWidth 90 - 2 = 88, so the single-line caption measures
    // wider than 88 and the wrapped one fits within it.
    HWND wnd = Button(L"A caption far too long for its narrow button", c.style, 20, 20, 90, 60);
    auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
    RepaintNow(wnd);
    auto* cache = wrapper->SkinData->CacheBmp.get();
    // MeasureCaption uses whatever font the cache canvas holds, so setting it here makes the line
    // height and the measurement come from the same font.
    cache->Canvas().Font().SetHandle(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    const int lineHeight = cache->Canvas().TextHeight(std::u16string_view(u"Wg"));
    const SIZE measured = wrapper->MeasureCaption();
    if (c.wraps) {
      EXPECT_GE(measured.cy, 2 * lineHeight);
      EXPECT_LE(measured.cx, 88);
    } else {
      EXPECT_EQ(measured.cy, lineHeight);
      EXPECT_GT(measured.cx, 88);
    }
    const plat::TRect up = wrapper->CaptionRect();
    // Pushing moves the caption one pixel right and down; the comparison is against the unpushed
    // rectangle.
    SendMessageW(wnd, BM_SETSTATE, TRUE, 0);
    const plat::TRect down = wrapper->CaptionRect();
    EXPECT_EQ(down.Left, up.Left + 1);
    EXPECT_EQ(down.Top, up.Top + 1);
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// Moving the mouse over the button makes it hot (state 1, the hot face);
// the cursor leaving clears it; a hot entry with the cursor outside
// changes nothing.
TEST_F(ButtonWrapperTest, MouseMoveMakesTheButtonHotOnlyWhileTheCursorIsInside) {
  HWND wnd = Button(L"Hot", BS_PUSHBUTTON, 20, 20, 120, 32);
  auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
  RepaintNow(wnd);
  // The unhovered face at a point above the caption, kept for comparison after the hot state ends.
  const plat::TColor normal = WindowPixel(wnd, 60, 4);

  // The hot entry arrives with the cursor still parked outside, so it must be ignored.
  SendSkinCmdToWnd(wnd, SMC_HOTENTER, reinterpret_cast<LPARAM>(manager.get()));
  EXPECT_FALSE(wrapper->SkinData->Hovered) << "the cursor is not inside";

  RECT r{};
  GetWindowRect(wnd, &r);
  // The cursor is really moved into the window, because the wrapper checks it with GetCursorPos,
  // not the message's coordinates.
  ASSERT_TRUE(SetCursorPos(r.left + 60, r.top + 16));
  SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(60, 16));
  Pump();
  EXPECT_EQ(manager->HotWindow(), wnd);
  EXPECT_TRUE(wrapper->SkinData->Hovered);
  EXPECT_EQ(wrapper->CurrentState(), 1);
  const auto hotFace = SectionFace(*manager, wnd, "BUTTON", 1);
  // The window shows the skin's hot face, state 1, at the same point.
  EXPECT_EQ(WindowPixel(wnd, 60, 4), hotFace->Canvas().Pixels(60, 4));
  EXPECT_NE(WindowPixel(wnd, 60, 4), normal) << "the skin's hot face differs from the normal one";

  ParkCursor();
  // The cursor leaves and a mouse move follows; the wrapper must release the hot window and return
  // to the normal face.
  SendMessageW(wnd, WM_MOUSEMOVE, 0, MAKELPARAM(500, 500));
  Pump();
  EXPECT_EQ(manager->HotWindow(), nullptr);
  EXPECT_FALSE(wrapper->SkinData->Hovered);
  EXPECT_EQ(wrapper->CurrentState(), 0);
  EXPECT_EQ(WindowPixel(wnd, 60, 4), normal);
  wrapper.reset();
  DestroyWindow(wnd);
}

// Disabled: the enabled image keeps 0.4 of itself over the parent's
// background, as the skinned controls fade.
TEST_F(ButtonWrapperTest, ADisabledButtonOrCheckBoxIsFadedIntoItsBackground) {
  struct Case {
    const char* name;
    DWORD style;
    WrapFn wrap;
    POINT at;
  };
  const Case cases[] = {
      {"push button border", BS_PUSHBUTTON, Maker<TzBtnWnd>("BUTTON"), {0, 16}},
      {"push button face", BS_PUSHBUTTON, Maker<TzBtnWnd>("BUTTON"), {60, 3}},
      {"check box glyph", BS_AUTOCHECKBOX, Maker<TzCheckBoxWnd>("CHECKBOX"), {6, 16}},
  };
  // The parent form's background colour, expected to show through 0.6 of each faded pixel.
  const plat::TColor behind = manager->GlobalColorRGB();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = Button(L"Fade", c.style, 20, 20, 120, 32);
    // Checked, so the check box case fades the checked glyph.
    SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0);
    auto wrapper = c.wrap(wnd, manager.get());
    RepaintNow(wnd);
    const plat::TColor enabled = WindowPixel(wnd, c.at.x, c.at.y);
    EnableWindow(wnd, FALSE);
    RepaintNow(wnd);
    const plat::TColor disabled = WindowPixel(wnd, c.at.x, c.at.y);
    // A tolerance of 2 allows for rounding in the mix.
    EXPECT_TRUE(NearColor(disabled, MixColors(enabled, behind, 0.4), 2))
        << std::hex << enabled << " -> " << disabled << " over " << behind;
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// The glyph drawn is the skin's mask for the button's style and check
// state, drawn over the CHECKBOX face at the left edge, vertically centred.
TEST_F(ButtonWrapperTest, CheckBoxesAndRadioButtonsShowTheirSkinGlyph) {
  struct Case {
    DWORD style;
    WPARAM check;
    const char* glyph;
  };
  // The plain BS_RADIOBUTTON case shows that radio buttons without the auto style get the radio
  // glyph too.
  const Case cases[] = {
      {BS_AUTOCHECKBOX, BST_UNCHECKED, "BOXUNCHECKED"},  {BS_AUTOCHECKBOX, BST_CHECKED, "BOXCHECKED"},
      {BS_AUTO3STATE, BST_INDETERMINATE, "BOXGRAYED"},   {BS_AUTORADIOBUTTON, BST_UNCHECKED, "RADIOUNCHECKED"},
      {BS_AUTORADIOBUTTON, BST_CHECKED, "RADIOCHECKED"}, {BS_RADIOBUTTON, BST_CHECKED, "RADIOCHECKED"},
  };
  const int global = manager->Tables().FixedIndexes.GlobalInfo;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.glyph);
    HWND wnd = Button(L"Choice", c.style, 20, 20, 120, 30);
    SendMessageW(wnd, BM_SETCHECK, c.check, 0);
    auto wrapper = Wrap<TzCheckBoxWnd>(wnd, "CHECKBOX");
    RepaintNow(wnd);
    const int index = manager->MaskIndexOf(global, "GLOBALINFO", c.glyph);
    ASSERT_TRUE(manager->IsValidMaskIndex(index));
    EXPECT_EQ(wrapper->GlyphIndex(wrapper->CheckState()), index);
    const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(index)];
    // Glyph size as GlyphRect computes it: a third of the image's width and half its height, or
    // the mask's state size.
    const int gw = mask.Image ? mask.Image->width / 3 : mask.StateWidth();
    const int gh = mask.Image ? mask.Image->height / 2 : mask.StateHeight();
    auto expected = SectionFace(*manager, wnd, "CHECKBOX", 0);
    // The glyph sits at x 0, centred in the 30-pixel height.
    const plat::TPoint at{0, (30 - gh) / 2};
    // The expected image is the CHECKBOX face with the mask drawn in state 0, unfocused and cold.
    DrawMaskGlyph(expected.get(), at, 0, 1, mask, FillCacheInfo(expected.get(), 0, 0));
    int differing = 0;
    for (int y = at.Y; y < at.Y + gh; ++y)
      for (int x = at.X; x < at.X + gw; ++x) differing += WindowPixel(wnd, x, y) != expected->Canvas().Pixels(x, y);
    EXPECT_EQ(differing, 0) << "pixels of the glyph not as the skin draws it";
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

TEST_F(ButtonWrapperTest, CheckingRepaintsTheGlyph) {
  HWND wnd = Button(L"Toggle", BS_AUTOCHECKBOX, 20, 20, 120, 30);
  auto wrapper = Wrap<TzCheckBoxWnd>(wnd, "CHECKBOX");
  RepaintNow(wnd);
  // The 14 x 14 block from y 8 covers the glyph in a 30-pixel window.
  auto glyphPixels = [&] {
    std::vector<plat::TColor> pixels;
    for (int y = 8; y < 22; ++y)
      for (int x = 0; x < 14; ++x) pixels.push_back(WindowPixel(wnd, x, y));
    return pixels;
  };
  const auto unchecked = glyphPixels();
  SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0);
  // There is no Pump here: the wrapper handles BM_SETCHECK and paints before SendMessageW returns.
  EXPECT_NE(glyphPixels(), unchecked) << "BM_SETCHECK repaints at once";
  SendMessageW(wnd, BM_SETCHECK, BST_UNCHECKED, 0);
  // Unchecking gives back exactly the first image.
  EXPECT_EQ(glyphPixels(), unchecked);
  wrapper.reset();
  DestroyWindow(wnd);
}

// The wrappers paint everything: background erasing and the frame never
// reach the window's own procedure.
TEST_F(ButtonWrapperTest, EraseAndFrameMessagesNeverReachTheWindow) {
  struct Case {
    const char* name;
    const wchar_t* cls;
    DWORD style;
    WrapFn wrap;
    std::vector<UINT> kept;
  };
  // Each kind lists only the messages it keeps from its own procedure; the bit button and the
  // nested page do not assert on WM_PAINT.
  const Case cases[] = {
      {"push button", L"BUTTON", BS_PUSHBUTTON, Maker<TzBtnWnd>("BUTTON"), {WM_ERASEBKGND, WM_NCPAINT, WM_PAINT}},
      {"bit button", L"BUTTON", BS_PUSHBUTTON, Maker<TzBitBtnWnd>("BUTTON"), {WM_ERASEBKGND, WM_NCPAINT}},
      {"check box", L"BUTTON", BS_AUTOCHECKBOX, Maker<TzCheckBoxWnd>("CHECKBOX"),
       {WM_ERASEBKGND, WM_NCPAINT, WM_PAINT}},
      {"static", L"STATIC", SS_LEFT, Maker<TzStaticWnd>("CHECKBOX"), {WM_ERASEBKGND, WM_PAINT}},
      {"size grip", L"SCROLLBAR", SBS_SIZEBOX, Maker<TzSizerWnd>("CHECKBOX"), {WM_ERASEBKGND, WM_NCPAINT, WM_PAINT}},
      {"nested page", L"STATIC", SS_LEFT, Maker<TzTransPanelWnd>("CHECKBOX"), {WM_ERASEBKGND, WM_NCPAINT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = MakeCountedChild(form->Handle(), c.cls, L"Own", c.style, 0, 20, 20, 120, 40);
    auto wrapper = c.wrap(wnd, manager.get());
    ClearOwnCounts(wnd);
    RepaintNow(wnd);
    HDC dc = GetDC(wnd);
    // The erase message is sent with a real DC, as the system would send it.
    SendMessageW(wnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(wnd, dc);
    SendMessageW(wnd, WM_NCPAINT, 1, 0);
    // A count above 0 would mean the window's own erasing or frame drawing ran.
    for (UINT msg : c.kept) EXPECT_EQ(OwnCount(wnd, msg), 0) << "message " << std::hex << msg;
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// A raw button with a bitmap: its glyph sits two pixels left of the
// caption, which moves right by half the glyph.
TEST_F(ButtonWrapperTest, ARawBitButtonPlacesItsBitmapBesideTheCaption) {
  HWND wnd = Button(L"Go", BS_PUSHBUTTON | BS_BITMAP, 20, 20, 140, 40);
  // A 16 x 12 bitmap set with BM_SETIMAGE is the raw window's glyph, found through BM_GETIMAGE.
  HBITMAP picture = CreateBitmap(16, 12, 1, 32, nullptr);
  SendMessageW(wnd, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
  auto withGlyph = Wrap<TzBitBtnWnd>(wnd, "BUTTON");
  RepaintNow(wnd);
  const SIZE glyph = withGlyph->GlyphSize();
  EXPECT_EQ(glyph.cx, 16);
  EXPECT_EQ(glyph.cy, 12);
  const plat::TRect caption = withGlyph->CaptionRect();
  const plat::TRect at = withGlyph->GlyphRect();
  // The glyph ends two pixels left of the caption and is centred vertically: (40 - 12) / 2 = 14.
  EXPECT_EQ(at.Right, caption.Left - 2);
  EXPECT_EQ(at.Top, (40 - 12) / 2);
  withGlyph.reset();
  // The same window wrapped as a plain button gives the unshifted caption; the difference is 16 /
  // 2 + 1 = 9.
  auto plain = Wrap<TzBtnWnd>(wnd, "BUTTON");
  RepaintNow(wnd);
  EXPECT_EQ(caption.Left, plain->CaptionRect().Left + 16 / 2 + 1);
  plain.reset();
  DestroyWindow(wnd);
  DeleteObject(picture);
}

// A platform bit button: its glyph's transparent colour (pixel 0, 0) shows
// the face, the rest of the glyph is copied where the layout puts it, left
// of the caption.
TEST_F(ButtonWrapperTest, ABitButtonsGlyphIsCopiedBesideItsCaption) {
  auto* button = new plat::TBitBtn(form.get());
  button->SetBounds(20, 20, 140, 40);
  button->SetCaption(u"Glyph");
  plat::TBitmap glyph;
  glyph.SetPixelFormat(plat::pf24bit);
  glyph.SetSize(16, 16);
  glyph.Canvas().Brush().SetColor(0x0000FF);
  glyph.Canvas().FillRect(plat::TRect(0, 0, 16, 16));
  glyph.Canvas().Brush().SetColor(0xFFFFFF);
  // The top four rows share the colour of pixel (0, 0), so they are drawn as transparent.
  glyph.Canvas().FillRect(plat::TRect(0, 0, 16, 4));  // the top rows: transparent
  button->SetGlyph(glyph);
  button->SetParent(form.get());
  button->HandleNeeded();
  Pump();
  TxCommonData data(button, true);
  data.SetSkinManager(manager.get());
  data.SetSkinSection("BUTTON");
  // With the owner control set, BitBtn() finds the platform button and the glyph is laid out and
  // drawn from it.
  data.OwnerControl = button;
  auto wrapper = TzMainWnd::Wrap<TzBitBtnWnd>(button->Handle(), &data, manager.get(), "BUTTON", false);
  RepaintNow(button->Handle());
  const SIZE size = wrapper->GlyphSize();
  EXPECT_EQ(size.cx, 16);
  EXPECT_EQ(size.cy, 16);
  const plat::TRect at = wrapper->GlyphRect();
  const plat::TRect caption = wrapper->CaptionRect();
  EXPECT_LT(at.Right, caption.Left + 2) << "glyph left of the caption";
  // The 16-pixel glyph is centred in the 40-pixel height: (40 - 16) / 2 = 12.
  EXPECT_EQ(at.Top, (40 - 16) / 2);
  HWND wnd = button->Handle();
  // Row 10 lies below the transparent rows, so it must show the glyph's own colour.
  EXPECT_EQ(WindowPixel(wnd, at.Left + 8, at.Top + 10), plat::TColor(0x0000FF)) << "the glyph's own pixels";
  const auto face = SectionFace(*manager, wnd, "BUTTON", wrapper->CurrentState());
  // Row 1 is transparent, so it must show the face for the current state.
  EXPECT_EQ(WindowPixel(wnd, at.Left + 8, at.Top + 1), face->Canvas().Pixels(at.Left + 8, at.Top + 1))
      << "transparent pixels show the face";
  wrapper.reset();
  delete button;
}

// Text, enabling and pushing repaint the button at once; the text reaches
// the button's own procedure once and the wrapper knows the new caption.
TEST_F(ButtonWrapperTest, ChangesRepaintTheButtonAtOnce) {
  struct Case {
    const char* name;
    std::function<void(HWND)> change;
  };
  const Case cases[] = {
      {"text", [](HWND wnd) { SetWindowTextW(wnd, L"Another text"); }},
      {"pushed", [](HWND wnd) { SendMessageW(wnd, BM_SETSTATE, TRUE, 0); }},
      {"disabled", [](HWND wnd) { EnableWindow(wnd, FALSE); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND wnd = Button(L"Text", BS_PUSHBUTTON, 20, 20, 120, 32);
    auto wrapper = Wrap<TzBtnWnd>(wnd, "BUTTON");
    RepaintNow(wnd);
    auto pixels = [&] {
      std::vector<plat::TColor> all;
      for (int y = 0; y < 32; y += 2)
        for (int x = 0; x < 120; x += 2) all.push_back(WindowPixel(wnd, x, y));
      return all;
    };
    const auto before = pixels();
    ClearOwnCounts(wnd);
    c.change(wnd);
    // No Pump before comparing: each change must be on screen when the call returns.
    EXPECT_NE(pixels(), before) << "repainted without waiting for the queue";
    EXPECT_FALSE(wrapper->SkinData->CacheInvalid);
    if (std::string(c.name) == "text") {
      // The new text must reach the window's own procedure exactly once, even though the wrapper
      // handles the message first.
      EXPECT_EQ(OwnCount(wnd, WM_SETTEXT), 1);
      EXPECT_EQ(wrapper->Caption, u"Another text");
    }
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// After any change and the queue's messages, a push button or check box
// shows exactly its cache: the system's own button painting never shows
// through.
TEST_F(ButtonWrapperTest, AButtonShowsOnlyItsCacheAfterEveryChange) {
  struct Kind {
    const char* name;
    DWORD style;
    WrapFn wrap;
  };
  // Each kind is run through every change below: 3 kinds by 7 changes.
  const Kind kinds[] = {
      {"push button", BS_PUSHBUTTON, Maker<TzBtnWnd>("BUTTON")},
      {"check box", BS_AUTOCHECKBOX, Maker<TzCheckBoxWnd>("CHECKBOX")},
      {"radio button", BS_AUTORADIOBUTTON, Maker<TzCheckBoxWnd>("CHECKBOX")},
  };
  struct Change {
    const char* name;
    std::function<void(HWND)> change;
  };
  const Change changes[] = {
      {"text", [](HWND wnd) { SetWindowTextW(wnd, L"Another text"); }},
      {"checked", [](HWND wnd) { SendMessageW(wnd, BM_SETCHECK, BST_CHECKED, 0); }},
      {"focused", [](HWND wnd) { SetFocus(wnd); }},
      {"space", [](HWND wnd) { SendMessageW(wnd, WM_KEYDOWN, VK_SPACE, 0); }},
      {"pushed", [](HWND wnd) { SendMessageW(wnd, BM_SETSTATE, TRUE, 0); }},
      {"clicked", [](HWND wnd) { SendMessageW(wnd, BM_CLICK, 0, 0); }},
      {"disabled", [](HWND wnd) { EnableWindow(wnd, FALSE); }},
  };
  for (const Kind& kind : kinds) {
    for (const Change& c : changes) {
      SCOPED_TRACE(std::string(kind.name) + ", " + c.name);
      // Focus goes to the form first, so the "focused" change really is a focus change.
      SetFocus(form->Handle());
      HWND wnd = Button(L"Box", kind.style, 20, 20, 120, 30);
      auto wrapper = kind.wrap(wnd, manager.get());
      RepaintNow(wnd);
      c.change(wnd);
      // The queue is drained too, so anything the system paints late would show as differing
      // pixels.
      Pump();
      int differing = 0;
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 120; ++x)
          differing += WindowPixel(wnd, x, y) != wrapper->SkinData->CacheBmp->Canvas().Pixels(x, y);
      EXPECT_EQ(differing, 0);
      EXPECT_FALSE(wrapper->SkinData->CacheInvalid);
      wrapper.reset();
      DestroyWindow(wnd);
    }
  }
}

// A thousand repaints of every wrapper kind leave the process with as many
// GDI objects as before.
TEST_F(ButtonWrapperTest, RepaintingLeaksNoGdiObjects) {
  HANDLE process = GetCurrentProcess();
  auto gdiObjects = [process] { return GetGuiResources(process, GR_GDIOBJECTS); };
  {
    const DWORD before = gdiObjects();
    // A probe brush checks whether creating an object raises the count at all.
    HBRUSH probe = CreateSolidBrush(RGB(1, 2, 3));
    const bool counted = gdiObjects() > before;
    DeleteObject(probe);
    if (!counted) GTEST_SKIP() << "this system does not count a process's GDI objects";
  }
  struct Made {
    HWND wnd;
    std::unique_ptr<TzMainWnd> wrapper;
  };
  std::vector<Made> made;
  auto add = [&](const wchar_t* cls, DWORD style, int y, WrapFn wrap) {
    // The link markup gives the link wrapper something to parse and paint.
    HWND wnd = MakeCountedChild(form->Handle(), cls, L"Leak <A>test</A>", style, 0, 20, y, 140, 28);
    made.push_back({wnd, wrap(wnd, manager.get())});
  };
  add(L"BUTTON", BS_DEFPUSHBUTTON, 5, Maker<TzBtnWnd>("BUTTON"));
  add(L"BUTTON", BS_PUSHBUTTON, 35, Maker<TzBitBtnWnd>("BUTTON"));
  add(L"BUTTON", BS_AUTOCHECKBOX, 65, Maker<TzCheckBoxWnd>("CHECKBOX"));
  add(L"BUTTON", BS_GROUPBOX, 95, Maker<TzGroupBoxWnd>("GROUPBOX"));
  add(L"STATIC", SS_LEFT, 125, Maker<TzStaticWnd>("CHECKBOX"));
  add(L"STATIC", SS_LEFT, 155, Maker<TzLinkWnd>("CHECKBOX"));
  add(L"STATIC", SS_ICON, 185, Maker<TzIconWnd>("CHECKBOX"));
  add(L"SCROLLBAR", SBS_SIZEBOX, 215, Maker<TzSizerWnd>("CHECKBOX"));
  add(L"STATIC", SS_LEFT, 245, Maker<TzTransPanelWnd>("CHECKBOX"));
  add(L"STATIC", SS_LEFT, 275, Maker<TzDlgPanelWnd>("GROUPBOX"));
  // The first repaint creates every cache; only the thousand after it are counted.
  RepaintNow(form->Handle());
  const DWORD before = gdiObjects();
  for (int i = 0; i < 1000; ++i) RepaintNow(form->Handle());
  // Any object left over per repaint would show up a thousandfold.
  EXPECT_EQ(gdiObjects(), before);
  for (Made& m : made) {
    m.wrapper.reset();
    DestroyWindow(m.wnd);
  }
}

// Controls of the classes the skin manager lists are wrapped by the
// control adapter with the wrapper of their kind, painted from the cache,
// and given back when the adapter goes.
TEST_F(ButtonWrapperTest, TheControlAdapterWrapsListedButtonsBoxesAndPanels) {
  // Registers the platform class names by list kind, so the adapter recognises each control.
  manager->ThirdParty().SetByIndex(tpButtons, "TButton");
  manager->ThirdParty().SetByIndex(tpBitBtns, "TBitBtn");
  manager->ThirdParty().SetByIndex(tpCheckBoxes, "TCheckBox");
  manager->ThirdParty().SetByIndex(tpGroupBoxes, "TGroupBox");
  manager->ThirdParty().SetByIndex(tpPanels, "TPanel");
  manager->LoadThirdPartyLists(false);
  struct Case {
    plat::TWinControl* control;
    std::function<bool(TzMainWnd*)> isKind;
    const char* section;
  };
  auto place = [&](plat::TWinControl* control, int y) {
    control->SetBounds(20, y, 140, 40);
    control->SetCaption(u"Listed");
    control->SetParent(form.get());
    control->HandleNeeded();
    return control;
  };
  const Case cases[] = {
      {place(new plat::TButton(form.get()), 10), [](TzMainWnd* w) { return typeid(*w) == typeid(TzBtnWnd); }, "BUTTON"},
      {place(new plat::TBitBtn(form.get()), 60), [](TzMainWnd* w) { return typeid(*w) == typeid(TzBitBtnWnd); }, "BUTTON"},
      {place(new plat::TCheckBox(form.get()), 110), [](TzMainWnd* w) { return typeid(*w) == typeid(TzCheckBoxWnd); }, "CHECKBOX"},
      {place(new plat::TGroupBox(form.get()), 160), [](TzMainWnd* w) { return typeid(*w) == typeid(TzGroupBoxWnd); }, "GROUPBOX"},
      {place(new plat::TPanel(form.get()), 210), [](TzMainWnd* w) { return typeid(*w) == typeid(TzPanelWnd); }, "PANEL"},
  };
  Pump();
  auto adapter = std::make_unique<TzCtrlAdapter>(nullptr, manager.get());
  adapter->AdaptAll(form.get());
  // Exactly five controls are adapted: the five placed here, and nothing else on the form.
  ASSERT_EQ(adapter->Count(), static_cast<int>(std::size(cases)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->ClassName());
    TzMainWnd* wrapper = GetWrapperProp(c.control->Handle());
    ASSERT_NE(wrapper, nullptr);
    // typeid demands the exact wrapper class, so a base class wrapper would fail.
    EXPECT_TRUE(c.isKind(wrapper));
    EXPECT_EQ(wrapper->SkinData->SkinSection(), c.section);
    // Adapted controls are taken over through their WindowProc, which SavedWndMethod records.
    EXPECT_TRUE(wrapper->SavedWndMethod) << "taken over through the control's WindowProc";
    RepaintNow(c.control->Handle());
    EXPECT_FALSE(wrapper->SkinData->CacheInvalid);
    // Point (3, 38) near the bottom-left corner must show the cache.
    EXPECT_EQ(WindowPixel(c.control->Handle(), 3, 38), wrapper->SkinData->CacheBmp->Canvas().Pixels(3, 38));
  }
  plat::test::SaveScreenshot(form->Handle(), "adapted_buttons_and_panels.bmp");
  // Releasing the adapter must release every wrapper it made.
  adapter.reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.control->ClassName());
    EXPECT_EQ(GetWrapperProp(c.control->Handle()), nullptr);
    // Each window answers SMC_ISSKINNED with 0 once released.
    EXPECT_EQ(SendSkinCmdToWnd(c.control->Handle(), SMC_ISSKINNED, 0), 0);
  }
}

}  // namespace
}  // namespace skin::test
