// The skinned speed button under Wine. With the program's own skin: the
// state table driven by real mouse messages (hover, press, latch, leave,
// group exclusivity, disabled), the cache's pixels against what the skin's
// own painter makes of the section, the drop-down menu (where it pops up,
// the pressed look while it is up, a menu freed first), separators and
// dividers, the property writers. Without a skin: the image list's picture
// in place of the glyph, and the flat face.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gdi/Color.h"
#include "platform/win/Menus.h"
#include "platform/win/TestSupport_win.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {
namespace {

using namespace plat;
using plat::test::ClientPixel;
using plat::test::PostMouse;
using plat::test::PumpPending;
using plat::test::PumpUntil;

// Counts every call to Paint, so a test can tell whether a property writer repainted at once (the
// count rises during the call) or not at all.
class CountingButton : public TxSpeedButton {
 public:
  using TxSpeedButton::TxSpeedButton;
  int paints = 0;

 protected:
  // Counts first, then paints as usual, so a paint that fails still counts.
  void Paint() override {
    ++paints;
    TxSpeedButton::Paint();
  }
};

// Two 16 x 16 images: red, then blue.
TImageList* MakeImages(TComponent* owner) {
  // The form passed in owns the list, so it is freed with the form unless a test frees it first
  // with FreeComponent.
  auto* images = new TImageList(owner, 16, 16);
  // Index 0 is red and index 1 is blue. The tests pick an image by index and check these exact
  // colours in the cache or on screen.
  for (TColor color : {clRed, clBlue}) {
    TBitmap image;
    image.SetPixelFormat(pf24bit);
    image.SetSize(16, 16);
    image.Canvas().Brush().SetColor(color);
    image.Canvas().FillRect(Rect(0, 0, 16, 16));
    // Every pixel is filled with red or blue and none is fuchsia, so masking keeps each 16 x 16
    // image fully opaque.
    images->AddMasked(image, clFuchsia);
  }
  return images;
}

// Compares the three low bytes of the two colours one at a time and allows each to differ by up to
// `tolerance`. For example, 0x808080 against 0x828081 with tolerance 2 passes, but 0x838080
// against 0x808080 fails.
bool Near(TColor a, TColor b, int tolerance) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > tolerance)
      return false;
  return true;
}

// --- Without a skin -------------------------------------------------------

class TxSpeedButtonPlainTest : public plat::test::WinTest {
 protected:
  // The button covers form pixels 10..49 in both directions. Group 1 with AllowAllUp lets a click
  // latch it down and a second click release it.
  CountingButton* MakeButton() {
    TForm* form = MakeForm();
    auto* button = new CountingButton(form);
    button->SetParent(form);
    button->SetBounds(10, 10, 40, 40);
    button->SetGroupIndex(1);
    button->SetAllowAllUp(true);
    return button;
  }
};

// Pumping first lets the form's first paints settle, so `base` counts only what the writer itself
// triggers.
TEST_F(TxSpeedButtonPlainTest, ImageIndexRepaintsOnlyAVisibleButtonAndOnlyOnChange) {
  CountingButton* button = MakeButton();
  static_cast<TForm*>(button->Parent())->Show();
  PumpPending();
  const int base = button->paints;
  button->SetImageIndex(1);
  EXPECT_EQ(button->ImageIndex(), 1);
  // The new index repaints at once: exactly one synchronous Paint.
  EXPECT_EQ(button->paints, base + 1);
  button->SetImageIndex(1);
  EXPECT_EQ(button->paints, base + 1) << "the same index does nothing";

  // Once the button is hidden, a changed index is stored but no paint follows, even after the
  // queue is pumped.
  button->SetVisible(false);
  PumpPending();
  const int hidden = button->paints;
  button->SetImageIndex(0);
  EXPECT_EQ(button->ImageIndex(), 0);
  PumpPending();
  EXPECT_EQ(button->paints, hidden);
}

