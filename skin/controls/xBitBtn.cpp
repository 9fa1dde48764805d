// TxBitBtn: properties, message routing, mouse handling, the cached face
// with its window region, and the plain drawing without a skin.
#include "skin/controls/xBitBtn.h"

#include <algorithm>

#include "platform/classes/PropertyTable.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "skin/controls/ButtonShared.h"
#include "skin/controls/GlyphButtonPlacement.h"
#include "skin/controls/GlyphCaptionLayout.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xControlPattern.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zGlow.h"
#include "skin/engine/zntUtils.h"

namespace skin {

QV_PUBLISHED_PROPERTIES(TxBitBtn, TBitBtn) {}

using namespace plat;

namespace {

// The bitmap buttons' own flag: a focus change of one of them is being
// handled, so the others do not repaint through it.
bool bitBtnFocusChanging = false;

}  // namespace

// Clearing csOpaque tells the framework that the button does not cover its whole rectangle, so
// whatever lies behind it is not treated as hidden.
TxBitBtn::TxBitBtn(TComponent* owner) : TBitBtn(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  SetControlStyle(ControlStyle() & ~csOpaque);
  skinData_->ControlKind = kKindBitBtn;
  // This runs again in Loaded, once the streamed properties are in place.
  skinData_->AfterOwnerLoaded();
}

TxBitBtn::~TxBitBtn() {
  // The fade is stopped while the skin data that ChangePaint was given still exists; only then is
  // the skin data released.
  StopFade(fadeTimer_);
  skinData_.reset();
}

void TxBitBtn::Loaded() {
  TBitBtn::Loaded();
  skinData_->EnsureCache();
  // Later measurements use the cache canvas, so it takes the button's streamed font here. TextSize
  // and DrawCaption also assign the font again each time they run.
  skinData_->CacheBmp->Canvas().Font().Assign(&Font());
  skinData_->AfterOwnerLoaded();
  // A picture of the image list replaces a streamed glyph.
  if (HasImage()) Glyph().SetSize(0, 0);
}

void TxBitBtn::Notification(TComponent* component, TOperation operation) {
  TBitBtn::Notification(component, operation);
  // Clearing the pointer through SetImages also triggers a repaint. Without this, the button would
  // keep a pointer to an image list that has been freed.
  if (operation == opRemove && component == images_) SetImages(nullptr);
}

void TxBitBtn::ActiveChanged() {
  TBitBtn::ActiveChanged();
  skinData_->RepaintOwner();
}

void TxBitBtn::Invalidate() {
  // skinData_ is null after the destructor resets it. Only a change of Layout marks the cached
  // face stale. Every other call only invalidates the window.
  if (skinData_ && Layout() != lastLayout_) {
    lastLayout_ = Layout();
    skinData_->CacheInvalid = true;
  }
  TBitBtn::Invalidate();
}

// --- Properties -----------------------------------------------------------

bool TxBitBtn::HasImage() const {
  const int count = ImageListCount(images_);
  // The short-circuit keeps a null list from being used, even though ImageListCount has already
  // been called. For example, with 5 images, index 5 or -1 gives false and index 4 gives true.
  return images_ && count > 0 && imageIndex_ >= 0 && imageIndex_ < count;
}

void TxBitBtn::SetDown(bool value) {
  if (down_ == value) return;
  down_ = value;
  // A change to down_ alters the state that CurrentState reports. For that reason, both the region
  // and the face are rebuilt and the button repaints at once, rather than through RepaintOwner.
  regionChanged_ = true;
  skinData_->CacheInvalid = true;
  Repaint();
}

void TxBitBtn::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetDisabledGlyphKind(TxDisabledGlyphKind value) {
  if (disabledGlyphKind_ == value) return;
  disabledGlyphKind_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetGrayed(bool value) {
  if (grayed_ == value) return;
  grayed_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetBlend(int value) {
  // The value is clamped before the comparison. So after 100 has been set, setting 150 counts as
  // no change and causes no repaint.
  value = std::clamp(value, 0, 100);
  if (blend_ == value) return;
  blend_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetTextOffset(int value) {
  if (textOffset_ == value) return;
  textOffset_ = value;
  // While the button is hidden at run time, the new value is only stored.
  if (Visible() || Designing()) skinData_->RepaintOwner();
}

void TxBitBtn::SetImages(TCustomImageList* value) {
  if (images_ == value) return;
  // The free notification moves to the new list, so Notification is called if that list is freed
  // while still assigned.
  if (images_) RemoveFreeNotification(images_);
  images_ = value;
  if (value) FreeNotification(value);
  skinData_->RepaintOwner();
}

void TxBitBtn::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetShowCaption(bool value) {
  if (showCaption_ == value) return;
  showCaption_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetShowFocus(bool value) {
  if (showFocus_ == value) return;
  showFocus_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetDrawOverBorder(bool value) {
  if (drawOverBorder_ == value) return;
  drawOverBorder_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetTextAlignment(TAlignment value) {
  if (textAlignment_ == value) return;
  textAlignment_ = value;
  skinData_->RepaintOwner();
}

void TxBitBtn::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  skinData_->RepaintOwner();
}

// --- State and layout -----------------------------------------------------

int TxBitBtn::CurrentState() {
  // The platform's own pushed flag is read from the window. It covers a press made with the space
  // key as well as one made with the mouse.
  const bool pushed =
      HandleAllocated() && (SendMessageW(Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
  // This yields pressed (2) when the button is held down and the pointer is over it, or when it is
  // pushed with no left mouse button held. ButtonPressedPaint and down_ force the pressed state.
  // For example, press the mouse and drag off the button: pushed is true, Hovered is false and
  // csLButtonDown is set, so the result falls through to 1 or 0.
  if (((pushed || ButtonPressedPaint) && (skinData_->Hovered || !(ControlState() & csLButtonDown))) || down_)
    return 2;
  if (Active() || skinData_->IsHot() || (Designing() && Default())) return 1;
  return 0;
}

int TxBitBtn::GlyphWidth() {
  // Width is divided by NumGlyphs to get one state cell. For example, a 64-pixel glyph with
  // NumGlyphs 4 gives 16.
  if (HasImage()) return images_->Width() / NumGlyphs();
  return Glyph().Width() > 0 ? Glyph().Width() / NumGlyphs() : 0;
}

int TxBitBtn::GlyphHeight() {
  if (HasImage()) return images_->Height();
  return std::max(Glyph().Height(), 0);
}

TPoint TxBitBtn::TextSize() {
  const std::u16string caption = Caption();
  int limit = 0;
  if (showCaption_ && !caption.empty()) {
    // The caption may only use the width left after the margins and, for a side layout, the
    // picture and spacing. For example, Width 100, Margin 4, a 16-pixel glyph and Spacing 4 give a
    // limit of 100 − 8 − 20 = 72.
    limit = Width() - 2 * Margin();
    const int gw = GlyphWidth();
    if (gw != 0 && (Layout() == blGlyphLeft || Layout() == blGlyphRight)) limit -= gw + Spacing();
  }
  skinData_->EnsureCache();
  TCanvas& canvas = skinData_->CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  // With DT_CALCRECT, DrawTextStr only measures. It widens or deepens r to fit the caption within
  // the limit, and with word wrap the height grows by the number of lines.
  TRect r{0, 0, limit, 0};
  const UINT flags = AlignmentTextFlags(this, textAlignment_) | DT_EXPANDTABS | DT_CALCRECT |
                     (wordWrap_ ? DT_WORDBREAK : 0);
  DrawTextStr(canvas.Handle(), caption, r, flags);
  return {r.Width(), r.Height()};
}

TRect TxBitBtn::GlyphRect() {
  GlyphButtonFace face = FaceOf(*this);
  // FaceOf's text size is replaced by the measured one, so the picture is placed using the same
  // measurement as the caption.
  face.textSize = TextSize();
  return GlyphButtonPictureRect(face);
}

TRect TxBitBtn::CaptionRect() {
  TPoint glyphPos;
  TRect caption;
  // Right-to-left reading in the button's text flags is passed to the layout, so it can arrange
  // the picture and caption from the right.
  const UINT bidi = AlignmentTextFlags(this, taLeftJustify) & DT_RTLREADING ? kRightToLeftTextFlag : 0;
  CalcGlyphCaptionLayout(ClientRect(), {GlyphWidth(), GlyphHeight()}, TextSize(), static_cast<GlyphPlace>(Layout()),
                         static_cast<CaptionAlignment>(alignment_), Margin(), Spacing(), glyphPos, caption, bidi);
  // In the pressed state the caption moves one pixel right and one pixel down.
  if (CurrentState() == 2) caption.Offset(1, 1);
  return caption;
}

ButtonGlyphInfo TxBitBtn::GlyphPaintInfo() { return GlyphInfoOf(*this); }

// --- Messages -------------------------------------------------------------

void TxBitBtn::WndProc(TMessage& message) {
  // Focus loss during destruction is dropped before it reaches any painting code.
  if (message.Msg == WM_KILLFOCUS && Destroying()) return;
  // Skin commands are handled first, because some of them (for example SMC_ISSKINNED and
  // SMC_ENDFADE) must be answered whether or not a skin is active.
  if (AnswerSkinCommand(message)) return;
  TxCommonData* data = skinData_.get();
  if (!ControlReadyToPaint(this) || !data->IsSkinned()) {
    // The platform fires OnMouseEnter and OnMouseLeave itself.
    if (message.Msg == CM_MOUSEENTER && message.LParam == 0) data->Hovered = true;
    if (message.Msg == CM_MOUSELEAVE && message.LParam == 0) data->Hovered = false;
    // When the picture comes from an image list or is a 32-bit glyph, the platform's own drawing
    // is replaced by DrawUnskinned. A Result of 1 marks the item as drawn.
    if (message.Msg == CN_DRAWITEM && !PlatformDrawsUnskinned()) {
      DrawUnskinned(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
      message.Result = 1;
      return;
    }
    TBitBtn::WndProc(message);
    return;
  }
  SkinnedMessage(message);
}

// The skin commands answered whatever the skin state; true when done.
bool TxBitBtn::AnswerSkinCommand(TMessage& message) {
  TxCommonData* data = skinData_.get();
  const uint16_t code = SkinCommandOf(message);
  // A code of 0 means the message is not a skin command, so it goes on to normal routing.
  if (code == 0) return false;
  const bool own = IsOwnManager(*data, message.LParam);
  switch (code) {
    case SMC_SKINAPPLIED:
      if (!own) return false;
      // The platform's bitmap button is owner-drawn already: no style change.
      regionChanged_ = true;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, data);
      return true;
    case SMC_SKINREMOVED:
      if (!own || Destroying()) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, data);
      region_.Reset(*this);
      Repaint();
      return true;
    case SMC_REPAINTSKIN:
      if (!own) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, data);
      regionChanged_ = true;
      if (!ChangeAnimating) Repaint();
      return true;
    case SMC_ISSKINNED: message.Result = 1; return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_ENDFADE: StopFade(fadeTimer_); return true;
    // Returning false after handling lets the message continue into normal routing once the cache
    // has been rebuilt.
    case SMC_REBUILDCACHE: PrepareCache(); return false;
    case SMC_FADEFRAME:
      // The frame is the timer's; a region not yet given away is dropped.
      region_.Drop();
      return false;
    default: return false;
  }
}

void TxBitBtn::RedrawOff() {
  // RedrawOff and RedrawOn bracket base processing (text and focus changes), so the platform's
  // painting in between does not show over the cached face.
  if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 0, 0);
}

void TxBitBtn::RedrawOn() {
  if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 1, 0);
}

void TxBitBtn::SkinnedMessage(TMessage& message) {
  TxCommonData* data = skinData_.get();
  const bool shown = Visible() || Designing();
  // A case that breaks goes on to CommonPath. A case that returns ends the message here.
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_RESUMEDEFERREDPAINT:
          if (!data->PaintDeferred) break;
          data->PaintDeferred = false;
          Repaint();
          return;
        case SMC_SETPAINTLOCK:
          if (data->PaintLock) PrepareCache();
          CommonSkinWndProc(message, data);
          return;
        default: break;
      }
      break;
    case WM_MOVE:
      // A section that is transparent, or that is transparent only when hot while the button is
      // hot or pressed, shows the parent through it. A move therefore changes the face.
      if (const TxGeneralData* section = data->SectionData();
          section && (section->Transparency > 0 || (section->HotTransparency > 0 && CurrentState() != 0))) {
        data->CacheInvalid = true;
        Repaint();
      }
      break;
    case WM_SIZE: regionChanged_ = true; break;
    case WM_SETFOCUS:
    case CM_ENTER:
      if (Designing() || !Visible()) break;
      return FocusGained(message);
    case WM_KILLFOCUS:
    case CM_EXIT:
      if (Designing() || !Visible()) break;
      return FocusLost(message);
    // WM_ENABLE is swallowed. Changes to the enabled state are handled through CM_ENABLEDCHANGED
    // in CommonPath.
    case WM_ENABLE: return;
    case WM_PAINT:
      if (!Visible() && !Designing()) break;
      if (!Parent()) return;
      // WParam is usually null for WM_PAINT, and then PaintButton uses BeginPaint. The button
      // fills its whole face from the cache, so erasing the background is also suppressed.
      PaintButton(reinterpret_cast<HDC>(message.WParam), true);
      message.Result = 0;
      return;
    case WM_ERASEBKGND:
    case WM_UPDATEUISTATE:
      if (!shown) break;
      message.Result = 0;
      return;
    case WM_WINDOWPOSCHANGING: regionChanged_ = true; break;
    case WM_WINDOWPOSCHANGED:
      regionChanged_ = true;
      // Giving the window its new region is no change of the face.
      if (!region_.Applying()) data->CacheInvalid = true;
      break;
    case WM_PRINT:
      regionChanged_ = true;
      PaintButton(reinterpret_cast<HDC>(message.WParam), false);
      return;
    case WM_SETTEXT:
      if (!Showing()) break;
      StopFade(fadeTimer_);
      RedrawOff();
      TBitBtn::WndProc(message);
      RedrawOn();
      return;
    case CM_DIALOGCHAR:
      // A space-key press is drawn at once without a fade. Any glow is hidden, and its index is
      // cleared so it is not hidden twice.
      if (message.WParam == VK_SPACE && Enabled() && Focused()) {
        StopFade(fadeTimer_);
        regionChanged_ = true;
        data->CacheInvalid = true;
        HideGlowEffect(data->GlowIndex);
        data->GlowIndex = -1;
        Repaint();
      }
      break;
    case CM_TEXTCHANGED:
      if (!shown) break;
      data->RepaintOwner();
      return;
    case CM_MOUSEENTER:
      if (message.LParam == 0 && Enabled() && !Designing() && !data->Hovered) {
        data->Hovered = true;
        // Hovered is set before ChangePaint, so CurrentState already reports the hot state for the
        // fade's target face.
        data->CacheInvalid = false;
        ChangePaint(fadeTimer_, data, false, IsAnimationAllowed(aeMouseEnter, animatEvents_, nullptr), 1);
      }
      break;
    case CM_MOUSELEAVE:
      if (message.LParam == 0 && Enabled() && !Designing()) {
        data->Hovered = false;
        data->CacheInvalid = false;
        ChangePaint(fadeTimer_, data, false, IsAnimationAllowed(aeMouseLeave, animatEvents_, nullptr), 1);
      }
      break;
    case CM_UIACTIVATE: data->PaintDeferred = false; break;
    case CN_DRAWITEM:
      // For a skinned button the owner-draw request is answered as done without drawing, because
      // WM_PAINT paints the cached face instead.
      message.WParam = 0;
      message.LParam = 0;
      message.Result = 1;
      return;
    default: break;
  }
  CommonPath(message);
}

void TxBitBtn::CommonPath(TMessage& message) {
  TxCommonData* data = skinData_.get();
  // When the common skin handler takes the message, the base class never sees it.
  if (CommonSkinWndProc(message, data)) return;
  TBitBtn::WndProc(message);
  const bool shown = Visible() || Designing();
  switch (message.Msg) {
    case WM_SETFONT:
      // These follow-ups run after the base class has applied the change, so the repaint sees the
      // new font, visibility or enabled state.
      if (!shown) break;
      data->PaintDeferred = false;
      data->RepaintOwner();
      break;
    case CM_VISIBLECHANGED:
      if (Destroying() || !Visible()) break;
      data->CacheInvalid = true;
      data->PaintDeferred = false;
      Repaint();
      break;
    case CM_ENABLEDCHANGED:
      if (!shown || Destroying()) break;
      data->PaintDeferred = false;
      data->RepaintOwner();
      break;
    default: break;
  }
}

void TxBitBtn::FocusGained(TMessage& message) {
  // A disabled button swallows the message.
  if (!Enabled() || Destroying() || bitBtnFocusChanging) return;
  RedrawOff();
  bitBtnFocusChanging = true;
  TBitBtn::WndProc(message);
  RedrawOn();
  bitBtnFocusChanging = false;
  // A running fade is advanced one frame, because a repaint is skipped while the fade timer runs
  // (see PaintButton).
  if (fadeTimer_ && fadeTimer_->Enabled())
    fadeTimer_->StepFrame();
  else
    skinData_->RepaintOwner();
}

void TxBitBtn::FocusLost(TMessage& message) {
  if (!Enabled() || Destroying()) return;
  StopFade(fadeTimer_);
  RedrawOff();
  TBitBtn::WndProc(message);
  RedrawOn();
  // Focused is cleared only after the base class has processed the loss.
  skinData_->Focused = false;
  skinData_->RepaintOwner();
}

// --- Mouse ----------------------------------------------------------------

void TxBitBtn::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TxCommonData* data = skinData_.get();
  if (data->IsSkinned() && Enabled() && !Designing()) {
    data->PaintDeferred = false;
    // Hints are held during the press fade. The call that took the hold is the only one that
    // releases it, so a hold taken elsewhere is left in place.
    const bool hold = button == mbLeft && !ButtonHintsHeld();
    if (hold) HoldButtonHints();
    pressed_ = true;
    // A left press on a button that is not already down starts the fade to the pressed face. Other
    // buttons only set pressed_. The base handler always runs.
    if (button == mbLeft && !down_) {
      regionChanged_ = true;
      data->PaintDeferred = data->IsPaintDeferred();
      data->CacheInvalid = false;
      ChangePaint(fadeTimer_, data, true, IsAnimationAllowed(aeMouseDown, animatEvents_, nullptr), 1);
    }
    if (hold) ReleaseButtonHints();
  }
  TBitBtn::MouseDown(button, shift, x, y);
}

void TxBitBtn::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TxCommonData* data = skinData_.get();
  if (button == mbLeft) ReleaseButtonHints();
  if (!data->IsSkinned() || Designing()) return TBitBtn::MouseUp(button, shift, x, y);
  // A release without a press seen here, for example a press that started elsewhere, only stops
  // any fade.
  if (!pressed_ || Destroying()) {
    StopFade(fadeTimer_);
    return TBitBtn::MouseUp(button, shift, x, y);
  }
  pressed_ = false;
  if (button == mbLeft && Enabled()) {
    // If the press fade has not finished, the timer is halted. The pressed face is then painted
    // synchronously, with ButtonPressedPaint forcing CurrentState to 2, and held for 30 ms so it
    // is visible.
    if (fadeTimer_ && fadeTimer_->Step < fadeTimer_->StepCount) {
      // The pressed look is seen before the release fades in.
      fadeTimer_->SetEnabled(false);
      data->CacheInvalid = true;
      ButtonPressedPaint = true;
      if (HandleAllocated()) RedrawWindow(Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
      ButtonPressedPaint = false;
      Sleep(30);
    }
    data->PaintDeferred = false;
    if (!Destroying()) {
      regionChanged_ = true;
      data->CacheInvalid = false;
      try {
        ChangePaint(fadeTimer_, data, true, IsAnimationAllowed(aeMouseUp, animatEvents_, nullptr), 1);
      } catch (...) {
        // A release fade that cannot start is only a missed effect.
      }
    }
  }
  TBitBtn::MouseUp(button, shift, x, y);
}

// --- Painting -------------------------------------------------------------

void TxBitBtn::PaintButton(HDC dc, bool inPaintMessage) {
  TxCommonData* data = skinData_.get();
  // During a state-change animation, a paint with no DC of its own is skipped.
  if (ChangeAnimating && !dc) return;
  PAINTSTRUCT paint{};
  // The target DC is chosen in this order: the DC passed in, then the BeginPaint DC, then a window
  // DC. finish releases whichever was acquired.
  HDC painted = inPaintMessage && HandleAllocated() ? BeginPaint(Handle(), &paint) : nullptr;
  HDC target = dc ? dc : painted;
  const bool ownDc = !target && HandleAllocated();
  if (ownDc) target = GetDC(Handle());
  auto finish = [&] {
    if (ownDc) ReleaseDC(Handle(), target);
    if (painted) EndPaint(Handle(), &paint);
  };
  data->PaintDeferred = data->IsPaintDeferred();
  // While a fade timer runs it paints the frames, so a normal paint is skipped here.
  if (!target || data->PaintDeferred || (fadeTimer_ && fadeTimer_->Enabled())) return finish();

  data->CacheInvalid = data->CacheInvalid || data->PartlyHidden ||
                       (Parent() && SendSkinCmdToControl(Parent(), SMC_ISPARTLYHIDDEN, 0) != 0);
  data->PartlyHidden = Parent() && !RectInsideRect(Parent()->ClientRect(), BoundsRect());
  // On the first paint, or while a skin is loading, redraw is passed on to the region's Apply.
  const bool redraw = region_.TakeFirstPaint() || SkinLoading;
  if (Spacing() != lastSpacing_) lastSpacing_ = Spacing();
  // The region follows every rendering, so the face is always rendered.
  data->CacheInvalid = true;
  PrepareCache();
  FillCacheCorners(data, CurrentState());
  // The region is not applied at design time or while alignment is pending.
  if (!Designing() && !(ControlState() & csAlignmentNeeded) && region_.Pending())
    region_.Apply(*this, *data, redraw);
  if (data->CacheBmp) {
    const int saved = SaveDC(target);
    // SaveDC and RestoreDC leave the caller's DC state as it was before the blit.
    BitBlt(target, 0, 0, Width(), Height(), data->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
    RestoreDC(target, saved);
  }
  finish();
}

void TxBitBtn::PrepareCache() {
  TxCommonData* data = skinData_.get();
  TSkinBgInfo answer;
  // With no parent, answer stays default-constructed, so the background is painted from that.
  if (Parent()) AskControlBackground(answer, Parent(), false);
  const TSkinCacheInfo behind = BgInfoToCacheInfo(answer);
  data->EnsureCache();
  TBitmap* cache = data->CacheBmp.get();
  const int state = CurrentState();
  PaintControlBackground(data, behind, state, TRect{0, 0, Width(), Height()}, {Left(), Top()}, cache);
  // The region is restarted at the current size, and DrawMaskWithRegion fills it in as the border
  // mask is drawn.
  HRGN region = region_.Restart(Width(), Height());
  TxSkinManager* manager = data->SkinManager();
  const bool hasMask = manager && manager->IsValidMaskIndex(data->BorderMaskIndex);
  // DrawOverBorder decides the order. When it is true, the border is drawn first and the caption
  // and picture go over it. When it is false, the border is drawn after them and covers them.
  if (drawOverBorder_ && hasMask)
    DrawMaskWithRegion(cache, region, false, state, manager->Tables().Masks[data->BorderMaskIndex]);
  if (showCaption_) DrawCaption(nullptr);
  PaintButtonGlyph(this, nullptr);
  if (!drawOverBorder_ && hasMask)
    DrawMaskWithRegion(cache, region, false, state, manager->Tables().Masks[data->BorderMaskIndex]);
  if (!Enabled()) {
    // The disabled effect comes after everything else, so it covers the caption and picture too.
    // It uses the parent's background at the button's position.
    ApplyDisabledKind(TzFast24::Of(*cache), disabledKind_,
                      DisabledBackgroundOf(data->ReadParentBackground(), {Left(), Top()}));
  }
  // OnPaint receives the finished face, so user drawing goes on top of all skin drawing.
  if (OnPaint) OnPaint(this, cache);
  data->CacheInvalid = false;
}

void TxBitBtn::DrawCaption(TCanvas* canvas) {
  TxCommonData* data = skinData_.get();
  // A null canvas means the cached face. DrawUnskinned passes the item's canvas instead.
  if (!canvas) {
    data->EnsureCache();
    canvas = &data->CacheBmp->Canvas();
  }
  canvas->Font().Assign(&Font());
  canvas->Brush().SetStyle(bsClear);
  TRect r = CaptionRect();
  const UINT flags = AlignmentTextFlags(this, textAlignment_) | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0);
  const std::u16string caption = Caption();
  if (data->IsSkinned()) {
    DrawControlTextAlt(*canvas, caption.c_str(), true, r, flags, data, CurrentState() != 0, 0);
    const TxGeneralData* section = data->SectionData();
    // The focus frame needs all of these: enabled, focused, a non-empty caption, focus enabled in
    // the skin section, ShowFocus and ShowCaption.
    if (Enabled() && Focused() && !caption.empty() && section && section->ShowFocus && showFocus_ && showCaption_) {
      // The frame sits focusMargin_ pixels outside the caption. For example, a margin of 1 turns
      // (10,5,60,20) into (9,4,61,21).
      r = TRect{r.Left - focusMargin_, r.Top - focusMargin_, r.Right + focusMargin_, r.Bottom + focusMargin_};
      DrawDottedFocusRect(*canvas, r);
    }
    return;
  }
  DrawPlainCaption(canvas->Handle(), caption, r, flags, Enabled(), Font().Color());
}

// --- Without a skin -------------------------------------------------------

bool TxBitBtn::PlatformDrawsUnskinned() { return !HasImage() && Glyph().PixelFormat() != pf32bit; }

void TxBitBtn::DrawUnskinned(const DRAWITEMSTRUCT& item) {
  TCanvas canvas;
  canvas.SetHandle(item.hDC);
  const bool pressed = item.itemState & ODS_SELECTED;
  const bool disabled = item.itemState & ODS_DISABLED;
  const bool focused = item.itemState & ODS_FOCUS;
  // Active or focused buttons get an extra one-pixel frame, and the rest is drawn inside it.
  const bool isDefault = Active() || focused;
  RECT r = item.rcItem;
  if (isDefault) {
    UniqueHbrush frame(CreateSolidBrush(ColorToRGB(clWindowFrame)));
    FrameRect(item.hDC, &r, frame.get());
    InflateRect(&r, -1, -1);
  }
  // The pressed face is flat: a face fill with a shadow frame, shrunk by one pixel.
  // DFCS_ADJUSTRECT shrinks r in the same way for the raised face.
  if (pressed) {
    UniqueHbrush face(CreateSolidBrush(ColorToRGB(clBtnFace)));
    UniqueHbrush shadow(CreateSolidBrush(ColorToRGB(clBtnShadow)));
    FillRect(item.hDC, &r, face.get());
    FrameRect(item.hDC, &r, shadow.get());
    InflateRect(&r, -1, -1);
  } else {
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (disabled ? DFCS_INACTIVE : 0));
  }
  if (Active() && focused) {
    RECT focus = item.rcItem;
    // The focus rectangle lies 4 pixels inside the item's full rectangle, not inside the shrunken
    // face.
    InflateRect(&focus, -4, -4);
    DrawFocusRect(item.hDC, &focus);
  }
  // The caption is drawn before the picture, so the picture overlaps it where they meet.
  DrawCaption(&canvas);
  PaintButtonGlyph(this, &canvas);
  // The item's DC belongs to the caller, so it is detached from the local canvas before the canvas
  // is destroyed.
  canvas.SetHandle(nullptr);
}

}  // namespace skin
