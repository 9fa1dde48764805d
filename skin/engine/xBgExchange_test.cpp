// The background exchange on real windows: skinned panels answering from
// their caches or colours, transparent controls passing the question on,
// plain windows and controls that know nothing of it.
#include "skin/engine/xBgExchange.h"

#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/xFormChange.h"

namespace skin::test {
namespace {

// A bitmap to draw into, white all over.
struct Target {
  // Whiteness lets every check read 0xFFFFFF from a pixel that nothing drew, which is how the
  // "nothing outside Rect" expectations work.
  explicit Target(int width = 40, int height = 40) {
    bitmap.SetPixelFormat(plat::pf24bit);
    bitmap.SetSize(width, height);
    PatBlt(Dc(), 0, 0, width, height, WHITENESS);
  }
  HDC Dc() { return bitmap.Canvas().Handle(); }
  // GetPixel gives a COLORREF, so expectations compare against COLORREF or RGB values, not TColor.
  COLORREF At(int x, int y) { return GetPixel(Dc(), x, y); }
  plat::TBitmap bitmap;
};

// Fills a control's cache with a picture whose pixel (x, y) says where it
// is: red = x, green = y, blue = 7.
void PaintPositionCache(TxCommonData& data) {
  // EnsureCache comes first so CacheBmp exists with the control's size. RGB(x, y, 7) keeps the
  // position readable only for x and y up to 255; the panels in these tests are at most 200 by
  // 150.
  data.EnsureCache();
  HDC dc = data.CacheBmp->Canvas().Handle();
  for (int y = 0; y < data.CacheBmp->Height(); ++y)
    for (int x = 0; x < data.CacheBmp->Width(); ++x) SetPixel(dc, x, y, RGB(x, y, 7));
}

// Matches the formula of PaintPositionCache, so an expected colour can be given as the panel
// position it should come from.
COLORREF PositionColor(int x, int y) { return RGB(x, y, 7); }

// A windowless control that paints itself in one colour.
class Swatch : public plat::TGraphicControl {
 public:
  // A windowless control that does not know SMC_GETBG, used to see the asker make a control paint
  // itself when it gets no answer.
  Swatch(plat::TComponent* owner, plat::TColor color) : TGraphicControl(owner), color_(color) {}

 protected:
  void Paint() override {
    Canvas().Brush().SetColor(color_);
    Canvas().FillRect(plat::Rect(0, 0, Width(), Height()));
  }

 private:
  plat::TColor color_;
};

// A raw window of a class of its own whose background brush is solid.
class PlainWindow {
 public:
  // DefWindowProcW never answers the skin messages, so this window tests the no-answer paths; its
  // colour comes only from the class brush. The class is unregistered first so that a registration
  // left over from an earlier test is replaced by one using this brush.
  PlainWindow(HWND parent, COLORREF color) : brush_(CreateSolidBrush(color)) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hbrBackground = brush_.get();
    wc.lpszClassName = kClassName;
    UnregisterClassW(kClassName, wc.hInstance);
    RegisterClassW(&wc);
    wnd_ = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 5, 5, 50, 30, parent, nullptr,
                           wc.hInstance, nullptr);
  }
  ~PlainWindow() {
    // The window is destroyed before its class is unregistered, because Windows refuses to
    // unregister a class while windows of it still exist; brush_ is a member, so it outlives both
    // steps.
    DestroyWindow(wnd_);
    UnregisterClassW(kClassName, GetModuleHandleW(nullptr));
  }
  HWND Handle() const { return wnd_; }

 private:
  static constexpr const wchar_t* kClassName = L"QvBgPlainWindow";
  plat::UniqueHbrush brush_;
  HWND wnd_ = nullptr;
};

class BgExchange : public SkinDataTest {
 protected:
  // A section added to the test skin; returns its name.
  std::string AddSection(const std::string& name, TColor color, int transparency) {
    TxGeneralData section;
    section.SectionName = name;
    section.Color = color;
    section.Transparency = transparency;
    manager->Tables().Sections.push_back(section);
    return name;
  }
};

