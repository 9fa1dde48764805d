// The skinned check box: its face rendered afresh into the cache on every
// paint, its own press handling, glyphs from the skin, its own bitmaps or
// an image list, and sizing to glyph and caption.
#include "skin/controls/xCheckBox.h"

#include <windowsx.h>

#include <algorithm>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/controls/xControlPattern.h"
#include "skin/controls/xDisabledLook.h"
#include "skin/engine/MaskCopy.h"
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

namespace {

constexpr int kKindCheckBox = 32;

bool Designing(const plat::TComponent* c) { return IsDesigning(c); }

// Maps the check state to the value used by BM_GETCHECK and BM_SETCHECK; any state other than
// checked or grayed maps to unchecked.
WPARAM ButtonCheckOf(plat::TCheckBoxState state) {
  switch (state) {
    case plat::cbChecked: return BST_CHECKED;
    case plat::cbGrayed: return BST_INDETERMINATE;
    default: return BST_UNCHECKED;
  }
}

}  // namespace

// ---- CheckBoxLayout ----

plat::TRect CheckBoxLayout::GlyphRect() const {
  // The glyph sits margin pixels in from the left when glyphLeft is set, otherwise margin pixels
  // in from the right, and is centred vertically by integer division. Example: a 100 by 17 box
  // with a 13 by 13 glyph and margin 2 gives (2, 2, 15, 15), or x = 85 with the glyph on the
  // right.
  const int x = glyphLeft ? margin : width - glyph.cx - margin;
  const int y = (height - glyph.cy) / 2;
  return plat::Rect(x, y, x + glyph.cx, y + glyph.cy);
}

// The width less the glyph, the indent, a margin on each side and 2 more pixels. Example: 100 - 13
// - 0 - 4 - 2 = 81. Nothing here keeps the result from going negative in a very narrow box.
int CheckBoxLayout::CaptionRoom() const { return width - glyph.cx - textIndent - 2 * margin - 2; }

// The top is centred but never above margin. With the glyph on the left the caption starts just
// past the glyph (100 - 81 - 2 + 2 = 19 in the example) and takes its measured width; with the
// glyph on the right it fills the whole room from margin. The result is then raised one pixel, and
// moved one pixel left as well when wrapping.
plat::TRect CheckBoxLayout::CaptionRect(plat::TSize text, bool wordWrap) const {
  const int room = CaptionRoom();
  plat::TRect r;
  r.Top = std::max((height - text.cy) / 2, margin);
  r.Bottom = r.Top + text.cy;
  if (glyphLeft) {
    r.Left = width - room - margin + 2;
    r.Right = r.Left + text.cx;
  } else {
    r.Left = margin;
    r.Right = margin + room;
  }
  r.Offset(wordWrap ? -1 : 0, -1);
  return r;
}

// Example: a 13 by 13 glyph, a 40 by 13 caption, margin 2 and indent 0 give width 13 + 4 + 48 = 65
// and height max(13, 17) + 2 = 19. Without a caption the height is max(glyph, 2*margin) + 2.
plat::TSize CheckBoxLayout::AutoSize(plat::TSize text, bool hasCaption) const {
  const int w = glyph.cx + 2 * margin + (hasCaption ? text.cx + textIndent + 8 : 0);
  const int h = std::max(glyph.cy, (hasCaption ? text.cy : 0) + 2 * margin) + 2;
  return plat::TSize{w, h};
}

// ---- TxCheckBox ----

TxCheckBox::TxCheckBox(plat::TComponent* owner)
    : plat::TCheckBox(owner), skinData_(std::make_unique<TxCommonData>(this, false)) {
  skinData_->ControlKind = kKindCheckBox;
  skinData_->AfterOwnerLoaded();
}

TxCheckBox::~TxCheckBox() {
  // The fade stops while skinData_ still exists, and the image list is told to forget this control
  // so it does not notify it after it is freed.
  StopFade(fadeTimer_);
  if (images_) images_->RemoveFreeNotification(this);
  // The reset destroys the common data inside this destructor, before the base check box's
  // destructor runs.
  skinData_.reset();
}

