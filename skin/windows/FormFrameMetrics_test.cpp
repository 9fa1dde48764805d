#include "skin/windows/FormFrameMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "skin/engine/zPixelsTestSupport.h"

namespace skin {
namespace {

using BS = FormBorderStyle;
using FS = FormStyle;

// Every metric distinct, width and height of a frame too, so that a
// measure reading the wrong one shows.
constexpr FrameSystemMetrics kSys{
    .captionHeight = 23,
    .smallCaptionHeight = 17,
    .fixedFrameWidth = 3,
    .fixedFrameHeight = 4,
    .sizeFrameWidth = 7,
    .sizeFrameHeight = 8,
    .menuHeight = 20,
};

FormFrameState Form(BS border, FS style = FS::fsNormal) {
  FormFrameState form;
  form.borderStyle = border;
  form.formStyle = style;
  return form;
}

FormFrameState Partial(FormFrameState form) {
  form.wholeCaptionStyle = false;
  return form;
}

FormFrameState Iconic(FormFrameState form) {
  form.iconic = true;
  return form;
}

TEST(FormFrameMetricsTest, CaptionAndFramePerBorderStyle) {
  struct Case {
    const char* name;
    FormFrameState form;
    int caption, frameHeight, frameWidth;
  } cases[] = {
      {"none", Form(BS::bsNone), 0, 0, 0},
      {"single", Form(BS::bsSingle), 23, 4, 3},
      {"sizeable", Form(BS::bsSizeable), 23, 8, 7},
      {"dialog", Form(BS::bsDialog), 23, 4, 3},
      {"tool window", Form(BS::bsToolWindow), 17, 4, 3},
      {"sizeable tool window", Form(BS::bsSizeToolWin), 17, 8, 7},
      {"MDI frame, single", Form(BS::bsSingle, FS::fsMDIForm), 23, 4, 3},
      {"stay on top, dialog", Form(BS::bsDialog, FS::fsStayOnTop), 23, 4, 3},
      // An MDI child always has a border; only single and tool-window
      // borders keep the fixed frame there.
      {"MDI child, none", Form(BS::bsNone, FS::fsMDIChild), 23, 8, 7},
      {"MDI child, single", Form(BS::bsSingle, FS::fsMDIChild), 23, 4, 3},
      {"MDI child, sizeable", Form(BS::bsSizeable, FS::fsMDIChild), 23, 8, 7},
      {"MDI child, dialog", Form(BS::bsDialog, FS::fsMDIChild), 23, 8, 7},
      {"MDI child, tool window", Form(BS::bsToolWindow, FS::fsMDIChild), 17, 4, 3},
      {"MDI child, sizeable tool window", Form(BS::bsSizeToolWin, FS::fsMDIChild), 17, 8, 7},
      // Only part of WS_CAPTION: no title bar, the frame stays.
      {"sizeable, partial caption style", Partial(Form(BS::bsSizeable)), 0, 8, 7},
      {"tool window, partial caption style", Partial(Form(BS::bsToolWindow)), 0, 4, 3},
      // An iconic window shows its title whatever its style.
      {"iconic, partial caption style", Iconic(Partial(Form(BS::bsSizeable))), 23, 8, 7},
      {"iconic tool window, partial caption", Iconic(Partial(Form(BS::bsToolWindow))), 17, 4, 3},
      {"iconic borderless", Iconic(Form(BS::bsNone)), 23, 0, 0},
      {"iconic single", Iconic(Form(BS::bsSingle)), 23, 4, 3},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CaptionHeight(c.form, kSys), c.caption) << c.name;
    EXPECT_EQ(FrameHeight(c.form, kSys), c.frameHeight) << c.name;
    EXPECT_EQ(FrameWidth(c.form, kSys), c.frameWidth) << c.name;
  }
}

TEST(FormFrameMetricsTest, BorderPredicates) {
  struct Case {
    FormFrameState form;
    bool border, normal;
  } cases[] = {
      {Form(BS::bsNone), false, false},
      {Form(BS::bsNone, FS::fsMDIChild), true, false},
      {Form(BS::bsSingle), true, true},
      {Form(BS::bsSizeable), true, true},
      {Form(BS::bsDialog), true, false},
      {Form(BS::bsToolWindow), true, false},
      {Form(BS::bsSizeToolWin), true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HasBorder(c.form), c.border) << static_cast<int>(c.form.borderStyle);
    EXPECT_EQ(HasNormalBorder(c.form), c.normal) << static_cast<int>(c.form.borderStyle);
  }
}

TEST(FormFrameMetricsTest, FrameAndBorderAndMenuLine) {
  FormFrameState sizeable = Form(BS::bsSizeable);
  sizeable.borderWidth = 2;
  EXPECT_EQ(FrameAndBorder(sizeable, kSys), 10);
  FormFrameState borderless = Form(BS::bsNone);
  borderless.borderWidth = 2;
  EXPECT_EQ(FrameAndBorder(borderless, kSys), 2);
  EXPECT_EQ(FrameAndBorder(Form(BS::bsDialog), kSys), 4);

  EXPECT_EQ(MenuHeight(sizeable, kSys), 0);
  sizeable.hasMainMenu = true;
  EXPECT_EQ(MenuHeight(sizeable, kSys), 19);
}

TEST(FormFrameMetricsTest, IconSizeSteps) {
  const std::pair<int, int> cases[] = {{-1, 0}, {0, 0},  {8, 0},   {9, 8},   {16, 8},
                                       {17, 16}, {27, 16}, {28, 32}, {100, 32}};
  for (const auto& [height, size] : cases) EXPECT_EQ(IconSize(height), size) << height;
}

TEST(FormFrameMetricsTest, TitleIconSizeAndPlace) {
  TitleIconInputs plain;
  plain.biLeft = 4;
  TitleIconInputs tallGlyph = plain;
  tallGlyph.titleIconHeight = 20;
  TitleIconInputs ownSize = plain;
  ownSize.titleIconWidth = 24;
  ownSize.titleIconHeight = 12;
  TitleIconInputs hidden = plain;
  hidden.showAppIcon = false;
  FrameSystemMetrics bigCaption = kSys;
  bigCaption.captionHeight = 30;

  struct Case {
    const char* name;
    FormFrameState form;
    FrameSystemMetrics sys;
    TitleIconInputs icon;
    plat::TRect rect;
  } cases[] = {
      // Left = frame width + gap; top centred in caption + frame height.
      {"sizeable", Form(BS::bsSizeable), kSys, plain, {11, 7, 27, 23}},  // (23 + 8 - 16) div 2 = 7
      {"single", Form(BS::bsSingle), kSys, plain, {7, 5, 23, 21}},       // (23 + 4 - 16) div 2 = 5
      {"caption of 30", Form(BS::bsSizeable), bigCaption, plain, {11, 3, 43, 35}},
      {"width 0, height 20", Form(BS::bsSizeable), kSys, tallGlyph, {11, 5, 27, 25}},
      {"own size", Form(BS::bsSizeable), kSys, ownSize, {11, 9, 35, 21}},
      {"app icon off", Form(BS::bsSizeable), kSys, hidden, {11, 15, 11, 15}},
      {"dialog shows none", Form(BS::bsDialog), kSys, plain, {7, 13, 7, 13}},
      {"tool window shows none", Form(BS::bsToolWindow), kSys, plain, {7, 10, 7, 10}},
      {"no caption, size 0", Partial(Form(BS::bsSingle)), kSys, plain, {7, 2, 7, 2}},
  };
  for (const Case& c : cases) {
    const plat::TSize size = TitleIconSize(c.form, c.sys, c.icon);
    EXPECT_EQ(size.cx, c.rect.Width()) << c.name;
    EXPECT_EQ(size.cy, c.rect.Height()) << c.name;
    EXPECT_EQ(TitleIconRect(c.form, c.sys, c.icon), c.rect) << c.name;
  }
}

TEST(FormFrameMetricsTest, ClientAreaInsideTheFrame) {
  FormFrameState withMenu = Form(BS::bsSizeable);
  withMenu.hasMainMenu = true;
  FormFrameState banded = withMenu;
  banded.borderWidth = 2;

  struct Case {
    const char* name;
    FormFrameState form;
    FormWindowSizes sizes;
    int topBand;
    plat::TRect client;
  } cases[] = {
      // 400 x 300 sizeable window: frames of 7 and 8, caption 23, menu 19.
      {"caption and menu", withMenu, {400, 300, 386, 250, 0, 0}, 42, {7, 42, 393, 292}},
      // A border band of 2 all round: client 382 x 246.
      {"border band", banded, {400, 300, 382, 246, 0, 0}, 44, {9, 44, 391, 290}},
      // The form's own skinned bars eat into the client on the right / bottom.
      {"vertical bar", withMenu, {400, 300, 369, 250, 17, 0}, 42, {7, 42, 376, 292}},
      {"horizontal bar", withMenu, {400, 300, 386, 233, 0, 17}, 42, {7, 42, 393, 275}},
      {"odd width", withMenu, {401, 300, 386, 250, 0, 0}, 42, {7, 42, 393, 292}},
      // No title bar: the whole height difference is above the client.
      {"partial caption style", Partial(Form(BS::bsSizeable)), {400, 300, 386, 284, 0, 0}, 16, {7, 16, 393, 300}},
      {"borderless", Form(BS::bsNone), {400, 300, 400, 300, 0, 0}, 0, {0, 0, 400, 300}},
      {"tool window", Form(BS::bsToolWindow), {200, 100, 194, 75, 0, 0}, 21, {3, 21, 197, 96}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TopNonClientHeight(c.form, kSys, c.sizes), c.topBand) << c.name;
    EXPECT_EQ(ClientLeftOffset(c.sizes), c.client.Left) << c.name;
    EXPECT_EQ(ClientTopOffset(c.form, kSys, c.sizes), c.client.Top) << c.name;
    EXPECT_EQ(ClientRectInFrame(c.form, kSys, c.sizes), c.client) << c.name;
  }
}

TEST(FormFrameMetricsTest, TopBandOfIconicAndSquashedForms) {
  // Iconic sizeable: 160 x 31 (caption 23 + frame 8), no client.
  EXPECT_EQ(TopNonClientHeight(Iconic(Form(BS::bsSizeable)), kSys, {160, 31, 0, 0, 0, 0}), 31);
  // Squashed below its frame the band is 0, then the iconic frame is added.
  EXPECT_EQ(TopNonClientHeight(Form(BS::bsSizeable), kSys, {160, 20, 146, 20, 0, 0}), 0);
  EXPECT_EQ(TopNonClientHeight(Iconic(Form(BS::bsSizeable)), kSys, {160, 5, 0, 0, 0, 0}), 8);
}

TEST(FormFrameMetricsTest, IconicFormIsAsWideAsItsWindow) {
  EXPECT_EQ(FormWidth(500, false, 160), 500);
  EXPECT_EQ(FormWidth(500, true, 160), 160);
}

TEST(FormFrameMetricsTest, TitleSection) {
  EXPECT_STREQ(TitleSectionName(""), "FORMTITLE");
  EXPECT_STREQ(TitleSectionName(nullptr), "FORMTITLE");
  EXPECT_STREQ(TitleSectionName("DARKTITLE"), "DARKTITLE");
}

TEST(FormFrameMetricsTest, WhichRegionTheWindowGets) {
  using K = WindowRegionKind;
  const auto with = [](auto change) {
    WindowRegionInputs in;
    change(in);
    return in;
  };
  struct Case {
    const char* name;
    WindowRegionInputs in;
    K kind;
  } cases[] = {
      {"plain form", {}, K::kRectMinusHoles},
      {"system draws the frame", with([](auto& in) { in.drawNonClientArea = false; }), K::kLeaveAlone},
      {"locked", with([](auto& in) { in.regionLocked = true; }), K::kLeaveAlone},
      {"borderless", with([](auto& in) { in.hasBorder = false; }), K::kLeaveAlone},
      {"borderless but iconic", with([](auto& in) { in.hasBorder = false, in.iconic = true; }), K::kRectMinusHoles},
      {"refused by the form", with([](auto& in) { in.refusedByForm = true; }), K::kLeaveAlone},
      {"docked child", with([](auto& in) { in.dockedChild = true; }), K::kNone},
      {"locked docked child", with([](auto& in) { in.dockedChild = true, in.regionLocked = true; }), K::kLeaveAlone},
      {"maximized", with([](auto& in) { in.maximized = true; }), K::kInsideFrame},
      {"maximized, max width", with([](auto& in) { in.maximized = true, in.maxWidthConstraint = 800; }),
       K::kRectMinusHoles},
      {"maximized, max height", with([](auto& in) { in.maximized = true, in.maxHeightConstraint = 600; }),
       K::kRectMinusHoles},
      {"maximized MDI child", with([](auto& in) { in.maximized = true, in.mdiChild = true; }), K::kRectMinusHoles},
  };
  for (const Case& c : cases) EXPECT_EQ(ChooseWindowRegion(c.in), c.kind) << c.name;

  EXPECT_EQ(MaximizedRegionRect(1040, 800, 7, 8), (plat::TRect{7, 8, 1033, 792}));
}

// ---- Holes cut from the region by the border masks' key-colour corners.

constexpr plat::TColor kKey = 0xFF00FF;
constexpr plat::TColor kPaint = 0x808080;

// One master bitmap with masks drawn side by side from text rows: '#' is
// the key colour. Each mask is one state of key-colour type.
struct MaskSheet {
  SkinPixels master = testing::Filled24(64, 12, kPaint);
  int managerStandIn = 0;
  int nextLeft = 0;

