// The skinned hints in the demo: controls with hints in the program's
// "LngHint" template, and one hint shown by itself for the screenshot.
#pragma once

#include "platform/win/WinControl.h"

// Places the controls inside `area` (290 x 200) and a hints component owned
// by `owner`. Half a second after the area shows, a hint appears below the
// first button and stays until the demo closes.
namespace skin::demo {

void BuildHintsDemo(plat::TComponent* owner, plat::TWinControl* area);

}  // namespace skin::demo
