// The skinned cool bar: its cached background and frame, the band headers
// in front of the band controls, and its window procedure.
#include "skin/controls/zCoolBar.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/gdi/Bitmap.h"
#include "platform/win/Application.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xFormChange.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xSkinText.h"
#include "skin/engine/xVclUtils.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// Redraws the non-client frame as well as the client area, and erases and updates at once instead
// of waiting for a later WM_PAINT.
constexpr UINT kRedrawFrameNow = RDW_FRAME | RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

// Half-open test: Right and Bottom are already outside. With r = (0,0,100,50), x = 99 is inside
// and x = 100 is outside.
bool Outside(const plat::TRect& r, int x, int y) { return x < r.Left || y < r.Top || x >= r.Right || y >= r.Bottom; }

}  // namespace

// skinData_ is still null here, so this first ResolveGripSkin returns early after setting all grip
// indexes to -1 and clearing the name.
TxCoolBar::TxCoolBar(plat::TComponent* owner) : plat::TCoolBar(owner) {
  ResolveGripSkin();
  skinData_ = std::make_unique<TxCommonData>(this, true);
  skinData_->ControlKind = kKind;
  skinData_->AfterOwnerLoaded();
}

// Destroys the skin data in the destructor body, before the base cool bar's destructor runs.
TxCoolBar::~TxCoolBar() { skinData_.reset(); }

// The skin data is told about the load only after the base has loaded, and the grips are resolved
// after that, once the skinned state can be known.
void TxCoolBar::Loaded() {
  plat::TCoolBar::Loaded();
  skinData_->AfterOwnerLoaded();
  ResolveGripSkin();
}

void TxCoolBar::ResolveGripSkin() {
  // Cleared first so that an unskinned bar keeps every grip index at -1; PaintBandHeaders draws
  // grips only when gripSectionIndex_ is not negative.
  gripSectionIndex_ = gripBorderMask_ = gripTextureIndex_ = -1;
  gripSectionName_.clear();
  // Not the manager's active flag: a new skin is announced while that flag
  // is down, and the grips would stay unresolved until the next skin.
  if (!skinData_ || !skinData_->IsSkinned(false)) return;
  TxSkinManager* manager = skinData_->SkinManager();
  gripSectionName_ = "GRIPH";
  gripSectionIndex_ = manager->SectionIndexOf(gripSectionName_);
  // Falls back to PROGRESSV when the skin has no GRIPH section; if both are missing the index
  // stays negative and no grip is drawn.
  if (gripSectionIndex_ < 0) {
    gripSectionName_ = "PROGRESSV";
    gripSectionIndex_ = manager->SectionIndexOf(gripSectionName_);
  }
  // Mask and texture are looked up under whichever section name was kept, even when that section
  // was not found.
  gripBorderMask_ = manager->MaskIndexOfExact(gripSectionName_, "BORDERSMASK");
  gripTextureIndex_ = manager->TextureIndexOf(gripSectionIndex_, gripSectionName_, "PATTERN");
}

// ---- Band geometry ----

template <class Fn>
void TxCoolBar::ForEachHeaderBand(Fn fn) {
  // Only bands with a control take part, and that control must be visible unless the bar is being
  // designed; BandHeaderWidth applies the same rule, so bands skipped here measure 0.
  for (int i = 0; i < Bands().Count(); ++i) {
    plat::TCoolBand& band = *Bands().Items(i);
    if (band.Control() && (band.Control()->Visible() || IsDesigning(this))) fn(band);
  }
}

int TxCoolBar::GripWidth(plat::TCoolBand& band) const {
  // A fixed-size band has no grip, and with FixedOrder neither has a band whose ID is zero once
  // the top bit is masked off.
  if (band.FixedSize() || (FixedOrder() && (band.ID() & 0x7FFFFFFF) == 0)) return 0;
  return kGripWidth;
}

