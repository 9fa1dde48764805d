#include "skin/windows/zEditWnd.h"

#include <commctrl.h>

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"
#include "skin/windows/zComboWnd.h"

namespace skin {

namespace {

// True only for a non-null control already being destroyed; colour restoring skips such controls.
bool Destroying(const plat::TControl* control) {
  return control && (control->ComponentState() & plat::csDestroying) != 0;
}

const TxGeneralData* SectionOf(const TxCommonData* data) { return data ? data->SectionData() : nullptr; }

// The section's HOTFONTCOLOR (its first entry).
plat::TColor HotFontColorOf(const TxCommonData* data) {
  // Null data or a missing section gives colour 0.
  const TxGeneralData* section = SectionOf(data);
  return section ? section->HotFontColor[0] : 0;
}

}  // namespace

// --- TzBaseWnd ---

void TzBaseWnd::WndProc(plat::TMessage& message) {
  // A detached wrapper, one without skin data, or an unskinned one behaves as a plain scroll
  // wrapper.
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzScrollWnd::WndProc(message);
    return;
  }
  if (message.Msg == SM_SKINCMD) {
    const uint16_t code = SkinCmdCode(message.WParam);
    // Only a repaint sent for this window's own skin manager takes this path: the base handles it,
    // then the frame is repainted. Repaints from another manager fall through to the common path.
    if (code == SMC_REPAINTSKIN && message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager())) {
      TzScrollWnd::WndProc(message);
      if (IsWindowVisible(Handle)) SendMessageW(Handle, WM_NCPAINT, 0, 0);
      return;
    }
    // The cache is rebuilt and the command is still passed on to the scroll wrapper below.
    if (code == SMC_REBUILDCACHE) PaintWndCache(SkinData, Handle, false);
  } else if (message.Msg == WM_SIZE) {
    // The cache is sized to the window, so every resize marks it stale.
    SkinData->CacheInvalid = true;
  } else if (message.Msg == WM_SETCURSOR) {
    // WM_SETCURSOR bypasses the scroll wrapper and goes straight to the previous procedure.
    CallPrev(message);
    return;
  } else if (message.Msg == 0x2100) {
    // Message 0x2100 reaches no further procedure.
    return;  // consumed
  }
  TzScrollWnd::WndProc(message);
  // If the base detached the wrapper, the follow-up steps are skipped.
  if (Detached) return;
  switch (message.Msg) {
    case WM_SIZE:
    case WM_HSCROLL:
    case WM_VSCROLL:
      // Content may have moved, so the bar info is read again, except while InScrollMsg is set.
      if (!InScrollMsg) UpdateBarsInfo(this, true);
      break;
    case WM_ENABLE:
    case plat::CM_ENABLEDCHANGED:
      if (IsWindowVisible(Handle)) SendMessageW(Handle, WM_NCPAINT, 0, 0);
      break;
    default:
      break;
  }
}

// --- TzEditWnd ---

TzEditWnd::~TzEditWnd() { ReleaseWindow(); }

void TzEditWnd::ReleaseWindow() {
  // A second call returns here. Derived destructors call this first so their own RestoreOwnColors
  // override runs, and the later call from the TzEditWnd destructor then does nothing.
  if (Detached) return;
  // Passing nulls to SetWindowTheme gives the window its default theme back, undoing the blank
  // theme set in Start; this is skipped without the call or once the window is gone.
  if (auto setTheme = SetWindowThemeProc(); setTheme && IsWindow(Handle)) setTheme(Handle, nullptr, nullptr);
  GiveWindowBack(*this);
  RestoreOwnColors();
  // From here every WndProc shown hands messages straight to its base.
  Detached = true;
}

void TzEditWnd::Start() {
  // Start runs at most once per wrapper.
  if (started_ || !Handle) return;  // a wrapper on no window stays inert
  started_ = true;
  auto setTheme = SetWindowThemeProc();
  // Blank theme names match no theme, so theming is turned off; the DIALOG section and combo lists
  // that are not repainted keep theirs.
  if (setTheme && section_ != "DIALOG" && (repaint_ || !dynamic_cast<TzComboListWnd*>(this)))
    setTheme(Handle, L" ", L" ");
  // Own colours are saved before anything skinned is applied, so RestoreOwnColors can give them
  // back.
  SaveOwnColors();
  // DialogChild is fixed at start; it later picks clWindow over section colours and skips mask
  // corners on WM_PRINT.
  DialogChild = DialogDispatchActive;
  // Cleared so the first paint or erase applies the skin colours.
  ColorsApplied = false;
  AttachScrollWnd(this, Handle, repaint_);
  // Owner controls whose class name contains ListView are not made opaque.
  if (plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
      control && std::string(control->ClassName()).find("ListView") == std::string::npos)
    control->SetControlStyle(control->ControlStyle() | plat::csOpaque);
}

