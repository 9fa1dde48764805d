// Where the skinned scroll bars of a wrapped window lie and how they answer
// the mouse: the room they take from the client area, the bars and the
// corner square between them, arrows, track and thumb, the part under a
// point, and a dragged thumb turned back into a scroll position.
// Plain integer work on rectangles; the window side reads the scroll state,
// the system metrics and the skin's masks and hands in their values.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/gdi/Geometry.h"

namespace skin {

enum class TScrollBarKind : uint8_t { Horizontal = 0, Vertical = 1 };

// The parts of a bar. Each equals the scroll code sent for it.
enum TScrollBarPart : int {
  sbpNone = -1,
  sbpFirstArrow = 0,   // left or up: line up
  sbpSecondArrow = 1,  // right or down: line down
  sbpPageBefore = 2,   // track before the thumb: page up
  sbpPageAfter = 3,    // track after the thumb: page down
  sbpThumb = 5,        // thumb: thumb track
};

// The window's scroll state as the bar mirrors it.
struct TScrollState {
  int32_t Min = 0;
  int32_t Max = 0;
  uint32_t Page = 0;
  int32_t Pos = 0;
};

// A bar's own size settings. A value >= 0 is in pixels; a negative one
// counts units: of the system's bar thickness for Thickness, of the arrow
// unit for ArrowLength.
struct TScrollBarSizes {
  int ArrowLength = -1;
  int Thickness = -1;
  int MinThumb = 10;
};

// The bar's thickness; `systemThickness` is the system's height of a
// horizontal bar or width of a vertical one.
int ScrollBarThickness(const TScrollBarSizes& sizes, int systemThickness);

// The length of an arrow button. `skinArrowSize` lengthens unit-counted
// arrows to the state size of the skin's arrow mask when the skin asks for
// that when painting; the geometry of thumb, hit test and dragging passes 0.
int ScrollArrowLength(const TScrollBarSizes& sizes, int arrowUnit, int skinArrowSize = 0);

// The size of one state image of an arrow button's border mask along the
// bar: the mask's width per image for a horizontal bar, its height per
// image row for a vertical one; 0 for a mask without images.
int ArrowMaskStateSize(TScrollBarKind kind, const plat::TRect& maskRect, int imageCount, int maskType);

struct TFrameEdges {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  friend constexpr bool operator==(const TFrameEdges&, const TFrameEdges&) = default;
};

// What the window offers its bars when its non-client size is computed.
struct TScrollBarRequest {
  bool HasHorz = false;  // the style has a horizontal bar
  bool HasVert = false;  // the style has a vertical bar
  bool VertOnLeft = false;
  int HorzThickness = 0;
  int VertThickness = 0;
};

struct TScrollBarRoom {
  plat::TRect Client;  // the client rectangle left after the bars
  TFrameEdges Edges;   // the window's own frame on each side
  bool HorzShown = false;
  bool VertShown = false;
};

// The bars' room: `proposedWindow` is the window rectangle offered, `client`
// the client rectangle the window's own frame leaves of it. A bar is shown
// when its style bit is set and the client is at least as thick as the bar
// across; it comes off the client bottom, the vertical one off the right
// (left with VertOnLeft).
TScrollBarRoom TakeScrollBarRoom(const plat::TRect& proposedWindow, const plat::TRect& client,
                                 const TScrollBarRequest& request);

// Which bars occupy room, how thick they are and where the vertical one is.
struct TShownBars {
  bool HorzShown = false;
  bool VertShown = false;
  bool VertOnLeft = false;
  int HorzThickness = 0;
  int VertThickness = 0;
};

// The bars and the corner square between them, in the coordinates of
// `window`. A bar not shown, and the corner unless both are, is empty.
struct TScrollBarRects {
  plat::TRect Horz;
  plat::TRect Vert;
  plat::TRect Corner;
};

TScrollBarRects PlaceScrollBars(const plat::TRect& window, const TFrameEdges& edges, const TShownBars& bars);

// True when the corner square, extended by the frame edges, meets the
// bottom-right (bottom-left with the vertical bar on the left) corner of
// the parent's client area: the square then carries a size grip. Whether
// the parent is a top-level window is for the caller to know.
bool CornerMeetsParentClient(const plat::TRect& corner, const TFrameEdges& edges, bool vertOnLeft,
                             const plat::TRect& parentClient);

// Where a grip image of width x height goes: the corner's bottom right.
plat::TRect SizeGripRect(const plat::TRect& corner, int width, int height);

// The answer of the non-client hit test for the bars.
enum class TScrollBarArea : uint8_t {
  Elsewhere,  // not on the bars: the window's own procedure answers
  Nowhere,    // on a bar that is not active
  HorzBar,
  VertBar,
  SizeGrip,   // the corner square with a size grip
};

TScrollBarArea ScrollBarAreaAt(plat::TPoint point, const TScrollBarRects& rects, bool horzActive, bool vertActive,
                               bool hasSizeGrip);

// One bar: its rectangle, its direction and the arrow length and minimum
// thumb its geometry uses.
struct TScrollBarTrack {
  plat::TRect Rect;
  TScrollBarKind Kind = TScrollBarKind::Horizontal;
  int Arrow = 0;
  int MinThumb = 10;