void TxCheckBox::Loaded() {
  plat::TCheckBox::Loaded();
  skinData_->AfterOwnerLoaded();
  AdjustSize();
  // The section may have changed since a window was painted.
  RepaintOwner();
}

void TxCheckBox::Notification(plat::TComponent* component, plat::TOperation operation) {
  // Clearing images_ here keeps Glyphs() and DrawCheckGlyph from using a freed list.
  if (operation == plat::opRemove && component == images_) images_ = nullptr;
  plat::TCheckBox::Notification(component, operation);
}

void TxCheckBox::RepaintOwner() { skinData_->RepaintOwner(); }

void TxCheckBox::SetDisabledKind(TxDisabledKinds value) {
  if (disabledKind_ == value) return;
  disabledKind_ = value;
  RepaintOwner();
}

void TxCheckBox::SetImages(plat::TCustomImageList* value) {
  if (images_ == value) return;
  if (images_) images_->RemoveFreeNotification(this);
  images_ = value;
  if (images_) images_->FreeNotification(this);
  if (autoSize_) AdjustSize();
  RepaintOwner();
}

void TxCheckBox::SetGlyphChecked(const plat::TBitmap& value) {
  // The setter has no equality check, so each call copies the bitmap and repaints.
  glyphChecked_.Assign(&value);
  if (autoSize_) AdjustSize();
  RepaintOwner();
}

void TxCheckBox::SetGlyphUnChecked(const plat::TBitmap& value) {
  glyphUnChecked_.Assign(&value);
  if (autoSize_) AdjustSize();
  Invalidate();
}

void TxCheckBox::SetImgChecked(int value) {
  if (imgChecked_ == value) return;
  imgChecked_ = value;
  if (autoSize_) AdjustSize();
  // The checked index is only shown while checked, so only then is a repaint needed;
  // SetImgUnchecked below does the reverse.
  if (Checked()) RepaintOwner();
}

void TxCheckBox::SetImgUnchecked(int value) {
  if (imgUnchecked_ == value) return;
  imgUnchecked_ = value;
  if (autoSize_) AdjustSize();
  if (!Checked()) RepaintOwner();
}

void TxCheckBox::SetMargin(int value) {
  if (margin_ == value) return;
  margin_ = value;
  if (autoSize_) AdjustSize();
  Invalidate();
}

void TxCheckBox::SetTextIndent(int value) {
  if (textIndent_ == value) return;
  textIndent_ = value;
  if (autoSize_) AdjustSize();
  Invalidate();
}

void TxCheckBox::SetShowFocus(bool value) {
  if (showFocus_ == value) return;
  showFocus_ = value;
  Invalidate();
}

void TxCheckBox::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  // AdjustSize runs either way; with AutoSize off CanAutoSize returns false and the size stays.
  AdjustSize();
}

void TxCheckBox::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  RepaintOwner();
}

TxCheckBox::GlyphSource TxCheckBox::Glyphs() const {
  // The image list wins only when both indexes are non-negative (both start at 0, so assigning a
  // list is enough); next comes a non-empty checked bitmap; otherwise the skin's masks are used.
  // An unchecked bitmap alone does not select Custom.
  if (images_ && imgChecked_ >= 0 && imgUnchecked_ >= 0) return GlyphSource::ImageList;
  if (glyphChecked_.Width() > 0) return GlyphSource::Custom;
  return GlyphSource::Skin;
}

// Left-justified alignment puts the caption on the left, so the glyph goes on the right; Layout
// takes the negation as glyphLeft.
bool TxCheckBox::RightToLeftGlyph() const { return Alignment() == plat::taLeftJustify; }

// A read-only box never shows the hot look.
bool TxCheckBox::HotLook() const { return skinData_->IsHot() && !GetReadOnly(); }

