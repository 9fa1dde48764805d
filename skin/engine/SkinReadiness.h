// Small routines of the broadcasts that the per-control skin data needs:
// whether a control may paint now, the request that its form adapt it, and
// the name a section-changed notice compares with.
#pragma once

#include <string>

#include "platform/win/WinControl.h"

namespace skin {

// False for null, for a windowed control without a window, and for a
// control being created, reading, loading, being destroyed or without a
// parent.
bool ControlReadyToPaint(const plat::TControl* control);
// Asks the control's form (SMC_ADAPTCONTROL, LParam = the control) to adapt
// it; nothing at design time or while the control loads.
void AskFormToAdaptControl(plat::TWinControl* control);
// Compared by SMC_SECTIONCHANGED; nothing assigns it, so it stays empty.
extern std::string ChangedSectionName;

}  // namespace skin
