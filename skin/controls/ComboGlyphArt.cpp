/*
 * Draws the five built-in edit-button pictures into strips of three state cells and encodes each
 * strip as PNG. PainterOf maps a resource name to its drawing function and throws
 * std::invalid_argument for any other name. ComboGlyphPixels runs that painter once per state,
 * each time on a fresh cell with that state's palette and a shift of one pixel for the pressed
 * state. It then copies each cell's colour and coverage into one straight RGBA buffer, placing
 * cell n at x = 16n. ComboGlyphPng wraps that buffer in an 8-bit RGBA image and encodes it.
 */
#include "skin/controls/ComboGlyphArt.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>

#include "skin/engine/PngTestEncoder.h"
#include "skin/engine/default/SkinArt.h"

namespace skingen {
namespace {

// The colours of one state: the picture's ink, its fill and its highlight.
struct Palette {
  // ink draws outlines and marks, fill colours bodies, and light is used for the brightest
  // surfaces.
  Rgb ink, fill, light;
};

// The entries are indexed by state 0 to 2, in the same order as the cells in the strip.
const Palette kStates[kComboGlyphCells] = {
    {Hex(0x3C4E63), Hex(0xC9D6E4), Hex(0xF4F7FA)},  // normal
    {Hex(0x1F4F86), Hex(0xA9C8EA), Hex(0xFFFFFF)},  // hot
    {Hex(0x16304F), Hex(0x8FAFD3), Hex(0xDCE7F3)},  // pressed
};

using Painter = std::function<void(Cell&, const Palette&, double)>;

// A folder with a sheet in it: choosing a file.
void DrawFile(Cell& c, const Palette& p, double d) {
  // The folder's back is drawn first, then the sheet over it, then the folder's front over the
  // sheet's lower part, so the sheet appears to stand inside the folder. The d shift moves every
  // coordinate alike.
  FillRoundRect(c, {1.5 + d, 3.5 + d, 7.5 + d, 6.5 + d}, 1, p.fill);
  StrokeRoundRect(c, {1.5 + d, 3.5 + d, 7.5 + d, 6.5 + d}, 1, p.ink);
  // FillRect takes integers. With d equal to 0 or 1 the casts are exact.
  FillRect(c, static_cast<int>(4 + d), static_cast<int>(2 + d), static_cast<int>(12 + d), static_cast<int>(10 + d),
           p.light);
  StrokeRoundRect(c, {4 + d, 2 + d, 12 + d, 10 + d}, 0, p.ink, 0.8);
  FillRoundRect(c, {1.5 + d, 5.5 + d, 14.5 + d, 13.5 + d}, 1, p.fill);
  StrokeRoundRect(c, {1.5 + d, 5.5 + d, 14.5 + d, 13.5 + d}, 1, p.ink);
}

// A downward arrow under a bar: choosing from a list.
void DrawDown(Cell& c, const Palette& p, double d) {
  // The arrow's apex is at x 8, centred between 3.5 and 12.5. The bar under it is one pixel tall,
  // from y 12 to 13.
  Triangle(c, {3.5 + d, 5.5 + d}, {12.5 + d, 5.5 + d}, {8 + d, 10.5 + d}, p.ink);
  FillRect(c, static_cast<int>(4 + d), static_cast<int>(12 + d), static_cast<int>(12 + d), static_cast<int>(13 + d),
           p.ink);
}

// A calendar page: choosing a date.
void DrawDate(Cell& c, const Palette& p, double d) {
  FillRoundRect(c, {1.5 + d, 2.5 + d, 14.5 + d, 14.5 + d}, 1, p.light);
  FillRect(c, static_cast<int>(2 + d), static_cast<int>(3 + d), static_cast<int>(14 + d), static_cast<int>(6 + d),
           p.fill);
  StrokeRoundRect(c, {1.5 + d, 2.5 + d, 14.5 + d, 14.5 + d}, 1, p.ink);
  // The date grid is 3 x 3 squares, 2 wide and stepping 3 in x. Row offsets of 2.3 are truncated,
  // so rows start at y 7, 9 (from 9.3) and 11 (from 11.6).
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      FillRect(c, static_cast<int>(4 + col * 3 + d), static_cast<int>(7 + row * 2.3 + d),
               static_cast<int>(6 + col * 3 + d), static_cast<int>(8 + row * 2.3 + d), p.ink);
}

// Three dots: the general "more" button.
void DrawEllipsis(Cell& c, const Palette& p, double d) {
  // The dots are centred at x 4, 8 and 12 on y 10, each with radius 1.4.
  for (int i = 0; i < 3; ++i) Disc(c, {4 + i * 4 + d, 10 + d}, 1.4, p.ink);
}

// A calculator: entering a number.
void DrawCalculator(Cell& c, const Palette& p, double d) {
  FillRoundRect(c, {2.5 + d, 1.5 + d, 13.5 + d, 14.5 + d}, 1.5, p.fill);
  StrokeRoundRect(c, {2.5 + d, 1.5 + d, 13.5 + d, 14.5 + d}, 1.5, p.ink);
  FillRect(c, static_cast<int>(4 + d), static_cast<int>(3 + d), static_cast<int>(12 + d), static_cast<int>(6 + d),
           p.light);
  // The keys step 2.5 rows apart. Truncation puts their tops at y 7, 9 (from 9.5) and 12.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      FillRect(c, static_cast<int>(4 + col * 3 + d), static_cast<int>(7 + row * 2.5 + d),
               static_cast<int>(6 + col * 3 + d), static_cast<int>(9 + row * 2.5 + d), p.ink);
}

// A linear search over five entries. The table is built once, on first use.
const Painter& PainterOf(const std::string& name) {
  static const std::vector<std::pair<std::string, Painter>> painters = {
      {"SF", DrawFile}, {"SR", DrawDown}, {"SD", DrawDate}, {"SE", DrawEllipsis}, {"SC", DrawCalculator}};
  for (const auto& [n, painter] : painters)
    if (n == name) return painter;
  // Unknown names fail loudly instead of producing an empty strip.
  throw std::invalid_argument("no built-in glyph " + name);
}

}  // namespace

