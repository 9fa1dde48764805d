// Where a form goes while it is dragged by a rubber-band frame and when the
// system moves it near the edges of its monitor's work area, and where the
// windows that cover a form's title and an MDI frame's child buttons go.
// Pure arithmetic: the window side feeds in the form's bounds, the mouse
// points in screen coordinates, the constraints and the work area, then
// draws the frame this computes (R2_NOT on the desktop DC) and moves the
// window.
#pragma once

#include <array>
#include <optional>

#include "platform/gdi/Geometry.h"
#include "skin/windows/CaptionButtonLayout.h"
#include "skin/windows/FormFrameMetrics.h"

namespace skin {

// Sizing hit-test codes with the system's values (HtCaption and
// HtBottomRight come with the caption buttons).
inline constexpr int HtLeft = 10;
inline constexpr int HtRight = 11;
inline constexpr int HtTop = 12;
inline constexpr int HtTopLeft = 13;
inline constexpr int HtTopRight = 14;
inline constexpr int HtBottom = 15;
inline constexpr int HtBottomLeft = 16;

// True for the codes a press starts a sizing drag with (HtLeft ..
// HtBottomRight); any other recorded code moves the form.
bool IsSizingHitCode(int code);

// The edges a sizing drag moves for a hit code. A code that names no edge
// moves the bottom and the right one, as the bottom-right grip does.
struct DragEdges {
  bool left = false;
  bool top = false;
  bool right = false;
  bool bottom = false;
  friend constexpr bool operator==(const DragEdges&, const DragEdges&) = default;
};
DragEdges EdgesForHitCode(int code);

// One rubber-band drag of a form, from the system command that arms it to
// the release that ends it. `form` in the calls below is the form's bounds
// (Left, Top, Left + Width, Top + Height) as they stood when the drag began;
// the form itself does not move until the drag ends.
struct BorderDrag {
  bool active = false;
  bool pending = false;  // armed, but the mouse has not moved yet
  bool moving = true;    // false: sizing
  int hitCode = HtNowhere;
  plat::TPoint start;
  plat::TRect frame;  // moving: only its top-left counts
  int minWidth = 0;
  int minHeight = 0;

  // SC_MOVE / SC_SIZE arrive: the drag is pending. Sizing forgets the code
  // recorded so far; the next hit test records the edge the mouse is on.
  void Arm(bool moveForm);
  // The hit test's result is kept while no code is recorded yet, when it
  // is the caption or a sizing edge.
  void RecordHitCode(int code);

  // The press at `point` begins the drag. `minWidth` / `minHeight` are the
  // form's constraints (0: none); only sizing reads them.
  void Start(plat::TPoint point, const plat::TRect& form, int minWidthConstraint, int minHeightConstraint);

  // The mouse moved to `point`. Returns true when the frame was redrawn,
  // i.e. the drag is active; the old frame is to be erased before.
  bool MouseMove(plat::TPoint point, const plat::TRect& form);

  // The rectangle the rubber band is drawn as, before any MDI shift:
  // moving, the form's size at the frame's top-left; sizing, the frame.
  plat::TRect FrameRect(const plat::TRect& form) const;

  // The button is released: the drag ends. Returns the bounds the form is
  // moved to, or nothing when a sizing drag never got past pending.
  std::optional<plat::TRect> Stop(const plat::TRect& form);
};

// The closed outline of `rect` as five points. Each pixel of it is drawn
// once, so drawing it again with R2_NOT restores what was there.
std::array<plat::TPoint, 5> DragFramePolyline(const plat::TRect& rect);

// The MDI frame a child is dragged inside, as the frame's measures see it.
struct MDIParentFrame {
  int left = 0;
  int top = 0;
  FormFrameState form;
  FrameSystemMetrics sys;
  int menuLines = 0;  // the lines its menu bar wraps to
  bool menuVisible = false;
};

// How far a child's rubber band is shifted onto the screen: past the
// parent's left frame and border, and below its caption, menu lines and
// border.
plat::TPoint MDIDragFrameShift(const MDIParentFrame& parent);

// P := edge - size when P + size lies closer to `edge` than `buffer`.
void SnapCoordinate(int& p, int edge, int buffer, int size);

// Whether a position change is snapped: snapping on, the form not
// maximized, and the new position not the origin.
bool ShouldSnap(bool screenSnap, bool maximized, plat::TPoint newPos);

// The snapped top-left for a form of `formSize` asked to move to `newPos`.
// The right and bottom edges are tried before the left and top ones, so a
// form in reach of both opposite edges ends at the left / top one.
plat::TPoint SnapToWorkArea(plat::TPoint newPos, plat::TSize formSize, const plat::TRect& workArea, int buffer);

// The window that covers a maximized MDI child's buttons in its frame's
// menu line while the menu loop runs: 60 pixels wide and a menu line plus
// 3 high, at the frame's right end just below its caption. `frame` is the
// MDI frame's bounds in screen coordinates.
inline constexpr int kMDIIconsWidth = 60;
plat::TRect MDIIconsScreenRect(const plat::TRect& frame, int captionHeight, int menuMetric);
// The same band in the frame's painted cache, which the window shows.
plat::TRect MDIIconsCacheRect(int frameWidth, int captionHeight, int menuMetric);

// Where the cover over a form's title goes. A plain form: its bounds, cut
// to the band above the client unless the whole form is covered.
plat::TRect CoverRect(const plat::TRect& form, int topNonClientHeight, bool wholeForm);
// An MDI child: the point of its MDI frame's client area the cover starts
// at, past the frame's visible left- and top-aligned controls; the window
// side turns it into screen coordinates and gives the cover the child's
// width and top non-client height.
plat::TPoint MDIChildCoverOrigin(int childLeft, int childTop, int leftAlignedWidths, int topAlignedHeights);

}  // namespace skin