void TzEditWnd::SaveOwnColors() {
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  if (!control) return;
  OwnColor = control->Color();
  OwnFontColor = control->Font().Color();
  // FocusColor is saved only when published; otherwise OwnFocusColor stays 0 and RestoreOwnColors
  // does not write it either.
  if (HasPublishedProp(*control, "FocusColor"))
    OwnFocusColor = static_cast<plat::TColor>(GetOrdPropByName(*control, "FocusColor"));
}

void TzEditWnd::RestoreOwnColors() {
  // A frame change with no move, size or z-order change makes the system measure the non-client
  // area again.
  if (IsWindow(Handle))
    SetWindowPos(Handle, nullptr, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  // A control being destroyed keeps whatever colours it has.
  if (!control || Destroying(control)) return;
  control->SetColor(OwnColor);
  control->Font().SetColor(OwnFontColor);
  SetOrdPropIfPublished(control, "FocusColor", OwnFocusColor);
}

void TzEditWnd::ApplySkinColors() {
  // A control still being read takes its colours when it is shown.
  if (plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
      control && (control->ComponentState() & (plat::csLoading | plat::csReading)))
    return;
  StyleChangeHeld = true;
  // Set first, so any paint or erase reached while the colours are written does not call back into
  // ApplySkinColors.
  ColorsApplied = true;
  if (plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr) {
    // A control with a custom colour keeps its background.
    if (!SkinData->CustomColor()) {
      // Background state 1 when the control is hot, 0 otherwise.
      const plat::TColor c = SkinData->GetBgColor(SkinData->IsHot() ? 1 : 0, Handle);
      if (HasPublishedProp(*control, "FocusColor")) {
        if (control->Color() != c) control->SetColor(c);
        // A published FocusColor is set to the same colour as the background.
        SetOrdPropByName(*control, "FocusColor", c);
      } else if (control->Color() != c) {
        control->SetColor(c);
      }
    }
    if (!SkinData->CustomFont()) {
      // The font takes the section's first HotFontColor, or 0 without a section.
      const plat::TColor font = HotFontColorOf(SkinData);
      if (control->Font().Color() != font) control->Font().SetColor(font);
    }
  } else {
    // With no owner control the colour is kept in BrushColor: the section colour, or clWindow for
    // a dialog child or when there is no section.
    const TxGeneralData* section = SectionOf(SkinData);
    BrushColor = (!DialogChild && section) ? section->Color : plat::clWindow;
    ListFrameColor = 0;
  }
  if (SkinData) SkinData->CacheInvalid = true;
  StyleChangeHeld = false;
  // The frame is painted from the cache: it follows the new colours.
  if (IsWindow(Handle) && IsWindowVisible(Handle))
    RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_NOCHILDREN);
}

bool TzEditWnd::PrepareFrameCache(bool cornersOnEveryPaint) {
  // Geometry is refreshed first so the cache and corners match the window's current size.
  UpdateWndGeometry(*this);
  // The deferred state is read afresh on every call; while it holds, the caller leaves the frame
  // untouched.
  SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
  if (SkinData->PaintDeferred) return false;
  const bool repaint = SkinData->CacheInvalid;
  if (repaint) {
    // Colours go on before the cache is painted, so the cache shows them.
    if (!ColorsApplied) ApplySkinColors();
    PaintWndCache(SkinData, Handle, DialogChild);
  }
  // Corners are repainted together with the cache, or on every call when asked.
  if (repaint || cornersOnEveryPaint) PaintMaskCorners(SkinData, 0, *this);
  return true;
}

LRESULT TzEditWnd::PaintFrame(HDC dc) {
  // With no cache bitmap nothing is drawn and the result is 0.
  if (!SkinData->CacheBmp) return 0;
  // EdgeLeft serves as the border width on all four sides.
  CopyBorderStrips(dc, 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, EdgeLeft);
  return PaintBars(dc);
}

