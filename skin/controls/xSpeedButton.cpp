// TxSpeedButton: properties, message routing, mouse handling, the drop-down
// menu, animation, and painting from the cache or, unskinned, directly.
#include "skin/controls/xSpeedButton.h"

#include <algorithm>

#include "platform/classes/PropertyTable.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/win/Application.h"
#include "skin/controls/ButtonShared.h"
#include "skin/engine/SkinAnswers.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

QV_PUBLISHED_PROPERTIES(TxSpeedButton, TSpeedButton) {}

using namespace plat;

// Global pointer to the button whose drop-down menu is open. DropDown sets it and clears it once
// Popup returns, MouseUp on a drop-down-style button clears it, and the destructor clears it when
// the freed button is the one named.
TxSpeedButton* DroppedDownButton = nullptr;
// Shared by all speed buttons. It stays true while any button is inside its Popup call, so a
// second DropDown from any button returns early.
bool DropDownActive = false;

namespace {

// DT_EXPANDTABS | DT_WORDBREAK | DT_CALCRECT.
constexpr UINT kMeasureFlags = 0x450;

}  // namespace

// ControlKind is set before AfterOwnerLoaded, so that call already sees the speed-button kind.
// UpdateOpaque then matches csOpaque to the skinned state.
TxSpeedButton::TxSpeedButton(TComponent* owner)
    : TSpeedButton(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kKindSpeedButton;
  skinData_->AfterOwnerLoaded();
  UpdateOpaque();
}

// StopAnim runs first while skinData_ still exists, because StopAnim reads and may repaint through
// it. Only then is the skin data freed.
TxSpeedButton::~TxSpeedButton() {
  StopAnim();
  if (DroppedDownButton == this) DroppedDownButton = nullptr;
  skinData_.reset();
}

// Streaming may change the skin section, so the skin data is resolved again after it. Opacity is
// then recomputed from the new skinned state.
void TxSpeedButton::Loaded() {
  TSpeedButton::Loaded();
  skinData_->AfterOwnerLoaded();
  UpdateOpaque();
  // A picture of the image list replaces a streamed glyph.
  if (HasImage()) Glyph().SetSize(0, 0);
  // Loading again resolved the section afresh: a shown button repaints.
  if (Showing()) skinData_->RepaintOwner();
}

// Skinned, Paint copies the full Width by Height from the cache, so the control can claim
// csOpaque. Unskinned or without skin data, the flag is cleared so the parent shows through.
void TxSpeedButton::UpdateOpaque() {
  if (skinData_ && skinData_->IsSkinned(false))
    SetControlStyle(ControlStyle() | csOpaque);
  else
    SetControlStyle(ControlStyle() & ~csOpaque);
}

// Only removals matter here. The image list is cleared through SetImages, so its notification is
// dropped and the picture repaint runs as for any other change.
void TxSpeedButton::Notification(TComponent* component, TOperation operation) {
  TSpeedButton::Notification(component, operation);
  if (operation != opRemove) return;
  if (component == images_) SetImages(nullptr);
  // A menu freed before the button must never be shown by it.
  if (component == dropdownMenu_) dropdownMenu_ = nullptr;
}

// Skipped while loading, destroying or still creating. In those cases Loaded, or a later paint,
// refreshes the face.
void TxSpeedButton::FaceChanged() {
  TSpeedButton::FaceChanged();
  if (Loading() || Destroying() || (ControlState() & csCreating)) return;
  skinData_->RepaintOwner();
}

// lastLayout_ holds the layout the cache was drawn with. For example, switching the glyph from
// left to top marks the cache stale once, and later calls with the same layout leave it alone.
void TxSpeedButton::Invalidate() {
  if (skinData_ && Layout() != lastLayout_) {
    lastLayout_ = Layout();
    skinData_->CacheInvalid = true;
  }
  TSpeedButton::Invalidate();
}

// Size and position are compared before the base call, because afterwards Width(), Left() and the
// rest already return the new values. A pure move invalidates only when BgChangesOnMove reports
// that the background depends on position.
void TxSpeedButton::SetBounds(int left, int top, int width, int height) {
  const bool resized = width != Width() || height != Height();
  const bool moved = left != Left() || top != Top();
  TSpeedButton::SetBounds(left, top, width, height);
  // A windowless control gets no size or move messages: its cache follows
  // its bounds here.
  if (skinData_ && Visible() && (resized || (moved && skinData_->BgChangesOnMove()))) skinData_->CacheInvalid = true;
}

