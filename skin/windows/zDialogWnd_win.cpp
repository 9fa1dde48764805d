// The dialog wrapper's life, its window procedure and the title bar's
// mouse handling; the painting is in zDialogWndPaint_win.cpp.
#include "skin/windows/zDialogWnd.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/gdi/Font.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinableMenus.h"
#include "skin/engine/zGlow.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zSystemMenu.h"

namespace skin {

// Both are process-wide, so a press held in one dialog is seen by the WM_LBUTTONUP handling of
// every dialog wrapper. PressButton sets DialogButtonDown, and SetHotButton and LeftButtonUp clear
// it.
bool DialogButtonDown = false;
bool DialogRgnBusy = false;

namespace {

// Sent by some dialogs when their child windows were made anew.
constexpr UINT kChildrenRemade = 0x052E;

// The four caption-button codes that a left press turns into a pressed button.
bool IsButtonCode(int code) {
  return code == HtMinButton || code == HtMaxButton || code == HtClose || code == HtHelp;
}

// Read again on every call, so frame and caption sizes follow changes to the system settings.
DialogSystemMetrics SystemMetrics() {
  DialogSystemMetrics sys;
  sys.FrameX = GetSystemMetrics(SM_CXFRAME);
  sys.FrameY = GetSystemMetrics(SM_CYFRAME);
  sys.DlgFrameX = GetSystemMetrics(SM_CXDLGFRAME);
  sys.DlgFrameY = GetSystemMetrics(SM_CYDLGFRAME);
  sys.CaptionY = GetSystemMetrics(SM_CYCAPTION);
  sys.SmIconX = GetSystemMetrics(SM_CXSMICON);
  sys.SmIconY = GetSystemMetrics(SM_CYSMICON);
  return sys;
}

}  // namespace

// Creates the buttons' background bitmap and a system menu tied to this dialog, and defers
// painting. Until InitFromWindow runs, Style is 0, so no buttons are drawn and no WS_SYSMENU is
// put back.
TzDialogWnd::TzDialogWnd(HWND handle, TxCommonData* skinData, TxSkinManager* skinManager, const std::string& section,
                         bool repaint)
    : TzScrollWnd(handle, skinData, skinManager, section, repaint) {
  ButtonsBg = std::make_unique<plat::TBitmap>();
  SystemMenu = std::make_unique<TzSystemMenu>(nullptr);
  SystemMenu->Dialog = this;
  SystemMenu->UpdateItems();
  if (SkinData) SkinData->SetPaintDeferred(true);
  if (TxSkinManager* manager = DefaultManager(); manager && manager->SkinnedPopups())
    manager->Menus().HookPopupMenu(*SystemMenu, true);
}

TzDialogWnd::~TzDialogWnd() {
  // Given back here, while this class's RestoreOwnColors still runs.
  if (!Detached) {
    GiveWindowBack(*this);
    RestoreOwnColors();
    Detached = true;
  }
  // Unhooks the menu from the same default manager that hooked it in the constructor, then frees
  // it.
  if (SystemMenu) {
    if (TxSkinManager* manager = DefaultManager()) manager->Menus().HookPopupMenu(*SystemMenu, false);
    SystemMenu.reset();
  }
  ButtonsBg.reset();
  CaptionFont.reset();
  ClearGlowEffects();
}

// Prefers the small icon and falls back to the big one. IconHandle may stay null, and then no icon
// is drawn or counted in the caption layout.
void TzDialogWnd::InitFromWindow() {
  if (!Handle) return;
  Style = static_cast<uint32_t>(GetWindowLongPtrW(Handle, GWL_STYLE));
  ExStyle = static_cast<uint32_t>(GetWindowLongPtrW(Handle, GWL_EXSTYLE));
  FrameKind = DialogFrameKindOf(Style);
  IconHandle = reinterpret_cast<HICON>(SendMessageW(Handle, WM_GETICON, ICON_SMALL, 0));
  if (!IconHandle) IconHandle = reinterpret_cast<HICON>(SendMessageW(Handle, WM_GETICON, ICON_BIG, 0));
  CaptionFont = std::make_unique<plat::TFont>();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0)) {
    // Only a font the system can make replaces the default.
    if (HFONT probe = CreateFontIndirectW(&metrics.lfCaptionFont)) {
      DeleteObject(probe);
      CaptionFont->AssignLogFont(metrics.lfCaptionFont);
    }
  }
  // The wrapper draws the system buttons itself.
  if (Style & WS_SYSMENU) SetWindowLongPtrW(Handle, GWL_STYLE, static_cast<LONG_PTR>(Style & ~WS_SYSMENU));
  // Called after FrameKind is read, because the glyph set depends on it.
  ChooseButtonMasks();
  SystemMenu->UpdateItems();
  // Both flags make the next WM_NCPAINT rebuild the picture and the region.
  RgnChanged = true;
  if (SkinData) SkinData->CacheInvalid = true;
}

