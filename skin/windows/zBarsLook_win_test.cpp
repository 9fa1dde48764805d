// A form with a page control, a tool bar and a status bar adapted by the
// control adapter under the program's own skin: each gets its bar wrapper,
// paints from the skin, and the form's picture is kept for a look.
#include <gtest/gtest.h>

#include "platform/controls/Edit.h"
#include "platform/controls/PageControl.h"
#include "platform/controls/StatusBar.h"
#include "platform/controls/ToolBar.h"
#include "platform/gdi/ScreenShot_test.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xManagerOptions.h"
#include "skin/windows/zCtrlAdapter.h"
#include "skin/windows/zStatusBarWnd.h"
#include "skin/windows/zTabWnd.h"
#include "skin/windows/zToolBarWnd.h"

namespace skin::test {
namespace {

using BarsLookTest = OwnSkinTest;

TEST_F(BarsLookTest, TheAdapterWrapsPageControlToolBarAndStatusBar) {
  // The three class names go in before the lists are loaded, so the adapter made later finds them.
  manager->ThirdParty().SetByIndex(tpPageControl, "TPageControl");
  manager->ThirdParty().SetByIndex(tpToolBar, "TToolBar");
  manager->ThirdParty().SetByIndex(tpStatusBar, "TStatusBar");
  manager->LoadThirdPartyLists(false);

  auto* bar = new plat::TToolBar(form.get());
  bar->SetParent(form.get());
  bar->SetShowCaptions(true);
  bar->SetButtonWidth(60);
  bar->SetButtonHeight(24);
  bar->AddButton(plat::tbsButton, u"Open", -1);
  bar->AddButton(plat::tbsButton, u"Save", -1);
  bar->AddButton(plat::tbsSeparator, u"", -1);
  bar->AddButton(plat::tbsButton, u"Print", -1)->SetEnabled(false);
  auto* status = new plat::TStatusBar(form.get());
  status->SetParent(form.get());
  // The third text is longer than its 120-pixel panel.
  for (const char* text : {"Ready", "Sheet 1 of 3", "A status text far too long for its panel"}) {
    plat::TStatusPanel* panel = status->Panels().Add();
    panel->SetText(text);
    panel->SetWidth(120);
  }
  auto* pages = new plat::TPageControl(form.get());
  pages->SetParent(form.get());
  pages->SetBounds(10, 40, 440, 220);
  for (const char16_t* caption : {u"General", u"Accounts", u"History"}) {
    auto* sheet = new plat::TTabSheet(form.get());
    sheet->SetPageControl(pages);
    sheet->SetCaption(caption);
  }
  auto* edit = new plat::TEdit(form.get());
  // The edit gives the shown page a child control.
  edit->SetParent(pages->ActivePage());
  edit->SetBounds(20, 20, 160, 22);
  // All controls and their windows exist before the adapter runs, since it works on their handles.
  Pump();

  auto adapter = std::make_unique<TzCtrlAdapter>(nullptr, manager.get());
  adapter->AdaptAll(form.get());
  // RDW_ALLCHILDREN with RDW_UPDATENOW paints every child now, so each wrapper's cache is filled
  // before it is checked.
  RedrawWindow(form->Handle(), nullptr, nullptr,
               RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump();

  EXPECT_NE(dynamic_cast<TzToolBarVCLWnd*>(GetWrapperProp(bar->Handle())), nullptr);
  EXPECT_NE(dynamic_cast<TzStatusBarWnd*>(GetWrapperProp(status->Handle())), nullptr);
  EXPECT_NE(dynamic_cast<TzPageControlWnd*>(GetWrapperProp(pages->Handle())), nullptr);
  for (plat::TWinControl* control : {static_cast<plat::TWinControl*>(bar), static_cast<plat::TWinControl*>(status),
                                     static_cast<plat::TWinControl*>(pages)}) {
    SCOPED_TRACE(control->ClassName());
    auto* wrapper = GetWrapperProp(control->Handle());
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->SkinData->CacheBmp, nullptr) << "painted from the skin";
    EXPECT_FALSE(wrapper->SkinData->CacheInvalid);
  }
  ASSERT_NE(PageWnds, nullptr);
  EXPECT_EQ(SendMessageW(pages->ActivePage()->Handle(), SM_SKINCMD, SkinCmdWParam(SMC_ISSKINNED), 0), 1)
      << "the shown page has its page wrapper";
  plat::test::SaveScreenshot(form->Handle(), "skinned_bars.bmp");

  // The adapter goes first, then the page wrappers; afterwards none of the three windows keeps a
  // wrapper property.
  adapter.reset();
  ReleasePageWrappers();
  for (plat::TWinControl* control : {static_cast<plat::TWinControl*>(bar), static_cast<plat::TWinControl*>(status),
                                     static_cast<plat::TWinControl*>(pages)})
    EXPECT_EQ(GetPropW(control->Handle(), kWrapperProp), nullptr) << control->ClassName() << " given back";
}

}  // namespace
}  // namespace skin::test
