// The skinned push button: its window procedure, its states, the face it
// renders into its cache with the window region cut from the border mask,
// and the fades between states.
#include "skin/controls/xButton.h"

#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/SkinBgInfo.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"

namespace skin {

// Set only for the synchronous redraw in MouseUpSkinned, so that CurrentState reports pressed even
// after the system has released the button.
bool ButtonPressedPaint = false;

namespace {

// A button is handling its focus change: the others leave redrawing alone.
bool buttonFocusChanging = false;

// The low style bits that pick the button type. They are cleared before owner-draw or a push style
// is put in their place.
constexpr LONG_PTR kButtonTypeMask = BS_TYPEMASK;

// Window redrawing off while the scope lives. Switching it off validates the
// window, so a repaint that was waiting is asked for again afterwards.
class RedrawHold {
 public:
  // With hold false, or with no window handle, wnd_ stays null and neither the constructor nor the
  // destructor does anything.
  explicit RedrawHold(plat::TWinControl* control, bool hold = true)
      : wnd_(hold && control->HandleAllocated() ? control->Handle() : nullptr) {
    if (!wnd_) return;
    // A null rectangle makes GetUpdateRect only test whether an update region is waiting.
    pending_ = GetUpdateRect(wnd_, nullptr, FALSE) != FALSE;
    SendMessageW(wnd_, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawHold() {
    // The window may have been destroyed while redrawing was off, so it is checked before
    // redrawing is switched back on.
    if (!wnd_ || !IsWindow(wnd_)) return;
    SendMessageW(wnd_, WM_SETREDRAW, TRUE, 0);
    if (pending_) InvalidateRect(wnd_, nullptr, TRUE);
  }
  RedrawHold(const RedrawHold&) = delete;
  RedrawHold& operator=(const RedrawHold&) = delete;

 private:
  HWND wnd_;
  bool pending_ = false;
};

}  // namespace

// Opaque and double-click styles are cleared. A double click still reaches MouseDownSkinned
// through the WM_LBUTTONDBLCLK case.
TxButton::TxButton(plat::TComponent* owner)
    : plat::TButton(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  SetControlStyle(ControlStyle() & ~(plat::csOpaque | plat::csDoubleClicks));
  // The kind is set before AfterOwnerLoaded, which runs again from Loaded once streaming ends.
  skinData_->ControlKind = kKind;
  skinData_->AfterOwnerLoaded();
}

TxButton::~TxButton() {
  // The fade is stopped while the skin data still exists. The data is then released before the
  // base destructor runs.
  StopFade(fadeTimer_);
  skinData_.reset();
}

void TxButton::Loaded() {
  plat::TButton::Loaded();
  skinData_->AfterOwnerLoaded();
}

bool TxButton::SkinActive() const {
  const TxSkinManager* manager = skinData_ ? skinData_->SkinManager() : nullptr;
  // A skin counts as active only with a manager, its Active flag set and a non-empty skin name.
  return manager && manager->SkinData().Active && !manager->SkinName().empty();
}

void TxButton::CreateParams(plat::TCreateParams& params) {
  plat::TButton::CreateParams(params);
  if (wordWrap_) params.Style |= BS_MULTILINE;
  // Replacing only the type bits creates the window owner-drawn while keeping flags such as
  // BS_MULTILINE.
  if (SkinActive()) params.Style = (params.Style & ~static_cast<DWORD>(kButtonTypeMask)) | BS_OWNERDRAW;
}

void TxButton::SetOwnerDraw(bool on) {
  if (!HandleAllocated()) return;
  LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~kButtonTypeMask;
  if (on) {
    style |= BS_OWNERDRAW;
  } else {
    style |= Active() ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  }
  // BM_SETSTYLE takes the style in the low word. TRUE makes the button redraw.
  SendMessageW(Handle(), BM_SETSTYLE, static_cast<WPARAM>(style & 0xFFFF), TRUE);
}

void TxButton::ActiveChanged() {
  // An owner-drawn button keeps its style: the default look is painted.
  if (!(skinData_ && skinData_->IsSkinned())) plat::TButton::ActiveChanged();
  if (skinData_) skinData_->RepaintOwner();
}

void TxButton::SetDown(bool value) {
  if (down_ == value) return;
  down_ = value;
  regionChanged_ = true;
  skinData_->RepaintOwner();  // nothing while loading
}

void TxButton::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  skinData_->RepaintOwner();  // nothing while loading
}

void TxButton::SetShowFocus(bool value) {
  if (showFocus_ == value) return;
  showFocus_ = value;
  skinData_->RepaintOwner();
}

void TxButton::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  skinData_->RepaintOwner();
}

// The order of the checks sets precedence: pressed wins over hot, which wins over normal. Dragging
// a held press off the button leaves BST_PUSHED set with Hovered false and csLButtonDown set, so
// it is not pressed and drops to the hot checks. Down() alone always gives 2.
int TxButton::CurrentState() {
  const bool pushed = HandleAllocated() && (SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  const bool heldInside = (ControlState() & plat::csLButtonDown) != 0;
  if (((pushed || ButtonPressedPaint) && (skinData_->Hovered || !heldInside)) || down_) return 2;
  const bool defaultStyle =
      HandleAllocated() && (GetWindowLongPtrW(Handle(), GWL_STYLE) & kButtonTypeMask) == BS_DEFPUSHBUTTON;
  // A focused or default-styled button, one the mouse is over, and a Default button at design time
  // all count as hot.
  if (Active() || defaultStyle || skinData_->IsHot() || (IsDesigning(this) && Default())) return 1;
  return 0;
}

// ---- Window procedure ----

void TxButton::WndProc(plat::TMessage& message) {
  if (!skinData_) return plat::TButton::WndProc(message);
  // A focus loss during destruction is dropped before any skin code touches the button.
  if (message.Msg == WM_KILLFOCUS && IsBeingDestroyed(this)) return;
  // Skin commands are answered before the skinned test, so a skin being applied can reach a button
  // that is not skinned yet.
  if (message.Msg == SM_SKINCMD && AnswerSkinCommand(message)) return;
  if (!ControlReadyToPaint(this) || !skinData_->IsSkinned(true)) return plat::TButton::WndProc(message);
  SkinnedMessage(message);
}

// Returning false sends the message on to the normal window procedure.
bool TxButton::AnswerSkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (!IsOwnManager(data, message.LParam)) return false;
      regionChanged_ = true;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      // Owner-draw is switched on only if the common handler left the data skinned.
      if (data.IsSkinned()) SetOwnerDraw(true);
      return true;
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam) || IsBeingDestroyed(this)) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      SetOwnerDraw(false);
      // The window region is reset, so the window becomes rectangular again.
      region_.Reset(*this);
      Repaint();
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      regionChanged_ = true;
      // While forms change with animation, the repaint is left out here.
      if (!ChangeAnimating) Repaint();
      return true;
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_ENDFADE:
      StopFade(fadeTimer_);
      return true;
    case SMC_REBUILDCACHE:
      PrepareCache();
      return true;
    case SMC_FADEFRAME:
      // The frame is the timer's to draw; a region not yet given is dropped.
      region_.Drop();
      message.Result = 0;
      return true;
    default:
      return false;
  }
}

