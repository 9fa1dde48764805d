// Lends a DC that the system gives for one drawing call (an owner-drawn item,
// a custom-drawn row) to a control's canvas, and hands it back unchanged.
#pragma once

#include "platform/gdi/Canvas.h"
#include "platform/win/WinApi.h"

namespace plat {

class CanvasDcScope {
 public:
  // The DC's state is saved first: the canvas selects its own font, brush
  // and pen, and the system goes on drawing with whatever was there before.
  CanvasDcScope(TCanvas& canvas, HDC dc) : canvas_(canvas), dc_(dc), saved_(SaveDC(dc)) { canvas_.SetHandle(dc); }
  ~CanvasDcScope() {
    canvas_.SetHandle(nullptr);
    RestoreDC(dc_, saved_);
  }
  CanvasDcScope(const CanvasDcScope&) = delete;
  CanvasDcScope& operator=(const CanvasDcScope&) = delete;

 private:
  TCanvas& canvas_;
  HDC dc_;
  int saved_;
};

}  // namespace plat