const std::vector<std::string>& ComboGlyphNames() {
  // The same five names, in the same order, as the painter table in PainterOf.
  static const std::vector<std::string> names = {"SF", "SR", "SD", "SE", "SC"};
  return names;
}

std::vector<uint8_t> ComboGlyphPixels(const std::string& name) {
  const Painter& painter = PainterOf(name);
  // 16 x 3 gives a strip width of 48.
  const int width = kComboGlyphCell * kComboGlyphCells;
  // 48 x 16 x 4 = 3072 bytes, all zero to start.
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * kComboGlyphCell * 4);
  for (int state = 0; state < kComboGlyphCells; ++state) {
    // A fresh cell for each state keeps one state's drawing out of the next.
    Cell cell(kComboGlyphCell, kComboGlyphCell);
    // The pressed picture sinks by a pixel, as a pressed button's face does.
    painter(cell, kStates[state], state == 2 ? 1.0 : 0.0);
    for (int y = 0; y < kComboGlyphCell; ++y)
      for (int x = 0; x < kComboGlyphCell; ++x) {
        const Rgb colour = cell.Colour(x, y);
        const double coverage = std::clamp(cell.Coverage(x, y), 0.0, 1.0);
        // Byte offset example: state 1, x 3, y 2 gives (2 x 48 + 16 + 3) x 4 = 460.
        uint8_t* px = &rgba[(static_cast<size_t>(y) * width + state * kComboGlyphCell + x) * 4];
        // Uncovered pixels get zero colour as well as zero alpha.
        const bool empty = coverage <= 0;
        px[0] = empty ? 0 : colour.r;
        px[1] = empty ? 0 : colour.g;
        px[2] = empty ? 0 : colour.b;
        // The colour is not scaled by coverage, so the bytes stay straight alpha. Coverage 0.5
        // gives lround(127.5) = 128.
        px[3] = static_cast<uint8_t>(std::lround(coverage * 255));
      }
  }
  return rgba;
}

std::vector<uint8_t> ComboGlyphPng(const std::string& name) {
  const std::vector<uint8_t> rgba = ComboGlyphPixels(name);
  const uint32_t width = kComboGlyphCell * kComboGlyphCells;
  // 8 and 6 are the PNG bit depth and colour type for 8-bit RGBA. The callback reads channel c of
  // pixel (x, y) from the buffer.
  const auto image = skin::pngtest::TestImage::Make(width, kComboGlyphCell, 8, 6, [&](uint32_t x, uint32_t y, int c) {
    return rgba[(static_cast<size_t>(y) * width + x) * 4 + static_cast<size_t>(c)];
  });
  return skin::pngtest::EncodePng(image);
}

}  // namespace skingen
