/*
 * Runs the skin-change animation. LockFormsRedraw turns off redraw for every visible,
 * non-minimised, non-MDI, parentless form whose provider uses the given manager. UnlockFormsRedraw
 * turns it back on, first running CrossFadeFormChange for animated changes. That fade covers the
 * form with a TOutputWindow showing a screen snapshot, then paints the control tree into an
 * off-screen bitmap while PrintDC returns that bitmap's DC, and blits blended frames into the
 * cover with pauses through a replaceable sleep hook. The snapshot, the cover and the print DC are
 * module-wide state, and FadeCleanup clears it when a fade ends.
 */
#include "skin/engine/xFormChange.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "platform/gdi/DeviceContext.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/zntUtils.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

namespace {

// Non-null only while CrossFadeFormChange paints the new picture.
HDC printDc = nullptr;
// Taken by the first CoverControlWithSnapshot of a change; later calls reuse it until FadeCleanup
// drops it.
std::unique_ptr<plat::TBitmap> snapshot;
TOutputWindow* outputWindow = nullptr;  // owned by the control it covers

// An empty hook means FadeSleep falls back to the real Sleep.
FadeSleepHook& SleepHook() {
  static FadeSleepHook hook;
  return hook;
}

void FadeSleep(DWORD ms) {
  if (SleepHook()) {
    SleepHook()(ms);
  } else {
    Sleep(ms);
  }
}

DWORD WindowsMajorVersion() {
  // Below 6 the form's region must be dropped before it is set again.
  return SystemVersion().Major;
}

// Returns null for a form with no window handle; otherwise the provider the window reports for
// SMC_GETPROVIDER, which may be null.
TxSkinProvider* ProviderOf(plat::TCustomForm* form) {
  if (!form->HandleAllocated()) return nullptr;
  return reinterpret_cast<TxSkinProvider*>(SendSkinCmdToWnd(form->Handle(), SMC_GETPROVIDER, 0));
}

// A registered form that a redraw lock concerns, with its provider.
TxSkinProvider* LockableProvider(plat::TCustomForm* form, TxSkinManager* manager) {
  // Visible as the form says: a locked window has lost its WS_VISIBLE.
  if (!form->HandleAllocated() || !form->Visible() || IsIconic(form->Handle())) return nullptr;
  // MDI children and forms placed inside another control are never locked.
  if (form->FormStyle() == plat::fsMDIChild || form->Parent()) return nullptr;
  TxSkinProvider* provider = ProviderOf(form);
  // A provider without skin data, or with another manager, leaves the form alone.
  return provider && provider->SkinData() && provider->SkinData()->SkinManager() == manager ? provider : nullptr;
}

constexpr UINT kRedrawAll = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW;

// Frees the covering window, the snapshot and the print DC whatever way a
// fade ends.
struct FadeCleanup {
  // Because this is the destructor of a local in CrossFadeFormChange, the cover, the snapshot, the
  // print DC and the flag are reset even if the fade leaves early.
  ~FadeCleanup() {
    if (outputWindow) plat::FreeComponent(std::exchange(outputWindow, nullptr));
    snapshot.reset();
    printDc = nullptr;
    ChangeAnimating = false;
  }
};

}  // namespace

HDC PrintDC() { return printDc; }

// One exchange stores the new hook and returns the old one, which is how CountedSleeps restores
// it.
FadeSleepHook SetFadeSleepHook(FadeSleepHook hook) { return std::exchange(SleepHook(), std::move(hook)); }

// Created hidden; CoverControlWithSnapshot shows it.
TOutputWindow::TOutputWindow(plat::TComponent* owner) : TCustomControl(owner) {
  SetVisible(false);
  SetColor(kColor);
}

