/*
 * Pure hint-window arithmetic. PlaceHint moves a hint to the requested quadrant around its point
 * and flips it back over the point at the screen's right or bottom edge. HintBorders keeps a
 * border and its opposite inside the picture, GrowHintRect turns measured text into a window size,
 * and two functions give the fade-in's alpha.
 */
#include "skin/controls/HintLayout.h"

#include <algorithm>
#include <cmath>

namespace skin {

uint8_t PlaceHint(HintRect& r, int px, int py, uint8_t requested, int screenWidth, int screenHeight) {
  const int width = r.Width();
  const int height = r.Height();
  // Only the two low bits choose the quadrant: bit 0 means above and bit 1 means left.
  requested &= 3;
  auto moveTo = [&](int left, int top) { r = {left, top, left + width, top + height}; };
  if (requested == kHintAboveRight || requested == kHintAboveLeft) moveTo(r.Left, r.Top - height);
  if (requested == kHintBelowLeft || requested == kHintAboveLeft) moveTo(r.Left - width, r.Top);
  bool below = requested == kHintBelowRight || requested == kHintBelowLeft;
  bool right = requested == kHintBelowRight || requested == kHintAboveRight;

  bool moved = false;
  if (r.Bottom > screenHeight) {
    // The flips measure from the point itself, so a hint that does not fit below is placed to end
    // at py; if that runs off the top, it goes back below the point even though it overflows.
    moveTo(r.Left, py - height);
    below = false;
    moved = true;
    if (r.Top < 0) {
      moveTo(r.Left, py);
      below = true;
    }
  }
  if (r.Right > screenWidth) {
    moveTo(px - width, r.Top);
    right = false;
    moved = true;
    if (r.Left < 0) {
      moveTo(px, r.Top);
      right = true;
    }
  }
  if (!moved) return requested;
  static constexpr uint8_t kBySides[4] = {kHintAboveLeft, kHintAboveRight, kHintBelowLeft, kHintBelowRight};
  // The table is indexed by below * 2 + right, so it maps each side pair back to its
  // HintPlacementKind.
  return kBySides[(below ? 2 : 0) + (right ? 1 : 0)];
}

void HintBorders::Set(HintSide side, int value, int imageWidth, int imageHeight) {
  const bool vertical = side == kHintTop || side == kHintBottom;
  const int size = vertical ? imageHeight : imageWidth;
  const HintSide opposite = vertical ? (side == kHintTop ? kHintBottom : kHintTop)
                                     : (side == kHintLeft ? kHintRight : kHintLeft);
  Side[side] = std::min(value, size - 1);
  // Example with a 32-pixel picture: left 100 is cut to 31, and right becomes min(15, 32 - 31 - 1)
  // = 0.
  Side[opposite] = std::min(Side[opposite], size - Side[side] - 1);
}

HintRect GrowHintRect(const HintRect& text, const HintBorders& margins, int imageWidth, int imageHeight) {
  HintRect r = text;
  r.Right += margins.Get(kHintLeft) + margins.Get(kHintRight);
  r.Bottom += margins.Get(kHintTop) + margins.Get(kHintBottom);
  r.Right = std::max(r.Right, r.Left + imageWidth);
  r.Bottom = std::max(r.Bottom, r.Top + imageHeight);
  return r;
}

int HintFinalAlpha(int transparency) {
  const int t = std::clamp(transparency, 0, 100);
  return static_cast<int>(std::nearbyint((100 - t) * 2.55));
}

int HintFadeAlpha(int finalAlpha, int step, int steps) {
  if (steps <= 0) return finalAlpha;
  const double increment = static_cast<double>(finalAlpha) / steps;
  double alpha = 0;
  // The increments are summed one by one, and nearbyint rounds under the current rounding mode,
  // ties to even by default: 255 / 12 summed 6 times gives 127.5, which becomes 128.
  for (int k = 0; k < std::clamp(step, 0, steps); ++k) alpha += increment;
  return std::clamp(static_cast<int>(std::nearbyint(alpha)), 0, 255);
}

}  // namespace skin