TEST_F(TxSpeedButtonPlainTest, TheChosenImageReplacesTheGlyph) {
  CountingButton* button = MakeButton();
  auto* form = static_cast<TForm*>(button->Parent());
  TImageList* images = MakeImages(form);
  button->SetImages(images);
  form->Show();
  // The 16 x 16 image is centred on the 40 x 40 button.
  auto centre = [&] { return ClientPixel(*form, 30, 30); };
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace)) << "no index, no image";
  button->SetImageIndex(0);
  EXPECT_EQ(centre(), clRed);
  button->SetImageIndex(1);
  EXPECT_EQ(centre(), clBlue);
  button->SetImageIndex(2);
  // The list holds only indexes 0 and 1, so index 2 falls back to the bare face.
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace)) << "an index past the list shows nothing";
  button->SetImageIndex(0);
  // Notification clears the button's pointer when the list is freed. The index stays 0, but with
  // no list nothing is drawn.
  FreeComponent(images);
  EXPECT_EQ(button->Images(), nullptr);
  EXPECT_EQ(centre(), ColorToRGB(clBtnFace));
}

// Form pixel 10, 10 is the button's top-left corner, where a raised edge would be drawn.
TEST_F(TxSpeedButtonPlainTest, AFlatButtonShowsAFrameOnlyUnderTheMouse) {
  CountingButton* button = MakeButton();
  auto* form = static_cast<TForm*>(button->Parent());
  form->SetColor(clWhite);
  button->SetFlat(true);
  button->SetColor(clWhite);
  button->SetImages(MakeImages(form));
  button->SetImageIndex(0);
  form->Show();
  PumpPending();
  EXPECT_EQ(ClientPixel(*form, 10, 10), clWhite) << "flat at rest";
  PostMouse(*form, WM_MOUSEMOVE, 30, 30);
  // Waits for the posted move to reach the button's hover flag before the pixel is sampled.
  ASSERT_TRUE(PumpUntil([&] { return button->SkinData()->Hovered; }));
  EXPECT_EQ(ClientPixel(*form, 10, 10), ColorToRGB(clBtnHighlight)) << "the raised edge under the mouse";
  // The point 200, 150 lies outside the button's 10..49 square, so the mouse leaves it.
  PostMouse(*form, WM_MOUSEMOVE, 200, 150);
  ASSERT_TRUE(PumpUntil([&] { return !button->SkinData()->Hovered; }));
  EXPECT_EQ(ClientPixel(*form, 10, 10), clWhite);
}

// --- With the program's own skin ----------------------------------------

class TxSpeedButtonTest : public test::OwnSkinTest {
 protected:
  // The form owns the button and frees it. The default 40 x 30 size puts point 20, 15 at its
  // centre, which the probes use.
  CountingButton* Add(int left, int top, int width = 40, int height = 30) {
    auto* button = new CountingButton(form.get());
    button->SetParent(form.get());
    button->SetBounds(left, top, width, height);
    return button;
  }
  // A move or press at a point of the button, in the form's coordinates.
  void Mouse(TControl& button, UINT msg, int dx = 10, int dy = 10, WPARAM keys = 0) {
    // Posts the message at the button's offset in form coordinates, then pumps so the button has
    // handled it before the call returns.
    PostMouse(*form, msg, button.Left() + dx, button.Top() + dy, keys);
    PumpPending();
  }
  void MoveAway() {
    // 460, 330 is assumed to lie outside every button these tests add, so it acts as a "leave"
    // anywhere.
    PostMouse(*form, WM_MOUSEMOVE, 460, 330);
    PumpPending();
  }
  void Click(TControl& button, int dx, int dy = 10) {
    Mouse(button, WM_LBUTTONDOWN, dx, dy, MK_LBUTTON);
    Mouse(button, WM_LBUTTONUP, dx, dy);
  }
  // What the skin's painter makes of the button's section in `state` over
  // the form's colour: the oracle of the cache probes.
  std::unique_ptr<TBitmap> Reference(TxSpeedButton& button, int state) {
    // Renders the section into a fresh bitmap of the button's size. The area behind is the form's
    // plain colour, so see-through parts come out as that colour, and the button's position is
    // passed as the offset into what lies behind.
    auto bmp = NewBitmap24(button.Width(), button.Height());
    TSkinCacheInfo behind;
    behind.FillColor = ColorToRGB(form->Color());
    DrawControlItem(button.SkinData(), behind, true, state, Rect(0, 0, button.Width(), button.Height()),
                    {button.Left(), button.Top()}, bmp.get(), false);
    return bmp;
  }
  TColor FormColor() const { return ColorToRGB(form->Color()); }
};

