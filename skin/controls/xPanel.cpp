// The skinned panel: its window procedure, its cached and direct faces, and
// its answers to the children that ask what lies behind them.
#include "skin/controls/xPanel.h"

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinBorder.h"
#include "skin/engine/xSkinData.h"
#include "skin/engine/xSkinFrames.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

// Top becomes the sum of Top and Bottom minus h, halved with integer division; for Top 0, Bottom
// 40 and h 13 that is (0 + 40 - 13) / 2 = 13 and Bottom 26. A negative sum rounds toward zero, so
// -11 gives -5. A line taller than r starts above r.Top. Left and Right stay as they are.
plat::TRect CentredTextLine(plat::TRect r, int h) {
  r.Top = (r.Top + r.Bottom - h) / 2;
  r.Bottom = r.Top + h;
  return r;
}

// ControlKind is set before the first AfterOwnerLoaded call, so that call already sees this
// control's kind. Loaded calls AfterOwnerLoaded again after the platform panel has finished
// loading.
TxPanel::TxPanel(plat::TComponent* owner)
    : plat::TPanel(owner), skinData_(std::make_unique<TxCommonData>(this, true)) {
  skinData_->ControlKind = kKind;
  skinData_->AfterOwnerLoaded();
}

// The skin data is reset here, before the base destructors run. After that, WndProc finds
// skinData_ null and hands every message straight to the platform panel.
TxPanel::~TxPanel() { skinData_.reset(); }

void TxPanel::Loaded() {
  plat::TPanel::Loaded();
  skinData_->AfterOwnerLoaded();
}

// For BorderWidth 3, BevelWidth 2 and both bevels set, the inset is 3 + 2 + 2 = 7. A bevel set to
// bvNone adds nothing.
int TxPanel::FrameInset() const {
  int inset = BorderWidth();
  if (BevelInner() != plat::bvNone) inset += BevelWidth();
  if (BevelOuter() != plat::bvNone) inset += BevelWidth();
  return inset;
}

// The rectangle is in client coordinates and shrinks by the inset on every side: a 200×60 panel
// with inset 7 gives (7, 7, 193, 53).
plat::TRect TxPanel::CaptionArea() const {
  const int inset = FrameInset();
  return plat::Rect(inset, inset, Width() - inset, Height() - inset);
}

// ---- Window procedure ----

void TxPanel::WndProc(plat::TMessage& message) {
  // With no skin data the platform panel handles everything, and no mouse enter or leave events
  // are fired from here.
  if (!skinData_) return plat::TPanel::WndProc(message);
  // AnswerSkinCommand tries skin commands first, whatever the skin state. Codes it leaves
  // unhandled continue down the skinned or plain route.
  if (message.Msg == SM_SKINCMD && AnswerSkinCommand(message)) return;
  // The skinned route needs both a control ready to paint and an active skin. SkinnedMessage
  // returns true when the message is finished, and then the mouse events below are skipped.
  if (ControlReadyToPaint(this) && skinData_->IsSkinned(false)) {
    if (SkinnedMessage(message)) return;
  } else {
    PlainMessage(message);
  }
  // Mouse enter and leave events run after the message has been handled, on both routes.
  FireMouseEnterLeave(message, this, OnMouseEnter, OnMouseLeave);
}

