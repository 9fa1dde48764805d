// The up-downs and page controls of the demo form, in their usual states.
#pragma once

#include "platform/win/WinControl.h"

namespace skin::demo {

// Places them inside `area` (290 x 200 pixels), owned by `owner`.
void BuildPagesDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