void TxButton::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  const bool shown = Visible() || IsDesigning(this);
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_RESUMEDEFERREDPAINT:
          // With nothing deferred, the command falls through to CommonPath.
          if (data.PaintDeferred) {
            data.PaintDeferred = false;
            Repaint();
            return;
          }
          break;
        case SMC_SETPAINTLOCK:
          // Under a paint lock, the face is rendered into the cache before the common handler sees
          // the lock.
          if (data.PaintLock) PrepareCache();
          CommonSkinWndProc(message, &data);
          return;
        default: break;
      }
      return CommonPath(message);
    case WM_MOVE: {
      const TxGeneralData* section = data.SectionData();
      // A transparent section shows the parent through it, so a move changes the face. Hot
      // transparency matters only while the state is 1.
      if (section && (section->Transparency > 0 || (section->HotTransparency > 0 && CurrentState() == 1))) {
        data.CacheInvalid = true;
        Repaint();
      }
      return CommonPath(message);
    }
    case WM_SIZE:
      regionChanged_ = true;
      ClearGlowEffects();
      return CommonPath(message);
    case WM_SETFOCUS:
    case plat::CM_ENTER:
      if (IsDesigning(this) || !Visible()) return CommonPath(message);
      return FocusGained(message);
    case WM_KILLFOCUS:
    case plat::CM_EXIT:
      if (IsDesigning(this) || !Visible()) return CommonPath(message);
      return FocusLost(message);
    case WM_ENABLE:
      // Swallowed. Repaints after enabling come from CM_ENABLEDCHANGED in CommonPath.
      return;
    case WM_PAINT:
      if (!shown) return CommonPath(message);
      // PaintButton asks the parent for background and bounds, so nothing can be drawn without
      // one.
      if (!Parent()) return;
      PaintButton(reinterpret_cast<HDC>(message.WParam));
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
    case WM_UPDATEUISTATE:
      if (!shown) return CommonPath(message);
      // Result 1 reports the background as erased. The face is drawn whole in WM_PAINT.
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGING:
      regionChanged_ = true;
      return CommonPath(message);
    case WM_WINDOWPOSCHANGED:
      regionChanged_ = true;
      // Giving the window its region moves nothing.
      if (!region_.Applying()) data.CacheInvalid = true;
      return CommonPath(message);
    case WM_PRINT:
      regionChanged_ = true;
      PaintButton(reinterpret_cast<HDC>(message.WParam));
      return;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      return MouseDownSkinned(message);
    case WM_LBUTTONUP:
      return MouseUpSkinned(message);
    case WM_KEYDOWN:
    case WM_KEYUP:
      // The system pushes and releases the button on the space bar without
      // painting an owner-drawn one.
      CommonPath(message);
      if (message.WParam == VK_SPACE && !IsBeingDestroyed(this)) {
        if (message.Msg == WM_KEYDOWN) StopFade(fadeTimer_);
        regionChanged_ = true;
        data.CacheInvalid = true;
        HideGlowEffect(data.GlowIndex);
        data.GlowIndex = -1;
        Repaint();
      }
      return;
    case plat::CM_FOCUSCHANGED:
      if (Visible()) {
        // A hold is skipped while a button is handling its own focus change, since that handler
        // already holds redrawing.
        RedrawHold hold(this, !buttonFocusChanging);
        CommonPath(message);
        return;
      }
      return CommonPath(message);
    case plat::CM_TEXTCHANGED:
      if (!IsBeingDestroyed(this)) data.RepaintOwner();
      return;
    case plat::CM_MOUSEENTER:
      if (Enabled() && !IsDesigning(this) && !data.Hovered) {
        data.Hovered = true;
        data.CacheInvalid = false;
        // The state argument 1 is passed for both entering and leaving. The current state is
        // computed from Hovered, which is set just before.
        ChangePaint(fadeTimer_, &data, false, IsAnimationAllowed(aeMouseEnter, animatEvents_, data.SkinManager()), 1);
      }
      return CommonPath(message);
    case plat::CM_MOUSELEAVE:
      if (Enabled() && !IsDesigning(this)) {
        data.Hovered = false;
        data.CacheInvalid = false;
        ChangePaint(fadeTimer_, &data, false, IsAnimationAllowed(aeMouseLeave, animatEvents_, data.SkinManager()), 1);
      }
      return CommonPath(message);
    case plat::CM_UIACTIVATE:
      data.PaintDeferred = false;
      return CommonPath(message);
    case plat::CN_MEASUREITEM:
      // The item is measured as the whole control.
      if (auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)) {
        item->itemWidth = static_cast<UINT>(Width());
        item->itemHeight = static_cast<UINT>(Height());
      }
      return;
    case plat::CN_DRAWITEM:
      // Drawing the item is reported as done with nothing drawn. The face comes from WM_PAINT
      // instead.
      message.WParam = 0;
      message.LParam = 0;
      message.Result = 1;
      return;
    default:
      return CommonPath(message);
  }
}

