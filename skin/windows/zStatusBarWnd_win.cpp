/*
 * Paints a native status bar under the skin by drawing the whole window into the skin data's cache
 * bitmap and copying that bitmap to the screen. WndProc swallows WM_PAINT, sends erase and print
 * messages to FullPaint and non-client painting to PaintBorder, and hands everything else to the
 * base class. RebuildCache lays the bar's section over the parent background, then draws each part
 * (or the single simple part) through PaintPanel. PaintPanel adds a panel mask or a divider and
 * the panel's text. Texts come only from the wrapped form-library bar.
 */
#include "skin/windows/zStatusBarWnd.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/controls/StatusBar.h"
#include "platform/text/CodePage.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

TzStatusBarWnd::TzStatusBarWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager,
                               const std::string& section, bool repaint)
    : TzMainWnd(handle, skinData, skinManager, section, repaint) {
  // Null when there is no skin data or the owner control is not the form library's status bar;
  // PaintBorder then draws nothing and PaintPanel draws no text.
  WrappedStatusBar = SkinData ? dynamic_cast<plat::TStatusBar*>(SkinData->OwnerControl) : nullptr;
}

// A detached wrapper or one without skin data counts as unskinned, so WndProc passes every message
// straight to the base class.
bool TzStatusBarWnd::Skinned() const { return !Detached && SkinData && SkinData->IsSkinned(false); }

