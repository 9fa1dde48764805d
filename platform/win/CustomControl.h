// Controls that paint themselves through a canvas: TGraphicControl (no
// window: its parent paints it and routes its mouse messages) and
// TCustomControl (a window of its own), with the canvas bound to them.
#pragma once

#include "platform/gdi/Canvas.h"
#include "platform/win/WinControl.h"

namespace plat {

// A canvas that draws on its control: during painting on the paint DC;
// otherwise on a DC of the control's window (the parent's, moved and
// clipped to the control, for a windowless control) taken on first use.
class TControlCanvas : public TCanvas {
 public:
  explicit TControlCanvas(TControl& control) : control_(control) {}
  ~TControlCanvas() override;
  const char* ClassName() const override { return "TControlCanvas"; }
  // Gives back a DC the canvas took itself.
  void FreeHandle();

 protected:
  void CreateHandle() override;

 private:
  TControl& control_;
  HDC ownDc_ = nullptr;
  HWND dcWindow_ = nullptr;
};

class TGraphicControl : public TControl {
 public:
  explicit TGraphicControl(TComponent* owner);
  const char* ClassName() const override { return "TGraphicControl"; }
  TControlCanvas& Canvas() { return canvas_; }

 protected:
  // Draws the control on Canvas, in its own client coordinates.
  virtual void Paint() {}
  void Dispatch(TMessage& message) override;

 private:
  TControlCanvas canvas_{*this};
};

class TCustomControl : public TWinControl {
 public:
  explicit TCustomControl(TComponent* owner);
  const char* ClassName() const override { return "TCustomControl"; }
  TControlCanvas& Canvas() { return canvas_; }

 protected:
  virtual void Paint() {}
  void PaintWindow(HDC dc) override;

 private:
  TControlCanvas canvas_{*this};
};

}  // namespace plat