// Does nothing once the window is gone. The region is removed only when the wrapper set it.
// WS_SYSMENU is added back only if the style read at init had it and the window now lacks it.
void TzDialogWnd::RestoreOwnColors() {
  if (!IsWindow(Handle)) return;
  if (regionSet_) {
    regionSet_ = false;
    SetWindowRgn(Handle, nullptr, TRUE);
  }
  if (!(Style & WS_SYSMENU)) return;
  const LONG_PTR now = GetWindowLongPtrW(Handle, GWL_STYLE);
  if (!(now & WS_SYSMENU)) SetWindowLongPtrW(Handle, GWL_STYLE, now | WS_SYSMENU);
}

// Zoomed, iconic and the class's CS_NOCLOSE are read live, and all three are false without a
// window.
DialogState TzDialogWnd::State() const {
  DialogState d;
  d.Style = Style;
  d.ExStyle = ExStyle;
  d.Kind = FrameKind;
  d.Zoomed = Handle && IsZoomed(Handle);
  d.Iconic = Handle && IsIconic(Handle);
  d.ClassNoClose = Handle && (GetClassLongPtrW(Handle, GCL_STYLE) & CS_NOCLOSE);
  return d;
}

// These go through State() and SystemMetrics() on each call and keep nothing.
int TzDialogWnd::FrameWidth() const { return DialogFrameWidth(State(), SystemMetrics()); }
int TzDialogWnd::FrameHeight() const { return DialogFrameHeight(State(), SystemMetrics()); }
int TzDialogWnd::CaptionHeight() const { return DialogCaptionHeight(State(), SystemMetrics()); }

namespace {

// The client size is taken from right and bottom, since GetClientRect gives a rectangle at (0,0).
// It stays 0 without a window. Scroll bar sizes are filled in only for bars that are shown.
DialogSizes SizesOf(const TzDialogWnd& w) {
  DialogSizes s;
  s.WindowWidth = w.DialogSize.cx;
  s.WindowHeight = w.DialogSize.cy;
  RECT client{};
  if (w.Handle) GetClientRect(w.Handle, &client);
  s.ClientWidth = client.right;
  s.ClientHeight = client.bottom;
  if (w.VertBar && w.VertBar->Shown) s.ShownVertBar = GetScrollBarMetric(w.VertBar.get(), true, true);
  if (w.HorzBar && w.HorzBar->Shown) s.ShownHorzBar = GetScrollBarMetric(w.HorzBar.get(), true, true);
  return s;
}

}  // namespace

int TzDialogWnd::TopHeight() const { return DialogTopHeight(State(), SystemMetrics(), SizesOf(*this)); }
int TzDialogWnd::SideWidth() const { return DialogSideWidth(SizesOf(*this)); }
int TzDialogWnd::TitleHeight() const { return DialogTitleHeight(State(), SystemMetrics(), SizesOf(*this)); }
int TzDialogWnd::ButtonsWidth() const { return DialogButtonsWidth(State(), ButtonMetrics()); }