// Checks three things: the button resolves to its SPEEDBUTTON section, skinning makes it opaque,
// and a cache bitmap exists for the face.
TEST_F(TxSpeedButtonTest, ResolvesItsSectionAndPaintsItsFaceFromTheCache) {
  CountingButton* button = Add(20, 20);
  ExpectEveryControlPainted();
  TxCommonData* data = button->SkinData();
  EXPECT_EQ(data->SkinSection(), "SPEEDBUTTON");
  ASSERT_TRUE(data->IsSkinned());
  EXPECT_TRUE(button->ControlStyle() & csOpaque);
  ASSERT_NE(data->CacheBmp, nullptr);
  // At rest the section is see-through: the form's colour, on the screen too.
  EXPECT_EQ(CachePixel(*data, 20, 15), FormColor());
  EXPECT_EQ(ScreenPixel(*button, 20, 15), FormColor());
  EXPECT_EQ(button->CurrentState(), 0);
}

// Each mouse step is checked on three fronts: the state index, the latch, and the cache's centre
// pixel against the skin's own rendering.
TEST_F(TxSpeedButtonTest, StateTableByRealMouseMessages) {
  CountingButton* button = Add(20, 20);
  button->SetGroupIndex(1);
  button->SetAllowAllUp(true);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  ExpectEveryControlPainted();
  TxCommonData& data = *button->SkinData();
  // The references are drawn before any mouse action, so they show the section's plain looks in
  // state 1 and state 2.
  const auto hot = Reference(*button, 1);
  const auto pressed = Reference(*button, 2);
  auto probe = [&] { return CachePixel(data, 20, 15); };
  // If the hot face were see-through, the hover rows could not be told apart from rest.
  ASSERT_NE(hot->Canvas().Pixels(20, 15), FormColor()) << "the hot face is not see-through";

  struct Step {
    const char* what;
    std::function<void()> act;
    int state;
    bool down;
    TColor centre;
  };
  // Trace: hover gives 1. Press gives 2 without latching. Release latches, so leaving and hovering
  // keep 2. A press on the latched button stays 2. Its release unlatches (AllowAllUp) and gives
  // hot 1, since the mouse is still over it. Leaving gives 0.
  const Step steps[] = {
      {"hover", [&] { Mouse(*button, WM_MOUSEMOVE); }, 1, false, hot->Canvas().Pixels(20, 15)},
      {"press", [&] { Mouse(*button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON); }, 2, false,
       pressed->Canvas().Pixels(20, 15)},
      {"release latches", [&] { Mouse(*button, WM_LBUTTONUP); }, 2, true, pressed->Canvas().Pixels(20, 15)},
      {"leave keeps the latch", [&] { MoveAway(); }, 2, true, pressed->Canvas().Pixels(20, 15)},
      {"hover again", [&] { Mouse(*button, WM_MOUSEMOVE); }, 2, true, pressed->Canvas().Pixels(20, 15)},
      {"press", [&] { Mouse(*button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON); }, 2, true,
       pressed->Canvas().Pixels(20, 15)},
      {"release lets go", [&] { Mouse(*button, WM_LBUTTONUP); }, 1, false, hot->Canvas().Pixels(20, 15)},
      {"leave", [&] { MoveAway(); }, 0, false, FormColor()},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    EXPECT_EQ(button->CurrentState(), step.state);
    EXPECT_EQ(button->Down(), step.down);
    EXPECT_EQ(probe(), step.centre);
    // A cleared CacheInvalid shows the cache was rendered again for the new state, not left stale.
    EXPECT_FALSE(data.CacheInvalid) << "the new look was painted";
  }
  // Both releases over the button fired OnClick: the latching one and the unlatching one.
  EXPECT_EQ(clicks, 2);
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, PressingOneButtonOfAGroupReleasesTheOther) {
  CountingButton* a = Add(20, 20);
  CountingButton* b = Add(70, 20);
  for (TxSpeedButton* button : {a, b}) button->SetGroupIndex(1);
  a->SetDown(true);
  ExpectEveryControlPainted();
  // Latching through SetDown shows the same face as state 2 of the skin's painter.
  const TColor latched = Reference(*a, 2)->Canvas().Pixels(20, 15);
  EXPECT_EQ(CachePixel(*a->SkinData(), 20, 15), latched);

  Mouse(*b, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  Mouse(*b, WM_LBUTTONUP);
  // Moving away takes b out of hover, so the states checked are those of the latch alone.
  MoveAway();
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(b->Down());
  EXPECT_EQ(a->CurrentState(), 0);
  EXPECT_EQ(b->CurrentState(), 2);
  ExpectEveryControlPainted();
  // Reading the screen, not just the cache, shows that the released button was repainted and not
  // merely marked.
  EXPECT_EQ(ScreenPixel(*a, 20, 15), FormColor()) << "the released button repainted its rest look";
  EXPECT_EQ(ScreenPixel(*b, 20, 15), latched);
}

TEST_F(TxSpeedButtonTest, ADisabledButtonIsBlendedWithWhatLiesBehind) {
  CountingButton* button = Add(20, 20);
  button->SetGroupIndex(1);
  button->SetAllowAllUp(true);
  button->SetDown(true);
  ExpectEveryControlPainted();
  const TColor face = CachePixel(*button->SkinData(), 20, 15);
  // Without this guard, a face equal to the form's colour would make the halfway check pass
  // trivially.
  ASSERT_NE(face, FormColor());
  button->SetEnabled(false);
  ExpectEveryControlPainted();
  const TColor disabled = CachePixel(*button->SkinData(), 20, 15);
  // Half-way toward the form's colour (the form gives a colour, no picture).
  const TColor halfway = MixColors(face, FormColor(), 0.5);
  // A tolerance of 2 per channel absorbs rounding in the blend.
  EXPECT_TRUE(Near(disabled, halfway, 2)) << std::hex << disabled << " vs " << halfway;
  // A disabled button does not become hot.
  Mouse(*button, WM_MOUSEMOVE);
  // The state stays 2 because of the latch. Hovering does not move a disabled button to 1.
  EXPECT_EQ(button->CurrentState(), 2);
  button->SetDown(false);
  EXPECT_EQ(button->CurrentState(), 0);
}

TEST_F(TxSpeedButtonTest, APictureOfAPlainImageListIsDrawnIntoTheCache) {
  // As the console's only-online button: flat, latching, an ordinary list.
  CountingButton* button = Add(6, 7, 26, 26);
  button->SetFlat(true);
  button->SetGroupIndex(1);
  button->SetAllowAllUp(true);
  button->SetImages(MakeImages(form.get()));
  button->SetImageIndex(1);
  ExpectEveryControlPainted();
  // (26 - 16) / 2 = 5, so the 16 x 16 picture spans 5..20 on both axes.
  EXPECT_EQ(button->GlyphRect(), Rect(5, 5, 21, 21));
  // Pixel 12, 12 lies inside the picture. Pixel 2, 2 lies in the see-through margin and shows the
  // form's colour.
  EXPECT_EQ(CachePixel(*button->SkinData(), 12, 12), clBlue);
  EXPECT_EQ(CachePixel(*button->SkinData(), 2, 2), FormColor());
  button->SetImageIndex(0);
  ExpectEveryControlPainted();
  EXPECT_EQ(ScreenPixel(*button, 12, 12), clRed);
  // Pressed, the picture moves one pixel right and down.
  Mouse(*button, WM_LBUTTONDOWN, 13, 13, MK_LBUTTON);
  // Pressed, the rectangle shifts by one to 6..21.
  EXPECT_EQ(button->GlyphRect(), Rect(6, 6, 22, 22));
  Mouse(*button, WM_LBUTTONUP, 13, 13);
  EXPECT_TRUE(button->Down());
}

TEST_F(TxSpeedButtonTest, CaptionAndPictureRectanglesFollowTheLayout) {
  CountingButton* button = Add(20, 20, 100, 30);
  TBitmap glyph;
  glyph.SetPixelFormat(pf24bit);
  glyph.SetSize(16, 16);
  button->SetGlyph(glyph);
  ExpectEveryControlPainted();
  // (100 - 16) / 2 = 42 and (30 - 16) / 2 = 7 centre the glyph.
  EXPECT_EQ(button->GlyphRect(), Rect(42, 7, 58, 23)) << "no caption: the glyph alone in the middle";
  button->SetCaption(u"Caption");
  const TPoint text = button->TextSize();
  ASSERT_GT(text.X, 0);
  // The glyph, a 4-pixel gap and the text are centred as one block. For a text 40 wide: (100 - 16
  // - 4 - 40) / 2 = 20, so the glyph starts at 20 and the caption at 16 + 20 + 4 - 1 = 39.
  const int dx = (100 - 16 - 4 - text.X) / 2;
  EXPECT_EQ(button->GlyphRect().Left, dx);
  EXPECT_EQ(button->CaptionRect().Left, 16 + dx + 4 - 1);
  // TextOffset moves the caption alone.
  button->SetTextOffset(5);
  EXPECT_EQ(button->CaptionRect().Left, 16 + dx + 4 - 1 + 5);
  EXPECT_EQ(button->GlyphRect().Left, dx);
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, ShowCaptionKeepsTheCaptionAside) {
  CountingButton* button = Add(20, 20, 80, 30);
  button->SetCaption(u"Online");
  button->SetShowCaption(false);
  // With ShowCaption off, Caption reads empty. The stored text comes back when it is turned on
  // again.
  EXPECT_EQ(button->Caption(), u"");
  button->SetShowCaption(true);
  EXPECT_EQ(button->Caption(), u"Online");
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, PropertyWritersClampAndHoldBackRepaints) {
  CountingButton* button = Add(20, 20);
  ExpectEveryControlPainted();
  // Blend is clamped to 0..100, so 150 is stored as 100 and -5 as 0.
  button->SetBlend(150);
  EXPECT_EQ(button->Blend(), 100);
  button->SetBlend(-5);
  EXPECT_EQ(button->Blend(), 0);

  TImageList* images = MakeImages(form.get());
  button->SetImages(images);
  const int base = button->paints;
  // Bit 0x800 of BgFlags holds back picture repaints. The index is still stored, but Paint does
  // not run, even after pumping.
  button->SkinData()->BgFlags |= 0x800;
  button->SetImageIndex(1);
  PumpPending();
  EXPECT_EQ(button->ImageIndex(), 1);
  EXPECT_EQ(button->paints, base) << "pictures are held back";
  button->SkinData()->BgFlags &= ~0x800;
  button->SetImageIndex(0);
  // With the bit cleared, the next picture change repaints at once, exactly once.
  EXPECT_EQ(button->paints, base + 1);
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, ButtonStyleDropDownWidensByTheArrowPart) {
  CountingButton* button = Add(20, 20, 30, 30);
  button->SetButtonStyle(tbsDropDown);
  // 30 + kDropDownArrowWidth (16) = 46. Switching back to tbsCheck takes the 16 pixels off again.
  EXPECT_EQ(button->Width(), 46);
  EXPECT_EQ(button->ArrowWidth(), 16);
  button->SetButtonStyle(tbsCheck);
  EXPECT_EQ(button->Width(), 30);
  // While loading the stored width already counts the part.
  BeginLoading(*form);
  button->SetButtonStyle(tbsDropDown);
  CallLoaded(*form);
  EXPECT_EQ(button->Width(), 30);
  ExpectEveryControlPainted();
}

// Records where and with what it was asked to pop up, and what the button
// looked like meanwhile, instead of showing itself.
class RecordingMenu : public TPopupMenu {
 public:
  using TPopupMenu::TPopupMenu;
  // Records the request instead of showing a menu. The watched button's state and the two globals
  // are captured as they stand while Popup runs.
  void Popup(int x, int y) override {
    ++popups;
    at = {x, y};
    if (watched) {
      stateMeanwhile = watched->CurrentState();
      showing = watched->MenuShowing();
      dropped = DroppedDownButton;
      active = DropDownActive;
    }
  }
  TxSpeedButton* watched = nullptr;
  int popups = 0;
  TPoint at;
  int stateMeanwhile = -1;
  bool showing = false;
  TxSpeedButton* dropped = nullptr;
  bool active = false;
};

// A 30 + 16 pixel drop-down button with a recording menu.
RecordingMenu* WithMenu(TxSpeedButton& button) {
  button.SetButtonStyle(tbsDropDown);
  auto* menu = new RecordingMenu(button.Owner());
  menu->watched = &button;
  button.SetDropdownMenu(menu);
  return menu;
}

TEST_F(TxSpeedButtonTest, WithoutOnClickAPressAnywhereDropsTheMenuBelowTheButton) {
  CountingButton* button = Add(20, 20, 30, 30);
  RecordingMenu* menu = WithMenu(*button);
  ExpectEveryControlPainted();

  // 5, 5 lies in the main part. Without OnClick, the whole button drops the menu.
  Click(*button, 5, 5);
  ASSERT_EQ(menu->popups, 1);
  // The menu's top-left is one pixel below the button's left edge, in screen coordinates.
  EXPECT_EQ(menu->at, button->ClientToScreen({0, button->Height() + 1}));
  EXPECT_EQ(menu->PopupComponent(), button);
  // While Popup runs, the button shows pressed and both globals point to it. Once Popup has
  // returned, all three are cleared.
  EXPECT_EQ(menu->stateMeanwhile, 2) << "pressed while the menu is up";
  EXPECT_TRUE(menu->showing);
  EXPECT_EQ(menu->dropped, button);
  EXPECT_TRUE(menu->active);
  EXPECT_FALSE(button->MenuShowing());
  EXPECT_EQ(DroppedDownButton, nullptr);
  EXPECT_FALSE(DropDownActive);
  MoveAway();
  // After the menu is gone, leaving the button returns it to rest, not to pressed.
  EXPECT_EQ(button->CurrentState(), 0);
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, WithOnClickOnlyTheArrowPartDropsTheMenu) {
  CountingButton* button = Add(20, 20, 30, 30);
  RecordingMenu* menu = WithMenu(*button);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  ExpectEveryControlPainted();
  // x = 10 is in the main part, which with an OnClick handler clicks. x = 40 lies in the arrow
  // part, 30..45.
  Click(*button, 10);
  EXPECT_EQ(menu->popups, 0);
  EXPECT_EQ(clicks, 1);
  Click(*button, 40);
  EXPECT_EQ(menu->popups, 1);
}

TEST_F(TxSpeedButtonTest, AFreedDropDownMenuIsForgotten) {
  CountingButton* button = Add(20, 20, 30, 30);
  RecordingMenu* menu = WithMenu(*button);
  int clicks = 0;
  button->OnClick = [&](TPersistent*) { ++clicks; };
  ExpectEveryControlPainted();
  FreeComponent(menu);
  EXPECT_EQ(button->DropdownMenu(), nullptr);
  // The arrow part now presses the button like the rest of it.
  Click(*button, 40);
  EXPECT_EQ(clicks, 1);
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, TheArrowPartCarriesTheSkinsArrowGlyph) {
  CountingButton* button = Add(20, 20, 30, 30);
  button->SetButtonStyle(tbsDropDown);
  ExpectEveryControlPainted();
  const TxCommonData& data = *button->SkinData();
  int marked = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 30; x < 46; ++x) marked += CachePixel(data, x, y) != FormColor();
  EXPECT_GT(marked, 3) << "the arrow is drawn in the drop-down part";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 30; ++x) ASSERT_EQ(CachePixel(data, x, y), FormColor()) << x << "," << y;
}

