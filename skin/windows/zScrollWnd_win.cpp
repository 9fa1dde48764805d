/*
 * Skins the scroll bars of a wrapped window. Attaching builds two TzScrollBar mirrors from the
 * window's style and scroll info. NCCalcSize hides the scroll styles from the previous procedure
 * so the wrapper reserves the bar room itself, and painting composes each bar off-screen from skin
 * sections before copying it into the window DC. A press goes through HandlePress, then mouse
 * moves or timer ticks, then HandleRelease, all sharing the process-wide TScrollTracking record
 * and the single ActiveDrag. Scroll effects reach the window as WM_HSCROLL/WM_VSCROLL through
 * SendScrollMsg, and InScrollMsg and ThumbDragging hold back repaints while the window reacts.
 */
#include "skin/windows/zScrollWnd.h"

#include <algorithm>
#include <optional>

#include <windowsx.h>

#include "platform/gdi/Color.h"
#include "platform/win/Application.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zColorTransforms.h"
#include "skin/engine/zFastPixels.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zComboWnd.h"
#include "skin/windows/zEditWnd.h"

namespace skin {

namespace {

// The drag under way; it maps the thumb back to positions.
std::optional<TThumbDrag>& ActiveDrag() {
  // One drag for all wrappers: HandlePress emplaces it and HandleRelease resets it, so TrackThumb
  // finding it empty just returns.
  static std::optional<TThumbDrag> drag;
  return drag;
}

plat::TRect ToTRect(const RECT& r) { return plat::TRect(r.left, r.top, r.right, r.bottom); }

RECT WindowRectOf(HWND wnd) {
  RECT r{};
  GetWindowRect(wnd, &r);
  return r;
}

// A window DC obtained here is released here.
class WindowDC {
 public:
  // With a null given DC the DC comes from GetWindowDC, which covers the non-client area where the
  // bars lie; own_ makes sure only such a DC is released, and a caller's DC is left alone.
  WindowDC(HWND wnd, HDC given) : wnd_(wnd), dc_(given ? given : GetWindowDC(wnd)), own_(given == nullptr) {}
  ~WindowDC() {
    if (own_ && dc_) ReleaseDC(wnd_, dc_);
  }
  WindowDC(const WindowDC&) = delete;
  WindowDC& operator=(const WindowDC&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND wnd_;
  HDC dc_;
  bool own_;
};

// The skin indexes one bar paints from.
struct BarSections {
  // Indexes into the skin tables: the two track halves (before and after the thumb) with mask,
  // pattern and hot pattern, then both arrows and the thumb, each with an extra glyph index.
  int track1, track1Mask, track1Pattern, track1Hot;
  int track2, track2Mask, track2Pattern, track2Hot;
  int arrow1, arrow1Mask, arrow1Pattern, arrow1Hot, arrow1Glyph;
  int arrow2, arrow2Mask, arrow2Pattern, arrow2Hot, arrow2Glyph;
  int thumb, thumbMask, thumbPattern, thumbHot, thumbGlyph;
};

// Returns the vertical or horizontal family in BarSections' field order; the first arrow is the
// top button for a vertical bar and the left button for a horizontal one.
BarSections SectionsOf(const TxFixedIndexes& f, bool vertical) {
  if (vertical)
    return {f.ScrollBar1V,     f.ScrollBar1VMask,        f.ScrollBar1VPattern,     f.ScrollBar1VHotPattern,
            f.ScrollBar2V,     f.ScrollBar2VMask,        f.ScrollBar2VPattern,     f.ScrollBar2VHotPattern,
            f.ScrollBtnTop,    f.ScrollBtnTopMask,       f.ScrollBtnTopPattern,    f.ScrollBtnTopHotPattern,
            f.ScrollBtnTopGlyph, f.ScrollBtnBottom,      f.ScrollBtnBottomMask,    f.ScrollBtnBottomPattern,
            f.ScrollBtnBottomHotPattern, f.ScrollBtnBottomGlyph, f.ScrollSliderV, f.ScrollSliderVMask,
            f.ScrollSliderVPattern, f.ScrollSliderVHotPattern, f.ScrollSliderVGlyph};
  return {f.ScrollBar1H,      f.ScrollBar1HMask,        f.ScrollBar1HPattern,      f.ScrollBar1HHotPattern,
          f.ScrollBar2H,      f.ScrollBar2HMask,        f.ScrollBar2HPattern,      f.ScrollBar2HHotPattern,
          f.ScrollBtnLeft,    f.ScrollBtnLeftMask,      f.ScrollBtnLeftPattern,    f.ScrollBtnLeftHotPattern,
          f.ScrollBtnLeftGlyph, f.ScrollBtnRight,       f.ScrollBtnRightMask,      f.ScrollBtnRightPattern,
          f.ScrollBtnRightHotPattern, f.ScrollBtnRightGlyph, f.ScrollSliderH, f.ScrollSliderHMask,
          f.ScrollSliderHPattern, f.ScrollSliderHHotPattern, f.ScrollSliderHGlyph};
}

// An invalid index gives an empty name instead of reading outside the section table.
const char* SectionNameOf(const TxSkinManager& manager, int index) {
  return manager.IsValidSectionIndex(index) ? manager.Tables().Sections[static_cast<size_t>(index)].SectionName.c_str()
                                            : "";
}

// One part of a bar: the section item, then its glyph centred on it.
void DrawBarPart(const TxSkinManager& manager, int section, int mask, int pattern, int hot, int glyph, int state,
                 const plat::TRect& r, plat::TBitmap* bmp, const TSkinCacheInfo& behind, plat::TPoint offset) {
  // Empty rectangles, such as a part squeezed to nothing on a short bar, are skipped before any
  // drawing.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  DrawSectionItemByIndexes(section, mask, pattern, hot, SectionNameOf(manager, section), behind, true, state, r, offset,
                           bmp, &manager);
  // Tracks pass -1 as glyph and stop after the section item.
  if (glyph < 0 || !manager.IsValidMaskIndex(glyph)) return;
  const plat::TPoint size = manager.GetMaskStateSize(glyph);
  // The glyph is centred with integer division: a 17x17 part and a 7x4 glyph put it at offset
  // (5,6).
  const plat::TPoint at(r.Left + (r.Width() - size.X) / 2, r.Top + (r.Height() - size.Y) / 2);
  DrawMaskGlyph(bmp, at, state, 1, manager.Tables().Masks[static_cast<size_t>(glyph)], FillCacheInfo(bmp, 0, 0));
}

}  // namespace

TScrollTracking& ScrollTracking() {
  // A function-local static, so every wrapper reads and writes the same press and hover record.
  static TScrollTracking tracking;
  return tracking;
}

int ArrowUnit() {
  // Computed on the first call only; a non-positive system metric falls back to 16 pixels.
  static const int unit = [] {
    const int metric = GetSystemMetrics(SM_CXHSCROLL);
    return metric > 0 ? metric : 16;
  }();
  return unit;
}

// --- Bars ---

void TzScrollBar::ReadScrollInfo(HWND wnd) {
  // Cleared first so every field outside the mask reads zero.
  ScrollInfo = SCROLLINFO{};
  ScrollInfo.cbSize = sizeof(SCROLLINFO);
  ScrollInfo.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;
  // When the window has no scroll info for this bar, the state is zeroed so State() describes an
  // empty bar rather than a stale one.
  if (!GetScrollInfo(wnd, BarType, &ScrollInfo)) {
    ScrollInfo.nMin = ScrollInfo.nMax = ScrollInfo.nPos = ScrollInfo.nTrackPos = 0;
    ScrollInfo.nPage = 0;
  }
}

TScrollState TzScrollBar::State() const {
  return {ScrollInfo.nMin, ScrollInfo.nMax, ScrollInfo.nPage, ScrollInfo.nPos};
}

int GetScrollBarMetric(const TzScrollBar* bar, bool thickness, bool useSkin) {
  // Null bars and bar types above SB_VERT (such as SB_CTL or SB_BOTH) give 0.
  if (!bar || bar->BarType > SB_VERT) return 0;
  const bool vertical = bar->Vertical();
  // Thickness uses the system size across the bar's own direction: a vertical bar's width, a
  // horizontal bar's height.
  if (thickness) return ScrollBarThickness(bar->Sizes(), GetSystemMetrics(vertical ? SM_CXVSCROLL : SM_CYHSCROLL));
  int skinArrow = 0;
  const TxSkinManager* manager = bar->Owner ? bar->Owner->SkinManager : nullptr;
  // The skin is consulted only for unit-counted arrows (negative ArrowLength); an arrow length set
  // in pixels is never changed by the skin.
  if (useSkin && manager && bar->ArrowLength < 0) {
    const TxFixedIndexes& fixed = manager->Tables().FixedIndexes;
    const int section = vertical ? fixed.ScrollBtnTop : fixed.ScrollBtnLeft;
    const int mask = vertical ? fixed.ScrollBtnTopMask : fixed.ScrollBtnLeftMask;
    // Only the top or left button's section flag and mask are read; without them skinArrow stays
    // 0, which offers no skin length to ScrollArrowLength.
    if (manager->IsValidSectionIndex(section) && manager->Tables().Sections[static_cast<size_t>(section)].ReservedBoolean &&
        manager->IsValidMaskIndex(mask)) {
      const TxMaskData& data = manager->Tables().Masks[static_cast<size_t>(mask)];
      skinArrow = ArrowMaskStateSize(vertical ? TScrollBarKind::Vertical : TScrollBarKind::Horizontal, data.R,
                                     data.ImageCount, data.MaskType);
    }
  }
  return ScrollArrowLength(bar->Sizes(), ArrowUnit(), skinArrow);
}

// --- Attaching ---

void AttachScrollWnd(TzScrollWnd* wrapper, HWND wnd, bool repaint) {
  // A null wrapper or window leaves everything as it was.
  if (!wrapper || !wnd) return;
  const LONG_PTR style = GetWindowLongPtrW(wnd, GWL_STYLE);
  for (uint16_t type : {uint16_t(SB_HORZ), uint16_t(SB_VERT)}) {
    // Both bars are always created; kHasBar in BarFlags records whether the style has the bar, and
    // NCCalcSize refreshes it on each recalculation.
    auto bar = std::make_unique<TzScrollBar>();
    bar->Owner = wrapper;
    bar->BarType = type;
    bar->BarFlags = (style & (type == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) ? TzScrollBar::kHasBar : 0;
    bar->ReadScrollInfo(wnd);
    (type == SB_HORZ ? wrapper->HorzBar : wrapper->VertBar) = std::move(bar);
  }
  // Read once here; WM_STYLECHANGED keeps it current afterwards.
  wrapper->VertBarOnLeft = (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  wrapper->StyleChangeHeld = false;
  AttachWnd(wrapper, wnd);
  wrapper->HorzBar->MinThumb = wrapper->VertBar->MinThumb = 10;
  // New bars have Shown false until a WM_NCCALCSIZE reaches NCCalcSize; recomputing the frame asks
  // for one.
  if (repaint) RefreshWndFrame(wnd, true);
}

// Forwards to the free function with the wrapper's own window.
void TzScrollWnd::Attach(bool repaint) { AttachScrollWnd(this, Handle, repaint); }

TzScrollWnd::~TzScrollWnd() {
  // The tracking record outlives every wrapper, so one being destroyed must not remain its hover
  // window.
  if (ScrollTracking().HoverWnd == Handle) ScrollTracking().HoverWnd = nullptr;
  HorzBar.reset();
  VertBar.reset();
}

void DetachScrollWnd(HWND wnd, bool freeIt, bool repaint, std::unique_ptr<TzScrollWnd>& wrapper) {
  if (!wrapper) return;
  // Detached makes the teardown run once; a second call with freeIt only frees.
  if (!wrapper->Detached) {
    GiveWindowBack(*wrapper);
    wrapper->RestoreOwnColors();
    for (auto* bar : {wrapper->HorzBar.get(), wrapper->VertBar.get()})
      if (bar) bar->Owner = nullptr;
    wrapper->HorzBar.reset();
    wrapper->VertBar.reset();
    // Only a live, visible window gets its frame refreshed after the bars are gone.
    if (IsWindow(wnd) && IsWindowVisible(wnd)) RefreshWndFrame(wnd, repaint);
    wrapper->Detached = true;
  }
  if (freeIt) {
    // The saved procedure references are dropped only after GiveWindowBack has handed the window
    // its own procedure.
    wrapper->SavedWndProc = nullptr;
    wrapper->SavedWndMethod = nullptr;
    wrapper.reset();
  }
}

void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper) {
  // No skin data or not skinned: any wrapper is freed.
  if (!skinData || !skinData->IsSkinned(false)) {
    wrapper.reset();
    return;
  }
  // A live wrapper is kept; a detached one is replaced below.
  if (wrapper && wrapper->Detached) wrapper.reset();
  if (wrapper) return;
  auto* control = dynamic_cast<plat::TWinControl*>(skinData->OwnerControl);
  // No wrapper while the control has no parent or is loading or being destroyed; a later call can
  // create it.
  if (!control || !control->Parent() || (control->ComponentState() & (plat::csDestroying | plat::csLoading)))
    return;
  wrapper = TzMainWnd::Wrap<TzEditWnd>(control->Handle(), skinData, skinData->SkinManager(), "EDIT", true);
}

void UpdateScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper) {
  if (!skinData) return;
  auto* control = dynamic_cast<plat::TWinControl*>(skinData->OwnerControl);
  // Unlike the edit variant, these states return before the skin check, so a wrapper survives
  // loading, destroying and design time untouched.
  if (control && (control->ComponentState() & (plat::csLoading | plat::csDestroying | plat::csDesigning))) return;
  if (!skinData->IsSkinned(false)) {
    wrapper.reset();
    return;
  }
  if (wrapper && wrapper->Detached) wrapper.reset();
  // Creation needs an owner control with an allocated handle.
  if (wrapper || !control || !control->HandleAllocated()) return;
  wrapper = TzMainWnd::Wrap<TzScrollWnd>(control->Handle(), skinData, skinData->SkinManager(), "", true);
}

TzScrollBar* GetWndScrollBar(HWND wnd, int barType) {
  // Only windows whose wrapper property is a TzScrollWnd answer; other barType values give null.
  auto* wrapper = dynamic_cast<TzScrollWnd*>(GetWrapperProp(wnd));
  if (!wrapper) return nullptr;
  if (barType == SB_HORZ) return wrapper->HorzBar.get();
  if (barType == SB_VERT) return wrapper->VertBar.get();
  return nullptr;
}

bool SetMinThumbSize(HWND wnd, int which, int size) {
  auto* wrapper = dynamic_cast<TzScrollWnd*>(GetWrapperProp(wnd));
  if (!wrapper) return false;
  // which 0 is horizontal, 1 vertical, 3 both; any other value changes nothing yet still returns
  // true.
  if ((which == 0 || which == 3) && wrapper->HorzBar) wrapper->HorzBar->MinThumb = size;
  if ((which == 1 || which == 3) && wrapper->VertBar) wrapper->VertBar->MinThumb = size;
  return true;
}

void TzScrollWnd::UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint) {
  // Both bars must exist; detaching frees them, so a detached wrapper stops here.
  if (!wrapper || !wrapper->HorzBar || !wrapper->VertBar) return;
  wrapper->HorzBar->ReadScrollInfo(wrapper->Handle);
  wrapper->VertBar->ReadScrollInfo(wrapper->Handle);
  // The info is re-read even during a change animation; only the paint waits.
  if (repaint && !ChangeAnimating && !wrapper->Detached) wrapper->PaintBars(nullptr);
}