void TzEditWnd::PrintClient(HDC dc, UINT msg, WPARAM extra) {
  const int saved = SaveDC(dc);
  // The client starts EdgeLeft pixels in on both axes. With EdgeLeft 2, a 100 by 50 cache and a
  // shown vertical bar 17 wide, the clip is 79 by 46 (100 - 4 - 17, 50 - 4 - 0).
  SetViewportOrgEx(dc, EdgeLeft, EdgeLeft, nullptr);
  const int vert = VertBar && VertBar->Shown ? GetScrollBarMetric(VertBar.get(), true, false) : 0;
  const int horz = HorzBar && HorzBar->Shown ? GetScrollBarMetric(HorzBar.get(), true, false) : 0;
  const int width = (SkinData->CacheBmp ? SkinData->CacheBmp->Width() : WndSize.cx) - 2 * EdgeLeft - vert;
  const int height = (SkinData->CacheBmp ? SkinData->CacheBmp->Height() : WndSize.cy) - 2 * EdgeLeft - horz;
  IntersectClipRect(dc, 0, 0, width, height);
  // WM_PRINT is replayed as erase, paint and WM_PRINTCLIENT into dc; any other message is sent
  // once with extra as its lParam.
  if (msg == WM_PRINT) {
    SendMessageW(Handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(Handle, WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    SendMessageW(Handle, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_OWNED);
  } else {
    SendMessageW(Handle, msg, reinterpret_cast<WPARAM>(dc), static_cast<LPARAM>(extra));
  }
  // Restoring drops the origin and clip set above.
  RestoreDC(dc, saved);
}

void TzEditWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzBaseWnd::WndProc(message);
    return;
  }
  plat::TControl* control = SkinData->OwnerControl;
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_REPAINTSKIN:
          // Only its own manager's repaint re-applies colours; others fall through.
          if (message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager())) {
            TzBaseWnd::WndProc(message);
            ApplySkinColors();
            return;
          }
          break;
        case SMC_RESUMEDEFERREDPAINT:
          // The flag is cleared and re-evaluated; the window is redrawn in full only if painting
          // may now go ahead.
          if (SkinData->PaintDeferred) {
            SkinData->PaintDeferred = false;
            SkinData->PaintDeferred = SkinData->IsPaintDeferred();
            if (!SkinData->PaintDeferred)
              RedrawWindow(Handle, nullptr, nullptr,
                           RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
          }
          break;
        case SMC_ISSKINNED:
          // Result 1 tells the sender this window is skinned.
          message.Result = 1;
          return;
        case SMC_REBUILDCACHE:
          PaintWndCache(SkinData, Handle, DialogChild);
          PaintMaskCorners(SkinData, 0, *this);
          return;
        case SMC_GETSECTIONINDEX:
          // Sent as index plus one: index 0 answers 1, index -1 answers 0.
          message.Result = SkinData->SectionIndex + 1;
          return;
        case SMC_GETAPPOBJECT:
          message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
          return;
        default:
          break;
      }
      break;
    case WM_NCPAINT:
      if (!Visible()) break;
      // While ChangeAnimating is set, the frame is neither painted nor passed on.
      if (ChangeAnimating) return;
      // Every path returns from here, so a visible skinned window never gets the system's default
      // frame painting.
      try {
        if (!PrepareFrameCache(false)) return;
        HDC dc = GetWindowDC(Handle);
        if (dc) {
          message.Result = PaintFrame(dc);
          ReleaseDC(Handle, dc);
        }
      } catch (...) {
        // The frame stays as it was.
      }
      return;
    case WM_PAINT:
      if (!Visible()) break;
      SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
      // Deferred or animating windows get an empty paint instead of the default one.
      if (SkinData->PaintDeferred || ChangeAnimating) {
        PaintNothing(Handle);
        return;
      }
      // Bars are painted before the base lets the control paint its client.
      PaintBars(nullptr);
      if (!ColorsApplied) ApplySkinColors();
      break;
    case WM_ERASEBKGND:
      if (!Visible()) break;
      SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
      if (SkinData->PaintDeferred) {
        // Result 0 reports the background as not erased while painting is deferred.
        message.Result = 0;
        return;
      }
      if (!ColorsApplied) ApplySkinColors();
      break;
    case WM_PRINT: {
      HDC dc = reinterpret_cast<HDC>(message.WParam);
      // WM_PRINT ignores deferral and always rebuilds the cache, so the printed copy is current.
      SkinData->PaintDeferred = false;
      SkinData->CacheInvalid = true;
      if (!ColorsApplied) ApplySkinColors();
      UpdateWndGeometry(*this);
      PaintWndCache(SkinData, Handle, DialogChild);
      // Dialog children skip the mask corners.
      if (!DialogChild) PaintMaskCorners(SkinData, 0, *this);
      message.Result = PaintFrame(dc);
      PrintClient(dc, WM_PRINT, 0);
      return;
    }
    case plat::CM_FONTCHANGED:
      // A new font redraws frame and client, and the message still goes on to the base.
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
      break;
    default:
      break;
  }
  TzBaseWnd::WndProc(message);
  if (Detached) return;
  // Whether the border has several states is read once, after the base has handled the message.
  const bool multiState = HasMultiStateBorder(SkinData);
  switch (message.Msg) {
    case WM_SIZE:
      if (Visible()) SendMessageW(Handle, WM_NCPAINT, 0, 0);
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (multiState) {
        auto* win = dynamic_cast<plat::TWinControl*>(control);
        // Only a control that can take focus and is showing is repainted; Focused records which of
        // the two messages arrived.
        if (win && win->CanFocus() && win->Showing()) {
          SkinData->CacheInvalid = true;
          SkinData->Focused = message.Msg == WM_SETFOCUS;
          RedrawWindow(win->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
      }
      break;
    case EM_REPLACESEL:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_SETCURSEL:
    case LB_SETTOPINDEX:
      // These change content or position, so the bar info is re-read without the InScrollMsg
      // check.
      UpdateBarsInfo(this, true);
      break;
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_LBUTTONDOWN:
    case plat::CN_KEYDOWN:
    case plat::CN_KEYUP:
      if (!InScrollMsg) UpdateBarsInfo(this, true);
      break;
    case WM_MOUSEMOVE:
      // Mouse movement claims the hot window for this handle.
      ClaimHotWindow(Handle);
      break;
    case plat::CM_MOUSEENTER:
    case plat::CM_MOUSELEAVE:
      if (multiState) {
        const bool enter = message.Msg == plat::CM_MOUSEENTER;
        SkinData->Hovered = enter;
        // Glow is shown on entering only for ControlKind 227.
        if (enter && SkinData->ControlKind == 227) SkinData->ShowGlow(false, Handle);
        if (auto* win = dynamic_cast<plat::TWinControl*>(control)) {
          SkinData->CacheInvalid = true;
          if (win->HandleAllocated()) RedrawWindow(win->Handle(), nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
        }
        // Leaving clears the glow effects.
        if (!enter) ClearGlowEffects();
      }
      break;
    default:
      break;
  }
}

// --- TzTreeViewWnd ---

void TzTreeViewWnd::RestoreOwnColors() {
  TzEditWnd::RestoreOwnColors();
  // The tree background goes back to clWindow, not to a saved colour.
  if (IsWindow(Handle)) TreeView_SetBkColor(Handle, static_cast<COLORREF>(plat::ColorToRGB(plat::clWindow)));
}

void TzTreeViewWnd::ApplySkinColors() {
  // Marked applied even when an early return below leaves the colours as they are, so later paints
  // do not retry.
  ColorsApplied = true;
  plat::TColor background = plat::clWindow;
  // A dialog child gets clWindow; otherwise the section's HotColor, unless the control has a
  // custom colour or already shows that colour.
  if (!DialogChild) {
    plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
    const TxGeneralData* section = SectionOf(SkinData);
    if (!control || !section) return;
    if (!SkinData->CustomFont() && control->Font().Color() != section->HotFontColor[0])
      control->Font().SetColor(section->HotFontColor[0]);
    if (SkinData->CustomColor() || section->HotColor == control->Color()) return;
    background = section->HotColor;
  }
  // The colour reaches the tree through its own message, not through the control's Color.
  TreeView_SetBkColor(Handle, static_cast<COLORREF>(plat::ColorToRGB(background)));
}

void TzTreeViewWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  if (message.Msg == WM_ERASEBKGND) {
    // No tree-view control of this system draws its own items, so the
    // wrapper always erases.
    SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
    // Erase is done here and never passed on; while painting is deferred the background is left as
    // it is.
    if (SkinData->PaintDeferred) return;
    // A stale cache is repainted before the background is filled.
    if (SkinData->CacheInvalid) PaintWndCache(SkinData, Handle, DialogChild);
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    // With no dc in wParam, the window's own dc is fetched and released afterwards.
    const bool own = dc == nullptr;
    if (own) dc = GetWindowDC(Handle);
    const TxGeneralData* section = SectionOf(SkinData);
    const plat::TColor color = DialogChild || !section ? plat::clWindow : section->HotColor;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(color)));
    // The whole window rectangle is filled, in the section's HotColor or in clWindow.
    const RECT all{0, 0, WndSize.cx, WndSize.cy};
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    if (own) ReleaseDC(Handle, dc);
    message.Result = 0;
    return;
  }
  TzEditWnd::WndProc(message);
  // Any mouse capture is released after the button comes up.
  if (message.Msg == WM_LBUTTONUP) ReleaseCapture();
}