void TzStatusBarWnd::WndProc(plat::TMessage& message) {
  if (Skinned()) {
    switch (message.Msg) {
      case WM_PAINT: {
        // The window is validated without drawing; the picture reaches the screen through the
        // erase and print messages instead.
        PaintNothing(Handle, true);
        message.Result = 0;
        return;
      }
      case WM_ERASEBKGND:
      case WM_PRINT:
        // For both messages WParam is the target DC; a null one makes FullPaint use the window DC.
        // Result 1 reports the background as erased.
        FullPaint(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
      case WM_NCPAINT:
        // While PrintDC() returns a DC the border is left alone here.
        if (!PrintDC()) PaintBorder(nullptr);
        message.Result = 0;
        return;
      default:
        break;
    }
  }
  // The handle is kept because the base class may release the wrapper; comparing the window's
  // wrapper property with this makes sure it still owns the window before redrawing.
  const HWND wnd = Handle;
  TzMainWnd::WndProc(message);
  // The cache is built at the window's size and part rectangles move with it, so after a resize
  // the whole bar is invalidated and erased.
  if (message.Msg == WM_SIZE && GetWrapperProp(wnd) == this && Skinned())
    RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

void TzStatusBarWnd::FullPaint(HDC given) {
  // WndSize must match the window before the cache is sized; unlike PaintBorder, the cache is
  // rebuilt on every call.
  UpdateWndGeometry(*this);
  RebuildCache();
  if (!SkinData->CacheBmp) return;
  // The window DC covers the frame too, matching the cache, which is the full window size with its
  // origin at the window's corner.
  HDC dc = given ? given : GetWindowDC(Handle);
  BitBlt(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
  if (!given) ReleaseDC(Handle, dc);
}

void TzStatusBarWnd::PaintBorder(HDC given) {
  UpdateWndGeometry(*this);
  if (!WrappedStatusBar) return;
  // Only a stale or missing cache is rebuilt here; when EnsureCache cannot make one, nothing is
  // painted.
  if (SkinData->CacheInvalid || !SkinData->CacheBmp) RebuildCache();
  if (!SkinData->CacheBmp) return;
  RECT client{};
  GetClientRect(Handle, &client);
  // The border is half the gap between window and client width: a 400-pixel window with a
  // 396-pixel client gives 2; a negative gap clamps to 0 and ends the call.
  const int border = std::max(0, static_cast<int>(WndSize.cx - client.right) / 2);
  if (border == 0) return;
  HDC dc = given ? given : GetWindowDC(Handle);
  CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, border);
  if (!given) ReleaseDC(Handle, dc);
}

void TzStatusBarWnd::RebuildCache() {
  // EnsureCache may leave CacheBmp null; the rebuild then stops and CacheInvalid keeps its value.
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  const TSkinCacheInfo parentBg = ReadWindowParentBackground(Handle);
  // Drawing with the bar's offset in its parent makes transparent parts of the section show the
  // matching piece of the parent background.
  DrawControlItem(SkinData, parentBg, true, 0, plat::Rect(0, 0, WndSize.cx, WndSize.cy),
                  plat::Point(ParentOffset.x, ParentOffset.y), SkinData->CacheBmp.get(), false);
  if (SendMessageW(Handle, SB_ISSIMPLE, 0, 0) == TRUE) {
    // A simple bar is one panel with index -1 spanning the bar, inset one pixel at the top, right
    // and bottom.
    PaintPanel(-1, plat::Rect(0, 1, WndSize.cx - 1, WndSize.cy - 1));
  } else {
    const int parts = static_cast<int>(SendMessageW(Handle, SB_GETPARTS, 0, 0));
    for (int i = 0; i < parts; ++i) {
      RECT r{};
      SendMessageW(Handle, SB_GETRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
      // Each part is shrunk one pixel on every side: a part (0,0,90,20) becomes (1,1,89,19).
      PaintPanel(i, plat::Rect(r.left + 1, r.top + 1, r.right - 1, r.bottom - 1));
    }
  }
  // Cleared only after the background and all panels are drawn.
  SkinData->CacheInvalid = false;
}

void TzStatusBarWnd::PaintPanel(int index, plat::TRect rect) {
  TxSkinManager* manager = SkinData->SkinManager();
  plat::TBitmap* cache = SkinData->CacheBmp.get();
  if (!cache) return;
  // Simple mode and part count are read again because PaintPanel chooses the mask area, divider
  // and text source from them.
  const bool simple = SendMessageW(Handle, SB_ISSIMPLE, 0, 0) == TRUE;
  const int parts = static_cast<int>(SendMessageW(Handle, SB_GETPARTS, 0, 0));
  if (manager && manager->IsValidSectionIndex(SkinData->SectionIndex)) {
    const int panelMask = manager->MaskIndexOf(SkinData->SectionIndex, SkinData->SkinSection(), "STATUSPANELMASK");
    if (manager->IsValidMaskIndex(panelMask)) {
      // With a panel mask, every panel (or the whole bar when simple) gets the mask and no divider
      // is drawn.
      DrawMaskSlices(cache, simple ? plat::Rect(0, 0, WndSize.cx, WndSize.cy) : rect, true, EmptyCacheInfo,
                     manager->Tables().Masks[static_cast<size_t>(panelMask)], 0, false);
    } else if (!simple && index != parts - 1) {
      const int divider = manager->SectionIndexOf("DIVIDER");
      const int dividerMask = divider >= 0 ? manager->MaskIndexOf(divider, "DIVIDER", "BORDERSMASK") : -1;
      if (manager->IsValidSectionIndex(divider) && manager->IsValidMaskIndex(dividerMask)) {
        // The divider is the mask's state width less 1 wide and the bar height less 2 tall; a zero
        // or negative size skips it.
        const int dw = manager->Tables().Masks[static_cast<size_t>(dividerMask)].StateWidth() - 1;
        const int dh = WndSize.cy - 2;
        if (dw > 0 && dh > 0) {
          const std::unique_ptr<plat::TBitmap> dividerPicture = NewBitmap24(dw, dh);
          // The divider's right edge sits on the panel's inner right edge: rect.Right 89 and dw 4
          // give x 85.
          const int x = rect.Right - dw;
          // The divider bitmap is first filled with the cache pixels under it, so the section item
          // is drawn over the real background before being copied back at y 1.
          BitBlt(dividerPicture->Canvas().Handle(), 0, 0, dw, dh, cache->Canvas().Handle(), x, rect.Top, SRCCOPY);
          DrawSectionItem(divider, "DIVIDER", FillCacheInfo(cache, x, 1), true, 0, plat::Rect(0, 0, dw, dh),
                          plat::Point(0, 0), dividerPicture.get(), manager, -1, -1);
          BitBlt(cache->Canvas().Handle(), x, 1, dw, dh, dividerPicture->Canvas().Handle(), 0, 0, SRCCOPY);
        }
      }
    }
  }
  plat::TRect text = rect;
  // The text box is inset 3 on the left, 1 at the top, 5 on the right and 2 at the bottom of the
  // panel rectangle.
  text.Left += 1 + 2;
  text.Top += 1;
  text.Right -= 1 + 4;
  text.Bottom -= 1 + 1;
  // Only a bar of the form library shows text, so its texts are read from
  // the control: the window's copy of the simple text comes without a size
  // limit.
  std::u16string caption;
  // With no parts no caption is read; a simple bar or one without panels shows SimpleText, and an
  // index outside the panel list leaves the caption empty.
  if (parts != 0 && WrappedStatusBar) {
    plat::TStatusPanels& panels = WrappedStatusBar->Panels();
    if (simple || panels.Count() == 0)
      caption = plat::AnsiToWide(WrappedStatusBar->SimpleText());
    else if (index >= 0 && index < panels.Count())
      caption = plat::AnsiToWide(panels.Items(index)->Text());
  }
  // No text is drawn for a bar not from the form library or an empty caption.
  if (!WrappedStatusBar || caption.empty()) return;
  plat::TCanvas& canvas = cache->Canvas();
  canvas.Font().Assign(&WrappedStatusBar->Font());
  std::u16string shortened;
  // The caption is shortened to the text box width before drawing, so a long text never runs past
  // its panel.
  ShortenTextToWidth(canvas, caption, text.Width(), shortened);
  DrawControlTextAlt(canvas, shortened.c_str(), true, text, DT_VCENTER | DT_SINGLELINE, SkinData, false, 0);
}

}  // namespace skin
