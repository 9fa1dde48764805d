// TCustomUpDown: the range, position and step handed to the system
// up-down, and its scroll notices turned into OnClick.
#include "platform/controls/UpDown.h"

#include <commctrl.h>

#include <algorithm>

namespace plat {

TCustomUpDown::TCustomUpDown(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(ControlStyle() & ~csDoubleClicks);
  SetBounds(0, 0, 17, 25);
}

// SetMin and SetMax clamp the position only when a window exists; without one, SendRange returns
// early and CreateWnd clamps later.
void TCustomUpDown::SetMin(int value) {
  if (min_ == value) return;
  min_ = value;
  SendRange();
}

void TCustomUpDown::SetMax(int value) {
  if (max_ == value) return;
  max_ = value;
  SendRange();
}

void TCustomUpDown::SetPosition(int value) {
  // Clamps between the smaller and the larger of Min and Max, so a reversed range works: with Min
  // 10 and Max 0, a value of 12 gives 10.
  position_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
  if (HandleAllocated()) SendMessageW(Handle(), UDM_SETPOS32, 0, position_);
}

void TCustomUpDown::SetIncrement(int value) {
  if (increment_ == value) return;
  increment_ = value;
  if (!HandleAllocated()) return;
  // One step entry starting at second 0, so every move is by increment_ however long the button is
  // held.
  UDACCEL step{0, static_cast<UINT>(increment_)};
  SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

void TCustomUpDown::SetOrientation(TUDOrientation value) {
  if (orientation_ == value) return;
  orientation_ = value;
  RecreateWnd();
}

void TCustomUpDown::SetWrap(bool value) {
  if (wrap_ == value) return;
  wrap_ = value;
  RecreateWnd();
}

void TCustomUpDown::SendRange() {
  if (!HandleAllocated()) return;
  // Min goes in WPARAM and Max in LPARAM.
  SendMessageW(Handle(), UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
  // The position is clamped after the new range is set, so it never lies outside it; for example,
  // position 3 becomes 2 when Max drops to 2.
  position_ = std::clamp(position_, std::min(min_, max_), std::max(min_, max_));
  SendMessageW(Handle(), UDM_SETPOS32, 0, position_);
}

void TCustomUpDown::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"msctls_updown32";
  params.Style |= UDS_ARROWKEYS;
  if (orientation_ == udHorizontal) params.Style |= UDS_HORZ;
  if (wrap_) params.Style |= UDS_WRAP;
}

void TCustomUpDown::CreateWnd() {
  TWinControl::CreateWnd();
  SendRange();
  UDACCEL step{0, static_cast<UINT>(increment_)};
  // The step is sent after the range and position, since a new window starts without it.
  SendMessageW(Handle(), UDM_SETACCEL, 1, reinterpret_cast<LPARAM>(&step));
}

void TCustomUpDown::Dispatch(TMessage& message) {
  if (message.Msg == CN_HSCROLL || message.Msg == CN_VSCROLL) {
    // The system sends its scroll notice after every move of the position.
    if (LOWORD(message.WParam) != SB_THUMBPOSITION) return;
    // The notice carries the new position (16 bits).
    const int before = position_;
    // Casting to short sign-extends the 16 bits, so 0xFFFF reads as -1.
    position_ = static_cast<short>(HIWORD(message.WParam));
    // A rise or no change reports btNext; a fall reports btPrev.
    if (OnClick) OnClick(this, position_ >= before ? btNext : btPrev);
    return;
  }
  if (message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(message.LParam)->code == UDN_DELTAPOS) {
    // Zero lets the press move the position.
    message.Result = 0;
    return;
  }
  TWinControl::Dispatch(message);
}

}  // namespace plat
