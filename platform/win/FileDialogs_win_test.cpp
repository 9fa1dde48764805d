// The open and save dialogs under Wine: cancelled, and confirmed with a
// preset name in a chosen folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/win/FileDialogs.h"
#include "platform/win/Timer.h"
#include "platform/win/WinApi.h"

namespace plat {
namespace {

// Answers the dialog with this title with a command once it is shown.
class Answer {
 public:
  // Execute blocks until the dialog closes, so the answer comes from this timer's callback, which
  // checks every 20 ms for a visible standard dialog window ("#32770") with the given title.
  Answer(const wchar_t* title, int command) : timer_(nullptr) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this, title, command](TPersistent*) {
      const HWND dialog = FindWindowW(L"#32770", title);
      // Until that dialog is visible, a tick does nothing and the timer keeps running.
      if (!dialog || !IsWindowVisible(dialog)) return;
      // The timer is stopped before the command is posted, so each dialog gets only one answer.
      timer_.SetEnabled(false);
      answered_ = true;
      PostMessageW(dialog, WM_COMMAND, command, 0);
    };
  }
  bool Answered() const { return answered_; }

 private:
  TTimer timer_;
  bool answered_ = false;
};

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the folder name keeps test processes that run at the same time apart.
    folder_ = std::filesystem::temp_directory_path() / ("qv-dialogs-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / L"данные.dba") << "<XMLDB/>";
  }
  void TearDown() override {
    // Execute asks the system not to change the current folder, and this checks that. The folder
    // is then restored anyway, and the error_code overloads keep TearDown from throwing.
    EXPECT_EQ(std::filesystem::current_path(), startFolder_);
    std::error_code error;
    std::filesystem::current_path(startFolder_, error);
    std::filesystem::remove_all(folder_, error);
  }
  std::u16string Folder() const { return folder_.u16string(); }

  std::filesystem::path folder_;
  // Set when the fixture is constructed, before SetUp runs.
  const std::filesystem::path startFolder_ = std::filesystem::current_path();
};

TEST_F(FileDialogTest, CancelLeavesTheNameAsItWas) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(u"Quorvenda: открыть");
  dialog.SetFilter(u"Quorvenda db (*.dba)|*.dba|All files (*.*)|*.*");
  dialog.SetFileName(u"старое.dba");
  Answer answer(L"Quorvenda: открыть", IDCANCEL);
  EXPECT_FALSE(dialog.Execute());
  EXPECT_TRUE(answer.Answered());
  EXPECT_EQ(dialog.FileName(), u"старое.dba");
  EXPECT_TRUE(dialog.Files().empty());
}

TEST_F(FileDialogTest, OkReturnsThePresetFileInTheInitialFolder) {
  TOpenDialog dialog(nullptr);
  dialog.SetTitle(u"Quorvenda: база");
  dialog.SetFilter(u"Quorvenda db (*.dba)|*.dba|All files (*.*)|*.*");
  dialog.SetInitialDir(Folder());
  dialog.SetFileName(u"данные.dba");
  Answer answer(L"Quorvenda: база", IDOK);
  ASSERT_TRUE(dialog.Execute());
  // The preset name is resolved in the initial folder, and the first filter stays selected.
  const std::u16string expected = Folder() + u"\\данные.dba";
  EXPECT_EQ(dialog.FileName(), expected);
  EXPECT_EQ(dialog.Files(), std::vector<std::u16string>{expected});
  EXPECT_EQ(dialog.FilterIndex(), 1);
}

TEST_F(FileDialogTest, SaveDialogAcceptsANewName) {
  TSaveDialog dialog(nullptr);
  dialog.SetTitle(u"Quorvenda: сохранить");
  dialog.SetFilter(u"Quorvenda db (*.dbl)|*.dbl");
  dialog.SetDefaultExt(u"dbl");
  dialog.SetInitialDir(Folder());
  dialog.SetFileName(u"журнал");
  Answer answer(L"Quorvenda: сохранить", IDOK);
  ASSERT_TRUE(dialog.Execute());
  // The typed name has no extension, so the default "dbl" is added.
  EXPECT_EQ(dialog.FileName(), Folder() + u"\\журнал.dbl");
}

}  // namespace
}  // namespace plat
