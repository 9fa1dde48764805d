// STAND-INS. The skinned controls that the console's forms hold, under their
// own names, for the controls that have no skinned class yet: each name here
// is the plain platform control. When the skinned control is built it takes
// the name's place in this header (as the ones included below have), and the
// forms need no change.
//
// There is no TxImage: the platform has no picture control yet, and the
// dialogs' pictures are the skin's matter.
#pragma once

#include "skin/controls/xBitBtn.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xCheckBox.h"
#include "skin/controls/xComboBox.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xGauge.h"
#include "skin/controls/xLabel.h"
#include "skin/controls/xListView.h"
#include "skin/controls/xPanel.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xStatusBar.h"
#include "skin/controls/zCoolBar.h"