// Looks the mask up by name in the GLOBALINFO section; -1 when there is no manager. Checked and
// grayed have their own masks, and any other state uses BOXUNCHECKED.
int TxCheckBox::CheckMaskIndex(plat::TCheckBoxState state) const {
  const TxSkinManager* manager = skinData_->SkinManager();
  if (!manager) return -1;
  const char* name = state == plat::cbChecked ? "BOXCHECKED" : state == plat::cbGrayed ? "BOXGRAYED" : "BOXUNCHECKED";
  return manager->MaskIndexOf(manager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", name);
}

// Falls back to 16 by 16. A mask image is split into 3 columns by 2 rows, so a 48 by 32 image
// gives a 16 by 16 glyph; without an image the mask's own state size is used.
plat::TSize TxCheckBox::SkinGlyphSize(int maskIndex) const {
  const TxSkinManager* manager = skinData_->SkinManager();
  if (!manager || !manager->IsValidMaskIndex(maskIndex)) return plat::TSize{16, 16};
  const TxMaskData& mask = manager->Tables().Masks[maskIndex];
  if (mask.Image) return plat::TSize{mask.Image->width / 3, mask.Image->height / 2};
  return plat::TSize{mask.StateWidth(), mask.StateHeight()};
}

CheckBoxLayout TxCheckBox::Layout(plat::TSize glyph) const {
  CheckBoxLayout layout;
  layout.width = Width();
  layout.height = Height();
  layout.margin = margin_;
  layout.textIndent = textIndent_;
  layout.glyphLeft = !RightToLeftGlyph();
  layout.glyph = glyph;
  return layout;
}

// Image-list and custom glyphs are strips of 3 cells across and 2 down, so one cell is width/3 by
// height/2. The skin path takes its size from the checked mask and gives a 16 by 16 rectangle at
// the origin when there is no valid mask.
plat::TRect TxCheckBox::GlyphRect() {
  switch (Glyphs()) {
    case GlyphSource::ImageList:
      return Layout(plat::TSize{images_->Width() / 3, images_->Height() / 2}).GlyphRect();
    case GlyphSource::Custom:
      return Layout(plat::TSize{glyphChecked_.Width() / 3, glyphChecked_.Height() / 2}).GlyphRect();
    case GlyphSource::Skin: break;
  }
  const int mask = CheckMaskIndex(plat::cbChecked);
  const TxSkinManager* manager = skinData_->SkinManager();
  if (!manager || !manager->IsValidMaskIndex(mask)) return plat::Rect(0, 0, 16, 16);
  return Layout(SkinGlyphSize(mask)).GlyphRect();
}

// False when unskinned, still loading or with AutoSize off. Otherwise the caption is measured in
// the control's font and, together with the glyph's size, passed to CheckBoxLayout::AutoSize; an
// empty caption counts as no caption.
bool TxCheckBox::CanAutoSize(int& newWidth, int& newHeight) {
  if (!skinData_->IsSkinned()) return false;
  if ((ComponentState() & plat::csLoading) || !autoSize_) return false;
  const std::u16string caption = Caption();
  plat::TSize text{0, 0};
  if (!caption.empty()) GetTextSizeForFont(Font().Handle(), caption, text);
  const plat::TRect glyph = GlyphRect();
  const plat::TSize size =
      Layout(plat::TSize{glyph.Width(), glyph.Height()}).AutoSize(text, !caption.empty());
  newWidth = size.cx;
  newHeight = size.cy;
  return true;
}

void TxCheckBox::AdjustSize() {
  int w = Width(), h = Height();
  // SetBounds runs only when the size changes, and it keeps Left and Top.
  if (CanAutoSize(w, h) && (w != Width() || h != Height())) SetBounds(Left(), Top(), w, h);
}

void TxCheckBox::ChangeLook(bool clicked, TzAnimatEvent event) {
  // Whether this change is animated depends on the event, the control's AnimatEvents and the
  // default manager.
  ChangePaint(fadeTimer_, skinData_.get(), clicked, IsAnimationAllowed(event, animatEvents_, DefaultManager()), 1);
}

void TxCheckBox::TakeFocus() {
  // Nothing happens when the box is already focused or cannot take focus; csFocusing is cleared
  // again right after SetFocus.
  if (Focused() || !CanFocus()) return;
  // Taking the focus must not click the button.
  SetControlState(ControlState() | plat::csFocusing);
  SetFocus();
  SetControlState(ControlState() & ~plat::csFocusing);
}

void TxCheckBox::SetThemeOff(bool off) {
  // Two single-space names switch the window's visual theme off, and null names give it back.
  // Nothing happens without SetWindowTheme, without a handle, or at design time.
  SetWindowThemeFunc setTheme = SetWindowThemeProc();
  if (!setTheme || !HandleAllocated() || Designing(this)) return;
  if (off)
    setTheme(Handle(), L" ", L" ");
  else
    setTheme(Handle(), nullptr, nullptr);
}

// ---- painting ----

TSkinCacheInfo TxCheckBox::PaintBackground() {
  // Asks the parent for what lies behind the box, offset by the box's position in it, with the
  // cache as the target. The three outcomes: an answer the parent gave, a plain colour (the box's
  // own Color when there is no parent), or the parent's own painting left in the cache.
  TxCommonData& data = *skinData_;
  plat::TBitmap& cache = *data.CacheBmp;
  TSkinBgInfo question;
  question.DrawRequested = true;
  question.TargetDC = cache.Canvas().Handle();
  question.OffsetX = Left();
  question.OffsetY = Top();
  question.Rect = plat::Rect(0, 0, Width(), Height());
  if (Parent() && AskControlBackground(question, Parent(), false)) return BgInfoToCacheInfo(question);
  if (question.Kind == kBgColor || !Parent()) {
    // A colour answer: the cache takes the colour.
    TSkinCacheInfo info = BgInfoToCacheInfo(question);
    if (!Parent()) info.FillColor = plat::ColorToRGB(Color());
    return info;
  }
  // The parent painted itself into the cache: its picture of this area
  // lies at the cache's origin. It is kept apart, since the face is drawn
  // over the cache, and read there with no offset.
  if (!selfPaintedBg_) selfPaintedBg_ = std::make_unique<plat::TBitmap>();
  // The copy is taken before the face is drawn over the cache, and it is made 24 bits per pixel.
  selfPaintedBg_->Assign(&cache);
  selfPaintedBg_->SetPixelFormat(plat::pf24bit);
  TSkinCacheInfo info = FillCacheInfo(selfPaintedBg_.get(), -Left(), -Top());
  return info;
}

// The order matters: background, section face (state 1 when hot, else 0), caption, glyph, and last
// the disabled look, which therefore also covers the caption and glyph. The canvas is unlocked
// again if a step throws, and CacheInvalid is cleared only after every step succeeds.
void TxCheckBox::PrepareCache() {
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  plat::TBitmap& cache = *data.CacheBmp;
  cache.Canvas().Font().Assign(&Font());
  cache.Canvas().Lock();
  try {
    const TSkinCacheInfo behind = PaintBackground();
    const plat::TPoint place{Left(), Top()};
    // The face rectangle takes the cache's width but the control's height.
    DrawControlItem(&data, behind, true, HotLook() ? 1 : 0, plat::Rect(0, 0, cache.Width(), Height()), place, &cache,
                    false);
    DrawCaption();
    DrawCheckGlyph();
    if (!Enabled()) ApplyDisabledLook(cache, disabledKind_, behind, place);
  } catch (...) {
    cache.Canvas().Unlock();
    throw;
  }
  cache.Canvas().Unlock();
  data.CacheInvalid = false;
}

void TxCheckBox::DrawCaption() {
  const std::u16string caption = Caption();
  if (caption.empty()) return;
  plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
  const plat::TRect glyph = GlyphRect();
  const CheckBoxLayout layout = Layout(plat::TSize{glyph.Width(), glyph.Height()});
  canvas.SelectFontIntoDc();
  // Measured with DT_CALCRECT in the caption room's width, wrapping only when WordWrap is set; the
  // layout then places the measured size.
  plat::TRect measured = plat::Rect(0, 0, layout.CaptionRoom(), 0);
  const UINT lineFlags = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  DrawTextStr(canvas.Handle(), caption, measured, DT_CALCRECT | lineFlags);
  plat::TRect r = layout.CaptionRect(plat::TSize{measured.Width(), measured.Height()}, wordWrap_);
  // A single line may paint a little wider than it measures (some fonts'
  // letters overhang): it is clipped at the edge, not at the measure.
  plat::TRect drawn = r;
  if (!wordWrap_ && layout.glyphLeft) drawn.Right = std::max(r.Right, Width());
  // Wrapped captions are centred within their rectangle; single lines are not.
  DrawControlTextAlt(canvas, caption.c_str(), true, drawn, wordWrap_ ? DT_WORDBREAK | DT_CENTER : DT_SINGLELINE,
                     skinData_.get(), HotLook(), 0);
  canvas.Pen().SetStyle(plat::psClear);
  canvas.Brush().SetStyle(plat::bsSolid);
  // The focus rectangle lies one pixel around the caption. Its top moves down by the one pixel
  // CaptionRect raised it, and a single line's bottom moves up as well.
  if (Focused() && showFocus_) {
    r.Top += 1;
    if (!wordWrap_) r.Bottom -= 1;
    r = plat::Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 1);
    DrawDottedFocusRect(canvas, r);
  }
}

