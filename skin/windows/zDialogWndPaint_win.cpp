// The dialog wrapper's painting: the whole window is drawn into the skin
// data's cache (the dialog's section, title, icon, the piece behind the
// buttons, the buttons and the caption text); the non-client bands are
// copied to the window on WM_NCPAINT and the client part on WM_ERASEBKGND.
// The window region is cut from the skin's border masks.
#include <algorithm>

#include "platform/gdi/Font.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/windows/FormFrameMetrics.h"
#include "skin/windows/TitleBarLayout.h"
#include "skin/windows/zDialogWnd.h"

namespace skin {

namespace {

// The section name used for the title strip, the caption text and the title's BORDERSMASK.
constexpr const char* kTitleSection = "FORMTITLE";
// Asked before the region is set: a window that answers the second number
// keeps its own region.
constexpr UINT kRegionQuery = 48205;
constexpr WPARAM kRegionRefusal = 16802;

// The cache is laid out in window coordinates, so a band is copied to the same position on the
// window DC. A rectangle that is empty or inverted is skipped.
void CopyBand(HDC dc, plat::TBitmap& cache, const plat::TRect& r) {
  if (r.Width() <= 0 || r.Height() <= 0) return;
  BitBlt(dc, r.Left, r.Top, r.Width(), r.Height(), cache.Canvas().Handle(), r.Left, r.Top, SRCCOPY);
}

// The mask's glyph at p of the cache in `state` (clamped to its states).
void DrawGlyph(TxSkinManager* manager, plat::TBitmap& cache, int maskIndex, plat::TPoint p, int state, int mode) {
  // Draws nothing when there is no manager or no valid mask, or when the state is negative, which
  // is the state of a hidden button.
  if (!manager || !manager->IsValidMaskIndex(maskIndex) || state < 0) return;
  const TxMaskData& mask = manager->Tables().Masks[static_cast<size_t>(maskIndex)];
  // The state is clamped to the mask's images. With ImageCount 3, state 5 draws image 2. With
  // ImageCount 0, max(0, -1) gives image 0.
  DrawMaskGlyph(&cache, p, std::min(state, std::max(0, mask.ImageCount - 1)), mode, mask, FillCacheInfo(&cache, 0, 0));
}

}  // namespace

// Returns the mask index for a caption button and sets enabled. A zoomed maximize button or an
// iconic minimize button shows the restore glyph, looked up first in GLOBALINFO and then in the
// dialog's own section. It falls back to the normal glyph when neither exists. Help is always
// enabled, and an unknown code returns -1, which DrawGlyph skips.
int TzDialogWnd::ButtonGlyph(int code, bool& enabled) const {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  const DialogState d = State();
  auto restoreGlyph = [&]() {
    if (!manager) return -1;
    int index = manager->MaskIndexOf(manager->SectionIndexOf("GLOBALINFO"), "GLOBALINFO", "BICONNORM");
    if (!manager->IsValidMaskIndex(index))
      index = manager->MaskIndexOf(SkinData->SectionIndex, SkinData->SkinSection(), "BICONNORM");
    return index;
  };
  enabled = true;
  switch (code) {
    case HtClose:
      enabled = CloseEnabled(d);
      return Buttons.Close.ImageIndex;
    case HtMaxButton:
      if (d.Zoomed) {
        enabled = CanRestore(d);
        const int restore = restoreGlyph();
        return restore >= 0 ? restore : Buttons.Max.ImageIndex;
      }
      enabled = CanMaximize(d);
      return Buttons.Max.ImageIndex;
    case HtMinButton:
      if (d.Iconic) {
        enabled = CanRestore(d);
        const int restore = restoreGlyph();
        return restore >= 0 ? restore : Buttons.Min.ImageIndex;
      }
      enabled = CanMinimize(d);
      return Buttons.Min.ImageIndex;
    case HtHelp:
      return Buttons.Help.ImageIndex;
    default:
      return -1;
  }
}

// Uses the WM_ERASEBKGND DC when one is given and otherwise gets its own, then copies the cache's
// client part to client (0,0). The source starts at (SideWidth, TopHeight): with a side of 8 and a
// top of 31, cache pixel (8,31) lands on client (0,0).
void TzDialogWnd::PaintClient(HDC messageDc) {
  if (!SkinData) return;
  HDC dc = messageDc ? messageDc : GetDC(Handle);
  if (!dc) return;
  // The saved state is put back because the DC may belong to the message's sender.
  const int saved = SaveDC(dc);
  SkinData->PaintDeferred = false;
  if (SkinData->CacheInvalid) PaintCache();
  if (SkinData->CacheBmp)
    BitBlt(dc, 0, 0, DialogSize.cx, DialogSize.cy, SkinData->CacheBmp->Canvas().Handle(), SideWidth(), TopHeight(),
           SRCCOPY);
  RestoreDC(dc, saved);
  if (!messageDc) ReleaseDC(Handle, dc);
  ResumeChildWindowsPaint(Handle);
}

// Wraps the children, reads the window rectangle, updates the region when needed and rebuilds the
// cache if it is invalid. Then it copies only the frame bands, leaving the client area to
// PaintClient.
void TzDialogWnd::PaintNonClient() {
  if (!SkinData) return;
  DoWrapChildren();
  RECT window{};
  GetWindowRect(Handle, &window);
  DialogRect = plat::TRect(window.left, window.top, window.right, window.bottom);
  DialogSize = SIZE{window.right - window.left, window.bottom - window.top};
  // RgnChanged is cleared before UpdateRegion, so one change gives one region update. No update
  // starts while any dialog is setting its region, or for a frameless window without a sizing
  // border.
  if (!DialogRgnBusy && RgnChanged && (FrameKind != DialogFrameKind::None || (Style & WS_THICKFRAME))) {
    RgnChanged = false;
    UpdateRegion();
  }
  // Also when a painter raises: the region update is over with this paint.
  struct RegionUpdateEnd {
    ~RegionUpdateEnd() { DialogRgnBusy = false; }
  } regionUpdateEnd;
  SkinData->PaintDeferred = false;
  HDC dc = GetWindowDC(Handle);
  if (!dc) return;
  const int saved = SaveDC(dc);
  if (SkinData->CacheInvalid) PaintCache();
  if (plat::TBitmap* cache = SkinData->CacheBmp.get()) {
    const int w = DialogSize.cx, h = DialogSize.cy;
    // A frameless sizing dialog gets only 3-pixel strips along its edges. At 200x100 these are top
    // 0..200 by 0..3, left 0..3 by 3..100, bottom 3..200 by 97..100 and right 197..200 by 3..100.
    if (FrameKind == DialogFrameKind::None && (Style & WS_THICKFRAME)) {
      constexpr int kStrip = 3;
      for (const plat::TRect& r : {plat::Rect(0, 0, w, kStrip), plat::Rect(0, kStrip, kStrip, h),
                                   plat::Rect(kStrip, h - kStrip, w, h), plat::Rect(w - kStrip, kStrip, w, h)})
        CopyBand(dc, *cache, r);
    } else {
      const int frameX = FrameWidth(), frameY = FrameHeight();
      // The side bands start below the frame and the caption, one row lower when the window is
      // iconic.
      const int sideTop = frameY + CaptionHeight() + (IsIconic(Handle) ? 1 : 0);
      CopyBand(dc, *cache, plat::Rect(0, 0, w, TopHeight()));
      CopyBand(dc, *cache, plat::Rect(0, sideTop, frameX, cache->Height()));
      CopyBand(dc, *cache, plat::Rect(0, h - frameY, w, h));
      CopyBand(dc, *cache, plat::Rect(cache->Width() - frameX, sideTop, cache->Width(), cache->Height()));
    }
  }
  // Shown scroll bars are painted after the bands so they are drawn over the copied cache.
  if ((HorzBar && HorzBar->Shown) || (VertBar && VertBar->Shown)) PaintBars(dc);
  RestoreDC(dc, saved);
  ReleaseDC(Handle, dc);
}

// Rebuilds the whole window picture at DialogSize in 24-bit. The order is the section background,
// then the title strip, the icon, the TITLEBAR piece, a snapshot into ButtonsBg, the buttons and
// the text. It returns without clearing CacheInvalid when there is no manager or the size is zero.
// RgnChanged is set because a new picture may need a new region.
void TzDialogWnd::PaintCache() {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!manager || DialogSize.cx <= 0 || DialogSize.cy <= 0) return;
  RgnChanged = true;
  SkinData->EnsureCache();
  if (!SkinData->CacheBmp) return;
  plat::TBitmap& cache = *SkinData->CacheBmp;
  cache.SetPixelFormat(plat::pf24bit);
  cache.SetSize(DialogSize.cx, DialogSize.cy);
  const int w = DialogSize.cx;
  // Image 1 of each section and mask is the active look and image 0 the inactive one.
  const int state = Active ? 1 : 0;
  if (manager->IsValidSectionIndex(SkinData->SectionIndex))
    DrawControlItem(SkinData, EmptyCacheInfo, true, state, plat::Rect(0, 0, w, DialogSize.cy), plat::TPoint{0, 0},
                    &cache, false);
  const int captionHeight = CaptionHeight();
  if (captionHeight > 0) {
    const int band = FrameHeight() + captionHeight;
    const int titleIndex = manager->SectionIndexOf(kTitleSection);
    // An iconic window is all title, so the title section covers the whole window.
    const plat::TRect title = IsIconic(Handle) ? plat::Rect(0, 0, w, DialogSize.cy) : plat::Rect(0, 0, w, band);
    if (titleIndex >= 0)
      DrawSectionItem(titleIndex, kTitleSection, FillCacheInfo(&cache, 0, 0), true, state, title, plat::TPoint{0, 0},
                      &cache, manager, -1, -1);
    PaintIcon();
    const int buttonsWidth = ButtonsWidth();
    if (Style & WS_SYSMENU) {
      const int bar = manager->MaskIndexOf(SkinData->SectionIndex, SkinData->SkinSection(), "TITLEBAR");
      if (manager->IsValidMaskIndex(bar)) {
        // The width is two thirds of a mask state, rounded down, plus the button block. A state
        // width of 30 and buttons 75 wide give 2*10+75 = 95, drawn from w-95 to the right edge.
        const int piece = 2 * (manager->GetMaskStateSize(bar).X / 3) + buttonsWidth;
        DrawMaskSlices(&cache, plat::Rect(w - piece, 0, cache.Width(), band), true, FillCacheInfo(&cache, 0, 0),
                       manager->Tables().Masks[static_cast<size_t>(bar)], state, false);
      }
    }
    // The title under the buttons, to repaint one button on its own.
    const int bgWidth = buttonsWidth + FrameWidth();
    // ButtonsBg is taken after the title and before the buttons, so it holds the background with
    // no glyphs. RepaintButton copies from it to wipe one button before drawing its new state.
    const int bgHeight = TopHeight();
    ButtonsBg->SetPixelFormat(plat::pf24bit);
    // The size is clamped at 0, and the copy runs only when both sides are positive.
    ButtonsBg->SetSize(std::max(bgWidth, 0), std::max(bgHeight, 0));
    if (bgWidth > 0 && bgHeight > 0)
      BitBlt(ButtonsBg->Canvas().Handle(), 0, 0, bgWidth, bgHeight, cache.Canvas().Handle(), w - bgWidth - 1, 0,
             SRCCOPY);
    PaintButtons();
    PaintCaptionText();
  }
  // Also reached with a caption height of 0, in which case only the section background was drawn.
  SkinData->CacheInvalid = false;
}

