// Loading a stored skin that carries its lists instead of packed data.
#include <gtest/gtest.h>

#include "platform/gdi/Color.h"
#include "skin/engine/SkinLoader.h"
#include "skin/engine/SkinTestFiles.h"

namespace skin {
namespace {

// A made-up address that is only compared, never followed, to check that each record names the
// manager it was given.
const TxSkinManager* const kManager = reinterpret_cast<const TxSkinManager*>(0x4321);

LoadOptions Options() {
  LoadOptions o;
  o.manager = kManager;
  return o;
}

// With neither lists nor data every table is empty, and the info keeps the stored path's defaults:
// the key colour as border colour and a blur of -1.
TEST(SkinLoaderStored, WithoutDataAndItemsTheTablesAreEmpty) {
  const LoadedSkin skin = LoadSkinFromStored(StoredSkin{}, SkinDecoders{}, Options());
  EXPECT_TRUE(skin.tables.Sections.empty());
  EXPECT_TRUE(skin.tables.Masks.empty());
  EXPECT_TRUE(skin.tables.Patterns.empty());
  EXPECT_TRUE(skin.tables.MasterBitmap.Empty());
  EXPECT_EQ(skin.info.BorderColor, kSkinKeyColor);
  EXPECT_EQ(skin.info.Shadow1Blur, -1);
}

// The rectangle item has no name, so it points into the master bitmap; the named item brings its
// own 30 x 12 picture.
TEST(SkinLoaderStored, Images) {
  StoredSkin stored;
  stored.MasterBitmap = testing::Filled(50, 40, 32, 0x112233);
  StoredSkinImage rect;
  rect.SectionName = "button";
  rect.PropertyName = "bordersmask";
  rect.Left = 0;
  rect.Top = 0;
  rect.Right = 18;
  rect.Bottom = 12;
  rect.ImageCount = 0;  // three states over a mask half
  rect.MaskType = 0;
  rect.StretchMode = 5;
  StoredSkinImage own;
  own.Name = "OWN";
  own.Image = testing::Filled(30, 12, 32, 0x445566);
  own.SectionName = "GLOBALINFO";
  own.PropertyName = "BOXCHECKED";
  own.ImageCount = 3;
  own.MaskType = 0;
  own.BorderWidth = 4;
  own.ImgType = TzImgType::itisaGlyph;
  StoredSkinImage widths = rect;
  widths.PropertyName = "W";
  widths.WL = 1;
  widths.WB = 2;
  StoredSkinImage broken = rect;
  broken.PropertyName = "BROKEN";
  broken.ImageCount = 2;
  broken.MaskType = -1;  // nothing to divide the height by: skipped
  stored.Images = {rect, own, broken, widths};

  const LoadedSkin skin = LoadSkinFromStored(stored, SkinDecoders{}, Options());
  EXPECT_EQ(skin.tables.MasterBitmap.bitsPerPixel, 24);
  EXPECT_EQ(skin.tables.MasterBitmap.width, 50);
  // The item with mask type -1 is dropped, so the rest close up: rect, own, then widths.
  ASSERT_EQ(skin.tables.Masks.size(), 3u);
  const TxMaskData& r = skin.tables.Masks[0];
  EXPECT_EQ(r.SectionName, "BUTTON");
  EXPECT_EQ(r.PropertyName, "BORDERSMASK");
  EXPECT_EQ(r.Image, nullptr);
  EXPECT_EQ(r.R, plat::Rect(0, 0, 18, 12));
  EXPECT_EQ(r.ImageCount, 3);
  EXPECT_EQ(r.MaskType, 1);
  EXPECT_EQ(r.StretchMode, 5);
  // None of the four widths was stored, so each is filled with the default, here 2.
  EXPECT_EQ((std::vector<int>{r.WL, r.WT, r.WR, r.WB}), (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(r.Manager, kManager);
  const TxMaskData& o = skin.tables.Masks[1];
  ASSERT_TRUE(o.Image);
  EXPECT_EQ(o.Image->bitsPerPixel, 24);
  EXPECT_EQ(o.R, plat::Rect(0, 0, 30, 12));
  EXPECT_EQ(o.ImgType, TzImgType::itisaGlyph);
  // The own image's border width of 4 fills all four widths.
  EXPECT_EQ((std::vector<int>{o.WL, o.WT, o.WR, o.WB}), (std::vector<int>{4, 4, 4, 4}));
  const TxMaskData& w = skin.tables.Masks[2];
  // Widths that were stored are kept as given, zeros included, rather than replaced by the
  // default.
  EXPECT_EQ((std::vector<int>{w.WL, w.WT, w.WR, w.WB}), (std::vector<int>{1, 0, 0, 2}));
}

// The first BACK item has no picture and borrows that of the later BACK item; LONE has no partner
// and stays empty, yet still gives a pattern.
TEST(SkinLoaderStored, PatternsBorrowThePictureOfTheirName) {
  StoredSkin stored;
  stored.Patterns = {{"BACK", SkinPixels{}, "form", "pattern"},
                     {"BACK", testing::Filled(400, 300, 24, 0x010203), "FORM", "HOTPATTERN"},
                     {"LONE", SkinPixels{}, "X", "PATTERN"}};
  const LoadedSkin skin = LoadSkinFromStored(stored, SkinDecoders{}, Options());
  ASSERT_EQ(skin.tables.Patterns.size(), 3u);
  EXPECT_EQ(skin.tables.Patterns[0].SectionName, "FORM");
  EXPECT_EQ(skin.tables.Patterns[0].PropertyName, "PATTERN");
  EXPECT_EQ(skin.tables.Patterns[0].Image->width, 400);
  EXPECT_TRUE(skin.tables.Patterns[2].Image->Empty());
}

// On the stored path the section values are copied with no parent lookup and no colour conversion.
TEST(SkinLoaderStored, SectionsAreCopiedAsStored) {
  StoredSkin stored;
  stored.Version = 6.03;
  stored.Author = "A";
  stored.Description = "D";
  stored.Shadow1Color = 5;
  stored.Shadow1Offset = 6;
  stored.Shadow1Blur = 7;
  stored.Shadow1Transparency = 8;
  stored.BorderColor = 9;
  StoredSkinGeneral base;
  base.SectionName = "BASE";
  base.Color = plat::clBtnFace;
  base.FontColor = "1 2 3 4 5";
  base.HotFontColor = "1 2 3 4";
  base.GradientData = "1;2;3;0;0";
  base.HotGradientData = "1;x;3;0;0";
  base.FadingIterations = 0;
  base.ShowFocus = true;
  base.GlowCount = 2;
  StoredSkinGeneral child;
  child.SectionName = "CHILD";
  child.ParentClass = "BASE";
  child.FontColor = "1 2 x 4 5";
  stored.GeneralData = {base, child};

  LoadOptions options = Options();
  options.previousInfo.BiSpace = 11;
  options.previousInfo.BIconMinGlowMargin = 12;
  options.previousInfo.Shadow1Color = 99;
  const LoadedSkin skin = LoadSkinFromStored(stored, SkinDecoders{}, options);
  ASSERT_EQ(skin.tables.Sections.size(), 2u);
  const TxGeneralData& b = skin.tables.Sections[0];
  EXPECT_EQ(b.Color, plat::clBtnFace);  // not converted
  EXPECT_EQ(std::vector<TColor>(b.FontColor, b.FontColor + 5), (std::vector<TColor>{1, 2, 3, 4, 5}));
  // Four words where five are needed read as absent, leaving the defaults 0 then four -1.
  EXPECT_EQ(std::vector<TColor>(b.HotFontColor, b.HotFontColor + 5), (std::vector<TColor>{0, -1, -1, -1, -1}));
  EXPECT_EQ(b.GradientArray.size(), 1u);
  // A word that is no number in any stop leaves the whole hot gradient without stops.
  EXPECT_TRUE(b.HotGradientArray.empty());  // a word that is no number: no stops
  EXPECT_EQ(b.FadingIterations, 0);
  EXPECT_TRUE(b.ShowFocus);
  const TxGeneralData& c = skin.tables.Sections[1];
  EXPECT_EQ(c.ParentClass, "BASE");
  // The child names BASE as parent yet gets none of its values, and its font colours with "x" read
  // as absent.
  EXPECT_EQ(c.GlowCount, 0);  // no inheritance on this path
  EXPECT_EQ(std::vector<TColor>(c.FontColor, c.FontColor + 5), (std::vector<TColor>{0, -1, -1, -1, -1}));

  const TxSkinInfo& i = skin.info;
  EXPECT_DOUBLE_EQ(i.Version, 6.03);
  EXPECT_EQ(i.Author, "A");
  EXPECT_EQ(i.Description, "D");
  EXPECT_EQ((std::vector<int>{i.Shadow1Color, i.Shadow1Offset, i.Shadow1Blur, i.Shadow1Transparency, i.BorderColor}),
            (std::vector<int>{5, 6, 7, 8, 9}));
  // Shadow1Color comes from the stored skin (5, not 99), while the title-button values are carried
  // over from previousInfo.
  EXPECT_EQ(i.BiSpace, 11);  // the title-button values stay those of the skin before
  EXPECT_EQ(i.BIconMinGlowMargin, 12);
}

// An extra section added on the stored path still resolves its parent, case-insensitively, and
// inherits GlowCount 3 from the stored BASE.
TEST(SkinLoaderStored, CommonSectionsFollow) {
  StoredSkin stored;
  StoredSkinGeneral base;
  base.SectionName = "BASE";
  base.GlowCount = 3;
  stored.GeneralData = {base};
  LoadOptions options = Options();
  options.commonSections = {"[EXTRA]", "PARENTCLASS=Base", "BORDERSMASK=# (0,0,9,9) (1,0)"};
  const LoadedSkin skin = LoadSkinFromStored(stored, SkinDecoders{}, options);
  ASSERT_EQ(skin.tables.Sections.size(), 2u);
  EXPECT_EQ(skin.tables.Sections[1].GlowCount, 3);
  // The extra section's rectangle list is its only image, stored under the upper-cased EXTRA.
  ASSERT_EQ(skin.tables.Masks.size(), 1u);
  EXPECT_EQ(skin.tables.Masks[0].SectionName, "EXTRA");
}

}  // namespace
}  // namespace skin
