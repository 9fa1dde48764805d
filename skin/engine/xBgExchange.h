// Asking a parent for the background behind a control. A control asks with
// SMC_GETBG; a skinned parent answers from its skin data (TxCommonData::
// FillBgInfo), anything else is asked to paint itself or gives a colour.
#pragma once

#include "platform/win/Control.h"
#include "platform/win/WinApi.h"
#include "skin/engine/SkinBgInfo.h"

namespace skin {

// Asks `control` with SMC_GETBG. True when it answered (Kind not 0). When
// it does not answer and the caller's record asked for drawing, the control
// paints itself into TargetDC; otherwise the answer becomes its colour.
bool AskControlBackground(TSkinBgInfo& info, plat::TControl* control, bool drawRequested);
// The same for a window; a window that does not answer gives the skin's
// global colour.
bool AskWindowBackground(TSkinBgInfo& info, HWND wnd, bool drawRequested);

// The background colour of a control as RGB: a skinned control's answer to
// SMC_GETBGCOLOR, any other control's Color; kSkinKeyColor for none.
TColor AskControlBgColor(plat::TControl* control);
// The background colour of a window as RGB: a skinned window's answer to
// SMC_GETBGCOLOR, else the window's own colour; kSkinKeyColor for none.
TColor AskWindowBgColor(HWND wnd);

// The background of the parent window of `wnd` (not ready without one).
TSkinCacheInfo ReadWindowParentBackground(HWND wnd);

}  // namespace skin
