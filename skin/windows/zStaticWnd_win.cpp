/*
 * Paints static windows (texts, icons, link texts) and the size grip from the skin. For a static,
 * the painting happens on WM_ERASEBKGND. PaintWindow sizes the cache, asks for a rebuild with
 * SMC_REBUILDCACHE, lets the virtual PaintContent draw over the result, and copies the cache to
 * the DC; WM_PAINT then does no drawing of its own. The icon and link wrappers override only
 * PaintContent. The size grip builds a fresh bitmap on each WM_PAINT from the parent's background
 * and the GRIPIMAGE mask, and answers every hit test as the bottom-right corner. Each wrapper
 * falls back to plain handling unless ManagerActive holds.
 */
#include "skin/windows/zStaticWnd.h"

#include <algorithm>

#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/windows/ButtonWrapperLayout.h"

namespace skin {

namespace {

// The size of the metrics record without its last field, which every
// system version answers.
constexpr UINT kMessageMetricsSize = 500;

// True only for an attached wrapper with skin data whose manager exists and has an active skin.
bool ManagerActive(const TzMainWnd& wrapper) {
  return !wrapper.Detached && wrapper.SkinData && wrapper.SkinData->SkinManager() &&
         wrapper.SkinData->SkinManager()->SkinData().Active;
}

// Deletes the font when it goes out of scope; a null handle is skipped.
struct FontHandle {
  HFONT font;
  ~FontHandle() {
    if (font) DeleteObject(font);
  }
};

}  // namespace

// cbSize and the size argument agree, and the static_assert keeps the record at least that large.
// A failed query returns null and no font is made.
HFONT CreateMessageFont() {
  NONCLIENTMETRICSW metrics{};
  static_assert(sizeof(metrics) >= kMessageMetricsSize);
  metrics.cbSize = kMessageMetricsSize;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, kMessageMetricsSize, &metrics, 0)) return nullptr;
  return CreateFontIndirectW(&metrics.lfMessageFont);
}

// --- Static texts ---

bool TzStaticWnd::KeepsOwnLook() const {
  // Styles are read on each call, so a style change switches between skinned and own painting at
  // the next message.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(Handle, GWL_EXSTYLE));
  return (style & WS_TABSTOP) || (exStyle & WS_EX_STATICEDGE);
}

void TzStaticWnd::PaintText(const std::u16string& text) {
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  // A clear brush draws the text without a box over the cached background.
  canvas.Brush().SetStyle(plat::bsClear);
  // The canvas takes the font's description; the handle is ours to free.
  const FontHandle font{CreateMessageFont()};
  // Without a font the canvas keeps whatever font it had.
  if (font.font) canvas.Font().SetHandle(font.font);
  // The text wraps at word breaks and expands tabs, in a rectangle 4 pixels wider than the window,
  // without clipping.
  DrawControlTextAlt(canvas, text.c_str(), true, plat::TRect(0, 0, WndSize.cx + 4, WndSize.cy),
                     DT_WORDBREAK | DT_EXPANDTABS | DT_NOCLIP, SkinData, false, 0);
}

void TzStaticWnd::PaintContent() { PaintText(Caption); }

