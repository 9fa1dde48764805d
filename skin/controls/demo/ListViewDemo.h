// The skinned list view for the demo form: a journal-like report with a
// sorted column, and a short list below it.
#pragma once

#include "platform/classes/Component.h"
#include "platform/win/WinControl.h"

namespace skin::demo {

// Places the demo's list views inside `area` (290 x 200 pixels); they
// belong to `owner`.
void BuildListViewDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
