// The plain hint window: measuring, showing and painting the text.
#include "platform/win/HintWindow.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Application.h"
#include "platform/win/Screen.h"

namespace plat {

namespace {

// The same format measures the text in CalcHintRect and draws it in Paint, so the wrapped lines
// fit the window that was sized for them.
constexpr UINT kTextFormat = DT_LEFT | DT_NOPREFIX | DT_WORDBREAK;
constexpr int kTextMargin = 2;

}  // namespace

THintWindow::THintWindow(TComponent* owner) : TCustomControl(owner) {
  SetColor(clInfoBk);
  SetParentFont(false);
  Font().Assign(&Screen().HintFont());
  SetVisible(false);
}

void THintWindow::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  // WS_POPUP with WS_EX_TOOLWINDOW keeps the hint off the taskbar, and WS_EX_TOPMOST keeps it
  // above ordinary windows; for a popup, WndParent is its owner window.
  params.Style = WS_POPUP | WS_BORDER;
  params.ExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
  params.ClassStyle |= CS_SAVEBITS;
  params.WndParent = Application().Handle();
}

void THintWindow::Dispatch(TMessage& message) {
  if (message.Msg == WM_NCHITTEST) {
    // HTTRANSPARENT makes Windows hand mouse input to the window underneath, so the hint never
    // takes clicks itself.
    message.Result = HTTRANSPARENT;
    return;
  }
  TCustomControl::Dispatch(message);
}

TRect THintWindow::CalcHintRect(int maxWidth, const std::u16string& hint) {
  WindowDc screen(nullptr);
  SelectGuard font(screen, Font().Handle());
  // A zero height with DT_CALCRECT and DT_WORDBREAK makes DrawTextW wrap the text at maxWidth and
  // return the wrapped height in r.bottom.
  RECT r{0, 0, maxWidth, 0};
  DrawTextW(screen.get(), reinterpret_cast<const wchar_t*>(hint.c_str()), static_cast<int>(hint.size()), &r,
            kTextFormat | DT_CALCRECT);
  // Room for the border and the margin on each side.
  const int extra = 2 * (kTextMargin + GetSystemMetrics(SM_CXBORDER));
  // Example: text measured at 100 by 30 with a one-pixel border gives extra = 2 * (2 + 1) = 6 and
  // a rect of 108 by 36.
  return Rect(0, 0, r.right + extra + 2, r.bottom + extra);
}

void THintWindow::ActivateHint(const TRect& rect, const std::u16string& hint) {
  SetText(hint);
  // SetWindowPos below needs a real window, so the handle is created here if it does not exist
  // yet.
  HandleNeeded();
  SetBounds(rect.Left, rect.Top, rect.Width(), rect.Height());
  SetWindowPos(Handle(), HWND_TOPMOST, rect.Left, rect.Top, rect.Width(), rect.Height(),
               SWP_SHOWWINDOW | SWP_NOACTIVATE);
  SetVisible(true);
  Invalidate();
}

void THintWindow::ReleaseHandle() {
  SetVisible(false);
  // Only hides the window; the handle is kept for the next ActivateHint.
  if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
}

bool THintWindow::IsHintClosingMsg(const MSG& msg) {
  switch (msg.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_NCLBUTTONDOWN:
    case WM_NCRBUTTONDOWN:
    case WM_NCMBUTTONDOWN: return true;
    default: return false;
  }
}

bool THintWindow::IsHintMsg(const MSG& msg) {
  // True only while the hint is on screen, so a key or button press closes a visible hint and
  // nothing else.
  return IsHintClosingMsg(msg) && HandleAllocated() && IsWindowVisible(Handle());
}

void THintWindow::Paint() {
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  canvas.Brush().SetColor(Color());
  TRect r = ClientRect();
  canvas.FillRect(r);
  r = Rect(r.Left + kTextMargin, r.Top + kTextMargin, r.Right - kTextMargin, r.Bottom - kTextMargin);
  // bsClear after the fill keeps TextRect from painting a second background over the margins.
  canvas.Brush().SetStyle(bsClear);
  canvas.TextRect(r, Text(), kTextFormat);
}

}  // namespace plat