// Draws the small icon after the frame and BiLeft, centred in the frame-plus-caption band. A
// caption of 23, a frame of 4 and an icon of 16 give y = (27-16)/2 = 5. A copy at small-icon size
// is drawn and destroyed, and the stock application icon is drawn when no copy can be made.
void TzDialogWnd::PaintIcon() {
  if (!IconHandle || !SkinData || !SkinData->CacheBmp) return;
  TxSkinManager* manager = SkinData->SkinManager();
  const int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  const int x = FrameWidth() + (manager ? manager->SkinData().BiLeft : 0);
  const int y = (CaptionHeight() + FrameHeight() - cy) / 2;
  HDC dc = SkinData->CacheBmp->Canvas().Handle();
  if (HICON copy = static_cast<HICON>(CopyImage(IconHandle, IMAGE_ICON, cx, cy, LR_COPYFROMRESOURCE))) {
    DrawIconEx(dc, x, y, copy, cx, cy, 0, nullptr, DI_NORMAL);
    DestroyIcon(copy);
  } else {
    DrawIconEx(dc, x, y, LoadIconW(nullptr, IDI_APPLICATION), cx, cy, 0, nullptr, DI_NORMAL);
  }
}

void TzDialogWnd::PaintButtons() {
  // Style is the style read by InitFromWindow, so it still has WS_SYSMENU after the wrapper took
  // it off the window.
  if (!(Style & WS_SYSMENU) || !SkinData || !SkinData->CacheBmp) return;
  TxSkinManager* manager = SkinData->SkinManager();
  const DialogState d = State();
  const DialogButtonMetrics m = ButtonMetrics();
  // Button rectangles are placed here on every full paint. Hit testing and RepaintButton read
  // these rectangles.
  PlaceDialogButtons(Buttons, d, m);
  const PlacedDialogButtons order = DialogButtonOrder(d, m);
  for (int i = 0; i < order.Count; ++i) {
    const int code = order.Codes[static_cast<size_t>(i)];
    // Dereferenced without a check, so every code from DialogButtonOrder must have a button in
    // Buttons.
    const TxCaptionButton& button = *Buttons.ByHitCode(code);
    bool enabled = true;
    const int glyph = ButtonGlyph(code, enabled);
    DrawGlyph(manager, *SkinData->CacheBmp, glyph, button.Rect.TopLeft(), button.State,
              FullPaintDrawMode(enabled, Active));
  }
}

