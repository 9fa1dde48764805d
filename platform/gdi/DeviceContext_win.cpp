// Device-context owners and the selection guard.
#include "platform/gdi/DeviceContext.h"

#include "platform/gdi/GraphicsErrors.h"

namespace plat {

void DcBase::Attach(HDC dc) {
  dc_ = CheckResource(dc);
  savedState_ = SaveDC(dc_);
}

void DcBase::RestoreState() noexcept {
  if (savedState_ != 0) RestoreDC(dc_, savedState_);
  savedState_ = 0;
}

PaintDc::PaintDc(HWND window) : window_(window) { Attach(BeginPaint(window_, &paint_)); }

PaintDc::~PaintDc() {
  RestoreState();
  EndPaint(window_, &paint_);
}

WindowDc::WindowDc(HWND window) : window_(window) { Attach(GetDC(window_)); }

WindowDc::~WindowDc() {
  RestoreState();
  ReleaseDC(window_, dc_);
}

WholeWindowDc::WholeWindowDc(HWND window) : window_(window) { Attach(GetWindowDC(window_)); }

WholeWindowDc::~WholeWindowDc() {
  RestoreState();
  ReleaseDC(window_, dc_);
}

MemoryDc::MemoryDc(HDC compatible) { Attach(CreateCompatibleDC(compatible)); }

MemoryDc::~MemoryDc() {
  // Puts the DC's own 1x1 bitmap back, so a bitmap selected into it is free
  // to be deleted after the DC.
  RestoreState();
  DeleteDC(dc_);
}

SelectGuard::SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {
  if (previous_ == nullptr || previous_ == HGDI_ERROR) throw EOutOfResources("Out of system resources");
}

SelectGuard::~SelectGuard() { SelectObject(dc_, previous_); }

}  // namespace plat
