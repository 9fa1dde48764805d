// The spin-button wrapper: the two arrow halves of an up-down window
// painted as skinned buttons, each hot under the mouse and pressed while
// the left button is down.
#pragma once

#include "skin/windows/zSBUtils.h"

namespace skin {

class TzSpinWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;

  // False for an up-down window with UDS_HORZ.
  virtual bool IsVertical() const;
  void WndProc(plat::TMessage& message) override;

  // Columns at the left that a vertical spin leaves unpainted (a dialog's
  // spin sits over its buddy edit's right border).
  int LeftInset = 0;
  bool MouseDown = false;
  // Paint states of the first and the second half: 0 normal, 1 hot,
  // 2 pressed.
  int UpState = 0;
  int DownState = 0;

  // The two halves in window coordinates: top then bottom, or left then
  // right.
  void Halves(plat::TRect& first, plat::TRect& second) const;

 private:
  void PaintWindow(HDC messageDc);
  void UpdateStates();
  void PrepareCache();
};

}  // namespace skin
