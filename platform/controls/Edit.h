// TCustomEdit and TEdit: a single-line edit over the system "EDIT" class,
// with its length limit, password character, read-only state, selection and
// a change event for every change of its text.
#pragma once

#include <string>

#include "platform/controls/ControlDraw.h"
#include "platform/controls/ControlTypes.h"
#include "platform/win/WinControl.h"

namespace plat {

class TCustomEdit : public TWinControl {
 public:
  explicit TCustomEdit(TComponent* owner);
  const char* ClassName() const override { return "TCustomEdit"; }

  // 0 leaves the length to the system's own limit.
  int MaxLength() const { return maxLength_; }
  void SetMaxLength(int value);
  // 0 shows the text; any other character stands for every character.
  char16_t PasswordChar() const { return passwordChar_; }
  void SetPasswordChar(char16_t value);
  bool ReadOnly() const { return readOnly_; }
  void SetReadOnly(bool value);
  // bsSingle (a sunken edge) or bsNone.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);

  // The selection in characters from the start of the text; these make the
  // window when it does not exist yet.
  int SelStart();
  void SetSelStart(int value);
  int SelLength();
  void SetSelLength(int value);
  std::u16string SelText();
  // Replaces the selection (inserts at the caret when nothing is selected).
  void SetSelText(const std::u16string& value);
  void SelectAll();
  void Clear() { SetText(std::u16string()); }

  // Exactly once for every change of the text, typed or set in code.
  void SetText(const std::u16string& value) override;

  TNotifyEvent OnChange;

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  virtual void Change();

 private:
  void Selection(DWORD& start, DWORD& end);

  int maxLength_ = 0;
  char16_t passwordChar_ = 0;
  bool readOnly_ = false;
  TBorderStyle borderStyle_ = bsSingle;
  // Set while SetText runs: the system's own change notice is not counted.
  bool settingText_ = false;
  ControlBrush brush_;
};

class TEdit : public TCustomEdit {
 public:
  using TCustomEdit::TCustomEdit;
  const char* ClassName() const override { return "TEdit"; }
};

}  // namespace plat
