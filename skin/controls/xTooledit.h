// The edits with a small button inside their right edge: TxCustomComboEdit
// (the button, its click key and its picture), and TxFilenameEdit, which
// holds a file name, opens the open or save dialog from its button and takes
// file names dropped from the shell.
#pragma once

#include <memory>
#include <string>

#include "platform/controls/FilenameEdit.h"
#include "platform/win/Keys.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/engine/SkinnedDialogs.h"
#include "skin/engine/zAlphaImageList.h"

namespace skin {

class TxCustomComboEdit;

// The shared list of the built-in button pictures, 48 x 16 each: "SF" (a
// file), "SR" (a list), "SD" (a date), "SE" (more), "SC" (a number), read
// from the program's resources on first use. Images the program does not
// carry are missing from the list (it may then be empty).
TxAlphaImageList& BuiltInEditGlyphs();

// The button inside a combo edit.
class TxEditButton : public TxSpeedButton {
 public:
  explicit TxEditButton(TxCustomComboEdit* edit);
  const char* ClassName() const override { return "TxEditButton"; }
  TxCustomComboEdit& Edit() const { return *edit_; }

 protected:
  // Before rendering: the picture for the current state.
  void PrepareCache() override;
  void Paint() override;

 private:
  TxCustomComboEdit* edit_;
};

// Which picture the button shows: an image of a list of the program's, or
// (while that names no image) a built-in strip.
class TxGlyphMode {
 public:
  explicit TxGlyphMode(TxCustomComboEdit& owner) : owner_(owner) {}

  plat::TCustomImageList* Images() const { return images_; }
  void SetImages(plat::TCustomImageList* value);
  int ImageIndex() const { return imageIndex_; }
  void SetImageIndex(int value);
  int ImageIndexHot() const { return imageIndexHot_; }
  void SetImageIndexHot(int value);
  int ImageIndexPressed() const { return imageIndexPressed_; }
  void SetImageIndexPressed(int value);
  int Blend() const;
  void SetBlend(int value);
  bool Grayed() const;
  void SetGrayed(bool value);
  std::u16string Hint() const;
  void SetHint(const std::u16string& value);

  // Images is set and ImageIndex is one of its images.
  bool ImagesValid() const;
  // Cells per image: width div height when it divides evenly, else 1; three
  // for the built-in list.
  int GlyphCount() const;
  int GlyphWidth() const;
  int GlyphHeight() const;
  // The image of the list for a button state (0 normal, 1 hot, 2 pressed):
  // the hot or pressed index when it is one of the list's, else ImageIndex.
  int ImageIndexFor(int state) const;
  // The button takes the glyph's width and cell count.
  void UpdateButton();

 private:
  TxCustomComboEdit& owner_;
  plat::TCustomImageList* images_ = nullptr;
  int imageIndex_ = -1;
  int imageIndexHot_ = -1;
  int imageIndexPressed_ = -1;
};

class TxCustomComboEdit : public SkinnedEdit<plat::TEdit> {
 public:
  explicit TxCustomComboEdit(plat::TComponent* owner);
  ~TxCustomComboEdit() override;
  const char* ClassName() const override { return "TxCustomComboEdit"; }

  TxEditButton& Button() const { return *button_; }
  TxGlyphMode& GlyphMode() const { return *glyphMode_; }
  // Default Alt+Down.
  plat::TShortCut ClickKey() const { return clickKey_; }
  void SetClickKey(plat::TShortCut value) { clickKey_ = value; }
  // The user changes the value only through the button; with ReadOnly not
  // even there.
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  bool DirectInput() const { return directInput_; }
  void SetDirectInput(bool value);
  bool ShowButton() const { return showButton_; }
  void SetShowButton(bool value);
  // The built-in strip shown while GlyphMode names no image; -1: none.
  int DefaultGlyphIndex() const { return defaultGlyphIndex_; }

  plat::TNotifyEvent OnButtonClick;

  // What the button does: nothing when ReadOnly; OnButtonClick.
  virtual void ButtonClick();
  // Keeps the text clear of the button.
  void SetEditRect();
  void Invalidate() override;

