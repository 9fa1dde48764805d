// The wrapper with skinned scroll bars: it takes the bars' room in the
// non-client area itself, paints arrows, track and thumb from the skin,
// follows the mouse (auto-repeat, thumb dragging, hover) and sends the
// window the scroll messages the system bars would send. The window's own
// scroll state stays with the system; the wrapper only mirrors it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "skin/windows/ScrollBarGeometry.h"
#include "skin/windows/zSBUtils.h"

namespace skin {

class TzScrollWnd;

// The timers of the pointer interaction.
inline constexpr UINT_PTR kFirstRepeatTimer = 0xFFFD;  // 300 ms after a press
inline constexpr UINT_PTR kRepeatTimer = 0xFFFE;       // every 55 ms then
inline constexpr UINT_PTR kHoverTimer = 0xFFF2;        // 20 ms hover checks

// One skinned bar of a wrapped window.
class TzScrollBar {
 public:
  static constexpr uint16_t kHasBar = 8;  // BarFlags: the style has this bar

  uint16_t BarFlags = 0;
  bool Shown = false;  // occupies non-client room (set at WM_NCCALCSIZE)
  SCROLLINFO ScrollInfo{};
  int ArrowLength = -1;  // >= 0 pixels; negative: that many arrow units
  int Thickness = -1;    // >= 0 pixels; negative: that many system units
  uint16_t BarType = SB_HORZ;
  int MinThumb = 10;
  TzScrollWnd* Owner = nullptr;

  bool Vertical() const { return BarType == SB_VERT; }
  // Re-reads the window's scroll state (range, page, position, track).
  void ReadScrollInfo(HWND wnd);
  TScrollState State() const;
  TScrollBarSizes Sizes() const { return {ArrowLength, Thickness, MinThumb}; }
};

// The arrow length unit: the system's horizontal arrow width, read once.
int ArrowUnit();

// A bar's thickness (thickness true) or arrow length. useSkin lets a skin
// whose arrow section sets RESERVEDBOOLEAN lengthen unit-counted arrows to
// its mask; thumb, hit test and tracking use the length without skin.
// 0 for no bar or a bar type other than horizontal and vertical.
int GetScrollBarMetric(const TzScrollBar* bar, bool thickness, bool useSkin);

class TzScrollWnd : public TzMainWnd {
 public:
  using TzMainWnd::TzMainWnd;
  ~TzScrollWnd() override;

  std::unique_ptr<TzScrollBar> HorzBar;
  std::unique_ptr<TzScrollBar> VertBar;
  bool ThumbDragging = false;
  bool VertBarOnLeft = false;
  int EdgeLeft = 0, EdgeRight = 0, EdgeTop = 0, EdgeBottom = 0;
  bool StyleChangeHeld = false;

  void WndProc(plat::TMessage& message) override;

  // Re-reads both bars' state and, with repaint and unless a form change
  // animation runs, repaints them. Nothing for a null wrapper or a missing
  // bar.
  static void UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint);
  // Paints both shown bars and the corner square into dc (null: the window
  // DC). thumbPos other than -1 puts the thumbs there. Returns 0.
  LRESULT PaintBars(HDC dc, int thumbPos = -1);
  bool HasSizeGrip() const;
  // The bars and the corner in window coordinates.
  TScrollBarRects BarRects() const;
  // A bar's geometry (arrow without skin) at its window-relative rectangle.
  TScrollBarTrack TrackOf(const TzScrollBar& bar) const;
  // The part of the bar under a point in window coordinates.
  int PartAt(const TzScrollBar& bar, plat::TPoint point) const;
  bool IsScrollBarActive(const TzScrollBar& bar) const;
  // Sends a scroll message the way the system bars do, asking the window
  // first (before and after scrolling).
  void SendScrollMsg(UINT msg, int code, int pos);

 protected:
  void Attach(bool repaint) override;
  LRESULT NCCalcSize(plat::TMessage& message);
  void PaintBar(const TzScrollBar& bar, const plat::TRect& rect, HDC dc, int pressedLook, int thumbPos);
  // Window coordinates of a screen point.
  plat::TPoint ToWindow(POINT screen) const;
  TzScrollBar* BarOf(int barIndex) const { return barIndex == 0 ? HorzBar.get() : VertBar.get(); }
  void RepaintBar(int barIndex);
  bool HandlePress(plat::TMessage& message);
  void HandleTimer(plat::TMessage& message);
  void HandleMouseMove(POINT screen);
  void HandleHoverTick();
  void HandleRelease(plat::TMessage& message);
  void TrackThumb(POINT screen);
  // Whether the message is fully handled by the scroll wrapper.
  bool HandleSkinCommandMessage(plat::TMessage& message);
};

// Creates both bars from the window's style and scroll state, then attaches
// (AttachWnd); with repaint the frame is recomputed.
void AttachScrollWnd(TzScrollWnd* wrapper, HWND wnd, bool repaint);
// Gives a wrapped window its procedure and colours back, frees the bars and
// refreshes a visible window's frame; with freeIt the wrapper is freed.
void DetachScrollWnd(HWND wnd, bool freeIt, bool repaint, std::unique_ptr<TzScrollWnd>& wrapper);
// Keeps an edit wrapper on a skinned control's window: skinned, a detached
// wrapper is replaced by a new one; not skinned, the wrapper is freed.
void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper);
// The same for containers, with a plain scroll wrapper and no section.
void UpdateScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper);
// The bar of a wrapped window: barType SB_HORZ or SB_VERT; null otherwise.
TzScrollBar* GetWndScrollBar(HWND wnd, int barType);
// MinThumb of bar 0, bar 1, or both (which 3); false without a wrapper.
bool SetMinThumbSize(HWND wnd, int which, int size);

// The pointer interaction shared by all scroll wrappers (one at a time).
struct TScrollTracking {
  int PressBar = -1;
  int PressedPart = -1;
  int PressLookPart = -1;
  UINT ScrollMsg = 0;
  UINT_PTR RepeatTimer = 0;
  int LastTrackPos = -1;
  int ThumbSize = 0;
  int ThumbPos = 0;
  plat::TRect TrackRect;  // window coordinates of the pressed window
  int ClickOffset = 0;
  HWND HoverWnd = nullptr;
  int HoverBar = -1;
  plat::TRect HoverRect;  // screen
  int HoverPart = -1;
  int LastHoverPart = -1;
  UINT_PTR HoverTimer = 0;
};
TScrollTracking& ScrollTracking();

}  // namespace skin