// --- Properties -----------------------------------------------------------

bool TxSpeedButton::HasImage() const {
  // The index must lie in [0, count). With 4 images, indexes 0 to 3 give true, while -1 or 4 give
  // false.
  const int count = ImageListCount(images_);
  return images_ && count > 0 && imageIndex_ >= 0 && imageIndex_ < count;
}

// A hidden button at run time does nothing. Picture-related changes are also ignored when bit
// 0x800 of BgFlags is set. Otherwise the cache is marked stale and the button repaints through
// RepaintAlone.
void TxSpeedButton::RepaintChanged(bool pictureProperty) {
  if (!Visible() && !Designing()) return;
  if (pictureProperty && (skinData_->BgFlags & 0x800)) return;
  skinData_->CacheInvalid = true;
  RepaintAlone();
}

// The free notification moves from the old list to the new one, so Notification hears only about
// the list currently in use.
void TxSpeedButton::SetImages(TCustomImageList* value) {
  if (images_ == value) return;
  if (images_) RemoveFreeNotification(images_);
  images_ = value;
  if (value) FreeNotification(value);
  RepaintChanged(true);
}

void TxSpeedButton::SetImageIndex(int value) {
  if (imageIndex_ == value) return;
  imageIndex_ = value;
  RepaintChanged(true);
}

void TxSpeedButton::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  RepaintChanged();
}

void TxSpeedButton::SetDisabledGlyphKind(TxDisabledGlyphKind value) {
  if (disabledGlyphKind_ == value) return;
  disabledGlyphKind_ = value;
  RepaintChanged();
}

void TxSpeedButton::SetGrayed(bool value) {
  if (grayed_ == value) return;
  grayed_ = value;
  RepaintChanged(true);
}

void TxSpeedButton::SetBlend(int value) {
  // The raw value is compared: a clamped one may still store the same.
  if (blend_ == value) return;
  // Out-of-range values are stored clamped. For example, 150 becomes 100 and -5 becomes 0.
  blend_ = std::clamp(value, 0, 100);
  RepaintChanged(true);
}

void TxSpeedButton::SetTextOffset(int value) {
  if (textOffset_ == value) return;
  textOffset_ = value;
  RepaintChanged();
}

void TxSpeedButton::SetShowCaption(bool value) {
  if (showCaption_ == value) return;
  showCaption_ = value;
  UpdateCaption();
  RepaintChanged();
}

// storedCaption_ keeps the last non-empty caption, so hiding blanks the visible Caption and
// showing restores the text. When Caption is already empty, the stored text is kept unchanged.
void TxSpeedButton::UpdateCaption() {
  const std::u16string caption = Caption();
  if (!caption.empty()) storedCaption_ = caption;
  SetCaption(showCaption_ ? storedCaption_ : std::u16string());
}

void TxSpeedButton::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  RepaintChanged();
}

void TxSpeedButton::SetButtonStyle(TToolButtonStyle value) {
  if (buttonStyle_ == value) return;
  // Outside loading, switching to drop-down widens the button by kDropDownArrowWidth, and
  // switching away narrows it by the same amount. While loading, the streamed width is kept as is.
  if (!Loading()) {
    if (value == tbsDropDown)
      SetWidth(Width() + kDropDownArrowWidth);
    else if (buttonStyle_ == tbsDropDown)
      SetWidth(Width() - kDropDownArrowWidth);
  }
  buttonStyle_ = value;
  RepaintChanged();
}

// No repaint follows. Only the free notification moves, so Notification can clear a menu that is
// freed.
void TxSpeedButton::SetDropdownMenu(TPopupMenu* value) {
  if (dropdownMenu_ == value) return;
  if (dropdownMenu_) RemoveFreeNotification(dropdownMenu_);
  dropdownMenu_ = value;
  if (value) FreeNotification(value);
}

void TxSpeedButton::SetDrawOverBorder(bool value) {
  if (drawOverBorder_ == value) return;
  drawOverBorder_ = value;
  RepaintChanged();
}

void TxSpeedButton::SetTextAlignment(TAlignment value) {
  if (textAlignment_ == value) return;
  textAlignment_ = value;
  Repaint();
}

