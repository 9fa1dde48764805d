/*
 * Paints container windows (nested dialog pages, group boxes, platform panels and panels in
 * foreign dialogs) from the skin in place of their own procedures. Each WndProc first checks
 * whether it should act; if not, it hands the message straight to TzMainWnd::WndProc. When it does
 * act, it takes over erase, client paint, frame paint and print messages. Painting builds the
 * section image into SkinData->CacheBmp in PrepareCache, then copies it to the window while
 * leaving child windows out. CacheInvalid marks a cache that must be rebuilt, and PaintDeferred,
 * refreshed before each paint, skips the drawing entirely.
 */
#include "skin/windows/zPanelWnd.h"

#include <algorithm>
#include <cstring>

#include "platform/controls/Panel.h"
#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/windows/ButtonWrapperLayout.h"

namespace skin {

namespace {

// True only when the wrapper is attached and has skin data, and that data's manager exists and
// reports Active; every wrapper here except TzPanelWnd uses it to decide between handling messages
// and passing all of them to the base.
bool ManagerActive(const TzMainWnd& wrapper) {
  return !wrapper.Detached && wrapper.SkinData && wrapper.SkinData->SkinManager() &&
         wrapper.SkinData->SkinManager()->SkinData().Active;
}

// A DC for painting: the given one, else the window DC (released here).
class WindowDC {
 public:
  // owned_ is true only when no DC was given, so a DC that arrives with WM_PRINT or WM_ERASEBKGND
  // is never released here; if GetWindowDC fails, get() is null and callers return.
  WindowDC(HWND wnd, HDC given) : wnd_(wnd), dc_(given ? given : GetWindowDC(wnd)), owned_(!given) {}
  ~WindowDC() {
    if (owned_ && dc_) ReleaseDC(wnd_, dc_);
  }
  // Copying is deleted so one window DC cannot be released twice.
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }
  // Callers also read the coordinate space from this: an owned DC spans the whole window, while a
  // given one is treated as the client area's.
  bool owned() const { return owned_; }

 private:
  HWND wnd_;
  HDC dc_;
  bool owned_;
};

bool IsChildCreationOrDestruction(WPARAM wParam) {
  // The low word of WM_PARENTNOTIFY's wParam is the child event; other events, such as mouse
  // clicks, take the normal path.
  const UINT event = LOWORD(wParam);
  return event == WM_CREATE || event == WM_DESTROY;
}

SIZE ClientSize(HWND wnd) {
  RECT r{};
  GetClientRect(wnd, &r);
  return SIZE{r.right - r.left, r.bottom - r.top};
}

plat::TRect WholeRect(SIZE size) { return plat::TRect(0, 0, size.cx, size.cy); }

}  // namespace

// --- Nested dialog pages ---

void TzTransPanelWnd::PaintWindow() {
  // The bounds and size are refreshed from the screen before painting, so the cache and the copy
  // both use the current size.
  RECT r{};
  GetWindowRect(Handle, &r);
  WindowBounds = plat::TRect(r.left, r.top, r.right, r.bottom);
  WndSize = SIZE{r.right - r.left, r.bottom - r.top};
  PAINTSTRUCT ps{};
  // BeginPaint/EndPaint only bracket the paint; drawing goes through a separate window DC, not
  // ps.hdc.
  BeginPaint(Handle, &ps);
  if (HDC dc = GetWindowDC(Handle)) {
    // The cache is marked invalid before the rebuild command, so the section image is rebuilt on
    // every erase.
    SkinData->CacheInvalid = true;
    SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
    // The copy leaves out the rectangles of child windows, so the children paint themselves over
    // the parent.
    if (SkinData->CacheBmp)
      CopyCacheExcludingChildWindows(Handle, SkinData, WholeRect(WndSize), WholeRect(WndSize), dc, false, 0, 0);
    ReleaseDC(Handle, dc);
  }
  EndPaint(Handle, &ps);
}

