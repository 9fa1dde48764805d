// Loading a skin's text with its files into fresh tables.
#include "skin/engine/SkinLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/FormatSettings.h"
#include "platform/gdi/Color.h"
#include "skin/engine/SkinLoaderTestSupport.h"

namespace skin {
namespace {

using testing::FakeImageFile;
using testing::Lines;

// A made-up address that is only compared, never followed, to check that every record names the
// manager set in the fixture.
const TxSkinManager* const kManager = reinterpret_cast<const TxSkinManager*>(0x1234);

class SkinLoaderTest : public ::testing::Test {
 protected:
  SkinLoaderTest() { options.manager = kManager; }

  // Every skin gets a Master.bmp entry of 100 x 60, plus any extra entries, and is decoded with
  // the fake decoders.
  LoadedSkin Load(const std::string& text, std::vector<PackedSkinSource::Entry> extra = {}) {
    std::vector<PackedSkinSource::Entry> entries = {{"Master.bmp", testing::Bmp24(100, 60)}};
    for (auto& e : extra) entries.push_back(std::move(e));
    const PackedSkinSource files(std::move(entries));
    return LoadSkinFromText(text, files, testing::FakeDecoders(), options);
  }
  // The one image of (section, property); fails the test when there is not exactly one.
  static const TxMaskData& Image(const LoadedSkin& skin, const std::string& section, const std::string& property) {
    // Counts matches so a duplicate or missing record fails the test instead of passing on the
    // first hit.
    const TxMaskData* found = nullptr;
    int count = 0;
    for (const TxMaskData& m : skin.tables.Masks) {
      if (m.SectionName == section && m.PropertyName == property) {
        found = &m;
        ++count;
      }
    }
    EXPECT_EQ(count, 1) << section << "/" << property;
    // When nothing is found a default record is returned, so the checks that follow read empty
    // values instead of crashing.
    static const TxMaskData none;
    return found != nullptr ? *found : none;
  }
  // Gives the index of the section with this exact name, or -1 when there is none.
  static int Section(const LoadedSkin& skin, const std::string& name) {
    for (size_t i = 0; i < skin.tables.Sections.size(); ++i) {
      if (skin.tables.Sections[i].SectionName == name) return static_cast<int>(i);
    }
    return -1;
  }

  LoadOptions options;
};

TEST_F(SkinLoaderTest, SectionsInFileOrderWithTheirValuesAndTheAbsentOnes) {
  // GLOBALINFO, Button and EMPTY give three sections, EMPTY with no keys at all.
  const LoadedSkin skin = Load(Lines({
      "[GLOBALINFO]", "COLOR=$FF00000F", "HOTCOLOR=$FF00000F",
      "[Button]", "PARENTCLASS=GLOBALINFO", "FONTCOLOR=255", "GLOW=2", "GLOWMARGIN=3",
      "SHOWFOCUS=true", "FADINGENABLED=TRUE", "GIVEOWNFONT=yes", "RESERVEDBOOLEAN=True",
      "TRANSPARENCY=10", "HOTTRANSPARENCY=20", "GRADIENTPERCENT=30", "HOTGRADIENTPERCENT=40",
      "IMAGEPERCENT=50", "HOTIMAGEPERCENT=60", "FADINGITERATIONS=7",
      "GRADIENTDATA=15132390;13027014;100;0;0;13027014;13027014;0;0;0",
      "HOTGRADIENTDATA=1;2;250;1;0",
      "[EMPTY]",
  }));
  const auto& s = skin.tables.Sections;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[0].SectionName, "GLOBALINFO");
  EXPECT_EQ(s[1].SectionName, "Button");  // as written
  EXPECT_EQ(s[2].SectionName, "EMPTY");
  // COLOR becomes RGB, HOTCOLOR stays as read.
  EXPECT_EQ(s[0].Color, plat::ColorToRGB(plat::clBtnFace));
  EXPECT_EQ(s[0].HotColor, plat::clBtnFace);
  const TxGeneralData& b = s[1];
  EXPECT_EQ(b.ParentClass, "GLOBALINFO");
  EXPECT_EQ(b.Color, plat::ColorToRGB(plat::clBtnFace));  // inherited, then converted
  EXPECT_EQ(b.FontColor[0], 255);
  EXPECT_EQ(b.FontColor[1], -1);
  EXPECT_EQ(b.GlowCount, 2);
  EXPECT_EQ(b.GlowMargin, 3);
  EXPECT_TRUE(b.ShowFocus);
  EXPECT_TRUE(b.FadingEnabled);
  // "yes" is not a true word: only spellings of true such as "true", "TRUE" and "True" count.
  EXPECT_FALSE(b.GiveOwnFont);
  EXPECT_TRUE(b.ReservedBoolean);
  EXPECT_EQ(b.Transparency, 10);
  EXPECT_EQ(b.HotTransparency, 20);
  EXPECT_EQ(b.GradientPercent, 30);
  EXPECT_EQ(b.HotGradientPercent, 40);
  EXPECT_EQ(b.ImagePercent, 50);
  EXPECT_EQ(b.HotImagePercent, 60);
  EXPECT_EQ(b.FadingIterations, 7);
  // Each stop takes five fields, so ten fields give two stops.
  ASSERT_EQ(b.GradientArray.size(), 2u);
  EXPECT_EQ(b.GradientArray[0].Color1, 15132390);
  EXPECT_EQ(b.GradientArray[1].Color2, 13027014);
  ASSERT_EQ(b.HotGradientArray.size(), 1u);
  // The third field of 250 comes out as a Percent of 100, and the fourth field gives Mode 1.
  EXPECT_EQ(b.HotGradientArray[0].Percent, 100);
  EXPECT_EQ(b.HotGradientArray[0].Mode, 1);