// A CLEAR child at (10, 20) inside a GRADIENT panel answers with the panel's cache, shifted by
// where the child lies in the panel.
TEST_F(BgExchange, TransparentControlOnTexturedPanelAnswersWithThePanelsCacheAndItsPlace) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  auto* clear = Add<SkinnedPanel>(51, "CLEAR", panel, {10, 20, 60, 50});

  TSkinBgInfo info;
  EXPECT_TRUE(AskControlBackground(info, clear, false));
  EXPECT_EQ(info.Kind, kBgBitmap);
  EXPECT_EQ(info.Bitmap, panel->Data().CacheBmp.get());
  EXPECT_EQ(info.OffsetX, 10);
  EXPECT_EQ(info.OffsetY, 20);

  // The same a level further down: the offsets add up.
  auto* inner = Add<SkinnedPanel>(51, "CLEAR", clear, {3, 4, 20, 20});
  // The inner control lies at (3, 4) in clear, which lies at (10, 20) in the panel: 10 + 3 = 13
  // and 20 + 4 = 24.
  TSkinBgInfo deeper;
  EXPECT_TRUE(AskControlBackground(deeper, inner, false));
  EXPECT_EQ(deeper.Bitmap, panel->Data().CacheBmp.get());
  EXPECT_EQ(deeper.OffsetX, 13);
  EXPECT_EQ(deeper.OffsetY, 24);
}

TEST_F(BgExchange, WindowlessControlIsAskedDirectly) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  auto* graphic = Add<SkinnedGraphic>(51, "CLEAR", panel, {30, 40, 60, 60});
  TSkinBgInfo info;
  EXPECT_TRUE(AskControlBackground(info, graphic, false));
  EXPECT_EQ(info.Bitmap, panel->Data().CacheBmp.get());
  EXPECT_EQ(info.OffsetX, 30);
  EXPECT_EQ(info.OffsetY, 40);
  // ReadParentBackground follows the same path and reports the panel's cache as ready.
  const TSkinCacheInfo cache = graphic->Data().ReadParentBackground();
  EXPECT_TRUE(cache.Ready);
  EXPECT_EQ(cache.Bmp, panel->Data().CacheBmp.get());
}

TEST_F(BgExchange, DrawingThroughATransparentControlCopiesTheAreaBehindIt) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  auto* clear = Add<SkinnedPanel>(51, "CLEAR", panel, {10, 20, 60, 50});

  // Rect (0, 0, 8, 6) with offset (2, 1) asks for the control's area from (2, 1). That area sits
  // at (12, 21) in the panel, so the target's last pixel (7, 5) holds panel (19, 26) and (8, 6) is
  // left white.
  Target target;
  TSkinBgInfo info;
  info.DrawRequested = true;
  info.TargetDC = target.Dc();
  info.Rect = plat::Rect(0, 0, 8, 6);
  info.OffsetX = 2;
  info.OffsetY = 1;
  // DrawRequested is set both in the record and by the argument here; the last two tests show each
  // one on its own.
  EXPECT_TRUE(AskControlBackground(info, clear, true));
  EXPECT_EQ(info.Kind, kBgBitmap);
  // The control's (2, 1) is the panel's (12, 21).
  EXPECT_EQ(target.At(0, 0), PositionColor(12, 21));
  EXPECT_EQ(target.At(7, 5), PositionColor(19, 26));
  EXPECT_EQ(target.At(8, 6), COLORREF(0xFFFFFF)) << "nothing outside Rect";
}