// Column 0 is the normal look, 1 hot and 2 pressed, all from the top row of the strip. Example:
// with a 13-pixel cell, pressed takes source x 26 to 39. Nothing is drawn while the cache is
// empty.
void TxCheckBox::DrawGlyphBitmap(plat::TBitmap& bmp) {
  plat::TBitmap& cache = *skinData_->CacheBmp;
  if (cache.Width() < 1) return;
  bmp.SetPixelFormat(plat::pf24bit);
  const plat::TRect d = GlyphRect();
  const int w = d.Width(), h = d.Height();
  const int cell = pressed_ ? 2 : HotLook() ? 1 : 0;
  const plat::TRect s = plat::Rect(cell * w, 0, (cell + 1) * w, h);
  MaskPixels parent;
  const MaskBackdrop none = BackdropOf(EmptyCacheInfo, parent);
  CopyMaskedBitmapRect(d, s, MaskPixelsOf(&cache), MaskPixelsOf(&bmp), none, true);
}

// The strip is one list image, which GlyphRect splits into cells. Image-list and custom glyphs
// have only checked and unchecked pictures; only the skin path asks for a grayed mask, through
// State().
void TxCheckBox::DrawCheckGlyph() {
  switch (Glyphs()) {
    case GlyphSource::ImageList: {
      plat::TBitmap strip;
      strip.SetPixelFormat(plat::pf24bit);
      strip.SetSize(images_->Width(), images_->Height());
      images_->Draw(strip.Canvas(), 0, 0, Checked() ? imgChecked_ : imgUnchecked_);
      DrawGlyphBitmap(strip);
      return;
    }
    case GlyphSource::Custom:
      if (Checked())
        DrawGlyphBitmap(glyphChecked_);
      else if (glyphUnChecked_.Width() > 0)
        DrawGlyphBitmap(glyphUnChecked_);
      return;
    case GlyphSource::Skin: break;
  }
  const int mask = CheckMaskIndex(State());
  const TxSkinManager* manager = skinData_->SkinManager();
  plat::TBitmap& cache = *skinData_->CacheBmp;
  // No manager, no valid mask or an empty cache means no glyph.
  if (!manager || !manager->IsValidMaskIndex(mask) || cache.Width() < 1) return;
  const plat::TRect r = Layout(SkinGlyphSize(mask)).GlyphRect();
  const int state = pressed_ ? 2 : HotLook() ? 1 : 0;
  // Its key-colour pixels show the cache itself.
  DrawMaskGlyph(&cache, r.TopLeft(), state, 1, manager->Tables().Masks[mask], FillCacheInfo(&cache, 0, 0));
}

