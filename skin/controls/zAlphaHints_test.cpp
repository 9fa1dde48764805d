// Skinned hints with real layered windows: the component takes over the
// application's hint window, the templates measure and place the hint, and
// a shown hint has the template's picture under its text.
#include "skin/controls/zAlphaHints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>

#include "platform/io/ResourceStream.h"
#include "platform/win/PumpMessages_test.h"
#include "platform/win/Screen.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/demo/HintsDemo.h"
#include "skin/controls/xPanel.h"
#include "skin/engine/zFastPixels.h"

namespace skin {
namespace {

using plat::pump::PumpPending;

// The main window's settings: the "LngHint" template in the template look.
void SetUpMainWindowHints(TxAlphaHints& hints) {
  AddLngHintTemplate(hints);
  hints.SetSkinSection("HINT");
  hints.SetUseSkinData(false);
}

class AlphaHintsTest : public test::OwnSkinTest {
 protected:
  void SetUp() override {
    OwnSkinTest::SetUp();
    hints = std::make_unique<TxAlphaHints>(nullptr);
  }
  void TearDown() override {
    hints.reset();
    OwnSkinTest::TearDown();
  }

  // A hint window of the application's current class, measured and shown
  // with its top-left corner asked at `at`.
  std::unique_ptr<TzPngHintWindow> ShowHint(const std::u16string& text, plat::TPoint at) {
    auto window = std::make_unique<TzPngHintWindow>(nullptr);
    hints->SetHintPos(at);
    const plat::TRect r = window->CalcHintRect(plat::Screen().Width(), text);
    hints->SetHintPos(at);
    window->ActivateHint(r, text);
    PumpPending();
    return window;
  }

  // The colour on the screen at (x, y).
  static plat::TColor ScreenAt(int x, int y) {
    HDC dc = GetDC(nullptr);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(nullptr, dc);
    return c;
  }

