/*
 * Paints push buttons, bitmap buttons, check boxes and radio buttons entirely from the skin while
 * the skin manager is active; otherwise every message goes to the base wrapper. A paint message
 * reaches PaintWindow, which asks whether painting is deferred, rebuilds the whole cache through
 * PrepareCache and copies it to the window in one BitBlt. PrepareCache always runs in the same
 * order: the face from the skin section, then caption, then glyph, then the disabled fade.
 * Messages that change a button's state run the window's own handling with redraw turned off, then
 * send WM_PAINT synchronously, so the system's own drawing never reaches the screen. The shared
 * CheckBoxPaintStyle is written by each check box paint and read by GlyphIndex.
 */
#include "skin/windows/zBtnWnd.h"

#include <algorithm>

#include "platform/controls/Button.h"
#include "platform/gdi/Color.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zFastPixels.h"
#include "skin/engine/zGlow.h"
#include "skin/windows/ButtonWrapperLayout.h"

namespace skin {

// Holds the style of the last check box painted, not of the window at hand, so GlyphIndex called
// outside a paint picks its glyph from whichever check box painted most recently.
uint32_t CheckBoxPaintStyle = 0;

namespace {

// The share of the enabled image a disabled button keeps over its parent.
constexpr double kDisabledImageShare = 0.4;

// Every wrapper's WndProc checks this first; a detached wrapper, or one with no data, no manager
// or an inactive manager, leaves each message to the base procedure untouched.
bool ManagerActive(const TzMainWnd& wrapper) {
  return !wrapper.Detached && wrapper.SkinData && wrapper.SkinData->SkinManager() &&
         wrapper.SkinData->SkinManager()->SkinData().Active;
}

DWORD StyleOf(HWND wnd) { return static_cast<DWORD>(GetWindowLongPtrW(wnd, GWL_STYLE)); }

// Returns the BST_* bits (pushed, focus, checked, indeterminate) that the state methods below
// test.
LRESULT ButtonState(HWND wnd) { return SendMessageW(wnd, BM_GETSTATE, 0, 0); }

// Redraw off around the window's own handling, so that it paints nothing
// of itself; the wrapper paints afterwards.
template <class F>
void WithoutRedraw(HWND wnd, F&& handle) {
  // Redraw is turned back on only after the handler returns, and turning it on does not paint
  // anything; each caller follows with its own synchronous WM_PAINT.
  SendMessageW(wnd, WM_SETREDRAW, FALSE, 0);
  handle();
  SendMessageW(wnd, WM_SETREDRAW, TRUE, 0);
}

// Both the cursor position and the window rectangle are in screen coordinates, and the rectangle
// includes the frame; PtInRect leaves out the right and bottom edges.
bool CursorInside(HWND wnd) {
  POINT cursor{};
  RECT r{};
  GetCursorPos(&cursor);
  GetWindowRect(wnd, &r);
  return PtInRect(&r, cursor) != FALSE;
}

// Runs after every mouse move. It claims the hot window while the cursor is inside, but clears it
// only when this window is the one named hot, so another window's hot state survives. Nothing
// happens at design time, for disabled windows or when there is no default manager.
void ReleaseHotWindowIfOutside(HWND wnd) {
  TxSkinManager* manager = DefaultManager();
  if (!manager || (manager->ComponentState() & plat::csDesigning) || !IsWindowEnabled(wnd)) return;
  if (CursorInside(wnd)) {
    if (manager->HotWindow() != wnd) manager->SetHotWindow(wnd);
  } else if (manager->HotWindow() == wnd) {
    manager->SetHotWindow(nullptr);
  }
}

// Returns false when there is no default manager, so without one no button is ever hot.
bool IsHotWindow(HWND wnd) {
  TxSkinManager* manager = DefaultManager();
  return manager && manager->HotWindow() == wnd;
}

// The font a button caption is drawn in: the owner control's, else the
// window's own (the system font when it has none).
void TakeWindowFont(plat::TCanvas& canvas, plat::TControl* owner, HWND wnd) {
  // An owner control's font takes priority even over a font the window has been given with
  // WM_SETFONT.
  if (owner) {
    canvas.Font().Assign(&owner->Font());
    return;
  }
  // WM_GETFONT yields null for a window that uses the system font, hence the stock SYSTEM_FONT
  // fallback.
  auto font = reinterpret_cast<HFONT>(SendMessageW(wnd, WM_GETFONT, 0, 0));
  canvas.Font().SetHandle(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
}

// Copies the cache to dc at (0, 0).
void CopyCacheTo(const TxCommonData& data, HDC dc, SIZE size) {
  // Does nothing without a cache or a DC; copies only size, from the cache's origin to the
  // window's origin.
  if (!data.CacheBmp || !dc) return;
  BitBlt(dc, 0, 0, size.cx, size.cy, data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
}

// The paint DC of a WM_PAINT / WM_PRINT: the given one, else the window's.
class PaintDC {
 public:
  // WM_PRINT passes an HDC in wParam. The synchronous WM_PAINT sent by the wrappers passes 0, so
  // it gets the window DC, which is released on scope exit only because it was obtained here.
  PaintDC(HWND wnd, WPARAM given) : wnd_(wnd), dc_(given ? reinterpret_cast<HDC>(given) : GetDC(wnd)), owned_(!given) {}
  ~PaintDC() {
    if (owned_ && dc_) ReleaseDC(wnd_, dc_);
  }
  PaintDC(const PaintDC&) = delete;
  PaintDC& operator=(const PaintDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  bool owned_;
};

}  // namespace

// An enabled window is returned from unchanged. Otherwise the cache is blended toward the parent's
// background, keeping 0.4 of the enabled image.
void FadeDisabledCache(TzMainWnd& wrapper) {
  TxCommonData* data = wrapper.SkinData;
  if (!data || !data->CacheBmp || IsWindowEnabled(wrapper.Handle)) return;
  const TSkinCacheInfo bg = ReadWindowParentBackground(wrapper.Handle);
  const TzFast24 cache = TzFast24::Of(*data->CacheBmp);
  if (bg.Ready && bg.Bmp) {
    // Example: parent background origin (0, 0), parent offset (20, 20) and a 120 x 32 window give
    // the source rectangle (20, 20, 139, 51), because the right and bottom edges are inclusive.
    const int x = bg.X + wrapper.ParentOffset.x, y = bg.Y + wrapper.ParentOffset.y;
    const plat::TRect source(x, y, x + wrapper.WndSize.cx - 1, y + wrapper.WndSize.cy - 1);
    MixBitmapRectKeyed(cache, 0, 0, TzFast24::Of(*bg.Bmp), source, kDisabledImageShare, kNoKeyColor);
  } else {
    // When no background bitmap is ready, the background's fill colour is mixed over the whole
    // cache instead.
    MixColorIntoBitmap(cache, plat::ColorToRGB(bg.FillColor), kSkinKeyColor, kDisabledImageShare);
  }
}

// --- Push buttons ---

bool TzBtnWnd::IsPushed() const { return (ButtonState(Handle) & BST_PUSHED) != 0; }

bool TzBtnWnd::Multiline() const { return (StyleOf(Handle) & BS_MULTILINE) != 0; }

// Returns 2, 1 or 0. Being pushed is checked before being enabled, and a pushed button also clears
// the glow effects as a side effect of asking. Any other disabled button is 0, even a default push
// button.
int TzBtnWnd::CurrentState() {
  if (IsPushed()) {
    ClearGlowEffects();
    return 2;
  }
  if (!IsWindowEnabled(Handle)) return 0;
  if (GetFocus() == Handle || IsHotWindow(Handle)) return 1;
  const DWORD style = StyleOf(Handle);
  // When there is an owner control, only the BS_TYPEMASK nibble equal to BS_DEFPUSHBUTTON (1)
  // counts. A raw window tests the low bit alone: BS_DEFPUSHBUTTON gives 1 and BS_PUSHBUTTON (0)
  // gives 0.
  if (SkinData && SkinData->OwnerControl) return (style & 0xF) == BS_DEFPUSHBUTTON ? 1 : 0;
  return (style & 1) != 0 ? 1 : 0;
}

plat::TCanvas& TzBtnWnd::CacheCanvas() {
  // Creates the cache on first use, so every painting step can take the canvas in any order.
  SkinData->EnsureCache();
  return SkinData->CacheBmp->Canvas();
}

void TzBtnWnd::SelectCaptionFont() { TakeWindowFont(CacheCanvas(), SkinData->OwnerControl, Handle); }

// Returns 0 for an empty caption. Example: a 120-pixel window with a 16-pixel glyph leaves 120 - 2
// - 18 = 100.
int TzBtnWnd::MaxCaptionWidth() {
  if (Caption.empty()) return 0;
  int width = WndSize.cx - 2;
  if (const SIZE glyph = GlyphSize(); glyph.cx > 0) width -= glyph.cx + 2;
  return width;
}

// Measures with whatever font the cache canvas holds at the time; DrawCaption selects the caption
// font before it calls CaptionRect. Without DT_WORDBREAK a single line can come back wider than
// MaxCaptionWidth.
SIZE TzBtnWnd::MeasureCaption() {
  plat::TRect r(0, 0, MaxCaptionWidth(), 0);
  UINT flags = DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_CENTER;
  if (Multiline()) flags |= DT_WORDBREAK;
  plat::TCanvas& canvas = CacheCanvas();
  // DrawTextStr works on the raw DC, so the canvas font must be selected into it first or the
  // measurement would use the DC's previous font.
  canvas.SelectFontIntoDc();
  DrawTextStr(canvas.Handle(), Caption, r, flags);
  return SIZE{r.Width(), r.Height()};
}

plat::TRect TzBtnWnd::CaptionRect() {
  const SIZE text = MeasureCaption();
  // The pushed flag lets ButtonCaptionRect move the pushed caption.
  return ButtonCaptionRect(WndSize.cx, WndSize.cy, text.cx, text.cy, IsPushed());
}

void TzBtnWnd::DrawCaptionText(const plat::TRect& r, UINT flags) {
  plat::TCanvas& canvas = CacheCanvas();
  // A clear brush leaves the face visible behind the glyphs of the text.
  canvas.Brush().SetStyle(plat::bsClear);
  DrawControlTextAlt(canvas, Caption.c_str(), true, r, flags, SkinData, CurrentState() != 0, 0);
}

// The canvas font is saved and restored around the caption, so later steps and the next paint see
// the font the canvas had before.
void TzBtnWnd::DrawCaption() {
  plat::TCanvas& canvas = CacheCanvas();
  plat::TFont previous;
  previous.Assign(&canvas.Font());
  SelectCaptionFont();
  plat::TRect r = CaptionRect();
  UINT flags = DT_CENTER | DT_EXPANDTABS;
  if (Multiline()) flags |= DT_WORDBREAK;
  DrawCaptionText(r, flags);
  const TxGeneralData* section = SkinData->SectionData();
  // The focus rectangle needs all of these: an enabled window, the BST_FOCUS bit, a non-empty
  // caption and a section with ShowFocus. It is drawn one pixel outside the caption rectangle on
  // each side.
  if (IsWindowEnabled(Handle) && (ButtonState(Handle) & BST_FOCUS) && !Caption.empty() && section &&
      section->ShowFocus) {
    r = plat::TRect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    DrawDottedFocusRect(canvas, r);
  }
  canvas.Font().Assign(&previous);
}

// The order matters. The face is drawn first; caption and glyph go on top of it; the fade comes
// last so it dims them too. CacheInvalid is cleared only after all of this.
void TzBtnWnd::PrepareCache() {
  UpdateWndGeometry(*this);
  const TSkinCacheInfo bg = ReadWindowParentBackground(Handle);
  SkinData->EnsureCache();
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  const int state = CurrentState();
  // The face is drawn for the same state the caption later uses, with the parent offset so the
  // section's background lines up with the parent's.
  DrawControlItem(SkinData, bg, true, state, plat::TRect(0, 0, WndSize.cx, WndSize.cy),
                  plat::TPoint{ParentOffset.x, ParentOffset.y}, SkinData->CacheBmp.get(), true);
  PaintMaskCorners(SkinData, state, *this);
  DrawCaption();
  DrawGlyph();
  FadeDisabledCache(*this);
  SkinData->CacheInvalid = false;
}

void TzBtnWnd::PaintWindow(plat::TMessage& message) {
  UpdateWndGeometry(*this);
  PAINTSTRUCT ps{};
  // BeginPaint and EndPaint always run, so the update region is validated even when painting is
  // deferred; a deferred paint draws nothing until SMC_RESUMEDEFERREDPAINT redraws the window.
  BeginPaint(Handle, &ps);
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    PaintDC dc(Handle, message.WParam);
    // The cache is marked stale and rebuilt on every paint that is not deferred.
    SkinData->CacheInvalid = true;
    PrepareCache();
    CopyCacheTo(*SkinData, dc.get(), WndSize);
  }
  EndPaint(Handle, &ps);
}

void TzBtnWnd::WndProc(plat::TMessage& message) {
  if (!ManagerActive(*this)) {
    TzMainWnd::WndProc(message);
    return;
  }
  // Sends WM_PAINT rather than posting it, so the new image is on screen before the handling
  // message returns.
  auto repaint = [this] {
    SkinData->CacheInvalid = true;
    SendMessageW(Handle, WM_PAINT, 0, 0);
  };
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_RESUMEDEFERREDPAINT:
          // Only a wrapper that actually deferred responds. If IsPaintDeferred still answers yes,
          // nothing is redrawn; otherwise the window, its children and its frame are redrawn at
          // once.
          if (!SkinData->PaintDeferred) break;
          SkinData->PaintDeferred = false;
          SkinData->PaintDeferred = SkinData->IsPaintDeferred();
          if (!SkinData->PaintDeferred)
            RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_FRAME);
          return;
        case SMC_HOTENTER:
          // A hot entry while the cursor is outside the window is ignored entirely.
          if (!CursorInside(Handle)) return;
          // Acts only on the first entry, and only while the manager names this window hot: it
          // repaints in the hot state and only then starts the glow.
          if (!SkinData->Hovered && IsHotWindow(Handle)) {
            SkinData->Hovered = true;
            SkinData->PaintDeferred = false;
            repaint();
            SkinData->ShowGlow(true, Handle);
          }
          break;
        case SMC_HOTLEAVE:
          if (SkinData->Hovered) {
            ClearGlowEffects();
            SkinData->Hovered = false;
            SkinData->PaintDeferred = false;
            SkinData->CacheInvalid = true;
            // The manager still names this window hot while it tells it
            // so: the paint waits until it has let go.
            InvalidateRect(Handle, nullptr, FALSE);
          }
          break;
        default:
          break;
      }
      break;
    case WM_MOVE:
      // A move repaints only a section with transparency, or with hot transparency while hot;
      // PrepareCache then reads the parent's background at the new offset.
      if (const TxGeneralData* section = SkinData->SectionData();
          section && (section->Transparency > 0 || (section->HotTransparency > 0 && SkinData->IsHot())))
        repaint();
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // For a disabled window, focus changes fall through to the base procedure with no repaint.
      if (!IsWindowEnabled(Handle)) break;
      WithoutRedraw(Handle, [&] { TzMainWnd::WndProc(message); });
      // The base handling runs first, so Focused and the repaint reflect the focus change already
      // made.
      SkinData->Focused = message.Msg == WM_SETFOCUS;
      repaint();
      return;
    case WM_ENABLE:
    case WM_SETTEXT:
    case BM_SETSTATE:
      // An invisible window takes these messages through the base procedure unchanged. A visible
      // one goes through the repaint; BM_SETSTATE is passed to the previous procedure by CallPrev
      // instead of the base WndProc.
      if (!IsWindowVisible(Handle)) break;
      WithoutRedraw(Handle, [&] {
        if (message.Msg == BM_SETSTATE)
          CallPrev(message);
        else
          TzMainWnd::WndProc(message);
      });
      repaint();
      return;
    case WM_PAINT:
      // The skin's colours are applied once, before the first skinned WM_PAINT.
      if (!ColorsApplied) ApplySkinColors();
      PaintWindow(message);
      return;
    case WM_PRINT:
      PaintWindow(message);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
    case WM_UPDATEUISTATE:
      // Answering 1 and returning keeps background erasing, the frame and UI-state redraws away
      // from the window's own procedure.
      message.Result = 1;
      return;
    default:
      break;
  }
  TzMainWnd::WndProc(message);
  // After every mouse move the hot window is re-checked against the cursor; this is how a button
  // becomes hot and stops being hot.
  if (message.Msg == WM_MOUSEMOVE && !Detached) ReleaseHotWindowIfOutside(Handle);
}