// --- Geometry ---

LRESULT TzScrollWnd::NCCalcSize(plat::TMessage& message) {
  // With WParam set, LParam is an NCCALCSIZE_PARAMS whose first rectangle is the proposed window
  // rectangle, turned into the client rectangle; otherwise LParam is that rectangle itself.
  RECT* rect = message.WParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(message.LParam)->rgrc[0]
                              : reinterpret_cast<RECT*>(message.LParam);
  if (!rect) return CallPrev(message);
  // Kept so TakeScrollBarRoom can compare the full window with what the previous procedure left as
  // client.
  const RECT proposed = *rect;
  const LONG_PTR style = GetWindowLongPtrW(Handle, GWL_STYLE);
  const LONG_PTR barBits = WS_HSCROLL | WS_VSCROLL;
  if (style & barBits) {
    // The system must not take room for its own bars.
    StyleChangeHeld = true;
    SetWindowLongPtrW(Handle, GWL_STYLE, style & ~barBits);
    CallPrev(message);
    // Restored at once, so the window keeps its scroll styles outside this call and the next
    // recalculation finds them again.
    SetWindowLongPtrW(Handle, GWL_STYLE, style);
    StyleChangeHeld = false;
  } else {
    CallPrev(message);
  }
  const LRESULT result = message.Result;
  // Without bars the previous procedure's result stands unchanged.
  if (!HorzBar || !VertBar) return result;
  // BarFlags follow the style on every recalculation, so adding or removing WS_HSCROLL or
  // WS_VSCROLL takes effect at the next frame change.
  HorzBar->BarFlags = (style & WS_HSCROLL) ? TzScrollBar::kHasBar : 0;
  VertBar->BarFlags = (style & WS_VSCROLL) ? TzScrollBar::kHasBar : 0;
  TScrollBarRequest request;
  request.HasHorz = HorzBar->BarFlags != 0;
  request.HasVert = VertBar->BarFlags != 0;
  request.VertOnLeft = VertBarOnLeft;
  request.HorzThickness = GetScrollBarMetric(HorzBar.get(), true, false);
  request.VertThickness = GetScrollBarMetric(VertBar.get(), true, false);
  // From the full rectangle and the client the previous procedure left, this gives the frame
  // edges, which bars fit (Shown) and the client after the bar room.
  const TScrollBarRoom room = TakeScrollBarRoom(ToTRect(proposed), ToTRect(*rect), request);
  // Stored for BarRects, HasSizeGrip and the background offsets used while painting.
  EdgeLeft = room.Edges.Left;
  EdgeTop = room.Edges.Top;
  EdgeRight = room.Edges.Right;
  EdgeBottom = room.Edges.Bottom;
  HorzBar->Shown = room.HorzShown;
  VertBar->Shown = room.VertShown;
  *rect = RECT{room.Client.Left, room.Client.Top, room.Client.Right, room.Client.Bottom};
  return message.Result = result;
}