  const TxGeneralData absent;
  const TxGeneralData& e = s[2];
  EXPECT_EQ(e.ParentClass, "");
  // A section with no keys shows the absent values: white colours, font colours 0 then four -1,
  // five fading iterations, a one-space gradient text and an empty hot one.
  EXPECT_EQ(e.Color, 0xFFFFFF);
  EXPECT_EQ(e.HotColor, 0xFFFFFF);
  EXPECT_EQ(std::vector<TColor>(e.FontColor, e.FontColor + 5), (std::vector<TColor>{0, -1, -1, -1, -1}));
  EXPECT_EQ(std::vector<TColor>(e.HotFontColor, e.HotFontColor + 5), (std::vector<TColor>{0, -1, -1, -1, -1}));
  EXPECT_EQ(e.FadingIterations, 5);
  EXPECT_EQ(e.GradientData, " ");
  EXPECT_TRUE(e.GradientArray.empty());
  EXPECT_EQ(e.HotGradientData, "");
  EXPECT_FALSE(e.ShowFocus);
}

TEST_F(SkinLoaderTest, InheritedReaders) {
  const LoadedSkin skin = Load(Lines({
      "[BASE]", "TCLEFT=5", "GRADIENTDATA=1;2;3;0;0", "SHOWFOCUS=TRUE", "GLOW=4",
      "[MID]", "PARENTCLASS=BASE", "GLOW=-1", "GRADIENTDATA=?",
      "[LEAF]", "PARENTCLASS=MID", "TCLEFT=-1",
      "[SELF]", "PARENTCLASS=SELF", "GLOW=-1",
      "[LOWER]", "PARENTCLASS=base",
      "[ORPHAN]", "PARENTCLASS=NOSUCH",
  }));
  const auto& s = skin.tables.Sections;
  const TxGeneralData& leaf = s[Section(skin, "LEAF")];
  // TCLEFT fills FontColor[1]; LEAF's -1 and MID's lack of it send the lookup to BASE, which gives
  // 5.
  EXPECT_EQ(leaf.FontColor[1], 5);  // -1 counts as absent: two steps up
  EXPECT_EQ(leaf.GlowCount, 4);
  EXPECT_EQ(leaf.GradientData, "1;2;3;0;0");  // "?" counts as absent
  EXPECT_EQ(leaf.GradientArray.size(), 1u);
  EXPECT_TRUE(leaf.ShowFocus);
  EXPECT_EQ(leaf.ParentClass, "MID");  // its own, not inherited
  const TxGeneralData& self = s[Section(skin, "SELF")];
  // A section naming itself as parent finds nothing more, so its values stay absent.
  EXPECT_EQ(self.GlowCount, 0);
  EXPECT_EQ(self.FontColor[1], -1);
  EXPECT_EQ(s[Section(skin, "LOWER")].FontColor[1], 5);  // sections are found in any letter case
  // A parent that does not exist leaves the section with the defaults.
  EXPECT_EQ(s[Section(skin, "ORPHAN")].FadingIterations, 5);
}

// A PARENTCLASS chain that loops through more than one section ends at the
// section met again, as if the key were missing; it used to recurse until
// the stack ran out.
TEST_F(SkinLoaderTest, AParentChainThatLoopsEnds) {
  // A names B, B names C and C names A in lower case, so every lookup that finds no value goes
  // round the ring.
  const LoadedSkin skin = Load(Lines({
      "[A]", "PARENTCLASS=B", "GLOW=3",
      "[B]", "PARENTCLASS=C",
      "[C]", "PARENTCLASS=a", "TCTOP=9",
  }));
  const auto& s = skin.tables.Sections;
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(s[1].GlowCount, 3);   // B -> C -> A gives it
  // TCTOP fills FontColor[2]: A finds 9 two steps away, through B to C.
  EXPECT_EQ(s[0].FontColor[2], 9);
  EXPECT_EQ(s[0].FadingIterations, 5);  // nobody gives it: the default, after one round
  // No section in the ring sets TCLEFT, so C ends with the absent -1.
  EXPECT_EQ(s[2].FontColor[1], -1);
}

TEST_F(SkinLoaderTest, GradientTextsThatGiveNoStops) {
  // A single space, N/A, a bad third field and a bad field in a second stop each leave no stops;
  // in the last case the good first stop is dropped too.
  const LoadedSkin skin = Load(Lines({
      "[BLANK]", "GRADIENTDATA= ",
      "[NA]", "GRADIENTDATA=N/A", "HOTGRADIENTDATA=N/A",
      "[BAD]", "GRADIENTDATA=1;2;x;0;0", "HOTGRADIENTDATA=1;2;3;0;0;4;5;zz;0;0", "GLOW=2",
      "[AFTER]", "GLOW=1",
  }));
  const auto& s = skin.tables.Sections;
  ASSERT_EQ(s.size(), 4u);
  for (const TxGeneralData& g : s) {
    EXPECT_TRUE(g.GradientArray.empty()) << g.SectionName;
    EXPECT_TRUE(g.HotGradientArray.empty()) << g.SectionName;
  }
  // The gradient text is kept as written even though it gave no stops, and the keys after it are
  // still read.
  EXPECT_EQ(s[2].GradientData, "1;2;x;0;0");
  EXPECT_EQ(s[2].GlowCount, 2);
  EXPECT_EQ(s[3].GlowCount, 1);
}

TEST_F(SkinLoaderTest, ImagesOfTheMasterBitmapFormsAndWhatGivesNone) {
  // The four prefixes @, ^, ~ and # select the different master-bitmap and rectangle forms, none
  // of which needs a file.
  const LoadedSkin skin = Load(Lines({
      "[GLOBALINFO]", "MASTERBITMAP=MASTER.BMP", "COLOR=14604248",
      "BOXCHECKED=@0039@0000@0078@0026@3@1", "LONELY=#",
      "[Panel]", "BORDERSMASK=^0054^0080^0066^0092^0000^0000^0000^0000^2^1^1^0",
      "PATTERN=~0078~0000~0156~0048~00", "HOTPATTERN=~0078~0000~0156~0048~00~1",
      "frame=# (0,0,90,60) (3,1)",
  }));
  EXPECT_EQ(skin.tables.MasterBitmap.width, 100);
  EXPECT_EQ(skin.tables.MasterBitmap.bitsPerPixel, 24);
  // Five images: BOXCHECKED, BORDERSMASK, PATTERN, HOTPATTERN and FRAME.
  ASSERT_EQ(skin.tables.Masks.size(), 5u);  // no image for COLOR, "#" or MASTERBITMAP
  const TxMaskData& box = Image(skin, "GLOBALINFO", "BOXCHECKED");
  EXPECT_EQ(box.ImgType, TzImgType::itisaGlyph);
  EXPECT_EQ(box.Image, nullptr);
  const TxMaskData& border = Image(skin, "Panel", "BORDERSMASK");  // names as written
  EXPECT_EQ(border.WL, 2);
  EXPECT_EQ(border.WT, 2);
  const TxMaskData& pattern = Image(skin, "Panel", "PATTERN");
  // The four fields of the ~ form become the rectangle 78, 0, 156, 48; without a sixth field the
  // mask type is 0, with "~1" it is 1.
  EXPECT_EQ(pattern.R, plat::Rect(78, 0, 156, 48));
  EXPECT_EQ(pattern.StretchMode, 0);
  EXPECT_EQ(pattern.MaskType, 0);
  EXPECT_EQ(pattern.ImageCount, 1);
  EXPECT_EQ(Image(skin, "Panel", "HOTPATTERN").MaskType, 1);
  EXPECT_EQ(Image(skin, "PANEL", "FRAME").ImageCount, 3);  // a rectangle list's names are upper-cased
  for (const TxMaskData& m : skin.tables.Masks) EXPECT_EQ(m.Manager, kManager);
  // Images in file order, section by section.
  EXPECT_EQ(skin.tables.Masks[0].PropertyName, "BOXCHECKED");
  EXPECT_EQ(skin.tables.Masks[4].PropertyName, "FRAME");
}

TEST_F(SkinLoaderTest, ImagesOfTheirOwnFiles) {
  const std::vector<uint8_t> png = FakeImageFile("PNG", 30, 20);
  // The entry stored as big.bmp is found by the value BIG.BMP, while the value BIG.bmp in LOWEXT
  // finds nothing.
  const LoadedSkin skin = Load(
      Lines({
          "[BUTTON]", "BORDERSMASK=!BIG.BMP!3!1!0", "TEX=!TEX32.BMP!1!0!1", "GLOW0=!GLOW.PNG!1!0!3!1!2!3!4",
          "OLD=old.bmp", "MISSING=!NONE.BMP!3!1!0", "LOWEXT=!BIG.bmp!3!1!0", "NOTPNG=!BIG.BMP.PNG!3!1!0",
          "BROKEN=!BROKEN.BMP!3!1!0",
      }),
      {{"big.bmp", testing::Bmp24(90, 60)},
       {"TEX32.BMP", plat::bmp::WriteFile(2, 2, 32, plat::bmp::kRgb, {}, {}, std::vector<uint8_t>(16, 0x40))},
       {"GLOW.PNG", png},
       {"OLD.BMP", testing::Bmp24(18, 12)},
       {"BROKEN.BMP", {'B', 'M', 1, 2, 3}}});
  const TxMaskData& big = Image(skin, "BUTTON", "BORDERSMASK");
  ASSERT_TRUE(big.Image);
  EXPECT_EQ(big.Image->bitsPerPixel, 24);
  EXPECT_EQ(big.R, plat::Rect(0, 0, 90, 60));
  EXPECT_EQ(big.StretchMode, 4);
  EXPECT_EQ(big.WL, 10);
  EXPECT_EQ(big.WT, 10);
  const TxMaskData& tex = Image(skin, "BUTTON", "TEX");
  ASSERT_TRUE(tex.Image);
  EXPECT_EQ(tex.Image->bitsPerPixel, 32);  // a texture keeps its depth
  const TxMaskData& glow = Image(skin, "BUTTON", "GLOW0");
  ASSERT_TRUE(glow.Image);
  EXPECT_EQ(glow.Image->bitsPerPixel, 32);
  EXPECT_EQ(glow.ImgType, TzImgType::itisaGlow);
  // The four fields after the image type of GLOW0 give the widths 1, 2, 3 and 4.
  EXPECT_EQ((std::vector<int>{glow.WL, glow.WT, glow.WR, glow.WB}), (std::vector<int>{1, 2, 3, 4}));
  // The white pixel was cleared to transparent black.
  EXPECT_EQ((std::vector<int>{glow.Image->Row(0)[0], glow.Image->Row(0)[1], glow.Image->Row(0)[2], glow.Image->Row(0)[3]}),
            (std::vector<int>{0, 0, 0, 0}));
  // Byte 7 is the alpha of the second pixel, which keeps the fake decoder's 200 since only white
  // pixels are cleared.
  EXPECT_EQ(glow.Image->Row(0)[7], 200);
  const TxMaskData& old = Image(skin, "BUTTON", "OLD");
  // The bare value old.bmp is an old bitmap: upper-cased to find OLD.BMP, then three states with
  // mask type 1.
  EXPECT_EQ(old.ImageCount, 3);
  EXPECT_EQ(old.MaskType, 1);
  EXPECT_EQ(old.WL, 2);
  EXPECT_EQ(old.WT, 2);
  // A missing file, a lower-case extension, a name with ".BMP" whose file
  // is not there and a damaged file give nothing.
  EXPECT_EQ(skin.tables.Masks.size(), 4u);
}

// Values that cannot be read used to end the load at that key with the
// tables half filled. Each is skipped now, and every key after it loads.
TEST_F(SkinLoaderTest, BadValuesAreSkippedAndTheLoadGoesOn) {
  // Each bad value sits between good keys to show that skipping one does not stop the keys after
  // it, in this section or the next.
  const LoadedSkin skin = Load(Lines({
      "[GLOBALINFO]", "MASTERBITMAP=MASTER.BMP", "SHADOW1OFFSET=abc", "SHADOW1BLUR=2", "VERSION=x",
      "[A]",
      "ZEROCOUNT=^0000^0000^0012^0012^0000^0000^0000^0000^0^1^1^0",
      "BADDIGIT=^00x0^0000^0012^0012^0000^0000^0000^0000^2^1^1^0",
      "SHORT=@0039@0000@0078",
      "NOFOURTH=!B.BMP!3!1",
      "ZEROOWN=!B.BMP!0!1!0",
      "GRADIENTDATA=1;2;x;0;0",
      "GOOD1=@0039@0000@0078@0026@3@1",
      "[B]", "GOOD2=~0078~0000~0156~0048~00", "GLOW=7",
  }), {{"B.BMP", testing::Bmp24(9, 9)}});
  // Bad values do not drop sections: GLOBALINFO, A and B are all there, and B's GLOW=7 is read.
  ASSERT_EQ(skin.tables.Sections.size(), 3u);
  EXPECT_EQ(skin.tables.Sections[2].GlowCount, 7);
  ASSERT_EQ(skin.tables.Masks.size(), 2u);
  EXPECT_EQ(skin.tables.Masks[0].PropertyName, "GOOD1");
  EXPECT_EQ(skin.tables.Masks[1].PropertyName, "GOOD2");
  // Words that are no number leave the absent values, 0 for the offset and the version, while the
  // good SHADOW1BLUR beside them is read.
  EXPECT_EQ(skin.info.Shadow1Offset, 0);  // absent value
  EXPECT_EQ(skin.info.Shadow1Blur, 2);
  EXPECT_EQ(skin.info.Version, 0);
}

TEST_F(SkinLoaderTest, WholeSkinValuesOfGlobalInfo) {
  // The guard puts the global format settings back when the test ends, so setting a comma here
  // does not leak into other tests.
  plat::FormatSettingsGuard guard;
  plat::GlobalFormatSettings().decimalSeparator = ',';
  const LoadedSkin skin = Load(Lines({
      "[GLOBALINFO]", "VERSION=6.03", "AUTHOR=Кто-то", "DESCRIPTION=A skin", "SHADOW1COLOR=$0000FF",
      "SHADOW1OFFSET=3", "SHADOW1BLUR=5", "SHADOW1TRANSPARENCY=40", "BISPACE=1", "BIVALIGN=0x2",
      "BIRIGHT=3", "BILEFT=4", "BORDERCOLOR=255", "BICONCLOSEGLOW=6", "BICONCLOSEGLOWMARGIN=7",
      "BICONMAXGLOW=8", "BICONMAXGLOWMARGIN=9", "BICONMINGLOW=10", "BICONMINGLOWMARGIN=11",
  }));
  const TxSkinInfo& i = skin.info;
  // VERSION is written with a point yet read as 6.03 while the global separator is a comma, and
  // the load leaves that setting as it was.
  EXPECT_DOUBLE_EQ(i.Version, 6.03);
  EXPECT_EQ(plat::GlobalFormatSettings().decimalSeparator, ',');
  EXPECT_EQ(i.Author, "Кто-то");
  EXPECT_EQ(i.Description, "A skin");
  // The $ hex form gives 255, and BIVALIGN=0x2 gives 2.
  EXPECT_EQ(i.Shadow1Color, 255);
  EXPECT_EQ((std::vector<int>{i.Shadow1Offset, i.Shadow1Blur, i.Shadow1Transparency, i.BiSpace, i.BiVAlign,
                              i.BiRight, i.BiLeft, i.BorderColor, i.BIconCloseGlow, i.BIconCloseGlowMargin,
                              i.BIconMaxGlow, i.BIconMaxGlowMargin, i.BIconMinGlow, i.BIconMinGlowMargin}),
            (std::vector<int>{3, 5, 40, 1, 2, 3, 4, 255, 6, 7, 8, 9, 10, 11}));

  // A text without GLOBALINFO shows the absent values: version 0, blur -1 and border colour 0.
  const TxSkinInfo absent = Load("[OTHER]\r\n").info;
  EXPECT_EQ(absent.Version, 0);
  EXPECT_EQ(absent.Shadow1Blur, -1);
  EXPECT_EQ(absent.BorderColor, 0);
}

TEST_F(SkinLoaderTest, PackedEntriesAreFoundByTheNameAsWritten) {
  // The fixture's entry is named Master.bmp: the value MASTER.BMP finds it, while Master.bmp and a
  // name with no entry leave the master bitmap empty.
  EXPECT_EQ(Load("[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\n").tables.MasterBitmap.width, 100);
  EXPECT_TRUE(Load("[GLOBALINFO]\r\nMASTERBITMAP=Master.bmp\r\n").tables.MasterBitmap.Empty());
  EXPECT_TRUE(Load("[GLOBALINFO]\r\nMASTERBITMAP=NONE.BMP\r\n").tables.MasterBitmap.Empty());
}

TEST_F(SkinLoaderTest, LargeJpegsArePatternsAndSmallOnesTextures) {
  // The value big.jpg is upper-cased and found as BIG.JPG; NONE.JPG has no entry and gives
  // nothing.
  const LoadedSkin skin = Load(Lines({"[FORM]", "PATTERN=big.jpg", "HOTPATTERN=SMALL.JPEG", "X=NONE.JPG"}),
                               {{"BIG.JPG", FakeImageFile("JPG", 300, 300)},
                                {"SMALL.JPEG", FakeImageFile("JPG", 299, 300)}});
  ASSERT_EQ(skin.tables.Patterns.size(), 1u);
  EXPECT_EQ(skin.tables.Patterns[0].SectionName, "FORM");
  EXPECT_EQ(skin.tables.Patterns[0].PropertyName, "PATTERN");
  EXPECT_EQ(skin.tables.Patterns[0].Image->width, 300);
  const TxMaskData& small = Image(skin, "FORM", "HOTPATTERN");
  ASSERT_TRUE(small.Image);
  EXPECT_EQ(small.Image->width, 299);
  EXPECT_EQ(small.Image->bitsPerPixel, 24);
  EXPECT_EQ(small.ImgType, TzImgType::itisaTexture);
  EXPECT_EQ(small.ImageCount, 1);
  // A small JPEG becomes a texture of one image covering no rectangle, still narrowed to 24 bits
  // and tied to the manager.
  EXPECT_EQ(small.R, TRect{});
  EXPECT_EQ(small.Manager, kManager);
  EXPECT_EQ(skin.tables.Masks.size(), 1u);
}

TEST_F(SkinLoaderTest, WithoutDecodersPngAndJpegFilesGiveNothing) {
  const PackedSkinSource files({{"G.PNG", FakeImageFile("PNG", 4, 4)}, {"P.JPG", FakeImageFile("JPG", 400, 400)}});
  SkinDecoders none;
  // The PNG hook is cleared and the JPEG hook is empty by default, so neither file is decoded and
  // both keys are skipped.
  none.png = nullptr;
  const LoadedSkin skin = LoadSkinFromText("[A]\r\nG=!G.PNG!1!0!3\r\nP=P.JPG\r\n", files, none, options);
  EXPECT_TRUE(skin.tables.Masks.empty());
  EXPECT_TRUE(skin.tables.Patterns.empty());
}

TEST_F(SkinLoaderTest, ADecodersPictureThatDoesNotHoldItsSizeGivesNothing) {
  const PackedSkinSource files({{"G.PNG", FakeImageFile("PNG", 4, 4)}, {"P.JPG", FakeImageFile("JPG", 400, 400)}});
  SkinDecoders liar;
  // The PNG picture claims 4 x 4 at 32 bits but holds only 8 bytes, while the JPEG picture reports
  // 8 bits; both are refused.
  liar.png = [](std::span<const uint8_t>) {
    SkinPixels p = SkinPixels::Make(4, 4, 32);
    p.bits.resize(8);
    return std::optional<SkinPixels>(p);
  };
  liar.jpeg = [](std::span<const uint8_t>) {
    SkinPixels p = SkinPixels::Make(400, 400, 24);
    p.bitsPerPixel = 8;
    return std::optional<SkinPixels>(p);
  };
  const LoadedSkin skin = LoadSkinFromText("[A]\r\nG=!G.PNG!1!0!3\r\nP=P.JPG\r\n", files, liar, options);
  EXPECT_TRUE(skin.tables.Masks.empty());
  EXPECT_TRUE(skin.tables.Patterns.empty());
}

class TempFolder {
 public:
  // Named after the run's random seed so runs do not share a folder; anything left from an earlier
  // run is removed first.
  TempFolder() : path_(std::filesystem::temp_directory_path() / ("skin_loader_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()))) {
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ignored;
    // Uses the overload that reports errors in a code instead of throwing, so a failed cleanup
    // never throws from the destructor.
    std::filesystem::remove_all(path_, ignored);
  }
  // Ends with the platform separator, so a file name can be added straight after it.
  std::string Path() const { return path_.string() + std::string(1, std::filesystem::path::preferred_separator); }
  std::string Write(const std::string& relative, const std::vector<uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / relative;
    // Creates the parent folders first, so names with a subfolder can be written.
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file.string();
  }

 private:
  std::filesystem::path path_;
};

TEST_F(SkinLoaderTest, AFolderSkinTakesNamesInItsFolderOrFullPaths) {
  const TempFolder folder;
  folder.Write("MASTER.BMP", testing::Bmp24(10, 5));
  // A name with ":" is a full path (natively the colon sits in a folder name).
#ifdef _WIN32
  const std::string full = folder.Write("elsewhere/FULL.BMP", testing::Bmp24(7, 7));
#else
  const std::string full = folder.Write("else:where/FULL.BMP", testing::Bmp24(7, 7));
#endif
  const FolderSkinSource files(folder.Path());
  EXPECT_TRUE(files.Read("NOFILE.BMP") == std::nullopt);
  // Neither a missing file nor an empty name throws; both read as no file.
  EXPECT_TRUE(files.Read("") == std::nullopt);
  const LoadedSkin skin = LoadSkinFromText(
      "[GLOBALINFO]\r\nMASTERBITMAP=MASTER.BMP\r\nX=!" + full + "!1!0!0\r\n", files, testing::FakeDecoders(), options);
  EXPECT_EQ(skin.tables.MasterBitmap.width, 10);
  ASSERT_EQ(skin.tables.Masks.size(), 1u);
  EXPECT_EQ(skin.tables.Masks[0].Image->width, 7);
}

TEST_F(SkinLoaderTest, CommonSectionsAddImagesPatternsAndNewSectionsOnly) {
  const TempFolder folder;
  folder.Write("EXTRA.BMP", testing::Bmp24(12, 6));
  folder.Write("BACK.JPG", FakeImageFile("JPG", 10, 10));
  const FolderSkinSource common(folder.Path());
  options.commonFiles = &common;
  // The extra sections mix what is new to the skin (GLOBALINFO, MYBUTTON, LONE) with a BUTTON
  // section the skin already has.
  options.commonSections = {
      "[GLOBALINFO]", "IGNORED=# (0,0,9,9) (1,0)",
      "[BUTTON]", "COLOR=1", "BORDERSMASK=# (0,0,90,60) (3,1)",
      "[MYBUTTON]", "PARENTCLASS=button", "HOTCOLOR=-16777201", "FONTCOLOR=-1", "GLYPH=extra.bmp",
      "PATTERN=back.jpg", "NOTHERE=NONE.BMP", "SHOWFOCUS=?", "GRADIENTDATA=1;2;3;0;0",
      "[LONE]", "COLOR=-16777201",
  };
  const LoadedSkin skin = Load(Lines({"[BUTTON]", "COLOR=255", "FONTCOLOR=7", "SHOWFOCUS=TRUE",
                                      "BORDERSMASK=^0054^0080^0066^0092^0000^0000^0000^0000^2^1^1^0"}));
  const auto& s = skin.tables.Sections;
  // The common GLOBALINFO gives no image, but it is a section the skin lacks.
  ASSERT_EQ(s.size(), 4u);
  // The skin's own BUTTON keeps COLOR 255; the extra BUTTON section does not replace it.
  EXPECT_EQ(s[0].Color, 255);  // the skin's own section stays
  EXPECT_EQ(s[1].SectionName, "GLOBALINFO");
  const TxGeneralData& mine = s[2];
  EXPECT_EQ(mine.SectionName, "MYBUTTON");
  // The parent name is stored upper-cased, BUTTON, though written as button.
  EXPECT_EQ(mine.ParentClass, "BUTTON");
  EXPECT_EQ(mine.Color, 255);                 // from the parent
  // -16777201 is the same number as clBtnFace and is kept as written, not passed through
  // ColorToRGB.
  EXPECT_EQ(mine.HotColor, plat::clBtnFace);  // as written, not converted
  EXPECT_EQ(mine.FontColor[0], 7);            // -1 is absent
  EXPECT_TRUE(mine.ShowFocus);                // "?" is absent
  EXPECT_EQ(mine.GradientArray.size(), 1u);
  // An extra section without PARENTCLASS reads "-1" as its parent, and its COLOR too stays
  // unconverted.
  EXPECT_EQ(s[3].ParentClass, "-1");
  EXPECT_EQ(s[3].Color, plat::clBtnFace);
  EXPECT_EQ(s[3].FadingIterations, 5);

  // The skin's own BORDERSMASK comes first; the common one follows it.
  ASSERT_EQ(skin.tables.Masks.size(), 3u);
  EXPECT_EQ(skin.tables.Masks[0].WL, 2);
  EXPECT_EQ(skin.tables.Masks[1].SectionName, "BUTTON");
  // The extra BUTTON's rectangle list gives a second BUTTON image, after the skin's own.
  EXPECT_EQ(skin.tables.Masks[1].ImageCount, 3);
  const TxMaskData& glyph = skin.tables.Masks[2];
  EXPECT_EQ(glyph.PropertyName, "GLYPH");
  ASSERT_TRUE(glyph.Image);
  EXPECT_EQ(glyph.Image->width, 12);
  EXPECT_EQ(glyph.ImageCount, 0);  // a bare file gets nothing but its picture
  // A bare BMP name gets only its picture: count 0 and an empty rectangle, though still tied to
  // the manager.
  EXPECT_EQ(glyph.R, TRect{});
  EXPECT_EQ(glyph.Manager, kManager);
  // Common JPEGs are patterns whatever their size.
  ASSERT_EQ(skin.tables.Patterns.size(), 1u);
  EXPECT_EQ(skin.tables.Patterns[0].SectionName, "MYBUTTON");
  // BACK.JPG is only 10 x 10, far below the 90000-pixel threshold, yet it is a pattern because it
  // comes from the extra sections.
  EXPECT_EQ(skin.tables.Patterns[0].Image->width, 10);
}

}  // namespace
}  // namespace skin
