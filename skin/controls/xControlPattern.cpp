// The routines every skinned control's window procedure shares.
#include "skin/controls/xControlPattern.h"

#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// A null component counts as not designing; otherwise only the csDesigning bit of its component
// state decides.
bool IsDesigning(const plat::TComponent* component) {
  return component && (component->ComponentState() & plat::csDesigning) != 0;
}

// A null component counts as not being destroyed; otherwise only the csDestroying bit decides.
bool IsBeingDestroyed(const plat::TComponent* component) {
  return component && (component->ComponentState() & plat::csDestroying) != 0;
}

void RedrawControl(plat::TWinControl* control, UINT flags) {
  if (control && control->HandleAllocated()) RedrawWindow(control->Handle(), nullptr, nullptr, flags);
}

// Any other message gives 0, so callers can switch on the result without testing Msg first.
uint16_t SkinCommandOf(const plat::TMessage& message) {
  return message.Msg == SM_SKINCMD ? SkinCmdCode(message.WParam) : 0;
}

void ResumeDeferredPainting(plat::TWinControl* control, TxCommonData& data) {
  if (data.PaintDeferred) {
    data.PaintDeferred = false;
    // The flag is cleared before the question is asked again, so only a fresh deferral keeps it
    // set; a control that is still deferred is not redrawn.
    data.PaintDeferred = data.IsPaintDeferred();
    if (!data.PaintDeferred) RedrawControl(control, kRedrawNow);
  }
  ResumeChildrenPaint(control);
}

void ShiftBitmapAnswer(TSkinBgInfo& info, int dx, int dy) {
  // Colour answers and bitmaps the answerer draws itself keep their offsets. For example, an
  // offset of (5, 5) shifted by dx = 2, dy = 3 becomes (7, 8).
  if (info.Kind != kBgBitmap || info.DrawRequested) return;
  info.OffsetX += dx;
  info.OffsetY += dy;
}

plat::TRect WindowClientRect(plat::TWinControl* control) {
  // Without a window the rectangle starts at (0, 0), so a 160 x 22 control gives (0, 0, 160, 22).
  if (!control->HandleAllocated()) return plat::Rect(0, 0, control->Width(), control->Height());
  RECT r{};
  ClientRectInWindow(control->Handle(), r);
  return plat::Rect(r.left, r.top, r.right, r.bottom);
}

void FireMouseEnterLeave(const plat::TMessage& message, plat::TPersistent* sender, const plat::TNotifyEvent& onEnter,
                         const plat::TNotifyEvent& onLeave) {
  // Each check stands alone; a message has one Msg, so at most one event fires.
  if (message.Msg == plat::CM_MOUSEENTER && onEnter) onEnter(sender);
  if (message.Msg == plat::CM_MOUSELEAVE && onLeave) onLeave(sender);
}

CanvasOnDc::CanvasOnDc(plat::TCustomControl& control, HDC dc)
    : control_(control), dc_(dc), saved_(SaveDC(dc)) {
  control_.SetControlState(control_.ControlState() | plat::csCustomPaint);
  plat::TControlCanvas& canvas = control_.Canvas();
  // Whatever handle the canvas held is dropped first. The canvas stays locked until the destructor
  // has cleared the borrowed handle.
  canvas.FreeHandle();
  canvas.Lock();
  canvas.SetHandle(dc);
}

// The constructor's steps are undone in reverse order: the handle is cleared, the canvas unlocked,
// the DC restored, and csCustomPaint cleared last.
CanvasOnDc::~CanvasOnDc() {
  plat::TControlCanvas& canvas = control_.Canvas();
  canvas.SetHandle(nullptr);
  canvas.Unlock();
  RestoreDC(dc_, saved_);
  control_.SetControlState(control_.ControlState() & ~plat::csCustomPaint);
}

}  // namespace skin