// --- TzGridWnd ---

namespace {

// A published object property, or null when the control or name is missing.
plat::TPersistent* SubObject(plat::TControl* control, const char* name) {
  return control && HasPublishedProp(*control, name) ? GetObjectPropByName(*control, name) : nullptr;
}

plat::TColor ReadColor(plat::TPersistent* object, const char* name) {
  // A missing object or name reads as 0.
  return object && HasPublishedProp(*object, name) ? static_cast<plat::TColor>(GetOrdPropByName(*object, name)) : 0;
}

void WriteColor(plat::TPersistent* object, const char* name, plat::TColor value) {
  if (object && HasPublishedProp(*object, name)) SetOrdPropByName(*object, name, value);
}

// A font's colour (fonts are published objects with a "Color").
plat::TColor FontColor(plat::TControl* control, const char* fontName) {
  return ReadColor(SubObject(control, fontName), "Color");
}

// A ControlLook colour equal to kUnsetLookColor is saved as clBtnFace.
constexpr plat::TColor kUnsetLookColor = 0x1FFFFFFF;

}  // namespace

void TzGridWnd::SaveOwnColors() {
  TzEditWnd::SaveOwnColors();
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  if (!control) return;
  FixedColor = ReadColor(control, "FixedColor");
  // TitleFontColor holds the TitleFont colour. When ControlLook and FixedFont both exist,
  // FixedFont's colour overwrites it as RGB, and RestoreOwnColors writes this one value to both
  // fonts.
  if (SubObject(control, "TitleFont")) TitleFontColor = FontColor(control, "TitleFont");
  if (plat::TPersistent* look = SubObject(control, "ControlLook")) {
    if (SubObject(control, "FixedFont")) TitleFontColor = plat::ColorToRGB(FontColor(control, "FixedFont"));
    auto lookColor = [&](const char* name) {
      const plat::TColor value = ReadColor(look, name);
      return value == kUnsetLookColor ? plat::clBtnFace : value;
    };
    GridFixedLineColor = lookColor("GridFixedLineColor");
    GridLineColor = lookColor("GridLineColor");
    FixedGradientFrom = lookColor("FixedGradientFrom");
    FixedGradientTo = lookColor("FixedGradientTo");
    SelectionColor = lookColor("SelectionColor");
    SelectionTextColor = lookColor("SelectionTextColor");
  }
  // These four are read through GetColorPropRGB.
  FooterColor = GetColorPropRGB(control, "FooterColor");
  FooterCellColor = GetColorPropRGB(control, "FooterCellColor");
  TitleColor = GetColorPropRGB(control, "TitleColor");
  IndicatorIconColor = GetColorPropRGB(control, "IndicatorIconColor");
}

