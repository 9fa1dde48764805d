// Sending the skin command message and the common answer of a control's
// skin data. Every send is synchronous; the answer comes back as the
// receiver's LRESULT, full width, so a pointer answer survives.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/Control.h"
#include "platform/win/Messages.h"
#include "skin/engine/SkinMessages.h"

namespace skin {

class TxCommonData;

// The number the system gave the name "SM_SKINCMD" when this unit started.
// Kept only so that other programs may look the name up; every sender and
// receiver here uses the fixed SM_SKINCMD.
uint32_t RegisteredSkinCmdNumber();

// SendMessage(wnd, SM_SKINCMD, code in the high word, lParam); the result.
LRESULT SendSkinCmdToWnd(HWND wnd, uint16_t code, LPARAM lParam);
// A windowed control gets the message through its window, but only when the
// window exists already and the control is not being destroyed (0 then; the
// handle is never made for this). A windowless control gets it by Perform.
LRESULT SendSkinCmdToControl(plat::TControl* control, uint16_t code, LPARAM lParam);
LRESULT SendSkinCmd(plat::TControl* control, uint16_t code);
// True when the window answers the code with exactly 1.
bool WndAnswersSkinCmd(HWND wnd, uint16_t code);
// Performs the message (code and argument in WParam) on the control itself.
LRESULT PerformSkinCmd(plat::TControl* control, uint16_t code, uint16_t argument = 0, LPARAM lParam = 0);

// The section name that SMC_SECTIONCHANGED compares with; nothing assigns
// it, so it stays empty.
extern std::string ChangedSectionName;

// The common answer of a control's skin data to a skin command. True when
// the message is fully answered (its Result set) and must not be passed on;
// false when the caller goes on with its own handling. Nothing happens for
// null data or another message.
bool HandleSkinCommand(plat::TMessage& message, TxCommonData* data);

}  // namespace skin
