// Small drawing helpers for authoring skin images: a cell of straight colour
// and coverage per pixel, shapes drawn into it with 4 x 4 supersampling
// (rounded rectangles, lines, strokes, discs, triangles, vertical
// gradients), and the turning of a finished cell into image and mask bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skingen {

struct Rgb {
  uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb Hex(uint32_t rrggbb) {
  return Rgb{static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8), static_cast<uint8_t>(rrggbb)};
}
Rgb Mix(Rgb a, Rgb b, double t);  // t 0 gives a, 1 gives b
inline constexpr Rgb kKey = Hex(0xFF00FF);
inline constexpr Rgb kWhite = Hex(0xFFFFFF);

struct RectF {
  double left, top, right, bottom;
  RectF Inset(double d) const { return {left + d, top + d, right - d, bottom - d}; }
};

struct Point {
  double x, y;
};

// One state image being drawn. Pixels start empty (coverage 0); shapes are
// composited over what is there. Pixels marked outside lie beyond the
// shape's outline: the skin shows the parent there (key colour).
class Cell {
 public:
  Cell(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Composites `colour` with `alpha` (0..1) over pixel (x, y).
  void Blend(int x, int y, Rgb colour, double alpha);
  void MarkOutside(int x, int y) { outside_[Index(x, y)] = true; }
  bool Outside(int x, int y) const { return outside_[Index(x, y)]; }
  Rgb Colour(int x, int y) const;
  double Coverage(int x, int y) const { return a_[Index(x, y)]; }

  // A copy turned: the pixel at (x, y) of the copy comes from `from(x, y)`.
  template <class F>
  Cell Remapped(int width, int height, F from) const {
    Cell out(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        const auto [sx, sy] = from(x, y);
        const size_t s = Index(sx, sy), d = out.Index(x, y);
        out.r_[d] = r_[s], out.g_[d] = g_[s], out.b_[d] = b_[s], out.a_[d] = a_[s];
        out.outside_[d] = outside_[s];
      }
    return out;
  }

 private:
  size_t Index(int x, int y) const { return static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x); }
  int width_, height_;
  std::vector<double> r_, g_, b_, a_;  // straight colour and coverage
  std::vector<bool> outside_;
};

// Coverage of a unit pixel by a shape given as an inside test, 4 x 4 samples.
template <class Inside>
double SampleCoverage(int x, int y, Inside inside) {
  int hits = 0;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) hits += inside(x + (i + 0.5) / 4.0, y + (j + 0.5) / 4.0) ? 1 : 0;
  return hits / 16.0;
}

bool InRoundRect(double px, double py, const RectF& r, double radius);

// Fills the pixels an inside test covers, weighted by how much it covers.
template <class Inside>
void FillWhere(Cell& cell, Rgb colour, double alpha, Inside inside) {
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x) cell.Blend(x, y, colour, alpha * SampleCoverage(x, y, inside));
}

// Marks every pixel an inside test does not touch at all.
template <class Inside>
void MarkOutsideWhere(Cell& cell, Inside inside) {
  for (int y = 0; y < cell.Height(); ++y)
    for (int x = 0; x < cell.Width(); ++x)
      if (SampleCoverage(x, y, inside) == 0) cell.MarkOutside(x, y);
}

// Shapes. Alphas scale the coverage.
void FillRoundRect(Cell& cell, const RectF& r, double radius, Rgb colour, double alpha = 1.0);
// A one-pixel (or `width`) outline just inside `r`.
void StrokeRoundRect(Cell& cell, const RectF& r, double radius, Rgb colour, double alpha = 1.0, double width = 1.0);
// Marks every pixel that `r` with `radius` does not touch at all.
void MarkOutsideRoundRect(Cell& cell, const RectF& r, double radius);
void FillRect(Cell& cell, int left, int top, int right, int bottom, Rgb colour, double alpha = 1.0);
void VerticalGradient(Cell& cell, const RectF& r, double radius, Rgb top, Rgb bottom);
// A stroke through the points, `width` pixels wide with round joins.
void Polyline(Cell& cell, const std::vector<Point>& points, double width, Rgb colour, double alpha = 1.0);
void Disc(Cell& cell, Point centre, double radius, Rgb colour, double alpha = 1.0);
void Ring(Cell& cell, Point centre, double radius, double width, Rgb colour, double alpha = 1.0);
void Triangle(Cell& cell, Point a, Point b, Point c, Rgb colour, double alpha = 1.0);

// Image and mask bytes of one finished cell, as a skin with a mask half
// wants them: the image colour where something is drawn, mask 0 where it
// covers fully and 255 where the background stays.
struct MaskedPixel {
  Rgb image;
  uint8_t mask;
};
enum class EmptyPixels {
  Background,  // undrawn pixels inside the outline keep the background (border masks)
  Key,         // undrawn pixels are key colour (glyphs, whose key pixels are skipped)
};
MaskedPixel Resolve(const Cell& cell, int x, int y, EmptyPixels empty);

// What the skin's painters make of an image pixel over `dst` through its
// mask byte: 0 shows the image, 255 keeps the destination.
Rgb ThroughMask(Rgb dst, Rgb image, uint8_t mask);

}  // namespace skingen