bool TxPanel::AnswerSkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      // Clearing csOpaque on both apply and removal keeps the panel marked as not covering its
      // whole area with its own painting.
      SetControlStyle(ControlStyle() & ~plat::csOpaque);
      // Applying runs in this order: children hear first, then the panel takes its skin, and only
      // when the command names its own manager. So a child sees its parent still unskinned at that
      // moment.
      BroadcastToControls(this, message);
      if (IsOwnManager(data, message.LParam)) CommonSkinWndProc(message, &data);
      return true;
    case SMC_SKINREMOVED:
      SetControlStyle(ControlStyle() & ~plat::csOpaque);
      // Removal runs the other way round: the panel drops its skin and invalidates before the
      // children hear. So a child already finds its parent unskinned.
      if (IsOwnManager(data, message.LParam)) {
        CommonSkinWndProc(message, &data);
        Invalidate();
      }
      BroadcastToControls(this, message);
      return true;
    case SMC_REPAINTSKIN:
      // The panel refreshes, invalidates with erase and redraws at once before broadcasting. A
      // child that asks for its background then finds the parent's new face.
      if (IsOwnManager(data, message.LParam)) {
        CommonSkinWndProc(message, &data);
        if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
        RedrawControl(this, kRedrawNow);
      }
      BroadcastToControls(this, message);
      return true;
    case SMC_ISSKINNED:
      // The answer is 1 whatever the panel's current skin state.
      message.Result = 1;
      return true;
    case SMC_GETBG: {
      // A null LParam gets no answer. An invalid cache is rebuilt first, unless painting is
      // deferred, so the answer points at a current image.
      if (!message.LParam) return true;
      if (data.CacheInvalid && !data.PaintDeferred) PrepareCache();
      auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
      data.FillBgInfo(info, 0, nullptr);
      // A window frame puts the client area inside the cached image.
      if (HandleAllocated()) {
        RECT client{};
        GetClientRect(Handle(), &client);
        // The client width differs from Width only when a frame is drawn outside the client area.
        // The answer then moves by FrameInset on both axes: 7 for border 3 with two bevels of
        // width 2.
        if (client.right != Width()) ShiftBitmapAnswer(info, FrameInset(), FrameInset());
      }
      return true;
    }
    case SMC_GETAPPOBJECT:
      // The answer is the address of the current application object, returned as the message
      // result.
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default:
      // False lets WndProc pass the command on to the skinned or plain route.
      return false;
  }
}

bool TxPanel::SkinnedMessage(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_RESUMEDEFERREDPAINT:
        // A child waiting for this panel's background is told it may paint now.
        ResumeDeferredPainting(this, data);
        return true;
      case SMC_ISPAINTDEFERRED:
        message.Result = data.IsPaintDeferred() ? 1 : 0;
        return true;
      default:
        // A skin command never reaches the platform while skinned.
        return HandleSkinCommand(message, &data);
    }
  }
  switch (message.Msg) {
    // A new size makes the cached face wrong, so the next paint rebuilds it at the new size.
    // Returning false still lets the mouse events run.
    case WM_SIZE:
    case WM_WINDOWPOSCHANGING:
      data.CacheInvalid = true;
      CommonPath(message);
      return false;
    case WM_SETFOCUS:
    // Focus messages skip the common skin procedure and go straight to the platform panel.
    case WM_KILLFOCUS:
      plat::TPanel::WndProc(message);
      return true;
    case WM_PAINT:
      // A hidden panel is painted only at design time; at run time the message just goes down the
      // common path.
      if (!Visible() && !IsDesigning(this)) {
        CommonPath(message);
        return false;
      }
      PaintOnWmPaint(message);
      return true;
    case WM_ERASEBKGND:
      // Deferral is checked again here. Only a direct face that is not deferred paints while
      // erasing, onto the WParam DC or, when that is 0, onto the panel's own canvas. A cached face
      // waits for WM_PAINT. Either way the result is 1.
      data.PaintDeferred = data.IsPaintDeferred();
      if (!data.NeedsCache() && !data.PaintDeferred) PaintPanel(reinterpret_cast<HDC>(message.WParam), true);
      message.Result = 1;
      return true;
    case WM_PRINT:
      // The WParam of WM_PRINT is the DC to draw on.
      PrintTo(reinterpret_cast<HDC>(message.WParam));
      return true;
    case plat::CM_VISIBLECHANGED:
      // A visibility change drops both the cached face and any pending deferral.
      data.CacheInvalid = true;
      data.PaintDeferred = false;
      plat::TPanel::WndProc(message);
      return true;
    case plat::CM_COLORCHANGED:
      // The panel's Color shapes the face only when a custom colour is in use; otherwise the
      // skin's colour does not depend on it.
      if (data.CustomColor()) data.CacheInvalid = true;
      CommonPath(message);
      return false;
    case plat::CM_TEXTCHANGED:
      // The owner is asked to repaint, because a changed caption alters the face. The platform
      // panel never sees this message.
      if (Parent()) data.RepaintOwner();
      return true;
    default:
      CommonPath(message);
      return false;
  }
}