void TxCheckBox::PaintToDC(HDC dc) {
  TxCommonData& data = *skinData_;
  // While a fade runs its frames are the picture.
  if (data.PaintDeferred || (fadeTimer_ && fadeTimer_->Enabled())) return;
  // The cache is rebuilt on every paint, then its corners are filled and all of it is copied to
  // the window.
  PrepareCache();
  FillCacheCorners(&data, 0);
  BitBlt(dc, 0, 0, Width(), Height(), data.CacheBmp->Canvas().Handle(), 0, 0, SRCCOPY);
}

void TxCheckBox::PaintMessage(plat::TMessage& message) {
  PAINTSTRUCT ps{};
  HDC dc = reinterpret_cast<HDC>(message.WParam);
  // A WM_PAINT carrying a DC in WParam paints into that DC without BeginPaint. The DC's state is
  // restored and EndPaint called even when painting throws.
  const bool began = dc == nullptr;
  if (began) dc = BeginPaint(Handle(), &ps);
  const int saved = SaveDC(dc);
  try {
    // While painting is deferred only the flag is set; SMC_RESUMEDEFERREDPAINT later clears it and
    // repaints.
    if (skinData_->IsPaintDeferred())
      skinData_->PaintDeferred = true;
    else
      PaintToDC(dc);
  } catch (...) {
    RestoreDC(dc, saved);
    if (began) EndPaint(Handle(), &ps);
    throw;
  }
  RestoreDC(dc, saved);
  if (began) EndPaint(Handle(), &ps);
}