 protected:
  void CreateParams(plat::TCreateParams& params) override;
  void CreateWnd() override;
  void Loaded() override;
  void Notification(plat::TComponent* component, plat::TOperation operation) override;
  void WndProc(plat::TMessage& message) override;
  bool DoKeyDown(uint16_t& key, plat::TShiftState shift) override;
  bool DoKeyPress(char16_t& key) override;
  UINT TextFlags() const override;

  int defaultGlyphIndex_ = -1;

 private:
  TxEditButton* button_;
  std::unique_ptr<TxGlyphMode> glyphMode_;
  plat::TShortCut clickKey_ = plat::scAlt | VK_DOWN;
  bool readOnly_ = false;
  bool directInput_ = true;
  bool showButton_ = true;
};

enum TFileDialogKind : uint8_t { dkOpen, dkSave };

// The all-files filter a new dialog starts with.
inline constexpr char16_t kAllFilesFilter[] = u"All files (*.*)|*.*";

class TxFilenameEdit : public TxCustomComboEdit {
 public:
  // Holds at most 255 characters, a path's limit.
  explicit TxFilenameEdit(plat::TComponent* owner);
  const char* ClassName() const override { return "TxFilenameEdit"; }

  // The text as typed, not checked.
  std::u16string FileName() const { return Text(); }
  // A non-empty name that IsValidFileName rejects raises Exception
  // "Invalid file name" and changes nothing; otherwise the text becomes the
  // name and the dialog forgets the files it chose last.
  void SetFileName(const std::u16string& value);
  // One dropped or chosen name: without multiple selection it becomes the
  // file name; with it, the first of a batch does, and every one joins the
  // dialog's files.
  void TakeFileName(const std::u16string& value);
  void ClearFileList();

  TFileDialogKind DialogKind() const { return dialogKind_; }
  // Makes the other dialog, which keeps the filter, options, folder and
  // files of the old one.
  void SetDialogKind(TFileDialogKind value);
  plat::TOpenDialog& Dialog() const { return *dialog_; }

  const std::u16string& Filter() const { return dialog_->Filter(); }
  void SetFilter(std::u16string_view value) { dialog_->SetFilter(value); }
  // Whether the filter is stored with the form: only when it is not the
  // all-files filter.
  bool FilterStored() const { return dialog_->Filter() != kAllFilesFilter; }
  int FilterIndex() const { return dialog_->FilterIndex(); }
  void SetFilterIndex(int value) { dialog_->SetFilterIndex(value); }
  const std::u16string& DefaultExt() const { return dialog_->DefaultExt(); }
  void SetDefaultExt(std::u16string_view value) { dialog_->SetDefaultExt(value); }
  const std::u16string& InitialDir() const { return dialog_->InitialDir(); }
  void SetInitialDir(std::u16string_view value) { dialog_->SetInitialDir(value); }
  plat::TOpenOptions DialogOptions() const { return dialog_->Options(); }
  // ofAllowMultiSelect lets dropped names gather in the dialog's files;
  // without it the files are cleared.
  void SetDialogOptions(plat::TOpenOptions value);
  bool MultipleFiles() const { return multipleFiles_; }

  bool AcceptFiles() const { return acceptFiles_; }
  // Registers the window for files dropped from the shell.
  void SetAcceptFiles(bool value);
  plat::TNotifyEvent OnDropFiles;

  // The dialog opens in the folder of the name typed (when that folder
  // exists) with that name preset; a chosen file becomes the text and its
  // folder the next initial folder. Cancel changes nothing.
  void ButtonClick() override;
  // Runs the dialog; a seam the tests replace to answer for the user.
  std::function<bool(plat::TOpenDialog&)> RunDialog;

 protected:
  void CreateWnd() override;
  void DestroyWnd() override;
  void WndProc(plat::TMessage& message) override;

 private:
  void MakeDialog();
  void DropFiles(HANDLE drop);

  plat::TOpenDialog* dialog_ = nullptr;
  TFileDialogKind dialogKind_ = dkOpen;
  bool acceptFiles_ = false;
  bool multipleFiles_ = false;
};

}  // namespace skin
