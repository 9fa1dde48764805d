// The skinned group box: its caption rectangle, its cached face and its
// window procedure.
#include "skin/controls/xGroupBox.h"

#include <algorithm>

#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// Traced with width 200, text 50, height 16: a left caption is 6..64, a right one 136..194 (ending
// 6 short of the edge), a centred one 70..128. Width 1, text 0, on the right: Left 1 - 0 - 14 =
// -13, clamped to 0, Right 1, then widened to -1..2.
plat::TRect GroupCaptionRect(int width, int textWidth, int captionHeight, int yOffset, GroupCaptionLayout layout,
                             bool rightToLeft, bool skinned, int bevelWidth) {
  plat::TRect r{};
  r.Top = 0;
  // Only a skinned box uses the offset: 5 makes Bottom 21, and -4 gives Top -4 and Bottom 12.
  if (skinned) {
    r.Bottom = captionHeight + yOffset;
    if (yOffset < 0) r.Top = yOffset;
  } else {
    r.Bottom = captionHeight;
  }
  if (layout == clTopCenter)
    r.Left = (width - textWidth - 10) / 2;
  else if ((layout == clTopLeft) != rightToLeft)
    r.Left = 6;
  else
    r.Left = width - textWidth - 14;
  // Clamping cuts a caption wider than the box to 0..width. Widening for the bevels comes after
  // the clamp, so Left can end up negative.
  r.Left = std::max(r.Left, 0);
  r.Right = std::min(r.Left + textWidth + 8, width);
  if (r.Width() < 2 * bevelWidth) {
    r.Left -= bevelWidth;
    r.Right += bevelWidth;
  }
  return r;
}

TxGroupBox::TxGroupBox(plat::TComponent* owner)
    : plat::TGroupBox(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  // Clearing csOpaque lets the parent show around the caption and above the frame.
  SetControlStyle(ControlStyle() & ~plat::csOpaque);
  skinData_->ControlKind = kKind;
  skinData_->AfterOwnerLoaded();
}

// reset nulls skinData_ before the data is deleted, so Paint, Dispatch or WndProc reached during
// teardown see null and take the plain path.
TxGroupBox::~TxGroupBox() { skinData_.reset(); }

void TxGroupBox::Loaded() {
  plat::TGroupBox::Loaded();
  // Runs after the base has loaded, so the skin data sees the loaded properties.
  skinData_->AfterOwnerLoaded();
}

void TxGroupBox::SetCaptionLayout(GroupCaptionLayout value) {
  if (captionLayout_ == value) return;
  captionLayout_ = value;
  // The layout moves only the caption, so a box with no caption needs no repaint.
  if (!Caption().empty()) skinData_->RepaintOwner();
}

void TxGroupBox::SetCaptionYOffset(int value) {
  if (captionYOffset_ == value) return;
  captionYOffset_ = value;
  // ClientRect depends on the offset, so aligned children are placed again; an alTop child moves
  // down by the same amount.
  AlignControls();
  skinData_->RepaintOwner();
}

void TxGroupBox::SetCaptionSkin(const std::string& value) {
  if (captionSkin_ == value) return;
  captionSkin_ = value;
  skinData_->RepaintOwner();
}

plat::TRect TxGroupBox::ClientRect() const {
  plat::TRect r = plat::TGroupBox::ClientRect();
  // During destruction the base area is returned unchanged.
  if (IsBeingDestroyed(this)) return r;
  // The top is clamped to the bottom, so a large offset gives an empty area, not an inverted one.
  r.Top = std::min(r.Top + captionYOffset_, r.Bottom);
  return r;
}

plat::TCanvas& TxGroupBox::MeasuringCanvas() {
  // The cache bitmap must exist because its canvas does the measuring; the font is assigned on
  // every call so measurements follow the current font.
  skinData_->EnsureCache();
  plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
  canvas.Font().Assign(&Font());
  return canvas;
}

int TxGroupBox::CaptionHeight() {
  // The height of "W", at least 4, plus 2.
  return std::max(4, MeasuringCanvas().TextHeight(std::u16string_view(u"W"))) + 2;
}

plat::TRect TxGroupBox::CaptionRect() {
  const int textWidth = MeasuringCanvas().TextWidth(std::u16string_view(Caption()));
  // Right to left is always passed as false, so a left layout always sits on the left.
  return GroupCaptionRect(Width(), textWidth, CaptionHeight(), captionYOffset_, captionLayout_, false,
                          skinData_->IsSkinned(), kBevelWidth);
}

// ---- Painting ----