void TzStaticWnd::PaintWindow(HDC given) {
  UpdateWndGeometry(*this);
  HDC dc = given ? given : GetDC(Handle);
  // Without a DC nothing is painted and the cache is left as it was.
  if (!dc) return;
  // The DC's state is restored before the copy, whatever was selected into it in between.
  const int saved = SaveDC(dc);
  SkinData->CacheInvalid = true;
  SkinData->EnsureCache();
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  // The rebuild is requested as a skin command sent to the window, so it runs through the window
  // procedure before PaintContent draws over it.
  SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
  PaintContent();
  RestoreDC(dc, saved);
  BitBlt(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
  if (!given) ReleaseDC(Handle, dc);
}

void TzStaticWnd::WndProc(plat::TMessage& message) {
  // A kept look or an inactive manager gives every message to the own procedure, except the
  // destroy messages, which the base still needs.
  if (!ManagerActive(*this) || KeepsOwnLook()) {
    // Only the wrapper's own book-keeping on destruction; the window paints
    // itself.
    if (message.Msg == WM_DESTROY || message.Msg == WM_NCDESTROY)
      TzMainWnd::WndProc(message);
    else
      CallPrev(message);
    return;
  }
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // An invisible window's erase falls through to the base procedure.
      if (!IsWindowVisible(Handle)) break;
      PaintWindow(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_PAINT: {
      // The content was already drawn on erase, so WM_PAINT does not reach the own or base
      // procedure.
      PaintNothing(Handle);
      return;
    }
    case WM_SETTEXT:
      // The own procedure stores the text first; Caption is then read back and an erase redraw
      // repaints with it.
      CallPrev(message);
      Caption = GetWndText(Handle);
      SkinData->CacheInvalid = true;
      RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
      return;
    case WM_MOVE:
      // The cache is invalidated before the move, and the redraw is done at once rather than left
      // for later.
      SkinData->CacheInvalid = true;
      CallPrev(message);
      RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
      break;
    case WM_NCPAINT:
      CallPrev(message);
      break;
    default:
      break;
  }
  TzMainWnd::WndProc(message);
}

void TzIconWnd::PaintContent() {
  // With no icon set, the cache keeps only the rebuilt background.
  auto icon = reinterpret_cast<HICON>(SendMessageW(Handle, STM_GETICON, 0, 0));
  // Width and height of 0 without DI_DEFAULTSIZE draw the icon at its own size at the top-left.
  if (icon) DrawIconEx(SkinData->CacheBmp->Canvas().Handle(), 0, 0, icon, 0, 0, 0, nullptr, DI_NORMAL);
}

// Only the drawn text loses its tags; Caption keeps them.
void TzLinkWnd::PaintContent() { PaintText(StripLinkTags(Caption)); }

// --- Size grips ---

void TzSizerWnd::PaintGrip() {
  UpdateWndGeometry(*this);
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint validate the update region; the drawing itself goes through GetDC.
  BeginPaint(Handle, &ps);
  const int cx = WndSize.cx, cy = WndSize.cy;
  // A fresh 24-bit bitmap is built on every paint; the grip keeps no cache.
  plat::TBitmap picture;
  picture.SetPixelFormat(plat::pf24bit);
  picture.SetSize(cx, cy);
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  const int grip =
      manager ? manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", "GRIPIMAGE") : -1;
  // Without a grip mask or with a zero size, the bitmap is copied out without background or grip.
  if (manager && manager->IsValidMaskIndex(grip) && cx > 0 && cy > 0) {
    TSkinBgInfo info;
    info.DrawRequested = true;
    info.TargetDC = picture.Canvas().Handle();
    info.Rect = plat::TRect(0, 0, cx, cy);
    info.OffsetX = ParentOffset.x;
    info.OffsetY = ParentOffset.y;
    // The request covers the whole grip, offset by its place in the parent.
    AskWindowBackground(info, ParentWnd, true);
    if (info.Kind == kBgColor) {
      picture.Canvas().Brush().SetStyle(plat::bsSolid);
      picture.Canvas().Brush().SetColor(info.Color);
      picture.Canvas().FillRect(plat::TRect(0, 0, cx, cy));
    } else if (info.Kind == kBgBitmap && info.Bitmap) {
      BitBlt(picture.Canvas().Handle(), 0, 0, cx, cy, info.Bitmap->Canvas().Handle(),
             info.OffsetX + ParentOffset.x, info.OffsetY + ParentOffset.y, SRCCOPY);
    }
    const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(grip)];
    // The grip sits at the bottom-right, clamped at 0: a 24×20 window with a 12×12 grip draws it
    // at (12, 8).
    const plat::TPoint at{std::max(cx - mask.StateWidth(), 0), std::max(cy - mask.StateHeight(), 0)};
    DrawMaskGlyph(&picture, at, 0, 1, mask, FillCacheInfo(&picture, 0, 0));
  }
  if (HDC dc = GetDC(Handle)) {
    BitBlt(dc, 0, 0, cx, cy, picture.Canvas().Handle(), 0, 0, SRCCOPY);
    ReleaseDC(Handle, dc);
  }
  EndPaint(Handle, &ps);
}

void TzSizerWnd::WndProc(plat::TMessage& message) {
  if (!ManagerActive(*this)) {
    TzMainWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case WM_PAINT:
      PaintGrip();
      return;
    case WM_ERASEBKGND:
      message.Result = 1;
      return;
    case WM_NCPAINT:
      // Non-client painting is dropped entirely.
      return;
    default:
      break;
  }
  TzMainWnd::WndProc(message);
  if (message.Msg == WM_NCHITTEST) {
    // Whatever the base answered, the whole window hit-tests as the bottom-right corner, so a drag
    // anywhere sizes from there.
    message.Result = HTBOTTOMRIGHT;
    TxSkinManager* manager = DefaultManager();
    // An enabled grip also clears the manager's hot window.
    if (manager && IsWindowEnabled(Handle)) manager->SetHotWindow(nullptr);
  }
}

}  // namespace skin