TScrollBarRects TzScrollWnd::BarRects() const {
  const RECT w = WindowRectOf(Handle);
  TShownBars shown;
  shown.HorzShown = HorzBar && HorzBar->Shown;
  shown.VertShown = VertBar && VertBar->Shown;
  shown.VertOnLeft = VertBarOnLeft;
  shown.HorzThickness = GetScrollBarMetric(HorzBar.get(), true, false);
  shown.VertThickness = GetScrollBarMetric(VertBar.get(), true, false);
  // The rectangles are relative to the window's top-left corner: a 300x200 window gives the area
  // (0,0,300,200) with the stored edges removed.
  return PlaceScrollBars(plat::TRect(0, 0, w.right - w.left, w.bottom - w.top),
                         TFrameEdges{EdgeLeft, EdgeTop, EdgeRight, EdgeBottom}, shown);
}

TScrollBarTrack TzScrollWnd::TrackOf(const TzScrollBar& bar) const {
  const TScrollBarRects rects = BarRects();
  TScrollBarTrack track;
  track.Kind = bar.Vertical() ? TScrollBarKind::Vertical : TScrollBarKind::Horizontal;
  track.Rect = bar.Vertical() ? rects.Vert : rects.Horz;
  // Hit testing and thumb math use the arrow length without skin, while PaintBar may draw a longer
  // skin arrow.
  track.Arrow = GetScrollBarMetric(&bar, false, false);
  track.MinThumb = bar.MinThumb;
  return track;
}