// Measures the caption with the bar's font on the cache canvas; EnsureCache makes sure that canvas
// exists. Example: a 30-pixel caption with an image gives 30 + 2 + 4 + the grip width.
int TxCoolBar::BandHeaderWidth(plat::TCoolBand& band) {
  if (!band.Control() || (!band.Control()->Visible() && !IsDesigning(this))) return 0;
  const std::u16string caption = ShowText() ? band.Text() : std::u16string();
  int width = 0;
  if (!caption.empty()) {
    skinData_->EnsureCache();
    plat::TCanvas& canvas = skinData_->CacheBmp->Canvas();
    canvas.Font().Assign(&Font());
    width += canvas.TextWidth(std::u16string_view(caption));
  }
  // The bar keeps no images: a picture of a band counts only its gap.
  if (band.ImageIndex() >= 0) width += caption.empty() ? 4 : 2;
  // The 4 pixels of padding apply only when there is a caption or an image; a bare band's header
  // is just its grip.
  if (width > 0) width += 4;
  return width + GripWidth(band);
}

int TxCoolBar::BandHeight(plat::TCoolBand& band) {
  // Before the window exists the control's height stands in; afterwards the rebar's own band
  // rectangle gives the height.
  if (!HandleAllocated()) return band.Control() ? band.Control()->Height() : 0;
  RECT r{};
  SendMessageW(Handle(), RB_GETRECT, static_cast<WPARAM>(band.Index()), reinterpret_cast<LPARAM>(&r));
  return r.bottom - r.top;
}

// The header lies just left of the band's control. Vertically it is centred on the control over
// the band height, but never starts below the control's top. Example: control top 5, height 20,
// band height 30 gives top = min(5 - 5, 5) = 0; a band height of 16 gives min(7, 5) = 5.
plat::TRect TxCoolBar::BandHeaderRect(plat::TCoolBand& band) {
  plat::TWinControl* control = band.Control();
  if (!control) return plat::Rect(0, 0, 0, 0);
  const int width = BandHeaderWidth(band), height = BandHeight(band);
  const int left = control->Left() - width;
  const int top = std::min(control->Top() - (height - control->Height()) / 2, control->Top());
  return plat::Rect(left, top, left + width, top + height);
}

plat::TRect TxCoolBar::VisibleHeaderRect(plat::TCoolBand& band) {
  plat::TRect header = BandHeaderRect(band);
  if (HandleAllocated()) {
    RECT room{};
    SendMessageW(Handle(), RB_GETRECT, static_cast<WPARAM>(band.Index()), reinterpret_cast<LPARAM>(&room));
    header.Left = std::max<int>(header.Left, room.left);
    header.Top = std::max<int>(header.Top, room.top);
    header.Right = std::min<int>(header.Right, room.right);
    header.Bottom = std::min<int>(header.Bottom, room.bottom);
  }
  // A header clipped away entirely collapses to zero width or height instead of a negative one,
  // and PaintBandHeaders then skips it.
  if (header.Right < header.Left) header.Right = header.Left;
  if (header.Bottom < header.Top) header.Bottom = header.Top;
  return header;
}

// ---- Painting ----

void TxCoolBar::PrepareCache() {
  // Renders the whole window, frame included, over the parent's background at the bar's position
  // in its parent, so cache coordinates are window coordinates.
  TxCommonData& data = *skinData_;
  data.EnsureCache();
  const TSkinCacheInfo behind = data.ReadParentBackground();
  DrawControlItem(&data, behind, false, 0, plat::Rect(0, 0, Width(), Height()), plat::Point(Left(), Top()),
                  data.CacheBmp.get(), true);
  data.CacheInvalid = false;
}