void TzGridWnd::ApplySkinColors() {
  TzEditWnd::ApplySkinColors();
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!control || !manager) return;
  // Fixed cells take the global colour; title and fixed fonts take the global font colour.
  WriteColor(control, "FixedColor", manager->GlobalColorRGB());
  WriteColor(SubObject(control, "TitleFont"), "Color", manager->GlobalFontColorRGB());
  if (plat::TPersistent* look = SubObject(control, "ControlLook")) {
    WriteColor(SubObject(control, "FixedFont"), "Color", manager->GlobalFontColorRGB());
    WriteColor(look, "GridFixedLineColor", manager->SkinData().BorderColor);
    // Grid lines take a mix of the global hot colour and the edit hot font colour. The fixed
    // gradient runs from a mix of global and hot colours to the global colour.
    WriteColor(look, "GridLineColor", MixColors(manager->GlobalHotColorRGB(), manager->EditHotFontColorRGB(), 0.5));
    WriteColor(look, "FixedGradientFrom", MixColors(manager->GlobalColorRGB(), manager->GlobalHotColorRGB(), 0.5));
    WriteColor(look, "FixedGradientTo", manager->GlobalColorRGB());
    WriteColor(look, "SelectionColor", manager->SelectionColorRGB());
    WriteColor(look, "SelectionTextColor", manager->SelectionTextColorRGB());
  }
  // Footer and title colours come from the GlobalInfo section, or 0 when that index is not a valid
  // section.
  const int global = manager->Tables().FixedIndexes.GlobalInfo;
  const plat::TColor globalColor =
      manager->IsValidSectionIndex(global) ? manager->Tables().Sections[static_cast<size_t>(global)].Color : 0;
  WriteColor(control, "FooterColor", globalColor);
  WriteColor(control, "FooterCellColor", globalColor);
  WriteColor(control, "TitleColor", globalColor);
  // The indicator icon takes the first FontColor of the control's own section.
  if (const TxGeneralData* section = SectionOf(SkinData)) WriteColor(control, "IndicatorIconColor", section->FontColor[0]);
}