void TxPanel::CommonPath(plat::TMessage& message) {
  // When the common skin procedure handles the message, the platform panel never sees it.
  if (CommonSkinWndProc(message, skinData_.get())) return;
  plat::TPanel::WndProc(message);
  // A new font matters only when there is a caption to draw with it. An empty caption keeps the
  // cache as it is.
  if (message.Msg == WM_SETFONT && !Caption().empty()) {
    skinData_->CacheInvalid = true;
    Repaint();
  } else if (message.Msg == plat::CM_ENABLEDCHANGED) {
    skinData_->RepaintOwner();
  }
}

void TxPanel::PlainMessage(plat::TMessage& message) {
  switch (message.Msg) {
    // With no OnPaint the platform erases as usual. With a handler the result is 1 and nothing is
    // erased.
    case WM_ERASEBKGND:
      // A panel that paints itself erases nothing.
      if (!OnPaint) return plat::TPanel::WndProc(message);
      message.Result = 1;
      return;
    case WM_PRINT:
      // Without OnPaint, WM_PRINT draws nothing and is not passed on. With one, the handler draws
      // on the panel's canvas, and that canvas is copied to the WParam DC when one is given.
      if (!OnPaint) return;
      OnPaint(this, Canvas());
      if (auto* dc = reinterpret_cast<HDC>(message.WParam))
        BitBlt(dc, 0, 0, Width(), Height(), Canvas().Handle(), 0, 0, SRCCOPY);
      return;
    default:
      plat::TPanel::WndProc(message);
  }
}

// ---- Painting ----

void TxPanel::PaintOnWmPaint(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  PAINTSTRUCT paint{};
  // BeginPaint and EndPaint are always called as a pair, so the update region is validated even
  // when nothing is drawn.
  HDC paintDc = BeginPaint(Handle(), &paint);
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.NeedsCache() && !data.PaintDeferred) {
    // A DC passed in WParam is used instead of the paint DC. The panel's canvas is bound to that
    // same DC by CanvasOnDc.
    HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : paintDc;
    CanvasOnDc bound(*this, dc);
    PaintPanel(dc, true);
  } else if (!ParentBackground()) {
    // A plain panel over its parent's background is drawn on erasing.
    PaintPanel(paintDc, true);
  }
  EndPaint(Handle(), &paint);
  // Whatever was drawn, the WM_PAINT result is 0.
  message.Result = 0;
}

void TxPanel::PrintTo(HDC dc) {
  TxCommonData& data = *skinData_;
  // Printing must draw now, so any deferral is dropped.
  data.PaintDeferred = false;
  if (ControlReadyToPaint(this)) {
    // With no cache needed, PrepareCache returns early. This zero-sized bitmap only gives OnPaint
    // a canvas to draw on.
    if (!data.NeedsCache() && !data.CacheBmp) data.CacheBmp = NewBitmap24(0, 0);
    PrepareCache();
    if (OnPaint && data.CacheBmp) OnPaint(this, data.CacheBmp->Canvas());
    FillCacheCorners(&data, 0);
    // PaintPanel is called with resumeChildren false, so printing never tells the children to
    // resume.
    PaintPanel(dc, false);
  }
  // This check runs even when the control was not ready, so a bitmap the panel does not need is
  // always dropped.
  if (!data.NeedsCache()) data.CacheBmp.reset();
}

