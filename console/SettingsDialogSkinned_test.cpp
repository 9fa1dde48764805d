// The settings dialog in the program's own skin: its page control and tab
// sheets are skinned, every page is reached by clicking its tab and paints
// every control on it, and a picture of each page is saved beside the test
// program (settings-page-N.bmp).
#include <gtest/gtest.h>

#include <string>

#include "console/Prefer.h"
#include "console/SettingsSandbox_win.h"
#include "platform/gdi/ScreenShot_test.h"
#include "platform/win/PumpMessages_test.h"
#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinnedDialogs.h"
#include "skin/windows/WhileShown_test.h"
#include "skin/windows/zDials.h"

namespace console {
namespace {

using plat::test::SaveScreenshot;
using plat::test::SaveScreenshotOver;

std::string ProgramDirectory() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring directory(path);
  directory.resize(directory.find_last_of(L'\\') + 1);
  return std::string(directory.begin(), directory.end());
}

class SettingsDialogSkinnedTest : public skin::test::OwnSkinTest {
 protected:
  test::SettingsSandbox sandbox_;
};

TEST_F(SettingsDialogSkinnedTest, EveryPageIsReachedByItsTabAndPaintedFromTheSkin) {
  auto* dialog = plat::NewForm<TClass_Settings>(nullptr);
  dialog->Show();
  plat::pump::PumpFor(200);
  skin::TxPageControl* pages = dialog->pages;
  EXPECT_TRUE(pages->SkinData()->IsSkinned());
  EXPECT_TRUE(pages->MultiLine());
  EXPECT_EQ(pages->ScrollButton(), nullptr);
  EXPECT_EQ(pages->ActivePage(), dialog->tAdditional);
  const skin::TxTabSheet* order[] = {dialog->btsettings, dialog->tbPermission, dialog->tAdditional};
  for (int tab = 0; tab < 3; ++tab) {
    const plat::TRect r = pages->TabRect(tab);
    const LPARAM at = MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
    PostMessageW(pages->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(pages->Handle(), WM_LBUTTONUP, 0, at);
    plat::pump::PumpFor(250);
    SCOPED_TRACE(tab);
    EXPECT_EQ(pages->ActivePage(), order[tab]) << tab;
    // The hidden pages' controls wait for their page to show.
    ExpectEveryControlPainted(*const_cast<skin::TxTabSheet*>(order[tab]));
    EXPECT_FALSE(pages->SkinData()->PaintDeferred);
    EXPECT_FALSE(pages->SkinData()->CacheInvalid);
    SaveScreenshot(dialog->Handle(), ProgramDirectory() + "settings-page-" + std::to_string(tab + 1) + ".bmp");
  }
  delete dialog;
}

// The windows the program does not make itself: the system's open dialog
// of a file-name edit and the platform's message box are drawn in the
// skin while they are up (pictures of both over the settings dialog are
// kept beside the test program).
TEST_F(SettingsDialogSkinnedTest, TheOpenDialogOfAFileNameEditAndAMessageBoxFollowTheSkin) {
  manager->SetSkinningRules(skin::kAllSkinningRules);
  auto* dialog = plat::NewForm<TClass_Settings>(nullptr);
  dialog->Show();
  plat::pump::PumpFor(200);
  const HWND settings = dialog->Handle();
  const auto expectSkinned = [&](HWND wnd, const char* picture) {
    EXPECT_TRUE(skin::WndAnswersSkinCmd(wnd, skin::SMC_ISSKINNED));
    skin::TzProvider* provider = skin::FindHookedProvider(wnd);
    ASSERT_NE(provider, nullptr);
    ASSERT_NE(provider->DialogWnd, nullptr);
    // The wrapper draws the title's buttons in place of the system.
    EXPECT_EQ(GetWindowLongPtrW(wnd, GWL_STYLE) & WS_SYSMENU, 0);
    RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    SaveScreenshotOver(wnd, settings, ProgramDirectory() + picture);
  };

  skin::test::WhileShownCheck open{
      [] {
        const HWND found = FindWindowW(L"#32770", nullptr);
        return found && IsWindowVisible(found) ? found : nullptr;
      },
      [&](HWND wnd) { expectSkinned(wnd, "console-open-dialog.bmp"); },
      [](HWND wnd) { PostMessageW(wnd, WM_COMMAND, IDCANCEL, 0); }};
  skin::test::WhileShown(open, [&] { dialog->fDataDBArrears->ButtonClick(); });

  skin::test::WhileShownCheck box{[] { return FindWindowW(L"TMessageForm", nullptr); },
                                  [&](HWND wnd) { expectSkinned(wnd, "console-message-box.bmp"); },
                                  [](HWND wnd) { PostMessageW(wnd, WM_CLOSE, 0, 0); }};
  skin::test::WhileShown(box, [] {
    skin::SkinnedMessageDlg(u"База данных не сохранена! Закрыть окно без сохранения?", plat::mtConfirmation,
                            plat::mbYes | plat::mbNo, 0);
  });
  delete dialog;
}

}  // namespace
}  // namespace console