// A cover that already has a parent stays a child. Otherwise it becomes a popup owned by the
// application window, and it is topmost when the control it covers is topmost.
void TOutputWindow::CreateParams(plat::TCreateParams& params) {
  TCustomControl::CreateParams(params);
  params.Caption = kText;
  if (Parent() || params.WndParent) return;
  params.Style = WS_POPUP;
  params.WndParent = plat::Application().Handle();
  auto* ownerControl = dynamic_cast<plat::TWinControl*>(Owner());
  if (ownerControl && ownerControl->HandleAllocated() &&
      (GetWindowLongPtrW(ownerControl->Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST)) {
    params.ExStyle |= WS_EX_TOPMOST;
  }
}

// Erasing and non-client painting are swallowed so nothing overwrites the frames blitted into the
// window.
void TOutputWindow::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case WM_PAINT: {
      // The picture goes straight into the window DC; only validate.
      PAINTSTRUCT ps;
      BeginPaint(Handle(), &ps);
      EndPaint(Handle(), &ps);
      message.Result = 0;
      return;
    }
    default:
      TCustomControl::WndProc(message);
  }
}

// Does nothing while the application is minimised. The flag is raised only for the default manager
// with skin-changing effects active.
void LockFormsRedraw(TxSkinManager* manager) {
  if (plat::Application().Minimized()) return;
  if (manager == DefaultManager() && manager->AnimEffects().SkinChanging.Active) ChangeAnimating = true;
  for (plat::TCustomForm* form : SkinnedForms()) {
    if (LockableProvider(form, manager)) SendMessageW(form->Handle(), WM_SETREDRAW, 0, 0);
  }
}

void UnlockFormsRedraw(TxSkinManager* manager, bool animate) {
  if (plat::Application().Minimized()) return;
  // The flag is lowered before any fade; CrossFadeFormChange raises it again while it runs.
  if (manager == DefaultManager()) ChangeAnimating = false;
  const std::vector<plat::TCustomForm*> forms = SkinnedForms();
  for (plat::TCustomForm* form : forms) {
    TxSkinProvider* provider = LockableProvider(form, manager);
    if (!provider) continue;
    HWND wnd = form->Handle();
    if (!animate) {
      SendMessageW(wnd, WM_SETREDRAW, 1, 0);
      continue;
    }
    const TzSkinChanging& changing = manager->AnimEffects().SkinChanging;
    // A form whose provider leaves the frame to the system still passes through the fade with 0
    // ms, which shows the new picture at once and removes the cover.
    if (changing.Active) CrossFadeFormChange(form, provider->DrawNonClientArea ? changing.Time : 0);
    SendMessageW(wnd, WM_SETREDRAW, 1, 0);
    // A provider that draws the frame rebuilds its window region before repainting; otherwise
    // RDW_FRAME lets the system repaint its own frame.
    if (provider->DrawNonClientArea) {
      if (WindowsMajorVersion() < 6) SetWindowRgn(wnd, nullptr, FALSE);
      provider->PrepareRgnHoles();
      provider->UpdateWindowRgn(true);
      RedrawWindow(wnd, nullptr, nullptr, kRedrawAll);
    } else {
      RedrawWindow(wnd, nullptr, nullptr, kRedrawAll | RDW_FRAME);
    }
  }
}