int TzScrollWnd::PartAt(const TzScrollBar& bar, plat::TPoint point) const {
  const TScrollBarTrack track = TrackOf(bar);
  // The thumb comes from the bar's current ScrollInfo, so callers re-read it first where the
  // window's state may have moved.
  return ScrollBarPartAt(track, CalcThumb(track, bar.State()), point);
}

plat::TPoint TzScrollWnd::ToWindow(POINT screen) const {
  const RECT w = WindowRectOf(Handle);
  // A window at (100,50) and a cursor at (130,60) give (30,10).
  return plat::TPoint(screen.x - w.left, screen.y - w.top);
}

bool TzScrollWnd::IsScrollBarActive(const TzScrollBar& bar) const {
  SCROLLBARINFO info{};
  info.cbSize = sizeof(info);
  // A failed query counts as inactive; rgstate[0] holds the state of the bar as a whole.
  if (!GetScrollBarInfo(Handle, bar.Vertical() ? OBJID_VSCROLL : OBJID_HSCROLL, &info)) return false;
  return (info.rgstate[0] & STATE_SYSTEM_UNAVAILABLE) == 0;
}

bool TzScrollWnd::HasSizeGrip() const {
  HWND parent = GetParent(Handle);
  // A grip is possible only when the parent is a top-level window: it has no parent and no
  // WS_CHILD style.
  if (!parent || GetParent(parent) != nullptr || (GetWindowLongPtrW(parent, GWL_STYLE) & WS_CHILD)) return false;
  const TScrollBarRects rects = BarRects();
  // Without a corner square there is nowhere for a grip.
  if (rects.Corner.Width() <= 0) return false;
  // The parent's client area in this window's coordinates.
  RECT client{};
  GetClientRect(parent, &client);
  POINT origin{0, 0};
  ClientToScreen(parent, &origin);
  const RECT w = WindowRectOf(Handle);
  // Parent client origin at screen (200,120), window at (210,130) and a 400x300 client give
  // (-10,-10,390,290).
  const plat::TRect parentClient(origin.x - w.left, origin.y - w.top, origin.x - w.left + client.right,
                                 origin.y - w.top + client.bottom);
  return CornerMeetsParentClient(rects.Corner, TFrameEdges{EdgeLeft, EdgeTop, EdgeRight, EdgeBottom}, VertBarOnLeft,
                                 parentClient);
}

// --- Painting ---

LRESULT TzScrollWnd::PaintBars(HDC dc, int thumbPos) {
  // Nothing to paint for a detached wrapper or one without skin data or bars; the result is always
  // 0.
  if (Detached || !SkinData || !HorzBar || !VertBar) return 0;
  // The deferral is re-evaluated on every paint, so painting resumes as soon as it no longer
  // holds.
  SkinData->PaintDeferred = SkinData->IsPaintDeferred();
  if (SkinData->PaintDeferred) return 0;
  // No painting while the owner control is still being created or is not showing.
  if (plat::TControl* control = SkinData->OwnerControl;
      control && ((control->ControlState() & plat::csCreating) || !control->Showing()))
    return 0;
  // A stale skin cache is rebuilt before any section data is read.
  if (SkinData->CacheInvalid) SendSkinCmdToWnd(Handle, SMC_REBUILDCACHE, 0);
  const TScrollBarRects rects = BarRects();
  // A caller's DC is painted as given, as the look test does into a bitmap; otherwise the window
  // DC is fetched and released at the end of the scope.
  WindowDC windowDC(Handle, dc);
  if (!windowDC.get()) return 0;
  const TScrollTracking& tracking = ScrollTracking();
  if (HorzBar->Shown)
    PaintBar(*HorzBar, rects.Horz, windowDC.get(), tracking.PressBar == 0 ? tracking.PressLookPart : -1, thumbPos);
  if (VertBar->Shown)
    PaintBar(*VertBar, rects.Vert, windowDC.get(), tracking.PressBar == 1 ? tracking.PressLookPart : -1, thumbPos);
  // The corner square exists only when both bars are shown.
  if (HorzBar->Shown && VertBar->Shown && rects.Corner.Width() > 0 && rects.Corner.Height() > 0) {
    auto corner = NewBitmap24(rects.Corner.Width(), rects.Corner.Height());
    TSkinBgInfo bg;
    AskWindowBackground(bg, Handle, false);
    HDC cornerDC = corner->Canvas().Handle();
    // Background coordinates start inside the frame edges: a corner at (203,143) with edges of 2
    // and zero background offsets copies from (201,141).
    if (bg.Kind == kBgBitmap && bg.Bitmap) {
      BitBlt(cornerDC, 0, 0, rects.Corner.Width(), rects.Corner.Height(), bg.Bitmap->Canvas().Handle(),
             bg.OffsetX + rects.Corner.Left - EdgeLeft, bg.OffsetY + rects.Corner.Top - EdgeTop, SRCCOPY);
    } else {
      // Otherwise the background colour fills the square; the brush is deleted right after.
      HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(plat::ColorToRGB(bg.Color)));
      const RECT all{0, 0, rects.Corner.Width(), rects.Corner.Height()};
      FillRect(cornerDC, &all, brush);
      DeleteObject(brush);
    }
    // The grip is aligned to the bottom-right: a 17x17 corner with a 12x12 grip draws it at (5,5).
    if (SkinManager && HasSizeGrip()) {
      const int grip = SkinManager->MaskIndexOf(SkinManager->Tables().FixedIndexes.GlobalInfo, "GLOBALINFO", "GRIPIMAGE");
      if (SkinManager->IsValidMaskIndex(grip)) {
        const plat::TPoint size = SkinManager->GetMaskStateSize(grip);
        DrawMaskGlyph(corner.get(), plat::TPoint(rects.Corner.Width() - size.X, rects.Corner.Height() - size.Y), 0, 1,
                      SkinManager->Tables().Masks[static_cast<size_t>(grip)], FillCacheInfo(corner.get(), 0, 0));
      }
    }
    // The corner is composed off-screen and copied into the window in one step.
    BitBlt(windowDC.get(), rects.Corner.Left, rects.Corner.Top, rects.Corner.Width(), rects.Corner.Height(), cornerDC,
           0, 0, SRCCOPY);
  }
  return 0;
}