// A glyph size is filled in only when the button's mask is valid, and its Valid flag reports this.
// Without a manager every glyph is invalid and the BI values keep their defaults.
DialogButtonMetrics TzDialogWnd::ButtonMetrics() const {
  DialogButtonMetrics m;
  const DialogState d = State();
  const DialogSystemMetrics sys = SystemMetrics();
  m.WindowWidth = DialogSize.cx;
  m.FrameWidth = DialogFrameWidth(d, sys);
  m.FrameHeight = DialogFrameHeight(d, sys);
  m.CaptionHeight = DialogCaptionHeight(d, sys);
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (manager) {
    m.BIRight = manager->SkinData().BiRight;
    m.BIVAlign = manager->SkinData().BiVAlign;
  }
  auto size = [&](const TxCaptionButton& b, GlyphSize& out, bool& valid) {
    valid = manager && manager->IsValidMaskIndex(b.ImageIndex);
    if (!valid) return;
    const plat::TPoint state = manager->GetMaskStateSize(b.ImageIndex);
    out = GlyphSize{state.X, state.Y};
  };
  size(Buttons.Min, m.Min, m.MinValid);
  size(Buttons.Max, m.Max, m.MaxValid);
  size(Buttons.Close, m.Close, m.CloseValid);
  size(Buttons.Help, m.Help, m.HelpValid);
  return m;
}

// Glyphs come from GLOBALINFO only, and nothing changes when that section is missing. Unread and
// Sizing frames use the sizeable set and every other kind the dialog set. Only ImageIndex and
// BigGlyph are copied, so each button's rectangle and state are kept.
void TzDialogWnd::ChooseButtonMasks() {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  if (!manager) return;
  const int global = manager->SectionIndexOf("GLOBALINFO");
  if (global < 0) return;
  CaptionForm form;
  const bool fullFrame = FrameKind == DialogFrameKind::Unread || FrameKind == DialogFrameKind::Sizing;
  form.BorderStyle = fullFrame ? FormBorder::Sizeable : FormBorder::Dialog;
  CaptionButtonSet set;
  PrepareCaptionGlyphs(set, form, false, [&](std::string_view name) {
    return manager->MaskIndexOf(global, "GLOBALINFO", std::string(name));
  });
  auto take = [](TxCaptionButton& to, const TxCaptionButton& from) {
    to.ImageIndex = from.ImageIndex;
    to.BigGlyph = from.BigGlyph;
  };
  take(Buttons.Min, set.Min);
  take(Buttons.Max, set.Max);
  take(Buttons.Close, set.Close);
  take(Buttons.Help, set.Help);
  if (SkinData) SkinData->CacheInvalid = true;
}

// The colour is the manager's global colour, or COLOR_BTNFACE without a manager. A new brush is
// made only when that colour changes. bgBrush_ owns the brush, so callers only borrow it.
HBRUSH TzDialogWnd::BackgroundBrush() {
  TxSkinManager* manager = DefaultManager();
  const COLORREF color = manager ? static_cast<COLORREF>(manager->GlobalColorRGB()) : GetSysColor(COLOR_BTNFACE);
  if (!bgBrush_ || color != bgBrushColor_) {
    bgBrush_.reset(CreateSolidBrush(color));
    bgBrushColor_ = color;
  }
  return bgBrush_.get();
}

// Refreshes DialogRect and DialogSize from the shared geometry helper. It runs before hit testing,
// non-client painting and erasing.
void TzDialogWnd::ReadGeometry() {
  UpdateWndGeometry(*this);
  DialogRect = WindowBounds;
  DialogSize = WndSize;
}

// Does nothing until the provider sets WrapChildren. It is called on every WM_NCPAINT, on
// SMC_SKINCHILDREN, on the first erase and on kChildrenRemade, and the returned value is ignored.
void TzDialogWnd::DoWrapChildren() {
  if (WrapChildren && Handle) WrapChildren(Handle);
}

// --- Hot and pressed buttons ---

