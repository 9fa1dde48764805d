// The alignment pass and anchoring of child controls.
#include "platform/win/AlignLayout.h"

#include <algorithm>
#include <vector>

namespace plat {

// The maximum is applied before the minimum, so a minimum above the maximum wins: with min 25 and
// max 20, a width of 30 becomes 20, then 25.
int ClampWidth(int width, const SizeLimits& limits) {
  if (limits.maxWidth > 0 && width > limits.maxWidth) width = limits.maxWidth;
  if (limits.minWidth > 0 && width < limits.minWidth) width = limits.minWidth;
  return width;
}

int ClampHeight(int height, const SizeLimits& limits) {
  if (limits.maxHeight > 0 && height > limits.maxHeight) height = limits.maxHeight;
  if (limits.minHeight > 0 && height < limits.minHeight) height = limits.minHeight;
  return height;
}

namespace {

// Where an edge pair lands on one axis for a parent that grew by `delta`.
void AnchorAxis(bool nearSide, bool farSide, int base, int size, int parentOld, int parentNew, int& outPos,
                int& outSize) {
  // When both edges are anchored, the size follows the parent: base 10, size 30 and a parent going
  // from 100 to 200 give size 130. A shrinking parent never takes the size below 0.
  int delta = parentNew - parentOld;
  outSize = size;
  if (nearSide && farSide) {
    outPos = base;
    outSize = std::max(0, size + delta);
  } else if (farSide) {
    outPos = base + delta;
  } else if (nearSide) {
    outPos = base;
  } else if (parentOld > 0) {
    // Neither edge: the centre keeps its share of the parent.
    long long centre = static_cast<long long>(base) * 2 + size;
    // The doubled centre keeps the halving exact, and it is held in long long so that its product
    // with parentNew cannot overflow int. For example, base 10, size 30 and a parent going from
    // 100 to 200 give 50 * 200 / 100 / 2 - 15 = 35.
    outPos = static_cast<int>(centre * parentNew / parentOld / 2) - size / 2;
  } else {
    // A recorded parent size of 0 gives no ratio, so the item stays at its base instead of
    // dividing by zero.
    outPos = base;
  }
}

void Anchor(AlignItem& item, const LayoutBox& client) {
  // Items with the default anchors keep their current bounds and are not moved back to anchorBase.
  if (item.anchors == kDefaultAnchors) return;
  int left, width, top, height;
  // Both axes are measured from anchorBase and the parent size recorded with it, so the same
  // client size always yields the same bounds.
  AnchorAxis(item.anchors & akLeft, item.anchors & akRight, item.anchorBase.left, item.anchorBase.width,
             item.anchorParentWidth, client.width, left, width);
  AnchorAxis(item.anchors & akTop, item.anchors & akBottom, item.anchorBase.top, item.anchorBase.height,
             item.anchorParentHeight, client.height, top, height);
  item.bounds = {left, top, ClampWidth(width, item.limits), ClampHeight(height, item.limits)};
}

// Nearer edge first: top edge for alTop, bottom edge (reversed) for alBottom...
bool Before(TAlign align, const AlignItem& a, const AlignItem& b) {
  // Serves as the stable_sort comparison; ties, and every kind not listed, compare false and so
  // keep list order.
  switch (align) {
    case alTop: return a.bounds.top < b.bounds.top;
    case alBottom: return a.bounds.Bottom() > b.bounds.Bottom();
    case alLeft: return a.bounds.left < b.bounds.left;
    case alRight: return a.bounds.Right() > b.bounds.Right();
    default: return false;
  }
}

void Place(TAlign align, AlignItem& item, LayoutBox& rest) {
  LayoutBox& b = item.bounds;
  const SizeLimits& lim = item.limits;
  switch (align) {
    case alTop:
      b = {rest.left, rest.top, ClampWidth(rest.width, lim), ClampHeight(b.height, lim)};
      rest.top += b.height;
      rest.height -= b.height;
      break;
    case alBottom:
      // The height is clamped first because the top is measured up from the remaining bottom by
      // it; alRight does the same with the width.
      b.height = ClampHeight(b.height, lim);
      b = {rest.left, rest.Bottom() - b.height, ClampWidth(rest.width, lim), b.height};
      rest.height -= b.height;
      break;
    case alLeft:
      b = {rest.left, rest.top, ClampWidth(b.width, lim), ClampHeight(rest.height, lim)};
      rest.left += b.width;
      rest.width -= b.width;
      break;
    case alRight:
      b.width = ClampWidth(b.width, lim);
      b = {rest.Right() - b.width, rest.top, b.width, ClampHeight(rest.height, lim)};
      rest.width -= b.width;
      break;
    case alClient:
      // alClient leaves rest unchanged, so several client items share one area.
      b = {rest.left, rest.top, ClampWidth(rest.width, lim), ClampHeight(rest.height, lim)};
      break;
    case alNone: break;
  }
  // Strips that overrun the client drive rest negative. With a height of 100, a top bar of 80
  // leaves 20, and a bottom bar of 80 would leave -60, which is clamped to 0, so a client item
  // after them gets height 0.
  rest.width = std::max(0, rest.width);
  rest.height = std::max(0, rest.height);
}

}  // namespace

void AlignItems(const LayoutBox& client, std::span<AlignItem> items) {
  for (AlignItem& item : items)
    if (item.visible && item.align == alNone) Anchor(item, client);

  LayoutBox rest = client;
  std::vector<AlignItem*> group;
  for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient}) {
    group.clear();
    for (AlignItem& item : items)
      if (item.visible && item.align == align) group.push_back(&item);
    std::stable_sort(group.begin(), group.end(),
                     [align](const AlignItem* a, const AlignItem* b) { return Before(align, *a, *b); });
    for (AlignItem* item : group) Place(align, *item, rest);
  }
}

}  // namespace plat
