// The panel and group-box wrappers: a dialog's group box leaves the inside
// of its frame to the dialog while a platform one paints its whole window;
// the caption strip shows the parent's background; a panel's section
// follows its bevels and the panel is given back exactly.
#include <gtest/gtest.h>

#include "platform/controls/Panel.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/ButtonWrapperFixture_test.h"
#include "skin/windows/WrapperTestWindow_test.h"
#include "skin/windows/zPanelWnd.h"

namespace skin::test {
namespace {

class PanelWrapperTest : public OwnSkinTest {
 protected:
  void TearDown() override {
    DialogDispatchActive = false;
    OwnSkinTest::TearDown();
  }
};

TEST_F(PanelWrapperTest, ADialogGroupBoxLeavesTheInsideOfItsFrameAPlatformOneDoesNot) {
  struct Case {
    bool dialogChild;
    bool insidePainted;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.dialogChild ? "dialog group box" : "platform group box");
    HWND wnd = MakeCountedChild(form->Handle(), L"BUTTON", L"Group", BS_GROUPBOX, 0, 20, 20, 200, 120);
    DialogDispatchActive = c.dialogChild;
    auto wrapper = TzMainWnd::Wrap<TzGroupBoxWnd>(wnd, nullptr, manager.get(), "GROUPBOX", false);
    DialogDispatchActive = false;
    EXPECT_EQ(wrapper->DialogChild, c.dialogChild);
    // Something that is neither skin nor dialog inside the frame: only a
    // painter of the whole window covers it.
    HDC dc = GetWindowDC(wnd);
    RECT inside{40, 50, 160, 100};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &inside, red);
    DeleteObject(red);
    ReleaseDC(wnd, dc);
    if (c.dialogChild)
      SendMessageW(wnd, WM_NCPAINT, 1, 0);
    else
      SendMessageW(wnd, WM_PAINT, 0, 0);
    ASSERT_FALSE(wrapper->SkinData->CacheInvalid);
    const plat::TColor cacheInside = wrapper->SkinData->CacheBmp->Canvas().Pixels(100, 75);
    EXPECT_EQ(WindowPixel(wnd, 100, 75) == cacheInside, c.insidePainted);
    EXPECT_EQ(WindowPixel(wnd, 100, 75) == plat::TColor(RGB(255, 0, 0)), !c.insidePainted);
    // The frame at the bottom edge comes from the cache in both cases.
    EXPECT_EQ(WindowPixel(wnd, 100, 119), wrapper->SkinData->CacheBmp->Canvas().Pixels(100, 119));
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

// The caption strip shows the parent's background; a caption longer than
// the window is cut one pixel inside its right edge.
TEST_F(PanelWrapperTest, GroupBoxCaptionStripAndLongCaptions) {
  struct Case {
    const wchar_t* caption;
    int width;
    bool cut;
  };
  for (const Case& c : {Case{L"Short", 200, false}, Case{L"A caption much longer than the box", 80, true}}) {
    HWND wnd = MakeCountedChild(form->Handle(), L"BUTTON", c.caption, BS_GROUPBOX, 0, 20, 20, c.width, 100);
    auto wrapper = TzMainWnd::Wrap<TzGroupBoxWnd>(wnd, nullptr, manager.get(), "GROUPBOX", false);
    RepaintNow(wnd);
    const plat::TRect caption = wrapper->CaptionRect();
    EXPECT_EQ(caption.Left, 6);
    if (c.cut)
      EXPECT_EQ(caption.Right, c.width - 1);
    else
      EXPECT_LT(caption.Right, c.width - 1);
    EXPECT_EQ(SendSkinCmdToWnd(wnd, SMC_GETMANAGER, 0), caption.Height());
    // Left of the caption, above the frame line: the parent's background.
    EXPECT_EQ(wrapper->SkinData->CacheBmp->Canvas().Pixels(2, 1), manager->GlobalColorRGB());
    EXPECT_EQ(WindowPixel(wnd, 2, 1), manager->GlobalColorRGB());
    wrapper.reset();
    DestroyWindow(wnd);
  }
}

TEST_F(PanelWrapperTest, APanelsSectionFollowsItsBevelsAndItIsGivenBack) {
  struct Case {
    plat::TBevelCut outer, inner;
    plat::TBorderStyle border;
    const char* section;
  };
  const Case cases[] = {
      {plat::bvRaised, plat::bvLowered, plat::bsNone, "GROUPBOX"},
      {plat::bvRaised, plat::bvNone, plat::bsNone, "PANEL"},
      {plat::bvLowered, plat::bvNone, plat::bsNone, "PANEL_LOW"},
      {plat::bvNone, plat::bvNone, plat::bsSingle, "PANEL_LOW"},
      {plat::bvNone, plat::bvNone, plat::bsNone, "CHECKBOX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    auto* panel = new plat::TPanel(form.get());
    panel->SetBounds(20, 20, 200, 100);
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    panel->SetBorderStyle(c.border);
    panel->SetCaption(u"Panel");
    panel->SetParent(form.get());
    panel->HandleNeeded();
    Pump();
    const auto ownMethod = panel->WindowProc.target_type().name();
    TxCommonData data(panel, true);
    data.SetSkinManager(manager.get());
    data.OwnerControl = panel;
    auto wrapper = TzMainWnd::Wrap<TzPanelWnd>(panel->Handle(), &data, manager.get(), "PANEL", false);
    EXPECT_EQ(data.SkinSection(), c.section);
    EXPECT_TRUE(wrapper->SavedWndMethod) << "a platform control is taken over through its WindowProc";
    RepaintNow(panel->Handle());
    EXPECT_FALSE(data.CacheInvalid);
    // The middle of the panel, away from its caption, shows the cache.
    EXPECT_EQ(WindowPixel(panel->Handle(), 30, 20), data.CacheBmp->Canvas().Pixels(30, 20));
    // The left edge: the frame of a single border, else the background.
    EXPECT_EQ(WindowPixel(panel->Handle(), 0, 50), data.CacheBmp->Canvas().Pixels(0, 50));
    wrapper.reset();
    EXPECT_STREQ(panel->WindowProc.target_type().name(), ownMethod);
    EXPECT_EQ(GetPropW(panel->Handle(), kWrapperProp), nullptr);
    delete panel;
  }
}

// A nested dialog page shows its section over the parent's background and
// leaves its child windows to paint themselves.
TEST_F(PanelWrapperTest, ANestedPageLeavesItsChildWindowsOut) {
  // A page paints nothing of itself, like a dialog.
  HWND page = MakeRawChild(form->Handle(), WS_CLIPCHILDREN, 0, 20, 20, 200, 120);
  HWND child = MakeCountedChild(page, L"STATIC", L"", SS_BLACKRECT, 0, 50, 40, 60, 30);
  auto wrapper = TzMainWnd::Wrap<TzTransPanelWnd>(page, nullptr, manager.get(), "GROUPBOX", false);
  RepaintNow(form->Handle());
  ASSERT_NE(wrapper->SkinData->CacheBmp, nullptr);
  const auto face = SectionFace(*manager, page, "GROUPBOX", 0);
  for (POINT at : {POINT{1, 60}, POINT{100, 1}, POINT{20, 100}, POINT{150, 60}})
    EXPECT_EQ(WindowPixel(page, at.x, at.y), face->Canvas().Pixels(at.x, at.y)) << at.x << "," << at.y;
  EXPECT_EQ(WindowPixel(page, 80, 55), WindowPixel(child, 30, 15));
  EXPECT_NE(WindowPixel(page, 80, 55), face->Canvas().Pixels(80, 55)) << "the child shows";
  EXPECT_EQ(LogOf(page).counts[WM_ERASEBKGND], 0);
  wrapper.reset();
  DestroyWindow(page);
}

// A panel that takes no controls is left to the wrapper base: its own
// procedure erases and paints it.
TEST_F(PanelWrapperTest, APanelThatTakesNoControlsPaintsItself) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(20, 20, 200, 100);
  panel->SetParent(form.get());
  panel->HandleNeeded();
  Pump();
  struct Case {
    bool accepts;
    bool skinned;
  };
  for (const Case& c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.accepts ? "accepts controls" : "takes none");
    const plat::TControlStyle style = panel->ControlStyle();
    panel->SetControlStyle(c.accepts ? style | plat::csAcceptsControls : style & ~plat::csAcceptsControls);
    TxCommonData data(panel, true);
    data.SetSkinManager(manager.get());
    data.OwnerControl = panel;
    auto wrapper = TzMainWnd::Wrap<TzPanelWnd>(panel->Handle(), &data, manager.get(), "PANEL", false);
    RepaintNow(panel->Handle());
    EXPECT_EQ(!data.CacheInvalid, c.skinned);
    const plat::TColor own = plat::ColorToRGB(panel->Color());
    if (!c.skinned) EXPECT_EQ(WindowPixel(panel->Handle(), 30, 30), own);
    wrapper.reset();
    panel->SetControlStyle(style | plat::csAcceptsControls);
  }
  delete panel;
}

// A panel window found among the application's controls: a plain TPanel
// takes the skin's global colour and section CHECKBOX and goes back to
// the button face colour when the theme changes; a window of no control
// is painted with GROUPBOX.
TEST_F(PanelWrapperTest, ADialogPanelOfAPlainPanelTakesTheGlobalColour) {
  auto* panel = new plat::TPanel(form.get());
  panel->SetBounds(20, 20, 200, 100);
  panel->SetColor(0x00FF00);
  panel->SetParent(form.get());
  panel->HandleNeeded();
  Pump();
  auto wrapper = TzMainWnd::Wrap<TzDlgPanelWnd>(panel->Handle(), nullptr, manager.get(), "", false);
  EXPECT_EQ(wrapper->PanelControl, panel);
  EXPECT_EQ(wrapper->SkinData->SkinSection(), "CHECKBOX");
  EXPECT_EQ(panel->Color(), manager->GlobalColorRGB());
  RepaintNow(panel->Handle());
  EXPECT_FALSE(wrapper->SkinData->CacheInvalid);
  EXPECT_EQ(WindowPixel(panel->Handle(), 3, 50), wrapper->SkinData->CacheBmp->Canvas().Pixels(3, 50));
  SendMessageW(panel->Handle(), WM_THEMECHANGED, 0, 0);
  EXPECT_EQ(panel->Color(), plat::clBtnFace);
  wrapper.reset();
  delete panel;

  HWND raw = MakeCountedChild(form->Handle(), L"STATIC", L"", SS_LEFT, 0, 20, 20, 100, 60);
  auto rawWrapper = TzMainWnd::Wrap<TzDlgPanelWnd>(raw, nullptr, manager.get(), "", false);
  EXPECT_EQ(rawWrapper->PanelControl, nullptr);
  EXPECT_EQ(rawWrapper->SkinData->SkinSection(), "GROUPBOX");
  rawWrapper.reset();
  DestroyWindow(raw);
}

}  // namespace
}  // namespace skin::test