// --- Layout ---------------------------------------------------------------

int TxSpeedButton::CurrentState() const {
  // The result is the skin state index used for drawing: 2 when pressed (down or exclusive), 1
  // when hot, 0 otherwise.
  const TButtonState state = State();
  if (state == bsDown || state == bsExclusive) return 2;
  return skinData_->IsHot() ? 1 : 0;
}

// The width of one frame of a glyph strip. For example, a 64-pixel-wide glyph with NumGlyphs 4
// gives 16, and an empty glyph gives 0.
int TxSpeedButton::GlyphWidth() {
  if (HasImage()) return images_->Width() / NumGlyphs();
  return Glyph().Width() > 0 ? Glyph().Width() / NumGlyphs() : 0;
}

int TxSpeedButton::GlyphHeight() {
  if (HasImage()) return images_->Height();
  return std::max(Glyph().Height(), 0);
}

// The cache bitmap is created on demand. Measuring uses its canvas even when the button is
// unskinned.
TCanvas& TxSpeedButton::CacheCanvas() {
  skinData_->EnsureCache();
  return skinData_->CacheBmp->Canvas();
}

GlyphButtonFace TxSpeedButton::Face() {
  GlyphButtonFace face = FaceOf(*this);
  face.arrowWidth = ArrowWidth();
  face.textOffset = textOffset_;
  return face;
}

// The rectangle starts at the width limit for the caption with zero height. With the DT_CALCRECT
// bit in kMeasureFlags, the call grows the rectangle to the wrapped text's extent instead of
// drawing, and that extent is returned.
TPoint TxSpeedButton::TextSize() {
  GlyphButtonFace face = Face();
  TRect r{0, 0, SpeedButtonTextWidthLimit(face), 0};
  TCanvas& canvas = CacheCanvas();
  canvas.Font().Assign(&Font());
  DrawTextStr(canvas.Handle(), Caption(), r, kMeasureFlags);
  return {r.Width(), r.Height()};
}

// The caption and glyph positions both depend on the measured text size, so each one measures
// first.
TRect TxSpeedButton::CaptionRect() {
  GlyphButtonFace face = Face();
  face.textSize = TextSize();
  return SpeedButtonCaptionRect(face);
}

TRect TxSpeedButton::GlyphRect() {
  GlyphButtonFace face = Face();
  face.textSize = TextSize();
  return GlyphButtonPictureRect(face);
}

// --- Repainting -----------------------------------------------------------

void TxSpeedButton::RepaintAlone() {
  if ((ControlState() & csCreating) || Destroying() || Loading()) return;
  TWinControl* parent = Parent();
  if (!parent || !Visible() || !parent->HandleAllocated()) return;
  SendSkinCmdToControl(parent, SMC_SETREPAINTCHILD, reinterpret_cast<LPARAM>(this));
  Repaint();
  SendSkinCmdToControl(parent, SMC_SETREPAINTCHILD, 0);
}

// --- Messages -------------------------------------------------------------

void TxSpeedButton::WndProc(TMessage& message) {
  TxCommonData* data = skinData_.get();
  if (message.Msg == SM_SKINCMD) {
    const bool own = IsOwnManager(*data, message.LParam);
    switch (SkinCmdCode(message.WParam)) {
      case SMC_SKINAPPLIED:
        if (!own) break;
        CommonSkinWndProc(message, data);
        UpdateOpaque();
        return;
      case SMC_SKINREMOVED:
        if (!own || Destroying()) break;
        CommonSkinWndProc(message, data);
        SetControlStyle(ControlStyle() & ~csOpaque);
        if (Visible()) Repaint();
        break;
      case SMC_REPAINTSKIN:
        if (!own) break;
        CommonSkinWndProc(message, data);
        if (Visible()) Repaint();
        return;
      case SMC_RESUMEDEFERREDPAINT:
        // Acts only when a paint was actually deferred. Otherwise the command falls through.
        if (!data->IsPaintDeferred()) break;
        data->PaintDeferred = false;
        RepaintAlone();
        return;
      case SMC_ISSKINNED:
        // Answers 1 even when no skin is applied, which marks the button as skin-aware.
        message.Result = 1;
        return;
      case SMC_GETAPPOBJECT:
        message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
        return;
      default: break;
    }
  }

  // Unskinned, or not yet ready to paint: hover is tracked here by hand, and only enter and leave
  // messages with LParam 0 count. Leaving also releases a bsDown state.
  if (!data->IsSkinned() || !ControlReadyToPaint(this)) {
    if (message.Msg == CM_MOUSEENTER && message.LParam == 0 && Enabled() && !Designing()) {
      data->Hovered = true;
    } else if (message.Msg == CM_MOUSELEAVE && message.LParam == 0 && Enabled() && !Designing()) {
      data->Hovered = false;
      if (State() == bsDown) SetState(bsUp);
    }
    // The platform button fires OnMouseEnter and OnMouseLeave itself.
    TSpeedButton::WndProc(message);
    return;
  }
  HandleSkinnedMessage(message);
}