// ---- messages ----

bool TxCheckBox::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_ISSKINNED: message.Result = 1; return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_ENDFADE: StopFade(fadeTimer_); return true;
    case SMC_REBUILDCACHE: PrepareCache(); return false;
    case SMC_SKINAPPLIED:
      if (!IsOwnManager(data, message.LParam)) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      return true;
    case SMC_SKINREMOVED:
      if (!IsOwnManager(data, message.LParam)) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      if (HandleAllocated()) {
        // The system button learns the state it did not see while skinned.
        SendMessageW(Handle(), BM_SETCHECK, ButtonCheckOf(State()), 0);
      }
      // The system theme comes back for the plain check box.
      SetThemeOff(false);
      Repaint();
      return true;
    case SMC_REPAINTSKIN:
      if (!IsOwnManager(data, message.LParam)) return false;
      StopFade(fadeTimer_);
      CommonSkinWndProc(message, &data);
      // A repainted skin can change the glyph's size, so the size is fitted again.
      AdjustSize();
      Repaint();
      return true;
    default: return false;
  }
}

// The order: skin commands first, then hover and focus while skinned at run time, then the base
// class until the control is ready to paint, then the common skin handling, and last the skinned
// or unskinned message handling.
void TxCheckBox::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  TxCommonData& data = *skinData_;
  const bool skinned = data.IsSkinned();
  if (skinned && !Designing(this)) {
    switch (message.Msg) {
      case plat::CM_MOUSEENTER:
        // Hovered is set only once per entry, and before ChangeLook, so the new look is the hot
        // one.
        if (Enabled() && !data.Hovered) {
          data.Hovered = true;
          ChangeLook(false, aeMouseEnter);
        }
        break;
      case plat::CM_MOUSELEAVE:
        if (Enabled()) {
          data.Hovered = false;
          pressed_ = false;  // leaving cancels a press
          ChangeLook(false, aeMouseLeave);
        }
        break;
      case WM_SETFOCUS:
      case plat::CM_ENTER:
        // A disabled box drops focus messages without passing them on.
        if (!Enabled()) return;
        plat::TCheckBox::WndProc(message);
        data.CacheInvalid = true;
        // A running fade gets a frame stepped instead of a repaint, since PaintToDC ignores paints
        // while it runs.
        if (fadeTimer_)
          fadeTimer_->StepFrame();
        else
          Repaint();
        return;
      case WM_KILLFOCUS:
      case plat::CM_EXIT:
        if (!Enabled()) break;
        StopFade(fadeTimer_);
        // Redraw is off while the base class handles the focus loss; afterwards the focus and
        // hover flags are cleared and the owner repainted.
        if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 0, 0);
        plat::TCheckBox::WndProc(message);
        if (HandleAllocated()) SendMessageW(Handle(), WM_SETREDRAW, 1, 0);
        data.Focused = false;
        data.Hovered = false;
        RepaintOwner();
        return;
      default: break;
    }
  }
  if (!ControlReadyToPaint(this)) return plat::TCheckBox::WndProc(message);
  if (CommonSkinWndProc(message, &data)) return;
  if (data.IsSkinned()) {
    if (!SkinnedMessage(message)) plat::TCheckBox::WndProc(message);
  } else {
    UnskinnedMessage(message);
  }
}

