// The About box's 32 x 32 picture: the program's emblem, painted rather
// than loaded, since the platform has no picture control.
#pragma once

#include "platform/gdi/Color.h"
#include "platform/win/CustomControl.h"

namespace console {

class AboutPicture : public plat::TGraphicControl {
 public:
  static constexpr plat::TColor kBackground = plat::RgbColor(0x1F, 0x4E, 0x8C);
  static constexpr plat::TColor kMark = plat::RgbColor(0xFF, 0xFF, 0xFF);

  explicit AboutPicture(plat::TComponent* owner);
  const char* ClassName() const override { return "AboutPicture"; }

 protected:
  void Paint() override;
};

}  // namespace console
