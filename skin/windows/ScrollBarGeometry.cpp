#include "skin/windows/ScrollBarGeometry.h"

#include <algorithm>
#include <limits>

namespace skin {

using plat::TPoint;
using plat::TRect;

int64_t ScrollMulDiv(int64_t a, int64_t b, int64_t c) {
  if (c == 0) return -1;
  // 128 bits: scroll ranges span up to 2^32 and pixel offsets are signed.
  const __int128 product = static_cast<__int128>(a) * b;
  const __int128 half = (c < 0 ? -c : c) / 2;
  const bool negative = (product < 0) != (c < 0);
  const __int128 magnitude = (product < 0 ? -product : product) + half;
  const __int128 quotient = magnitude / (c < 0 ? -c : c);
  return static_cast<int64_t>(negative ? -quotient : quotient);
}

namespace {

int ClampToInt(int64_t v) {
  return static_cast<int>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// The number of positions the range holds: Max - Min + 1.
int64_t RangeCount(const TScrollState& s) { return int64_t(s.Max) - s.Min + 1; }

}  // namespace

int ScrollBarThickness(const TScrollBarSizes& sizes, int systemThickness) {
  if (sizes.Thickness >= 0) return sizes.Thickness;
  return ClampToInt(-int64_t(sizes.Thickness) * systemThickness);
}

int ScrollArrowLength(const TScrollBarSizes& sizes, int arrowUnit, int skinArrowSize) {
  if (sizes.ArrowLength >= 0) return sizes.ArrowLength;
  return ClampToInt(-int64_t(sizes.ArrowLength) * std::max(arrowUnit, skinArrowSize));
}

int ArrowMaskStateSize(TScrollBarKind kind, const TRect& maskRect, int imageCount, int maskType) {
  if (kind == TScrollBarKind::Horizontal) return imageCount > 0 ? maskRect.Width() / imageCount : 0;
  return maskType >= 0 ? maskRect.Height() / (maskType + 1) : 0;
}

TScrollBarRoom TakeScrollBarRoom(const TRect& proposedWindow, const TRect& client, const TScrollBarRequest& request) {
  TScrollBarRoom room;
  room.Client = client;
  room.Edges = {client.Left - proposedWindow.Left, client.Top - proposedWindow.Top,
                proposedWindow.Right - client.Right, proposedWindow.Bottom - client.Bottom};
  if (request.HasHorz && room.Client.Height() >= request.HorzThickness) {
    room.Client.Bottom -= request.HorzThickness;
    room.HorzShown = true;
  }
  if (request.HasVert && room.Client.Width() >= request.VertThickness) {
    if (request.VertOnLeft)
      room.Client.Left += request.VertThickness;
    else
      room.Client.Right -= request.VertThickness;
    room.VertShown = true;
  }
  return room;
}

TScrollBarRects PlaceScrollBars(const TRect& window, const TFrameEdges& edges, const TShownBars& bars) {
  const TRect inner{window.Left + edges.Left, window.Top + edges.Top, window.Right - edges.Right,
                    window.Bottom - edges.Bottom};
  const int vert = bars.VertShown ? bars.VertThickness : 0;
  const int horz = bars.HorzShown ? bars.HorzThickness : 0;
  TScrollBarRects rects;
  if (bars.HorzShown) {
    rects.Horz = {inner.Left, inner.Bottom - horz, inner.Right, inner.Bottom};
    if (bars.VertOnLeft)
      rects.Horz.Left += vert;
    else
      rects.Horz.Right -= vert;
  }
  if (bars.VertShown) {
    rects.Vert = bars.VertOnLeft ? TRect{inner.Left, inner.Top, inner.Left + vert, inner.Bottom - horz}
                                 : TRect{inner.Right - vert, inner.Top, inner.Right, inner.Bottom - horz};
  }
  if (bars.HorzShown && bars.VertShown)
    rects.Corner = {rects.Vert.Left, rects.Horz.Top, rects.Vert.Right, rects.Horz.Bottom};
  return rects;
}

bool CornerMeetsParentClient(const TRect& corner, const TFrameEdges& edges, bool vertOnLeft,
                             const TRect& parentClient) {
  const int bottom = corner.Bottom + edges.Bottom;
  if (vertOnLeft) return corner.Left - edges.Left == parentClient.Left && bottom == parentClient.Bottom;
  return corner.Right + edges.Right == parentClient.Right && bottom == parentClient.Bottom;
}

TRect SizeGripRect(const TRect& corner, int width, int height) {
  return {corner.Right - width, corner.Bottom - height, corner.Right, corner.Bottom};
}

TScrollBarArea ScrollBarAreaAt(TPoint point, const TScrollBarRects& rects, bool horzActive, bool vertActive,
                               bool hasSizeGrip) {
  if (rects.Horz.Contains(point)) return horzActive ? TScrollBarArea::HorzBar : TScrollBarArea::Nowhere;
  if (rects.Vert.Contains(point)) return vertActive ? TScrollBarArea::VertBar : TScrollBarArea::Nowhere;
  if (hasSizeGrip && rects.Corner.Contains(point)) return TScrollBarArea::SizeGrip;
  return TScrollBarArea::Elsewhere;
}

int TScrollBarTrack::Start() const { return Kind == TScrollBarKind::Horizontal ? Rect.Left : Rect.Top; }
int TScrollBarTrack::End() const { return Kind == TScrollBarKind::Horizontal ? Rect.Right : Rect.Bottom; }
int TScrollBarTrack::Length() const { return End() - Start(); }
int TScrollBarTrack::Along(TPoint point) const { return Kind == TScrollBarKind::Horizontal ? point.X : point.Y; }

TThumb CalcThumb(const TScrollBarTrack& bar, const TScrollState& state) {
  const int64_t track = bar.TrackLength();
  const int64_t range = RangeCount(state);
  int64_t size = 0;
  if (state.Page == 0)
    size = bar.Arrow;
  else if (range > 0)
    size = std::max<int64_t>(ScrollMulDiv(state.Page, track, range), bar.MinThumb);

  int64_t offset = 0;
  if (range > 0) {
    const int64_t pageOrOne = std::max<int64_t>(state.Page, 1);
    offset = ScrollMulDiv(int64_t(state.Pos) - state.Min, track - size, range - pageOrOne);
    // Lowered to the free room first, then raised to 0: a thumb longer than
    // its track starts at the track's start.
    offset = std::max<int64_t>(std::min(offset, track - size), 0);
  }
  return {ClampToInt(size), ClampToInt(bar.Start() + bar.Arrow + offset)};
}

TScrollBarPart ScrollBarPartAt(const TScrollBarTrack& bar, const TThumb& thumb, TPoint point) {
  const bool horizontal = bar.Kind == TScrollBarKind::Horizontal;
  const int across = horizontal ? point.Y : point.X;
  const int acrossStart = horizontal ? bar.Rect.Top : bar.Rect.Left;
  const int acrossEnd = horizontal ? bar.Rect.Bottom : bar.Rect.Right;
  if (across < acrossStart || across >= acrossEnd) return sbpNone;

  const int along = bar.Along(point);
  const int start = bar.Start();
  const int end = bar.End();
  const int arrowRoom = 2 * bar.Arrow < bar.Length() ? bar.Arrow : bar.Length() / 2;
  if (along >= start && along < start + arrowRoom) return sbpFirstArrow;
  if (along >= end - arrowRoom && along < end) return sbpSecondArrow;
  if (thumb.Size >= bar.TrackLength()) return sbpNone;
  if (along >= thumb.Start && along < thumb.Start + thumb.Size) return sbpThumb;
  if (along >= start + bar.Arrow && along < thumb.Start) return sbpPageBefore;
  if (along >= thumb.Start + thumb.Size && along < end - bar.Arrow) return sbpPageAfter;
  return sbpNone;
}

namespace {

// A span [from, to) along the bar as a rectangle of the bar.
TRect SpanOf(const TScrollBarTrack& bar, int from, int to) {
  if (bar.Kind == TScrollBarKind::Horizontal) return {from, bar.Rect.Top, to, bar.Rect.Bottom};
  return {bar.Rect.Left, from, bar.Rect.Right, to};
}

}  // namespace

std::optional<TScrollBarPaint> LayOutScrollBarPaint(const TScrollBarTrack& bar, int skinArrow,
                                                    const TScrollState& state, bool active, int thumbStart) {
  const int length = bar.Length();
  if (length < 2) return std::nullopt;
  const int start = bar.Start();
  const int end = bar.End();
  TScrollBarPaint paint;
  if (2 * skinArrow >= length) {
    const int middle = start + length / 2;
    paint.Split = true;
    paint.FirstArrow = paint.TrackBefore = SpanOf(bar, start, middle);
    paint.SecondArrow = paint.TrackAfter = SpanOf(bar, middle, end);
    return paint;
  }
  TThumb thumb = CalcThumb(bar, state);
  if (thumbStart != -1) thumb.Start = thumbStart;
  const int centre = thumb.Start + thumb.Size / 2;
  paint.FirstArrow = SpanOf(bar, start, start + skinArrow);
  paint.SecondArrow = SpanOf(bar, end - skinArrow, end);
  paint.TrackBefore = SpanOf(bar, start, centre);
  paint.TrackAfter = SpanOf(bar, centre, end);

  // Whether the thumb fits is judged with the painted arrows and the span
  // Max - Min, not with the thumb's own geometry.
  const int64_t paintTrack = length - 2 * int64_t(skinArrow);
  const int64_t paintSize =
      std::max<int64_t>(bar.MinThumb, ScrollMulDiv(state.Page, paintTrack, int64_t(state.Max) - state.Min));
  const bool fits = paintSize <= paintTrack;
  const bool vertNeedsLength = bar.Kind == TScrollBarKind::Vertical && thumb.Size <= 0;
  if (active && fits && !vertNeedsLength) paint.Thumb = SpanOf(bar, thumb.Start, thumb.Start + thumb.Size);
  return paint;
}

TThumbDrag::TThumbDrag(const TScrollBarTrack& bar, const TScrollState& state, int along)
    : state_(state),
      thumb_(CalcThumb(bar, state)),
      trackStart_(bar.Start() + bar.Arrow),
      trackEnd_(bar.End() - bar.Arrow),
      clickOffset_(along - thumb_.Start),
      lastPosition_(state.Pos) {}

int TThumbDrag::ThumbStartAt(int along) const {
  // Raised to the track's start first, then lowered so the thumb ends
  // inside the track.
  const int64_t start = std::max<int64_t>(int64_t(along) - clickOffset_, trackStart_);
  return ClampToInt(std::min<int64_t>(start, int64_t(trackEnd_) - thumb_.Size));
}

// Both axes map the thumb's free room onto Min + [0, Max - Min - max(Page, 1) + 1],
// the positions CalcThumb spreads over that room, so a thumb at the end of
// its track is at the last position a full page can show and every
// position's thumb maps back to it.
// This differs from the older rule on purpose: that one counted from 0
// instead of Min (a range not starting at 0 jumped when dragged), spread
// Max - Min - Page + 1 positions (one too many with Page 0), and gave the
// vertical bar Max - Min - Page + 2, one past its last position, at the
// end of the track. An empty or inverted range now also starts from Min.
int TThumbDrag::PositionOf(int thumbStart) const {
  const int64_t offset = int64_t(thumbStart) - trackStart_;
  const int64_t span = int64_t(state_.Max) - state_.Min;
  // An empty or inverted range: the position follows the pixel offset.
  if (span < 1) return ClampToInt(state_.Min + offset);
  const int64_t last = std::max<int64_t>(RangeCount(state_) - std::max<int64_t>(state_.Page, 1), 0);
  const int64_t freeRoom = int64_t(trackEnd_) - trackStart_ - thumb_.Size;
  if (freeRoom <= 0) return state_.Min;
  return ClampToInt(state_.Min + ScrollMulDiv(offset, last, freeRoom));
}

bool TThumbDrag::MoveTo(int along) {
  const int position = PositionOf(ThumbStartAt(along));
  if (position == lastPosition_) return false;
  lastPosition_ = position;
  return true;
}

}  // namespace skin
