// Painting through a canvas for windowless and windowed custom controls.
#include "platform/win/CustomControl.h"

namespace plat {

namespace {

// Binds a canvas to a paint DC for one paint and lets it go however the
// paint ends.
class CanvasBinding {
 public:
  CanvasBinding(TControlCanvas& canvas, HDC dc) : canvas_(canvas) {
    canvas_.FreeHandle();
    canvas_.Lock();
    canvas_.SetHandle(dc);
  }
  ~CanvasBinding() {
    canvas_.SetHandle(nullptr);
    canvas_.Unlock();
  }
  CanvasBinding(const CanvasBinding&) = delete;
  CanvasBinding& operator=(const CanvasBinding&) = delete;

 private:
  TControlCanvas& canvas_;
};

}  // namespace

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::Dispatch(TMessage& message) {
  if (message.Msg != WM_PAINT || !message.WParam) return TControl::Dispatch(message);
  SetControlState(ControlState() | csCustomPaint);
  try {
    CanvasBinding binding(canvas_, reinterpret_cast<HDC>(message.WParam));
    Paint();
  } catch (...) {
    SetControlState(ControlState() & ~csCustomPaint);
    throw;
  }
  SetControlState(ControlState() & ~csCustomPaint);
}

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner) {}

void TCustomControl::PaintWindow(HDC dc) {
  SetControlState(ControlState() | csCustomPaint);
  try {
    CanvasBinding binding(canvas_, dc);
    Paint();
  } catch (...) {
    SetControlState(ControlState() & ~csCustomPaint);
    throw;
  }
  SetControlState(ControlState() & ~csCustomPaint);
}

}  // namespace plat