  std::unique_ptr<TxAlphaHints> hints;
};

TEST_F(AlphaHintsTest, TakesOverTheApplicationsHintWindowAndLetsGo) {
  EXPECT_EQ(ActiveHints(), hints.get());
  ASSERT_TRUE(plat::Application().HintWindowClass);
  std::unique_ptr<plat::THintWindow> made(plat::Application().HintWindowClass(nullptr));
  EXPECT_STREQ(made->ClassName(), "TzPngHintWindow");
  EXPECT_EQ(plat::Application().HintHidePause(), 5000);
  EXPECT_EQ(plat::Application().HintPause(), 500);
  EXPECT_EQ(plat::Application().HintShortPause(), 200);
  ASSERT_TRUE(plat::Application().OnShowHint);

  // A control that asks for a window of its own gets this one too, and the
  // hint position follows what the application computed.
  plat::THintInfo info;
  info.HintPos = {300, 200};
  info.HintWindowClassName = "OwnWindow";
  info.HintWindowClass = [](plat::TComponent* o) { return new plat::THintWindow(o); };
  std::u16string text = u"x";
  bool canShow = true;
  plat::Application().OnShowHint(text, canShow, info);
  EXPECT_EQ(info.HintWindowClassName, "TzPngHintWindow");
  EXPECT_EQ(hints->HintPos(), (plat::TPoint{300, 200}));

  hints->SetActive(false);
  EXPECT_EQ(ActiveHints(), nullptr);
  made.reset(plat::Application().HintWindowClass(nullptr));
  EXPECT_STREQ(made->ClassName(), "THintWindow");
  hints->SetActive(true);
  hints.reset();
  EXPECT_EQ(ActiveHints(), nullptr);
  EXPECT_FALSE(plat::Application().OnShowHint);
  made.reset(plat::Application().HintWindowClass(nullptr));
  EXPECT_STREQ(made->ClassName(), "THintWindow");
}

TEST_F(AlphaHintsTest, OnShowHintMayMoveTheHintOnlyByBothCoordinates) {
  plat::TPoint moveTo{-1, -1};
  hints->OnShowHint = [&](std::u16string&, bool&, plat::THintInfo& info, plat::TWinControl*&) {
    if (moveTo.X != -1) info.HintPos = moveTo;
  };
  plat::THintInfo info;
  std::u16string text = u"x";
  bool canShow = true;
  info.HintPos = {10, 10};
  moveTo = {50, 10};  // only X changed: the point before stays
  plat::Application().OnShowHint(text, canShow, info);
  EXPECT_EQ(hints->HintPos(), (plat::TPoint{10, 10}));
  info.HintPos = {10, 10};
  moveTo = {50, 60};
  plat::Application().OnShowHint(text, canShow, info);
  EXPECT_EQ(hints->HintPos(), (plat::TPoint{50, 60}));
}

TEST_F(AlphaHintsTest, TemplateNamesMatchWithoutCaseAndPicturesResetTheirBorders) {
  TzHintTemplate& a = hints->AddTemplate();
  a.Name = "First";
  TzHintTemplate& b = hints->AddTemplate();
  b.Name = "LngHint";
  hints->SetTemplateName("LNGHINT");
  EXPECT_EQ(hints->TemplateIndex(), 1);
  hints->SetTemplateName("none");
  EXPECT_EQ(hints->TemplateIndex(), -1);

  int notices = 0;
  hints->OnTemplatesChanged = [&](TxAlphaHints&) { ++notices; };
  plat::TResourceStream png(nullptr, "LNGHINT", reinterpret_cast<const wchar_t*>(RT_RCDATA));
  b.ImageDefault.LoadImage(png);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(b.ImageDefault.ImageWidth(), 60);
  EXPECT_EQ(b.ImageDefault.ImageHeight(), 65);
  EXPECT_EQ(b.ImageDefault.BordersWidths().Left(), 29);
  EXPECT_EQ(b.ImageDefault.BordersWidths().Top(), 32);
  EXPECT_EQ(b.ImageDefault.ClientMargins().Right(), 29);
  // A left border past the picture keeps one pixel for the centre.
  b.ImageDefault.BordersWidths().SetLeft(100);
  EXPECT_EQ(b.ImageDefault.BordersWidths().Left(), 59);
  EXPECT_EQ(b.ImageDefault.BordersWidths().Right(), 0);
  EXPECT_EQ(notices, 2);
}

TEST_F(AlphaHintsTest, DefaultTemplateComesFromTheProgramsPicture) {
  TzHintTemplate& t = DefaultHintTemplate();
  EXPECT_EQ(t.ImageDefault.ImageWidth(), 32);
  EXPECT_EQ(t.ImageDefault.ImageHeight(), 32);
  EXPECT_EQ(t.ImageDefault.BordersWidths().Values().Side, (std::array<int, 4>{7, 7, 15, 15}));
  EXPECT_EQ(t.ImageDefault.ClientMargins().Values().Side, (std::array<int, 4>{7, 11, 14, 15}));
  // Without a template of the name the default template measures: a short
  // hint is at least its picture.
  hints->SetTemplateName("missing");
  TzPngHintWindow window(nullptr);
  hints->SetHintPos({100, 100});
  const plat::TRect r = window.CalcHintRect(1000, u"a");
  EXPECT_GE(r.Width(), 32);
  EXPECT_GE(r.Height(), 32);
  EXPECT_EQ(window.CurrentImage(), &t.ImageDefault);
}

TEST_F(AlphaHintsTest, MeasuresWithTheMainWindowsTemplate) {
  SetUpMainWindowHints(*hints);
  TzPngHintWindow window(nullptr);
  hints->SetHintPos({100, 100});
  const plat::TRect shortHint = window.CalcHintRect(1000, u".");
  EXPECT_EQ(shortHint.Width(), 60);
  EXPECT_EQ(shortHint.Height(), 65);

  // A text wider than the picture's middle: its own width plus the margins.
  plat::TBitmap scratch;
  scratch.SetSize(1, 1);
  scratch.Canvas().Font().Assign(&hints->Templates(0).Font());
  const int textWidth = scratch.Canvas().TextWidth(u"Поиск по фильтру");
  EXPECT_EQ(window.CalcHintRect(1000, u"Поиск по фильтру").Width(), textWidth + 21 + 33);
  // Long text wraps at 120 pixels: at most 120 + 21 + 33 across, with
  // several lines below the top margin.
  const plat::TRect longHint =
      window.CalcHintRect(1000, u"Списать сумму с долгового кошелька и сохранить изменения в базе данных");
  EXPECT_GT(longHint.Width(), 60);
  EXPECT_LE(longHint.Width(), 120 + 21 + 33);
  EXPECT_GT(longHint.Height(), 65);

  // A single word longer than the wrap width is not broken.
  const plat::TRect word = window.CalcHintRect(1000, u"Оченьоченьоченьдлинноеслововподсказке");
  EXPECT_GT(word.Width(), 120 + 21 + 33);
}

TEST_F(AlphaHintsTest, ShownHintIsALayeredWindowWithThePictureUnderTheText) {
  SetUpMainWindowHints(*hints);
  hints->SetAnimated(false);
  const plat::TColor underCorner = ScreenAt(200 + 59, 150);
  auto window = ShowHint(u"Поиск", {200, 150});
  ASSERT_TRUE(window->HandleAllocated());
  HWND wnd = window->Handle();
  EXPECT_TRUE(IsWindowVisible(wnd));
  EXPECT_NE(GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
  EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_BORDER, 0);
  RECT wr{};
  GetWindowRect(wnd, &wr);
  EXPECT_EQ(wr.left, 200);
  EXPECT_EQ(wr.top, 150);
  EXPECT_GE(wr.right - wr.left, 60);
  EXPECT_GE(wr.bottom - wr.top, 65);
  EXPECT_EQ(window->Placement(), kHintBelowRight);
  EXPECT_EQ(window->ShownAlpha(), 255);
  EXPECT_EQ(hints->HintPos().X, -1) << "the next hint follows the cursor";

  // The note's pale face inside the margins, the desktop through the far
  // corner.
  const plat::TColor face = ScreenAt(wr.left + 15, wr.top + 10);
  EXPECT_GT(GetRValue(face), 200);
  EXPECT_GT(GetBValue(face), GetRValue(face)) << "the note's pale blue";
  // The text area has the face under it too, not what lies behind.
  const plat::TColor middle = ScreenAt(wr.left + 30, wr.top + 24);
  EXPECT_GT(GetBValue(middle), GetRValue(middle));
  EXPECT_EQ(ScreenAt(wr.left + 59, wr.top), underCorner) << "a transparent corner";
  // Dark text pixels somewhere in the text area.
  int dark = 0;
  for (int y = wr.top + 16; y < wr.bottom - 34; ++y)
    for (int x = wr.left + 21; x < wr.right - 33; ++x) {
      const plat::TColor c = ScreenAt(x, y);
      dark += GetRValue(c) + GetGValue(c) + GetBValue(c) < 300;
    }
  EXPECT_GT(dark, 5);
  window->ReleaseHandle();
  EXPECT_FALSE(IsWindowVisible(wnd));
}

TEST_F(AlphaHintsTest, NearTheScreenEdgesTheHintFlipsAndTakesThePictureOfItsSide) {
  SetUpMainWindowHints(*hints);
  hints->SetAnimated(false);
  TzHintTemplate& t = hints->Templates(0);
  plat::TResourceStream png(nullptr, "SKHINT", reinterpret_cast<const wchar_t*>(RT_RCDATA));
  t.Img_RightTop.LoadImage(png);  // for hints left of the point
  const int sw = plat::Screen().Width(), sh = plat::Screen().Height();

  {
    TzPngHintWindow measured(nullptr);
    hints->SetHintPos({sw - 10, 100});
    measured.CalcHintRect(1000, u"x");
    EXPECT_EQ(measured.CurrentImage(), &t.Img_RightTop);
  }
  auto left = ShowHint(u"x", {sw - 10, 100});
  RECT r{};
  GetWindowRect(left->Handle(), &r);
  EXPECT_EQ(left->Placement(), kHintBelowLeft);
  EXPECT_EQ(r.right, sw - 10);
  EXPECT_EQ(r.top, 100);

  // Near the bottom: above the point, 16 pixels higher still; no picture
  // for that side, so the default one.
  auto above = ShowHint(u"x", {100, sh - 10});
  GetWindowRect(above->Handle(), &r);
  EXPECT_EQ(above->Placement(), kHintAboveRight);
  EXPECT_EQ(r.bottom, sh - 10 - 16);
  EXPECT_EQ(above->CurrentImage(), &t.ImageDefault);
}

TEST_F(AlphaHintsTest, FadesInTwelveStepsToFullAlpha) {
  SetUpMainWindowHints(*hints);
  auto window = ShowHint(u"x", {100, 100});
  ASSERT_EQ(window->FadeAlphas().size(), 13u);
  EXPECT_EQ(window->FadeAlphas().front(), 0);
  EXPECT_EQ(window->FadeAlphas()[1], 21);
  EXPECT_EQ(window->FadeAlphas().back(), 255);
  EXPECT_TRUE(IsWindowVisible(window->Handle()));
}

TEST_F(AlphaHintsTest, SkinLookCutsTheWindowToTheSectionsMask) {
  hints->SetUseSkinData(true);
  hints->SetAnimated(false);
  ASSERT_TRUE(TxAlphaHints::UsesSkin());
  auto window = ShowHint(u"Подсказка из скина", {150, 150});
  HWND wnd = window->Handle();
  RECT wr{};
  GetWindowRect(wnd, &wr);
  // Text, the mask's borders and 8 more pixels each way.
  EXPECT_GT(wr.right - wr.left, 20);
  EXPECT_GT(wr.bottom - wr.top, 16);
  EXPECT_NE(GetClassLongPtrW(wnd, GCL_STYLE) & CS_DROPSHADOW, 0u);
  // The face shows the section's colour in the middle.
  const plat::TColor mid = ScreenAt((wr.left + wr.right) / 2, wr.top + 3);
  EXPECT_GT(GetRValue(mid) + GetGValue(mid) + GetBValue(mid), 3 * 180);

  // Back to the template look: no drop shadow.
  hints->SetUseSkinData(false);
  SetUpMainWindowHints(*hints);
  auto plain = ShowHint(u"x", {150, 150});
  EXPECT_EQ(GetClassLongPtrW(plain->Handle(), GCL_STYLE) & CS_DROPSHADOW, 0u);
}

TEST_F(AlphaHintsTest, MarkupHintsMeasureAndPaintTheirTags) {
  SetUpMainWindowHints(*hints);
  hints->SetHTMLMode(true);
  hints->SetAnimated(false);
  TzPngHintWindow window(nullptr);
  hints->SetHintPos({100, 100});
  const plat::TRect one = window.CalcHintRect(1000, u"Строка один и ещё немного текста");
  const plat::TRect two = window.CalcHintRect(1000, u"Строка один<br>и ещё немного текста");
  // No wrapping without tags, a break with one.
  EXPECT_GT(one.Width(), two.Width());
  EXPECT_GT(two.Height(), one.Height() - 1);
  // A size that is no whole number is ignored, not the whole hint.
  const plat::TRect sized = window.CalcHintRect(1000, u"<font size=1.5>текст подсказки длиннее картинки</font>");
  EXPECT_GT(sized.Width(), 60);
  auto shown = ShowHint(u"<b>Жирный</b> <font color=red>красный</font>", {300, 300});
  EXPECT_TRUE(IsWindowVisible(shown->Handle()));
}

TEST_F(AlphaHintsTest, AFrameFromOnShowHintIsShownInsteadOfTheText) {
  SetUpMainWindowHints(*hints);
  hints->SetAnimated(false);
  hints->OnShowHint = [](std::u16string&, bool&, plat::THintInfo&, plat::TWinControl*& frame) {
    auto* panel = new TxPanel(nullptr);
    panel->SetBounds(0, 0, 90, 70);
    frame = panel;
  };
  plat::THintInfo info;
  info.HintPos = {100, 100};
  std::u16string text = u"x";
  bool canShow = true;
  plat::Application().OnShowHint(text, canShow, info);
  ASSERT_NE(hints->HintFrame(), nullptr);
  TzPngHintWindow window(nullptr);
  const plat::TRect r = window.CalcHintRect(1000, text);
  EXPECT_GE(r.Width(), 90);
  EXPECT_GE(r.Height(), 70);
  window.ActivateHint(r, text);
  EXPECT_EQ(hints->HintFrame(), nullptr) << "the painted hint consumed the frame";
  EXPECT_TRUE(IsWindowVisible(window.Handle()));
}

TEST_F(AlphaHintsTest, HoveringAControlShowsItsHintInTheSkinnedWindow) {
  SetUpMainWindowHints(*hints);
  hints->SetAnimated(false);
  plat::Application().SetHintPause(10);
  form->SetBounds(50, 50, 300, 200);
  auto* panel = new TxPanel(form.get());
  panel->SetParent(form.get());
  panel->SetBounds(10, 10, 120, 60);
  panel->SetHint(u"Показать только Онлайн");
  panel->SetShowHint(true);
  form->Show();
  PumpPending();
  ExpectEveryControlPainted();
  const plat::TPoint at = panel->ClientToScreen({20, 20});
  SetCursorPos(at.X, at.Y);
  PostMessageW(panel->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
  ASSERT_TRUE(plat::pump::PumpUntil([] {
    plat::THintWindow* w = plat::Application().HintWindow();
    return w && w->Visible() && w->HandleAllocated() && IsWindowVisible(w->Handle());
  }));
  plat::THintWindow* shown = plat::Application().HintWindow();
  EXPECT_STREQ(shown->ClassName(), "TzPngHintWindow");
  EXPECT_EQ(shown->Text(), u"Показать только Онлайн");
  RECT r{};
  GetWindowRect(shown->Handle(), &r);
  EXPECT_GE(r.right - r.left, 60);
  EXPECT_GE(r.bottom - r.top, 65);
  plat::Application().CancelHint();
  plat::Application().SetHintPause(500);
}

TEST_F(AlphaHintsTest, TheDemoShowsItsControlsAndOneHintByItself) {
  hints.reset();  // the demo brings its own
  form->SetBounds(40, 40, 320, 260);
  auto* area = new TxPanel(form.get());
  area->SetParent(form.get());
  area->SetBounds(10, 10, 290, 200);
  skin::demo::BuildHintsDemo(form.get(), area);
  form->Show();
  PumpPending();
  ExpectEveryControlPainted();
  ASSERT_NE(ActiveHints(), nullptr);
  EXPECT_EQ(ActiveHints()->TemplateName(), "LngHint");
  TzPngHintWindow* shown = nullptr;
  ASSERT_TRUE(plat::pump::PumpUntil([&] {
    for (int i = 0; i < form->ComponentCount() && !shown; ++i) {
      auto* w = dynamic_cast<TzPngHintWindow*>(form->Components(i));
      if (w && w->HandleAllocated() && IsWindowVisible(w->Handle())) shown = w;
    }
    return shown != nullptr;
  }));
  EXPECT_EQ(shown->Text(), u"Запустить сессию выбранных групп");
  RECT r{};
  GetWindowRect(shown->Handle(), &r);
  EXPECT_GE(r.right - r.left, 60);
  EXPECT_GE(r.bottom - r.top, 65);
  // The lines break where they broke when measured: the first line is the
  // whole "Запустить сессию", as wide as the text area.
  plat::TBitmap scratch;
  scratch.SetSize(1, 1);
  scratch.Canvas().Font().Assign(&ActiveHints()->Templates(0).Font());
  const int firstLine = scratch.Canvas().TextWidth(u"Запустить сессию");
  int leftmost = r.right, rightmost = r.left;
  for (int y = r.top + 16; y < r.top + 16 + 12; ++y)
    for (int x = r.left + 21; x < r.right - 33; ++x) {
      const plat::TColor c = ScreenAt(x, y);
      if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 300) {
        leftmost = std::min(leftmost, x);
        rightmost = std::max(rightmost, x);
      }
    }
  EXPECT_GE(rightmost - leftmost + 1, firstLine - 4);

  // A picture of the demo with its hint, beside the test program.
  RECT all{};
  GetWindowRect(form->Handle(), &all);
  UnionRect(&all, &all, &r);
  plat::TBitmap shot;
  shot.SetPixelFormat(plat::pf24bit);
  shot.SetSize(all.right - all.left, all.bottom - all.top);
  HDC screen = GetDC(nullptr);
  BitBlt(shot.Canvas().Handle(), 0, 0, shot.Width(), shot.Height(), screen, all.left, all.top, SRCCOPY);
  ReleaseDC(nullptr, screen);
  wchar_t module[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, module, MAX_PATH);
  shot.SaveToFile((std::filesystem::path(module).parent_path() / "hints-demo.bmp").string());
}

}  // namespace
}  // namespace skin