// --- Bit buttons ---

plat::TBitBtn* TzBitBtnWnd::BitBtn() const {
  // Null when there is no owner control or it is not a platform bit button; every caller then
  // takes the raw-window path.
  return SkinData ? dynamic_cast<plat::TBitBtn*>(SkinData->OwnerControl) : nullptr;
}

namespace {

// A value-for-value cast, so the two enumerations must list glyph places in the same order.
GlyphPlace PlaceOf(plat::TButtonLayout layout) { return static_cast<GlyphPlace>(layout); }

bool HasGlyph(plat::TBitBtn* button) { return button && !button->Glyph().Empty(); }

}  // namespace

// A platform glyph is a strip of NumGlyphs cells side by side; a count below 1 is treated as 1.
// Example: a 64 x 16 strip with 4 glyphs gives 16 x 16. A raw window reports its BM_GETIMAGE
// bitmap, or 0 x 0 when it has none or GetObjectW fails.
SIZE TzBitBtnWnd::GlyphSize() {
  if (plat::TBitBtn* button = BitBtn()) {
    if (!HasGlyph(button)) return SIZE{0, 0};
    const int count = std::max(button->NumGlyphs(), 1);
    return SIZE{button->Glyph().Width() / count, button->Glyph().Height()};
  }
  auto image = reinterpret_cast<HBITMAP>(SendMessageW(Handle, BM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  if (image && GetObjectW(image, sizeof(info), &info)) return SIZE{info.bmWidth, info.bmHeight};
  return SIZE{0, 0};
}

int TzBitBtnWnd::MaxCaptionWidth() {
  plat::TBitBtn* button = BitBtn();
  if (!button) return TzBtnWnd::MaxCaptionWidth();
  const SIZE glyph = GlyphSize();
  // A negative margin is passed on as 0.
  return BitBtnMaxCaptionWidth(PlaceOf(button->Layout()), WndSize.cx, std::max(button->Margin(), 0),
                               button->Spacing(), glyph.cx, glyph.cy, !Caption.empty());
}

plat::TRect TzBitBtnWnd::CaptionRect() {
  plat::TBitBtn* button = BitBtn();
  const SIZE glyph = GlyphSize();
  if (!button) {
    plat::TRect r = TzBtnWnd::CaptionRect();
    if (glyph.cx > 0) {
      // Example: a 16-pixel raw bitmap moves the caption right by 16 / 2 + 1 = 9 pixels.
      const int shift = glyph.cx / 2 + 1;
      r = plat::TRect(r.Left + shift, r.Top, r.Right + shift, r.Bottom);
    }
    return r;
  }
  const SIZE text = MeasureCaption();
  plat::TPoint glyphPos{0, 0};
  plat::TRect textBounds;
  CalcGlyphCaptionLayout(plat::TRect(0, 0, WndSize.cx, WndSize.cy), plat::TPoint{glyph.cx, glyph.cy},
                         plat::TPoint{text.cx, text.cy}, PlaceOf(button->Layout()), CaptionAlignment::Center,
                         button->Margin(), button->Spacing(), glyphPos, textBounds, 0);
  // A pushed caption moves one pixel right and one pixel down.
  if (IsPushed()) textBounds = plat::TRect(textBounds.Left + 1, textBounds.Top + 1, textBounds.Right + 1, textBounds.Bottom + 1);
  return textBounds;
}

plat::TRect TzBitBtnWnd::GlyphRect() {
  const SIZE glyph = GlyphSize();
  const SIZE text = MeasureCaption();
  const bool pushed = IsPushed();
  plat::TBitBtn* button = BitBtn();
  if (!button) {
    if (glyph.cx <= 0) return plat::TRect();
    const plat::TRect caption = CaptionRect();
    // The raw glyph ends two pixels left of the caption and is centred vertically, one pixel lower
    // when pushed. Example: a 12-pixel glyph in a 40-pixel window gives y = 14.
    const int x = caption.Left - 2 - glyph.cx;
    const int y = (WndSize.cy - glyph.cy) / 2 + (pushed ? 1 : 0);
    return plat::TRect(x, y, x + glyph.cx, y + glyph.cy);
  }
  // An empty caption counts as width 0, so the glyph origin is computed as if there were no text.
  const int tw = Caption.empty() ? 0 : text.cx;
  const plat::TPoint p = BitBtnGlyphOrigin(PlaceOf(button->Layout()), WndSize.cx, WndSize.cy, glyph.cx, glyph.cy, tw,
                                           text.cy, button->Spacing(), pushed);
  return plat::TRect(p.X, p.Y, p.X + glyph.cx, p.Y + glyph.cy);
}

void TzBitBtnWnd::DrawGlyph() {
  plat::TBitBtn* button = BitBtn();
  // Only a platform bit button's glyph is drawn. A raw window's BM_GETIMAGE bitmap shapes the
  // layout but is not painted here.
  if (!HasGlyph(button)) return;
  const SIZE glyph = GlyphSize();
  if (glyph.cx <= 0 || glyph.cy <= 0) return;
  int number = 0;
  // A pushed, enabled button uses cell min(NumGlyphs, 4) - 1; every other state uses cell 0.
  // Example: 3 glyphs give cell 2, and 1 glyph gives cell 0.
  if (IsWindowEnabled(Handle) && CurrentState() == 2) number = std::min(button->NumGlyphs(), 4) - 1;
  plat::TBitmap picture;
  picture.Assign(&button->Glyph());
  // The copy is converted to 24 bits because both pixel views are 24-bit.
  picture.SetPixelFormat(plat::pf24bit);
  const TzFast24 source = TzFast24::Of(picture);
  const TzFast24 cache = TzFast24::Of(*SkinData->CacheBmp);
  if (!source.FirstRow || !cache.FirstRow) return;
  const plat::TRect at = GlyphRect();
  // The right and bottom edges are inclusive. Example: 16-pixel cells with number 2 give (32, 0,
  // 47, 15).
  const plat::TRect cell(number * glyph.cx, 0, number * glyph.cx + glyph.cx - 1, glyph.cy - 1);
  const MaskPixels cachePixels = MaskPixels::Of(cache);
  MaskBackdrop backdrop{&cachePixels, 0, 0, 0, true};
  // The pixel at (0, 0) of the whole strip is the transparent colour, so pixels of that colour
  // leave the face showing.
  CopyRectTransColor(cachePixels, MaskPixels::Of(source), at.Left, at.Top, cell, source.ReadPixel(0, 0), backdrop,
                     false);
}

// --- Check boxes and radio buttons ---

int TzCheckBoxWnd::CheckState() const {
  const LRESULT state = ButtonState(Handle);
  // Indeterminate is tested first, so a state with both bits set counts as 2.
  if (state & BST_INDETERMINATE) return 2;
  return (state & BST_CHECKED) ? 1 : 0;
}

int TzCheckBoxWnd::GlyphState() const {
  const LRESULT state = ButtonState(Handle);
  if (state & BST_PUSHED) return 2;
  // Pushed outranks focus. Focus counts either through BST_FOCUS or through GetFocus, and hot
  // counts the same as focused.
  if ((state & BST_FOCUS) || GetFocus() == Handle || IsHotWindow(Handle)) return 1;
  return 0;
}

int TzCheckBoxWnd::GlyphIndex(int checkState) const {
  const TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!manager) return -1;
  // The mask name comes from the shared CheckBoxPaintStyle together with checkState.
  const int index = manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO",
                                         CheckGlyphName(CheckBoxPaintStyle, checkState));
  return manager->IsValidMaskIndex(index) ? index : -1;
}