void TzScrollWnd::PaintBar(const TzScrollBar& bar, const plat::TRect& rect, HDC dc, int pressedLook, int thumbPos) {
  // pressedLook is the part shown pressed or -1; thumbPos other than -1 sets the thumb start
  // instead of the scroll position.
  const bool vertical = bar.Vertical();
  // While dragging, only TrackThumb paints, clearing ThumbDragging around its own call.
  if (ThumbDragging || !bar.Shown || !SkinManager) return;
  // While this wrapper sends a scroll message, the vertical bar is not repainted; the horizontal
  // bar still is.
  if (vertical && InScrollMsg) return;
  const TxFixedIndexes& fixed = SkinManager->Tables().FixedIndexes;
  const BarSections s = SectionsOf(fixed, vertical);
  // A skin without the first track section paints no bar.
  if (!SkinManager->IsValidSectionIndex(s.track1)) return;
  TScrollBarTrack geometry = TrackOf(bar);
  // A track shorter than 2 pixels or an empty rectangle paints nothing.
  if (geometry.Length() < 2 || rect.Width() <= 0 || rect.Height() <= 0) return;
  // Scroll info is re-read on every paint, so the bar follows the window's current range and
  // position even without UpdateBarsInfo.
  const_cast<TzScrollBar&>(bar).ReadScrollInfo(Handle);
  bool active = IsScrollBarActive(bar);
  // A disabled owner control paints the bar inactive even when the system bar is active.
  if (SkinData && SkinData->OwnerControl) active = active && SkinData->OwnerControl->Enabled();
  // The skin may lengthen unit-counted arrows for painting only.
  const int skinArrow = GetScrollBarMetric(&bar, false, true);
  const auto paint = LayOutScrollBarPaint(geometry, skinArrow, bar.State(), active, thumbPos);
  // No layout, no paint.
  if (!paint) return;

  const TScrollTracking& tracking = ScrollTracking();
  const int barIndex = vertical ? 1 : 0;
  const bool hoverHere = tracking.HoverWnd == Handle && tracking.HoverBar == barIndex;
  // The press shows only when the hover record belongs to this window or to none.
  const int pressed = tracking.HoverWnd == Handle || tracking.HoverWnd == nullptr ? pressedLook : -1;
  // 2 is pressed, 1 hot (pointer over the part of an active bar), 0 normal; a press wins over
  // hover.
  auto stateOf = [&](int part) {
    if (pressed == part) return 2;
    if (hoverHere && tracking.HoverPart == part && active) return 1;
    return 0;
  };

  // Everything is composed at the bar's own origin.
  auto bmp = NewBitmap24(rect.Width(), rect.Height());
  TSkinBgInfo bg;
  AskWindowBackground(bg, Handle, false);
  // The window background is handed to each section item as what lies behind it.
  const TSkinCacheInfo behind = BgInfoToCacheInfo(bg);
  // Maps bar-local points into background coordinates: a bar at (2,120) with edges of 2 gives
  // (0,118).
  const plat::TPoint offset(rect.Left - EdgeLeft, rect.Top - EdgeTop);
  // Window coordinates to bitmap coordinates, since the bitmap starts at the bar's corner.
  auto local = [&](plat::TRect r) {
    r.Left -= rect.Left;
    r.Right -= rect.Left;
    r.Top -= rect.Top;
    r.Bottom -= rect.Top;
    return r;
  };
  const TxSkinManager& m = *SkinManager;
  // In the split layout every part is painted in its normal state and no thumb is drawn.
  if (!paint->Split) {
    // Track halves show only the pressed look, when paging on their side, and never a hot one.
    DrawBarPart(m, s.track1, s.track1Mask, s.track1Pattern, s.track1Hot, -1, pressed == sbpPageBefore ? 2 : 0,
                local(paint->TrackBefore), bmp.get(), behind, offset);
    DrawBarPart(m, s.track2, s.track2Mask, s.track2Pattern, s.track2Hot, -1, pressed == sbpPageAfter ? 2 : 0,
                local(paint->TrackAfter), bmp.get(), behind, offset);
    DrawBarPart(m, s.arrow1, s.arrow1Mask, s.arrow1Pattern, s.arrow1Hot, s.arrow1Glyph, stateOf(sbpFirstArrow),
                local(paint->FirstArrow), bmp.get(), behind, offset);
    DrawBarPart(m, s.arrow2, s.arrow2Mask, s.arrow2Pattern, s.arrow2Hot, s.arrow2Glyph, stateOf(sbpSecondArrow),
                local(paint->SecondArrow), bmp.get(), behind, offset);
    if (paint->Thumb) {
      const int thumbState = pressed == sbpThumb ? 2 : (hoverHere && tracking.HoverPart == sbpThumb ? 1 : 0);
      DrawBarPart(m, s.thumb, s.thumbMask, s.thumbPattern, s.thumbHot, s.thumbGlyph, thumbState, local(*paint->Thumb),
                  bmp.get(), behind, offset);
    }
  } else {
    DrawBarPart(m, s.track1, s.track1Mask, s.track1Pattern, s.track1Hot, -1, 0, local(paint->TrackBefore), bmp.get(),
                behind, offset);
    DrawBarPart(m, s.track2, s.track2Mask, s.track2Pattern, s.track2Hot, -1, 0, local(paint->TrackAfter), bmp.get(),
                behind, offset);
    DrawBarPart(m, s.arrow1, s.arrow1Mask, s.arrow1Pattern, s.arrow1Hot, s.arrow1Glyph, 0, local(paint->FirstArrow),
                bmp.get(), behind, offset);
    DrawBarPart(m, s.arrow2, s.arrow2Mask, s.arrow2Pattern, s.arrow2Hot, s.arrow2Glyph, 0, local(paint->SecondArrow),
                bmp.get(), behind, offset);
  }
  // An inactive bar is faded: with a bitmap background 0.4 of the area behind is mixed in,
  // otherwise the bitmap is tinted by 60 with the track section colour (vertical) or the
  // background colour (horizontal).
  if (!active) {
    TzFast24 dst;
    if (dst.BindBitmap(bmp.get())) {
      TzFast24 src;
      if (bg.Kind == kBgBitmap && src.BindBitmap(bg.Bitmap)) {
        const int x = bg.OffsetX + offset.X, y = bg.OffsetY + offset.Y;
        MixBitmapRectKeyed(dst, 0, 0, src, plat::TRect(x, y, x + rect.Width() - 1, y + rect.Height() - 1), 0.4,
                           kNoKeyColor);
      } else {
        const plat::TColor tint = vertical ? m.Tables().Sections[static_cast<size_t>(s.track1)].Color
                                           : plat::ColorToRGB(bg.Color);
        TintRectSoftEdged(dst, plat::TRect(0, 0, rect.Width(), rect.Height()), 60, tint, 0, 0);
      }
    }
  }
  // The finished bar is copied to the target in one step.
  BitBlt(dc, rect.Left, rect.Top, rect.Width(), rect.Height(), bmp->Canvas().Handle(), 0, 0, SRCCOPY);
}