void TxGroupBox::PrepareCache() {
  // Builds the face in order: the parent strip behind the caption, then the frame, then the
  // caption over the frame's top edge, then the corners, and only then marks the cache valid.
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  const TSkinCacheInfo behind = data.ReadParentBackground();
  const plat::TRect caption = CaptionRect();
  plat::TBitmap& cache = *data.CacheBmp;
  // The strip behind the caption shows the parent.
  if (behind.Ready && behind.Bmp) {
    BitBlt(cache.Canvas().Handle(), 0, 0, Width(), caption.Height(), behind.Bmp->Canvas().Handle(),
           behind.X + Left(), behind.Y + Top(), SRCCOPY);
  } else if (Parent()) {
    FillRectSolid(cache.Canvas().Handle(), plat::Rect(0, 0, Width(), caption.Bottom), behind.FillColor);
  }
  // With a caption 16 high the frame starts at row 8; with a negative offset it starts at row 0.
  const int frameTop = captionYOffset_ < 0 ? 0 : caption.Height() / 2;
  // The point is the frame's position in the parent, so parts drawn from the parent's background
  // line up with it.
  DrawControlItem(&data, behind, true, 0, plat::Rect(0, frameTop, Width(), Height()),
                  plat::Point(Left(), Top() + frameTop), &cache, true);
  if (!Caption().empty()) DrawCaption(caption, behind);
  FillCacheCornerSet(&data, 0, 2 | 8);
  // Cleared last so a paint deferred part way through still sees the cache as invalid.
  data.CacheInvalid = false;
}

void TxGroupBox::DrawCaption(const plat::TRect& r, const TSkinCacheInfo& behind) {
  TxCommonData& data = *skinData_;
  TxSkinManager* manager = data.SkinManager();
  plat::TBitmap* cache = data.CacheBmp.get();
  // State 1 when the box holds the focus, otherwise 0.
  const int state = HandleAllocated() && GetFocus() == Handle() ? 1 : 0;
  // A caption skin is uppercased and drawn over the cache itself at the origin. Without one, the
  // CHECKBOX section is drawn over the parent's background at the caption's place in the parent.
  // With no background ready, the rectangle is filled solid.
  if (!captionSkin_.empty()) {
    const std::string name = UpperCaseName(captionSkin_);
    DrawSectionItem(manager->SectionIndexOf(name), name, FillCacheInfo(cache, 0, 0), true, state, r,
                    plat::Point(0, 0), cache, manager, -1, -1);
  } else if (behind.Ready) {
    DrawSectionItem(manager->SectionIndexOf("CHECKBOX"), "CHECKBOX", behind, true, state, r,
                    plat::Point(Left() + r.Left, Top() + r.Top), cache, manager, -1, -1);
  } else {
    FillRectSolid(cache->Canvas().Handle(), r, behind.FillColor);
  }
  plat::TCanvas& canvas = MeasuringCanvas();
  const std::u16string text = Caption();
  // The caption is centred on one line in the rectangle, with Enabled choosing the disabled look.
  DrawControlTextAlt(canvas, text.c_str(), Enabled(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, &data, false, 0);
}

void TxGroupBox::PaintGroupBox(HDC dc) {
  TxCommonData& data = *skinData_;
  // Hidden boxes still paint while designing.
  if (!data.IsSkinned() || IsBeingDestroyed(this) || (!Visible() && !IsDesigning(this))) return;
  // During a change animation only painting into the print DC goes ahead.
  if (ChangeAnimating && dc != PrintDC()) return;
  // The deferral is stored so SMC_RESUMEDEFERREDPAINT knows a paint is owed.
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  if (data.BgChangesOnMove() && Parent()) {
    const plat::TRect client = Parent()->ClientRect();
    auto outside = [&](int x, int y) {
      return x < client.Left || y < client.Top || x >= client.Right || y >= client.Bottom;
    };
    // Only when the background moves with the box: it counts as partly hidden if its inner
    // top-left or bottom-right pixel falls outside the parent's client area.
    data.PartlyHidden = outside(Left() + 1, Top() + 1) || outside(Left() + Width() - 1, Top() + Height() - 1);
  } else {
    data.PartlyHidden = false;
  }
  // The box rebuilds its face on every paint.
  if (!data.PaintLock) PrepareCache();
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  // The cache is copied with the children's areas left out; then graphic children are painted on
  // top and child painting resumes.
  CopyCacheExcludingChildren(this, &data, whole, whole, dc, false, 0, 0);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});
  ResumeChildrenPaint(this);
}

void TxGroupBox::Paint() {
  // The null check covers teardown, after the destructor has released the skin data.
  if (skinData_ && skinData_->IsSkinned()) return PaintGroupBox(Canvas().Handle());
  plat::TGroupBox::Paint();
}

// ---- Window procedure ----

void TxGroupBox::Dispatch(plat::TMessage& message) {
  // The base handles the message first; a font change then reaches the cache canvas too, since
  // captions are measured there.
  plat::TGroupBox::Dispatch(message);
  if (message.Msg != plat::CM_FONTCHANGED || !skinData_) return;
  if (skinData_->CacheBmp) skinData_->CacheBmp->Canvas().Font().Assign(&Font());
  if (!Caption().empty()) skinData_->RepaintOwner();
}

