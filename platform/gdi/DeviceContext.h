// Owners for the kinds of device context (painting, client area, whole
// window and memory), each restoring the DC's saved state before letting it go, and a
// guard that puts back what SelectObject replaced.
#pragma once

#include "platform/win/WinApi.h"

namespace plat {

// The state saved on entry is restored before the DC is released, so nothing
// selected through the DC is still in it when the DC goes.
class DcBase {
 public:
  DcBase(const DcBase&) = delete;
  DcBase& operator=(const DcBase&) = delete;
  HDC get() const noexcept { return dc_; }

 protected:
  DcBase() = default;
  ~DcBase() = default;
  // Raises EOutOfResources for a null DC.
  void Attach(HDC dc);
  void RestoreState() noexcept;

  HDC dc_ = nullptr;
  int savedState_ = 0;
};

// BeginPaint/EndPaint in a WM_PAINT handler.
class PaintDc : public DcBase {
 public:
  explicit PaintDc(HWND window);
  ~PaintDc();
  const PAINTSTRUCT& Info() const noexcept { return paint_; }

 private:
  HWND window_;
  PAINTSTRUCT paint_{};
};

// GetDC/ReleaseDC; a null window is the screen.
class WindowDc : public DcBase {
 public:
  explicit WindowDc(HWND window);
  ~WindowDc();

 private:
  HWND window_;
};

// GetWindowDC/ReleaseDC: the whole window, non-client area included.
class WholeWindowDc : public DcBase {
 public:
  explicit WholeWindowDc(HWND window);
  ~WholeWindowDc();

 private:
  HWND window_;
};

// CreateCompatibleDC/DeleteDC; a null `compatible` means the screen.
class MemoryDc : public DcBase {
 public:
  explicit MemoryDc(HDC compatible = nullptr);
  ~MemoryDc();
};

class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object);
  SelectGuard(const DcBase& dc, HGDIOBJ object) : SelectGuard(dc.get(), object) {}
  ~SelectGuard();
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace plat