// Falls back to 16 x 16 when the index is invalid. A mask image is split into 3 columns by 2 rows;
// otherwise the rectangle is divided by ImageCount, at least 1, and by MaskType + 1. Example: a 48
// x 32 image gives 16 x 16, and in a 30-pixel window y = 7. BS_LEFTTEXT places the glyph against
// the right edge.
plat::TRect TzCheckBoxWnd::GlyphRect(int maskIndex) const {
  int gw = 16, gh = 16;
  const TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (manager && manager->IsValidMaskIndex(maskIndex)) {
    const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(maskIndex)];
    if (mask.Image) {
      gw = mask.Image->width / 3;
      gh = mask.Image->height / 2;
    } else {
      gw = mask.R.Width() / std::max<int>(mask.ImageCount, 1);
      gh = mask.R.Height() / (mask.MaskType + 1);
    }
  }
  const int y = (WndSize.cy - gh) / 2;
  const int x = (StyleOf(Handle) & BS_LEFTTEXT) ? WndSize.cx - gw : 0;
  return plat::TRect(x, y, x + gw, y + gh);
}

void TzCheckBoxWnd::DrawCheckCaption() {
  if (Caption.empty()) return;
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  // The checked glyph's width reserves the column for every check state. Example: a 120-pixel
  // window with a 16-pixel glyph leaves 102 pixels.
  const plat::TRect glyph = GlyphRect(GlyphIndex(1));
  const int available = WndSize.cx - glyph.Width() - 2;
  // With no owner control, the window font set by PrepareCache stays in use.
  if (SkinData->OwnerControl) canvas.Font().Assign(&SkinData->OwnerControl->Font());
  const DWORD style = StyleOf(Handle);
  const bool multiline = (style & BS_MULTILINE) != 0;
  plat::TRect measured(0, 0, available, 0);
  canvas.SelectFontIntoDc();
  DrawTextStr(canvas.Handle(), Caption, measured,
              DT_CALCRECT | (multiline ? DT_WORDBREAK : DT_SINGLELINE));
  // The text is centred vertically, and top never goes below 0 even when the text is taller than
  // the window.
  const int top = std::max(static_cast<int>(WndSize.cy - measured.Height()) / 2, 0);
  const int bottom = WndSize.cy - top;
  plat::TRect r;
  if (style & BS_LEFTTEXT) {
    r = plat::TRect(2, top, 2 + available, bottom);
  } else {
    // Example: 120 - 102 + 2 = 20 places the text four pixels past a 16-pixel glyph, one pixel
    // closer when multiline. Text to the right of the glyph is drawn one pixel higher.
    const int left = WndSize.cx - available + 2 - (multiline ? 1 : 0);
    r = plat::TRect(left, top - 1, left + available, bottom - 1);
  }
  canvas.Brush().SetStyle(plat::bsClear);
  DrawControlTextAlt(canvas, Caption.c_str(), true, r, multiline ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE,
                     SkinData, SkinData->IsHot(), 0);
  if (ButtonState(Handle) & BST_FOCUS) {
    // The focus rectangle hugs the measured text, no wider than the text rectangle, and is centred
    // when the caption wraps.
    const int width = std::min(measured.Width(), r.Width());
    const int left = multiline ? r.Left + (r.Width() - width) / 2 : r.Left;
    DrawDottedFocusRect(canvas, plat::TRect(left - 1, r.Top + (r.Height() - measured.Height()) / 2 - 1,
                                            left + width + 1,
                                            r.Top + (r.Height() - measured.Height()) / 2 + measured.Height() + 1));
  }
}

