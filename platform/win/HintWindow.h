// THintWindow: the plain hint window, a bordered top-level popup that shows
// a text in the hint colours and lets the mouse through. The application
// makes it through its HintWindowClass, which a skin may replace.
#pragma once

#include <string>

#include "platform/win/CustomControl.h"

namespace plat {

class THintWindow : public TCustomControl {
 public:
  explicit THintWindow(TComponent* owner);
  const char* ClassName() const override { return "THintWindow"; }

  // Shows `hint` over the screen rectangle `rect` without taking the
  // activation.
  virtual void ActivateHint(const TRect& rect, const std::u16string& hint);
  // The window rectangle, at the origin, that `hint` needs when lines wrap
  // at `maxWidth` pixels.
  virtual TRect CalcHintRect(int maxWidth, const std::u16string& hint);
  // Hides the window.
  void ReleaseHandle();
  // Whether `msg` closes the hint this window shows: a key or a mouse button
  // press while the window is visible. A window class may keep its hint open
  // for some of them.
  virtual bool IsHintMsg(const MSG& msg);
  // The messages that close a hint, whether it shows or is still pending.
  static bool IsHintClosingMsg(const MSG& msg);

 protected:
  void CreateParams(TCreateParams& params) override;
  void Dispatch(TMessage& message) override;
  void Paint() override;
};

}  // namespace plat