void TzTransPanelWnd::WndProc(plat::TMessage& message) {
  if (ManagerActive(*this)) {
    // The erase is reported as done (Result 1) and WM_NCPAINT is swallowed, so the system draws
    // neither background nor frame while the skin is active.
    if (message.Msg == WM_ERASEBKGND) {
      PaintWindow();
      message.Result = 1;
      return;
    }
    if (message.Msg == WM_NCPAINT) return;
  }
  TzMainWnd::WndProc(message);
}

// --- Group boxes ---

void TzGroupBoxWnd::SelectCaptionFont() {
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  // A platform control's font is used when there is one; otherwise the window's WM_GETFONT font,
  // falling back to SYSTEM_FONT when that returns null.
  if (SkinData->OwnerControl) {
    canvas.Font().Assign(&SkinData->OwnerControl->Font());
  } else {
    auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    canvas.Font().SetHandle(font ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
  }
  // The font is selected into the cache DC because CaptionRect measures the text there.
  canvas.SelectFontIntoDc();
}

plat::TRect TzGroupBoxWnd::CaptionRect() {
  // EnsureCache comes first because the measuring below uses the cache's canvas.
  SkinData->EnsureCache();
  SelectCaptionFont();
  RECT r{0, 0, 0, 0};
  // With an empty caption r stays all zeros, so w and h are 0.
  if (!Caption.empty())
    DrawTextW(SkinData->CacheBmp->Canvas().Handle(), reinterpret_cast<LPCWSTR>(Caption.c_str()),
              static_cast<int>(Caption.size()), &r, DT_CALCRECT | DT_CENTER);
  const int w = r.right - r.left, h = r.bottom - r.top;
  // Worked example: a caption measuring 40x13 gives (6,0,54,15); an empty caption gives
  // (6,0,14,6), its height being max(4,0)+2.
  plat::TRect c(6, 0, w + 14, std::max(4, h) + 2);
  // A window narrower than the caption cuts it one pixel inside its right edge: an 80-wide box
  // with a 120-wide caption gives Right 79.
  if (WndSize.cx < w + 14) c.Right = WndSize.cx - 1;
  return c;
}

void TzGroupBoxWnd::CopyParentBackground(const plat::TRect& r) {
  plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
  TSkinBgInfo info;
  AskWindowBackground(info, ParentWnd, false);
  // A bitmap background is copied from the spot behind this window, shifted by ParentOffset and
  // the offsets the parent reports; any other kind is filled with the parent's solid colour.
  if (info.Kind == kBgBitmap && info.Bitmap) {
    BitBlt(canvas.Handle(), r.Left, r.Top, r.Width(), r.Height(), info.Bitmap->Canvas().Handle(),
           ParentOffset.x + info.OffsetX + r.Left, ParentOffset.y + info.OffsetY + r.Top, SRCCOPY);
  } else {
    canvas.Brush().SetStyle(plat::bsSolid);
    canvas.Brush().SetColor(plat::ColorToRGB(info.Color));
    canvas.FillRect(r);
  }
}

void TzGroupBoxWnd::PrepareCache() {
  SkinData->EnsureCache();
  // The cache is sized to the window on every call, before anything is drawn into it.
  SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  const plat::TRect c = CaptionRect();
  const int captionHeight = c.Height();
  // The strip above the frame gets the parent's background, because the section is drawn only from
  // half the caption height down.
  CopyParentBackground(plat::TRect(0, 0, WndSize.cx, captionHeight));
  TSkinBgInfo info;
  AskWindowBackground(info, ParentWnd, false);
  // The section starts at captionHeight/2, so the frame's top line runs through the middle of the
  // caption; the parent offset moves down by the same amount to keep the background aligned.
  DrawControlItem(SkinData, BgInfoToCacheInfo(info), true, 0,
                  plat::TRect(0, captionHeight / 2, WndSize.cx, WndSize.cy),
                  plat::TPoint{ParentOffset.x, ParentOffset.y + captionHeight / 2}, SkinData->CacheBmp.get(), true);
  if (!Caption.empty()) {
    // The caption rectangle is covered again with the parent's background so the frame line does
    // not show behind the text.
    CopyParentBackground(c);
    plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
    canvas.Brush().SetStyle(plat::bsClear);
    SelectCaptionFont();
    DrawControlTextAlt(canvas, Caption.c_str(), IsWindowEnabled(Handle) != FALSE, c,
                       DT_CENTER | DT_VCENTER | DT_SINGLELINE, SkinData, false, 0);
  }
  SkinData->CacheInvalid = false;
}

void TzGroupBoxWnd::Paint(HDC given) {
  UpdateWndGeometry(*this);
  PAINTSTRUCT ps{};
  // BeginPaint is called only for a normal paint that has an update region; a given DC (printing)
  // needs no validation.
  const bool inPaint = !given && GetUpdateRect(Handle, nullptr, FALSE);
  if (inPaint) BeginPaint(Handle, &ps);
  // While painting is deferred nothing is drawn and child windows are not resumed.
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    WindowDC dc(Handle, given);
    if (dc.get()) {
      // SaveDC/RestoreDC undo the clip exclusions on a DC that may belong to the caller.
      const int saved = SaveDC(dc.get());
      PrepareCache();
      if (DialogChild) {
        // The dialog paints the inside of the frame itself.
        TxSkinManager* manager = SkinData->SkinManager();
        const int mask = SkinData->BorderMaskIndex;
        int left = 0, right = 0, bottom = 0;
        // If the mask index is invalid, the widths stay 0 and the whole area below the caption is
        // excluded.
        if (manager && manager->IsValidMaskIndex(mask)) {
          left = manager->MaskWL(mask);
          right = manager->MaskWR(mask);
          bottom = manager->MaskWB(mask);
        }
        // The excluded rectangle runs from the left mask width and the caption height down to the
        // right and bottom mask widths, leaving only the frame and caption strip to draw.
        ExcludeClipRect(dc.get(), left, CaptionRect().Height(), WndSize.cx - right, WndSize.cy - bottom);
      }
      CopyCacheExcludingChildWindows(Handle, SkinData, WholeRect(WndSize), WholeRect(WndSize), dc.get(), false, 0, 0);
      // Windowless child controls of the owner are drawn onto the DC, since they have no windows
      // of their own to paint.
      if (auto* container = dynamic_cast<plat::TWinControl*>(SkinData->OwnerControl))
        PaintGraphicChildrenTo(dc.get(), container, POINT{0, 0});
      RestoreDC(dc.get(), saved);
    }
    ResumeChildWindowsPaint(Handle);
  }
  if (inPaint) EndPaint(Handle, &ps);
}