void TxCoolBar::PaintToDC(HDC dc, bool resumeChildren) {
  if (IsBeingDestroyed(this) || !skinData_ || !skinData_->IsSkinned()) return;
  if (Parent() && (Parent()->ControlState() & plat::csCreating)) return;
  TxCommonData& data = *skinData_;
  data.PaintDeferred = data.IsPaintDeferred();
  if (data.PaintDeferred) return;
  // Decided from the PartlyHidden value of the previous paint, before it is recomputed below, so a
  // bar that was partly hidden last time is rebuilt once more.
  const bool rebuild = data.PartlyHidden || data.CacheInvalid;
  // Only when the background depends on position: the bar counts as partly hidden when its first
  // or last inner pixel leaves the parent's client area. Example: client 200 wide, Left 150, Width
  // 100 checks x = 249, which is outside.
  if (data.BgChangesOnMove() && Parent()) {
    const plat::TRect client = Parent()->ClientRect();
    data.PartlyHidden =
        Outside(client, Left() + 1, Top() + 1) || Outside(client, Left() + Width() - 1, Top() + Height() - 1);
  } else {
    data.PartlyHidden = false;
  }
  if (rebuild && !data.PaintLock) PrepareCache();
  FillCacheCorners(&data, 0);
  // With no DC only the cache is brought up to date.
  if (!dc) return;
  const plat::TRect client = WindowClientRect(this);
  const int saved = SaveDC(dc);
  // Header areas are clipped out while the cache is copied, so they are painted only once, by
  // PaintBandHeaders below, after the graphic children.
  ForEachHeaderBand([&](plat::TCoolBand& band) {
    const plat::TRect header = VisibleHeaderRect(band);
    ExcludeClipRect(dc, header.Left, header.Top, header.Right, header.Bottom);
  });
  CopyCacheExcludingChildren(this, &data, client, plat::Rect(0, 0, client.Width(), client.Height()), dc, true, 0, 0);
  RestoreDC(dc, saved);
  PaintGraphicChildrenTo(dc, this, POINT{0, 0});
  PaintBandHeaders(dc);
  if (resumeChildren) ResumeChildrenPaint(this);
}

// Each visible header is composed off-screen: the cache background for its area (cache offset by
// the client origin), then the grip, then the caption, and is copied to the DC in one BitBlt.
void TxCoolBar::PaintBandHeaders(HDC dc) {
  TxCommonData& data = *skinData_;
  if (!data.CacheBmp) return;
  const plat::TRect client = WindowClientRect(this);
  HDC cacheDc = data.CacheBmp->Canvas().Handle();
  ForEachHeaderBand([&](plat::TCoolBand& band) {
    const plat::TRect full = BandHeaderRect(band);
    const plat::TRect header = VisibleHeaderRect(band);
    if (header.Width() <= 0 || header.Height() <= 0) return;
    const int grip = GripWidth(band);
    std::unique_ptr<plat::TBitmap> picture = NewBitmap24(header.Width(), header.Height());
    HDC pictureDc = picture->Canvas().Handle();
    BitBlt(pictureDc, 0, 0, header.Width(), header.Height(), cacheDc, header.Left + client.Left,
           header.Top + client.Top, SRCCOPY);
    // Grip offsets are taken from the unclipped header, so when the header is clipped on the left
    // the grip starts at a negative x and its hidden part falls outside the bitmap; the grip is
    // drawn 2 pixels narrower than its width.
    if (gripSectionIndex_ >= 0 && grip > 2)
      DrawSectionItemByIndexes(gripSectionIndex_, gripBorderMask_, gripTextureIndex_, -1, gripSectionName_,
                               FillCacheInfo(data.CacheBmp.get(), client.Left, client.Top), true, 0,
                               plat::Rect(full.Left - header.Left, 0, full.Left - header.Left + grip - 2,
                                          header.Height()),
                               plat::Point(full.Left, header.Top),
                               picture.get(), data.SkinManager());
    const std::u16string caption = ShowText() ? band.Text() : std::u16string();
    if (!caption.empty()) {
      plat::TCanvas& canvas = picture->Canvas();
      canvas.Font().Assign(&Font());
      // The caption starts right after the grip and is centred vertically on one line.
      DrawControlTextAlt(canvas, caption.c_str(), true,
                         plat::Rect(full.Left - header.Left + grip, 0, header.Width(), header.Height()),
                         DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER, &data, false, 0);
    }
    BitBlt(dc, header.Left, header.Top, header.Width(), header.Height(), picture->Canvas().Handle(), 0, 0, SRCCOPY);
  });
}