void TzDialogWnd::SetHotButton(int code, bool repaint) {
  // The same code again changes nothing, so repeated hit tests over one button do not repaint it.
  // A hidden button (state below 0) keeps its state. Setting a new hot button also ends any press.
  if (code == HotButton) return;
  const int previous = HotButton;
  if (TxCaptionButton* button = Buttons.ByHitCode(previous); button && button->State >= 0) button->State = 0;
  if (repaint) RepaintButton(previous);
  HotButton = code;
  if (TxCaptionButton* button = Buttons.ByHitCode(code); button && button->State >= 0) button->State = 1;
  DialogButtonDown = false;
  if (repaint) RepaintButton(code);
}

// Both the old and the new button are always repainted. Maximize becomes pressed only when the
// window can maximize, or is zoomed and can restore. DialogButtonDown is set even when the button
// is not shown as pressed.
void TzDialogWnd::PressButton(int code) {
  const int previous = HotButton;
  if (TxCaptionButton* button = Buttons.ByHitCode(previous); button && button->State >= 0) button->State = 0;
  RepaintButton(previous);
  HotButton = code;
  const DialogState d = State();
  const bool pressable = code != HtMaxButton || CanMaximize(d) || (d.Zoomed && CanRestore(d));
  if (TxCaptionButton* button = Buttons.ByHitCode(code); button && button->State >= 0 && pressable) button->State = 2;
  DialogButtonDown = true;
  RepaintButton(code);
}

// Menu items are refreshed and tied to this window before each popup at the given screen point.
void TzDialogWnd::PopupSystemMenu(int x, int y) {
  if (!SystemMenu || !Handle) return;
  SystemMenu->UpdateItems();
  SystemMenu->SetWindowHandle(Handle);
  SystemMenu->Popup(x, y);
}

// --- The window procedure ---

void TzDialogWnd::PassOn(plat::TMessage& message) {
  const UINT msg = message.Msg;
  const WPARAM wParam = message.WParam;
  // Runs after the base handling. Only the top 12 bits of a WM_SYSCOMMAND WParam name the command,
  // since the low four bits are used by the system.
  TzScrollWnd::WndProc(message);
  if (msg == WM_SYSCOMMAND && !Detached && (Style & WS_MAXIMIZEBOX)) {
    const UINT command = static_cast<UINT>(wParam & 0xFFF0);
    if (command == SC_MAXIMIZE || command == SC_RESTORE) {
      // The maximize button is drawn normal again, not hot.
      HotButton = HtMaxButton;
      SetHotButton(0, true);
    }
  }
}

// Returns true when the command is fully handled here, and false to pass it on through PassOn.
// SMC_SKINAPPLIED resolves indexes only when LParam names this wrapper's manager. It then picks
// glyphs again and forwards the same message to each direct child.
bool TzDialogWnd::HandleSkinCommand(plat::TMessage& message) {
  TxSkinManager* manager = SkinData ? SkinData->SkinManager() : nullptr;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (SkinData && message.LParam == reinterpret_cast<LPARAM>(manager)) SkinData->ResolveIndexes();
      if (manager) ChooseButtonMasks();
      for (HWND child = GetWindow(Handle, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, message.Msg, message.WParam, message.LParam);
      return true;
    case SMC_REPAINTSKIN:
      if (SkinData) {
        SkinData->ResolveIndexes();
        SkinData->CacheInvalid = true;
        SkinData->RepaintOwner();
      }
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return true;
    // Returns false so the base class also sees the command. An argument of 1 turns deferring on,
    // and that also invalidates the cache.
    case SMC_SETPAINTDEFERRED:
      if (SkinData) {
        SkinData->SetPaintDeferred(SkinCmdArgument(message.WParam) == 1);
        if (SkinData->IsPaintDeferred()) SkinData->CacheInvalid = true;
      }
      return false;
    case SMC_ISPAINTDEFERRED:
      if (!SkinData) return false;
      message.Result = SkinData->PaintDeferred ? 1 : 0;
      return true;
    case SMC_ISBGTEXTURED: {
      const TxGeneralData* section = SkinData ? SkinData->SectionData() : nullptr;
      // Counts as textured when the section's gradient and image percentages add up to more than
      // 0.
      message.Result = section && section->GradientPercent + section->ImagePercent > 0 ? 1 : 0;
      return true;
    }
    case SMC_GETBGCOLOR:
      message.Result = SkinData ? static_cast<LRESULT>(SkinData->GetBgColor(0, nullptr)) : 0;
      return true;
    case SMC_SKINCHILDREN:
      DoWrapChildren();
      return false;
    case SMC_GETBG:
      if (SkinData && message.LParam) {
        auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
        SkinData->FillBgInfo(info, 0, Handle);
        // For a bitmap background that is not drawn yet, the offsets move by the side width and
        // title height, placing the client area within the window picture.
        if (info.Kind == kBgBitmap && !info.DrawRequested) {
          info.OffsetX += SideWidth();
          info.OffsetY += TitleHeight();
        }
      }
      return true;
    case SMC_GETCLIENTOFFSET:
      // The low word is the side width and the high word the title height. 8 and 31 give
      // 0x001F0008.
      message.Result = MAKELONG(SideWidth(), TitleHeight());
      return true;
    default:
      return false;
  }
}