  int Start() const;   // left or top
  int End() const;     // right or bottom (exclusive)
  int Length() const;  // End - Start
  // The room between the arrows, where the thumb moves.
  int TrackLength() const { return Length() - 2 * Arrow; }
  // A point's coordinate along the bar.
  int Along(plat::TPoint point) const;
};

struct TThumb {
  int Size = 0;
  int Start = 0;  // along the bar, in the bar's coordinates
  friend constexpr bool operator==(const TThumb&, const TThumb&) = default;
};

// The thumb's length and start from the scroll state.
TThumb CalcThumb(const TScrollBarTrack& bar, const TScrollState& state);

// The part of the bar under `point`, with the thumb where CalcThumb (or a
// drag) put it.
TScrollBarPart ScrollBarPartAt(const TScrollBarTrack& bar, const TThumb& thumb, plat::TPoint point);

// What a bar paints, in the bar's coordinates. When the bar has room for
// both arrows, the track halves meet at the thumb's centre and run from
// each end of the bar (the arrows cover their ends); otherwise the bar is
// two halves, each an arrow over a track section, with no thumb.
struct TScrollBarPaint {
  bool Split = false;
  plat::TRect FirstArrow;
  plat::TRect SecondArrow;
  plat::TRect TrackBefore;
  plat::TRect TrackAfter;
  std::optional<plat::TRect> Thumb;
};

// `bar` holds the geometry arrow length; `skinArrow` is the (possibly
// longer) arrow painted. `thumbStart` other than -1 puts the thumb there
// (a thumb being dragged). Nothing is painted on a bar shorter than 2.
std::optional<TScrollBarPaint> LayOutScrollBarPaint(const TScrollBarTrack& bar, int skinArrow,
                                                    const TScrollState& state, bool active, int thumbStart = -1);

// A thumb pressed and dragged along its bar.
class TThumbDrag {
 public:
  // The thumb of `state` pressed at `along` (a coordinate along the bar).
  TThumbDrag(const TScrollBarTrack& bar, const TScrollState& state, int along);

  // Where the thumb starts with the cursor at `along`: the pressed point
  // of the thumb follows the cursor, inside the track.
  int ThumbStartAt(int along) const;
  // The scroll position of a thumb starting at `thumbStart`.
  int PositionOf(int thumbStart) const;
  // Moves the thumb; true when its position differs from the last one,
  // which then becomes the last.
  bool MoveTo(int along);

  const TThumb& PressedThumb() const { return thumb_; }
  int ClickOffset() const { return clickOffset_; }
  int LastPosition() const { return lastPosition_; }

 private:
  TScrollState state_;
  TThumb thumb_;
  int trackStart_ = 0;
  int trackEnd_ = 0;
  int clickOffset_ = 0;
  int lastPosition_ = 0;
};

// The portable part of the platform's MulDiv: a * b / c rounded to the
// nearest, halves away from zero; -1 when c is 0.
int64_t ScrollMulDiv(int64_t a, int64_t b, int64_t c);

}  // namespace skin
