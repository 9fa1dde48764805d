// Owner-drawn menu items: the measure and draw calls with the menu font and
// the plain look of items that have no draw event of their own.
#pragma once

#include "platform/win/Menus.h"
#include "platform/win/WinApi.h"

namespace plat::detail {

// Fills itemWidth and itemHeight: the platform's measurement, then the
// item's OnMeasureItem, on a screen DC with the menu font.
void MeasureMenuItem(TMenuItem& item, bool barItem, MEASUREITEMSTRUCT& measure);

// OnAdvancedDrawItem, else OnDrawItem, else the plain look; the DC has the
// menu font selected and is given back as it came.
void DrawMenuItem(TMenuItem& item, bool barItem, const DRAWITEMSTRUCT& draw);

}  // namespace plat::detail
