// The frame of a skinned container painted outside the general face
// painter: into the container's cached image, with the band up to a wider
// border of its own filled with the background colour and copied to the
// window.
#pragma once

#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"
#include "skin/engine/SkinBgInfo.h"

namespace skin {

class TxCommonData;

// The frame of skinData's border mask in state `state` over r of its cache,
// without the centre, its transparent corner pixels taking what lies
// behind. `color` is the control's background colour for the state and
// `behind` its parent's answer (no drawing requested; Kind 0 when the
// control has no parent), whose offsets do not yet hold the control's
// place. clientR receives the part inside the frame, or inside extraWidth
// when that is set; without a border mask it is left as it was and only
// the extraWidth band is filled, straight on dc. With extraWidth the band
// is copied from the cache to dc when dc is not the cache's own.
void PaintSkinBorderFrom(HDC dc, const plat::TRect& r, int extraWidth, TxCommonData* skinData, int state,
                         plat::TRect& clientR, TColor color, const TSkinBgInfo& behind);
// The same, with the colour of the skin data's state and the answer of the
// owner control's parent asked here.
void PaintSkinBorder(HDC dc, const plat::TRect& r, int extraWidth, TxCommonData* skinData, int state,
                     plat::TRect& clientR);

}  // namespace skin
