/*
 * Turns mouse points, form bounds and work-area rectangles into the rectangles a form is dragged,
 * sized or snapped to, without touching any window. A BorderDrag is driven in order: Arm,
 * RecordHitCode from hit tests, Start on the press, MouseMove per motion, then Stop. Its flags and
 * start point carry the state between these calls. Moving adds up each motion into the frame's
 * top-left, while sizing measures every motion from one fixed start against the form's original
 * bounds.
 */
#include "skin/windows/FormDragging.h"

#include <algorithm>
#include <cstdlib>

namespace skin {

// The range test relies on the sizing codes being consecutive, from HtLeft (10) through
// HtBottomRight.
bool IsSizingHitCode(int code) { return code >= HtLeft && code <= HtBottomRight; }

DragEdges EdgesForHitCode(int code) {
  switch (code) {
    case HtTop: return {.top = true};
    case HtLeft: return {.left = true};
    case HtTopLeft: return {.left = true, .top = true};
    case HtTopRight: return {.top = true, .right = true};
    case HtRight: return {.right = true};
    case HtBottom: return {.bottom = true};
    case HtBottomLeft: return {.left = true, .bottom = true};
    // HtBottomRight lands here, and so does every non-sizing code such as HtCaption or HtNowhere.
    default: return {.right = true, .bottom = true};
  }
}

void BorderDrag::Arm(bool moveForm) {
  pending = true;
  moving = moveForm;
  // Clearing the code lets RecordHitCode take the next edge; a move keeps the code already
  // recorded.
  if (!moveForm) hitCode = HtNowhere;
}

void BorderDrag::RecordHitCode(int code) {
  // Only the first qualifying code is kept until Arm(false) clears it again.
  if (hitCode != HtNowhere) return;
  if (code == HtCaption || IsSizingHitCode(code)) hitCode = code;
}

void BorderDrag::Start(plat::TPoint point, const plat::TRect& form, int minWidthConstraint,
                       int minHeightConstraint) {
  active = true;
  frame.Left = form.Left;
  frame.Top = form.Top;
  if (moving) {
    start = point;
    // frame.Right and frame.Bottom are left untouched, because FrameRect rebuilds the size from
    // the form.
    return;
  }
  minWidth = minWidthConstraint;
  minHeight = minHeightConstraint;
  frame.Right = form.Right;
  // Sizing sets no start here; the first MouseMove fixes it.
  frame.Bottom = form.Bottom;
}

bool BorderDrag::MouseMove(plat::TPoint point, const plat::TRect& form) {
  if (moving) {
    pending = false;
    if (!active) return false;
    frame.Left += point.X - start.X;
    frame.Top += point.Y - start.Y;
    // Advancing start makes each call add only the motion since the last one: from (250,160) to
    // (260,170), Left grows by 10.
    start = point;
    return true;
  }
  // The first motion after Arm only records the start point, even before Start, so the frame
  // equals the form until a later motion.
  if (pending) {
    start = point;
    pending = false;
  }
  if (!active) return false;
  const int dx = point.X - start.X;
  const int dy = point.Y - start.Y;
  const DragEdges edges = EdgesForHitCode(hitCode);
  // Each edge follows the mouse from where it stood in the form; the
  // constraints hold it the minimum size away from the opposite edge.
  if (edges.top) frame.Top = std::min(form.Top + dy, frame.Bottom - minHeight);
  // Example: form Left 200, Right 600, min width 150, dx 300 gives min(500, 450) = 450. No code
  // moves left and right together, or top and bottom, so the frame's opposite edge here still
  // equals the form's.
  if (edges.left) frame.Left = std::min(form.Left + dx, frame.Right - minWidth);
  if (edges.bottom) frame.Bottom = std::max(form.Bottom + dy, form.Top + minHeight);
  if (edges.right) frame.Right = std::max(form.Right + dx, form.Left + minWidth);
  return true;
}

plat::TRect BorderDrag::FrameRect(const plat::TRect& form) const {
  if (moving) return plat::Bounds(frame.Left, frame.Top, form.Width(), form.Height());
  return frame;
}

std::optional<plat::TRect> BorderDrag::Stop(const plat::TRect& form) {
  active = false;
  // pending still being set means that no motion came after Arm.
  const bool neverMoved = pending;
  pending = false;
  if (moving) return FrameRect(form);
  // A sizing drag without motion never fixed a start, so the form is left alone. A move without
  // motion returns the form's bounds, because Start copied its top-left.
  if (neverMoved) return std::nullopt;
  return frame;
}

std::array<plat::TPoint, 5> DragFramePolyline(const plat::TRect& rect) {
  return {{{rect.Left, rect.Top},
           {rect.Right, rect.Top},
           {rect.Right, rect.Bottom},
           {rect.Left, rect.Bottom},
           {rect.Left, rect.Top}}};
}

plat::TPoint MDIDragFrameShift(const MDIParentFrame& parent) {
  const int border = parent.form.borderWidth;
  // Each wrapped menu line adds one menu height; a hidden menu adds nothing.
  const int menuLines = parent.menuVisible ? parent.menuLines * MenuHeight(parent.form, parent.sys) : 0;
  return {parent.left + FrameWidth(parent.form, parent.sys) + border + 1,
          parent.top + 2 * FrameHeight(parent.form, parent.sys) + CaptionHeight(parent.form, parent.sys) +
              menuLines + border - 2};
}

void SnapCoordinate(int& p, int edge, int buffer, int size) {
  // The comparison is strict, so a buffer of 0 never snaps, and overshooting the edge counts too.
  // Example: p 1421, size 400, edge 1920 gives |1821 − 1920| = 99 < 100, so p becomes 1520.
  if (std::abs(p + size - edge) < buffer) p = edge - size;
}

bool ShouldSnap(bool screenSnap, bool maximized, plat::TPoint newPos) {
  return screenSnap && !maximized && (newPos.X != 0 || newPos.Y != 0);
}

plat::TPoint SnapToWorkArea(plat::TPoint newPos, plat::TSize formSize, const plat::TRect& workArea, int buffer) {
  int x = newPos.X;
  int y = newPos.Y;
  SnapCoordinate(x, workArea.Right, buffer, formSize.cx);
  SnapCoordinate(y, workArea.Bottom, buffer, formSize.cy);
  // Size 0 compares the form's own left and top edges, and running after the right and bottom
  // tests lets these win.
  SnapCoordinate(x, workArea.Left, buffer, 0);
  SnapCoordinate(y, workArea.Top, buffer, 0);
  return {x, y};
}

plat::TRect MDIIconsScreenRect(const plat::TRect& frame, int captionHeight, int menuMetric) {
  // This is the same 60 × (menuMetric + 3) band as MDIIconsCacheRect, placed at the frame's screen
  // position.
  return plat::Bounds(frame.Right - kMDIIconsWidth, frame.Top + captionHeight, kMDIIconsWidth, menuMetric + 3);
}

plat::TRect MDIIconsCacheRect(int frameWidth, int captionHeight, int menuMetric) {
  return plat::Bounds(frameWidth - kMDIIconsWidth, captionHeight, kMDIIconsWidth, menuMetric + 3);
}

plat::TRect CoverRect(const plat::TRect& form, int topNonClientHeight, bool wholeForm) {
  return plat::Bounds(form.Left, form.Top, form.Width(), wholeForm ? form.Height() : topNonClientHeight);
}

plat::TPoint MDIChildCoverOrigin(int childLeft, int childTop, int leftAlignedWidths, int topAlignedHeights) {
  // A fixed 2 is added on each axis past the aligned controls.
  return {leftAlignedWidths + childLeft + 2, topAlignedHeights + childTop + 2};
}

}  // namespace skin