void TzCheckBoxWnd::PrepareCache() {
  SkinData->EnsureCache();
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  // The window's own font is set first; DrawCheckCaption replaces it with the owner control's font
  // when there is one.
  TakeWindowFont(canvas, nullptr, Handle);
  const TSkinCacheInfo bg = ReadWindowParentBackground(Handle);
  // The face uses state 1 only while hot, unlike the glyph, which also follows focus and pushing.
  DrawControlItem(SkinData, bg, true, SkinData->IsHot() ? 1 : 0, plat::TRect(0, 0, WndSize.cx, WndSize.cy),
                  plat::TPoint{ParentOffset.x, ParentOffset.y}, SkinData->CacheBmp.get(), true);
  DrawCheckCaption();
  const int index = GlyphIndex(CheckState());
  // With no glyph mask, or an empty window, the face and caption are drawn with no glyph.
  if (index >= 0 && WndSize.cx > 0 && WndSize.cy > 0) {
    const TxMaskData& mask = SkinData->SkinManager()->Tables().Masks[static_cast<size_t>(index)];
    plat::TBitmap* cache = SkinData->CacheBmp.get();
    DrawMaskGlyph(cache, GlyphRect(index).TopLeft(), GlyphState(), 1, mask, FillCacheInfo(cache, 0, 0));
  }
  FadeDisabledCache(*this);
  SkinData->CacheInvalid = false;
}