void TzGroupBoxWnd::WndProc(plat::TMessage& message) {
  if (!ManagerActive(*this)) {
    TzMainWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case SM_SKINCMD:
      if (SkinCmdCode(message.WParam) == SMC_SKINREMOVED && SkinData->OwnerControl) {
        plat::TControl* control = SkinData->OwnerControl;
        // On skin removal the owner loses csOpaque, and the command still reaches the base.
        control->SetControlStyle(control->ControlStyle() & ~plat::csOpaque);
      } else if (SkinCmdCode(message.WParam) == SMC_GETMANAGER) {
        // SMC_GETMANAGER is answered with the caption height, not passed on.
        message.Result = CaptionRect().Height();
        return;
      }
      break;
    case WM_SETTEXT: {
      // The base stores the new text first, then the cache is invalidated and the frame redrawn so
      // the new caption appears.
      TzMainWnd::WndProc(message);
      SkinData->CacheInvalid = true;
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
      return;
    }
    case WM_PARENTNOTIFY:
      if (IsChildCreationOrDestruction(message.WParam)) {
        TzMainWnd::WndProc(message);
        // Only creation asks the form to adapt the new control; destruction just reaches the base.
        if (LOWORD(message.WParam) == WM_CREATE)
          AskFormToAdaptControl(dynamic_cast<plat::TWinControl*>(SkinData->OwnerControl));
        return;
      }
      break;
    default:
      break;
  }
  if (!DialogChild) {
    switch (message.Msg) {
      case WM_PAINT: {
        // A platform group box is painted whole in WM_PAINT; the wParam DC is null for an ordinary
        // paint, and Paint then takes the window DC.
        PaintNothing(Handle);
        Paint(reinterpret_cast<HDC>(message.WParam));
        message.Result = 0;
        return;
      }
      case WM_ERASEBKGND:
        // The erase is reported done with nothing drawn because the paint covers the whole window.
        message.Result = 1;
        return;
      case WM_PRINT:
        // A printed paint always rebuilds the cache.
        SkinData->CacheInvalid = true;
        Paint(reinterpret_cast<HDC>(message.WParam));
        return;
      default:
        break;
    }
  } else {
    switch (message.Msg) {
      case WM_NCPAINT:
        Paint(nullptr);
        message.Result = 1;
        return;
      case WM_PAINT:
        // The system draws its own frame and caption in the client paint;
        // the skinned frame goes back over them.
        TzMainWnd::WndProc(message);
        Paint(reinterpret_cast<HDC>(message.WParam));  // a printed paint brings its DC
        return;
      default:
        break;
    }
  }
  TzMainWnd::WndProc(message);
}

