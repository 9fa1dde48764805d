// The file-name edit under Wine: which names are valid, FileName checks and
// what they change, the browse button inside the edit, and the dialog it
// opens, confirmed and cancelled.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/controls/FilenameEdit.h"
#include "platform/text/CodePage.h"
#include "platform/win/TestSupport_win.h"
#include "platform/win/Timer.h"

namespace plat::test {
namespace {

TEST(FileNameTest, ValidNamesHoldNoneOfTheReservedCharacters) {
  const struct {
    std::u16string name;
    bool valid;
  } cases[] = {
      {u"c:\\dir\\a.txt", true}, {u"Arrears.dba", true}, {u"\\\\server\\share\\Log.dbl", true},
      {u"данные.dba", true},     {u"", false},           {u"a?.txt", false},
      {u"a*.txt", false},        {u"a<b", false},        {u"a>b", false},
      {u"a|b", false},           {u"c:/dir/a.txt", false}, {u"\"quoted\"", false},
  };
  // The failing name is printed in UTF-8, so each failing case can be told apart.
  for (const auto& c : cases) EXPECT_EQ(IsValidFileName(c.name), c.valid) << WideToUtf8(c.name);
}

// Answers the open dialog with this title with a command once it shows.
class Answer {
 public:
  // Polls every 20 ms on the thread's timer. The open dialog runs its own message loop, so the
  // timer still fires while Execute blocks. The dialog is found by the standard dialog class and
  // its title. Since the lambda captures `this`, the Answer must outlive the dialog run.
  Answer(const wchar_t* title, int command) : timer_(nullptr) {
    timer_.SetInterval(20);
    timer_.OnTimer = [this, title, command](TPersistent*) {
      const HWND dialog = FindWindowW(L"#32770", title);
      if (!dialog || !IsWindowVisible(dialog)) return;
      // Stopped before answering, so the command is posted only once.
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

class FilenameEditTest : public WinTest {
 protected:
  void SetUp() override {
    WinTest::SetUp();
    // The folder name carries the process id, so runs at the same time do not share a folder. One
    // real file is written so that IDOK has an existing file to accept.
    folder_ = std::filesystem::temp_directory_path() / ("qv-fileedit-" + std::to_string(GetCurrentProcessId()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / L"Arrears.dba") << "<XMLDB/>";
  }
  void TearDown() override {
    // The error_code overload keeps a failed cleanup from throwing in TearDown.
    std::error_code error;
    std::filesystem::remove_all(folder_, error);
    WinTest::TearDown();
  }
  TFilenameEdit* MakeEdit() {
    TForm* form = MakeForm();
    form->SetBounds(100, 100, 400, 120);
    auto* edit = new TFilenameEdit(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 300, 21);
    edit->SetFilter(u"Quorvenda db (*.dba)|*.dba");
    edit->Dialog().SetTitle(u"Quorvenda: база данных");
    return edit;
  }
  // Ends with a backslash, matching what FileFolderOf keeps.
  std::u16string Folder() const { return folder_.u16string() + u"\\"; }

  std::filesystem::path folder_;
};

TEST_F(FilenameEditTest, AnInvalidNameIsRefusedAndChangesNothing) {
  TFilenameEdit* edit = MakeEdit();
  int changes = 0;
  edit->OnChange = [&](TPersistent*) { ++changes; };
  // One valid name gives exactly one change. Each name below must throw a plain Exception and
  // leave both the text and the count as they are.
  edit->SetFileName(u"c:\\Quorvenda\\Arrears.dba");
  EXPECT_EQ(changes, 1);
  for (const std::u16string bad : {u"c:\\<db>.dba", u"*.dba", u"c:/Log.dbl"}) {
    try {
      edit->SetFileName(bad);
      ADD_FAILURE() << "accepted " << WideToUtf8(bad);
    } catch (const Exception& e) {
      EXPECT_STREQ(e.what(), "Invalid file name");
      EXPECT_STREQ(e.ClassName(), "Exception");
    }
  }
  EXPECT_EQ(edit->FileName(), u"c:\\Quorvenda\\Arrears.dba");
  EXPECT_EQ(changes, 1);
  // An empty name skips the check.
  edit->SetFileName(u"");
  EXPECT_EQ(edit->FileName(), u"");
}

TEST_F(FilenameEditTest, FileNameReadsTheTextAsTyped) {
  TFilenameEdit* edit = MakeEdit();
  edit->SetText(u"a?b");
  EXPECT_EQ(edit->FileName(), u"a?b");
}

TEST_F(FilenameEditTest, TheBrowseButtonSitsInsideTheEditsRightEdge) {
  TFilenameEdit* edit = MakeEdit();
  edit->HandleNeeded();
  TButton& button = edit->Button();
  EXPECT_EQ(GetParent(button.Handle()), edit->Handle());
  // alRight places the button against the client area's right edge at its full height. The edit's
  // right margin of kButtonWidth + 2 keeps typed text clear of the button.
  EXPECT_EQ(button.Left() + button.Width(), edit->ClientWidth());
  EXPECT_EQ(button.Height(), edit->ClientHeight());
  const LRESULT margins = SendMessageW(edit->Handle(), EM_GETMARGINS, 0, 0);
  EXPECT_GE(HIWORD(margins), button.Width()) << "typed text stays clear of the button";
}

TEST_F(FilenameEditTest, ChoosingAFileSetsTheTextAndANewFileNameForgetsTheChoice) {
  TFilenameEdit* edit = MakeEdit();
  static_cast<TForm*>(edit->Parent())->Show();
  edit->SetFileName(Folder() + u"Arrears.dba");
  Answer answer(L"Quorvenda: база данных", IDOK);
  // BM_CLICK runs the button's OnClick. SendMessageW returns only after the dialog has closed, so
  // the answer has already been posted.
  SendMessageW(edit->Button().Handle(), BM_CLICK, 0, 0);
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(edit->Dialog().InitialDir(), Folder()) << "the chosen file's folder is where the dialog opens next";
  EXPECT_EQ(edit->FileName(), Folder() + u"Arrears.dba");
  EXPECT_EQ(edit->Dialog().Files().size(), 1u);
  EXPECT_TRUE(edit->Focused());

  edit->SetFileName(Folder() + u"Log.dbl");
  // SetFileName clears the dialog's chosen files even when the new name is valid.
  EXPECT_TRUE(edit->Dialog().Files().empty()) << "a new name clears the dialog's chosen files";
}

TEST_F(FilenameEditTest, CancellingTheDialogLeavesTheText) {
  TFilenameEdit* edit = MakeEdit();
  static_cast<TForm*>(edit->Parent())->Show();
  // The name is valid but its folder does not exist. So the dialog's initial folder stays unset
  // while the name is still preset.
  edit->SetFileName(u"Y:\\no such folder\\Log.dbl");
  Answer answer(L"Quorvenda: база данных", IDCANCEL);
  edit->ButtonClick();
  ASSERT_TRUE(answer.Answered());
  EXPECT_EQ(edit->FileName(), u"Y:\\no such folder\\Log.dbl");
  EXPECT_EQ(edit->Dialog().InitialDir(), u"") << "a folder that does not exist is not taken";
  EXPECT_EQ(edit->Dialog().FileName(), u"Y:\\no such folder\\Log.dbl");
}

}  // namespace
}  // namespace plat::test