void TxGroupBox::WndProc(plat::TMessage& message) {
  if (!skinData_) return plat::TGroupBox::WndProc(message);
  // Skin commands that answer whatever the skin state go first; when SkinCommand returns false the
  // message goes on below.
  if (message.Msg == SM_SKINCMD && SkinCommand(message)) return;
  TxCommonData& data = *skinData_;
  // Until the box can paint and is skinned, every message takes the plain path.
  if (!ControlReadyToPaint(this) || !data.IsSkinned(false)) return plat::TGroupBox::WndProc(message);
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_RESUMEDEFERREDPAINT:
        // With nothing deferred, the command goes the common way.
        if (!data.PaintDeferred) return CommonPath(message);
        data.PaintDeferred = data.IsPaintDeferred();
        // The box redraws at once only if the deferral has ended and it is showing.
        if (!data.PaintDeferred && Showing()) RedrawControl(this, kRedrawNow);
        return;
      case SMC_SETPAINTLOCK:
        CommonSkinWndProc(message, &data);
        // The face is built when the lock is set, so locked paints reuse it.
        if (data.PaintLock) PrepareCache();
        return;
      case SMC_ISPAINTDEFERRED:
        // An invalid cache counts as deferred too, so after a caption change this answers 1 until
        // the next paint.
        message.Result = data.CacheInvalid || data.IsPaintDeferred() ? 1 : 0;
        return;
      default:
        HandleSkinCommand(message, &data);
        return;
    }
  }
  switch (message.Msg) {
    case WM_MOVE:
      // A move invalidates the cache only when the background changes with position.
      data.CacheInvalid = data.CacheInvalid || data.BgChangesOnMove();
      return CommonPath(message);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // Focus changes bypass the common skin path.
      return plat::TGroupBox::WndProc(message);
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint and EndPaint always pair around the paint so the update region is validated. A
      // DC in WParam is painted into directly; otherwise the window's DC is used. On an exception
      // the DC is released and the paint is ended before rethrowing.
      BeginPaint(Handle(), &paint);
      if (message.WParam) {
        PaintGroupBox(reinterpret_cast<HDC>(message.WParam));
      } else {
        HDC dc = GetDC(Handle());
        try {
          PaintGroupBox(dc);
        } catch (...) {
          ReleaseDC(Handle(), dc);
          EndPaint(Handle(), &paint);
          throw;
        }
        ReleaseDC(Handle(), dc);
      }
      EndPaint(Handle(), &paint);
      message.Result = 0;
      return;
    }
    case WM_ERASEBKGND:
      // Erasing is skipped, since the cached face covers the whole box.
      message.Result = 1;
      return;
    case WM_WINDOWPOSCHANGED:
    case plat::CM_VISIBLECHANGED:
      // A new size, position or visibility means the face must be rebuilt.
      data.CacheInvalid = true;
      return CommonPath(message);
    case WM_PRINT:
      // Printing clears the deferral so WM_PRINT always paints into the DC it is given.
      data.PaintDeferred = false;
      PaintGroupBox(reinterpret_cast<HDC>(message.WParam));
      return;
    case plat::CM_TEXTCHANGED:
      data.RepaintOwner();
      return;
    default:
      return CommonPath(message);
  }
}

bool TxGroupBox::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      // Children are told first; the box itself takes the skin only from its own manager.
      BroadcastToControls(this, message);
      if (IsOwnManager(data, message.LParam)) CommonSkinWndProc(message, &data);
      return true;
    case SMC_SKINREMOVED:
    case SMC_REPAINTSKIN:
      // From its own manager the box updates its state, tells its children and repaints; from
      // another manager it only passes the message on.
      if (IsOwnManager(data, message.LParam)) {
        CommonSkinWndProc(message, &data);
        BroadcastToControls(this, message);
        Repaint();
      } else {
        BroadcastToControls(this, message);
      }
      return true;
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_GETBG:
      // Answered only with a caption skin and a struct to fill; otherwise false sends the message
      // down the rest of WndProc.
      if (captionSkin_.empty() || !message.LParam) return false;
      {
        auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
        // Children get the whole cache at offset 0, so a clear child shows the box's pixels at its
        // own position.
        info.Bitmap = data.CacheBmp.get();
        info.OffsetX = 0;
        info.OffsetY = 0;
        info.Kind = kBgBitmap;
      }
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default:
      return false;
  }
}

void TxGroupBox::CommonPath(plat::TMessage& message) {
  // A message CommonSkinWndProc handles stops here; otherwise the base handles it, and in design
  // mode a resize also paints at once.
  if (CommonSkinWndProc(message, skinData_.get())) return;
  plat::TGroupBox::WndProc(message);
  if (message.Msg == WM_SIZE && IsDesigning(this) && HandleAllocated()) SendMessageW(Handle(), WM_PAINT, 0, 0);
}

}  // namespace skin