// PANEL answers white and EDIT answers 0x00FFEE. When asked to draw, the colour fills Rect (2, 3,
// 10, 9) with right and bottom excluded, so (9, 8) is filled and (10, 9) stays white.
TEST_F(BgExchange, PlainSectionAnswersItsColourAndFillsTheRectWhenAskedToDraw) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 100, 80});
  TSkinBgInfo info;
  EXPECT_TRUE(AskControlBackground(info, panel, false));
  EXPECT_EQ(info.Kind, kBgColor);
  EXPECT_EQ(info.Color, TColor(0xFFFFFF));

  auto* edit = Add<SkinnedPanel>(51, "EDIT", nullptr, {0, 0, 100, 80});
  Target target;
  TSkinBgInfo draw;
  draw.DrawRequested = true;
  draw.TargetDC = target.Dc();
  draw.Rect = plat::Rect(2, 3, 10, 9);
  EXPECT_TRUE(AskControlBackground(draw, edit, true));
  EXPECT_EQ(draw.Kind, kBgColor);
  EXPECT_EQ(draw.Color, TColor(0x00FFEE));
  EXPECT_EQ(target.At(2, 3), COLORREF(0x00FFEE));
  EXPECT_EQ(target.At(9, 8), COLORREF(0x00FFEE));
  EXPECT_EQ(target.At(10, 9), COLORREF(0xFFFFFF));
}

// Both controls still answer, so the call returns true, but with the key colour and no bitmap.
TEST_F(BgExchange, TexturedOrTranslucentSectionWithoutAPictureAnswersNoColour) {
  // Never painted (no cache), and a cache emptied when the skin went: a
  // 0 x 0 picture is no background to copy from.
  auto* gradient = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 100, 80});
  gradient->Data().CacheBmp.reset();
  auto* half = Add<SkinnedPanel>(51, "HALF", nullptr, {0, 0, 100, 80});
  half->Data().CacheBmp->SetSize(0, 0);
  for (plat::TControl* control : {static_cast<plat::TControl*>(gradient), static_cast<plat::TControl*>(half)}) {
    TSkinBgInfo info;
    EXPECT_TRUE(AskControlBackground(info, control, false));
    EXPECT_EQ(info.Kind, kBgColor);
    EXPECT_EQ(info.Color, kSkinKeyColor);
    EXPECT_EQ(info.Bitmap, nullptr);
  }
}

// A section at transparency 100 whose border mask has side widths 13 and 12 answers from its own
// cache at offset 0, not from its parent's. With that cache gone it answers the parent's colour.
TEST_F(BgExchange, WideFramedTransparentControlAnswersFromItsOwnPicture) {
  TxMaskData wide;
  wide.SectionName = AddSection("WIDECLEAR", 0x101010, 100);
  wide.PropertyName = "BORDERSMASK";
  wide.ImgType = TzImgType::itisaBorder;
  wide.R = plat::Rect(0, 0, 30, 30);
  wide.ImageCount = 1;
  wide.WL = 13;
  wide.WR = 12;
  manager->Tables().Masks.push_back(wide);
  auto* panel = Add<SkinnedPanel>(51, "EDIT", nullptr, {0, 0, 200, 150});
  auto* framed = Add<SkinnedPanel>(51, "WIDECLEAR", panel, {10, 10, 50, 50});
  // Stops the test if the mask was not taken as the control's border mask, since every later check
  // depends on it.
  ASSERT_GE(framed->Data().BorderMaskIndex, 0);

  framed->Data().EnsureCache();
  TSkinBgInfo info;
  AskControlBackground(info, framed, false);
  EXPECT_EQ(info.Kind, kBgBitmap);
  EXPECT_EQ(info.Bitmap, framed->Data().CacheBmp.get());
  EXPECT_EQ(info.OffsetX, 0);

  framed->Data().CacheBmp.reset();
  TSkinBgInfo colour;
  AskControlBackground(colour, framed, false);
  EXPECT_EQ(colour.Kind, kBgColor);
  EXPECT_EQ(colour.Color, TColor(0x00FFEE)) << "the parent's colour";
}

