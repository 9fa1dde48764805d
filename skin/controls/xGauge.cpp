// TxGauge: its starting values.
#include "skin/controls/xGauge.h"

namespace skin {

TxGauge::TxGauge(plat::TComponent* owner) : plat::TGauge(owner) { SetProgress(47); }

}  // namespace skin