void TxPanel::PaintWindow(HDC dc) {
  // The platform painting comes first, and the skin face goes over it. PaintPanel does nothing
  // while the panel is unskinned.
  plat::TPanel::PaintWindow(dc);
  PaintPanel(dc, true);
}

void TxPanel::Paint() {
  // While the panel is showing, OnPaint replaces the platform's own Paint.
  if (Showing() && OnPaint) return OnPaint(this, Canvas());
  plat::TPanel::Paint();
}

void TxPanel::PaintPanel(HDC dc, bool resumeChildren) {
  if (!Showing() || !skinData_ || !skinData_->IsSkinned()) return;
  TxCommonData& data = *skinData_;
  // A null DC means the panel's own canvas.
  const bool onOwnCanvas = dc == nullptr;
  HDC target = onOwnCanvas ? Canvas().Handle() : dc;
  // The cached face is chosen when a cache is needed and no custom colour is set, or while
  // ChangeAnimating is on. A custom colour always sends the panel down the direct route.
  if ((data.NeedsCache() && !data.CustomColor()) || ChangeAnimating)
    PaintCachedFace(target);
  else
    PaintDirectFace(target, onOwnCanvas);
  if (resumeChildren) ResumeChildrenPaint(this);
}

void TxPanel::PaintCachedFace(HDC dc) {
  TxCommonData& data = *skinData_;
  // A deferred panel draws nothing now and waits for SMC_RESUMEDEFERREDPAINT.
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  // The rebuild decision uses PartlyHidden from the previous paint, read before it is updated. For
  // example, a 100-wide clip box on a 300-wide panel marks it partly hidden, so the next paint
  // rebuilds the cache.
  const bool rebuild = data.PartlyHidden || data.CacheInvalid;
  if (data.BgChangesOnMove()) {
    RECT clip{};
    GetClipBox(dc, &clip);
    data.PartlyHidden = clip.right - clip.left < Width() || clip.bottom - clip.top < Height();
  } else {
    data.PartlyHidden = false;
  }
  // While PaintLock is set, the existing cache is copied even when it is stale.
  if (rebuild && !data.PaintLock) PrepareCache();
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  // The cache is copied without the areas of the windowed children. The graphic children are then
  // painted over the face.
  CopyCacheExcludingChildren(this, &data, whole, whole, dc, false, 0, 0);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});
}

