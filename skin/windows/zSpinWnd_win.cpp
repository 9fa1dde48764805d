/*
 * Paints a skinned up-down control. The window is split into two halves: top and bottom when
 * vertical, or left and right with UDS_HORZ. The half under the cursor gets a hot or pressed
 * state, and each half is drawn as a skinned button face with an arrow glyph into the skin data's
 * cache bitmap, which is then copied to the window. WndProc takes over painting and erasing,
 * records the left button in MouseDown, and passes other messages to the base procedure. After the
 * base call it repaints on clicks and moves the manager's hot window on mouse moves. PaintWindow
 * runs geometry, then states, then the cache, so size and states are current before drawing.
 */
#include "skin/windows/zSpinWnd.h"

#include <commctrl.h>

#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"

namespace skin {

// The style is read on every call, so a UDS_HORZ change takes effect at the next paint.
bool TzSpinWnd::IsVertical() const { return (GetWindowLongPtrW(Handle, GWL_STYLE) & UDS_HORZ) == 0; }

// Each half is cy - cy/2 (or cx - cx/2) long, so for an odd size both halves share the middle
// line: cy = 31 gives rows 0..16 and 15..31.
void TzSpinWnd::Halves(plat::TRect& first, plat::TRect& second) const {
  const int cx = WndSize.cx, cy = WndSize.cy;
  if (IsVertical()) {
    // Vertical halves start at LeftInset, so columns left of it are never drawn into the cache.
    first = plat::Rect(LeftInset, 0, cx, cy - cy / 2);
    second = plat::Rect(LeftInset, cy / 2, cx, cy);
  } else {
    first = plat::Rect(0, 0, cx - cx / 2, cy);
    second = plat::Rect(cx / 2, 0, cx, cy);
  }
}

void TzSpinWnd::WndProc(plat::TMessage& message) {
  // A detached wrapper does no skin work at all; everything goes to the previous procedure.
  if (Detached) {
    CallPrev(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      // A DC passed in WParam is painted into directly; with zero, PaintWindow fetches the
      // window's own DC.
      PaintWindow(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
      // Erasing is reported as done because PaintWindow covers the area from the cache.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      message.Result = 0;
      return;
    case WM_LBUTTONDOWN:
      // MouseDown is set before the base call, so the repaint that follows the click already sees
      // the pressed state.
      MouseDown = true;
      break;
    case WM_LBUTTONUP:
      MouseDown = false;
      break;
    case WM_MOUSELEAVE:
      // Invalidating without erase lets the next paint recompute states with the cursor gone.
      InvalidateRect(Handle, nullptr, FALSE);
      break;
    default:
      break;
  }
  // The handle is kept because the base procedure may give the window back. The property check
  // then compares against this wrapper before anything else runs.
  const HWND wnd = Handle;
  TzMainWnd::WndProc(message);
  if (GetWrapperProp(wnd) != this) return;  // given back meanwhile
  switch (message.Msg) {
    case WM_MOUSEMOVE: {
      TxSkinManager* manager = DefaultManager();
      // Hot tracking is skipped with no manager, at design time, or for a disabled window.
      if (!manager || (manager->ComponentState() & plat::csDesigning) || !IsWindowEnabled(Handle)) break;
      UpdateWndGeometry(*this);
      POINT p{};
      GetCursorPos(&p);
      // WindowBounds and the cursor are both in screen coordinates. An already hot window is
      // repainted at once so the highlight can move between halves.
      if (WindowBounds.Contains(plat::Point(p.x, p.y))) {
        if (manager->HotWindow() == Handle)
          SendMessageW(Handle, WM_PAINT, 0, 0);
        else
          manager->SetHotWindow(Handle);
      } else if (manager->HotWindow() == Handle) {
        // Leaving the window drops it as the hot window.
        manager->SetHotWindow(nullptr);
      }
      break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
      // A synchronous paint with no DC shows the pressed or released state at once.
      SendMessageW(Handle, WM_PAINT, 0, 0);
      break;
    default:
      break;
  }
}

// States are 0 normal, 1 hot, 2 pressed. Both stay 0 when the cursor is outside the window.
void TzSpinWnd::UpdateStates() {
  UpState = DownState = 0;
  POINT p{};
  GetCursorPos(&p);
  if (!WindowBounds.Contains(plat::Point(p.x, p.y))) return;
  const int state = 1 + (MouseDown ? 1 : 0);
  const int cx = WndSize.cx, cy = WndSize.cy;
  // The split matches Halves. With cy = 30, a cursor 3 pixels below the top gives 3 < 15, so
  // UpState is set. In the vertical case only y is tested, so the inset columns count too.
  const bool inFirst = IsVertical() ? (p.y - WindowBounds.Top) < cy - cy / 2 : (p.x - WindowBounds.Left) < cx - cx / 2;
  (inFirst ? UpState : DownState) = state;
}

// BeginPaint and EndPaint bracket the work, so the update region is validated even when painting
// is deferred.
void TzSpinWnd::PaintWindow(HDC messageDc) {
  UpdateWndGeometry(*this);
  UpdateStates();
  PAINTSTRUCT ps{};
  BeginPaint(Handle, &ps);
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    // A DC fetched here is released below; a DC given by the message is left to its owner.
    HDC dc = messageDc ? messageDc : GetDC(Handle);
    // The cache is marked invalid so every paint rebuilds it with the current states.
    SkinData->CacheInvalid = true;
    PrepareCache();
    if (SkinData->CacheBmp) {
      // For a vertical spin the copy starts at LeftInset, leaving the target's inset columns as
      // they were; a horizontal spin copies the full width.
      const int left = IsVertical() ? LeftInset : 0;
      BitBlt(dc, left, 0, WndSize.cx - left, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), left, 0, SRCCOPY);
    }
    if (!messageDc) ReleaseDC(Handle, dc);
  }
  EndPaint(Handle, &ps);
}

void TzSpinWnd::PrepareCache() {
  TxSkinManager* manager = SkinData->SkinManager();
  if (!manager) return;
  // An unknown section falls back to "BUTTON", so there is always a face to draw.
  if (manager->SectionIndexOf(SkinData->SkinSection()) < 0) SkinData->SetSkinSection("BUTTON");
  TSkinBgInfo info;
  // Without a parent the background info stays default-constructed.
  if (ParentWnd) AskWindowBackground(info, ParentWnd, false);
  const TSkinCacheInfo parentBg = BgInfoToCacheInfo(info);
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  // The cache covers the whole window, inset included; only the halves are drawn.
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  plat::TRect halves[2];
  Halves(halves[0], halves[1]);
  const bool vertical = IsVertical();
  // Index 0 is the first half (top or left) and pairs with UpState.
  const char* glyphSections[2] = {vertical ? "SCROLLBTNTOP" : "SCROLLBTNLEFT",
                                  vertical ? "SCROLLBTNBOTTOM" : "SCROLLBTNRIGHT"};
  const int states[2] = {UpState, DownState};
  for (int i = 0; i < 2; ++i) {
    const plat::TRect& half = halves[i];
    if (half.IsEmpty()) continue;
    // The source point is ParentOffset plus the half's origin, so the parent's background lines up
    // under each half.
    DrawControlItem(SkinData, parentBg, true, states[i], half,
                    plat::Point(ParentOffset.x + half.Left, ParentOffset.y + half.Top), SkinData->CacheBmp.get(),
                    false);
    const int section = manager->SectionIndexOf(glyphSections[i]);
    // A missing section gives -1, and any invalid index skips the glyph, leaving the bare face.
    const int glyph = section >= 0 ? manager->MaskIndexOf(section, glyphSections[i], "GLYPHMASK") : -1;
    if (!manager->IsValidMaskIndex(glyph)) continue;
    const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(glyph)];
    const int gw = mask.StateWidth(), gh = mask.StateHeight();
    // The glyph is centred: for a half 18×15 and a glyph 7×4 it lands at (left + 5, top + 5).
    const plat::TPoint at(half.Left + (half.Width() - gw) / 2, half.Top + (half.Height() - gh) / 2);
    DrawMaskGlyph(SkinData->CacheBmp.get(), at, states[i], 1, mask,
                  FillCacheInfo(SkinData->CacheBmp.get(), 0, 0));
  }
}

}  // namespace skin
