// The combo boxes and file-name edits in their usual states, for the demo
// form of the skinned controls.
#pragma once

#include "platform/win/WinControl.h"

namespace skin::demo {

void BuildCombosDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
