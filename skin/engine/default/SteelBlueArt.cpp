/*
 * Draws the steel-blue theme's art and lists it for the skin generator. Each drawing function
 * takes a state index and returns a fresh Cell; most mark the pixels outside their outline first,
 * then paint inner fills, and draw the outline last so it covers them. SteelBlueArts pairs each
 * function with an id, cell size and state count; borders get nine-part margins and Background
 * empty pixels, glyphs get Key empty pixels and no margins. The tab arts for the other three sides
 * are rotations of the top tab.
 */
#include "skin/engine/default/SteelBlueArt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace skingen {

namespace {

using namespace palette;

// A rounded rectangle whose bottom corners are square and whose bottom edge
// may reach below the cell (tabs and title bars are open at the bottom).
bool InTopRounded(double px, double py, const RectF& r, double radius) {
  // Below the corner band this is a plain rectangle test; above it, the rectangle is lengthened by
  // radius before the round test, so its bottom corners fall past r and stay square. r 0..12 with
  // radius 3 tests against bottom 15.
  if (py > r.top + radius) return px >= r.left && px <= r.right && py >= r.top && py <= r.bottom;
  return InRoundRect(px, py, RectF{r.left, r.top, r.right, r.bottom + radius}, radius);
}

// Rows [y0, y1) of the inside of a rounded rectangle.
void FillRoundRows(Cell& cell, const RectF& r, double radius, double y0, double y1, Rgb colour, double alpha) {
  // Rows are chosen by sample y, half-open, so y0 1 and y1 2 select exactly the second pixel row.
  FillWhere(cell, colour, alpha, [&](double px, double py) { return py >= y0 && py < y1 && InRoundRect(px, py, r, radius); });
}

RectF Whole(const Cell& cell) { return RectF{0, 0, static_cast<double>(cell.Width()), static_cast<double>(cell.Height())}; }

// Push buttons: a crisp rounded outline; a light inner edge at rest and
// hovered, a soft inner shadow when pressed.
Cell ButtonFrame(int state) {
  // Outline colours are indexed by state, so state must be 0, 1 or 2.
  Cell cell(12, 12);
  const RectF r = Whole(cell);
  MarkOutsideRoundRect(cell, r, 3);
  const Rgb outline[] = {kBorder, kAccent, kAccentDark};
  if (state == 2) {
    FillRoundRows(cell, r.Inset(1), 2, 1, 2, kText, 0.16);
    FillRoundRows(cell, r.Inset(1), 2, 2, 3, kText, 0.06);
  } else {
    FillRoundRows(cell, r.Inset(1), 2, 1, 2, kWhite, 0.85);
  }
  // Stroked last so the outline covers the ends of the inner rows.
  StrokeRoundRect(cell, r, 3, outline[state]);
  return cell;
}

// Edits, lists and combo boxes: a one-pixel outline that turns steel blue
// with a faint second ring when focused or hovered.
Cell EditFrame(int state) {
  Cell cell(9, 9);
  const RectF r = Whole(cell);
  MarkOutsideRoundRect(cell, r, 2);
  const Rgb outline[] = {Hex(0xA7B4C2), kAccentLight, kAccent};
  // The focus ring is one pixel inside the outline at 0.22 alpha and is drawn before it.
  if (state > 0) StrokeRoundRect(cell, r.Inset(1), 1, kAccent, 0.22);
  StrokeRoundRect(cell, r, 2, outline[state]);
  return cell;
}

std::function<Cell(int)> PlainFrame(int size, double radius, Rgb colour, double highlight = 0) {
  // The state is ignored; size, radius, colour and highlight are captured by value, so the closure
  // outlives this call.
  return [=](int) {
    Cell cell(size, size);
    const RectF r = Whole(cell);
    MarkOutsideRoundRect(cell, r, radius);
    // Radius minus 1 keeps the highlight row concentric with the outline, floored at 0.
    if (highlight > 0) FillRoundRows(cell, r.Inset(1), std::max(0.0, radius - 1), 1, 2, kWhite, highlight);
    StrokeRoundRect(cell, r, radius, colour);
    return cell;
  };
}

Cell TabTop(int state) {
  Cell cell(12, 12);
  const RectF r = Whole(cell);
  MarkOutsideWhere(cell, [&](double px, double py) { return InTopRounded(px, py, r, 3); });
  const Rgb outline[] = {Hex(0xB4C0CC), kAccentLight, kBorder};
  // The inner shape reaches row 14, past the 12-row cell, so cutting it from r leaves outline on
  // the top and sides only.
  const RectF inner{1, 1, 11, 14};
  if (state == 2) {
    // State 2 adds an accent cap in the rows above 3, under the outline.
    FillWhere(cell, kAccent, 1.0, [&](double px, double py) { return py < 3 && InTopRounded(px, py, inner, 2); });
  }
  FillWhere(cell, outline[state], 1.0, [&](double px, double py) {
    return InTopRounded(px, py, r, 3) && !InTopRounded(px, py, inner, 2);
  });
  return cell;
}

Cell MenuSelection(int state) {
  // An untouched cell has nothing marked outside and zero coverage, so Resolve with Background
  // gives white with mask 255.
  Cell cell(12, 12);
  if (state == 0) return cell;  // the mask is drawn only for the selected item
  const RectF r = Whole(cell);
  MarkOutsideRoundRect(cell, r, 3);
  StrokeRoundRect(cell, r, 3, kAccentDark);
  return cell;
}

Cell StatusDivider(int) {
  Cell cell(4, 8);
  // A one-pixel line at column 1 with a light edge at column 2, rows 1 to 6; columns 0 and 3 stay
  // empty.
  FillRect(cell, 1, 1, 2, 7, Hex(0xB9C4CF));
  FillRect(cell, 2, 1, 3, 7, kWhite, 0.9);
  return cell;
}

// Popup menu dividers are two pixels high: a line and its light edge.
Cell MenuSeparator(int) {
  Cell cell(6, 2);
  FillRect(cell, 0, 0, 6, 1, Hex(0xD3DAE2));
  FillRect(cell, 0, 1, 6, 2, kWhite);
  return cell;
}

Cell TopLine(int) {
  Cell cell(6, 6);
  // Row 0 is the line and row 1 its light edge; the 2-pixel top margin in SteelBlueArts keeps both
  // in the top part.
  FillRect(cell, 0, 0, 6, 1, kLine);
  FillRect(cell, 0, 1, 6, 2, kWhite, 0.7);
  return cell;
}

Cell BottomLine(int) {
  Cell cell(6, 6);
  FillRect(cell, 0, 5, 6, 6, kLine);
  return cell;
}

Cell ColumnHeader(int state) {
  Cell cell(8, 8);
  // State 2 darkens the top two rows.
  if (state == 2) FillRect(cell, 0, 0, 8, 2, kText, 0.08);
  // Column separator at x 6 with its light edge at x 7.
  FillRect(cell, 6, 1, 7, 6, Hex(0xC9D2DC));
  FillRect(cell, 7, 1, 8, 6, kWhite, 0.8);
  const Rgb bottom[] = {Hex(0xB4C0CC), kAccentLight, kAccent};
  // The bottom line is 1 row thick in state 0 and 2 rows otherwise.
  FillRect(cell, 0, state == 0 ? 7 : 6, 8, 8, bottom[state]);
  return cell;
}

Cell ScrollThumb(int state) {
  Cell cell(12, 12);
  const RectF r = Whole(cell);
  MarkOutsideRoundRect(cell, r, 3);
  FillRoundRows(cell, r.Inset(1), 2, 1, 2, kWhite, 0.5);
  const Rgb outline[] = {Hex(0xA9B6C4), kAccentLight, kAccent};
  StrokeRoundRect(cell, r, 3, outline[state]);
  return cell;
}

// The window frame: a dark outline with top corners rounded and a band of
// the face colour inside it; inactive and active.
Cell FormFrame(int state) {
  Cell cell(12, 12);
  const RectF r = Whole(cell);
  MarkOutsideWhere(cell, [&](double px, double py) { return InTopRounded(px, py, r, 4); });
  // Face colour fills the 4-pixel band inside the frame, the width of the nine-part margins,
  // before the 1-pixel outline is drawn over it.
  FillWhere(cell, kFace, 1.0, [&](double px, double py) {
    return InTopRounded(px, py, r, 4) && !InTopRounded(px, py, r.Inset(4), 0);
  });
  const Rgb outline = state == 0 ? kTitleInactive : kTitleActiveBottom;
  FillWhere(cell, outline, 1.0, [&](double px, double py) {
    return InTopRounded(px, py, r, 4) && !InTopRounded(px, py, r.Inset(1), 3);
  });
  return cell;
}

// The title bar's outline: top and sides, open at the bottom.
Cell TitleFrame(int state) {
  Cell cell(12, 12);
  const RectF r = Whole(cell);
  const RectF inner{1, 1, 11, 14};
  MarkOutsideWhere(cell, [&](double px, double py) { return InTopRounded(px, py, r, 4); });
  // A faint white sheen in the top rows under the outline, stronger for states other than 0.
  FillWhere(cell, kWhite, state == 0 ? 0.10 : 0.18, [&](double px, double py) {
    return py < 2 && InTopRounded(px, py, inner, 3);
  });
  const Rgb outline = state == 0 ? Hex(0x52687F) : Hex(0x345573);
  FillWhere(cell, outline, 1.0, [&](double px, double py) {
    return InTopRounded(px, py, r, 4) && !InTopRounded(px, py, inner, 3);
  });
  return cell;
}

// Check boxes: unchecked white, checked steel blue with a white mark,
// grayed with a steel-blue square; each normal, hot and pressed.
enum class Check { Unchecked, Checked, Grayed };

Cell CheckBox(int size, Check kind, int state) {
  Cell cell(size, size);
  const RectF r = Whole(cell);
  const double s = size;
  if (kind == Check::Checked) {
    const Rgb fill[] = {kAccent, Hex(0x5B80A2), Hex(0x3A5A77)};
    FillRoundRect(cell, r, 2, fill[state]);
    StrokeRoundRect(cell, r, 2, state == 2 ? kAccentDeep : Hex(0x3E5E7B));
    // The mark scales with size; at 13 its points are (3.12, 6.76), (5.46, 9.1), (10.01, 4.03) and
    // its width is 1.95.
    Polyline(cell, {{s * 0.24, s * 0.52}, {s * 0.42, s * 0.70}, {s * 0.77, s * 0.31}}, s * 0.15, kWhite);
    return cell;
  }
  const Rgb fill[] = {kField, Hex(0xF1F6FB), Hex(0xDDE7F0)};
  const Rgb outline[] = {Hex(0x8D9DAE), kAccent, kAccentDark};
  FillRoundRect(cell, r, 2, fill[state]);
  if (kind == Check::Grayed) {
    // The inset rounds to whole pixels: 13 gives round(3.51) = 4, 11 gives round(2.97) = 3.
    const double inset = std::round(s * 0.27);
    FillRoundRect(cell, r.Inset(inset), 1, state == 0 ? kAccentLight : kAccent);
  }
  StrokeRoundRect(cell, r, 2, outline[state]);
  return cell;
}

Cell Radio(int size, Check kind, int state) {
  Cell cell(size, size);
  // For size 13 the centre is (6.5, 6.5), and the checked dot's radius is 0.42 * 6.5 = 2.73.
  const Point centre{size / 2.0, size / 2.0};
  const double radius = size / 2.0;
  const Rgb fill[] = {kField, Hex(0xF1F6FB), Hex(0xDDE7F0)};
  Disc(cell, centre, radius, fill[state]);
  const Rgb outline[] = {Hex(0x8D9DAE), kAccent, kAccentDark};
  const bool checked = kind == Check::Checked;
  // Checked radios ring in accent for states 0 and 1 instead of the state outline.
  Ring(cell, centre, radius, 1.0, checked ? (state == 2 ? kAccentDark : kAccent) : outline[state]);
  if (checked) Disc(cell, centre, radius * 0.42, state == 2 ? kAccentDark : kAccent);
  if (kind == Check::Grayed) Disc(cell, centre, radius * 0.38, Hex(0x9AA8B6));
  return cell;
}

enum class Direction { Up, Down, Left, Right };

Cell Arrow(Direction direction, int state) {
  const Rgb colour[] = {Hex(0x4F5F70), kAccentDeep, Hex(0x1E3246)};
  // Drawn pointing down, then turned.
  Cell down(9, 9);
  // Flat edge on row 3 from x 1 to 8, tip at (4.5, 6.5).
  Triangle(down, {1, 3}, {8, 3}, {4.5, 6.5}, colour[state]);
  switch (direction) {
    case Direction::Down: return down;
    // Remapped pulls each output pixel from a source pixel: Up flips rows, Right transposes, and
    // Left transposes and flips, putting the tip near column 2.
    case Direction::Up: return down.Remapped(9, 9, [](int x, int y) { return std::pair{x, 8 - y}; });
    case Direction::Right: return down.Remapped(9, 9, [](int x, int y) { return std::pair{y, x}; });
    case Direction::Left: return down.Remapped(9, 9, [](int x, int y) { return std::pair{y, 8 - x}; });
  }
  // Reached only for a value outside the enumerators.
  return down;
}

// Three ridges in the middle of a scroll thumb, across its length.
Cell ThumbRidges(bool vertical, int state) {
  Cell cell(8, 8);
  const Rgb colour[] = {Hex(0x7C8DA0), kAccent, kAccentDark};
  for (int i = 0; i < 3; ++i) {
    // Ridges at offsets 1, 3 and 5, each one pixel thick and six long.
    const int at = 1 + 2 * i;
    if (vertical) {
      FillRect(cell, 1, at, 7, at + 1, colour[state]);
    } else {
      FillRect(cell, at, 1, at + 1, 7, colour[state]);
    }
  }
  return cell;
}

Cell SizeGrip(int) {
  Cell cell(12, 12);
  const std::pair<int, int> dots[] = {{9, 9}, {9, 6}, {6, 9}, {9, 3}, {6, 6}, {3, 9}};
  // Light copies one pixel down and right are drawn first, so the dark 2 x 2 dots cover where they
  // overlap.
  for (auto [x, y] : dots) FillRect(cell, x + 1, y + 1, x + 3, y + 3, kWhite, 0.9);
  for (auto [x, y] : dots) FillRect(cell, x, y, x + 2, y + 2, Hex(0x8D9DAE));
  return cell;
}

enum class Caption { Close, Maximize, Minimize, Restore, Help, None };

// Caption buttons: a face only when hovered or pressed (red for close) and
// a white symbol on the steel-blue title.
Cell CaptionButton(int width, int height, Caption kind, int state) {
  Cell cell(width, height);
  // The face sits one pixel in from every edge; state 0 gets no face.
  const RectF face = RectF{0, 0, static_cast<double>(width), static_cast<double>(height)}.Inset(1);
  if (state > 0) {
    if (kind == Caption::Close) {
      FillRoundRect(cell, face, 3, state == 1 ? kClose : kClosePressed);
    } else {
      FillRoundRect(cell, face, 3, state == 1 ? kWhite : kText, state == 1 ? 0.22 : 0.25);
    }
  }
  // Half size is round(0.22 * shorter side): 25 x 18 gives round(3.96) = 4 about (12, 9); 19 x 15
  // gives round(3.3) = 3 about (9, 7).
  const double cx = std::floor(width / 2.0), cy = std::floor(height / 2.0);
  const double h = std::round(std::min(width, height) * 0.22);  // half the symbol's size
  const double line = height >= 17 ? 1.5 : 1.25;
  switch (kind) {
    case Caption::Close:
      Polyline(cell, {{cx - h, cy - h}, {cx + h, cy + h}}, line, kWhite);
      Polyline(cell, {{cx - h, cy + h}, {cx + h, cy - h}}, line, kWhite);
      break;
    case Caption::Maximize:
      // A square of side 2h + 1, plus a second top row for a thick title edge.
      StrokeRoundRect(cell, RectF{cx - h, cy - h, cx + h + 1, cy + h + 1}, 0, kWhite);
      FillRect(cell, static_cast<int>(cx - h), static_cast<int>(cy - h) + 1, static_cast<int>(cx + h + 1),
               static_cast<int>(cy - h) + 2, kWhite);
      break;
    case Caption::Minimize:
      // Two rows along the bottom of the symbol square.
      FillRect(cell, static_cast<int>(cx - h), static_cast<int>(cy + h) - 1, static_cast<int>(cx + h + 1),
               static_cast<int>(cy + h) + 1, kWhite);
      break;
    case Caption::Restore: {
      // The offset between the two windows, at least 2: h 4 gives lround(2.4) = 2.
      const int d = std::max(2, static_cast<int>(std::lround(h * 0.6)));
      const int left = static_cast<int>(cx - h), top = static_cast<int>(cy - h), right = static_cast<int>(cx + h),
                bottom = static_cast<int>(cy + h);
      // The window behind: its top and right edges only.
      FillRect(cell, left + d, top, right + 1, top + 1, kWhite);
      FillRect(cell, right, top, right + 1, bottom - d + 1, kWhite);
      FillRect(cell, left + d, top, left + d + 1, top + d, kWhite);
      // The window in front, with its thicker title edge.
      StrokeRoundRect(cell, RectF{static_cast<double>(left), static_cast<double>(top + d), static_cast<double>(right - d + 1),
                                  static_cast<double>(bottom + 1)},
                      0, kWhite);
      FillRect(cell, left, top + d + 1, right - d + 1, top + d + 2, kWhite);
      break;
    }
    case Caption::Help: {
      std::vector<Point> hook;
      // Thirteen points with angles from pi down to -0.2 pi, on an arc of half-width 0.75h and
      // half-height 0.6h centred 0.45h above the centre; then a tail down to 0.35h below the
      // centre, and a dot below that.
      for (int i = 0; i <= 12; ++i) {
        const double a = std::numbers::pi * (1.0 - i / 10.0);
        hook.push_back({cx + 0.5 + h * 0.75 * std::cos(a), cy - h * 0.45 - h * 0.6 * std::sin(a)});
      }
      hook.push_back({cx + 0.5, cy + h * 0.35});
      Polyline(cell, hook, line, kWhite);
      Disc(cell, {cx + 0.5, cy + h + 0.2}, line * 0.7, kWhite);
      break;
    }
    case Caption::None:
      break;
  }
  return cell;
}

Art Border(std::string id, int w, int h, int states, int wl, int wt, int wr, int wb, std::function<Cell(int)> draw) {
  // Nine-part borders keep the background in undrawn pixels inside the outline and carry the given
  // margins.
  return Art{std::move(id), w, h, states, EmptyPixels::Background, wl, wt, wr, wb, std::move(draw)};
}

Art Glyph(std::string id, int w, int h, int states, std::function<Cell(int)> draw) {
  // Glyphs turn undrawn pixels to key colour and have no margins.
  return Art{std::move(id), w, h, states, EmptyPixels::Key, 0, 0, 0, 0, std::move(draw)};
}

Cell Turned(const Cell& top, int turn) {
  // n comes from the width but is used on both axes, so the cell must be square, as the 12 x 12
  // tab is. Turn 1 transposes (rounded side on the left), 2 flips rows (bottom), 3 transposes and
  // flips (right).
  const int n = top.Width() - 1;
  switch (turn) {
    case 1: return top.Remapped(top.Width(), top.Height(), [](int x, int y) { return std::pair{y, x}; });
    case 2: return top.Remapped(top.Width(), top.Height(), [n](int x, int y) { return std::pair{x, n - y}; });
    case 3: return top.Remapped(top.Width(), top.Height(), [n](int x, int y) { return std::pair{y, n - x}; });
    default: return top;
  }
}

}  // namespace

