// The skinned menus in the demo: a button that opens a skinned popup menu.
#pragma once

#include "platform/classes/Component.h"
#include "platform/win/WinControl.h"

namespace skin::demo {

// Places the menus' demo inside `area` (290 x 200 pixels): a button, and a
// right click on the area, open a popup menu with a caption item, items with
// shortcuts, a divider, a checked, a radio and a disabled item and a
// sub-menu.
void BuildMenusDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
