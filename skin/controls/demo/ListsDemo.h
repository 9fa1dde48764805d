// The skinned lists in their usual states, placed inside an area of
// 290 x 200 pixels.
#pragma once

#include "platform/classes/Component.h"
#include "platform/win/WinControl.h"

namespace skin::demo {

void BuildListsDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
