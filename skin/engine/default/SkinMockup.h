// A picture of sample controls painted from the generated skin, for looking
// at the skin while authoring it: nine-part borders with their masks over
// the sections' faces and gradients, glyphs, a title bar, tabs, a menu, a
// progress bar and a scroll bar. Text is left out.
#pragma once

#include "skin/engine/default/SteelBlueSkin.h"

namespace skingen {

MasterPicture Mockup(const GeneratedSkin& skin, int scale);

}  // namespace skingen