void CoverControlWithSnapshot(plat::TWinControl* control) {
  RECT window{};
  GetWindowRect(control->Handle(), &window);
  // The snapshot copies whatever the screen shows at the control's window rectangle, taken only
  // when none exists yet.
  if (!snapshot) {
    snapshot = std::make_unique<plat::TBitmap>();
    snapshot->SetPixelFormat(plat::pf24bit);
    snapshot->SetSize(control->Width(), control->Height());
    plat::WindowDc screen(nullptr);
    BitBlt(snapshot->Canvas().Handle(), 0, 0, control->Width(), control->Height(), screen.get(), window.left,
           window.top, SRCCOPY);
  }
  if (!outputWindow) outputWindow = new TOutputWindow(control);
  // For a child control, the cover takes the same parent and bounds and is shown without
  // activation.
  if (plat::TWinControl* parent = control->Parent()) {
    outputWindow->SetParent(parent);
    outputWindow->SetBoundsRect(control->BoundsRect());
    SetWindowPos(outputWindow->Handle(), control->Handle(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    ShowWindow(outputWindow->Handle(), SW_SHOWNA);
  } else {
    // For a top-level control, the cover is moved to its screen rectangle and then shown in a
    // second call, with neither call changing z-order or activation.
    SetWindowPos(outputWindow->Handle(), nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, SWP_NOACTIVATE | SWP_NOZORDER);
    SetWindowPos(outputWindow->Handle(), nullptr, 0, 0, 0, 0,
                 SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
  }
}

std::vector<int> CrossFadeAlphas(uint16_t time) {
  std::vector<int> alphas;
  // Example: 100 ms gives steps 12 and step 21, so alphas run 255, 234, …, 3.
  if (time <= 7) return alphas;
  const int steps = time / 8;
  const int step = 255 / steps;
  int alpha = 255;
  for (int i = 0; i <= steps; ++i) {
    alphas.push_back(std::max(0, alpha));
    alpha -= step;
  }
  return alphas;
}

// Only the overlap of the three sizes is blended. The pictures are read at 3 bytes a pixel and the
// frame is written at 4, leaving its fourth byte alone. Alpha 255 gives old * 255 / 256, so 255
// becomes 254, not the full old value.
void BlendFadeFrame(plat::TBitmap& oldPicture, plat::TBitmap& newPicture, plat::TBitmap& frame, int alpha) {
  const int a = std::max(0, alpha);
  const int width = std::min({frame.Width(), oldPicture.Width(), newPicture.Width()});
  const int height = std::min({frame.Height(), oldPicture.Height(), newPicture.Height()});
  for (int y = 0; y < height; ++y) {
    auto* oldRow = static_cast<const uint8_t*>(oldPicture.ScanLine(y));
    auto* newRow = static_cast<const uint8_t*>(newPicture.ScanLine(y));
    auto* out = static_cast<uint8_t*>(frame.ScanLine(y));
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < 3; ++c) {
        const int o = oldRow[x * 3 + c];
        const int n = newRow[x * 3 + c];
        out[x * 4 + c] = static_cast<uint8_t>(n + (o - n) * a / 256);
      }
    }
  }
}

void CrossFadeFormChange(plat::TCustomForm* form, uint16_t time) {
  FadeCleanup cleanup;
  ChangeAnimating = true;
  // A cover already placed by CoverControlWithSnapshot is kept together with its snapshot.
  if (!outputWindow) CoverControlWithSnapshot(form);
  const int width = form->Width();
  const int height = form->Height();

  plat::TBitmap newPicture;
  newPicture.SetPixelFormat(plat::pf24bit);
  newPicture.SetSize(width, height);
  // While the tree paints into the locked canvas, PrintDC hands out its DC, and it goes back to 0
  // right after.
  newPicture.Canvas().Lock();
  printDc = newPicture.Canvas().Handle();
  PaintControlTreeToBitmap(newPicture, form);
  printDc = nullptr;
  newPicture.Canvas().Unlock();

  plat::TBitmap frame;
  frame.SetPixelFormat(plat::pf32bit);
  frame.SetSize(width, height);

  // The cover takes the form's skinned region so its shape matches the form.
  if (TxSkinProvider* provider = ProviderOf(form)) {
    provider->PrepareRgnHoles();
    if (HRGN region = provider->CreateFormRgn(0, 0)) SetWindowRgn(outputWindow->Handle(), region, FALSE);
  }

  HWND out = outputWindow->Handle();
  plat::WholeWindowDc windowDc(out);
  HDC dc = windowDc.get();
  const std::vector<int> alphas = CrossFadeAlphas(time);
  for (size_t i = 0; i < alphas.size(); ++i) {
    BlendFadeFrame(*snapshot, newPicture, frame, alphas[i]);
    BitBlt(dc, 0, 0, width, height, frame.Canvas().Handle(), 0, 0, SRCCOPY);
    // Pauses only between frames: 51 frames give 50 pauses.
    if (i + 1 < alphas.size()) FadeSleep(8);
  }
  // Ends on the exact new picture, which is also the only thing shown when there are no frames.
  BitBlt(dc, 0, 0, width, height, newPicture.Canvas().Handle(), 0, 0, SRCCOPY);
  ChangeAnimating = false;

  // The form is enabled and repainted under the cover before the cover is hidden; on major version
  // 5 and below it is not redrawn here.
  SendMessageW(form->Handle(), WM_SETREDRAW, 1, 0);
  if (WindowsMajorVersion() > 5) RedrawWindow(form->Handle(), nullptr, nullptr, kRedrawAll | RDW_FRAME);
  // A layered form leaves the cover shown here; FadeCleanup then frees it.
  if (!(GetWindowLongPtrW(form->Handle(), GWL_EXSTYLE) & WS_EX_LAYERED)) {
    SetWindowPos(out, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOCOPYBITS);
  }
}

namespace {

// Anything that is not windowed counts as graphic.
bool IsGraphicControl(const plat::TControl* control) { return !dynamic_cast<const plat::TWinControl*>(control); }

// Paints one control (not its children) at the DC's current origin.
void PaintOneControl(HDC dc, plat::TControl* control) {
  auto* windowed = dynamic_cast<plat::TWinControl*>(control);
  if (!windowed) {
    control->Perform(WM_PRINT, reinterpret_cast<WPARAM>(dc), 0);
    return;
  }
  HWND wnd = windowed->Handle();
  // Skinned windows get no print flags; other windows get client, non-client and background.
  const LPARAM flags = WndAnswersSkinCmd(wnd, SMC_ISSKINNED) ? 0 : PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND;
  // A plain window paints like PaintTo: frame, background and client with
  // its windowless children.
  SendMessageW(wnd, WM_PRINT, reinterpret_cast<WPARAM>(dc), flags);
}

// Windowless children are not visited here; they are painted by their parent's WM_PRINT.
void PaintTree(HDC dc, plat::TControl* control) {
  if (!control->Visible()) return;
  if (IsGraphicControl(control)) {
    PaintOneControl(dc, control);
    return;
  }
  auto* container = static_cast<plat::TWinControl*>(control);
  PaintOneControl(dc, control);
  // Children sit in the client area, which a frame moves inside the window.
  RECT client{};
  ClientRectInWindow(container->Handle(), client);
  for (int i = 0; i < container->ControlCount(); ++i) {
    auto* child = dynamic_cast<plat::TWinControl*>(container->Controls(i));
    if (!child || !child->Visible()) continue;
    // A form among the children that has no parent is painted at the current origin, without the
    // shift.
    const bool shift = !(dynamic_cast<plat::TCustomForm*>(child) && !child->Parent());
    // SaveDC and RestoreDC undo each child's viewport shift, so shifts never add up across
    // siblings.
    const int saved = SaveDC(dc);
    if (shift) {
      POINT origin;
      GetViewportOrgEx(dc, &origin);
      SetViewportOrgEx(dc, origin.x + client.left + child->Left(), origin.y + client.top + child->Top(), nullptr);
    }
    PaintTree(dc, child);
    RestoreDC(dc, saved);
  }
}

}  // namespace

// A null or hidden control paints nothing, and clipping keeps painting inside the bitmap.
void PaintControlTreeToBitmap(plat::TBitmap& bitmap, plat::TControl* control) {
  if (!control || !control->Visible()) return;
  HDC dc = bitmap.Canvas().Handle();
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, 0, 0, bitmap.Width(), bitmap.Height());
  PaintTree(dc, control);
  RestoreDC(dc, saved);
}

}  // namespace skin