void TxButton::CommonPath(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  // A true result from the common skin handler consumes the message. Otherwise the platform button
  // handles it, and the changes of font, visibility and enabled state are then repainted.
  if (CommonSkinWndProc(message, &data)) return;
  plat::TButton::WndProc(message);
  const bool shown = Visible() || IsDesigning(this);
  switch (message.Msg) {
    case WM_SETFONT:
      if (shown) {
        data.PaintDeferred = false;
        data.RepaintOwner();
      }
      break;
    case plat::CM_VISIBLECHANGED:
      if (!IsBeingDestroyed(this)) {
        data.CacheInvalid = true;
        data.PaintDeferred = false;
        if (shown) Repaint();
      }
      break;
    case plat::CM_ENABLEDCHANGED:
      if (shown && !IsBeingDestroyed(this)) {
        data.PaintDeferred = false;
        data.RepaintOwner();
      }
      break;
    default: break;
  }
}

void TxButton::FocusGained(plat::TMessage& message) {
  // The flag stops a nested focus message from re-entering while this one is handled.
  if (!Enabled() || IsBeingDestroyed(this) || buttonFocusChanging) return;
  {
    RedrawHold hold(this);
    buttonFocusChanging = true;
    CommonPath(message);
    buttonFocusChanging = false;
  }
  // During a fade, one frame is stepped instead of repainting, so the fade continues with the new
  // focus state.
  if (fadeTimer_) {
    fadeTimer_->StepFrame();
  } else {
    skinData_->RepaintOwner();
  }
}