// A detached wrapper hands every message to the base class. Visibility is read once, and several
// cases fall through to PassOn when the window is hidden.
void TzDialogWnd::WndProc(plat::TMessage& message) {
  if (Detached) {
    TzScrollWnd::WndProc(message);
    return;
  }
  const bool visible = IsWindowVisible(Handle) != 0;
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY:
      // The hot button is cleared without a repaint, since the window is going away.
      if (HotButton) SetHotButton(0, false);
      TzScrollWnd::WndProc(message);
      return;
    case SM_SKINCMD:
      if (!HandleSkinCommand(message)) PassOn(message);
      return;
    case WM_NCHITTEST: {
      ReadGeometry();
      // The hit test runs in window coordinates: the screen point minus DialogRect's top-left
      // corner.
      const plat::TPoint at{GET_X_LPARAM(message.LParam) - DialogRect.Left,
                            GET_Y_LPARAM(message.LParam) - DialogRect.Top};
      const DialogHit hit = DialogHitTest(at, State(), Buttons, ButtonMetrics(), GetSystemMetrics(SM_CXSMICON),
                                          DialogSize.cy);
      // Nowhere and the caption are left to the default handling with no hot button. Any other hit
      // returns its code and makes hit.Hot the hot button.
      if (hit.Code == HtNowhere || hit.Code == HtCaption) {
        SetHotButton(0, true);
        PassOn(message);
        return;
      }
      SetHotButton(hit.Hot, true);
      message.Result = hit.Code;
      return;
    }
    case WM_NCPAINT:
      if (!visible) break;
      ReadGeometry();
      // The caption is read again on each frame paint. The result is 1 and the previous procedure
      // is not called.
      Caption = GetWndText(Handle);
      PaintNonClient();
      message.Result = 1;
      return;
    case WM_NCACTIVATE:
      if (!visible) break;
      // DWM draws the non-client area only when the skin is off. Redrawing is off while the
      // previous procedure handles activation. Active then comes from the low word, and the whole
      // frame is invalidated.
      SetDwmNcRendering(Handle, !SkinData || !SkinData->IsSkinned(false));
      SendMessageW(Handle, WM_SETREDRAW, 0, 0);
      CallPrev(message);
      Active = LOWORD(message.WParam) != 0;
      SendMessageW(Handle, WM_SETREDRAW, 1, 0);
      if (SkinData) SkinData->CacheInvalid = true;
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_ALLCHILDREN | RDW_INVALIDATE);
      return;
    case WM_ERASEBKGND:
      ReadGeometry();
      if (!ChildrenWrapped) {
        ChildrenWrapped = true;
        DoWrapChildren();
      }
      PaintClient(reinterpret_cast<HDC>(message.WParam));
      message.Result = 1;
      return;
    case WM_PAINT:
      // The DWM policy is set once, on the first WM_PAINT.
      if (!DwmPolicySet) {
        DwmPolicySet = true;
        SetDwmNcRendering(Handle, !SkinData || !SkinData->IsSkinned(false));
      }
      CallPrev(message);
      return;
    case WM_WINDOWPOSCHANGED: {
      // Only a new size changes the picture and the region; setting the
      // region itself moves nothing and must not ask for another.
      const auto* pos = reinterpret_cast<const WINDOWPOS*>(message.LParam);
      // A message without a WINDOWPOS counts as a change.
      if (!DialogRgnBusy && (!pos || !(pos->flags & SWP_NOSIZE) || (pos->flags & SWP_FRAMECHANGED))) {
        if (SkinData) SkinData->CacheInvalid = true;
        RgnChanged = true;
      }
      CallPrev(message);
      return;
    }
    case WM_SIZE:
      // A new size invalidates the picture and the region, and the redraw is done at once with
      // erasing.
      if (SkinData) SkinData->CacheInvalid = true;
      RgnChanged = true;
      CallPrev(message);
      RedrawWindow(Handle, nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
      return;
    case WM_SETTEXT:
    case WM_ENABLE:
      if (!visible) break;
      CallPrev(message);
      // The caption is read after the previous procedure has stored the new text. The WM_NCPAINT
      // sent next repaints the frame before this call returns.
      if (message.Msg == WM_SETTEXT) Caption = GetWndText(Handle);
      if (SkinData) SkinData->CacheInvalid = true;
      SendMessageW(Handle, WM_NCPAINT, 0, 0);
      return;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
      // Owner-drawn statics get a transparent background mode, and the message still goes on to
      // PassOn.
      if (item && item->CtlType == ODT_STATIC) SetBkMode(item->hDC, TRANSPARENT);
      break;
    }
    case WM_CTLCOLORDLG:
      // Answers with the skin brush without calling the previous procedure.
      message.Result = reinterpret_cast<LRESULT>(BackgroundBrush());
      return;
    case WM_GETDLGCODE:
      return;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_LBUTTONUP:
    case WM_NCLBUTTONDBLCLK:
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
      HandleMouse(message);
      return;
    // Once the previous procedure has remade the children, they are wrapped and the frame is
    // redrawn at once.
    case kChildrenRemade:
      CallPrev(message);
      DoWrapChildren();
      RedrawWindow(Handle, nullptr, nullptr, RDW_FRAME | RDW_UPDATENOW | RDW_INVALIDATE);
      return;
    default:
      break;
  }
  PassOn(message);
}

