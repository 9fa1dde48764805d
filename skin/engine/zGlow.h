// Glow windows: a soft glow around a hovered control, drawn once from the
// section's glow mask into a click-through layered window laid around the
// control's screen rectangle. A glow is known by its slot in the glow list.
#pragma once

#include <string>

#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"
#include "skin/engine/zRegions.h"

namespace skin {

class TxSkinManager;

// Shows a glow around `r` (the control on screen) of which `c` (in the
// control's coordinates) is visible, from the mask (section, maskName +
// "0") of `manager` (null: the default manager). `alpha` is not used.
// Returns the glow's slot, or -1 when layered windows are missing or the
// section has no such mask (no window is made then).
int ShowGlowEffect(const plat::TRect& r, const plat::TRect& c, const std::string& section, TxSkinManager* manager,
                   HWND owner, int alpha, int inset, const std::string& maskName);
// Frees the glow in that slot; an index outside the list or an empty slot
// is ignored.
void HideGlowEffect(int index);
// Frees every glow and empties the list.
void ClearGlowEffects();
// The glow window in a slot (null when none), for callers that check it.
HWND GlowWindow(int index);
// Glows are made only when LayeredWindowsSupported() (zRegions.h).

}  // namespace skin