void TxButton::FocusLost(plat::TMessage& message) {
  if (!Enabled() || IsBeingDestroyed(this)) return;
  StopFade(fadeTimer_);
  {
    RedrawHold hold(this);
    CommonPath(message);
  }
  if (skinData_->IsSkinned()) {
    // Focused is cleared after the base handler, so the next face renders without focus.
    skinData_->Focused = false;
    regionChanged_ = true;
    skinData_->RepaintOwner();
  }
}

// The system pushes the button while it handles the press, so the pressed
// look is rendered after it.
void TxButton::MouseDownSkinned(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  const bool left = message.Msg == WM_LBUTTONDOWN || message.Msg == WM_LBUTTONDBLCLK;
  if (!Enabled() || IsDesigning(this)) return CommonPath(message);
  data.PaintDeferred = false;
  if (left) HoldButtonHints();
  // pressed_ is set before the system sees the press. This lets MouseUpSkinned tell a press that
  // began on this button from a stray release.
  pressed_ = true;
  CommonPath(message);
  // A Down button already shows the pressed face, so no fade is started.
  if (left && !down_ && !IsBeingDestroyed(this)) {
    regionChanged_ = true;
    data.PaintDeferred = data.IsPaintDeferred();
    data.CacheInvalid = false;
    ChangePaint(fadeTimer_, &data, true, IsAnimationAllowed(aeMouseDown, animatEvents_, data.SkinManager()), 1);
  }
}

