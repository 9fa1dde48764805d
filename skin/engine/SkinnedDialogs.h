// The skin engine's message boxes, through which the console shows its
// questions and result messages so that they follow the current skin.
#pragma once

#include <string_view>

#include "platform/win/Dialogs.h"
#include "platform/win/FileDialogs.h"

namespace skin {

// Shows msg modally with the type's caption ("Warning", "Error",
// "Information", "Confirm"; none for mtCustom) and icon, and the buttons of
// the set; returns the pressed button's result (6 Yes, 7 No, 1 OK). The help
// context is accepted for callers that pass one; there is no help file.
int SkinnedMessageDlg(std::u16string_view msg, plat::TMsgDlgType dlgType, plat::TMsgDlgButtons buttons, int helpCtx);

// A custom box: msg, no caption text, no icon, one OK button.
void SkinnedShowMessage(std::u16string_view msg);

// The application's message box placed with its top left corner at the
// screen point (left, top); returns the box's answer.
int SkinnedMessageBox(const std::u16string& text, const std::u16string& caption, UINT flags, int left, int top);

// How an open dialog shows packed archives; only stored.
enum TxZipShowing : uint8_t { zsAsFolder, zsAsFile };

// The open and save dialogs of the skinned programs: the system's dialogs,
// which the dialog hook skins as they are created.
class TxOpenDialog : public plat::TOpenDialog {
 public:
  explicit TxOpenDialog(plat::TComponent* owner) : plat::TOpenDialog(owner) {}
  const char* ClassName() const override { return "TxOpenDialog"; }
  TxZipShowing ZipShowing() const { return zipShowing_; }
  void SetZipShowing(TxZipShowing value) { zipShowing_ = value; }

 private:
  TxZipShowing zipShowing_ = zsAsFolder;
};

class TxSaveDialog : public plat::TSaveDialog {
 public:
  explicit TxSaveDialog(plat::TComponent* owner) : plat::TSaveDialog(owner) {}
  const char* ClassName() const override { return "TxSaveDialog"; }
};

}  // namespace skin
