/*
 * Checks the hole lists that AddColorRuns and AddMaskCornerHoles append against expected
 * rectangles, in order, and prints the actual list on failure. The mask cases share a 12 x 8
 * master whose right half is all key colour, so they show which columns of state 0 are read and
 * where they land in the window.
 */
#include "skin/engine/zRegions.h"

#include <gtest/gtest.h>

#include "skin/engine/zPixelsTestSupport.h"

namespace skin {
namespace {

using testing::Filled24;
using testing::View;

constexpr plat::TColor kKey = 0xFF00FF;

// Equal only when both lists hold the same rectangles in the same order, so each test also pins
// the order of appending: row by row, and left corner before right.
bool operator==(const TAOR& a, const TAOR& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Left != b[i].Left || a[i].Top != b[i].Top || a[i].Right != b[i].Right || a[i].Bottom != b[i].Bottom)
      return false;
  }
  return true;
}

std::string Describe(const TAOR& aor) {
  std::string text;
  for (const plat::TRect& r : aor)
    text += "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + "," + std::to_string(r.Right) + "," +
            std::to_string(r.Bottom) + ")";
  return text;
}

// Each case keys some pixels of a green picture. The 2 x 2 case is still scanned, while the 1 x 1
// case adds nothing despite its key pixel.
TEST(zRegionsTest, ColorRunsPerRow) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<plat::TPoint> keyed;
    TAOR expected;
  } cases[] = {
      {"top-left pixel", 2, 2, {{0, 0}}, {{0, 0, 1, 1}}},
      {"columns 0-2 and 5", 7, 2, {{0, 1}, {1, 1}, {2, 1}, {5, 1}}, {{0, 1, 3, 2}, {5, 1, 6, 2}}},
      {"run reaching the row's end", 4, 2, {{2, 0}, {3, 0}, {0, 1}}, {{2, 0, 4, 1}, {0, 1, 1, 2}}},
      {"one pixel picture adds nothing", 1, 1, {{0, 0}}, {}},
      {"no key pixels", 3, 3, {}, {}},
  };
  for (const Case& c : cases) {
    SkinPixels p = Filled24(c.width, c.height, 0x00FF00);
    for (const plat::TPoint& at : c.keyed) View(p).WritePixel(at.X, at.Y, kKey);
    TAOR aor{{9, 9, 10, 10}};  // runs are appended
    AddColorRuns(aor, TzFast24::Of(p), static_cast<plat::TColor>(0x7FFF00FF));  // low 24 bits count
    TAOR expected{{9, 9, 10, 10}};
    expected.insert(expected.end(), c.expected.begin(), c.expected.end());
    EXPECT_TRUE(aor == expected) << c.name << ": " << Describe(aor);
  }
}

// A two-state border mask, 6 x 8 per state, corners of 2 x 2 with
// key-colour pixels in an L at each corner of state 0; state 1 is all key.
struct CornerMask {
  SkinPixels master = Filled24(12, 8, 0x808080);
  TxMaskData mask;
  // Only its address is used, to make Manager non-null; AddMaskCornerHoles does nothing with
  // Manager beyond the null test.
  int managerStandIn = 0;

  explicit CornerMask(int masterHeight = 8) {
    master = Filled24(12, masterHeight, 0x808080);
    const auto key = [&](int x, int y) {
      // Keys on rows past masterHeight are skipped. A height of 7 drops the last row of both
      // bottom corners, and a height of 6 drops both of their rows.
      if (y < masterHeight) View(master).WritePixel(x, y, kKey);
    };
    for (int y = 0; y < masterHeight; ++y)
      for (int x = 6; x < 12; ++x) key(x, y);
    key(0, 0), key(1, 0), key(0, 1);  // top left
    key(4, 0), key(5, 0), key(5, 1);  // top right
    key(0, 6), key(0, 7), key(1, 7);  // bottom left
    key(5, 6), key(4, 7), key(5, 7);  // bottom right
    mask.R = plat::TRect{0, 0, 12, 8};
    mask.ImageCount = 2;
    mask.WL = mask.WT = mask.WR = mask.WB = 2;
    mask.Manager = reinterpret_cast<const TxSkinManager*>(&managerStandIn);
  }
};