void TxButton::MouseUpSkinned(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  ReleaseButtonHints();
  if (!pressed_ || IsBeingDestroyed(this) || IsDesigning(this)) return CommonPath(message);
  pressed_ = false;
  // A fade still short of its last step is paused. The pressed face is then painted at once with
  // the global flag, and held 30 ms so the press is seen.
  if (Enabled() && fadeTimer_ && fadeTimer_->Step < fadeTimer_->StepCount) {
    // Let the pressed look be seen before the release fades in.
    fadeTimer_->SetEnabled(false);
    data.CacheInvalid = true;
    ButtonPressedPaint = true;
    RedrawControl(this, RDW_INVALIDATE | RDW_UPDATENOW);
    ButtonPressedPaint = false;
    Sleep(30);
  }
  data.PaintDeferred = false;
  CommonPath(message);  // the system releases the button and clicks
  if (Enabled() && !IsBeingDestroyed(this)) {
    regionChanged_ = true;
    data.CacheInvalid = false;
    ChangePaint(fadeTimer_, &data, true, IsAnimationAllowed(aeMouseUp, animatEvents_, data.SkinManager()), 1);
  }
}

// ---- Painting ----

void TxButton::PaintButton(HDC dc) {
  if (!HandleAllocated()) return;
  TxCommonData& data = *skinData_;
  // While an animation prints the button, only its DC is painted into. Any other paint request is
  // left unpainted.
  HDC animationDc = PrintDC();
  if (animationDc && dc != animationDc) return;
  PAINTSTRUCT paint{};
  const bool bracket = animationDc == nullptr;
  // BeginPaint validates the update region. This is done only outside an animation.
  if (bracket) BeginPaint(Handle(), &paint);
  HDC target = dc ? dc : GetDC(Handle());
  auto finish = [&] {
    if (!dc) ReleaseDC(Handle(), target);
    if (bracket) EndPaint(Handle(), &paint);
  };

  data.PaintDeferred = data.IsPaintDeferred();
  // While painting is deferred or a fade runs, nothing is drawn, because the fade timer paints the
  // frames.
  if (data.PaintDeferred || (fadeTimer_ && fadeTimer_->Enabled())) return finish();

  plat::TWinControl* parent = Parent();
  data.CacheInvalid = data.CacheInvalid || data.PartlyHidden ||
                      parent->Perform(SM_SKINCMD, SkinCmdWParam(SMC_ISPARTLYHIDDEN), 0) != 0;
  const plat::TRect bounds = plat::Rect(Left(), Top(), Left() + Width(), Top() + Height());
  // The button counts as partly hidden when its bounds stick out of the parent's client area.
  data.PartlyHidden = !RectInsideRect(parent->ClientRect(), bounds);

  const bool redraw = region_.TakeFirstPaint() || SkinApplying;
  data.CacheInvalid = true;
  PrepareCache();

  const int state = CurrentState();
  FillCacheCorners(&data, state);
  TxSkinManager* manager = data.SkinManager();
  const int mask = data.BorderMaskIndex;
  HDC cacheDc = data.CacheBmp->Canvas().Handle();
  // The four mask margins are copied first: the top-left corner, the whole bottom strip, the
  // bottom-right corner and the top-right corner. For an 80 x 30 button with margins of 3, this
  // copies (0,0,3,3), (0,27,80,3), (77,27,3,3) and (77,0,3,3).
  if (mask > 0 && manager && manager->IsValidMaskIndex(mask)) {
    const int wl = manager->MaskWL(mask), wt = manager->MaskWT(mask);
    const int wr = manager->MaskWR(mask), wb = manager->MaskWB(mask);
    const int w = Width(), h = Height();
    BitBlt(target, 0, 0, wl, wt, cacheDc, 0, 0, SRCCOPY);
    BitBlt(target, 0, h - wb, w, wb, cacheDc, 0, h - wb, SRCCOPY);
    BitBlt(target, w - wr, h - wb, wr, wb, cacheDc, w - wr, h - wb, SRCCOPY);
    BitBlt(target, w - wr, 0, wr, wt, cacheDc, w - wr, 0, SRCCOPY);
  }
  // The region is not given during an animation, at design time or while alignment is pending.
  if (target != animationDc && !IsDesigning(this) && !(ControlState() & plat::csAlignmentNeeded) &&
      region_.Pending()) {
    region_.Apply(*this, data, redraw);
  }
  const int saved = SaveDC(target);
  // Then the whole cache is copied over the target.
  BitBlt(target, 0, 0, Width(), Height(), cacheDc, 0, 0, SRCCOPY);
  RestoreDC(target, saved);
  finish();
}