void TxCheckBox::Toggle() {
  if (!skinData_->IsSkinned()) return plat::TCheckBox::Toggle();
  // The cache is marked invalid before the state changes, so the Repaint that follows renders the
  // new state.
  skinData_->CacheInvalid = true;
  plat::TCheckBox::Toggle();
  Repaint();
}

// True when the message is done; false sends it to the plain check box.
bool TxCheckBox::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  const bool live = Enabled() && !Designing(this);
  switch (message.Msg) {
    case SM_SKINCMD:
      // Deferral ends and the box repaints; returning false still passes the command to the base
      // class.
      if (SkinCmdCode(message.WParam) == SMC_RESUMEDEFERREDPAINT && (data.IsPaintDeferred() || data.PartlyHidden)) {
        data.PaintDeferred = false;
        if (!Designing(this)) Repaint();
      }
      return false;
    case WM_NCPAINT:
    // Both are swallowed; an enabled change is handled through CM_ENABLEDCHANGED.
    case WM_ENABLE: return true;
    case WM_PAINT:
      PaintMessage(message);
      // At design time the paint also reaches the base class.
      return !Designing(this);
    case WM_ERASEBKGND: message.Result = 1; return true;
    case WM_PRINT: {
      // The deferral ends and a made-up WM_PAINT paints into the DC passed in WParam; WM_PRINT
      // then also goes to the base class.
      data.PaintDeferred = false;
      plat::TMessage paint{WM_PAINT, message.WParam, 0, 0};
      PaintMessage(paint);
      return false;
    }
    case BM_GETCHECK:
      // Whoever asks the window is told the state that lives here.
      message.Result = ButtonCheckOf(State());
      return true;
    case plat::CN_COMMAND:
      // Presses and releases are handled here; the system button's own
      // click would toggle a second time (or a disabled box).
      return HIWORD(message.WParam) == BN_CLICKED;
    case BM_SETCHECK:
      // The state lives here while skinned (this is its change being
      // told): a fade of the old state ends and the new one is painted.
      if (fadeTimer_ && fadeTimer_->Step < fadeTimer_->StepCount) StopFade(fadeTimer_);
      data.CacheInvalid = true;
      Invalidate();
      return true;
    case WM_SIZE:
    case WM_MOVE:
      // What lies behind it changed: the face is rendered again.
      Invalidate();
      return false;
    // The theme is switched off and the message swallowed.
    case WM_UPDATEUISTATE: SetThemeOff(true); return true;
    case WM_KEYDOWN:
      // Only the space starts a press, and only when enabled at run time; read-only swallows it
      // without a press. The press is shown before OnKeyDown fires.
      if (message.WParam != VK_SPACE || !live) return false;
      if (GetReadOnly()) return true;
      pressed_ = true;
      TakeFocus();
      Repaint();
      FireKey(message, true);
      return true;
    case WM_KEYUP:
      // The key-up of any key releases a pending press and toggles; only after that is a key other
      // than space passed on.
      if (!live) return false;
      if (GetReadOnly()) return true;
      if (pressed_) {
        pressed_ = false;
        Toggle();
      }
      // Only the space reaches this far: the system button would click.
      if (message.WParam != VK_SPACE) return false;
      FireKey(message, false);
      return true;
    case WM_CHAR:
      // The space's character would make the system button click.
      return live && message.WParam == VK_SPACE;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A press is recorded, the look changes with clicked set, and the focus is taken before
      // OnDblClick or OnMouseDown fires; the base class never sees the button going down.
      if (!live) return false;
      if (GetReadOnly()) return true;
      pressed_ = true;
      ChangeLook(true, aeMouseDown);
      TakeFocus();
      if (message.Msg == WM_LBUTTONDBLCLK) {
        if (OnDblClick) OnDblClick(this);
      } else if (OnMouseDown) {
        OnMouseDown(this, plat::mbLeft, plat::MouseShiftState(message.WParam), GET_X_LPARAM(message.LParam),
                    GET_Y_LPARAM(message.LParam));
      }
      return true;
    case WM_LBUTTONUP:
      if (!live) return false;
      if (GetReadOnly()) return true;
      // A toggle needs a press begun here; CM_MOUSELEAVE clears pressed_, so a release after
      // leaving does not toggle. OnMouseUp fires either way.
      if (pressed_) {
        pressed_ = false;
        Toggle();
      }
      if (OnMouseUp)
        OnMouseUp(this, plat::mbLeft, plat::MouseShiftState(message.WParam), GET_X_LPARAM(message.LParam),
                  GET_Y_LPARAM(message.LParam));
      return true;
    case plat::CM_ENABLEDCHANGED:
      // The base class runs first so the enabled state is current when the cache is rebuilt.
      plat::TCheckBox::WndProc(message);
      data.CacheInvalid = true;
      Repaint();
      return true;
    case plat::CM_TEXTCHANGED:
      if (autoSize_) AdjustSize();
      Repaint();
      return true;
    case plat::CM_FONTCHANGED:
      // The font change is sized for and then passed on.
      if (autoSize_) AdjustSize();
      return false;
    case plat::CM_CHANGED:
      // At run time a state change is animated to the new look; at design time the owner just
      // repaints.
      if (Designing(this))
        RepaintOwner();
      else
        ChangeLook(true, aeMouseUp);
      return false;
    default: return false;
  }
}

