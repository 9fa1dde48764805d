/*
 * The wrapper of an MDI client window paints the client's background and sunken edge so that they
 * continue the skin provider's cached picture of the frame form. When the provider's skin data
 * needs no cache, it fills them with the provider's background colour instead. WndProc takes over
 * painting, erasing and printing before the base handler runs, and reacts to scroll commands and
 * scroll-style changes after it. While the active child is maximized, the wrapper leaves the
 * background and edge alone and only has the form repaint controls of one class. Arranging the
 * children or setting the frame menu invalidates the provider's cache and resets its menu line
 * count.
 */
#include "skin/windows/zMDIWnd.h"

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/win/Form.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/windows/xMDIForm.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/xTitleButtons.h"

namespace skin {

namespace {

// The MDI client's own message for recalculating its scroll bars.
constexpr UINT kMDIRecalcScrollBars = 0x3F;
// The width of the client's sunken edge.
constexpr int kClientEdge = 2;

}  // namespace

// While a maximized child covers the client, PaintBehindControls redraws the background of each
// form control whose class name equals this string.
std::string TzMDIWnd::MaximizedBgClass = "TPanel";

TzMDIWnd::~TzMDIWnd() {
  ProviderSkinData = nullptr;
  Provider = nullptr;
}

bool TzMDIWnd::ProviderSkinned() const { return ProviderSkinData && ProviderSkinData->IsSkinned(false); }

bool TzMDIWnd::Animating() const { return ChangeAnimating; }

// This is false when the form is not a TCustomForm, when it has no active MDI child, or when that
// child is not zoomed.
bool TzMDIWnd::ActiveChildMaximized() const {
  auto* form = dynamic_cast<plat::TCustomForm*>(Form);
  HWND active = form ? form->ActiveMDIChild() : nullptr;
  return active && IsZoomed(active);
}

// left/top hold the client's offset from the form window's origin, while right/bottom hold the
// client's window size, so the result is not a true rectangle. For example, a client at screen
// (108,90)-(708,490) in a form at (100,40) gives {8,50,600,400}.
RECT TzMDIWnd::ClientPlace() const {
  RECT client{}, frame{};
  GetWindowRect(Handle, &client);
  if (Form && Form->HandleAllocated()) GetWindowRect(Form->Handle(), &frame);
  return RECT{client.left - frame.left, client.top - frame.top, client.right - client.left,
              client.bottom - client.top};
}

void TzMDIWnd::WndProc(plat::TMessage& message) {
  if (Detached) return TzBaseWnd::WndProc(message);
  switch (message.Msg) {
    case SM_SKINCMD:
      // The form answers the background-offset query, because the client's picture is cut from the
      // form's picture.
      if (SkinCmdCode(message.WParam) == SMC_GETOFFSETBG && Form) {
        message.Result = SendSkinCmdToControl(Form, SMC_GETOFFSETBG, 0);
        return;
      }
      break;
    case WM_PAINT:
      // Validating the whole client stops the system from resending WM_PAINT while the animation
      // runs.
      if (Animating()) {
        ValidateRect(Handle, nullptr);
        message.Result = 0;
        return;
      }
      break;
    case WM_ERASEBKGND:
      // Returning 1 even when nothing was drawn (while animating) keeps the default erase from
      // painting over the client.
      if (message.WParam && ProviderSkinned()) {
        if (!Animating()) {
          HDC dc = reinterpret_cast<HDC>(message.WParam);
          // A maximized child covers the client, so nothing goes into this DC; only the form's
          // controls of MaximizedBgClass get their background back.
          if (ActiveChildMaximized()) {
            PaintBehindControls();
          } else {
            // SaveDC/RestoreDC leave the caller's DC state as it was around the blit.
            const int saved = SaveDC(dc);
            PaintClientBackground(dc, false);
            RestoreDC(dc, saved);
          }
        }
        message.Result = 1;
        return;
      }
      break;
    case WM_NCPAINT:
      if (ProviderSkinned()) {
        // Result 1 also holds with a maximized child or during animation, which suppresses the
        // default non-client paint and leaves the edge as it was.
        if (!ActiveChildMaximized() && !Animating()) {
          HDC dc = GetWindowDC(Handle);
          PaintClientBorder(dc);
          PaintBars(dc);
          ReleaseDC(Handle, dc);
        }
        message.Result = 1;
        return;
      }
      break;
    case WM_STYLECHANGED:
      // The previous handler runs first, so the new style is already in place when the MDI parent
      // redraws.
      CallPrev(message);
      RedrawMDIParent();
      return;
    case WM_MDITILE:
    case WM_MDICASCADE:
      return ChildrenArranged(message);
    case WM_MDISETMENU:
      CallPrev(message);
      if (TxSkinProvider* parent = MDIParentProvider) {
        parent->SkinData()->CacheInvalid = true;
        parent->RequestFullRepaint();
        parent->ResetMenuLineCount();
      }
      return;
    case WM_PRINT:
      if (message.WParam && ProviderSkinned()) {
        message.Result = 0;
        if (!ActiveChildMaximized()) {
          HDC dc = reinterpret_cast<HDC>(message.WParam);
          const int saved = SaveDC(dc);
          PaintBars(dc);
          PaintClientBackground(dc, true);
          RestoreDC(dc, saved);
        }
        return;
      }
      break;
    default:
      break;
  }
  TzBaseWnd::WndProc(message);
  // The base handler may detach the wrapper, and nothing below may run on a detached one.
  if (Detached) return;
  switch (message.Msg) {
    case SM_SKINCMD:
      // Redraw is switched off during a scroll so that moving children do not repaint at each
      // step. After the scroll, unless it ended on a thumb position, everything is redrawn at once
      // and the bars are refreshed.
      if (SkinCmdCode(message.WParam) == SMC_BEFORESCROLL) {
        SendMessageW(Handle, WM_SETREDRAW, 0, 0);
      } else if (SkinCmdCode(message.WParam) == SMC_AFTERSCROLL) {
        SendMessageW(Handle, WM_SETREDRAW, 1, 0);
        if (LOWORD(message.WParam) != SB_THUMBPOSITION) {
          RedrawWindow(Handle, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
          UpdateBarsInfo(this, false);
          ReleaseCapture();
        }
      }
      break;
    // The system client sets WS_HSCROLL/WS_VSCROLL as its children move, and the wrapper's bars
    // copy those bits.
    case kMDIRecalcScrollBars:
    case WM_PARENTNOTIFY: {
      const LONG_PTR style = GetWindowLongPtrW(Handle, GWL_STYLE);
      if (VertBar) VertBar->Shown = (style & WS_VSCROLL) != 0;
      if (HorzBar) HorzBar->Shown = (style & WS_HSCROLL) != 0;
      UpdateBarsInfo(this, true);
      break;
    }
    case WM_MDIREFRESHMENU:
      if (Provider) Provider->StartControlAdapter();
      break;
    default:
      break;
  }
}

// The original handler arranges the children first. The provider's cache and menu line count are
// then invalidated, and the frame, client and system menu are repainted to match.
void TzMDIWnd::ChildrenArranged(plat::TMessage& message) {
  CallPrev(message);
  if (!Provider) return;
  Provider->SkinData()->CacheInvalid = true;
  Provider->ResetMenuLineCount();
  auto* form = Provider->Form();
  HWND active = form && form->FormStyle() == plat::fsMDIForm ? form->ActiveMDIChild() : nullptr;
  // Only the active child loses WS_SYSMENU; the other children keep it.
  if (active) SetWindowLongPtrW(active, GWL_STYLE, GetWindowLongPtrW(active, GWL_STYLE) & ~WS_SYSMENU);
  if (Provider->MDIForm) Provider->MDIForm->RepaintFrame();
  InvalidateRect(Handle, nullptr, TRUE);
  if (form && form->ClientHandle())
    RedrawWindow(form->ClientHandle(), nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
  if (Provider->SystemMenu()) Provider->SystemMenu()->UpdateItems(false);
}

void TzMDIWnd::PaintClientBackground(HDC dc, bool printing) {
  if (!Provider || !ProviderSkinData || Provider->InShowAnimation) return;
  const RECT place = ClientPlace();
  const int w = place.right, h = place.bottom;
  int x0 = 0, y0 = 0;
  // When printing, the picture is shifted right and down past the form's left- and top-aligned
  // children.
  if (printing && Form) {
    if (auto* form = dynamic_cast<plat::TWinControl*>(Form)) {
      y0 = SumAlignedChildSizes(form, plat::alTop, true);
      x0 = SumAlignedChildSizes(form, plat::alLeft, true);
    }
  }
  // A plain skin needs no picture, so the whole w×h area is filled with the background colour.
  if (!ProviderSkinData->NeedsCache()) {
    plat::UniqueHbrush brush(CreateSolidBrush(Provider->BackgroundColor()));
    RECT r{0, 0, w, h};
    FillRect(dc, &r, brush.get());
    return;
  }
  // The cache is repainted when it is missing or invalid; if it is still missing afterwards,
  // nothing is drawn.
  if (!ProviderSkinData->CacheBmp || ProviderSkinData->CacheInvalid) Provider->PaintCache();
  if (!ProviderSkinData->CacheBmp) return;
  const int edge = (GetWindowLongPtrW(Handle, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) ? kClientEdge : 0;
  HDC cache = ProviderSkinData->CacheBmp->Canvas().Handle();
  // On screen the DC origin is the client area, which lies edge pixels inside the window, so the
  // blit starts at -edge. With edge 2 and place.left 8, client pixel (0,0) gets cache column 10.
  if (printing)
    BitBlt(dc, edge + x0, edge + y0, w, h, cache, place.left, place.top, SRCCOPY);
  else
    BitBlt(dc, -edge, -edge, w, h, cache, place.left, place.top, SRCCOPY);
}

void TzMDIWnd::PaintClientBorder(HDC dc) {
  // Without a cache bitmap nothing is drawn, even for a plain skin.
  if (!Provider || !ProviderSkinData || !ProviderSkinData->CacheBmp) return;
  const RECT place = ClientPlace();
  const int w = place.right, h = place.bottom;
  if (ProviderSkinData->NeedsCache()) {
    CopyBorderStrips(dc, 0, 0, w, h, ProviderSkinData->CacheBmp->Canvas().Handle(), place.left, place.top,
                     kClientEdge);
    return;
  }
  // The form library's forms have no border band; the client's own edge
  // takes the form's colour instead.
  const int width = std::max(TxSkinProvider::BorderWidth(), kClientEdge);
  plat::UniqueHbrush brush(CreateSolidBrush(Provider->BackgroundColor()));
  // The top and bottom strips span the full width, while the left and right strips fill only the
  // height between them.
  const RECT strips[] = {{0, 0, w, width}, {0, h - width, w, h}, {0, width, width, h - width},
                         {w - width, width, w, h - width}};
  for (const RECT& r : strips) FillRect(dc, &r, brush.get());
}

// While a maximized child covers the client, the form's controls of the
// chosen class take their background from the form.
void TzMDIWnd::PaintBehindControls() {
  // For each control of the chosen class, SMC_GETBG is sent with DrawRequested set and the form's
  // DC as the target, so the form paints its own background under that control's bounds.
  auto* form = dynamic_cast<plat::TCustomForm*>(Form);
  if (!form || form->MDIChildCount() == 0 || !ActiveChildMaximized() || !form->HandleAllocated()) return;
  HDC dc = GetDC(form->Handle());
  for (int i = 0; i < form->ControlCount(); ++i) {
    plat::TControl* control = form->Controls(i);
    if (MaximizedBgClass != control->ClassName()) continue;
    TSkinBgInfo info;
    info.Kind = kBgNoAnswer;
    info.DrawRequested = true;
    info.Rect = control->BoundsRect();
    info.TargetDC = dc;
    SendSkinCmdToControl(form, SMC_GETBG, reinterpret_cast<LPARAM>(&info));
  }
  ReleaseDC(form->Handle(), dc);
}

}  // namespace skin