TEST_F(TxSpeedButtonTest, SeparatorsAndDividersShowOnlyTheBackground) {
  CountingButton* separator = Add(20, 20, 12, 30);
  CountingButton* divider = Add(40, 20, 12, 30);
  int paints = 0;
  // A caption and a picture are given only to show that both styles ignore them.
  for (TxSpeedButton* button : {separator, divider}) {
    button->SetCaption(u"X");
    button->SetImages(MakeImages(form.get()));
    button->SetImageIndex(0);
    button->OnPaint = [&](TPersistent*, TBitmap*) { ++paints; };
  }
  separator->SetButtonStyle(tbsSeparator);
  divider->SetButtonStyle(tbsDivider);
  // A disabled separator still shows nothing but the background, with no blend artefacts.
  separator->SetEnabled(false);
  ExpectEveryControlPainted();
  // These styles render without calling OnPaint.
  EXPECT_EQ(paints, 0) << "OnPaint is not called";
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 12; ++x) ASSERT_EQ(CachePixel(*separator->SkinData(), x, y), FormColor()) << x << "," << y;
  int line = 0;
  // Column 6 is the middle of the 12-pixel divider. Column 0 stays background.
  for (int y = 0; y < 30; ++y) line += CachePixel(*divider->SkinData(), 6, y) != FormColor();
  EXPECT_GT(line, 10) << "the divider's line runs down the middle";
  EXPECT_EQ(CachePixel(*divider->SkinData(), 0, 15), FormColor());
}