std::vector<Art> SteelBlueArts() {
  // Ids are what Painter and the sections look art up by; the four numbers after the state count
  // are the margins wl, wt, wr, wb.
  std::vector<Art> arts = {
      Border("button", 12, 12, 3, 4, 4, 4, 4, ButtonFrame),
      Border("edit", 9, 9, 3, 3, 3, 3, 3, EditFrame),
      Border("thumb", 12, 12, 3, 4, 4, 4, 4, ScrollThumb),
      Border("tabtop", 12, 12, 3, 4, 4, 4, 4, TabTop),
      Border("tableft", 12, 12, 3, 4, 4, 4, 4, [](int s) { return Turned(TabTop(s), 1); }),
      Border("tabbottom", 12, 12, 3, 4, 4, 4, 4, [](int s) { return Turned(TabTop(s), 2); }),
      Border("tabright", 12, 12, 3, 4, 4, 4, 4, [](int s) { return Turned(TabTop(s), 3); }),
      Border("header", 8, 8, 3, 1, 1, 2, 2, ColumnHeader),
      Border("menusel", 12, 12, 2, 4, 4, 4, 4, MenuSelection),
      Border("form", 12, 12, 2, 4, 4, 4, 4, FormFrame),
      Border("title", 12, 12, 2, 4, 4, 4, 4, TitleFrame),
      Border("group", 12, 12, 1, 4, 4, 4, 4, PlainFrame(12, 4, Hex(0xC3CCD6))),
      Border("hint", 12, 12, 1, 4, 4, 4, 4, PlainFrame(12, 3, Hex(0x8FA3B7))),
      Border("page", 9, 9, 1, 3, 3, 3, 3, PlainFrame(9, 0, kBorder)),
      Border("menuframe", 9, 9, 1, 3, 3, 3, 3, PlainFrame(9, 0, Hex(0x8FA3B7))),
      Border("lowframe", 9, 9, 1, 3, 3, 3, 3, PlainFrame(9, 0, Hex(0xB4C0CC))),
      Border("progress", 9, 9, 1, 3, 3, 3, 3, PlainFrame(9, 2, Hex(0x3E5B76), 0.25)),
      Border("divider", 4, 8, 1, 2, 1, 2, 1, StatusDivider),
      Border("menusep", 6, 2, 1, 1, 1, 1, 1, MenuSeparator),
      Border("topline", 6, 6, 1, 1, 2, 1, 1, TopLine),
      Border("bottomline", 6, 6, 1, 1, 1, 1, 2, BottomLine),
  };
  // Names join prefix and suffix, e.g. BOX and CHECKED give BOXCHECKED; each kind yields a
  // 13-pixel box, a 13-pixel radio and an 11-pixel small box.
  const std::pair<const char*, Check> checks[] = {
      {"CHECKED", Check::Checked}, {"UNCHECKED", Check::Unchecked}, {"GRAYED", Check::Grayed}};
  for (auto [name, kind] : checks) {
    // The kind is captured by value, so each closure keeps its own.
    arts.push_back(Glyph(std::string("BOX") + name, 13, 13, 3, [k = kind](int s) { return CheckBox(13, k, s); }));
    arts.push_back(Glyph(std::string("RADIO") + name, 13, 13, 3, [k = kind](int s) { return Radio(13, k, s); }));
    arts.push_back(Glyph(std::string("SMALL") + name, 11, 11, 3, [k = kind](int s) { return CheckBox(11, k, s); }));
  }
  const std::pair<const char*, Direction> arrows[] = {
      {"arrowup", Direction::Up}, {"arrowdown", Direction::Down}, {"arrowleft", Direction::Left}, {"arrowright", Direction::Right}};
  for (auto [id, direction] : arrows)
    arts.push_back(Glyph(id, 9, 9, 3, [d = direction](int s) { return Arrow(d, s); }));
  arts.push_back(Glyph("ridgesh", 8, 8, 3, [](int s) { return ThumbRidges(false, s); }));
  arts.push_back(Glyph("ridgesv", 8, 8, 3, [](int s) { return ThumbRidges(true, s); }));
  arts.push_back(Glyph("GRIPIMAGE", 12, 12, 1, SizeGrip));

  const std::pair<const char*, Caption> captions[] = {{"CLOSE", Caption::Close}, {"MAX", Caption::Maximize},
                                                      {"MIN", Caption::Minimize}, {"NORM", Caption::Restore},
                                                      {"HELP", Caption::Help}};
  for (auto [name, kind] : captions) {
    // Big caption icons are 25 x 18, small ones 19 x 15.
    arts.push_back(Glyph(std::string("BICON") + name, 25, 18, 3, [k = kind](int s) { return CaptionButton(25, 18, k, s); }));
    arts.push_back(Glyph(std::string("SICON") + name, 19, 15, 3, [k = kind](int s) { return CaptionButton(19, 15, k, s); }));
  }
  // A caption face with no symbol.
  arts.push_back(Glyph("TITLEBUTTON", 21, 18, 3, [](int s) { return CaptionButton(21, 18, Caption::None, s); }));
  return arts;
}

}  // namespace skingen
