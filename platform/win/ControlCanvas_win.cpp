// The control canvas's own DC: the control's window, or its parent's for a
// windowless control, moved to the control's origin and clipped to it.
#include "platform/win/CustomControl.h"

#include <utility>

namespace plat {

TControlCanvas::~TControlCanvas() { FreeHandle(); }

void TControlCanvas::FreeHandle() {
  if (!ownDc_) return;
  HDC dc = std::exchange(ownDc_, nullptr);
  SetHandle(nullptr);
  ReleaseDC(dcWindow_, dc);
  dcWindow_ = nullptr;
}

void TControlCanvas::CreateHandle() {
  FreeHandle();
  if (auto* window = dynamic_cast<TWinControl*>(&control_)) {
    dcWindow_ = window->Handle();
    ownDc_ = GetDC(dcWindow_);
  } else if (TWinControl* parent = control_.Parent()) {
    dcWindow_ = parent->Handle();
    ownDc_ = GetDC(dcWindow_);
    if (ownDc_) {
      SetViewportOrgEx(ownDc_, control_.Left(), control_.Top(), nullptr);
      IntersectClipRect(ownDc_, 0, 0, control_.Width(), control_.Height());
    }
  }
  if (ownDc_) SetHandle(ownDc_);
}

}  // namespace plat