// The index is ignored; both bars are repainted.
void TzScrollWnd::RepaintBar(int) { PaintBars(nullptr); }

// --- Scroll messages ---

void TzScrollWnd::SendScrollMsg(UINT msg, int code, int pos) {
  // The message goes in the high 16 bits and the code in the low: WM_VSCROLL (0x115) with
  // SB_LINEDOWN (1) gives 0x01150001.
  const LPARAM question = static_cast<LPARAM>(static_cast<uint32_t>(code) + (static_cast<uint32_t>(msg) << 16));
  // The position is cut to 16 bits in the high word, as in the system's scroll messages.
  const WPARAM wParam = MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos));
  // A window answering 1 gets the message with the position also in LParam; otherwise the position
  // is only in the high word and LParam is 0.
  if (SendSkinCmdToWnd(Handle, SMC_BEFORESCROLL, question) == 1) {
    SendMessageW(Handle, msg, wParam, pos);
  } else {
    TzScrollBar* bar = msg == WM_HSCROLL ? HorzBar.get() : VertBar.get();
    if (bar) {
      bar->ReadScrollInfo(Handle);
      if (code == SB_THUMBTRACK) {
        SCROLLINFO info{};
        info.cbSize = sizeof(info);
        info.fMask = SIF_POS;
        info.nPos = pos;
        // For thumb tracking the window's own scroll position is set first, without a redraw, so
        // the window reads it during the message.
        SetScrollInfo(Handle, bar->BarType, &info, FALSE);
      }
    }
    SendMessageW(Handle, msg, wParam, 0);
  }
  // The after-scroll notice is sent on both paths.
  SendSkinCmdToWnd(Handle, SMC_AFTERSCROLL, question);
}

// --- The pointer ---

bool TzScrollWnd::HandlePress(plat::TMessage& message) {
  const bool horz = message.WParam == HTHSCROLL;
  // Only presses on the two bar hit codes are handled; others return false so WndProc passes them
  // on.
  if (!horz && message.WParam != HTVSCROLL) return false;
  TScrollTracking& t = ScrollTracking();
  TzScrollBar* bar = horz ? HorzBar.get() : VertBar.get();
  if (!bar) return false;
  // A press takes the hover record for this window.
  t.HoverWnd = Handle;
  t.ScrollMsg = horz ? WM_HSCROLL : WM_VSCROLL;
  t.PressBar = horz ? 0 : 1;
  // Non-client mouse messages carry screen coordinates.
  const POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const plat::TPoint at = ToWindow(screen);
  bar->ReadScrollInfo(Handle);
  t.PressedPart = PartAt(*bar, at);
  message.Result = 0;
  // Arrow and page parts are passed on as the scroll code itself, so these part numbers double as
  // SB_ codes.
  if (t.PressedPart >= sbpFirstArrow && t.PressedPart <= sbpPageAfter) {
    if (IsScrollBarActive(*bar)) {
      t.PressLookPart = t.PressedPart;
      // The pressed look is painted before the message, so it shows while the window scrolls.
      PaintBars(nullptr);
      InScrollMsg = true;
      SendScrollMsg(t.ScrollMsg, t.PressedPart, 0);
      InScrollMsg = false;
      t.PressLookPart = t.PressedPart;
      // The first repeat comes after 300 ms; HandleTimer then switches to 55 ms.
      t.RepeatTimer = SetTimer(Handle, kFirstRepeatTimer, 300, nullptr);
    }
  } else if (t.PressedPart == sbpThumb) {
    // A press on the thumb of an inactive bar is swallowed without capture.
    if (!IsScrollBarActive(*bar)) {
      t.PressedPart = -1;
      return true;
    }
    const TScrollBarTrack track = TrackOf(*bar);
    // The drag keeps the track, the state and where along the bar the press fell; its thumb and
    // click offset are copied into the shared record.
    ActiveDrag().emplace(track, bar->State(), track.Along(at));
    t.ThumbSize = ActiveDrag()->PressedThumb().Size;
    t.ThumbPos = ActiveDrag()->PressedThumb().Start;
    t.TrackRect = track.Rect;
    // Track position and LastTrackPos start at the current position, so a release without a move
    // sends that position.
    bar->ScrollInfo.nTrackPos = bar->ScrollInfo.nPos;
    t.ClickOffset = ActiveDrag()->ClickOffset();
    t.LastTrackPos = bar->ScrollInfo.nPos;
    t.PressLookPart = sbpThumb;
    PaintBars(nullptr);
    // Set after the paint, which PaintBar would otherwise skip.
    ThumbDragging = true;
  } else {
    // A press on no part of the bar goes on as a plain non-client button down, a double click
    // included.
    message.Msg = WM_NCLBUTTONDOWN;
    CallPrev(message);
  }
  // Capture keeps moves and the release coming to this window while the pointer is outside it.
  if (t.PressedPart != -1) SetCapture(Handle);
  message.Result = 0;
  return true;
}

void TzScrollWnd::HandleMouseMove(POINT screen) {
  TScrollTracking& t = ScrollTracking();
  if (ThumbDragging) {
    TrackThumb(screen);
    return;
  }
  TzScrollBar* bar = t.PressBar >= 0 ? BarOf(t.PressBar) : nullptr;
  if (!bar) return;
  const int part = PartAt(*bar, ToWindow(screen));
  // The pressed look stays only while the pointer is over the pressed part, and the repeat timer
  // sends nothing without it.
  t.PressLookPart = part == t.PressedPart ? t.PressedPart : -1;
  PaintBars(nullptr);
}

void TzScrollWnd::TrackThumb(POINT screen) {
  TScrollTracking& t = ScrollTracking();
  TzScrollBar* bar = BarOf(t.PressBar);
  auto& drag = ActiveDrag();
  if (!bar || !drag) return;
  const TScrollBarTrack track = TrackOf(*bar);
  const int along = track.Along(ToWindow(screen));
  const int thumbStart = drag->ThumbStartAt(along);
  // The bar follows the cursor at once, painted with the thumb pressed.
  ThumbDragging = false;
  t.PressLookPart = sbpThumb;
  PaintBars(nullptr, thumbStart);
  ThumbDragging = true;
  // Only when MoveTo reports a change is the new position stored and sent as SB_THUMBTRACK.
  if (drag->MoveTo(along)) {
    t.LastTrackPos = drag->LastPosition();
    bar->ScrollInfo.nTrackPos = t.LastTrackPos;
    InScrollMsg = true;
    SendScrollMsg(t.ScrollMsg, SB_THUMBTRACK, t.LastTrackPos);
    InScrollMsg = false;
  }
}