  TxMaskData Add(const std::vector<std::string>& rows, int wl, int wt, int wr, int wb) {
    const int width = static_cast<int>(rows[0].size());
    for (int y = 0; y < static_cast<int>(rows.size()); ++y)
      for (int x = 0; x < width; ++x)
        if (rows[y][x] == '#') testing::View(master).WritePixel(nextLeft + x, y, kKey);
    TxMaskData mask;
    mask.R = plat::Bounds(nextLeft, 0, width, static_cast<int>(rows.size()));
    mask.ImageCount = 1;
    mask.WL = static_cast<int16_t>(wl);
    mask.WT = static_cast<int16_t>(wt);
    mask.WR = static_cast<int16_t>(wr);
    mask.WB = static_cast<int16_t>(wb);
    mask.Manager = reinterpret_cast<const TxSkinManager*>(&managerStandIn);
    nextLeft += width + 2;
    return mask;
  }
};

// 8 x 8, corners of 3: two pixels cut on the outer row, one on the next.
const std::vector<std::string> kRoundCorners = {
    "##....##", "#......#", "........", "........", "........", "........", "#......#", "##....##",
};

const std::vector<std::string> kSquareCorners = {
    "........", "........", "........", "........", "........", "........", "........", "........",
};

// 12 x 10, top corners of 5 rows: a staircase, deeper on the left; the
// bottom corners are 2 rows with one pixel cut each side.
const std::vector<std::string> kStaircase = {
    "#####..#####", "###......###", "##........##", "#..........#", "#...........",
    "............", "............", "............", "............", "#..........#",
};

// 8 x 4 title mask: three pixels cut on its top row, one below.
const std::vector<std::string> kTitleCorners = {
    "###..###",
    "#......#",
    "........",
    "........",
};

// Whether pixel (x, y) stays in the region: in the rectangle and no hole.
bool InRegion(const FormRegionShape& shape, int x, int y) {
  if (!shape.rect.Contains({x, y})) return false;
  for (const plat::TRect& hole : shape.holes)
    if (hole.Contains({x, y})) return false;
  return true;
}

struct HoleFixture : ::testing::Test {
  MaskSheet sheet;
  TxMaskData round = sheet.Add(kRoundCorners, 3, 3, 3, 3);
  TxMaskData square = sheet.Add(kSquareCorners, 3, 3, 3, 3);
  TxMaskData stairs = sheet.Add(kStaircase, 5, 5, 5, 2);
  TxMaskData title = sheet.Add(kTitleCorners, 3, 3, 3, 0);