void TxPanel::PaintDirectFace(HDC dc, bool onOwnCanvas) {
  // OnPaint replaces the whole direct face, and draws on the panel's canvas.
  if (OnPaint) return OnPaint(this, Canvas());
  TxCommonData& data = *skinData_;
  data.PaintDeferred = false;
  const int border = data.MaxBorderWidth();
  const int width = Width(), height = Height();
  plat::TRect r = plat::Rect(0, 0, width, height);
  const int saved = SaveDC(dc);
  // Graphic children are clipped out, so the face does not cover them. RestoreDC lifts that
  // clipping before they paint.
  ExcludeGraphicChildren(dc, this, 0, 0, 0);

  TSkinBgInfo answer;
  if (data.CustomColor()) {
    answer.Kind = kBgColor;
    answer.Color = plat::ColorToRGB(Color());
  } else {
    AskControlBackground(answer, Parent(), false);
  }
  const TxGeneralData* section = data.SectionData();
  // A face counts as clear only when the section's Transparency is exactly 100.
  const bool clear = section && section->Transparency == 100;
  // The border goes into the cache first and its strips onto the DC.
  auto paintBorder = [&] {
    if (!data.CacheBmp) data.CacheBmp = NewBitmap24(width, height);
    PaintSkinBorder(dc, plat::Rect(0, 0, width, height), 0, &data, 0, r);
  };
  auto copyBorder = [&] {
    CopyBorderStrips(dc, 0, 0, width, height, data.CacheBmp->Canvas().Handle(), 0, 0, border);
  };
  if (clear && answer.Kind == kBgBitmap && answer.Bitmap) {
    data.PaintDeferred = data.IsPaintDeferred();
    if (!data.PaintDeferred) {
      // The parent's image behind the panel shows through.
      HDC behind = answer.Bitmap->Canvas().Handle();
      // The parent's image is copied from where this panel lies on it. With offsets 0 and the
      // panel at Left 40, Top 10, the copy starts at (40, 10).
      const int x = answer.OffsetX + Left(), y = answer.OffsetY + Top();
      if (border == 0) {
        BitBlt(dc, 0, 0, width, height, behind, x, y, SRCCOPY);
      } else {
        paintBorder();
        FillRectSolid(dc, r, answer.Color);
        copyBorder();
        // The inside is shrunk by the border on every side: a 100×30 panel with border 2 gets
        // 96×26 at (2, 2), copied from (x + 2, y + 2).
        BitBlt(dc, border, border, width - 2 * border, height - 2 * border, behind, x + border, y + border, SRCCOPY);
      }
    }
  } else {
    // A clear face takes the colour the parent answered; any other face takes the skin's
    // background colour.
    const TColor face = clear ? answer.Color : data.GetBgColor(0, nullptr);
    if (border == 0) {
      // Without a border, a custom colour takes the place of the face colour.
      FillRectSolid(dc, r, data.CustomColor() ? answer.Color : face);
    } else {
      paintBorder();
      FillRectSolid(dc, r, face);
      copyBorder();
    }
  }
  // The caption is drawn on the panel's canvas when the face is going there. Otherwise WriteText
  // makes a temporary canvas on dc.
  WriteText(CaptionArea(), onOwnCanvas ? &Canvas() : nullptr, dc);
  RestoreDC(dc, saved);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});
  // A direct face keeps no picture: the cache bitmap made for the border is dropped.
  data.CacheBmp.reset();
}

void TxPanel::PrepareCache() {
  TxCommonData& data = *skinData_;
  // Nothing is rendered unless a cache is needed or ChangeAnimating is on.
  if (!data.NeedsCache() && !ChangeAnimating) return;
  data.EnsureCache();
  const plat::TRect whole = plat::Rect(0, 0, Width(), Height());
  // The section item is drawn over the parent's background at the panel's own position, then the
  // caption is written on top.
  DrawControlItemOverParent(&data, Parent(), true, 0, whole, plat::Point(Left(), Top()), data.CacheBmp.get(), true);
  WriteText(CaptionArea(), &data.CacheBmp->Canvas(), nullptr);
  // OnPaint draws last, over the skin face and the caption. CacheInvalid is cleared only once all
  // of this has been drawn.
  if (OnPaint) OnPaint(this, data.CacheBmp->Canvas());
  data.CacheInvalid = false;
}

void TxPanel::WriteText(plat::TRect r, plat::TCanvas* canvas, HDC dc) {
  std::unique_ptr<plat::TCanvas> temporary;
  if (!canvas) {
    if (!dc) return;
    // The temporary canvas is freed by its unique_ptr on every return.
    temporary = std::make_unique<plat::TCanvas>();
    temporary->SetHandle(dc);
    canvas = temporary.get();
  }
  canvas->Font().Assign(&Font());
  // A clear brush stops the text cell from being filled behind the caption.
  canvas->Brush().SetStyle(plat::bsClear);
  // The line is centred on the height of "W" in the assigned font. This happens before the empty
  // check, which then returns without drawing.
  r = CentredTextLine(r, canvas->TextHeight(std::u16string_view(u"W")));
  const std::u16string caption = Caption();
  if (caption.empty()) return;
  DrawControlTextAlt(*canvas, caption.c_str(), Enabled(), r, AlignmentTextFlags(this, Alignment()), skinData_.get(),
                     false, 0);
}

}  // namespace skin