// Measures the whole caption in the caption font. LayoutCaptionText then gives the room, whether
// anything is drawn and whether it must be shortened. DrawnCaption is cleared first, so it stays
// empty on every path that draws nothing.
void TzDialogWnd::PaintCaptionText() {
  DrawnCaption.clear();
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!manager || !SkinData->CacheBmp || Caption.empty()) return;
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  if (CaptionFont) canvas.SetFont(*CaptionFont);
  SIZE full{};
  GetTextExtentPoint32W(canvas.Handle(), reinterpret_cast<const wchar_t*>(Caption.c_str()),
                        static_cast<int>(Caption.size()), &full);
  NonClientMeasures m;
  m.FormWidth = m.Width = DialogSize.cx;
  m.Height = DialogSize.cy;
  m.FrameWidth = FrameWidth();
  m.FrameHeight = FrameHeight();
  m.CaptionHeight = CaptionHeight();
  CaptionTextInputs in;
  // The icon's width counts only when the dialog has an icon.
  in.IconWidth = IconHandle ? GetSystemMetrics(SM_CXSMICON) : 0;
  in.BILeft = manager->SkinData().BiLeft;
  in.ButtonBlockWidth = ButtonsWidth();
  in.TextWidth = full.cx;
  in.TextHeight = full.cy;
  const CaptionTextLayout layout = LayoutCaptionText(m, in);
  if (!layout.Drawn) return;
  std::u16string text = Caption;
  if (layout.Ellipsis) ShortenTextToWidth(canvas, Caption, layout.Room.Width(), text);
  DrawSectionTextAlt(canvas, text.c_str(), true, layout.Room, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                     manager->SectionIndexOf(kTitleSection), Active, manager);
  DrawnCaption = text;
}

