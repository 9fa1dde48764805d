// A frame: a windowed container of controls that is itself placed on a
// form (or on another container), with the components made for it owned
// by it.
#pragma once

#include "platform/win/WinControl.h"

namespace plat {

class TFrame : public TWinControl {
 public:
  explicit TFrame(TComponent* owner) : TWinControl(owner) {
    SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csDoubleClicks);
  }
  const char* ClassName() const override { return "TFrame"; }
};

}  // namespace plat
