// TBaseLazyTree: auto-scrolling while a rubber band or a drag nears a border
// of the client area, and wheel panning from the middle button. Both move
// the view on timer 4: auto-scroll first waits AutoScrollDelay, then steps
// every AutoScrollInterval; panning steps every 20 ms by the cursor's
// distance from the anchor beyond a dead zone.
#include <windows.h>

#include <algorithm>

#include "platform/win/Application.h"
#include "platform/win/Screen.h"
#include "tree/BaseLazyTree.h"
#include "tree/DragManager_win.h"
#include "tree/PanningWindow_win.h"
#include "tree/TreeRoutines.h"

namespace lazytree {

using S = TLazyTreeState;

namespace {

// Panning does not move the view while the cursor stays this close to the anchor.
constexpr int kPanningDeadZone = 8;
constexpr uint32_t kPanningInterval = 20;

}  // namespace

HWND TBaseLazyTree::PanningWindow() const { return panningWindow_ ? panningWindow_->Handle() : nullptr; }

bool TBaseLazyTree::CanAutoScroll() const {
  const bool panning = IsPanning();
  const bool dropTarget = dragManager_ && dragManager_->IsDropTarget();
  return (panning || Has(TLTAutoOption::toAutoScroll)) && !header_->IsBusy() &&
         (IsMouseSelecting() || dropTarget || HasState(S::tsVCLDragging) || panning);
}

TBaseLazyTree::TScrollDirections TBaseLazyTree::ScrollDirectionsAt(int x, int y) {
  if (!CanAutoScroll()) return 0;
  TScrollDirections result = 0;
  if (IsPanning()) {
    const int dx = x - panningAnchor_.X;
    const int dy = y - panningAnchor_.Y;
    if (dx > kPanningDeadZone) result |= sdRight;
    if (dx < -kPanningDeadZone) result |= sdLeft;
    if (dy > kPanningDeadZone) result |= sdDown;
    if (dy < -kPanningDeadZone) result |= sdUp;
    // The user asked for panning: it moves at once.
    return result;
  }
  const int zone = static_cast<int>(defaultNodeHeight_);
  const int64_t width = ClientWidth();
  const int64_t height = ClientHeight();
  if (x < zone && offsetX_ != 0) result |= sdLeft;
  if (x > width - zone && int64_t{rangeX_} + offsetX_ > width) result |= sdRight;
  if (y < zone && offsetY_ != 0) result |= sdUp;
  if (y > height - zone && int64_t{rangeY_} + offsetY_ > height) result |= sdDown;
  // These apply at once, also over the tree itself: the rest near the border
  // that auto-scroll waits for is timer 4's first period (AutoScrollDelay),
  // which runs while the mouse is held still. Waiting here too would need a
  // second move to start that timer, and then wait twice.
  return result;
}

void TBaseLazyTree::StopAutoScroll() {
  StopTimer(kScrollTimer);
  scrollDirections_ = 0;
  DoStateChange({}, {S::tsScrollPending, S::tsScrolling});
}

void TBaseLazyTree::DoAutoScroll(int x, int y) {
  scrollDirections_ = ScrollDirectionsAt(x, y);
  // Panning runs its own timer.
  if (IsPanning()) return;
  const bool running = HasState(S::tsScrollPending) || HasState(S::tsScrolling);
  if (scrollDirections_ == 0) {
    if (running) StopAutoScroll();
  } else if (!running) {
    DoStateChange({S::tsScrollPending});
    StartTimer(kScrollTimer, autoScrollDelay_);
  }
}

void TBaseLazyTree::DoTimerScroll() {
  // A tick already queued when the scrolling stopped moves nothing.
  if (!IsPanning() && !HasState(S::tsScrollPending) && !HasState(S::tsScrolling)) return;
  if (HasState(S::tsScrollPending)) {
    plat::Application().CancelHint();
    StartTimer(kScrollTimer, autoScrollInterval_);
    DoStateChange({S::tsScrolling}, {S::tsScrollPending});
  }
  if (!HandleAllocated()) return;
  HWND window = Handle();
  POINT cursor;
  GetCursorPos(&cursor);
  RECT client;
  GetClientRect(window, &client);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  const bool inside = PtInRect(&client, cursor) != FALSE;
  POINT p = cursor;
  ::ScreenToClient(window, &p);

  const bool panning = IsPanning();
  int dx = 0;
  int dy = 0;
  if (IsMouseSelecting() || inside || panning) {
    // Outside the client area the step grows with the distance from its edge.
    const int vertical = std::min<int>(scrollBarOptions_->VerticalIncrement(), ClientHeight());
    const int horizontal = scrollBarOptions_->HorizontalIncrement();
    if (scrollDirections_ & sdUp) {
      dy = panning ? panningAnchor_.Y - p.y - kPanningDeadZone
                   : (inside ? vertical : vertical * (client.top - cursor.y));
      if (offsetY_ == 0) scrollDirections_ &= ~sdUp;
    }
    if (scrollDirections_ & sdDown) {
      dy = panning ? panningAnchor_.Y - p.y + kPanningDeadZone
                   : -(inside ? vertical : vertical * (cursor.y - client.bottom + 1));
      if (int64_t{ClientHeight()} - offsetY_ >= int64_t{rangeY_}) scrollDirections_ &= ~sdDown;
    }
    if (scrollDirections_ & sdLeft) {
      dx = panning ? panningAnchor_.X - p.x - kPanningDeadZone
                   : (inside ? horizontal : horizontal * (client.left - cursor.x));
      if (offsetX_ == 0) scrollDirections_ &= ~sdLeft;
    }
    if (scrollDirections_ & sdRight) {
      dx = panning ? panningAnchor_.X - p.x + kPanningDeadZone
                   : -(inside ? horizontal : horizontal * (cursor.x - client.right + 1));
      if (int64_t{ClientWidth()} - offsetX_ >= int64_t{rangeX_}) scrollDirections_ &= ~sdRight;
    }

    if (HasState(S::tsDrawSelecting)) {
      const plat::TRect oldRect = newSelRect_;
      if (dx != 0 || dy != 0) {
        const RECT clip{0, 0, ClientWidth(), ClientHeight()};
        SetOffsets(plat::Point(offsetX_ + dx, offsetY_ + dy), kDefaultScrollUpdateFlags, &clip);
      }
      // The band's end stays under the mouse while the content moves.
      MoveSelectionRectEnd(p.x, p.y);
      UpdateDrawSelection(oldRect);
    } else if (dx != 0 || dy != 0) {
      // (As a drop target the drag-over handling scrolls, once it exists.)
      SetOffsets(plat::Point(offsetX_ + dx, offsetY_ + dy));
    }
  }
  UpdateWindow(window);
  if (scrollDirections_ == 0 && (HasState(S::tsScrolling) || HasState(S::tsScrollPending))) StopAutoScroll();
}

void TBaseLazyTree::StartWheelPanning(plat::TPoint position) {
  const bool canScrollX = int64_t{rangeX_} > ClientWidth();
  const bool canScrollY = int64_t{rangeY_} > ClientHeight();
  // Nothing to pan, or panning already: the middle button is an ordinary one.
  if (IsPanning() || (!canScrollX && !canScrollY)) return;
  HWND window = Handle();
  StopTimer(kScrollTimer);
  DoStateChange({S::tsWheelPanning, S::tsWheelScrolling});
  panningAnchor_ = position;
  POINT screen{position.X, position.Y};
  ::ClientToScreen(window, &screen);
  try {
    panningWindow_.reset(new TPanningWindow(window, screen, PanningImageName(canScrollX, canScrollY)));
  } catch (...) {
    DoStateChange({}, {S::tsWheelPanning, S::tsWheelScrolling});
    throw;
  }
  if (CanFocus()) SetFocus();
  SetCapture(window);
  StartTimer(kScrollTimer, kPanningInterval);
}

void TBaseLazyTree::StopWheelPanning() {
  if (!IsPanning()) return;
  StopTimer(kScrollTimer);
  if (HandleAllocated() && GetCapture() == Handle()) ReleaseCapture();
  DoStateChange({}, {S::tsWheelPanning, S::tsWheelScrolling});
  scrollDirections_ = 0;
  panningWindow_.reset();
  // The tree's own cursor first: a cursor still on screen is not destroyed.
  ::SetCursor(plat::Screen().Cursors(Cursor()));
  panningCursor_.reset();
  panningCursorName_ = nullptr;
}

void TBaseLazyTree::AdjustPanningCursor(int x, int y) {
  const bool canScrollX = int64_t{rangeX_} > ClientWidth();
  const bool canScrollY = int64_t{rangeY_} > ClientHeight();
  const wchar_t* name = PanningCursorName(x - panningAnchor_.X, y - panningAnchor_.Y, canScrollX, canScrollY);
  if (name == panningCursorName_ && panningCursor_) {
    ::SetCursor(panningCursor_.get());
    return;
  }
  plat::UniqueHcursor cursor(
      static_cast<HCURSOR>(LoadImageW(GetModuleHandleW(nullptr), name, IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE)));
  if (!cursor) return;
  ::SetCursor(cursor.get());
  panningCursor_ = std::move(cursor);
  panningCursorName_ = name;
}

}  // namespace lazytree
