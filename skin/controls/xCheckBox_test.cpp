// The skinned check box under Wine with the program's own skin: the layout
// of glyph and caption, a state table driven by real mouse and key
// messages, the face's pixels against the skin (on a form that paints
// itself into the cache, at a position away from the origin), and the
// state handed to the system button when the skin goes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/gdi/Color.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xCheckBox.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"

namespace skin::test {
namespace {

// Each row gives the expected glyph and caption rectangles. In the first row the glyph sits at the
// margin, x = 2, and is centred in height: (20 - 13) / 2 = 3, so it spans 2..15 by 3..16. The
// caption starts 4 further on, at 19, with its 60 x 13 size placed from the top margin. The
// glyph-right row mirrors this: the glyph spans 120 - 2 - 13 = 105 to 118, and the caption fills
// the 101-wide room from 2 to 103. Word wrap shifts the caption one pixel left, and an indent of 6
// moves it from 19 to 25.
TEST(CheckBoxLayoutTest, GlyphAndCaptionRectanglesAndAutoSize) {
  struct Case {
    const char* what;
    CheckBoxLayout layout;
    plat::TSize text;
    bool wordWrap;
    plat::TRect glyph, caption;
  };
  const Case cases[] = {
      // 13 x 13 glyph at the left of a 120 x 20 box; room 120-13-0-4-2 = 101.
      {"glyph left", {120, 20, 2, 0, true, {13, 13}}, {60, 13}, false, {2, 3, 15, 16}, {19, 2, 79, 15}},
      {"glyph right", {120, 20, 2, 0, false, {13, 13}}, {60, 13}, false, {105, 3, 118, 16}, {2, 2, 103, 15}},
      {"word wrap moves up and left", {120, 20, 2, 0, true, {13, 13}}, {60, 13}, true, {2, 3, 15, 16},
       {18, 2, 78, 15}},
      {"text indent widens the gap", {120, 20, 2, 6, true, {13, 13}}, {60, 13}, false, {2, 3, 15, 16},
       {25, 2, 85, 15}},
      {"a tall caption keeps the margin on top", {120, 20, 3, 0, true, {13, 13}}, {60, 30}, false,
       {3, 3, 16, 16}, {20, 2, 80, 32}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.layout.GlyphRect(), c.glyph) << c.what;
    EXPECT_EQ(c.layout.CaptionRect(c.text, c.wordWrap), c.caption) << c.what;
  }
  const CheckBoxLayout box{120, 20, 2, 5, true, {13, 13}};
  // Glyph + 2 x margin + caption + indent + 8; the taller of glyph and
  // caption + 2 x margin, plus 2.
  EXPECT_EQ(box.AutoSize({60, 13}, true), (plat::TSize{13 + 4 + 60 + 5 + 8, 13 + 4 + 2}));
  // With a zero-sized text and false, neither the indent nor the extra 8 is added. The result is
  // only glyph + 4 wide (17) and glyph + 2 high (15).
  EXPECT_EQ(box.AutoSize({0, 0}, false), (plat::TSize{13 + 4, 13 + 2}));
  const CheckBoxLayout big{120, 20, 2, 0, true, {24, 24}};
  // A glyph taller than caption plus margins sets the height on its own: max(24, 13 + 4) + 2 = 26.
  // The width is 24 + 4 + 60 + 0 + 8 = 96.
  EXPECT_EQ(big.AutoSize({60, 13}, true), (plat::TSize{24 + 4 + 68, 24 + 2}));
}

class TxCheckBoxTest : public OwnSkinTest {
 protected:
  // Builds a check box the way a form load would. First the skin data learns that its owner is
  // loaded, then the auto-size runs, then pending messages are pumped. This means the box is
  // already painted when a test reads its cache or the screen. The focus rectangle is turned off
  // so it cannot change the pixels being compared.
  TxCheckBox* AddCheckBox(const std::u16string& caption, int left = 50, int top = 40) {
    auto* box = new TxCheckBox(form.get());
    box->SetParent(form.get());
    box->SetBounds(left, top, 200, 20);
    box->SetCaption(caption);
    box->SetShowFocus(false);
    box->SkinData()->AfterOwnerLoaded();
    box->AdjustSize();
    Pump();
    return box;
  }
  // The default point (5, 5) lies inside the client area and, with the glyph on the left, over the
  // glyph. Mouse messages therefore land on the box itself.
  static void Send(TxCheckBox& box, UINT msg, WPARAM wParam = 0, LPARAM lParam = MAKELPARAM(5, 5)) {
    SendMessageW(box.Handle(), msg, wParam, lParam);
  }
  // The check glyph drawn for `state` into a bitmap of the form's colour.
  plat::TColor SkinGlyphPixel(plat::TCheckBoxState state, int glyphState, plat::TPoint at, plat::TColor behind) {
    // Any state other than checked or grayed is drawn with the unchecked mask.
    const char* name = state == plat::cbChecked ? "BOXCHECKED" : state == plat::cbGrayed ? "BOXGRAYED" : "BOXUNCHECKED";
    const int mask = manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", name);
    EXPECT_TRUE(manager->IsValidMaskIndex(mask)) << name;
    // The bitmap is filled with `behind` first, so the glyph's transparent parts show that colour.
    // When `behind` matches the form's colour, the result is pixel-for-pixel what the control
    // should show over the form. `glyphState` picks the cell, and `at` is relative to the glyph's
    // top-left corner.
    plat::TBitmap bmp;
    bmp.SetPixelFormat(plat::pf24bit);
    bmp.SetSize(40, 40);
    bmp.Canvas().Brush().SetColor(behind);
    bmp.Canvas().FillRect(plat::Rect(0, 0, 40, 40));
    DrawMaskGlyph(&bmp, plat::TPoint{0, 0}, glyphState, 1, manager->Tables().Masks[mask], FillCacheInfo(&bmp, 0, 0));
    return bmp.Canvas().Pixels(at.X, at.Y);
  }
};

TEST_F(TxCheckBoxTest, ItSizesItselfToGlyphAndCaption) {
  TxCheckBox* box = AddCheckBox(u"Пополнение в долг");
  const plat::TRect glyph = box->GlyphRect();
  plat::TSize text;
  GetTextSizeForFont(box->Font().Handle(), box->Caption(), text);
  // With a zero indent the width is glyph + 2 x margin + text + 8, using the real font's measured
  // caption.
  EXPECT_EQ(box->Width(), glyph.Width() + 4 + text.cx + 8);
  EXPECT_EQ(box->Height(), std::max(glyph.Height(), text.cy + 4) + 2);
  EXPECT_EQ(glyph.Left, 2);
  // Left-justified text puts the glyph on the right, as in the glyph-right row of the layout
  // table.
  box->SetAlignment(plat::taLeftJustify);
  EXPECT_EQ(box->GlyphRect().Right, box->Width() - 2) << "the glyph at the right edge, Margin from it";
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, TheFaceShowsTheFormThatPaintsItselfBehindIt) {
  form->SetColor(plat::clAqua);
  // The box is placed away from the form's origin, so a background copied from the wrong offset
  // would not come out aqua. The caption is empty so nothing but the glyph is drawn.
  TxCheckBox* box = AddCheckBox(u"", 150, 90);
  box->SetAutoSize(false);
  // Auto-size is turned off so the 60 x 24 bounds stay. The points checked below then lie right of
  // the glyph, inside the box.
  box->SetBounds(150, 90, 60, 24);
  Pump();
  box->Repaint();
  // Right of the glyph there is nothing but the transparent face: the form.
  EXPECT_EQ(CachePixel(*box->SkinData(), 50, 20), plat::clAqua);
  EXPECT_EQ(CachePixel(*box->SkinData(), 58, 2), plat::clAqua);
  // The screen read confirms that the cached face was actually copied to the window, not just
  // composed.
  EXPECT_EQ(ScreenPixel(*box, 50, 20), plat::clAqua);
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, TheGlyphIsTheSkinsGlyphForEachStateAndLook) {
  form->SetColor(plat::clWhite);
  TxCheckBox* box = AddCheckBox(u"Не запрашивать пароль");
  const plat::TRect g = box->GlyphRect();
  // The form is white and SkinGlyphPixel draws over white, so transparent glyph pixels compare
  // equal. Every pixel of the glyph rectangle must then match the skin's cell.
  auto glyphMatches = [&](plat::TCheckBoxState state, int look) {
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x)
        if (CachePixel(*box->SkinData(), g.Left + x, g.Top + y) !=
            SkinGlyphPixel(state, look, {x, y}, plat::clWhite))
          return false;
    return true;
  };
  // Checks that the window shows what the cache holds, i.e. the repaint reached the screen after a
  // state change.
  auto screenShowsCache = [&] {
    for (int y = 0; y < g.Height(); ++y)
      for (int x = 0; x < g.Width(); ++x)
        if (ScreenPixel(*box, g.Left + x, g.Top + y) != CachePixel(*box->SkinData(), g.Left + x, g.Top + y))
          return false;
    return true;
  };
  EXPECT_TRUE(glyphMatches(plat::cbUnchecked, 0));
  // A state set in code is painted without being asked.
  box->SetChecked(true);
  Pump();
  EXPECT_TRUE(glyphMatches(plat::cbChecked, 0));
  // Proves the checked and unchecked cells differ, so the matches above are not passing by
  // accident.
  EXPECT_FALSE(glyphMatches(plat::cbUnchecked, 0));
  EXPECT_TRUE(screenShowsCache());
  box->SetState(plat::cbGrayed);
  Pump();
  EXPECT_TRUE(glyphMatches(plat::cbGrayed, 0));
  EXPECT_TRUE(screenShowsCache());
  // Pressed: the third cell.
  box->SetState(plat::cbChecked);
  // Between button-down and button-up the box is pressed. The repaint shows cell 2 for the checked
  // state. The following button-up ends the press.
  Send(*box, WM_LBUTTONDOWN, MK_LBUTTON);
  box->Repaint();
  EXPECT_TRUE(glyphMatches(plat::cbChecked, 2));
  Send(*box, WM_LBUTTONUP);
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, StatesFollowRealMouseAndKeyMessages) {
  TxCheckBox* box = AddCheckBox(u"Пополнение в долг");
  TxCheckBox* other = AddCheckBox(u"Другой", 50, 80);
  // Counts OnClick; the table below toggles twice, once by mouse and once by Space.
  int clicks = 0;
  box->OnClick = [&](plat::TPersistent*) { ++clicks; };
  struct Step {
    const char* what;
    std::function<void()> act;
    bool checked, pressed, hot;
  };
  // Each step acts, pumps, and then checks checked, pressed and hot together. Leaving the box
  // while the button is down clears the press, so the later button-up does not toggle. A hot look
  // also follows keyboard focus: focus moving away clears it, and a Space key-down brings it back.
  const Step steps[] = {
      {"shown", [] {}, false, false, false},
      {"mouse enters", [&] { box->Perform(plat::CM_MOUSEENTER); }, false, false, true},
      {"press", [&] { Send(*box, WM_LBUTTONDOWN, MK_LBUTTON); }, false, true, true},
      {"release toggles", [&] { Send(*box, WM_LBUTTONUP); }, true, false, true},
      {"press again", [&] { Send(*box, WM_LBUTTONDOWN, MK_LBUTTON); }, true, true, true},
      {"leaving cancels the press", [&] { box->Perform(plat::CM_MOUSELEAVE); }, true, false, true},
      {"release outside does not toggle", [&] { Send(*box, WM_LBUTTONUP); }, true, false, true},
      {"focus away", [&] { other->SetFocus(); }, true, false, false},
      {"space down takes the focus", [&] { Send(*box, WM_KEYDOWN, VK_SPACE, 0x00390001); }, true, true, true},
      {"space up toggles", [&] { Send(*box, WM_KEYUP, VK_SPACE, 0xC0390001); }, false, false, true},
  };
  for (const Step& step : steps) {
    step.act();
    Pump();
    EXPECT_EQ(box->Checked(), step.checked) << step.what;
    EXPECT_EQ(box->Pressed(), step.pressed) << step.what;
    EXPECT_EQ(box->SkinData()->IsHot(), step.hot) << step.what;
  }
  EXPECT_EQ(clicks, 2);
  // The window tells the state that lives in the check box.
  box->SetChecked(true);
  // BM_GETCHECK answers from the control's own checked state, which was just set in code.
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, AReadOnlyCheckBoxNeitherTogglesNorLooksHot) {
  TxCheckBox* box = AddCheckBox(u"Только чтение");
  box->SetReadOnly(true);
  box->SetFocus();
  // Both mouse and Space input are tried; neither may toggle or press a read-only box.
  Send(*box, WM_LBUTTONDOWN, MK_LBUTTON);
  Send(*box, WM_LBUTTONUP);
  Send(*box, WM_KEYDOWN, VK_SPACE, 0x00390001);
  Send(*box, WM_KEYUP, VK_SPACE, 0xC0390001);
  Pump();
  EXPECT_FALSE(box->Checked());
  EXPECT_FALSE(box->Pressed());
  // Focused but read-only: the glyph shows its normal cell.
  box->Repaint();
  const plat::TRect g = box->GlyphRect();
  // The sample point is centred horizontally, one row down in the glyph. It must equal cell 0 of
  // the unchecked mask, not a hot or pressed cell, even though the box has focus.
  EXPECT_EQ(CachePixel(*box->SkinData(), g.Left + g.Width() / 2, g.Top + 1),
            SkinGlyphPixel(plat::cbUnchecked, 0, {g.Width() / 2, 1}, form->Color()));
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, ADisabledCheckBoxIgnoresTheMouseAndIsDimmed) {
  form->SetColor(plat::clWhite);
  TxCheckBox* box = AddCheckBox(u"Выключен");
  box->SetChecked(true);
  box->Repaint();
  const plat::TRect g = box->GlyphRect();
  const plat::TPoint mid{g.Left + g.Width() / 2, g.Top + g.Height() / 2};
  // The enabled pixel is captured before disabling, so the dimmed look can be compared with it.
  const plat::TColor enabled = CachePixel(*box->SkinData(), mid.X, mid.Y);
  box->SetEnabled(false);
  Pump();
  Send(*box, WM_LBUTTONDOWN, MK_LBUTTON);
  Send(*box, WM_LBUTTONUP);
  // The mouse messages sent while disabled leave the state unchanged.
  EXPECT_TRUE(box->Checked());
  box->Repaint();
  EXPECT_NE(CachePixel(*box->SkinData(), mid.X, mid.Y), enabled);
  EXPECT_EQ(ScreenPixel(*box, mid.X, mid.Y), CachePixel(*box->SkinData(), mid.X, mid.Y));
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, CustomGlyphsTakeOverAndAnEmptyUncheckedOneShowsNothing) {
  form->SetColor(plat::clWhite);
  TxCheckBox* box = AddCheckBox(u"Свои картинки");
  // Three red cells over a black mask (all drawn): 3 x 10 wide, 2 x 10 high.
  plat::TBitmap glyph;
  glyph.SetPixelFormat(plat::pf24bit);
  glyph.SetSize(30, 20);
  glyph.Canvas().Brush().SetColor(plat::clRed);
  glyph.Canvas().FillRect(plat::Rect(0, 0, 30, 10));
  glyph.Canvas().Brush().SetColor(plat::clBlack);
  glyph.Canvas().FillRect(plat::Rect(0, 10, 30, 20));
  box->SetGlyphChecked(glyph);
  box->SetChecked(true);
  const plat::TRect g = box->GlyphRect();
  EXPECT_EQ(g.Width(), 10);
  EXPECT_EQ(g.Height(), 10);
  box->Repaint();
  const plat::TColor checkedPixel = CachePixel(*box->SkinData(), g.Left + 5, g.Top + 5);
  box->SetChecked(false);
  box->Repaint();
  // No unchecked glyph was given, so the unchecked box draws nothing there and the white form
  // shows through.
  EXPECT_EQ(CachePixel(*box->SkinData(), g.Left + 5, g.Top + 5), plat::clWhite) << "no unchecked glyph";
  EXPECT_NE(checkedPixel, plat::clWhite);
  ExpectEveryControlPainted();
}

TEST_F(TxCheckBoxTest, RemovingTheSkinHandsTheStateToTheSystemButton) {
  TxCheckBox* box = AddCheckBox(u"Пополнение в долг");
  box->SetChecked(true);
  // Deactivating the manager unskins the fixture's form and the controls on it.
  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  EXPECT_FALSE(box->SkinData()->IsSkinned());
  // The checked state set while skinned is now held by the system button.
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  // Plain again: the system button's click toggles, once.
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // A read-only one keeps its state.
  box->SetReadOnly(true);
  // A read-only box ignores the system button's click as well.
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  Pump();
  EXPECT_FALSE(box->Checked());
}

}  // namespace
}  // namespace skin::test