void TzScrollWnd::HandleHoverTick() {
  TScrollTracking& t = ScrollTracking();
  if (ThumbDragging) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  // The cursor is polled against the bar's screen rectangle; a repaint happens only when the
  // hovered part changes.
  if (t.HoverRect.Contains(plat::TPoint(cursor.x, cursor.y))) {
    TzScrollBar* bar = t.HoverBar >= 0 ? BarOf(t.HoverBar) : nullptr;
    t.HoverPart = bar ? PartAt(*bar, ToWindow(cursor)) : -1;
    if (t.HoverPart != t.LastHoverPart) PaintBars(nullptr);
    t.LastHoverPart = t.HoverPart;
  } else {
    // Leaving the rectangle stops polling, clears the hover state and repaints once to drop the
    // hot look.
    KillTimer(Handle, kHoverTimer);
    t.HoverTimer = 0;
    t.HoverBar = t.LastHoverPart = t.HoverPart = -1;
    PaintBars(nullptr);
  }
}

void TzScrollWnd::HandleTimer(plat::TMessage& message) {
  TScrollTracking& t = ScrollTracking();
  // Timers are handled here only while a repeat or hover timer is recorded; otherwise every timer
  // goes to the previous procedure.
  const bool ours = t.RepeatTimer != 0 || t.HoverTimer != 0;
  if (!ours) {
    CallPrev(message);
  } else {
    switch (message.WParam) {
      case kFirstRepeatTimer:
        KillTimer(Handle, kFirstRepeatTimer);
        // The 300 ms one-shot is replaced by the 55 ms repeat.
        t.RepeatTimer = SetTimer(Handle, kRepeatTimer, 55, nullptr);
        break;
      case kRepeatTimer: {
        POINT cursor{};
        GetCursorPos(&cursor);
        // Re-runs the move logic with the current cursor, so repeating stops while the pointer is
        // off the pressed part.
        HandleMouseMove(cursor);
        if (t.PressLookPart != -1) {
          InScrollMsg = true;
          SendScrollMsg(t.ScrollMsg, t.PressLookPart, 0);
          InScrollMsg = false;
        }
        break;
      }
      case kHoverTimer:
        HandleHoverTick();
        break;
      default:
        CallPrev(message);
        break;
    }
  }
  // After each timer message, not during a scroll message or a drag, the bars are re-read and
  // repainted.
  if (!InScrollMsg && !ThumbDragging) UpdateBarsInfo(this, true);
}

void TzScrollWnd::HandleRelease(plat::TMessage& message) {
  TScrollTracking& t = ScrollTracking();
  auto* list = dynamic_cast<TzComboListWnd*>(this);
  // A combo drop-down list with no owner control and not in simple style keeps the capture.
  const bool listKeepsCapture = list && !(SkinData && SkinData->OwnerControl) && !list->SimpleStyle;
  if (!listKeepsCapture) ReleaseCapture();
  // Only arrow and page presses started a repeat timer.
  if (t.PressedPart >= sbpFirstArrow && t.PressedPart <= sbpPageAfter) KillTimer(Handle, t.RepeatTimer);
  InScrollMsg = true;
  if (ThumbDragging) {
    ThumbDragging = false;
    // A drag ends with SB_THUMBPOSITION before SB_ENDSCROLL, both at the last tracked position.
    SendScrollMsg(t.ScrollMsg, SB_THUMBPOSITION, t.LastTrackPos);
  }
  SendScrollMsg(t.ScrollMsg, SB_ENDSCROLL, t.PressedPart == sbpThumb ? t.LastTrackPos : 0);
  InScrollMsg = false;
  // The drag is dropped only after the final messages.
  ActiveDrag().reset();
  t.PressLookPart = -1;
  // PressLookPart is cleared before the repaint so the bar shows released.
  UpdateBarsInfo(this, true);
  t.PressedPart = t.PressLookPart = t.PressBar = -1;
  t.RepeatTimer = 0;
  t.ScrollMsg = 0;
  // The button up still reaches the previous procedure.
  CallPrev(message);
}

// --- The window procedure ---

bool TzScrollWnd::HandleSkinCommandMessage(plat::TMessage& message) {
  // Skin application, removal and repaint commands act only when they come from this wrapper's own
  // manager.
  const bool ownManager = message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager());
  switch (SkinCmdCode(message.WParam)) {
    case SMC_SKINAPPLIED:
      if (ownManager) SkinData->ResolveIndexes();
      break;
    case SMC_SKINREMOVED:
      if (ownManager) RestoreOwnColors();
      break;
    case SMC_REPAINTSKIN:
      if (ownManager) {
        SkinData->ResolveIndexes();
        SkinData->CacheInvalid = true;
      }
      break;
    case SMC_SETPAINTDEFERRED:
      // Argument 1 defers painting; any other value lifts the deferral.
      SkinData->PaintDeferred = SkinCmdArgument(message.WParam) == 1;
      break;
    case SMC_RESUMEDEFERREDPAINT:
      if (SkinData->PaintDeferred) {
        SkinData->PaintDeferred = false;
        // Cleared and then re-evaluated, so other reasons to defer still hold; the window is
        // redrawn only when painting is really free.
        SkinData->PaintDeferred = SkinData->IsPaintDeferred();
        if (!SkinData->PaintDeferred)
          RedrawWindow(Handle, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
      }
      break;
    // These two are answered here and never passed on.
    case SMC_ISSKINNED:
      message.Result = 1;
      return true;
    case SMC_GETAPPOBJECT:
      message.Result = reinterpret_cast<LRESULT>(plat::detail::CurrentApplication());
      return true;
    case SMC_GETBGCOLOR:
      // An answer from the previous procedure wins; 0 counts as none and brings the skin data's
      // colour.
      if (CallPrev(message) == 0) message.Result = static_cast<LRESULT>(SkinData->GetBgColor(0, Handle));
      return true;
    case SMC_GETBG: {
      CallPrev(message);
      auto* info = reinterpret_cast<TSkinBgInfo*>(message.LParam);
      // The skin data fills in the background only when nobody answered.
      if (info && info->Kind == kBgNoAnswer) SkinData->FillBgInfo(*info, 0, Handle);
      return true;
    }
    default:
      break;
  }
  // The other commands, and those handled above, still reach the previous procedure.
  CallPrev(message);
  return true;
}

