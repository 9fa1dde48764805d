// TGroupBox: a windowed container painted by this library: an etched frame
// that starts halfway down its caption, with the caption breaking the
// frame's top edge.
#pragma once

#include "platform/win/CustomControl.h"

namespace plat {

class TGroupBox : public TCustomControl {
 public:
  explicit TGroupBox(TComponent* owner);
  const char* ClassName() const override { return "TGroupBox"; }

  // The area inside the frame and below the caption, where children are
  // aligned.
  TRect ClientRect() const override;

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  // Left edge of the caption within the frame.
  static constexpr int kCaptionIndent = 8;
};

}  // namespace plat
