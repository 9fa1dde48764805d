// TFilenameEdit: an edit that holds a file name, with a small button inside
// its right edge that opens the open-file dialog to choose one.
#pragma once

#include <string>
#include <string_view>

#include "platform/controls/Button.h"
#include "platform/controls/Edit.h"
#include "platform/win/FileDialogs.h"

namespace plat {

// True when `name` is not empty and holds none of < > | * ? / and the
// double quote.
bool IsValidFileName(std::u16string_view name);
// The folder part of a path with its final backslash; empty when there is
// none.
std::u16string FileFolderOf(const std::u16string& path);
// An existing folder; false for an empty name.
bool FolderExists(const std::u16string& folder);

class TFilenameEdit : public TCustomEdit {
 public:
  explicit TFilenameEdit(TComponent* owner);
  const char* ClassName() const override { return "TFilenameEdit"; }

  // The text as typed, not checked.
  std::u16string FileName() const { return Text(); }
  // A non-empty name that IsValidFileName rejects raises Exception
  // "Invalid file name" and changes nothing; otherwise the text becomes
  // the name and the dialog forgets the files it chose last.
  void SetFileName(const std::u16string& value);

  // "Description|*.ext|..." as the dialog takes it.
  const std::u16string& Filter() const { return dialog_->Filter(); }
  void SetFilter(std::u16string_view value) { dialog_->SetFilter(value); }
  const std::u16string& InitialDir() const { return dialog_->InitialDir(); }
  void SetInitialDir(std::u16string_view value) { dialog_->SetInitialDir(value); }
  // Without ofAllowMultiSelect the dialog's list of chosen files is cleared.
  TOpenOptions DialogOptions() const { return dialog_->Options(); }
  void SetDialogOptions(TOpenOptions value);
  TOpenDialog& Dialog() { return *dialog_; }
  TButton& Button() { return *button_; }

  // What the button does: the dialog opens in the folder of the name typed
  // (when that folder exists) with that name preset; a chosen file becomes
  // the text and its folder the next initial folder, and the edit takes the
  // focus. Cancel changes nothing.
  void ButtonClick();

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;

 private:
  // Keeps the text clear of the button.
  void UpdateMargins();

  TOpenDialog* dialog_;
  TButton* button_;
};

}  // namespace plat