// The first switch acts before CommonSkinWndProc and the base class. The second acts after the
// base has updated State, so animations pick up the new pressed or released face.
void TxSpeedButton::HandleSkinnedMessage(TMessage& message) {
  TxCommonData* data = skinData_.get();
  switch (message.Msg) {
    case SM_SKINCMD:
      switch (SkinCmdCode(message.WParam)) {
        case SMC_ISPAINTDEFERRED: message.Result = data->PaintDeferred ? 1 : 0; return;
        case SMC_SECTIONCHANGED: RepaintAlone(); return;
        case SMC_ENDFADE: StopAnim(); return;
        default: break;
      }
      break;
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED:
      if (Visible()) data->CacheInvalid = true;
      break;
    // Erasing is swallowed, because a skinned Paint covers the whole client area from the cache.
    case WM_ERASEBKGND: return;
    case WM_LBUTTONUP:
      // A release finishes a press animation at once.
      if (!Designing() && AnimFrameShowing()) {
        StopAnim();
        PrepareCache();
        RepaintAlone();
      }
      break;
    case CM_TEXTCHANGED:
      // With the caption shown, a text change repaints through the owner and skips the base
      // handling.
      if (showCaption_) {
        data->RepaintOwner();
        return;
      }
      break;
    case CM_MOUSEENTER:
      if (message.LParam == 0 && Enabled() && !MouseInControl() && !Designing()) MouseEnterSkinned();
      break;
    case CM_MOUSELEAVE:
      if (message.LParam == 0 && Enabled()) MouseLeaveSkinned();
      break;
    default: break;
  }

  // A true result means the common skin handler consumed the message, so neither the base class
  // nor the post-processing runs.
  if (CommonSkinWndProc(message, data)) return;
  TSpeedButton::WndProc(message);
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (!Designing()) ChangeAnimPaint(true, IsAnimationAllowed(aeMouseDown, animatEvents_, nullptr));
      break;
    case WM_LBUTTONUP:
      // In design mode or while destroying, the release is only marked handled, with no animation.
      if (Designing() || Destroying())
        message.Result = 1;
      else
        ChangeAnimPaint(true, IsAnimationAllowed(aeMouseUp, animatEvents_, nullptr));
      break;
    // A hidden button forgets its hover, so it does not reappear in the hot state.
    case CM_VISIBLECHANGED: data->Hovered = false; break;
    case CM_ENABLEDCHANGED:
      if (Visible() || Designing()) {
        if (Visible()) data->CacheInvalid = true;
        RepaintAlone();
      }
      break;
    default: break;
  }
}

// --- Hover, press and animation -------------------------------------------

void TxSpeedButton::MouseEnterSkinned() {
  // OnMouseEnter fires on the platform's path that follows.
  if (skinData_->Hovered) return;
  // Repeated enter messages without a leave in between do nothing.
  skinData_->Hovered = true;
  ChangeAnimPaint(false, IsAnimationAllowed(aeMouseEnter, animatEvents_, nullptr));
}

void TxSpeedButton::MouseLeaveSkinned() {
  skinData_->Hovered = false;
  // A button the mouse dragged off while pressed returns to up.
  if (State() == bsDown) SetState(bsUp);
  if (Visible()) ChangeAnimPaint(false, IsAnimationAllowed(aeMouseLeave, animatEvents_, nullptr));
}