void TzDialogWnd::HandleMouse(plat::TMessage& message) {
  // For the non-client messages WParam is the hit-test code. The mouse-move and mouse-leave cases
  // do not use it.
  const int code = static_cast<int>(message.WParam);
  switch (message.Msg) {
    case WM_NCLBUTTONDOWN:
      LeftButtonDown(message);
      return;
    case WM_LBUTTONUP:
      // Its WParam holds key flags; only the release of a held caption
      // button is the title bar's.
      if (!DialogButtonDown) break;
      message.WParam = static_cast<WPARAM>(HotButton);
      LeftButtonUp(message);
      return;
    case WM_NCLBUTTONUP:
      LeftButtonUp(message);
      return;
    case WM_NCLBUTTONDBLCLK: {
      const DialogState d = State();
      // A caption double click restores a zoomed or iconic window and maximizes any other, but
      // only if allowed. A double click on the system icon closes the window. Neither is passed
      // on.
      if (code == HtCaption && (CanMaximize(d) || CanRestore(d))) {
        SysCommand(d.Zoomed || d.Iconic ? SC_RESTORE : SC_MAXIMIZE);
        if (SystemMenu) SystemMenu->UpdateItems();
      } else if (code == HtSysMenu) {
        SysCommand(SC_CLOSE);
      }
      message.Result = 0;
      return;
    }
    case WM_NCRBUTTONDOWN:
      // Right clicks on the caption or the icon are swallowed here. The release there opens the
      // skinned menu at the screen point in LParam.
      if (code == HtCaption || code == HtSysMenu) {
        message.Result = 0;
        return;
      }
      break;
    case WM_NCRBUTTONUP:
      if (code == HtCaption || code == HtSysMenu) {
        SetHotButton(0, true);
        PopupSystemMenu(GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam));
      }
      message.Result = 0;
      return;
    case WM_MOUSEMOVE:
      // Moving over an enabled dialog clears the manager's hot window before the message is passed
      // on.
      if (IsWindowEnabled(Handle))
        if (TxSkinManager* manager = DefaultManager()) manager->SetHotWindow(nullptr);
      break;
    case WM_MOUSELEAVE:
      SetHotButton(0, true);
      break;
    default:
      break;
  }
  PassOn(message);
}