// A custom colour is answered exactly as stored, so a system colour such as clBtnFace is not
// turned into RGB. A control whose section is not in the skin answers its own Color.
TEST_F(BgExchange, CustomColourOrNoSkinAnswersTheOwnersColourAsStored) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 100, 80});
  panel->SetColor(plat::clBtnFace);
  panel->Data().SetCustomColor(true);
  TSkinBgInfo info;
  AskControlBackground(info, panel, false);
  EXPECT_EQ(info.Kind, kBgColor);
  EXPECT_EQ(info.Color, plat::clBtnFace) << "not converted to RGB";

  auto* unskinned = Add<SkinnedPanel>(51, "NOSUCHSECTION", nullptr, {0, 0, 100, 80});
  unskinned->SetColor(0x123456);
  TSkinBgInfo other;
  AskControlBackground(other, unskinned, false);
  EXPECT_EQ(other.Kind, kBgColor);
  EXPECT_EQ(other.Color, TColor(0x123456));
}

TEST_F(BgExchange, NilRecordIsLeftUnanswered) {
  auto* panel = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 100, 80});
  // With 0 in place of a record pointer, the control leaves the question unanswered and the send
  // returns 0.
  EXPECT_EQ(SendSkinCmdToControl(panel, SMC_GETBG, 0), 0);
}

TEST_F(BgExchange, WindowThatDoesNotAnswerGivesTheGlobalColour) {
  // The window's default procedure returns 0 to SMC_GETBG, so the call returns false and falls
  // back to the skin's global colour, not the class brush.
  PlainWindow plain(form->Handle(), RGB(1, 2, 3));
  TSkinBgInfo info;
  EXPECT_FALSE(AskWindowBackground(info, plain.Handle(), false));
  EXPECT_EQ(info.Kind, kBgColor);
  EXPECT_EQ(info.Color, manager->GlobalColorRGB());
}

TEST_F(BgExchange, SkinnedWindowAnswersTheWindowQuestion) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 100, 80});
  PaintPositionCache(panel->Data());
  TSkinBgInfo info;
  EXPECT_TRUE(AskWindowBackground(info, panel->Handle(), false));
  EXPECT_EQ(info.Kind, kBgBitmap);
  EXPECT_EQ(info.Bitmap, panel->Data().CacheBmp.get());
}

// No answer returns false with kBgNoAnswer, and the Swatch paints itself into the target. The
// painting is clipped to Rect (5, 5, 15, 15), so (14, 14) is filled and (4, 4) and (15, 15) stay
// white.
TEST_F(BgExchange, ControlThatDoesNotAnswerPaintsItselfWhenTheCallerAskedToDraw) {
  auto* swatch = new Swatch(form.get(), 0x0000FF);
  swatch->SetBounds(0, 0, 50, 50);
  swatch->SetParent(form.get());
  Target target;
  TSkinBgInfo info;
  info.DrawRequested = true;  // the caller's own request
  info.TargetDC = target.Dc();
  info.Rect = plat::Rect(5, 5, 15, 15);
  EXPECT_FALSE(AskControlBackground(info, swatch, true));
  EXPECT_EQ(info.Kind, kBgNoAnswer);
  EXPECT_EQ(target.At(5, 5), COLORREF(0x0000FF));
  EXPECT_EQ(target.At(14, 14), COLORREF(0x0000FF));
  EXPECT_EQ(target.At(4, 4), COLORREF(0xFFFFFF)) << "clipped to Rect";
  EXPECT_EQ(target.At(15, 15), COLORREF(0xFFFFFF)) << "clipped to Rect";
}

// A plain panel gives no answer, so the call returns false but the record still gets the panel's
// Color.
TEST_F(BgExchange, ControlThatDoesNotAnswerGivesItsColourAndFillsADrawRequest) {
  auto* plain = new plat::TPanel(form.get());
  plain->SetBounds(0, 0, 50, 50);
  plain->SetParent(form.get());
  plain->SetColor(0x00AA00);
  TSkinBgInfo info;
  EXPECT_FALSE(AskControlBackground(info, plain, false));
  EXPECT_EQ(info.Kind, kBgColor);
  EXPECT_EQ(info.Color, TColor(0x00AA00));

  // Drawing asked for by the argument alone, with a fresh record (no
  // bitmap in it): the area is filled with that colour.
  Target target;
  TSkinBgInfo draw;
  draw.TargetDC = target.Dc();
  draw.Rect = plat::Rect(0, 0, 6, 6);
  EXPECT_FALSE(AskControlBackground(draw, plain, true));
  EXPECT_EQ(draw.Kind, kBgColor);
  EXPECT_EQ(target.At(3, 3), COLORREF(0x00AA00));
  EXPECT_EQ(target.At(6, 6), COLORREF(0xFFFFFF));
}