TEST(zRegionsTest, MaskCornerHolesAtTopAndBottom) {
  CornerMask fixture;
  TAOR top;
  // With a state 6 wide, the right corner reads columns 4-5, and a window 20 wide shifts them by
  // 20 - 6 = 14, so key(4,0) and key(5,0) become {18, 0, 20, 1}.
  AddMaskCornerHoles(top, 20, fixture.mask, &fixture.master, 0, false);
  EXPECT_TRUE(top == (TAOR{{0, 0, 2, 1}, {18, 0, 20, 1}, {0, 1, 1, 2}, {19, 1, 20, 2}})) << Describe(top);

  TAOR bottom;  // a window 30 high: the corner rows are its last two
  // The bottom corners are read from rows 8 - 2 = 6 and 7 and placed at y 28 and 29.
  AddMaskCornerHoles(bottom, 20, fixture.mask, &fixture.master, 30 - 2, true);
  EXPECT_TRUE(bottom == (TAOR{{0, 28, 1, 29}, {19, 28, 20, 29}, {0, 29, 2, 30}, {18, 29, 20, 30}}))
      << Describe(bottom);
}

TEST(zRegionsTest, MaskCornerHolesFromTheMasksOwnImage) {
  CornerMask fixture;
  fixture.mask.Image = std::make_shared<SkinPixels>(fixture.master);
  SkinPixels plain = Filled24(12, 8, 0x808080);
  TAOR top;
  // The plain master holds no key pixels, so every hole comes from mask.Image; a window 6 wide
  // gives no right shift.
  AddMaskCornerHoles(top, 6, fixture.mask, &plain, 5, false);
  EXPECT_TRUE(top == (TAOR{{0, 5, 2, 6}, {4, 5, 6, 6}, {0, 6, 1, 7}, {5, 6, 6, 7}})) << Describe(top);
}

TEST(zRegionsTest, MaskCornerHolesNeedManagerImagesAndRows) {
  struct Case {
    const char* name;
    int masterHeight;
    bool manager;
    int imageCount;
  } cases[] = {{"no manager", 8, false, 2}, {"no images", 8, true, 0}, {"source too low", 6, true, 2}};
  for (const Case& c : cases) {
    CornerMask fixture(c.masterHeight);
    if (!c.manager) fixture.mask.Manager = nullptr;
    fixture.mask.ImageCount = static_cast<int16_t>(c.imageCount);
    TAOR aor;
    AddMaskCornerHoles(aor, 20, fixture.mask, &fixture.master, 0, true);
    EXPECT_TRUE(aor.empty()) << c.name << ": " << Describe(aor);
  }
}

TEST(zRegionsTest, MaskCornerHolesStopAtThePicturesLastRow) {
  // Seven rows: the bottom corners start at row 6 and would need row 7 too.
  CornerMask fixture(7);
  TAOR bottom;
  AddMaskCornerHoles(bottom, 20, fixture.mask, &fixture.master, 28, true);
  // Row 6 still gives its two holes; row 7 lies past the picture and is skipped rather than ending
  // the scan.
  EXPECT_TRUE(bottom == (TAOR{{0, 28, 1, 29}, {19, 28, 20, 29}})) << Describe(bottom);
}

TEST(zRegionsTest, MaskCornerHolesStayOnThePicture) {
  CornerMask fixture;
  fixture.mask.R = plat::TRect{8, 0, 20, 8};  // reaches past the 12 columns
  TAOR top;
  // The left corner reads columns 8-9, which are key in both rows. The right corner would need
  // columns 12-13 of a picture 12 wide, so it is dropped.
  AddMaskCornerHoles(top, 20, fixture.mask, &fixture.master, 0, false);
  EXPECT_TRUE(top == (TAOR{{0, 0, 2, 1}, {0, 1, 2, 2}})) << Describe(top);  // left corner only
}

}  // namespace
}  // namespace skin
