/*
 * Draws the two hint pictures in code and encodes them as PNG files. Each pixel's coverage by a
 * rounded rectangle, and optionally a triangular pointer, is estimated from 16 sample points.
 * DrawNote blends a vertical face gradient, an outline band and a blurred black shadow into
 * straight-alpha RGBA bytes. EncodePicture then hands those bytes to the PNG encoder, and
 * AllHintPictures pairs each picture with its file name.
 */
#include "skin/controls/HintArt.h"

#include <algorithm>
#include <cmath>

#include "skin/engine/PngTestEncoder.h"

namespace skin::hintart {

namespace {

struct Rgb {
  double R, G, B;
};

// Coverage of pixel (x, y) by a rounded rectangle, 4 x 4 samples a pixel.
double RoundRectCoverage(int x, int y, double left, double top, double right, double bottom, double radius) {
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      // The 4 x 4 sample centres sit at offsets 0.125, 0.375, 0.625 and 0.875 inside the pixel.
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      if (px < left || px > right || py < top || py > bottom) continue;
      // Clamping finds the nearest point of the rectangle shrunk by the radius, so a sample along
      // a straight edge is at distance 0 and only the corners round off; with left 1, top 1 and
      // radius 5, the sample (1.5, 1.5) clamps to (6, 6), lies about 6.4 away and is outside.
      const double cx = std::clamp(px, left + radius, right - radius);
      const double cy = std::clamp(py, top + radius, bottom - radius);
      if ((px - cx) * (px - cx) + (py - cy) * (py - cy) <= radius * radius) ++inside;
    }
  }
  return inside / 16.0;
}

// Coverage of pixel (x, y) by the triangle a, b, c.
double TriangleCoverage(int x, int y, double ax, double ay, double bx, double by, double cx, double cy) {
  auto edge = [](double x0, double y0, double x1, double y1, double px, double py) {
    // The sign of this cross product tells which side of the edge x0,y0 to x1,y1 the sample lies
    // on.
    return (x1 - x0) * (py - y0) - (y1 - y0) * (px - x0);
  };
  int inside = 0;
  for (int sy = 0; sy < 4; ++sy) {
    for (int sx = 0; sx < 4; ++sx) {
      const double px = x + (sx + 0.5) / 4, py = y + (sy + 0.5) / 4;
      const double e0 = edge(ax, ay, bx, by, px, py), e1 = edge(bx, by, cx, cy, px, py),
                   e2 = edge(cx, cy, ax, ay, px, py);
      // Accepting all three signs equal either way makes the test independent of whether a, b, c
      // run clockwise or anticlockwise.
      if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0)) ++inside;
    }
  }
  return inside / 16.0;
}

// One note: body, its outline one pixel inside, a blurred shadow offset by
// `shadow`, and optionally a pointer below the body at the left.
struct NoteShape {
  int Width, Height;
  double Left, Top, Right, Bottom, Radius, Shadow;
  bool Pointer;
  double PointerLeft, PointerRight, PointerTipX, PointerTipY;
};

// Inset shrinks the body and the pointer together for the outline's inner edge, and dx, dy shift
// both for the shadow. The pointer's base lies at Bottom - Radius, inside the body, so there is no
// gap where they meet.
double BodyCoverage(const NoteShape& s, int x, int y, double inset, double dx, double dy) {
  double c = RoundRectCoverage(x, y, s.Left + inset + dx, s.Top + inset + dy, s.Right - inset + dx,
                               s.Bottom - inset + dy, std::max(0.0, s.Radius - inset));
  if (s.Pointer) {
    const double t = TriangleCoverage(x, y, s.PointerLeft + inset + dx, s.Bottom - s.Radius + dy,
                                      s.PointerRight - inset + dx, s.Bottom - s.Radius + dy,
                                      s.PointerTipX + inset * 0.5 + dx, s.PointerTipY - inset * 1.5 + dy);
    // The larger of the two coverages stands in for the union of body and pointer.
    c = std::max(c, t);
  }
  return c;
}

