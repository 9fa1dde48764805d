// The window messages every skinned control handles alike, and the hover
// glow they start.
#include "platform/win/Form.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"

namespace skin {

namespace {

bool Designing(const plat::TControl* control) { return (control->ComponentState() & plat::csDesigning) != 0; }

bool BeingDestroyed(const plat::TControl* control) { return (control->ComponentState() & plat::csDestroying) != 0; }

// A kind glows unless it is listed in NoGlowKinds or falls in 92 to 94.
bool IsGlowingKind(int kind) { return !NoGlowKinds.Contains(kind) && (kind < 92 || kind > 94); }

// -1 is the value ShowGlow and the message handlers test to tell that no glow is shown.
void HideOwnGlow(TxCommonData& data) {
  HideGlowEffect(data.GlowIndex);
  data.GlowIndex = -1;
}

// Does nothing while the control has no window. RDW_FRAME also invalidates the non-client frame.
void RedrawFrame(plat::TWinControl* control, UINT extraFlags) {
  if (control->HandleAllocated())
    RedrawWindow(control->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | extraFlags);
}

// The window's rectangle on screen and the clip box of its window DC.
void WindowRectAndClip(HWND wnd, plat::TRect& r, plat::TRect& c) {
  // GetWindowRect gives screen coordinates, while the clip box of a window DC is relative to the
  // window's top-left corner.
  RECT window{};
  GetWindowRect(wnd, &window);
  r = plat::Rect(window.left, window.top, window.right, window.bottom);
  HDC dc = GetWindowDC(wnd);
  RECT clip{};
  GetClipBox(dc, &clip);
  ReleaseDC(wnd, dc);
  c = plat::Rect(clip.left, clip.top, clip.right, clip.bottom);
}

void FocusChanged(TxCommonData& data, bool focused) {
  auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl);
  // Only focusable tab stops record focus. Edit-like kinds also repaint their frame on gaining
  // focus, or on losing it while still visible.
  if (!windowed || !windowed->CanFocus() || !windowed->TabStop()) return;
  data.CacheInvalid = true;
  data.Focused = focused;
  if (EditLikeKinds.Contains(data.ControlKind) && (focused || windowed->Visible())) RedrawFrame(windowed, 0);
}

void SizeChanged(TxCommonData& data) {
  if (!data.IsSkinned()) return;
  data.CacheInvalid = true;
  auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl);
  const TxGeneralData* section = data.SectionData();
  // With a gradient section, each child that is not being destroyed and not anchored right or
  // bottom is told its position changed. The glow is hidden after any size change of a skinned
  // control.
  if (windowed && section && section->GradientPercent > 0) {
    for (int i = 0; i < windowed->ControlCount(); ++i) {
      plat::TControl* child = windowed->Controls(i);
      if (BeingDestroyed(child) || (child->Anchors() & (plat::akRight | plat::akBottom))) continue;
      PerformSkinCmd(child, SMC_POSITIONCHANGED, 1);
    }
  }
  HideOwnGlow(data);
}

void MouseEntered(TxCommonData& data, LPARAM enteredChild) {
  plat::TControl* owner = data.OwnerControl;
  const bool hoverable = !NoHoverKinds.Contains(data.ControlKind);
  auto* windowed = dynamic_cast<plat::TWinControl*>(owner);
  TxSkinManager* manager = DefaultManager();
  // Without a windowed owner or a manager, entering only marks the control hovered.
  if (!windowed || !manager) {
    if (hoverable) data.Hovered = true;
    return;
  }
  // A skinned speed button left hovered among the children lets go.
  for (int i = 0; i < windowed->ControlCount(); ++i) {
    plat::TControl* child = windowed->Controls(i);
    // The owner itself and the child the mouse entered, whose address comes in LParam, are left
    // alone.
    if (child == owner || reinterpret_cast<LPARAM>(child) == enteredChild) continue;
    auto* skinned = dynamic_cast<SkinDataOwner*>(child);
    const TxCommonData* childData = skinned ? skinned->SkinData() : nullptr;
    if (childData && childData->ControlKind == kKindSpeedButton && childData->Hovered)
      child->Perform(plat::CM_MOUSELEAVE);
  }
  if (hoverable) data.Hovered = true;
  // The hot window becomes null when the control has no window yet.
  manager->SetHotWindow(windowed->HandleAllocated() ? windowed->Handle() : nullptr);
  if (IsGlowingKind(data.ControlKind)) data.ShowGlow(false, nullptr);
  if (EditLikeKinds.Contains(data.ControlKind)) {
    data.CacheInvalid = true;
    RedrawFrame(windowed, RDW_UPDATENOW);
  }
}

void MouseLeft(TxCommonData& data) {
  if (!NoHoverKinds.Contains(data.ControlKind)) data.Hovered = false;
  // Leaving clears every glow effect, not only this control's.
  if (IsGlowingKind(data.ControlKind)) ClearGlowEffects();
  auto* windowed = dynamic_cast<plat::TWinControl*>(data.OwnerControl);
  if (windowed && windowed->Visible() && EditLikeKinds.Contains(data.ControlKind)) {
    data.CacheInvalid = true;
    RedrawFrame(windowed, RDW_UPDATENOW);
  }
}

}  // namespace

