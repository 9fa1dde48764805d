// TCheckBox over the system "BUTTON" class: checked, unchecked or grayed,
// toggled by a click, the space key or its accelerator, with OnClick for
// every change of its state. A disabled one paints itself, so that its greyed
// caption shows all of its ink.
#pragma once

#include "platform/controls/ControlDraw.h"
#include "platform/controls/ControlTypes.h"
#include "platform/win/WinControl.h"

namespace plat {

class TCheckBox : public TWinControl {
 public:
  explicit TCheckBox(TComponent* owner);
  const char* ClassName() const override { return "TCheckBox"; }

  bool Checked() const { return state_ == cbChecked; }
  void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
  // Every change fires OnClick, from the user or from code, except while
  // the check box is being loaded with its form. Grayed can always be set
  // from code; the user reaches it only with AllowGrayed.
  TCheckBoxState State() const { return state_; }
  void SetState(TCheckBoxState value);
  // A click goes unchecked, grayed, checked, unchecked; without it, between
  // checked and unchecked (grayed goes to checked).
  bool AllowGrayed() const { return allowGrayed_; }
  void SetAllowGrayed(bool value) { allowGrayed_ = value; }
  // taRightJustify puts the caption right of the box, taLeftJustify left.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);

 protected:
  void CreateParams(TCreateParams& params) override;
  void CreateWnd() override;
  void Dispatch(TMessage& message) override;
  virtual void Toggle();

 private:
  void PaintGreyed(HDC dc);

  TCheckBoxState state_ = cbUnchecked;
  bool allowGrayed_ = false;
  TAlignment alignment_ = taRightJustify;
  ControlBrush brush_;
};

}  // namespace plat