// --- Platform panels ---

TzPanelWnd::TzPanelWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager, const std::string& section,
                       bool repaint)
    : TzMainWnd(handle, skinData, skinManager, section, repaint) {
  if (plat::TPanel* panel = Panel()) {
    // The section follows the bevels; the tests check that raised outer with lowered inner gives
    // GROUPBOX, and that no bevels and no border gives CHECKBOX.
    SkinData->SetSkinSection(PanelSectionForBevels(static_cast<PanelBevel>(panel->BevelOuter()),
                                                   static_cast<PanelBevel>(panel->BevelInner()),
                                                   panel->BorderStyle() == plat::bsSingle));
  }
}

plat::TPanel* TzPanelWnd::Panel() const {
  return SkinData ? dynamic_cast<plat::TPanel*>(SkinData->OwnerControl) : nullptr;
}

int TzPanelWnd::BorderInset() const {
  const SIZE client = ClientSize(Handle);
  RECT r{};
  GetWindowRect(Handle, &r);
  // Assumes equal borders on both sides: a 200-wide window with a 196-wide client gives 2.
  return (r.right - r.left - client.cx) / 2;
}

void TzPanelWnd::PrepareCache() {
  plat::TPanel* panel = Panel();
  // Without an owner TPanel nothing is drawn and CacheInvalid keeps its value.
  if (!panel) return;
  SkinData->EnsureCache();
  const int width = panel->Width(), height = panel->Height();
  SkinData->CacheBmp->SetSize(width, height);
  DrawControlItem(SkinData, SkinData->ReadParentBackground(), true, 0, plat::TRect(0, 0, width, height),
                  plat::TPoint{panel->Left(), panel->Top()}, SkinData->CacheBmp.get(), true);
  const std::u16string caption = panel->Caption();
  if (!caption.empty()) {
    // The caption rectangle is inset by BevelWidth for each bevel present plus BorderWidth:
    // BevelWidth 1, both bevels and BorderWidth 0 give an inset of 2.
    const int bevels = (panel->BevelInner() != plat::bvNone ? 1 : 0) + (panel->BevelOuter() != plat::bvNone ? 1 : 0);
    const int inset = panel->BevelWidth() * bevels + panel->BorderWidth();
    const SIZE client = ClientSize(Handle);
    plat::TRect r(inset, inset, client.cx - inset, client.cy - inset);
    plat::TCanvas& canvas = SkinData->CacheBmp->Canvas();
    canvas.Font().Assign(&panel->Font());
    canvas.Brush().SetStyle(plat::bsClear);
    const int lineHeight = canvas.TextHeight(std::u16string_view(u"W"));
    // The caption is centred as one line the height of "W": an inset of 2 in a 96-high client with
    // a 13-pixel line gives Top (2+94-13)/2 = 41 and Bottom 54.
    r.Top = (r.Top + r.Bottom - lineHeight) / 2;
    r.Bottom = r.Top + lineHeight;
    DrawControlTextAlt(canvas, caption.c_str(), panel->Enabled(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE,
                       SkinData, false, 0);
  }
  SkinData->CacheInvalid = false;
}

void TzPanelWnd::PaintBackground(HDC given) {
  plat::TPanel* panel = Panel();
  // Painting is skipped while the panel is being destroyed or its parent is still being created.
  if (!panel || (panel->ComponentState() & plat::csDestroying)) return;
  if (panel->Parent() && (panel->Parent()->ControlState() & plat::csCreating)) return;
  WindowDC dc(Handle, given);
  if (!dc.get()) return;
  const int saved = SaveDC(dc.get());
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    bool partlyHidden = false;
    if (SkinData->BgChangesOnMove()) {
      RECT clip{};
      GetClipBox(dc.get(), &clip);
      // When the background changes with position, a clip box smaller than the panel counts as
      // partly hidden and forces a rebuild.
      partlyHidden = clip.right - clip.left != panel->Width() || clip.bottom - clip.top != panel->Height();
    }
    if (partlyHidden || SkinData->CacheInvalid) PrepareCache();
    const int b = BorderInset();
    // A given DC is the client area's (its origin is b inside the window).
    const int origin = dc.owned() ? b : 0;
    const plat::TRect source(b, b, panel->Width() - b, panel->Height() - b);
    const plat::TRect target(origin, origin, origin + source.Width(), origin + source.Height());
    // Source and target are the client part of the cache; the offset origin-b (0 on a window DC,
    // -b on a client DC) moves child exclusions into the DC's coordinates.
    CopyCacheExcludingChildren(panel, SkinData, source, target, dc.get(), false, origin - b, origin - b);
    PaintGraphicChildrenTo(dc.get(), panel, POINT{origin - b, origin - b});
    ResumeChildrenPaint(panel);
  }
  RestoreDC(dc.get(), saved);
}