RgbaPicture DrawNote(const NoteShape& s) {
  // The pixel bytes start at zero, rows top to bottom, 4 bytes a pixel.
  RgbaPicture picture{s.Width, s.Height, std::vector<uint8_t>(static_cast<size_t>(s.Width) * s.Height * 4)};
  const Rgb outline{52, 82, 122};
  const Rgb topFace{250, 252, 255};
  const Rgb bottomFace{214, 228, 244};
  for (int y = 0; y < s.Height; ++y) {
    for (int x = 0; x < s.Width; ++x) {
      // The shadow: the body's shape moved and softened by averaging.
      double shadow = 0;
      for (int k = -1; k <= 1; ++k)
        for (int m = -1; m <= 1; ++m) shadow += BodyCoverage(s, x + k, y + m, 0, s.Shadow, s.Shadow);
      // This is a 3 x 3 box average of the body shifted by Shadow, scaled so that a shadow pixel
      // fully under the shape reaches 0.35, about alpha 89.
      shadow = shadow / 9 * 0.35;
      const double outer = BodyCoverage(s, x, y, 0, 0, 0);
      // The face colour shows where the shape shrunk by 1.2 pixels covers the pixel, and the
      // outline colour shows in the band between the two coverages.
      const double inner = BodyCoverage(s, x, y, 1.2, 0, 0);
      // Dividing by at least 1 keeps a flat body from dividing by zero; t runs from 0 at Top to 1
      // at Bottom.
      const double t = std::clamp((y - s.Top) / std::max(1.0, s.Bottom - s.Top), 0.0, 1.0);
      const Rgb face{topFace.R + (bottomFace.R - topFace.R) * t, topFace.G + (bottomFace.G - topFace.G) * t,
                     topFace.B + (bottomFace.B - topFace.B) * t};
      // Face over outline over shadow, all with straight alpha.
      const Rgb body{outline.R + (face.R - outline.R) * inner, outline.G + (face.G - outline.G) * inner,
                     outline.B + (face.B - outline.B) * inner};
      // The body is laid over a black shadow; dividing by alpha restores straight alpha. For
      // example, outer 0.5 and shadow 0.35 give alpha 0.675 and a colour of body times 0.74.
      const double alpha = outer + shadow * (1 - outer);
      Rgb colour{0, 0, 0};
      if (alpha > 0) {
        colour = {body.R * outer / alpha, body.G * outer / alpha, body.B * outer / alpha};
      }
      uint8_t* p = &picture.Rgba[(static_cast<size_t>(y) * s.Width + x) * 4];
      p[0] = static_cast<uint8_t>(std::lround(std::clamp(colour.R, 0.0, 255.0)));
      p[1] = static_cast<uint8_t>(std::lround(std::clamp(colour.G, 0.0, 255.0)));
      p[2] = static_cast<uint8_t>(std::lround(std::clamp(colour.B, 0.0, 255.0)));
      p[3] = static_cast<uint8_t>(std::lround(std::clamp(alpha * 255, 0.0, 255.0)));
      // Pixels that round to alpha 0 get zero colour bytes as well.
      if (p[3] == 0) p[0] = p[1] = p[2] = 0;
    }
  }
  return picture;
}

}  // namespace

RgbaPicture DefaultHintPicture() {
  // The fields in order give a 32 x 32 picture, a body from 1 to 26 with radius 5 and shadow
  // offset 3, and no pointer, leaving the right and bottom 6 pixels to the shadow.
  return DrawNote({32, 32, 1, 1, 26, 26, 5, 3, false, 0, 0, 0, 0});
}

RgbaPicture MainWindowHintPicture() {
  // The body leaves the right and bottom borders to the shadow and the
  // pointer, which stay unscaled in the picture's corners.
  return DrawNote({60, 65, 3, 3, 52, 50, 9, 4, true, 12, 24, 8, 61});
}

std::vector<uint8_t> EncodePicture(const RgbaPicture& picture) {
  // Bit depth 8 and PNG colour type 6 (truecolour with alpha); c picks the channel in R, G, B, A
  // order from the RGBA bytes.
  auto image = pngtest::TestImage::Make(static_cast<uint32_t>(picture.Width), static_cast<uint32_t>(picture.Height),
                                        8, 6, [&](uint32_t x, uint32_t y, int c) {
                                          return picture.Rgba[(static_cast<size_t>(y) * picture.Width + x) * 4 +
                                                              static_cast<size_t>(c)];
                                        });
  return pngtest::EncodePng(image);
}

std::vector<NamedPicture> AllHintPictures() {
  return {{"SKHINT.png", DefaultHintPicture()}, {"LngHint.png", MainWindowHintPicture()}};
}

}  // namespace skin::hintart
