/*
 * Implements the cell compositing, shape tests and mask conversion declared in the header. Each
 * shape routine supplies an inside test to FillWhere or MarkOutsideWhere, which sample every pixel
 * 4 x 4 and hand coverage times alpha to Cell::Blend. Resolve then turns a finished pixel's
 * straight colour and coverage into image and mask bytes, and ThroughMask shows how those bytes
 * combine with a destination.
 */
#include "skin/engine/default/SkinArt.h"

#include <algorithm>
#include <cmath>

namespace skingen {

Rgb Mix(Rgb a, Rgb b, double t) {
  auto ch = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return Rgb{ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b)};
}

// Index(0, height) is width * height, the pixel count. This works because width_ is declared, and
// so initialised, before r_. Coverage starts at 0 everywhere and no pixel is marked outside.
Cell::Cell(int width, int height)
    : width_(width), height_(height), r_(Index(0, height)), g_(r_.size()), b_(r_.size()), a_(r_.size()),
      outside_(r_.size(), false) {}

// Straight-colour over: new coverage = alpha + old coverage * (1 - alpha), and each channel is the
// weighted mean. Alpha <= 0 returns early, so out is never 0. Example: red at 0.5 on an empty
// pixel gives red at 0.5; white at 0.5 over it gives coverage 0.75 and green (255*0.5 + 0*0.25) /
// 0.75 = 170.
void Cell::Blend(int x, int y, Rgb colour, double alpha) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || alpha <= 0) return;
  alpha = std::min(alpha, 1.0);
  const size_t i = Index(x, y);
  const double below = a_[i] * (1 - alpha);
  const double out = alpha + below;
  auto over = [&](double dst, uint8_t src) { return (src * alpha + dst * below) / out; };
  r_[i] = over(r_[i], colour.r);
  g_[i] = over(g_[i], colour.g);
  b_[i] = over(b_[i], colour.b);
  a_[i] = out;
}

Rgb Cell::Colour(int x, int y) const {
  const size_t i = Index(x, y);
  auto byte = [](double v) { return static_cast<uint8_t>(std::clamp<long>(std::lround(v), 0, 255)); };
  return Rgb{byte(r_[i]), byte(g_[i]), byte(b_[i])};
}

bool InRoundRect(double px, double py, const RectF& r, double radius) {
  if (px < r.left || px > r.right || py < r.top || py > r.bottom) return false;
  const double cx = std::clamp(px, r.left + radius, r.right - radius);
  const double cy = std::clamp(py, r.top + radius, r.bottom - radius);
  const double dx = px - cx, dy = py - cy;
  return dx * dx + dy * dy <= radius * radius;
}

namespace {

// The projection t is clamped to 0..1, so points beyond an end measure to that end, giving round
// caps and joins. A zero-length segment measures to a.
double SegmentDistance(double px, double py, Point a, Point b) {
  const double vx = b.x - a.x, vy = b.y - a.y;
  const double length2 = vx * vx + vy * vy;
  double t = length2 > 0 ? ((px - a.x) * vx + (py - a.y) * vy) / length2 : 0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = px - (a.x + t * vx), dy = py - (a.y + t * vy);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

void FillRoundRect(Cell& cell, const RectF& r, double radius, Rgb colour, double alpha) {
  FillWhere(cell, colour, alpha, [&](double px, double py) { return InRoundRect(px, py, r, radius); });
}

void StrokeRoundRect(Cell& cell, const RectF& r, double radius, Rgb colour, double alpha, double width) {
  const RectF inner = r.Inset(width);
  const double innerRadius = std::max(0.0, radius - width);
  FillWhere(cell, colour, alpha, [&](double px, double py) {
    return InRoundRect(px, py, r, radius) && !InRoundRect(px, py, inner, innerRadius);
  });
}

void MarkOutsideRoundRect(Cell& cell, const RectF& r, double radius) {
  MarkOutsideWhere(cell, [&](double px, double py) { return InRoundRect(px, py, r, radius); });
}

void FillRect(Cell& cell, int left, int top, int right, int bottom, Rgb colour, double alpha) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) cell.Blend(x, y, colour, alpha);
}

void VerticalGradient(Cell& cell, const RectF& r, double radius, Rgb top, Rgb bottom) {
  for (int y = 0; y < cell.Height(); ++y) {
    const double t = std::clamp((y + 0.5 - r.top) / (r.bottom - r.top), 0.0, 1.0);
    const Rgb colour = Mix(top, bottom, t);
    for (int x = 0; x < cell.Width(); ++x)
      cell.Blend(x, y, colour, SampleCoverage(x, y, [&](double px, double py) { return InRoundRect(px, py, r, radius); }));
  }
}

void Polyline(Cell& cell, const std::vector<Point>& points, double width, Rgb colour, double alpha) {
  FillWhere(cell, colour, alpha, [&](double px, double py) {
    for (size_t i = 1; i < points.size(); ++i)
      if (SegmentDistance(px, py, points[i - 1], points[i]) <= width / 2) return true;
    return false;
  });
}

void Disc(Cell& cell, Point centre, double radius, Rgb colour, double alpha) {
  FillWhere(cell, colour, alpha, [&](double px, double py) {
    return std::hypot(px - centre.x, py - centre.y) <= radius;
  });
}

void Ring(Cell& cell, Point centre, double radius, double width, Rgb colour, double alpha) {
  FillWhere(cell, colour, alpha, [&](double px, double py) {
    const double d = std::hypot(px - centre.x, py - centre.y);
    return d <= radius && d > radius - width;
  });
}

void Triangle(Cell& cell, Point a, Point b, Point c, Rgb colour, double alpha) {
  auto side = [](Point p, Point q, double x, double y) { return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x); };
  FillWhere(cell, colour, alpha, [&](double px, double py) {
    const double s1 = side(a, b, px, py), s2 = side(b, c, px, py), s3 = side(c, a, px, py);
    // All three cross products agreeing in sign accepts either winding, and points on an edge
    // count as inside.
    return (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
  });
}

MaskedPixel Resolve(const Cell& cell, int x, int y, EmptyPixels empty) {
  const double coverage = cell.Coverage(x, y);
  if (coverage <= 0) {
    // White with mask 255 leaves the background exactly as it was.
    if (cell.Outside(x, y) || empty == EmptyPixels::Key) return {kKey, 255};
    return {kWhite, 255};
  }
  // Coverage 1 gives mask 0; coverage 0.5 gives 127.5, rounded to 128.
  const auto mask = static_cast<uint8_t>(std::lround(255 * (1 - coverage)));
  Rgb image = cell.Colour(x, y);
  if (image == kKey) image.g = 1;  // a drawn pixel must never read as transparent
  return {image, mask};
}

// Equals (d * mask + s * (256 - mask)) >> 8, never negative. Mask 0 yields the image exactly; mask
// 255 with white yields floor(255 * (d + 1) / 256) = d for every byte d, which is why Resolve
// pairs 255 with white.
Rgb ThroughMask(Rgb dst, Rgb image, uint8_t mask) {
  auto mix = [mask](uint8_t d, uint8_t s) { return static_cast<uint8_t>(((d - s) * mask + s * 256) >> 8); };
  return Rgb{mix(dst.r, image.r), mix(dst.g, image.g), mix(dst.b, image.b)};
}

}  // namespace skingen
