// What the skin engine and the skinned controls use of window and form
// skinning: the form provider, the window wrappers with their scroll bars,
// the window-creation hook and the dialog providers it makes.
#pragma once

#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zDials.h"
#include "skin/windows/zSBUtils.h"
#include "skin/windows/zTabWnd.h"
#include "skin/windows/zScrollWnd.h"
#include "skin/windows/zEditWnd.h"
#include "skin/windows/zCtrlAdapter.h"