// Copies the four frame strips around the client area from the cache. Example: window 200x40,
// client (2,2,198,38): top 200x2, left 2x36, bottom 200x2, right 2x36; empty strips are skipped.
void TxCoolBar::CopyFrameStrips(HDC dc, const plat::TRect& client) {
  HDC cacheDc = skinData_->CacheBmp->Canvas().Handle();
  const int width = Width(), height = Height();
  auto copy = [&](int x, int y, int w, int h) {
    if (w > 0 && h > 0) BitBlt(dc, x, y, w, h, cacheDc, x, y, SRCCOPY);
  };
  copy(0, 0, width, client.Top);
  copy(0, client.Top, client.Left, client.Height());
  copy(0, client.Bottom, width, height - client.Height() - client.Top);
  copy(client.Right, client.Top, width - client.Left - client.Width(), client.Height());
}

void TxCoolBar::PaintFrame() {
  TxCommonData& data = *skinData_;
  if (ChangeAnimating) return;
  data.PaintDeferred = data.IsPaintDeferred();
  if (IsBeingDestroyed(this) || data.PaintDeferred || !HandleAllocated()) return;
  const plat::TRect client = WindowClientRect(this);
  HDC dc = GetWindowDC(Handle());
  const int saved = SaveDC(dc);
  // The client area is excluded so only the frame is drawn from the window DC.
  ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
  if (data.CacheInvalid) PrepareCache();
  CopyFrameStrips(dc, client);
  RestoreDC(dc, saved);
  ReleaseDC(Handle(), dc);
}

void TxCoolBar::PrintTo(HDC dc) {
  TxCommonData& data = *skinData_;
  // Printing ignores deferral: painting is forced even while normal painting would wait.
  data.PaintDeferred = false;
  if (!dc) return;
  if (data.CacheInvalid) PrepareCache();
  const plat::TRect client = WindowClientRect(this);
  CopyFrameStrips(dc, client);
  const int saved = SaveDC(dc);
  POINT origin{};
  GetViewportOrgEx(dc, &origin);
  // The origin moves to the client corner so PaintToDC draws in client coordinates, as it does for
  // WM_PAINT.
  SetViewportOrgEx(dc, origin.x + client.Left, origin.y + client.Top, nullptr);
  IntersectClipRect(dc, 0, 0, client.Width(), client.Height());
  PaintToDC(dc, true);
  for (int i = 0; i < Bands().Count(); ++i) {
    plat::TWinControl* control = Bands().Items(i)->Control();
    if (!control || !control->Visible()) continue;
    const int inner = SaveDC(dc);
    POINT at{};
    GetViewportOrgEx(dc, &at);
    SetViewportOrgEx(dc, at.x + control->Left(), at.y + control->Top(), nullptr);
    IntersectClipRect(dc, 0, 0, control->Width(), control->Height());
    // Each visible band control paints itself into the same DC, at its own origin and clipped to
    // its own size.
    control->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
    RestoreDC(dc, inner);
  }
  RestoreDC(dc, saved);
}

// ---- Window procedure ----

void TxCoolBar::VisualStyleOff() {
  if (IsDesigning(this) || !HandleAllocated()) return;
  // Turns off the rebar's visual style so its own themed drawing does not cover the skin; the
  // theme entry point may be unavailable, in which case nothing happens.
  if (SetWindowThemeFunc setWindowTheme = SetWindowThemeProc()) setWindowTheme(Handle(), L" ", L" ");
}