// A fade needs permission, no skin loading, an active skin, a section with fading enabled, and a
// valid cache. The valid cache is the starting frame that StartAnim copies. Both branches mark the
// cache stale. Without a fade, any running timer stops and the button repaints at once.
void TxSpeedButton::ChangeAnimPaint(bool clicked, bool allowAnimation) {
  TxCommonData* data = skinData_.get();
  const TxGeneralData* section = data->SectionData();
  if (allowAnimation && !SkinLoading && data->IsSkinned(false) && section && section->FadingEnabled &&
      !data->CacheInvalid) {
    data->CacheInvalid = true;
    StartAnim(clicked);
  } else {
    data->CacheInvalid = true;
    if (animTimer_ && animTimer_->Enabled()) StopAnim();
    RepaintAlone();
  }
  // A press takes the hover glow away.
  data->ShowGlow(clicked, nullptr);
}

// A new animation continues from the old one's position. For example, an old timer with StepCount
// 10 at Step 3 gives the new one Step 7. A click halves StepCount, so 10 becomes 5. The old face
// is copied into SourceFrame before PrepareCache renders the new face into the cache. The timer is
// enabled only after that.
void TxSpeedButton::StartAnim(bool clicked) {
  if (Designing()) return;
  int remaining = 1;
  if (animTimer_) {
    // A change in mid-animation goes on from where the old one stood.
    remaining = animTimer_->StepCount - animTimer_->Step;
    animTimer_.reset();
  }
  const TxGeneralData* section = skinData_->SectionData();
  if (!section || !section->FadingEnabled) return;
  animTimer_ = std::make_unique<TxAnimTimer>();
  animTimer_->SetEnabled(false);
  animTimer_->Attach(skinData_.get());
  if (clicked) animTimer_->StepCount /= 2;
  animTimer_->Step = remaining;
  skinData_->EnsureCache();
  animTimer_->SourceFrame->Assign(skinData_->CacheBmp.get());
  PrepareCache();
  FillCacheCorners(skinData_.get(), 1);
  animTimer_->SetEnabled(true);
  animTimer_->StepFrame();
}

// When the timer has already stepped, the cache is marked stale and the timer is freed before
// RepaintAlone. This way Paint's AnimFrameShowing check fails and the final face is drawn. In
// design mode or while destroying, the timer is freed without a repaint.
void TxSpeedButton::StopAnim() {
  if (!animTimer_) return;
  if (!Destroying() && !Designing()) {
    animTimer_->SetEnabled(false);
    if (animTimer_->Step != 0) {
      skinData_->CacheInvalid = true;
      animTimer_.reset();
      RepaintAlone();
      return;
    }
  }
  animTimer_.reset();
}

// A blend frame from before a resize has the wrong width, so it is not shown.
bool TxSpeedButton::AnimFrameShowing() const {
  return animTimer_ && animTimer_->Enabled() && animTimer_->BlendFrame && !animTimer_->BlendFrame->Empty() &&
         animTimer_->BlendFrame->Width() == Width();
}

// --- Mouse ----------------------------------------------------------------

void TxSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  // A left press opens the menu, instead of the base press handling, when it lands on the arrow
  // strip or when there is no OnClick. For example, with Width 40 and an arrow width of 12, any x
  // above 28 opens it.
  HoldButtonHints();
  if (button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown && dropdownMenu_ &&
      (x > Width() - kDropDownArrowWidth || !OnClick)) {
    DropDown();
    return;
  }
  TSpeedButton::MouseDown(button, shift, x, y);
}

// The globals are set before the early return, so a repeated press still records this button.
// Without an OnClick, the button is shown pressed while the menu is up.
void TxSpeedButton::DropDown() {
  DroppedDownButton = this;
  StopAnim();
  // A second press while a menu of a speed button is up does no more.
  if (DropDownActive) return;
  DropDownActive = true;
  menuShowing_ = true;
  skinData_->CacheInvalid = true;
  if (!OnClick) SetState(bsDown);
  RepaintAlone();

  // The menu opens one pixel below the button's bottom edge, in screen coordinates.
  const TPoint p = ClientToScreen({0, Height() + 1});
  dropdownMenu_->SetPopupComponent(this);
  // Returns when the menu has closed; the menu may have freed the button's
  // menu meanwhile (Notification clears it), never the button itself.
  dropdownMenu_->Popup(p.X, p.Y);

  // Popup has returned, so the shared drop-down state is cleared.
  menuShowing_ = false;
  DropDownActive = false;
  DroppedDownButton = nullptr;
  // The button gives up its hover when the mouse went elsewhere.
  POINT cursor{};
  GetCursorPos(&cursor);
  // Rebuilds the button's screen rectangle from the menu point: p.Y - Height() - 1 is the button's
  // top on screen.
  const TRect screen{p.X, p.Y - Height() - 1, p.X + Width(), p.Y - 1};
  if (!screen.Contains({cursor.x, cursor.y})) Perform(CM_MOUSELEAVE);
  // The state is restored to exclusive when the button is latched down, and to up otherwise.
  if (!OnClick) SetState(Down() ? bsExclusive : bsUp);
  skinData_->CacheInvalid = true;
  RepaintAlone();
}

void TxSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  ReleaseButtonHints();
  // Ends any menu state for a drop-down-style button before the base release handling.
  if (button == mbLeft && Enabled() && buttonStyle_ == tbsDropDown) {
    menuShowing_ = false;
    DroppedDownButton = nullptr;
  }
  TSpeedButton::MouseUp(button, shift, x, y);
}

// --- Painting -------------------------------------------------------------

void TxSpeedButton::Paint() {
  TxCommonData* data = skinData_.get();
  TxSkinManager* manager = data->SkinManager();
  // Section indexes below 1 are resolved again whenever a manager is active.
  if (manager && manager->Active() && data->SectionIndex < 1) data->ResolveIndexes();
  // Unskinned, the custom path is used only when there is no glyph but the image list has a
  // picture. Every other case uses the base paint.
  if (!data->IsSkinned()) {
    if ((Visible() || Designing()) && Glyph().Empty() && HasImage())
      PaintUnskinned(true);
    else
      TSpeedButton::Paint();
    return;
  }
  if (Width() < 1 || Height() < 1) return;
  // While fading, the blend frame is copied straight to the screen and the cache is left
  // untouched.
  if (AnimFrameShowing()) {
    BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), animTimer_->BlendFrame->Canvas().Handle(), 0, 0, SRCCOPY);
    return;
  }
  if (CurrentState() > 0) {
    // A hot or pressed face is rendered afresh on every paint.
    data->CacheInvalid = true;
  } else {
    // A normal face is rebuilt when the Down state changed, when the cache is stale, or when the
    // previous paint was flagged PartlyHidden.
    data->CacheInvalid = lastDown_ != Down() || data->CacheInvalid || data->PartlyHidden;
  }
  lastDown_ = Down();
  // Records whether the background depends on position, which forces a rebuild on the next normal
  // paint.
  data->PartlyHidden = data->BgChangesOnMove();
  // When a rebuild is already due, NumGlyphs and Spacing are only recorded. Otherwise a change in
  // either one forces the rebuild.
  if (data->CacheInvalid) {
    lastNumGlyphs_ = NumGlyphs();
    lastSpacing_ = Spacing();
  } else if (NumGlyphs() != lastNumGlyphs_) {
    data->CacheInvalid = true;
    lastNumGlyphs_ = NumGlyphs();
  } else if (Spacing() != lastSpacing_) {
    data->CacheInvalid = true;
    lastSpacing_ = Spacing();
  }
  // Under PaintLock no rebuild happens, and the existing cache is shown even if stale.
  if (data->CacheInvalid && !data->PaintLock) PrepareCache();
  if (!data->CacheBmp) return;
  FillCacheCorners(data, 0);
  BitBlt(Canvas().Handle(), 0, 0, Width(), Height(), data->CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
}

// Copies the parent's picture from the button's own position in it, Left() + X and Top() + Y.
// Without a ready parent picture, the cache is filled with the solid fill colour.
void TxSpeedButton::PaintBackgroundOnly(const TSkinCacheInfo& behind) {
  TBitmap* cache = skinData_->CacheBmp.get();
  if (behind.Ready && behind.Bmp) {
    BitBlt(cache->Canvas().Handle(), 0, 0, Width(), Height(), behind.Bmp->Canvas().Handle(), Left() + behind.X,
           Top() + behind.Y, SRCCOPY);
  } else {
    FillRectSolid(cache->Canvas().Handle(), TRect{0, 0, Width(), Height()}, behind.FillColor);
  }
}

