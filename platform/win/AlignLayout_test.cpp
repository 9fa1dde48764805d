// The placement rules of child controls: alignment strips, their order,
// size limits and anchoring on resize.
#include "platform/win/AlignLayout.h"

#include <gtest/gtest.h>

#include <vector>

namespace plat {
namespace {

// Only the size along the strip's axis matters (height for top and bottom, width for left and
// right); the pass replaces the position.
AlignItem Aligned(TAlign align, LayoutBox bounds) {
  AlignItem item;
  item.align = align;
  item.bounds = bounds;
  return item;
}

// Listed against the processing order: top takes 15, bottom takes 10 at 90, leaving 75 high from
// 15; left takes 20, right takes 30 at 170, and the client gets the 150 between them.
TEST(AlignLayout, StripsAreTakenTopBottomLeftRightThenClient) {
  std::vector<AlignItem> items = {
      Aligned(alClient, {0, 0, 5, 5}), Aligned(alRight, {0, 0, 30, 5}), Aligned(alLeft, {0, 0, 20, 5}),
      Aligned(alBottom, {0, 0, 5, 10}), Aligned(alTop, {0, 0, 5, 15}),
  };
  AlignItems({0, 0, 200, 100}, items);
  EXPECT_EQ(items[4].bounds, (LayoutBox{0, 0, 200, 15}));
  EXPECT_EQ(items[3].bounds, (LayoutBox{0, 90, 200, 10}));
  EXPECT_EQ(items[2].bounds, (LayoutBox{0, 15, 20, 75}));
  EXPECT_EQ(items[1].bounds, (LayoutBox{170, 15, 30, 75}));
  EXPECT_EQ(items[0].bounds, (LayoutBox{20, 15, 150, 75}));
}

// Tops sort to 0, 0, 50, with the two at 0 in list order, giving 0, 20, 50. Bottoms sort by lower
// edge, 98 before 75, so the 8-high bar sits at 92 and the 5-high bar at 87.
TEST(AlignLayout, StackedBarsKeepTheirOrderByPositionThenByList) {
  std::vector<AlignItem> items = {
      Aligned(alTop, {0, 50, 5, 10}), Aligned(alTop, {0, 0, 5, 20}), Aligned(alTop, {0, 0, 5, 30}),
      Aligned(alBottom, {0, 70, 5, 5}), Aligned(alBottom, {0, 90, 5, 8}),
  };
  AlignItems({0, 0, 100, 100}, items);
  EXPECT_EQ(items[1].bounds.top, 0);
  EXPECT_EQ(items[2].bounds.top, 20);
  EXPECT_EQ(items[0].bounds.top, 50);
  EXPECT_EQ(items[4].bounds.top, 92) << "the lower bottom bar stays lowest";
  EXPECT_EQ(items[3].bounds.top, 87);
}

// The hidden bar takes no space and keeps its bounds; minWidth lifts the left strip from 10 to 25,
// and maxWidth cuts the client's 75 to 50.
TEST(AlignLayout, HiddenItemsTakeNoSpaceAndLimitsHold) {
  std::vector<AlignItem> items = {Aligned(alTop, {0, 0, 5, 40}), Aligned(alClient, {0, 0, 5, 5}),
                                  Aligned(alLeft, {0, 0, 10, 5})};
  items[0].visible = false;
  items[1].limits.maxWidth = 50;
  items[2].limits.minWidth = 25;
  AlignItems({0, 0, 100, 60}, items);
  EXPECT_EQ(items[0].bounds, (LayoutBox{0, 0, 5, 40}));
  EXPECT_EQ(items[2].bounds, (LayoutBox{0, 0, 25, 60}));
  EXPECT_EQ(items[1].bounds, (LayoutBox{25, 0, 50, 60}));
}

TEST(AlignLayout, AClientAreaTooSmallLeavesNoNegativeSizes) {
  std::vector<AlignItem> items = {Aligned(alTop, {0, 0, 5, 80}), Aligned(alBottom, {0, 0, 5, 80}),
                                  Aligned(alClient, {0, 0, 5, 5})};
  AlignItems({0, 0, 100, 100}, items);
  EXPECT_EQ(items[2].bounds.height, 0);
  EXPECT_GE(items[2].bounds.width, 0);
}

TEST(AlignLayout, AnchorsMeasureFromWhereTheItemWasPlaced) {
  const struct {
    TAnchors anchors;
    LayoutBox expected;
  } cases[] = {
      {akLeft | akTop, {10, 20, 30, 40}},
      {akRight | akBottom, {110, 70, 30, 40}},
      {akLeft | akRight | akTop | akBottom, {10, 20, 130, 90}},
      {akTop, {35, 20, 30, 40}},  // no horizontal anchor: the centre keeps its share
  };
  for (const auto& c : cases) {
    AlignItem item;
    item.anchors = c.anchors;
    // Placed at 10, 20 in a 100 by 100 parent that grows to 200 by 150: right and bottom anchors
    // move by 100 and 50, and all four anchors stretch the size by the same amounts.
    item.bounds = item.anchorBase = {10, 20, 30, 40};
    item.anchorParentWidth = 100;
    item.anchorParentHeight = 100;
    std::vector<AlignItem> items = {item};
    AlignItems({0, 0, 200, 150}, items);
    EXPECT_EQ(items[0].bounds, c.expected) << int(c.anchors);
    // A second pass at the same size changes nothing.
    AlignItems({0, 0, 200, 150}, items);
    EXPECT_EQ(items[0].bounds, c.expected) << int(c.anchors);
  }
}

}  // namespace
}  // namespace plat
