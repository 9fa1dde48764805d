// Placement of child controls in their parent: the alignment pass (top,
// bottom, left, right, client) and anchoring to the parent's edges on resize.
// Portable, so that the rules are tested without windows.
#pragma once

#include <cstdint>
#include <span>

namespace plat {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

enum TAnchorKind : uint8_t { akLeft = 1 << 0, akTop = 1 << 1, akRight = 1 << 2, akBottom = 1 << 3 };
using TAnchors = uint8_t;
inline constexpr TAnchors kDefaultAnchors = akLeft | akTop;

struct LayoutBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int Right() const { return left + width; }
  int Bottom() const { return top + height; }
  friend bool operator==(const LayoutBox&, const LayoutBox&) = default;
};

// Size limits; 0 means no limit.
struct SizeLimits {
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
};

int ClampWidth(int width, const SizeLimits& limits);
int ClampHeight(int height, const SizeLimits& limits);

// One child as the pass sees it. `anchorBase` is where the child was last
// placed by hand, and `anchorParent` the parent's client size at that time:
// anchoring always measures from there, so repeated resizes do not drift.
struct AlignItem {
  TAlign align = alNone;
  TAnchors anchors = kDefaultAnchors;
  bool visible = true;
  SizeLimits limits;
  LayoutBox bounds;
  LayoutBox anchorBase;
  int anchorParentWidth = 0;
  int anchorParentHeight = 0;
};

// Places every visible item inside `client` and writes the new `bounds`.
// Aligned items take strips in the order top, bottom, left, right, client;
// within one kind the nearer edge goes first (then the list order), so
// stacked bars keep their order. Unaligned items follow their anchors; an
// item anchored on neither side of an axis keeps its centre proportional.
void AlignItems(const LayoutBox& client, std::span<AlignItem> items);

}  // namespace plat
