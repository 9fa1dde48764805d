// Routines that every skinned control's window procedure and painting share,
// beside the engine's own that it brings along (IsOwnManager for commands
// addressed to a control's manager, BroadcastToControls to pass a command
// down): deferred painting resumed, background answers shifted by a window
// frame, a control's canvas lent to a DC, and the redraw flags.
#pragma once

#include <functional>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/NotifyEvent.h"
#include "platform/win/Control.h"
#include "platform/win/CustomControl.h"
#include "platform/win/Messages.h"
#include "platform/win/WinApi.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

class TxCommonData;

// Called after a control has painted its face, on the canvas it painted to.
using TPaintEvent = std::function<void(plat::TPersistent* sender, plat::TCanvas& canvas)>;

// Redraw of the whole window with its frame, at once.
inline constexpr UINT kRedrawNow = RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW;
// The same, also painting a window without an update region, and erasing
// at once.
inline constexpr UINT kRedrawAllNow = RDW_INVALIDATE | RDW_INTERNALPAINT | RDW_ERASE | RDW_UPDATENOW |
                                      RDW_ERASENOW | RDW_FRAME;

bool IsDesigning(const plat::TComponent* component);
bool IsBeingDestroyed(const plat::TComponent* component);

// RedrawWindow of the control's window; nothing without a window.
void RedrawControl(plat::TWinControl* control, UINT flags);

// The skin command's code when the message is one, else 0.
uint16_t SkinCommandOf(const plat::TMessage& message);

// The answer to SMC_RESUMEDEFERREDPAINT of a control whose painting waited
// for its parent: a deferred control asks again and, when no longer
// deferred, redraws its window at once. The windowed children hear of it
// in every case.
void ResumeDeferredPainting(plat::TWinControl* control, TxCommonData& data);

// A bitmap answer that the asker does not want drawn is moved by (dx, dy):
// the answerer's client area lies that far inside its image.
void ShiftBitmapAnswer(TSkinBgInfo& info, int dx, int dy);

// The client rectangle of the control's window in window coordinates; the
// control's bounds when it has no window.
plat::TRect WindowClientRect(plat::TWinControl* control);

// OnMouseEnter / OnMouseLeave for CM_MOUSEENTER / CM_MOUSELEAVE, each only
// when assigned.
void FireMouseEnterLeave(const plat::TMessage& message, plat::TPersistent* sender, const plat::TNotifyEvent& onEnter,
                         const plat::TNotifyEvent& onLeave);

// The control's canvas locked and drawing on `dc` while the scope lives,
// the DC's state saved and the control marked as painting itself.
class CanvasOnDc {
 public:
  CanvasOnDc(plat::TCustomControl& control, HDC dc);
  ~CanvasOnDc();
  CanvasOnDc(const CanvasOnDc&) = delete;
  CanvasOnDc& operator=(const CanvasOnDc&) = delete;

 private:
  plat::TCustomControl& control_;
  HDC dc_;
  int saved_;
};

}  // namespace skin