TEST_F(BgExchange, AskWindowBgColorGivesAPlainWindowItsOwnColourNotBlack) {
  PlainWindow plain(form->Handle(), RGB(10, 200, 30));
  // The colour comes from the class background brush, not from any message answer.
  EXPECT_EQ(AskWindowBgColor(plain.Handle()), TColor(RGB(10, 200, 30))) << "the class brush";

  auto* panel = new plat::TPanel(form.get());
  panel->SetParent(form.get());
  panel->SetColor(0x4080C0);
  EXPECT_EQ(AskWindowBgColor(panel->Handle()), TColor(0x4080C0)) << "a plain control's Color";

  auto* skinned = Add<SkinnedPanel>(51, "EDIT", nullptr, {0, 0, 100, 80});
  EXPECT_EQ(AskWindowBgColor(skinned->Handle()), TColor(0x00FFEE)) << "a skinned window's answer";
  // A null window gives the key colour rather than failing.
  EXPECT_EQ(AskWindowBgColor(nullptr), kSkinKeyColor);
}

TEST_F(BgExchange, AskControlBgColorTakesSkinnedAnswersOrTheControlsColour) {
  auto* skinned = Add<SkinnedPanel>(51, "EDIT", nullptr, {0, 0, 100, 80});
  EXPECT_EQ(AskControlBgColor(skinned), TColor(0x00FFEE));
  auto* plain = new plat::TPanel(form.get());
  plain->SetColor(plat::clBtnFace);
  // Unlike the custom-colour answer above, a plain control's system colour is turned into RGB
  // here.
  EXPECT_EQ(AskControlBgColor(plain), plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(AskControlBgColor(nullptr), kSkinKeyColor);
}

// Black at transparency 25 over a white parent: each channel is 255 × 25 / 100 = 63.75, rounded to
// 64 = 0x40, giving 0x404040.
TEST_F(BgExchange, GetBgColorMixesTheParentInByTransparency) {
  AddSection("QUARTER", 0x000000, 25);
  auto* white = Add<SkinnedPanel>(51, "PANEL", nullptr, {0, 0, 200, 150});
  auto* quarter = Add<SkinnedPanel>(51, "QUARTER", white, {5, 5, 50, 50});
  // 0.25 x 255 = 63.75 -> 64.
  EXPECT_EQ(quarter->Data().GetBgColor(0, nullptr), TColor(0x404040));

  auto* half = Add<SkinnedPanel>(51, "HALF", white, {5, 5, 50, 50});
  // 127.5 rounds to the even 128.
  EXPECT_EQ(half->Data().GetBgColor(0, nullptr), TColor(0x808080));

  auto* clear = Add<SkinnedPanel>(51, "CLEAR", white, {5, 5, 50, 50});
  // CLEAR shows the parent's white unchanged. EDIT has its own colour, and a custom colour then
  // overrides the section.
  EXPECT_EQ(clear->Data().GetBgColor(0, nullptr), TColor(0xFFFFFF));
  auto* plain = Add<SkinnedPanel>(51, "EDIT", white, {5, 5, 50, 50});
  EXPECT_EQ(plain->Data().GetBgColor(0, nullptr), TColor(0x00FFEE));
  plain->SetColor(0x010203);
  plain->Data().SetCustomColor(true);
  EXPECT_EQ(plain->Data().GetBgColor(0, nullptr), TColor(0x010203));
}

TEST_F(BgExchange, GetBgColorOfATranslucentControlWithoutParentMixesWithItsOwnColour) {
  // Nothing lies behind: the control's own colour shows through, not the
  // "no colour" key.
  auto* half = new SkinnedPanel(form.get(), 51);
  half->Data().SetSkinSection("HALF");
  half->SetColor(0xFFFFFF);
  EXPECT_EQ(half->Data().GetBgColor(0, nullptr), TColor(0x808080));
}

TEST_F(BgExchange, GetBgColorUsesTheHotValuesInTheHotState) {
  TxGeneralData hot;
  hot.SectionName = "HOTTY";
  hot.Color = 0x111111;
  hot.HotColor = 0x222222;
  manager->Tables().Sections.push_back(hot);
  auto* control = Add<SkinnedPanel>(51, "HOTTY", nullptr, {0, 0, 50, 50});
  EXPECT_EQ(control->Data().GetBgColor(0, nullptr), TColor(0x111111));
  // State 0 reads Color and state 1 reads HotColor.
  EXPECT_EQ(control->Data().GetBgColor(1, nullptr), TColor(0x222222));
}

TEST_F(BgExchange, GetBgColorOfAWindowOwnerAsksTheParentWindow) {
  // Skin data without an owner control (a window wrapper's) over a plain
  // window: the plain window's own colour, not black.
  PlainWindow plain(form->Handle(), RGB(200, 100, 50));
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, plain.Handle(), nullptr, nullptr, nullptr);
  // Data with no owner control must be given a window; GetBgColor then asks that window's parent,
  // which here is the plain window answering with its class brush.
  TxCommonData data(nullptr, false);
  data.SetSkinSection("CLEAR");
  ASSERT_TRUE(data.IsSkinned());
  EXPECT_EQ(data.GetBgColor(0, child), TColor(RGB(200, 100, 50)));
  DestroyWindow(child);
}