TEST_F(TxSpeedButtonTest, OnPaintGetsTheRenderedCache) {
  CountingButton* button = Add(20, 20);
  TBitmap* seen = nullptr;
  // The handler marks the cache, showing it runs before the cache is copied to the screen.
  button->OnPaint = [&](TPersistent* sender, TBitmap* bmp) {
    EXPECT_EQ(sender, button);
    seen = bmp;
    bmp->Canvas().SetPixels(1, 1, clLime);
  };
  ExpectEveryControlPainted();
  EXPECT_EQ(seen, button->SkinData()->CacheBmp.get());
  EXPECT_EQ(ScreenPixel(*button, 1, 1), clLime);
}

TEST_F(TxSpeedButtonTest, HoverFadesThroughTheAnimationTimerWhenTheSectionFades) {
  CountingButton* button = Add(20, 20);
  ExpectEveryControlPainted();
  // Fading is switched on in the shared section table entry that this button's section index
  // points to.
  TxGeneralData& section = manager->Tables().Sections[button->SkinData()->SectionIndex];
  section.FadingEnabled = true;
  section.FadingIterations = 4;
  // The step counts of the timers each message started, read as the
  // button has handled it.
  std::vector<int> steps;
  // Runs after the button has handled each message, so it sees the timer (if any) that handling
  // started. -1 marks a message that started none.
  button->AddMessageHook(HookOrder::After, [&](TMessage& message) {
    if (message.Msg == CM_MOUSEENTER || message.Msg == WM_LBUTTONDOWN)
      steps.push_back(button->AnimTimer() ? button->AnimTimer()->StepCount : -1);
    return false;
  });
  Mouse(*button, WM_MOUSEMOVE);
  // The timer's frames end with SMC_ENDFADE, which frees it.
  ASSERT_TRUE(PumpUntil([&] { return button->AnimTimer() == nullptr; }, 2000));
  ExpectEveryControlPainted();
  // After the hover fade, the screen settles on the exact hot face.
  EXPECT_EQ(ScreenPixel(*button, 20, 15), Reference(*button, 1)->Canvas().Pixels(20, 15));
  Mouse(*button, WM_LBUTTONDOWN, 10, 10, MK_LBUTTON);
  ASSERT_TRUE(PumpUntil([&] { return button->AnimTimer() == nullptr; }, 2000));
  // A hover runs the section's 4 iterations, and a press runs half of them.
  EXPECT_EQ(steps, (std::vector<int>{4, 2})) << "a hover fades in 4 steps, a press in half of them";
  Mouse(*button, WM_LBUTTONUP);
  ASSERT_TRUE(PumpUntil([&] { return button->AnimTimer() == nullptr; }, 2000));
  ExpectEveryControlPainted();
}

TEST_F(TxSpeedButtonTest, RemovingTheSkinGivesThePlainLookBack) {
  CountingButton* button = Add(20, 20);
  button->SetImages(MakeImages(form.get()));
  button->SetImageIndex(1);
  ExpectEveryControlPainted();
  manager->SetActive(false);
  PumpPending();
  EXPECT_FALSE(button->SkinData()->IsSkinned());
  // Without a skin, the button is no longer opaque and paints the platform's look.
  EXPECT_FALSE(button->ControlStyle() & csOpaque);
  EXPECT_EQ(ScreenPixel(*button, 20, 15), clBlue) << "the picture still shows";
  // The picture spans x 12..27 of the 40-wide button, so x 3 shows the bare platform face.
  EXPECT_EQ(ScreenPixel(*button, 3, 15), ColorToRGB(clBtnFace)) << "on the platform's face";
}

}  // namespace
}  // namespace skin