void TzGridWnd::RestoreOwnColors() {
  TzEditWnd::RestoreOwnColors();
  plat::TControl* control = SkinData ? SkinData->OwnerControl : nullptr;
  if (!control || Destroying(control)) return;
  // Saved values are written back only where the name is published.
  SetOrdPropIfPublished(control, "FixedColor", FixedColor);
  WriteColor(SubObject(control, "TitleFont"), "Color", TitleFontColor);
  if (plat::TPersistent* look = SubObject(control, "ControlLook")) {
    WriteColor(SubObject(control, "FixedFont"), "Color", TitleFontColor);
    WriteColor(look, "GridFixedLineColor", GridFixedLineColor);
    WriteColor(look, "GridLineColor", GridLineColor);
    WriteColor(look, "FixedGradientFrom", FixedGradientFrom);
    WriteColor(look, "FixedGradientTo", FixedGradientTo);
    WriteColor(look, "SelectionColor", SelectionColor);
    WriteColor(look, "SelectionTextColor", SelectionTextColor);
  }
  SetOrdPropIfPublished(control, "FooterColor", FooterColor);
  SetOrdPropIfPublished(control, "FooterCellColor", FooterCellColor);
  SetOrdPropIfPublished(control, "TitleColor", TitleColor);
  SetOrdPropIfPublished(control, "IndicatorIconColor", IndicatorIconColor);
}

void TzGridWnd::WndProc(plat::TMessage& message) {
  if (Detached || !SkinData || !SkinData->IsSkinned(false)) {
    TzEditWnd::WndProc(message);
    return;
  }
  plat::TControl* control = SkinData->OwnerControl;
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Erase is not passed on; only the deferred state is refreshed.
      SkinData->SetPaintDeferred(SkinData->IsPaintDeferred());
      return;
    case WM_VSCROLL:
      // Data-aware grids count their rows from one during a drag.
      if (control && HasPublishedProp(*control, "DataSource") && VertBar) {
        // For a grid with DataSource, the position is set during a thumb drag: nTrackPos 9 becomes
        // 10 while tracking and stays 9 on release. It is written without redraw before the grid
        // sees the message.
        const int code = LOWORD(message.WParam);
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION) {
          SCROLLINFO info = VertBar->ScrollInfo;
          info.cbSize = sizeof(info);
          info.fMask = SIF_POS;
          info.nPos = code == SB_THUMBTRACK ? VertBar->ScrollInfo.nTrackPos + 1 : VertBar->ScrollInfo.nTrackPos;
          SetScrollInfo(Handle, SB_VERT, &info, FALSE);
        }
      }
      break;
    case WM_PRINT:
      // The edit wrapper prints frame and client first, then the client gets one more WM_PAINT
      // into the same dc.
      TzEditWnd::WndProc(message);
      PrintClient(reinterpret_cast<HDC>(message.WParam), WM_PAINT, 0);
      return;
    default:
      break;
  }
  TzEditWnd::WndProc(message);
  if (Detached) return;
  // After a paint the bars are read again; after a position change a visible frame is repainted.
  if (message.Msg == WM_PAINT) UpdateBarsInfo(this, true);
  if (message.Msg == WM_WINDOWPOSCHANGED && Visible()) SendMessageW(Handle, WM_NCPAINT, 0, 0);
}

}  // namespace skin