// On the icon, the menu opens below it, at left plus frame and top plus frame plus small icon
// height. Caption buttons are pressed without passing the message on, and an iconic window starts
// a drag move.
void TzDialogWnd::LeftButtonDown(plat::TMessage& message) {
  const int code = static_cast<int>(message.WParam);
  if (code == HtSysMenu) {
    SetHotButton(0, true);
    PopupSystemMenu(DialogRect.Left + FrameWidth(), DialogRect.Top + FrameHeight() + GetSystemMetrics(SM_CYSMICON));
    message.Result = 0;
    return;
  }
  if (IsButtonCode(code)) {
    PressButton(code);
    message.Result = 0;
    return;
  }
  if (IsIconic(Handle)) {
    SysCommand(ScDragMove);
    message.Result = 0;
    return;
  }
  SetHotButton(0, true);
  const int y = GET_Y_LPARAM(message.LParam) - DialogRect.Top;
  // In a zoomed window, a press within the frame and caption is swallowed, which stops the default
  // handling from starting a drag. It only takes focus if the dialog is inactive.
  if (IsZoomed(Handle) && y <= FrameHeight() + CaptionHeight()) {
    if (!Active) SetFocus(Handle);
    message.Result = 0;
    return;
  }
  PassOn(message);
}

// A button acts only when a press is down. Minimize also checks that the release point lies inside
// its rectangle, edges included. WM_LBUTTONUP carries a client point, which is turned into a
// screen point first. A release outside is not handled and goes to the previous procedure.
void TzDialogWnd::LeftButtonUp(plat::TMessage& message) {
  const int code = static_cast<int>(message.WParam);
  const bool down = DialogButtonDown;
  const DialogState d = State();
  bool handled = true;
  switch (code) {
    case HtMinButton: {
      if (!down) {
        SetHotButton(0, true);
        break;
      }
      POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
      if (message.Msg == WM_LBUTTONUP) ClientToScreen(Handle, &p);
      const plat::TPoint at{p.x - DialogRect.Left, p.y - DialogRect.Top};
      const plat::TRect& r = Buttons.Min.Rect;
      if (at.X >= r.Left && at.X <= r.Right && at.Y >= r.Top && at.Y <= r.Bottom) {
        SetHotButton(0, true);
        SysCommand(d.Iconic ? SC_RESTORE : SC_MINIMIZE);
      } else {
        handled = false;
      }
      break;
    }
    case HtMaxButton:
      // An iconic window that cannot maximize ignores the release, which still counts as handled.
      if (d.Iconic && !CanMaximize(d)) break;
      SetHotButton(0, true);
      if (down) {
        SysCommand(d.Zoomed ? SC_RESTORE : SC_MAXIMIZE);
        if (SystemMenu) SystemMenu->UpdateItems();
      }
      break;
    case HtClose:
      if (down) {
        // The close button and the press are reset before SC_CLOSE is sent.
        Buttons.Close.State = 0;
        DialogButtonDown = false;
        SysCommand(SC_CLOSE);
      }
      break;
    case HtHelp:
      SetHotButton(0, true);
      if (down) {
        SysCommand(SC_CONTEXTHELP);
        if (SystemMenu) SystemMenu->UpdateItems();
        SendMessageW(Handle, WM_NCPAINT, 0, 0);
      }
      break;
    default:
      handled = false;
      break;
  }
  // The press is cleared on every path, whether handled or not.
  DialogButtonDown = false;
  if (!handled) {
    CallPrev(message);
  } else {
    message.Result = 0;
  }
  message.WParam = 0;
}

}  // namespace skin