bool TxCoolBar::SkinCommand(plat::TMessage& message) {
  TxCommonData& data = *skinData_;
  const uint16_t code = SkinCmdCode(message.WParam);
  // Only the apply, remove and repaint codes are checked against the sending manager; from another
  // manager they fall through to HandleSkinCommand.
  const bool own = (code >= SMC_SKINAPPLIED && code <= SMC_REPAINTSKIN) && IsOwnManager(data, message.LParam);
  switch (code) {
    case SMC_SKINAPPLIED:
      if (!own) break;
      VisualStyleOff();
      BroadcastToControls(this, message);
      CommonSkinWndProc(message, &data);
      ResolveGripSkin();
      return true;
    case SMC_SKINREMOVED:
      if (!own) break;
      // The grips are resolved after the common handler has removed the skin, so they go back to
      // -1; then the visual style is restored and the frame redrawn at once.
      CommonSkinWndProc(message, &data);
      ResolveGripSkin();
      if (!IsDesigning(this) && HandleAllocated())
        if (SetWindowThemeFunc setWindowTheme = SetWindowThemeProc()) setWindowTheme(Handle(), nullptr, nullptr);
      RedrawControl(this, kRedrawFrameNow);
      BroadcastToControls(this, message);
      return true;
    case SMC_REPAINTSKIN:
      if (!own) break;
      VisualStyleOff();
      CommonSkinWndProc(message, &data);
      BroadcastToControls(this, message);
      if (HandleAllocated()) InvalidateRect(Handle(), nullptr, TRUE);
      RedrawControl(this, RDW_FRAME | RDW_INVALIDATE);
      return true;
    case SMC_GETOFFSETBG:
    case SMC_GETBG: {
      if (!message.LParam) return true;
      // A child may ask before the bar has painted.
      if (data.CacheInvalid && data.IsSkinned() && ControlReadyToPaint(this)) PrepareCache();
      auto& info = *reinterpret_cast<TSkinBgInfo*>(message.LParam);
      data.FillBgInfo(info, 0, nullptr);
      const plat::TRect client = WindowClientRect(this);
      // The cache includes the frame, so a child gets either the bitmap answer shifted by the
      // client origin or just that origin as offsets.
      if (code == SMC_GETBG) {
        ShiftBitmapAnswer(info, client.Left, client.Top);
      } else {
        info.OffsetX = client.Left;
        info.OffsetY = client.Top;
      }
      return true;
    }
    case SMC_RESUMEDEFERREDPAINT:
      // The cache is marked stale before the full redraw so the resumed paint rebuilds it.
      data.PaintDeferred = false;
      data.CacheInvalid = true;
      RedrawControl(this, kRedrawAllNow);
      ResumeChildrenPaint(this);
      return true;
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_ISPAINTDEFERRED:
      message.Result = data.PaintDeferred ? 1 : 0;
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    default:
      break;
  }
  HandleSkinCommand(message, &data);
  return true;
}

void TxCoolBar::WndProc(plat::TMessage& message) {
  // Without skin data every message goes straight to the base cool bar.
  if (!skinData_) return plat::TCoolBar::WndProc(message);
  TxCommonData& data = *skinData_;
  switch (message.Msg) {
    case SM_SKINCMD:
      SkinCommand(message);
      return;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return plat::TCoolBar::WndProc(message);
    case WM_PRINT:
      if (!data.IsSkinned()) return plat::TCoolBar::WndProc(message);
      return PrintTo(reinterpret_cast<HDC>(message.WParam));
    case plat::CM_VISIBLECHANGED:
      // Invalidated before the base handles the change, so the repaint that follows rebuilds the
      // cache.
      data.CacheInvalid = true;
      plat::TCoolBar::WndProc(message);
      if (!data.PaintDeferred) Repaint();
      return;
    default:
      CommonSkinWndProc(message, &data);
      plat::TCoolBar::WndProc(message);
      // After a resize the cached picture has the old size, so it is marked stale and the bar
      // redrawn at once.
      if (message.Msg == WM_SIZE && data.IsSkinned()) {
        data.CacheInvalid = true;
        RedrawControl(this, kRedrawAllNow);
      }
  }
}

void TxCoolBar::Dispatch(plat::TMessage& message) {
  const bool skinned = skinData_ && skinData_->IsSkinned();
  if (!skinned) return plat::TCoolBar::Dispatch(message);
  switch (message.Msg) {
    case WM_ERASEBKGND:
      // Reports the background as erased, because the skinned paint covers the client area from
      // the cache.
      message.Result = 1;
      return;
    case WM_NCPAINT:
      PaintFrame();
      return;
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      // BeginPaint and EndPaint run even when painting is skipped during ChangeAnimating, so the
      // update region is validated and WM_PAINT does not repeat; a DC passed in WParam is painted
      // into instead of the window's own.
      BeginPaint(Handle(), &paint);
      HDC dc = message.WParam ? reinterpret_cast<HDC>(message.WParam) : GetDC(Handle());
      if (!ChangeAnimating) PaintToDC(dc, true);
      if (!message.WParam) ReleaseDC(Handle(), dc);
      EndPaint(Handle(), &paint);
      message.Result = 0;
      return;
    }
    default:
      plat::TCoolBar::Dispatch(message);
  }
}

}  // namespace skin