void TxButton::PrepareCache() {
  TxCommonData& data = *skinData_;
  // Nothing is rendered unless the button is skinned and at least 1 x 1.
  if (!data.IsSkinned() || Width() < 1 || Height() < 1) return;
  TSkinBgInfo answer;
  if (Parent()) AskControlBackground(answer, Parent(), false);
  const TSkinCacheInfo behind = BgInfoToCacheInfo(answer);
  data.EnsureCache();
  plat::TBitmap* cache = data.CacheBmp.get();
  const int state = CurrentState();
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  PaintControlBackground(&data, behind, state, whole, plat::Point(Left(), Top()), cache);

  // The region restarts at the current size. Drawing the border mask both paints the cache and
  // records the mask's shape into the region.
  HRGN region = region_.Restart(Width(), Height());
  TxSkinManager* manager = data.SkinManager();
  if (manager && manager->IsValidMaskIndex(data.BorderMaskIndex)) {
    DrawMaskWithRegion(cache, region, true, state, manager->Tables().Masks[data.BorderMaskIndex]);
  }
  DrawCaption();

  // The disabled effect is applied last, over caption and mask, against the parent's background at
  // the button's position.
  if (!Enabled()) {
    TzFast24 face;
    if (face.BindBitmap(cache))
      ApplyDisabledKind(face, disabledKind_, DisabledBackgroundOf(data.ReadParentBackground(), {Left(), Top()}));
  }
  data.CacheInvalid = false;
}

plat::TRect TxButton::CaptionRect() {
  const std::u16string caption = Caption();
  if (!skinData_->CacheBmp) skinData_->EnsureCache();
  plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  // The caption is measured in a box 2 px narrower than the button. An empty caption gets a
  // zero-size box and is not measured.
  plat::TRect measured = plat::Rect(0, 0, caption.empty() ? 0 : Width() - 2, 0);
  const UINT flags = DT_EXPANDTABS | DT_CENTER | (wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE) | DT_CALCRECT;
  if (!caption.empty()) DrawTextStr(canvas.Handle(), caption, measured, flags);
  const int dx = (Width() - measured.Width()) / 2;
  const int dy = (Height() - measured.Height()) / 2;
  // The rectangle is centred on the measured text and widened by 1 px on the left and 2 px on the
  // right. For example, in an 80 x 30 button a 20 x 13 caption gives dx 30 and dy 8, so r = (29,
  // 8, 52, 22).
  plat::TRect r = plat::Rect(dx - 1, dy, Width() - dx + 2, Height() - dy);
  if (CurrentState() == 2) r = plat::Rect(r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1);
  return r;
}

void TxButton::DrawCaption() {
  TxCommonData& data = *skinData_;
  plat::TCanvas& canvas = data.CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  canvas.Brush().SetStyle(plat::bsClear);
  plat::TRect r = CaptionRect();
  const std::u16string caption = Caption();
  const UINT flags = DT_EXPANDTABS | DT_CENTER | (wordWrap_ ? DT_WORDBREAK : 0);
  DrawControlTextAlt(canvas, caption.c_str(), true, r, flags, &data, CurrentState() != 0, 0);
  const TxGeneralData* section = data.SectionData();
  // The focus frame needs an enabled, focused button with a caption, and focus turned on in both
  // the section and the button. It grows by focusMargin_ on every side.
  if (Enabled() && Focused() && !caption.empty() && section && section->ShowFocus && showFocus_) {
    r = plat::Rect(r.Left - focusMargin_, r.Top - focusMargin_, r.Right + focusMargin_, r.Bottom + focusMargin_);
    DrawDottedFocusRect(canvas, r);
  }
}

}  // namespace skin