void TxSpeedButton::PrepareCache() {
  TxCommonData* data = skinData_.get();
  data->EnsureCache();
  TBitmap* cache = data->CacheBmp.get();
  cache->Canvas().Font().Assign(&Font());
  TSkinBgInfo answer;
  if (Parent()) AskControlBackground(answer, Parent(), false);
  TSkinCacheInfo behind = BgInfoToCacheInfo(answer);
  // The parent's picture is not there yet: try again at the next paint.
  if (behind.Bmp && behind.Bmp->Width() == 0) return;
  TxSkinManager* manager = data->SkinManager();

  // Separators and dividers draw only the background. A divider adds its mask centred
  // horizontally. For example, Width 20 with a mask 4 wide spans x = 8 to 12.
  if (buttonStyle_ == tbsSeparator || buttonStyle_ == tbsDivider) {
    PaintBackgroundOnly(behind);
    if (buttonStyle_ == tbsDivider && manager) {
      const int section = manager->SectionIndexOf("DIVIDER");
      const int mask = section >= 0 ? manager->MaskIndexOf(section, "DIVIDER", "BORDERSMASK") : -1;
      if (manager->IsValidMaskIndex(mask)) {
        const int w = manager->GetMaskStateSize(mask).X;
        DrawMaskSlices(cache, TRect{(Width() - w) / 2, 0, (Width() + w) / 2, Height()}, true, EmptyCacheInfo,
                       manager->Tables().Masks[mask], 0, false);
      }
    }
    data->CacheInvalid = false;
    return;
  }

  const int state = CurrentState();
  // The main face excludes the arrow strip. That strip is painted separately by PrepareArrowPart.
  const TRect part{0, 0, Width() - ArrowWidth(), Height()};
  // Drawing over the border paints the whole item, then the corners, then the caption and glyph on
  // top. The other path paints the background, caption and glyph, then lays the border mask over
  // them, with the parent picture shifted by the button's position.
  if (drawOverBorder_) {
    DrawControlItem(data, behind, true, state, part, {Left(), Top()}, cache, false);
    FillCacheCorners(data, state);
    DrawCaption();
    DrawGlyph();
  } else {
    PaintControlBackground(data, behind, state, part, {Left(), Top()}, cache);
    DrawCaption();
    DrawGlyph();
    if (manager && manager->IsValidMaskIndex(data->BorderMaskIndex)) {
      TSkinCacheInfo moved = behind;
      moved.X += Left();
      moved.Y += Top();
      DrawMaskSlices(cache, part, false, moved, manager->Tables().Masks[data->BorderMaskIndex], state, false);
    }
  }
  if (buttonStyle_ == tbsDropDown) PrepareArrowPart();

  // The disabled effect is applied last, over the whole cache including the arrow. It uses the
  // parent background at the button's position.
  if (!Enabled()) {
    const TSkinCacheInfo parent = data->ReadParentBackground();
    ApplyDisabledKind(TzFast24::Of(*cache), disabledKind_, DisabledBackgroundOf(parent, {Left(), Top()}));
  }
  // OnPaint receives the finished cache before it is marked valid.
  if (OnPaint) OnPaint(this, cache);
  data->CacheInvalid = false;
}

void TxSpeedButton::PrepareArrowPart() {
  TxCommonData* data = skinData_.get();
  TxSkinManager* manager = data->SkinManager();
  TBitmap* cache = data->CacheBmp.get();
  const TRect arrow{Width() - ArrowWidth(), 0, Width(), Height()};
  int state = 0;
  const TButtonState look = State();
  // The arrow shows pressed while its menu is open, when the button is down, or when it is
  // pressed. Otherwise it shows hot when hovered, or normal.
  if ((dropdownMenu_ && menuShowing_) || Down() || look == bsDown || look == bsExclusive)
    state = 2;
  else if (data->IsHot())
    state = 1;
  const TSkinCacheInfo behind = data->ReadParentBackground();
  const TPoint place{Left(), Top()};
  if (drawOverBorder_) {
    DrawControlItem(data, behind, true, state, arrow, place, cache, false);
  } else {
    PaintControlBackground(data, behind, state, arrow, place, cache);
    if (manager && manager->IsValidMaskIndex(data->BorderMaskIndex)) {
      TSkinCacheInfo moved = behind;
      moved.X += Left();
      moved.Y += Top();
      DrawMaskSlices(cache, arrow, false, moved, manager->Tables().Masks[data->BorderMaskIndex], state, false);
    }
  }
  if (!manager) return;
  const int glyph = manager->Tables().FixedIndexes.ScrollBtnBottomGlyph;
  if (!manager->IsValidMaskIndex(glyph)) return;
  const TxMaskData& mask = manager->Tables().Masks[glyph];
  const int gw = mask.StateWidth();
  const int gh = mask.StateHeight();
  // Centres the arrow glyph in its strip, plus one pixel to the right. For example, Width 40,
  // arrow 12 and glyph width 6 give x = 28 + 3 + 1 = 32, and y = (Height - gh) / 2.
  const TPoint at{Width() - ArrowWidth() + (ArrowWidth() - gw) / 2 + 1, (Height() - gh) / 2};
  // Its key-coloured pixels show the cache itself.
  DrawMaskGlyph(cache, at, state, 1, mask, FillCacheInfo(cache, 0, 0));
}