void TzPanelWnd::PaintBorder(HDC given) {
  UpdateWndGeometry(*this);
  WindowDC dc(Handle, given);
  if (!dc.get()) return;
  SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
  const int b = BorderInset();
  // The frame may come before the background: the cache is made here then.
  if (b > 0 && SkinData->CacheInvalid && !SkinData->IsPaintDeferred()) PrepareCache();
  if (b > 0 && SkinData->CacheBmp && !SkinData->CacheInvalid)
    CopyBorderStrips(dc.get(), 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, b);
}

void TzPanelWnd::WndProc(plat::TMessage& message) {
  plat::TPanel* panel = Panel();
  // Unlike the other wrappers, this one ignores ManagerActive: a panel without an owner TPanel,
  // one that takes no controls, or a detached wrapper gets only the base behaviour.
  if (!panel || !(panel->ControlStyle() & plat::csAcceptsControls) || Detached) {
    TzMainWnd::WndProc(message);
    return;
  }
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
        BroadcastToOwnerOrWindow(panel, Handle, message);
        break;
      case SMC_SKINREMOVED:
        // The section index is reset and csOpaque cleared before the base handles the removal.
        SkinData->SectionIndex = -1;
        panel->SetControlStyle(panel->ControlStyle() & ~plat::csOpaque);
        TzMainWnd::WndProc(message);
        return;
      case SMC_RESUMEDEFERREDPAINT:
        SkinData->PaintDeferred = false;
        // Clearing the flag alone would draw nothing, so a full redraw including the frame
        // follows.
        RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_ERASE | RDW_INVALIDATE);
        return;
      case SMC_ISSKINNED:
        message.Result = 1;
        return;
      // SMC_REBUILDCACHE is swallowed without reaching the base.
      case SMC_REBUILDCACHE:
        return;
      case SMC_GETAPPOBJECT:
        message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
        return;
      default:
        break;
    }
  } else if (SkinData->IsSkinned(false)) {
    switch (message.Msg) {
      case WM_SETTEXT:
        // For a hidden panel the text change goes to the base unchanged.
        if (!IsWindowVisible(Handle)) break;
        // Redraw is off while the base sets the text, then the cache is invalidated and WM_PAINT
        // is sent directly.
        SendMessageW(Handle, WM_SETREDRAW, FALSE, 0);
        TzMainWnd::WndProc(message);
        SendMessageW(Handle, WM_SETREDRAW, TRUE, 0);
        SkinData->CacheInvalid = true;
        SendMessageW(Handle, WM_PAINT, 0, 0);
        return;
      case WM_PAINT: {
        // The client paint is left empty; the background erase draws the panel.
        PaintNothing(Handle, true);
        return;
      }
      case WM_ERASEBKGND:
        PaintBackground(reinterpret_cast<HDC>(message.WParam));
        message.Result = 1;
        return;
      case WM_NCPAINT:
        PaintBorder(nullptr);
        message.Result = 0;
        return;
      case WM_UPDATEUISTATE:
        message.Result = 1;
        return;
      case WM_PARENTNOTIFY:
        if (!IsChildCreationOrDestruction(message.WParam)) break;
        TzMainWnd::WndProc(message);
        if (LOWORD(message.WParam) == WM_CREATE) AskFormToAdaptControl(panel);
        return;
      // Printing draws background and border into the same given DC.
      case WM_PRINT:
        PaintBackground(reinterpret_cast<HDC>(message.WParam));
        PaintBorder(reinterpret_cast<HDC>(message.WParam));
        return;
      default:
        break;
    }
  }
  TzMainWnd::WndProc(message);
  // After a position change is processed, the frame is painted again.
  if (message.Msg == WM_WINDOWPOSCHANGING && !Detached) SendMessageW(Handle, WM_NCPAINT, 0, 0);
}

