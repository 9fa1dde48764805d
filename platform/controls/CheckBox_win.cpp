// The check box: its three states kept here and shown by the system button,
// which this class toggles itself so that grayed can be shown at any time.
#include "platform/controls/CheckBox.h"

namespace plat {

namespace {

WPARAM CheckOf(TCheckBoxState state) {
  switch (state) {
    case cbChecked: return BST_CHECKED;
    case cbGrayed: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
  }
}

}  // namespace

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetTabStop(true);
  SetParentColor(true);
  SetBounds(0, 0, 97, 17);
}

void TCheckBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"BUTTON";
  // The system's automatic check box cannot show grayed.
  params.Style |= BS_3STATE;
  if (alignment_ == taLeftJustify) params.Style |= BS_LEFTTEXT;
}

void TCheckBox::CreateWnd() {
  TWinControl::CreateWnd();
  SendMessageW(Handle(), BM_SETCHECK, CheckOf(state_), 0);
}

void TCheckBox::SetState(TCheckBoxState value) {
  if (state_ == value) return;
  state_ = value;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, CheckOf(value), 0);
  if (!(ComponentState() & csLoading)) Click();
}

void TCheckBox::SetAlignment(TAlignment value) {
  if (value == taCenter) value = taRightJustify;
  if (alignment_ == value) return;
  alignment_ = value;
  RecreateWnd();
}

void TCheckBox::Toggle() {
  switch (state_) {
    case cbUnchecked: return SetState(allowGrayed_ ? cbGrayed : cbChecked);
    case cbChecked: return SetState(cbUnchecked);
    case cbGrayed: return SetState(cbChecked);
  }
}

void TCheckBox::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_COMMAND:
      if (HIWORD(message.WParam) == BN_CLICKED) Toggle();
      return;
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char16_t>(message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        if (Focused()) Toggle();
        message.Result = 1;
      }
      return;
    case CN_CTLCOLORSTATIC:
    case CN_CTLCOLORBTN:
      message.Result = brush_.Answer(reinterpret_cast<HDC>(message.WParam), Font().Color(), Color());
      return;
    default: return TWinControl::Dispatch(message);
  }
}

}  // namespace plat