  FormRegionMasks Masks(const TxMaskData* border, const TxMaskData* titleBorder) const {
    return {border, titleBorder, &sheet.master};
  }
};

TEST_F(HoleFixture, HolesPerSkin) {
  const TAOR roundHoles100x60 = {
      // top corners at row 0; right ones moved to the form's right edge
      {0, 0, 2, 1}, {98, 0, 100, 1}, {0, 1, 1, 2}, {99, 1, 100, 2},
      // bottom corners: mask rows 5..7 on form rows 57..59
      {0, 58, 1, 59}, {99, 58, 100, 59}, {0, 59, 2, 60}, {98, 59, 100, 60}};
  const TAOR titleHoles100 = {{0, 0, 3, 1}, {97, 0, 100, 1}, {0, 1, 1, 2}, {99, 1, 100, 2}};
  TAOR roundAndTitle = roundHoles100x60;
  roundAndTitle.insert(roundAndTitle.end(), titleHoles100.begin(), titleHoles100.end());

  struct Case {
    const char* name;
    int width, height;
    FormRegionMasks masks;
    TAOR holes;
  } cases[] = {
      {"round corners, no title section", 100, 60, Masks(&round, nullptr), roundHoles100x60},
      {"round corners and a title mask", 100, 60, Masks(&round, &title), roundAndTitle},
      {"title mask only", 100, 60, Masks(nullptr, &title), titleHoles100},
      {"no masks", 100, 60, Masks(nullptr, nullptr), {}},
      {"square corners", 100, 60, Masks(&square, nullptr), {}},
      {"square corners, round title", 100, 60, Masks(&square, &title), titleHoles100},
      {"staircase",
       50,
       40,
       Masks(&stairs, nullptr),
       {{0, 0, 5, 1}, {45, 0, 50, 1}, {0, 1, 3, 2}, {47, 1, 50, 2}, {0, 2, 2, 3}, {48, 2, 50, 3},
        {0, 3, 1, 4}, {49, 3, 50, 4}, {0, 4, 1, 5},  // the fifth step only on the left
        {0, 39, 1, 40}, {49, 39, 50, 40}}},           // bottom: mask rows 8..9 on rows 38..39
      // An iconic window 160 x 31 wide: the right corners at 160.
      {"iconic",
       FormWidth(500, true, 160),
       31,
       Masks(&round, nullptr),
       {{0, 0, 2, 1}, {158, 0, 160, 1}, {0, 1, 1, 2}, {159, 1, 160, 2},
        {0, 29, 1, 30}, {159, 29, 160, 30}, {0, 30, 2, 31}, {158, 30, 160, 31}}},
  };
  for (const Case& c : cases) EXPECT_EQ(PrepareRegionHoles(c.width, c.height, c.masks), c.holes) << c.name;
}

TEST_F(HoleFixture, SquareCornersCutNothing) {
  const TAOR holes = PrepareRegionHoles(100, 60, Masks(&square, nullptr));
  EXPECT_TRUE(holes.empty());
  const FormRegionShape shape = FormRegionAt(0, 0, 100, 60, holes);
  EXPECT_EQ(shape.rect, (plat::TRect{0, 0, 100, 60}));
  EXPECT_TRUE(InRegion(shape, 0, 0));
  EXPECT_TRUE(InRegion(shape, 99, 59));
}

TEST_F(HoleFixture, MaskWithoutImagesCutsNothing) {
  TxMaskData noImages = round;
  noImages.ImageCount = 0;
  EXPECT_TRUE(PrepareRegionHoles(100, 60, Masks(&noImages, nullptr)).empty());
}

TEST_F(HoleFixture, FormSmallerThanItsCorners) {
  // 4 x 4 with corners of 3: the right corners start left of the left
  // ones' end and the bottom rows (from row 1) overlap the top ones.
  const TAOR holes = PrepareRegionHoles(4, 4, Masks(&round, nullptr));
  EXPECT_EQ(holes, (TAOR{{0, 0, 2, 1}, {2, 0, 4, 1}, {0, 1, 1, 2}, {3, 1, 4, 2},  // top
                         {0, 2, 1, 3}, {3, 2, 4, 3}, {0, 3, 2, 4}, {2, 3, 4, 4}}));  // bottom
  // What stays is the 2 x 2 middle.
  const FormRegionShape shape = FormRegionAt(0, 0, 4, 4, holes);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      EXPECT_EQ(InRegion(shape, x, y), x >= 1 && x <= 2 && y >= 1 && y <= 2) << x << "," << y;

  // 2 x 2: every pixel is cut.
  const FormRegionShape tiny = FormRegionAt(0, 0, 2, 2, PrepareRegionHoles(2, 2, Masks(&round, nullptr)));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_FALSE(InRegion(tiny, x, y)) << x << "," << y;
}

TEST_F(HoleFixture, HolesMoveWithTheForm) {
  const TAOR holes = PrepareRegionHoles(100, 60, Masks(&round, nullptr));
  struct Case {
    int x, y;
    plat::TRect rect, firstHole, lastHole;
  } cases[] = {
      {0, 0, {0, 0, 100, 60}, {0, 0, 2, 1}, {98, 59, 100, 60}},
      {10, 20, {10, 20, 110, 80}, {10, 20, 12, 21}, {108, 79, 110, 80}},
      {-5, 7, {-5, 7, 95, 67}, {-5, 7, -3, 8}, {93, 66, 95, 67}},
  };
  for (const Case& c : cases) {
    const FormRegionShape shape = FormRegionAt(c.x, c.y, 100, 60, holes);
    EXPECT_EQ(shape.rect, c.rect);
    ASSERT_EQ(shape.holes.size(), holes.size());
    EXPECT_EQ(shape.holes.front(), c.firstHole);
    EXPECT_EQ(shape.holes.back(), c.lastHole);
    // The form's own corner pixel is cut, the one beside the cut stays.
    EXPECT_FALSE(InRegion(shape, c.x, c.y));
    EXPECT_TRUE(InRegion(shape, c.x + 2, c.y));
    EXPECT_FALSE(InRegion(shape, c.x + 99, c.y + 59));
    EXPECT_TRUE(InRegion(shape, c.x + 1, c.y + 1));
  }
  EXPECT_TRUE(FormRegionAt(3, 4, 100, 60, {}).holes.empty());
}

}  // namespace
}  // namespace skin
