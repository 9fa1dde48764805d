// TxGauge: the progress gauge of the console's main window, a thin class over
// the plain gauge (range checks and progress writes included); the skin
// engine adds its skin data.
#pragma once

#include "platform/controls/Gauge.h"

namespace skin {

class TxGauge : public plat::TGauge {
 public:
  // Starts at 47 of 0..100, as the skinned gauge is published.
  explicit TxGauge(plat::TComponent* owner);
  const char* ClassName() const override { return "TxGauge"; }
};

}  // namespace skin
