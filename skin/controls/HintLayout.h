// The arithmetic of the skinned hint window, apart from any window: where a
// hint stands next to its point and which way it flipped, how the border
// sizes of a hint picture are kept inside the picture, how a measured text
// grows into the hint's size, and the alpha steps of the fade-in.
#pragma once

#include <array>
#include <cstdint>

namespace skin {

struct HintRect {
  int Left = 0;
  int Top = 0;
  int Right = 0;
  int Bottom = 0;
  int Width() const { return Right - Left; }
  int Height() const { return Bottom - Top; }
  bool operator==(const HintRect&) const = default;
};

// Where a hint stands relative to its point.
enum HintPlacementKind : uint8_t {
  kHintBelowRight = 0,
  kHintAboveRight = 1,
  kHintBelowLeft = 2,
  kHintAboveLeft = 3,
};

// Moves `r` (already with its top-left corner at the point (px, py)) to the
// requested side of the point, flips it back over the point where it would
// leave the screen (0, 0, screenWidth, screenHeight), and returns the side
// it ended on: the requested one when nothing moved.
uint8_t PlaceHint(HintRect& r, int px, int py, uint8_t requested, int screenWidth, int screenHeight);

// The four border sizes of a hint picture, in the order the picture's
// settings list them.
enum HintSide : uint8_t { kHintTop = 0, kHintLeft = 1, kHintBottom = 2, kHintRight = 3 };

struct HintBorders {
  std::array<int, 4> Side{};  // indexed by HintSide; may hold negatives
  // A negative size reads as 0.
  int Get(HintSide side) const { return Side[side] < 0 ? 0 : Side[side]; }
  // Stores `value` for `side` so that the side and its opposite leave at
  // least one pixel of the picture (imageWidth x imageHeight) between them:
  // the side is cut to the picture's size - 1 and the opposite side to
  // what is left.
  void Set(HintSide side, int value, int imageWidth, int imageHeight);
};

// The hint window's size for a measured text rectangle: the margins around
// the text, and at least the picture's own size.
HintRect GrowHintRect(const HintRect& text, const HintBorders& margins, int imageWidth, int imageHeight);

// The alpha a fade ends at for a section transparency (clamped to 0..100).
int HintFinalAlpha(int transparency);
// The constant alpha after `step` (0..steps) of the fade to `finalAlpha`.
int HintFadeAlpha(int finalAlpha, int step, int steps = 12);

}  // namespace skin