void TzCheckBoxWnd::PaintWindow(plat::TMessage& message) {
  UpdateWndGeometry(*this);
  PAINTSTRUCT ps{};
  BeginPaint(Handle, &ps);
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    // Set before PrepareCache so that GlyphIndex picks the mask for this window's style.
    CheckBoxPaintStyle = StyleOf(Handle);
    UpdateWndGeometry(*this);
    // The parent is asked for the offset background before PrepareCache reads it.
    if (ParentWnd) SendSkinCmdToWnd(ParentWnd, SMC_GETOFFSETBG, 0);
    // An invisible window is drawn only when a DC came in wParam.
    if (IsWindowVisible(Handle) || message.WParam) {
      PaintDC dc(Handle, message.WParam);
      PrepareCache();
      CopyCacheTo(*SkinData, dc.get(), WndSize);
    }
  }
  EndPaint(Handle, &ps);
}

void TzCheckBoxWnd::WndProc(plat::TMessage& message) {
  if (!ManagerActive(*this)) {
    TzMainWnd::WndProc(message);
    return;
  }
  auto paint = [this] { SendMessageW(Handle, WM_PAINT, 0, 0); };
  switch (message.Msg) {
    case SM_SKINCMD:
      // A hot entry repaints at once; a hot leave only invalidates. Both then fall through to the
      // base procedure.
      if (const int code = SkinCmdCode(message.WParam); code == SMC_HOTENTER || code == SMC_HOTLEAVE) {
        SkinData->PaintDeferred = false;
        // On leaving, the manager still names this window hot: the paint
        // waits until it has let go.
        if (code == SMC_HOTENTER)
          paint();
        else
          InvalidateRect(Handle, nullptr, FALSE);
      }
      break;
    case WM_ENABLE:
    case BM_SETCHECK:
    case BM_SETSTATE:
    case WM_SETTEXT:  // the system paints a button's new text at once
      if (!IsWindowVisible(Handle)) break;
      // There is no CacheInvalid to set here: PrepareCache rebuilds the check box cache on every
      // paint.
      WithoutRedraw(Handle, [&] { TzMainWnd::WndProc(message); });
      paint();
      return;
    case WM_PAINT:
      PaintWindow(message);
      return;
    case WM_ERASEBKGND:
    case WM_NCPAINT:
      message.Result = 1;
      return;
    default:
      break;
  }
  TzMainWnd::WndProc(message);
  // Detached is checked again after the base handling; a detached wrapper repaints nothing more.
  if (Detached) return;
  switch (message.Msg) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      paint();
      break;
    case WM_KEYDOWN:
      // A space key press sets the pushed state in the button's own handling, so the repaint shows
      // the pushed glyph column.
      if (message.WParam == VK_SPACE) paint();
      break;
    case WM_NCHITTEST:
      // Claiming the hot window on hit testing is what makes an enabled check box hot.
      if (IsWindowEnabled(Handle)) ClaimHotWindow(Handle);
      break;
    default:
      break;
  }
}

}  // namespace skin
