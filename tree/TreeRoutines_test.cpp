/*
 * Tests the shared tree routines and the tree error type. It covers corner sorting of rectangles,
 * and SortPointers on tiny, duplicate-heavy, sorted, reversed, partial and 500-element inputs,
 * each checked against address order. It also covers the colour conversion's special and plain
 * values, and RaiseTreeError's message, code and class name, plus the fixed code and text of each
 * numbered error.
 */
#include "tree/TreeRoutines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/Color.h"
#include "tree/TreeError.h"

namespace lazytree {
namespace {

TEST(TreeRoutines, SortRectCornersSwapsReversedSides) {
  // Each rectangle reads {Left, Top, Right, Bottom}: {3, 2, 1, 4} has Left greater than Right and
  // comes back as {1, 2, 3, 4}. The last case sorts negative sides and leaves an equal Top and
  // Bottom as they are.
  const struct {
    plat::TRect in;
    plat::TRect out;
  } cases[] = {
      {{1, 2, 3, 4}, {1, 2, 3, 4}},
      {{3, 2, 1, 4}, {1, 2, 3, 4}},
      {{1, 4, 3, 2}, {1, 2, 3, 4}},
      {{3, 4, 1, 2}, {1, 2, 3, 4}},
      {{-5, 0, -9, 0}, {-9, 0, -5, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SortRectCorners(c.in), c.out);
  }
}

// Pointers into one array compare in the order of their offsets, so each expected order is known
// from the offsets alone.
std::vector<void*> Pointers(char* base, std::initializer_list<int> offsets) {
  std::vector<void*> result;
  for (int offset : offsets) result.push_back(base + offset);
  return result;
}

TEST(TreeRoutines, SortPointersOrdersByAddress) {
  static char block[64];
  const std::vector<std::vector<void*>> inputs = {
      Pointers(block, {5}),
      Pointers(block, {9, 1}),
      Pointers(block, {3, 1, 2}),
      Pointers(block, {7, 3, 3, 9, 0, 3, 8, 1}),
      Pointers(block, {10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0}),
      Pointers(block, {0, 1, 2, 3, 4, 5, 6}),
      Pointers(block, {4, 4, 4, 4}),
  };
  for (std::vector<void*> items : inputs) {
    std::vector<void*> expected = items;
    // Equal offsets give identical pointers, so an unstable sort can still match std::sort's
    // result exactly.
    std::sort(expected.begin(), expected.end(),
              [](void* a, void* b) { return reinterpret_cast<uintptr_t>(a) < reinterpret_cast<uintptr_t>(b); });
    SortPointers(items.data(), 0, static_cast<int>(items.size()) - 1);
    EXPECT_EQ(items, expected);
  }
}

TEST(TreeRoutines, SortPointersSortsOnlyTheGivenRange) {
  static char block[16];
  std::vector<void*> items = Pointers(block, {9, 8, 7, 6, 5, 4});
  // Only indices 1 to 4 ({8, 7, 6, 5}) are sorted; the 9 before them and the 4 after them stay
  // where they are.
  SortPointers(items.data(), 1, 4);
  EXPECT_EQ(items, Pointers(block, {9, 5, 6, 7, 8, 4}));
  // An empty range is left alone.
  SortPointers(items.data(), 3, 2);
  EXPECT_EQ(items, Pointers(block, {9, 5, 6, 7, 8, 4}));
}

TEST(TreeRoutines, SortPointersHandlesAManyElementShuffle) {
  std::vector<int> storage(500);
  std::vector<void*> items;
  for (int& value : storage) items.push_back(&value);
  // A fixed scramble that is neither sorted nor reversed.
  for (size_t i = 0; i < items.size(); ++i) std::swap(items[i], items[(i * 7919) % items.size()]);
  SortPointers(items.data(), 0, static_cast<int>(items.size()) - 1);
  for (size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i], &storage[i]);
}

TEST(TreeRoutines, ColorToImageListColor) {
  EXPECT_EQ(ColorToImageListColor(plat::clNone), 0xFFFFFFFFu);
  EXPECT_EQ(ColorToImageListColor(plat::clDefault), 0xFF000000u);
  // The expected value shows the first argument in the lowest byte and a zero top byte.
  EXPECT_EQ(ColorToImageListColor(plat::RgbColor(0x12, 0x34, 0x56)), 0x00563412u);
  EXPECT_EQ(ColorToImageListColor(plat::clBlack), 0u);
  // A system colour becomes the RGB it stands for now.
  const plat::TColor window = plat::SystemColor(5);
  EXPECT_EQ(ColorToImageListColor(window), static_cast<uint32_t>(plat::ColorToRGB(window)));
  // The result is a plain RGB value that is no longer recognised as a system colour.
  EXPECT_FALSE(plat::IsSystemColor(static_cast<plat::TColor>(ColorToImageListColor(window))));
}

TEST(TreeError, CarriesTheMessageAndTheCodeAsHelpContext) {
  try {
    RaiseTreeError("Something failed.", 1234);
    FAIL() << "no exception";
  } catch (const ELazyTreeError& e) {
    EXPECT_EQ(e.Message(), "Something failed.");
    EXPECT_STREQ(e.what(), "Something failed.");
    EXPECT_EQ(e.HelpContext(), 1234);
    EXPECT_STREQ(e.ClassName(), "ELazyTreeError");
  }
  // Caught as the platform's general exception as well.
  EXPECT_THROW(RaiseTreeError(kClipboardFailed), plat::Exception);
}

TEST(TreeError, NumberedErrorsHaveTheirCodesAndTexts) {
  // The codes run from 2000 upward in this order, so kStreamTooShort is 2004 and
  // kStreamDataAfterEnd is 2006, the codes the stream tests expect.
  const TTreeError errors[] = {kEditLinkIsNil,       kMoveIntoOwnChild,    kStreamFormatWrong,
                               kStreamVersionUnknown, kStreamTooShort,      kStreamAnchorMissing,
                               kStreamDataAfterEnd,   kClipboardFailed,     kUserDataTooSmall};
  const char* const texts[] = {
      "Edit link must not be nil.",
      "Target node cannot be a child node of the node to be moved.",
      "Unable to load tree structure, the format is wrong.",
      "Unable to load tree structure, the version is unknown.",
      "Unable to load tree structure, not enough data available.",
      "Stream data corrupt. A node's anchor chunk is missing.",
      "Stream data corrupt. Unexpected data after node's end position.",
      "Clipboard operation failed.",
      "Cannot set initial user data because there is not enough user data space allocated.",
  };
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(errors[i].code, 2000 + i);
    EXPECT_STREQ(errors[i].message, texts[i]);
    try {
      RaiseTreeError(errors[i]);
    } catch (const ELazyTreeError& e) {
      EXPECT_EQ(e.HelpContext(), 2000 + i);
      EXPECT_EQ(e.Message(), texts[i]);
    }
  }
}

}  // namespace
}  // namespace lazytree
