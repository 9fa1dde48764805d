/*
 * Builds the in-memory skin that the command tests run against, and the fixture that owns its
 * manager and a shown form. FillTestSkin clears the tables and adds a white 30 x 30 master bitmap,
 * ten sections told apart by colour, transparency and a few flags, and four masks; the order of
 * the pushes fixes each section's index, PANEL first. SetUp needs no earlier manager alive, then
 * fills and activates a new one and shows the form; TearDown frees the form before the manager.
 */
#include "skin/engine/SkinDataFixture_test.h"

namespace skin::test {

namespace {

TxGeneralData Section(const std::string& name, TColor color, int transparency = 0) {
  TxGeneralData section;
  section.SectionName = name;
  section.Color = color;
  section.Transparency = transparency;
  return section;
}

// Each mask starts as one 30 x 30 image with equal border widths; callers override R or the
// widths.
TxMaskData Mask(const std::string& section, const std::string& property, TzImgType type, int16_t width) {
  TxMaskData mask;
  mask.SectionName = section;
  mask.PropertyName = property;
  mask.ImgType = type;
  mask.R = plat::Rect(0, 0, 30, 30);
  mask.ImageCount = 1;
  mask.WL = mask.WT = mask.WR = mask.WB = width;
  return mask;
}

}  // namespace

void FillTestSkin(SkinTables& tables) {
  tables.Clear();
  tables.MasterBitmap = SkinPixels::Make(30, 30, 24);
  // Every byte is 0xFF, so each master pixel reads white.
  std::fill(tables.MasterBitmap.bits.begin(), tables.MasterBitmap.bits.end(), uint8_t{0xFF});

  auto& s = tables.Sections;
  s.push_back(Section("PANEL", 0xFFFFFF));
  TxGeneralData edit = Section("EDIT", 0x00FFEE);
  edit.FontColor[0] = 0x112233;
  s.push_back(edit);
  // HALF is black at transparency 50, the mix the background-colour tests expect as 0x7F7F7F over
  // white.
  s.push_back(Section("HALF", 0x000000, 50));
  s.push_back(Section("CLEAR", 0x123456, 100));
  s.push_back(Section("FRAMED", 0xC0C0C0));
  s.push_back(Section("FRAMEDHOT", 0xC0C0C0));
  TxGeneralData glowing = Section("GLOWING", 0xEEEEEE);
  glowing.GlowCount = 1;
  glowing.GlowMargin = 2;
  s.push_back(glowing);
  TxGeneralData fonty = Section("FONTY", 0x334455);
  fonty.GiveOwnFont = true;
  s.push_back(fonty);
  s.push_back(Section("SEETHROUGH", 0x445566, 60));
  TxGeneralData gradient = Section("GRADIENT", 0x556677);
  gradient.GradientPercent = 40;
  s.push_back(gradient);

  auto& m = tables.Masks;
  TxMaskData pattern = Mask("CLEAR", "PATTERN", TzImgType::itisaTexture, 0);
  pattern.R = plat::Rect(0, 0, 4, 4);
  m.push_back(pattern);
  TxMaskData framed = Mask("FRAMED", "BORDERSMASK", TzImgType::itisaBorder, 0);
  // The four borders differ (5, 6, 7, 8), so a mix-up of sides shows; FRAMEDHOT reuses this copy
  // with StretchMode 2.
  framed.WL = 5;
  framed.WT = 6;
  framed.WR = 7;
  framed.WB = 8;
  m.push_back(framed);
  framed.SectionName = "FRAMEDHOT";
  framed.StretchMode = 2;
  m.push_back(framed);
  // A 9 x 9 glow picture of its own: translucent red, 3-pixel borders.
  TxMaskData glow = Mask("GLOWING", "GLOW0", TzImgType::itisaGlow, 3);
  glow.R = plat::Rect(0, 0, 9, 9);
  auto picture = std::make_shared<SkinPixels>(SkinPixels::Make(9, 9, 32));
  for (int y = 0; y < 9; ++y)
    for (int x = 0; x < 9; ++x) {
      uint8_t* p = picture->Row(y) + x * 4;
      p[2] = 200;
      p[3] = 200;
    }
  glow.Image = picture;
  glow.StretchMode = 4;
  m.push_back(glow);
}

void SkinDataTest::SetUp() {
  // Each test must own the only manager; a leftover one fails SetUp at once.
  ASSERT_EQ(DefaultManager(), nullptr) << "a manager of an earlier test is still alive";
  manager.reset(new TxSkinManager(nullptr));
  FillTestSkin(manager->Tables());
  manager->SkinData().Active = true;
  form.reset(plat::NewForm<plat::TForm>(nullptr));
  form->SetBounds(100, 100, 400, 300);
  form->Show();
  plat::pump::PumpPending();
}

void SkinDataTest::TearDown() {
  form.reset();
  manager.reset();
  // Pumped after both are freed, so queued messages are handled before the next test starts.
  plat::pump::PumpPending();
}

}  // namespace skin::test