TEST_F(BgExchange, TransparentWindowOwnerAnswersWithThePicturePlacedByItsWindow) {
  // Skin data of a window (no owner control) over a textured panel: the
  // panel's picture, moved by where the window lies in the panel.
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  HWND child =
      CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 12, 17, 30, 20, panel->Handle(), nullptr, nullptr, nullptr);
  TxCommonData data(nullptr, false);
  data.SetSkinSection("CLEAR");
  TSkinBgInfo info;
  // The child window lies at (12, 17) in the panel, and those become the offsets into the panel's
  // cache.
  data.FillBgInfo(info, 0, child);
  EXPECT_EQ(info.Kind, kBgBitmap);
  EXPECT_EQ(info.Bitmap, panel->Data().CacheBmp.get());
  EXPECT_EQ(info.OffsetX, 12);
  EXPECT_EQ(info.OffsetY, 17);
  DestroyWindow(child);
}

TEST_F(BgExchange, CacheInfoFromAnswers) {
  TSkinBgInfo colour;
  colour.Kind = kBgColor;
  colour.Color = plat::clBtnFace;
  // A colour answer gives a cache record that is not ready and carries the colour turned into RGB.
  const TSkinCacheInfo fromColour = BgInfoToCacheInfo(colour);
  EXPECT_FALSE(fromColour.Ready);
  EXPECT_EQ(fromColour.FillColor, plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(fromColour.Bmp, nullptr);

  plat::TBitmap bitmap;
  TSkinBgInfo picture;
  picture.Kind = kBgBitmap;
  picture.Bitmap = &bitmap;
  picture.OffsetX = 4;
  picture.OffsetY = 9;
  // A bitmap answer gives a ready record whose X and Y are the answer's offsets, with the key
  // colour as fill.
  const TSkinCacheInfo fromPicture = BgInfoToCacheInfo(picture);
  EXPECT_TRUE(fromPicture.Ready);
  EXPECT_EQ(fromPicture.Bmp, &bitmap);
  EXPECT_EQ(fromPicture.X, 4);
  EXPECT_EQ(fromPicture.Y, 9);
  EXPECT_EQ(fromPicture.FillColor, kSkinKeyColor);

  // EmptyCacheInfo is all zeros, including a fill colour of 0 rather than the key colour.
  EXPECT_FALSE(EmptyCacheInfo.Ready);
  EXPECT_EQ(EmptyCacheInfo.Bmp, nullptr);
  EXPECT_EQ(EmptyCacheInfo.FillColor, TColor(0));
}

TEST_F(BgExchange, ReadParentBackground) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  auto* child = Add<SkinnedPanel>(51, "EDIT", panel, {10, 20, 60, 50});
  // For an EDIT child of a GRADIENT panel, the test expects the panel's cache, ready, with X and Y
  // of 0.
  const TSkinCacheInfo cache = child->Data().ReadParentBackground();
  EXPECT_TRUE(cache.Ready);
  EXPECT_EQ(cache.Bmp, panel->Data().CacheBmp.get());
  EXPECT_EQ(cache.X, 0);
  EXPECT_EQ(cache.Y, 0);

  auto* onPlain = Add<SkinnedPanel>(51, "EDIT", nullptr, {10, 20, 60, 50});
  const TSkinCacheInfo plain = onPlain->Data().ReadParentBackground();
  EXPECT_FALSE(plain.Ready) << "the form answers with a colour";

  // A child outside the skin does not ask its parent: it reports its own Color, not ready.
  auto* unskinned = Add<SkinnedPanel>(51, "NOSUCHSECTION", panel, {0, 0, 10, 10});
  unskinned->SetColor(0x0A0B0C);
  const TSkinCacheInfo own = unskinned->Data().ReadParentBackground();
  EXPECT_FALSE(own.Ready);
  EXPECT_EQ(own.FillColor, TColor(0x0A0B0C));
}