// Returns true only when the message is fully handled: a skin command's own answer, or
// WM_UPDATEUISTATE on a skinned control. Every other case returns false so the caller's normal
// handling still runs.
bool CommonSkinWndProc(plat::TMessage& message, TxCommonData* data) {
  if (!data) return false;
  plat::TControl* owner = data->OwnerControl;
  switch (message.Msg) {
    case SM_SKINCMD:
      return HandleSkinCommand(message, data);
    case WM_MOVE:
      // Only kinds whose background depends on position invalidate their cache, tell the owner its
      // position changed and hide their glow.
      if (data->BgChangesOnMove()) {
        data->CacheInvalid = true;
        if (owner) PerformSkinCmd(owner, SMC_POSITIONCHANGED, 1);
        HideOwnGlow(*data);
      }
      return false;
    case WM_SIZE:
      SizeChanged(*data);
      return false;
    case WM_SETFOCUS:
      FocusChanged(*data, true);
      return false;
    case WM_KILLFOCUS:
      FocusChanged(*data, false);
      return false;
    case WM_FONTCHANGE:
    case plat::CM_ENABLEDCHANGED:
      data->Hovered = false;
      data->Focused = false;
      // Hover and focus are reset on these messages. The glow is hidden only if the control is
      // disabled while one is shown.
      if (owner && !owner->Enabled() && data->GlowIndex != -1) HideOwnGlow(*data);
      return false;
    case WM_UPDATEUISTATE:
      // The platform would paint focus cues over the skin.
      if (data->IsSkinned()) return true;
      // On an unskinned control the theme is reset with null names, which sends the window back to
      // its default visual style. The message still goes on to normal handling.
      if (auto* windowed = dynamic_cast<plat::TWinControl*>(owner); windowed && windowed->HandleAllocated())
        if (SetWindowThemeFunc setWindowTheme = SetWindowThemeProc())
          setWindowTheme(windowed->Handle(), nullptr, nullptr);
      return false;
    case WM_PARENTNOTIFY:
      // The low word of WParam is WM_CREATE when a child window was just created; the form is then
      // asked to adapt this control.
      if (auto* windowed = dynamic_cast<plat::TWinControl*>(owner); windowed && LOWORD(message.WParam) == WM_CREATE)
        AskFormToAdaptControl(windowed);
      return false;
    case plat::CM_VISIBLECHANGED:
      if (data->CacheBmp) {
        // Showing clears the deferred state and marks the cache for rebuilding. Hiding empties the
        // cache to 0 x 0.
        if (message.WParam != 0) {
          data->PaintDeferred = false;
          data->CacheInvalid = true;
        } else {
          data->CacheBmp->SetSize(0, 0);
        }
      }
      return false;
    case plat::CM_MOUSEENTER:
      if (!owner || !Designing(owner)) MouseEntered(*data, message.LParam);
      return false;
    case plat::CM_MOUSELEAVE:
      if (!owner || !Designing(owner)) MouseLeft(*data);
      return false;
    default:
      return false;
  }
}

// Shows the hover glow either for the owner control or, without one, for the window wnd. Nothing
// happens unless the manager allows glowing and the section defines at least one glow.
void TxCommonData::ShowGlow(bool refresh, HWND wnd) {
  TxSkinManager* manager = SkinManager();
  const TxGeneralData* section = SectionData();
  if (!manager || !manager->AllowGlowing() || !section || section->GlowCount < 1) return;
  plat::TRect r;
  plat::TRect c;
  HWND ownerWindow = nullptr;
  if (OwnerControl) {
    // A glow is taken down when the control is not hovered, when the left button is down on it, or
    // when a refresh finds one already shown.
    if (!Hovered || (OwnerControl->ControlState() & plat::csLButtonDown) || (refresh && GlowIndex != -1)) {
      HideGlowEffect(GlowIndex);
      GlowIndex = -1;
      return;
    }
    plat::TCustomForm* form = plat::GetParentForm(OwnerControl);
    if (!form || !form->HandleAllocated()) return;
    ownerWindow = form->Handle();
    if (auto* windowed = dynamic_cast<plat::TWinControl*>(OwnerControl)) {
      if (!windowed->HandleAllocated()) return;
      WindowRectAndClip(windowed->Handle(), r, c);
    } else {
      plat::TWinControl* parent = OwnerControl->Parent();
      if (!parent || !parent->HandleAllocated()) return;
      const int left = OwnerControl->Left();
      const int top = OwnerControl->Top();
      const int width = OwnerControl->Width();
      const int height = OwnerControl->Height();
      const plat::TPoint origin = OwnerControl->ClientToScreen(plat::Point(0, 0));
      r = plat::Rect(origin.X, origin.Y, origin.X + width, origin.Y + height);
      HDC dc = GetDC(parent->Handle());
      RECT clip{};
      GetClipBox(dc, &clip);
      ReleaseDC(parent->Handle(), dc);
      // For a windowless control the clip is cut to the control in its own coordinates. At left -5
      // the clip starts at 5; at left 10 and width 50, with the parent's clip ending at 40, it
      // ends at 30.
      c.Left = left < 0 ? -left : 0;
      c.Top = top < 0 ? -top : 0;
      c.Right = clip.right < left + width ? clip.right - left : width;
      c.Bottom = clip.bottom < top + height ? clip.bottom - top : height;
    }
  } else {
    if (!wnd) return;
    WindowRectAndClip(wnd, r, c);
    // A bare window's glow belongs to its top-level ancestor.
    ownerWindow = GetAncestor(wnd, GA_ROOT);
  }
  GlowIndex = ShowGlowEffect(r, c, SkinSection(), manager, ownerWindow, 255, section->GlowMargin, "GLOW");
}

}  // namespace skin