// Redraws one button straight to the window without rebuilding the cache. It wipes the button from
// ButtonsBg, draws the glyph at the button's state, copies that rectangle to the window DC and
// then updates the glow. It does nothing for unknown or hidden buttons, or when there is no cache
// or window.
void TzDialogWnd::RepaintButton(int code) {
  TxCaptionButton* button = Buttons.ByHitCode(code);
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!button || button->State < 0 || !manager || !SkinData->CacheBmp || !Handle) return;
  auto hideGlow = [&]() {
    if (button->GlowID < 0) return;
    HideGlowEffect(button->GlowID);
    button->GlowID = -1;
  };
  // A button squeezed onto the icon keeps its picture.
  if (button->Rect.Left <= GetSystemMetrics(SM_CXSMICON) + FrameHeight()) {
    hideGlow();
    return;
  }
  plat::TBitmap& cache = *SkinData->CacheBmp;
  const plat::TRect r = button->Rect;
  if (!ButtonsBg->Empty()) {
    // ButtonsBg is right-aligned with the cache. With a cache 400 wide, ButtonsBg 80 wide and a
    // button at 350, the source x is 80 - (400-350) = 30.
    const int sourceX = ButtonsBg->Width() - (cache.Width() - r.Left);
    BitBlt(cache.Canvas().Handle(), r.Left, r.Top, r.Width(), r.Height(), ButtonsBg->Canvas().Handle(), sourceX, r.Top,
           SRCCOPY);
  }
  bool enabled = true;
  const int glyph = ButtonGlyph(code, enabled);
  DrawGlyph(manager, cache, glyph, r.TopLeft(), button->State, SingleRepaintDrawMode(enabled, button->State, Active));
  if (HDC dc = GetWindowDC(Handle)) {
    CopyBand(dc, cache, r);
    ReleaseDC(Handle, dc);
  }
  const TxSkinData& info = manager->SkinData();
  // Glow size and margin come from the skin for close, maximize and minimize. Every other code
  // gets 0 and so never glows.
  const int glow = code == HtClose ? info.BIconCloseGlow : code == HtMaxButton ? info.BIconMaxGlow
                   : code == HtMinButton                ? info.BIconMinGlow
                                                        : 0;
  const int margin = code == HtClose ? info.BIconCloseGlowMargin : code == HtMaxButton ? info.BIconMaxGlowMargin
                     : code == HtMinButton                ? info.BIconMinGlowMargin
                                                          : 0;
  // Only a hot button (state 1) glows, and only with a positive glow size, glowing allowed and a
  // valid glyph. The glow rectangle is the button moved into screen coordinates by DialogRect. Any
  // earlier glow is hidden first, so a button has at most one.
  if (button->State == 1 && glow > 0 && manager->AllowGlowing() && manager->IsValidMaskIndex(glyph)) {
    const plat::TRect screen = plat::Rect(r.Left + DialogRect.Left, r.Top + DialogRect.Top, r.Right + DialogRect.Left,
                                          r.Bottom + DialogRect.Top);
    hideGlow();
    button->GlowID = ShowGlowEffect(screen, screen, "GLOBALINFO", manager, Handle, 255, margin,
                                    manager->Tables().Masks[static_cast<size_t>(glyph)].PropertyName + "GLOW");
  } else {
    hideGlow();
  }
}