TEST_F(BgExchange, ReadWindowParentBackground) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 200, 150});
  PaintPositionCache(panel->Data());
  HWND child = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, panel->Handle(), nullptr, nullptr, nullptr);
  // Works from a raw window handle; a null handle gives a record that is not ready.
  const TSkinCacheInfo cache = ReadWindowParentBackground(child);
  EXPECT_TRUE(cache.Ready);
  EXPECT_EQ(cache.Bmp, panel->Data().CacheBmp.get());
  DestroyWindow(child);
  EXPECT_FALSE(ReadWindowParentBackground(nullptr).Ready);
}

TEST_F(BgExchange, GraphicChildrenArePaintedOverThePictureOfATexturedContainer) {
  auto* panel = Add<SkinnedPanel>(51, "GRADIENT", nullptr, {0, 0, 100, 80});
  PaintPositionCache(panel->Data());
  // A child that paints only its top-left pixel, so the rest shows what
  // it was painted over.
  class Dot : public plat::TGraphicControl {
   public:
    using TGraphicControl::TGraphicControl;

   protected:
    // Paints only its top-left pixel, so every other pixel of its area shows what lay beneath it.
    void Paint() override { Canvas().SetPixels(0, 0, 0x0000FF); }
  };
  auto* dot = new Dot(form.get());
  dot->SetBounds(10, 20, 8, 6);
  dot->SetParent(panel);

  Target target(120, 100);
  // With origin (1, 2), the dot at (10, 20) in the panel lands at target (11, 22). The dot's pixel
  // (3, 4) shows the panel's picture at (13, 24), and (5, 5), outside the child, stays white.
  PaintGraphicChildrenTo(target.Dc(), panel, POINT{1, 2});
  EXPECT_EQ(target.At(11, 22), COLORREF(0x0000FF));
  EXPECT_EQ(target.At(11 + 3, 22 + 4), PositionColor(13, 24)) << "the container's picture behind the child";
  EXPECT_EQ(target.At(5, 5), COLORREF(0xFFFFFF)) << "only the child's area";
}

}  // namespace
}  // namespace skin::test
