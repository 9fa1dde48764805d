// The console's file-name edit under Wine: a stored name that the edit
// rejects fails with the exact text and class the settings dialog meets, and
// typed names stop at 255 characters.
#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "skin/controls/xTooledit.h"

namespace skin {
namespace {

using namespace plat;

using TxFilenameEditTest = plat::test::WinTest;

TEST_F(TxFilenameEditTest, ARejectedNameFailsWithAPlainExceptionAndKeepsTheText) {
  TForm* form = MakeForm();
  auto* edit = new TxFilenameEdit(form);
  edit->SetParent(form);
  edit->SetFileName(u"C:\\Quorvenda\\Arrears.dba");
  try {
    edit->SetFileName(u"C:\\Quorvenda\\Log?.dbl");
    ADD_FAILURE() << "accepted a name with '?'";
  } catch (const EInvalidOperation&) {
    ADD_FAILURE() << "the error is the plain exception class";
  } catch (const Exception& e) {
    EXPECT_STREQ(e.ClassName(), "Exception");
    EXPECT_STREQ(e.what(), "Invalid file name");
  }
  EXPECT_EQ(edit->FileName(), u"C:\\Quorvenda\\Arrears.dba");
  EXPECT_STREQ(edit->ClassName(), "TxFilenameEdit");
}

TEST_F(TxFilenameEditTest, TypedNamesStopAt255Characters) {
  TForm* form = MakeForm();
  auto* edit = new TxFilenameEdit(form);
  edit->SetParent(form);
  EXPECT_EQ(edit->MaxLength(), 255);
  for (int i = 0; i < 300; ++i) SendMessageW(edit->Handle(), WM_CHAR, u'a', 1);
  EXPECT_EQ(edit->FileName().size(), 255u);
}

}  // namespace
}  // namespace skin