void TxCheckBox::UnskinnedMessage(plat::TMessage& message) {
  // pressed_ follows the key and mouse buttons. While a read-only box is pressed, BM_SETCHECK and
  // BM_SETSTATE are dropped, except during window creation. Read-only boxes also drop double
  // clicks and the system button's click; everything else goes to the base class.
  const bool creating = (ControlState() & plat::csCreating) != 0;
  switch (message.Msg) {
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN: pressed_ = true; break;
    case WM_KEYUP:
    case WM_LBUTTONUP: pressed_ = false; break;
    case BM_SETCHECK:
    case BM_SETSTATE:
      if (pressed_ && GetReadOnly() && !creating) return;
      break;
    case WM_LBUTTONDBLCLK:
      if (GetReadOnly()) return;
      break;
    case plat::CN_COMMAND:
      // The system button's click: a read-only check box keeps its state.
      if (GetReadOnly() && HIWORD(message.WParam) == BN_CLICKED) return;
      break;
    default: break;
  }
  plat::TCheckBox::WndProc(message);
}

void TxCheckBox::FireKey(plat::TMessage& message, bool down) {
  // WParam is cut to 16 bits; any change DoKeyDown or DoKeyUp makes to the key is not written back
  // to the message.
  uint16_t key = static_cast<uint16_t>(message.WParam);
  if (down)
    DoKeyDown(key, plat::KeyboardShiftState());
  else
    DoKeyUp(key, plat::KeyboardShiftState());
}

}  // namespace skin
