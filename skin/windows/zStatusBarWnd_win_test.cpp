// The status-bar wrapper on the form library's status bar under the
// program's own skin: given back exactly, dividers between panels but not
// after the last, and panel texts cut to their panels.
#include "skin/windows/zStatusBarWnd.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include "platform/controls/StatusBar.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/windows/BarTestSupport_test.h"

namespace skin::test {
namespace {

class StatusBarWrapperTest : public OwnSkinTest {
 protected:
  plat::TStatusBar* MakeBar() {
    auto* bar = new plat::TStatusBar(form.get());
    bar->SetParent(form.get());
    bar->SetSizeGrip(false);
    const std::pair<const char*, int> panels[] = {
        {"Ready", 90}, {"A panel text far too long to fit into its panel", 120}, {"End", 50}};
    for (auto [text, width] : panels) {
      plat::TStatusPanel* panel = bar->Panels().Add();
      panel->SetText(text);
      panel->SetWidth(width);
    }
    Pump();
    return bar;
  }
  std::unique_ptr<TzStatusBarWnd> Wrap(plat::TStatusBar* bar, TxCommonData& data) {
    data.SetSkinManager(manager.get());
    data.OwnerControl = bar;
    data.SetSkinSection("STATUSBAR");
    auto wrapper = TzMainWnd::Wrap<TzStatusBarWnd>(bar->Handle(), &data, manager.get(), "STATUSBAR", true);
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
    Pump();
    return wrapper;
  }
  static RECT PartRect(plat::TStatusBar* bar, int index) {
    RECT r{};
    SendMessageW(bar->Handle(), SB_GETRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
};

TEST_F(StatusBarWrapperTest, IsGivenBackExactly) {
  plat::TStatusBar* bar = MakeBar();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  EXPECT_EQ(wrapper->WrappedStatusBar, bar);
  EXPECT_EQ(GetWrapperProp(bar->Handle()), wrapper.get());
  EXPECT_EQ(SendMessageW(bar->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1);
  wrapper.reset();
  EXPECT_EQ(GetPropW(bar->Handle(), kWrapperProp), nullptr);
  EXPECT_EQ(SendMessageW(bar->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 0);
  delete bar;
}

TEST_F(StatusBarWrapperTest, DividersStandBetweenPanelsAndTextsAreCut) {
  ASSERT_LT(manager->MaskIndexOf(manager->SectionIndexOf("STATUSBAR"), "STATUSBAR", "STATUSPANELMASK"), 0)
      << "the own skin draws dividers, not panel frames";
  plat::TStatusBar* bar = MakeBar();
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  ASSERT_NE(data.CacheBmp, nullptr);
  const Picture screen = ScreenOfClient(bar->Handle());
  const int middle = screen.height / 2;
  // The bar's own colour away from dividers and texts.
  const COLORREF plain = screen.At(PartRect(bar, 0).right - 12, middle);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const RECT part = PartRect(bar, i);
    // The divider lies in the last few columns of the panel (one pixel in).
    bool divider = false;
    for (int x = part.right - 5; x < part.right - 1; ++x) divider |= screen.At(x, middle) != plain;
    EXPECT_EQ(divider, i != 2) << "a divider after every panel but the last";
    // The text stays inside its panel, ending before its right padding.
    const RECT ink = BoxOf(screen, RECT{part.left, 2, part.right, screen.height - 2}, IsDark);
    ASSERT_GT(ink.right, ink.left) << "the panel shows its text";
    EXPECT_LE(ink.right, part.right - 5);
  }
  // The long text was cut: ink runs close to its panel's end.
  const RECT longPart = PartRect(bar, 1);
  const RECT longInk = BoxOf(screen, RECT{longPart.left, 2, longPart.right, screen.height - 2}, IsDark);
  EXPECT_GT(longInk.right, longPart.right - 20);
  wrapper.reset();
  delete bar;
}

TEST_F(StatusBarWrapperTest, ASimpleBarShowsItsLongTextCutToTheBar) {
  auto* bar = new plat::TStatusBar(form.get());
  bar->SetParent(form.get());
  bar->SetSizeGrip(false);
  bar->SetSimplePanel(true);
  bar->SetSimpleText(std::string(300, 'W'));
  Pump();
  ASSERT_EQ(SendMessageW(bar->Handle(), SB_ISSIMPLE, 0, 0), TRUE);
  TxCommonData data(nullptr, true);
  auto wrapper = Wrap(bar, data);
  const Picture screen = ScreenOfClient(bar->Handle());
  const RECT ink = BoxOf(screen, RECT{0, 2, screen.width, screen.height - 2}, IsDark);
  ASSERT_GT(ink.right, ink.left) << "the text is drawn";
  EXPECT_LE(ink.right, screen.width - 5) << "cut to the bar";
  EXPECT_GT(ink.right, screen.width - 40) << "and filling it";
  wrapper.reset();
  delete bar;
}

}  // namespace
}  // namespace skin::test
