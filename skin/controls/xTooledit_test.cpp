// The console's file-name edit under Wine: a stored name that the edit
// rejects fails with the exact text and class the settings dialog meets, and
// typed names stop at 255 characters.
#include <gtest/gtest.h>

#include "platform/win/TestSupport_win.h"
#include "skin/controls/xTooledit.h"

#include <shlobj.h>

#include <vector>

#include "platform/gdi/ImageList.h"
#include "platform/text/CodePage.h"
#include "skin/controls/OwnSkinFixture_test.h"

namespace skin {
namespace {

using namespace plat;

using TxFilenameEditTest = plat::test::WinTest;

// A name containing '?' must raise the plain Exception class; a catch as EInvalidOperation fails
// the test. The earlier valid name must stay as the text.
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
  // The test sends 300 'a' characters to the window, and the 255-character limit keeps the first
  // 255.
  for (int i = 0; i < 300; ++i) SendMessageW(edit->Handle(), WM_CHAR, u'a', 1);
  EXPECT_EQ(edit->FileName().size(), 255u);
}

}  // namespace
}  // namespace skin

namespace skin {
namespace {

using namespace plat;

// A drop of `names` as the shell makes one: a DROPFILES header followed by
// the wide names, each ended by a zero, the list by another.
HGLOBAL MakeDrop(const std::vector<std::u16string>& names) {
  // Counts one final zero plus each name and its zero; for example, two 10-character names give 23
  // characters after the header.
  size_t chars = 1;
  for (const auto& n : names) chars += n.size() + 1;
  // GHND zero-fills the block, so the terminators need no writing: the loop just skips one slot
  // after each name.
  HGLOBAL memory = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(char16_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(memory));
  // pFiles is the byte offset of the first name from the header's start, and fWide marks the names
  // as UTF-16.
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  auto* at = reinterpret_cast<char16_t*>(reinterpret_cast<uint8_t*>(header) + sizeof(DROPFILES));
  for (const auto& n : names) {
    std::copy(n.begin(), n.end(), at);
    at += n.size() + 1;
  }
  GlobalUnlock(memory);
  return memory;
}

class FilenameEditTest : public test::OwnSkinTest {
 protected:
  TxFilenameEdit* AddEdit(int top = 10) {
    auto* edit = new TxFilenameEdit(form.get());
    edit->SetParent(form.get());
    edit->SetBounds(10, top, 260, 22);
    // Lets the new window process its pending messages before the test drives it.
    Pump();
    return edit;
  }
};

// Each case starts from a valid name and one dialog file. An accepted value becomes the text and
// clears the files; a rejected one keeps both. Relative names and a folder with a trailing
// backslash pass, while a forward slash, wildcards, '<', '|' and '"' fail.
TEST_F(FilenameEditTest, TheFileNameWriterTakesValidAndEmptyNamesOnly) {
  TxFilenameEdit* edit = AddEdit();
  const struct {
    std::u16string value;
    bool accepted;
  } cases[] = {
      {u"C:\\Data\\Arrears.dba", true}, {u"", true},           {u"C:\\a<b.txt", false},
      {u"C:\\a|b", false},             {u"a\"b", false},       {u"rel\\name.log", true},
      {u"C:/forward.txt", false},      {u"C:\\Data\\", true},  {u"*.dbl", false},
  };
  for (const auto& c : cases) {
    edit->SetFileName(u"C:\\before.txt");
    edit->Dialog().SetFiles({u"C:\\kept.txt"});
    try {
      edit->SetFileName(c.value);
      EXPECT_TRUE(c.accepted) << plat::WideToAnsi(c.value);
      EXPECT_EQ(edit->FileName(), c.value);
      EXPECT_TRUE(edit->Dialog().Files().empty());
    } catch (const Exception& e) {
      EXPECT_FALSE(c.accepted) << plat::WideToAnsi(c.value);
      EXPECT_STREQ(e.what(), "Invalid file name");
      EXPECT_EQ(edit->FileName(), u"C:\\before.txt");
      EXPECT_EQ(edit->Dialog().Files().size(), 1u);
    }
  }
  // Reading gives the text as typed, unchecked.
  SetWindowTextW(edit->Handle(), L"C:\\typed?.txt");
  EXPECT_EQ(edit->FileName(), u"C:\\typed?.txt");
  ExpectEveryControlPainted();
}

TEST_F(FilenameEditTest, DroppedFilesSetTheFirstOrGatherWithMultipleSelection) {
  TxFilenameEdit* edit = AddEdit();
  edit->SetAcceptFiles(true);
  int drops = 0;
  edit->OnDropFiles = [&](TPersistent*) { ++drops; };
  // Longer than the 254 characters a fixed buffer would hold.
  const std::u16string longName = u"C:\\" + std::u16string(300, u'x') + u".txt";
  const std::vector<std::u16string> names = {u"C:\\one.txt", u"C:\\two.txt", u"C:\\three.txt"};

  // Without multiple selection only the first name is taken, and OnDropFiles fires once per drop,
  // not once per file.
  SendMessageW(edit->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop(names)), 0);
  EXPECT_EQ(edit->FileName(), u"C:\\one.txt");
  EXPECT_EQ(drops, 1);

