// STAND-INS. The skinned controls that the console's forms hold, under their
// own names, for the controls that have no skinned class yet: each name here
// is the plain platform control. When the skinned control is built it takes
// the name's place in this header (as TxSpeedButton and TxGauge already have,
// and TxFilenameEdit, TxAlphaListBox and TxCheckListBox beside them), and
// the forms need no change.
//
// There is no TxImage: the platform has no picture control yet, and the
// dialogs' pictures are the skin's matter.
#pragma once

#include "platform/controls/Button.h"
#include "platform/controls/CheckBox.h"
#include "platform/controls/ComboBox.h"
#include "platform/controls/CoolBar.h"
#include "platform/controls/Edit.h"
#include "platform/controls/Label.h"
#include "platform/controls/ListView.h"
#include "platform/controls/Panel.h"
#include "skin/controls/xGauge.h"
#include "skin/controls/xSpeedButton.h"
#include "skin/controls/xStatusBar.h"

namespace skin {

using TxEdit = plat::TEdit;
using TxLabel = plat::TLabel;
using TxCheckBox = plat::TCheckBox;
using TxButton = plat::TButton;
using TxBitBtn = plat::TBitBtn;
using TxComboBox = plat::TComboBox;
using TxCoolBar = plat::TCoolBar;
using TxPanel = plat::TPanel;
using TxListView = plat::TListView;

}  // namespace skin