// Always recomputes RgnHoles from the master bitmap, the dialog's border mask and the title's
// BORDERSMASK. The region itself is applied only to framed dialogs that do not refuse.
// DialogRgnBusy is set before SetWindowRgn so the WM_WINDOWPOSCHANGED it causes does not mark the
// region changed again, and PaintNonClient's guard clears it.
void TzDialogWnd::UpdateRegion() {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  RgnHoles.clear();
  if (!manager) return;
  FormRegionMasks masks;
  masks.master = &manager->Tables().MasterBitmap;
  if (manager->IsValidMaskIndex(SkinData->BorderMaskIndex))
    masks.border = &manager->Tables().Masks[static_cast<size_t>(SkinData->BorderMaskIndex)];
  if (const int title = manager->SectionIndexOf(kTitleSection); title >= 0) {
    const int mask = manager->MaskIndexOf(title, kTitleSection, "BORDERSMASK");
    if (manager->IsValidMaskIndex(mask)) masks.titleBorder = &manager->Tables().Masks[static_cast<size_t>(mask)];
  }
  RgnHoles = PrepareRegionHoles(DialogSize.cx, DialogSize.cy, masks);
  if (FrameKind == DialogFrameKind::None) return;
  if (SendMessageW(Handle, kRegionQuery, kRegionRefusal, 0) == static_cast<LRESULT>(kRegionRefusal)) return;
  DialogRgnBusy = true;
  const FormRegionShape shape = FormRegionAt(0, 0, DialogSize.cx, DialogSize.cy, RgnHoles);
  // The region starts as the shape's rectangle, and each hole is cut out of it in turn.
  HRGN region = CreateRectRgn(shape.rect.Left, shape.rect.Top, shape.rect.Right, shape.rect.Bottom);
  for (const plat::TRect& hole : shape.holes) {
    HRGN cut = CreateRectRgn(hole.Left, hole.Top, hole.Right, hole.Bottom);
    CombineRgn(region, region, cut, RGN_DIFF);
    DeleteObject(cut);
  }
  // The system owns the region once it is set.
  if (SetWindowRgn(Handle, region, TRUE))
    regionSet_ = true;
  else
    DeleteObject(region);
}

}  // namespace skin