  edit->SetDialogOptions(ofHideReadOnly | ofAllowMultiSelect);
  EXPECT_TRUE(edit->MultipleFiles());
  // The first name of the batch becomes the text, and all three names gather in drop order.
  SendMessageW(edit->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({names[1], names[2], names[0]})), 0);
  EXPECT_EQ(edit->FileName(), u"C:\\two.txt");
  EXPECT_EQ(edit->Dialog().Files(), (std::vector<std::u16string>{names[1], names[2], names[0]}));
  EXPECT_EQ(drops, 2);

  edit->SetDialogOptions(ofHideReadOnly);
  EXPECT_TRUE(edit->Dialog().Files().empty());
  // MaxLength 0 lifts the 255 limit, so the 307-character name (3+300+4) arrives whole, and the
  // read-back shows DropFiles did not cut it.
  edit->SetMaxLength(0);
  SendMessageW(edit->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDrop({longName})), 0);
  EXPECT_EQ(edit->FileName(), longName);
  ExpectEveryControlPainted();
}

TEST_F(FilenameEditTest, TheDialogOpensPresetAndOnlyAChoiceChangesTheEdit) {
  TxFilenameEdit* edit = AddEdit();
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::u16string folder = reinterpret_cast<const char16_t*>(temp);
  struct Seen {
    std::u16string initialDir, fileName;
  } seen;
  bool answer = false;
  std::u16string chosen;
  // Records what the dialog held when it opened; when `answer` is true, it stands in for the user
  // choosing `chosen`.
  edit->RunDialog = [&](TOpenDialog& dialog) {
    seen = {dialog.InitialDir(), dialog.FileName()};
    if (answer) dialog.SetFileName(chosen);
    return answer;
  };

  edit->SetFileName(folder + u"base.dba");
  // The temporary folder exists, so it replaces this initial folder when the dialog opens.
  edit->SetInitialDir(u"C:\\elsewhere\\");
  edit->Button().Click();
  EXPECT_EQ(seen.initialDir, folder);
  EXPECT_EQ(seen.fileName, folder + u"base.dba");
  EXPECT_EQ(edit->FileName(), folder + u"base.dba");  // cancelled

  // A folder path alone leaves no valid name after its folder, so the dialog opens with an empty
  // name.
  edit->SetFileName(folder);
  edit->Button().Click();
  EXPECT_EQ(seen.fileName, u"");

  // The folder does not exist, so the initial folder set next is kept.
  edit->SetFileName(u"Z:\\no such folder here\\x.dba");
  edit->SetInitialDir(u"C:\\kept\\");
  edit->Button().Click();
  EXPECT_EQ(seen.initialDir, u"C:\\kept\\");

  answer = true;
  chosen = u"C:\\Quorvenda\\chosen.dbl";
  edit->Button().Click();
  EXPECT_EQ(edit->FileName(), chosen);
  // A choice sets the text and makes its folder the next initial folder.
  EXPECT_EQ(edit->InitialDir(), u"C:\\Quorvenda\\");

  // Alt+Down presses the button; a read-only edit does nothing.
  int runs = 0;
  edit->RunDialog = [&](TOpenDialog&) { ++runs; return false; };
  BYTE keys[256];
  GetKeyboardState(keys);
  // Alt is marked as held in the keyboard state, and bit 29 of lParam is the message's Alt-down
  // context flag. Alt is released again at the end so later code does not see it held.
  keys[VK_MENU] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(edit->Handle(), WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
  EXPECT_EQ(runs, 1);
  edit->SetReadOnly(true);
  // With ReadOnly set, neither the key nor a direct Click runs the dialog, so `runs` stays 1.
  SendMessageW(edit->Handle(), WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
  edit->Button().Click();
  keys[VK_MENU] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(runs, 1);
  ExpectEveryControlPainted();
}

TEST_F(FilenameEditTest, SwitchingTheDialogKindKeepsItsSettings) {
  TxFilenameEdit* edit = AddEdit();
  // A new edit holds the open dialog with ZIP files shown as files, the all-files filter (not
  // stored) and the two starting options.
  EXPECT_STREQ(edit->Dialog().ClassName(), "TxOpenDialog");
  EXPECT_EQ(static_cast<TxOpenDialog&>(edit->Dialog()).ZipShowing(), zsAsFile);
  EXPECT_EQ(edit->Filter(), kAllFilesFilter);
  EXPECT_FALSE(edit->FilterStored());
  EXPECT_EQ(edit->DialogOptions(), ofHideReadOnly | ofEnableSizing);
  edit->SetFilter(u"Journal (*.dbl)|*.dbl");
  edit->SetInitialDir(u"C:\\Logs\\");
  edit->SetDefaultExt(u"dbl");
  edit->SetDialogOptions(ofAllowMultiSelect);
  // The switch builds a save dialog, which must carry over the filter, folder, extension and
  // options.
  edit->SetDialogKind(dkSave);
  EXPECT_STREQ(edit->Dialog().ClassName(), "TxSaveDialog");
  EXPECT_EQ(edit->Filter(), u"Journal (*.dbl)|*.dbl");
  EXPECT_TRUE(edit->FilterStored());
  EXPECT_EQ(edit->InitialDir(), u"C:\\Logs\\");
  EXPECT_EQ(edit->DefaultExt(), u"dbl");
  EXPECT_EQ(edit->DialogOptions(), ofAllowMultiSelect);
}

TEST_F(FilenameEditTest, TheButtonShowsTheBuiltInFileStripOrTheProgramsImages) {
  TxFilenameEdit* edit = AddEdit();
  ASSERT_EQ(BuiltInEditGlyphs().Count(), 5);
  EXPECT_EQ(BuiltInEditGlyphs().Width(), 48);
  TxEditButton& button = edit->Button();
  // The built-in picture is 16 wide, so the button is 16+2 = 18.
  EXPECT_EQ(button.Width(), 18);
  EXPECT_EQ(button.SkinData()->SkinSection(), "SPEEDBUTTON_SMALL");
  EXPECT_EQ(button.Align(), alRight);
  ExpectEveryControlPainted();
  // The button's face holds the strip's picture: some pixel differs from
  // the face without one.
  const TColor corner = CachePixel(*button.SkinData(), 1, 1);
  bool drawn = false;
  // Scans part of the button's cache for any pixel that differs from the corner's colour.
  for (int x = 2; x < 16 && !drawn; ++x)
    for (int y = 3; y < 16 && !drawn; ++y) drawn = CachePixel(*button.SkinData(), x, y) != corner;
  EXPECT_TRUE(drawn);

  TImageList images(form.get());
  images.SetWidth(20);
  images.SetHeight(20);
  for (int i = 0; i < 3; ++i) {
    TBitmap bmp;
    bmp.SetSize(20, 20);
    bmp.Canvas().Brush().SetColor(i == 2 ? clRed : clBlue);
    bmp.Canvas().FillRect(Rect(0, 0, 20, 20));
    images.Add(bmp, nullptr);
  }
  TxGlyphMode& mode = edit->GlyphMode();
  mode.SetImages(&images);
  mode.SetImageIndex(2);
  // With 20 x 20 images, GlyphCount is 1 and the button is 22 wide. The hot index 99 lies outside
  // the list and falls back to 2, and the unset pressed index also gives 2.
  mode.SetImageIndexHot(99);
  EXPECT_EQ(mode.GlyphCount(), 1);
  EXPECT_EQ(button.Width(), 22);
  EXPECT_EQ(mode.ImageIndexFor(1), 2);
  mode.SetImageIndexHot(1);
  EXPECT_EQ(mode.ImageIndexFor(1), 1);
  EXPECT_EQ(mode.ImageIndexFor(2), 2);

  // Hiding the button sets its width to 0. After the list is cleared and the button shown again,
  // it returns to the built-in 18.
  edit->SetShowButton(false);
  EXPECT_FALSE(button.Visible());
  EXPECT_EQ(button.Width(), 0);
  mode.SetImages(nullptr);
  edit->SetShowButton(true);
  EXPECT_EQ(button.Width(), 18);
  ExpectEveryControlPainted();
}

TEST_F(FilenameEditTest, WithoutDirectInputTypingAndPasteDoNothingButTheButtonWorks) {
  TxFilenameEdit* edit = AddEdit();
  edit->SetFileName(u"C:\\a.txt");
  edit->SetDirectInput(false);
  // With DirectInput off, the window is read-only and WM_CUT is swallowed, so the text is
  // unchanged. The button still runs the dialog because ReadOnly is not set.
  SendMessageW(edit->Handle(), WM_CHAR, u'z', 1);
  SendMessageW(edit->Handle(), WM_CUT, 0, 0);
  EXPECT_EQ(edit->FileName(), u"C:\\a.txt");
  int runs = 0;
  edit->RunDialog = [&](TOpenDialog&) { ++runs; return false; };
  edit->Button().Click();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace skin