void TxSpeedButton::DrawCaption() {
  // A hidden caption draws nothing. Text flags come from textAlignment_, with tab expansion and
  // wrapping added.
  if (!showCaption_) return;
  TCanvas& canvas = CacheCanvas();
  canvas.Font().Assign(&Font());
  canvas.Brush().SetStyle(bsClear);
  DrawCaptionText(CaptionRect(), AlignmentTextFlags(this, textAlignment_) | DT_EXPANDTABS | DT_WORDBREAK);
}

void TxSpeedButton::DrawCaptionText(TRect r, UINT flags) {
  // Single-line mode is removed so the caption always wraps within its rectangle.
  flags &= ~static_cast<UINT>(DT_SINGLELINE);
  const std::u16string caption = Caption();
  if (skinData_->IsSkinned()) {
    TCanvas& canvas = CacheCanvas();
    canvas.Font().Assign(&Font());
    // Skinned, the text goes into the cache and uses the hot colour whenever the state is not
    // normal.
    DrawControlTextAlt(canvas, caption.c_str(), true, r, flags, skinData_.get(), CurrentState() != 0, 0);
    return;
  }
  TCanvas& canvas = Canvas();
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&Font());
  DrawPlainCaption(canvas.Handle(), caption, r, flags, Enabled(), Font().Color());
}

void TxSpeedButton::DrawGlyph() {
  // Skinned, the picture goes into the cache; plain, onto the canvas.
  PaintButtonGlyph(this, skinData_->IsSkinned() ? nullptr : &Canvas());
}

ButtonGlyphInfo TxSpeedButton::GlyphPaintInfo() { return GlyphInfoOf(*this); }

void TxSpeedButton::PaintUnskinned(bool drawFace) {
  // State is first synced with Enabled. A re-enabled button returns to exclusive when it is down
  // in a group, and to up otherwise.
  if (!Enabled()) {
    SetState(bsDisabled);
  } else if (State() == bsDisabled) {
    SetState(Down() && GroupIndex() != 0 ? bsExclusive : bsUp);
  }
  TCanvas& canvas = Canvas();
  canvas.Font().Assign(&Font());
  if (drawFace) {
    HDC dc = canvas.Handle();
    const TButtonState look = State();
    const bool pressed = look == bsDown || look == bsExclusive;
    TRect r{0, 0, Width(), Height()};
    RECT edge = ToRECT(r);
    // A flat button shows an edge only when pressed, hovered while enabled, or in design mode.
    // Otherwise it is filled with Color. The content area is then inset by one pixel.
    if (Flat()) {
      if (pressed || (MouseInControl() && look != bsDisabled) || Designing()) {
        DrawEdge(dc, &edge, pressed ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_MIDDLE);
      } else {
        UniqueHbrush brush(CreateSolidBrush(ColorToRGB(Color())));
        FillRect(dc, &edge, brush.get());
      }
      r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    } else {
      // DFCS_ADJUSTRECT shrinks edge to the area inside the frame, and that becomes the content
      // rectangle.
      DrawFrameControl(dc, &edge, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_ADJUSTRECT | (pressed ? DFCS_PUSHED : 0));
      r = FromRECT(edge);
    }
    // A latched button has its face filled, except when it is flat and hovered.
    if (look == bsExclusive && !(Flat() && MouseInControl())) FillLatchedFace(dc, r);
  }
  DrawCaption();
  DrawGlyph();
}

}  // namespace skin