// --- Panels inside foreign dialogs ---

TzDlgPanelWnd::TzDlgPanelWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager,
                             const std::string& section, bool repaint)
    : TzMainWnd(handle, skinData, skinManager, section, repaint) {
  // PanelControl is the application's control that owns this window, or null when there is none or
  // it is no TWinControl.
  PanelControl =
      dynamic_cast<plat::TWinControl*>(FindControlByHandle(handle, plat::detail::CurrentApplication()));
  // Only a control whose class name is exactly "TPanel" takes the global colour and CHECKBOX; any
  // other window gets GROUPBOX.
  if (PanelControl && std::strcmp(PanelControl->ClassName(), "TPanel") == 0) {
    TakeGlobalColor();
    SkinData->SetSkinSection("CHECKBOX");
  } else {
    SkinData->SetSkinSection("GROUPBOX");
  }
}

void TzDlgPanelWnd::TakeGlobalColor() {
  // The default manager is used when the wrapper has none, and the colour is set only when it
  // differs.
  TxSkinManager* manager = SkinManager ? SkinManager : DefaultManager();
  if (PanelControl && manager && PanelControl->Color() != manager->GlobalColorRGB())
    PanelControl->SetColor(manager->GlobalColorRGB());
}

void TzDlgPanelWnd::ApplySkinColors() {
  TzMainWnd::ApplySkinColors();
  // The global colour is applied after the base applies the skin's colours.
  TakeGlobalColor();
}

void TzDlgPanelWnd::PrepareCache() {
  UpdateWndGeometry(*this);
  SkinData->EnsureCache();
  // The cache is resized only when the window size has changed.
  if (SkinData->CacheBmp->Width() != WndSize.cx || SkinData->CacheBmp->Height() != WndSize.cy)
    SkinData->CacheBmp->SetSize(WndSize.cx, WndSize.cy);
  DrawControlItem(SkinData, ReadWindowParentBackground(Handle), true, 0, WholeRect(WndSize),
                  plat::TPoint{ParentOffset.x, ParentOffset.y}, SkinData->CacheBmp.get(), true);
  SkinData->CacheInvalid = false;
}