void TzScrollWnd::WndProc(plat::TMessage& message) {
  switch (message.Msg) {
    case WM_DESTROY:
    case WM_NCDESTROY: {
      // The saved method and procedure are taken before the teardown and used to forward the
      // destroy message.
      const plat::TWndMethod method = SavedWndMethod;
      const WNDPROC proc = SavedWndProc;
      if (!Detached && (method || proc)) {
        GiveWindowBack(*this);
        RestoreOwnColors();
        HorzBar.reset();
        VertBar.reset();
        Detached = true;
      }
      if (method)
        method(message);
      else if (proc)
        message.Result = CallWindowProcW(proc, Handle, message.Msg, message.WParam, message.LParam);
      return;
    }
    // Swallowed; never reaches the previous procedure.
    case WM_UPDATEUISTATE:
      return;
    default:
      break;
  }
  // A detached wrapper does not pass messages on.
  if (Detached) return;
  // Unskinned, every message passes through; only its own manager's SMC_SKINAPPLIED resolves the
  // indexes.
  if (!SkinData || !SkinData->IsSkinned(false)) {
    if (SkinData && message.Msg == SM_SKINCMD && SkinCmdCode(message.WParam) == SMC_SKINAPPLIED &&
        message.LParam == reinterpret_cast<LPARAM>(SkinData->SkinManager()))
      SkinData->ResolveIndexes();
    CallPrev(message);
    return;
  }
  TScrollTracking& t = ScrollTracking();
  switch (message.Msg) {
    case SM_SKINCMD:
      HandleSkinCommandMessage(message);
      return;
    case WM_NCCALCSIZE:
      NCCalcSize(message);
      return;
    case WM_NCHITTEST: {
      const TScrollBarRects rects = BarRects();
      const bool horzActive = HorzBar && HorzBar->Shown && IsScrollBarActive(*HorzBar);
      const bool vertActive = VertBar && VertBar->Shown && IsScrollBarActive(*VertBar);
      const plat::TPoint at = ToWindow(POINT{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
      // The corner counts as a grip only when HasSizeGrip agrees; it answers HTBOTTOMRIGHT so that
      // dragging it sizes the window.
      const bool grip = rects.Corner.Contains(at) && HasSizeGrip();
      switch (ScrollBarAreaAt(at, rects, horzActive, vertActive, grip)) {
        case TScrollBarArea::HorzBar: message.Result = HTHSCROLL; return;
        case TScrollBarArea::VertBar: message.Result = HTVSCROLL; return;
        case TScrollBarArea::Nowhere: message.Result = HTNOWHERE; return;
        case TScrollBarArea::SizeGrip: message.Result = HTBOTTOMRIGHT; return;
        case TScrollBarArea::Elsewhere: break;
      }
      CallPrev(message);
      return;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
      if (!HandlePress(message)) CallPrev(message);
      return;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
    case WM_NCMBUTTONDOWN:
    case WM_NCMBUTTONUP:
      // Right and middle buttons on the bars are consumed.
      if (message.WParam == HTHSCROLL || message.WParam == HTVSCROLL) {
        message.Result = 0;
        return;
      }
      CallPrev(message);
      return;
    case WM_MOUSEMOVE:
      // Moves are handled only during a press with capture; their client coordinates are turned
      // into screen ones.
      if (t.PressedPart == -1 || GetCapture() != Handle) {
        CallPrev(message);
        return;
      }
      {
        POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        ClientToScreen(Handle, &p);
        HandleMouseMove(p);
      }
      message.Result = 0;
      return;
    case WM_LBUTTONUP:
      // During a thumb drag the release is handled even without capture.
      if (t.PressedPart != -1 && t.PressBar != -1 && (GetCapture() == Handle || ThumbDragging)) {
        HandleRelease(message);
        return;
      }
      CallPrev(message);
      return;
    case WM_TIMER:
      HandleTimer(message);
      return;
    case WM_NCMOUSEMOVE:
      if (message.WParam == HTHSCROLL || message.WParam == HTVSCROLL) {
        t.HoverWnd = Handle;
        const int barIndex = message.WParam == HTHSCROLL ? 0 : 1;
        // Entering another bar resets the hover parts and starts 20 ms polling.
        if (barIndex != t.HoverBar) {
          t.LastHoverPart = t.HoverPart = -1;
          const TScrollBarRects rects = BarRects();
          const plat::TRect local = barIndex == 0 ? rects.Horz : rects.Vert;
          const RECT w = WindowRectOf(Handle);
          // Screen coordinates, since HandleHoverTick compares them with GetCursorPos.
          t.HoverRect = plat::TRect(local.Left + w.left, local.Top + w.top, local.Right + w.left, local.Bottom + w.top);
          t.HoverBar = barIndex;
          t.HoverTimer = SetTimer(Handle, kHoverTimer, 20, nullptr);
          PaintBars(nullptr);
        }
      }
      // Non-client moves still reach the previous procedure.
      CallPrev(message);
      return;
    case WM_NCPAINT:
      if (IsWindowVisible(Handle)) {
        SkinData->PaintDeferred = SkinData->IsPaintDeferred();
        CallPrev(message);
        // The previous procedure paints the frame first; the bars are painted over it.
        if (!SkinData->PaintDeferred && !InScrollMsg) PaintBars(nullptr);
        return;
      }
      CallPrev(message);
      return;
    case WM_STYLECHANGED:
      // Answers the temporary style switch in NCCalcSize.
      if (StyleChangeHeld) {
        message.Result = 0;
        return;
      }
      // An ex-style change moves the vertical bar to the side it names.
      if (message.WParam == static_cast<WPARAM>(GWL_EXSTYLE) && message.LParam)
        VertBarOnLeft = (reinterpret_cast<STYLESTRUCT*>(message.LParam)->styleNew & WS_EX_LEFTSCROLLBAR) != 0;
      CallPrev(message);
      return;
    case WM_SYSCOMMAND:
      // A system command with this low word is dropped.
      if (LOWORD(message.WParam) == 0xF077) return;
      CallPrev(message);
      return;
    case plat::CM_UIACTIVATE:
      CallPrev(message);
      // A stored size is re-applied with a frame change, so NCCalcSize runs again.
      if (WndSize.cx != 0)
        SetWindowPos(Handle, nullptr, 0, 0, WndSize.cx, WndSize.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                         SWP_NOSENDCHANGING);
      return;
    default:
      break;
  }
  CallPrev(message);
  // After a wheel message or a focus change the bars are re-read and repainted.
  if ((message.Msg == WM_MOUSEWHEEL || message.Msg == plat::CM_MOUSEWHEEL) && !InScrollMsg) UpdateBarsInfo(this, true);
  if (message.Msg == plat::CM_FOCUSCHANGED) UpdateBarsInfo(this, true);
}

}  // namespace skin