void TzDlgPanelWnd::PaintClient(HDC given) {
  WindowDC dc(Handle, given);
  if (!dc.get()) return;
  const int saved = SaveDC(dc.get());
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (!SkinData->PaintDeferred) {
    PrepareCache();
    const int b = (WndSize.cx - ClientSize(Handle).cx) / 2;
    const int origin = dc.owned() ? b : 0;
    // Only the client part of the cache is copied, to the client's origin in the DC.
    BitBlt(dc.get(), origin, origin, WndSize.cx - 2 * b, WndSize.cy - 2 * b, SkinData->CacheBmp->Canvas().Handle(), b,
           b, SRCCOPY);
  }
  RestoreDC(dc.get(), saved);
}

void TzDlgPanelWnd::PaintBorder(HDC given) {
  UpdateWndGeometry(*this);
  const int b = (WndSize.cx - ClientSize(Handle).cx) / 2;
  // A border narrower than -5 paints nothing, since the strips would be b+6 wide.
  if (b < -5) return;
  WindowDC dc(Handle, given);
  if (!dc.get()) return;
  // The cache is rebuilt on every frame paint.
  SkinData->CacheInvalid = true;
  PrepareCache();
  // The strips are b+6 wide, reaching six pixels past the system border: a borderless panel gets
  // 6-pixel strips, matching the erase handler's clip.
  CopyBorderStrips(dc.get(), 0, 0, WndSize.cx, WndSize.cy, SkinData->CacheBmp->Canvas().Handle(), 0, 0, b + 6);
}

void TzDlgPanelWnd::WndProc(plat::TMessage& message) {
  if (!ManagerActive(*this)) {
    TzMainWnd::WndProc(message);
    return;
  }
  switch (message.Msg) {
    case SM_SKINCMD:
      if (SkinCmdCode(message.WParam) == SMC_SKINAPPLIED) BroadcastToOwnerOrWindow(PanelControl, Handle, message);
      break;
    case WM_SETTEXT:
      if (IsWindowVisible(Handle)) SkinData->CacheInvalid = true;
      break;
    case WM_PAINT: {
      // A client paint only re-applies the colour; the content is drawn during the erase.
      TakeGlobalColor();
      PaintNothing(Handle);
      return;
    }
    case WM_ERASEBKGND: {
      auto dc = reinterpret_cast<HDC>(message.WParam);
      const int saved = SaveDC(dc);
      PaintClient(dc);
      // The panel's own WM_PAINT is called with the erase DC, clipped 6 pixels inside, so its
      // content lands inside the skinned band.
      IntersectClipRect(dc, 6, 6, WndSize.cx - 6, WndSize.cy - 6);
      // The panel draws its content inside the skinned band.
      CallPrevWndProc(Handle, WM_PAINT, message.WParam, message.LParam);
      RestoreDC(dc, saved);
      message.Result = 1;
      return;
    }
    case WM_NCPAINT:
      PaintBorder(nullptr);
      message.Result = 1;
      return;
    case WM_UPDATEUISTATE:
      message.Result = 1;
      return;
    case WM_PARENTNOTIFY:
      if (!IsChildCreationOrDestruction(message.WParam)) break;
      TzMainWnd::WndProc(message);
      TakeGlobalColor();
      if (LOWORD(message.WParam) == WM_CREATE) AskFormToAdaptControl(PanelControl);
      return;
    case WM_PRINT:
      PaintClient(reinterpret_cast<HDC>(message.WParam));
      PaintBorder(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_THEMECHANGED:
      // A theme change sets the panel back to clBtnFace before the base handles the message.
      if (PanelControl && PanelControl->Color() != plat::clBtnFace) PanelControl->SetColor(plat::clBtnFace);
      break;
    default:
      break;
  }
  TzMainWnd::WndProc(message);
}

}  // namespace skin
