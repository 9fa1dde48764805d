// The skinned labels under Wine with the program's own skin: the skin's text
// colour, a section face under the text (the skin's first section counts),
// UseSkinColor, the colour given back when the skin goes, and the disabled
// text mixed into the parent's colour.
#include <gtest/gtest.h>

#include <set>

#include "skin/controls/OwnSkinFixture_test.h"
#include "skin/controls/xLabel.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin::test {
namespace {

class TxLabelTest : public OwnSkinTest {
 protected:
  // The colours of every pixel of the label on the screen.
  static std::set<plat::TColor> ScreenColours(plat::TControl& label) {
    std::set<plat::TColor> colours;
    for (int y = 0; y < label.Height(); ++y)
      for (int x = 0; x < label.Width(); ++x) colours.insert(ScreenPixel(label, x, y));
    return colours;
  }
};

TxLabel* AddLabel(plat::TForm& form, const std::u16string& caption, plat::TRect bounds) {
  auto* label = new TxLabel(&form);
  label->SetParent(&form);
  label->SetAutoSize(false);
  label->SetBounds(bounds.Left, bounds.Top, bounds.Width(), bounds.Height());
  label->SetCaption(caption);
  return label;
}

TEST_F(TxLabelTest, TakesTheSkinsTextColourUnlessToldNot) {
  TxLabel* skinned = AddLabel(*form, u"Фильтр по:", plat::Rect(10, 10, 110, 30));
  TxLabel* own = AddLabel(*form, u"руб.", plat::Rect(10, 40, 110, 60));
  skinned->Font().SetColor(plat::clRed);
  own->Font().SetColor(plat::clRed);
  own->SetUseSkinColor(false);
  Pump();
  skinned->Repaint();
  own->Repaint();
  EXPECT_EQ(skinned->Font().Color(), manager->GlobalFontColorRGB());
  EXPECT_EQ(own->Font().Color(), plat::clRed);
  EXPECT_TRUE(ScreenColours(*skinned).count(manager->GlobalFontColorRGB()));
  ExpectEveryControlPainted();

  // The skin goes: the skinned label's colour returns to the window text.
  manager->SetActive(false);  // the manager tells the fixture's form
  Pump();
  EXPECT_EQ(skinned->Font().Color(), plat::clWindowText);
  EXPECT_EQ(own->Font().Color(), plat::clRed);
}

TEST_F(TxLabelTest, TheSkinsFirstSectionPaintsUnderTheText) {
  form->SetColor(plat::clAqua);
  const TxGeneralData& first = manager->Tables().Sections.at(0);
  ASSERT_NE(plat::ColorToRGB(first.Color), plat::clAqua);
  TxLabel* faced = AddLabel(*form, u"x", plat::Rect(10, 10, 110, 40));
  TxLabel* plain = AddLabel(*form, u"x", plat::Rect(10, 50, 110, 80));
  faced->SetSkinSection(first.SectionName);
  Pump();
  // A pixel away from the text shows the section's face, not the form.
  EXPECT_EQ(ScreenPixel(*faced, 90, 25), plat::ColorToRGB(first.Color));
  EXPECT_EQ(ScreenPixel(*plain, 90, 25), plat::clAqua);
  // Its font colour comes from that section.
  EXPECT_EQ(faced->Font().Color(), first.FontColor[0]);

  // A section the skin lacks paints nothing.
  faced->SetSkinSection("NOSUCHSECTION");
  Pump();
  EXPECT_EQ(ScreenPixel(*faced, 90, 25), plat::clAqua);
  ExpectEveryControlPainted();
}

TEST_F(TxLabelTest, ADisabledLabelMixesItsTextIntoTheParentsColour) {
  form->SetColor(plat::clWhite);
  TxLabel* label = AddLabel(*form, u"ЖЖЖ", plat::Rect(10, 10, 110, 40));
  label->Font().SetSize(14);
  label->SetEnabled(false);
  Pump();
  label->Repaint();
  const plat::TColor mixed = MixColors(plat::ColorToRGB(manager->GlobalFontColorRGB()), plat::clWhite, 0.4);
  const std::set<plat::TColor> colours = ScreenColours(*label);
  EXPECT_TRUE(colours.count(mixed)) << "no pixel of 40 % text colour over the white form";
  EXPECT_FALSE(colours.count(manager->GlobalFontColorRGB())) << "full text colour on a disabled label";

  label->SetEnabled(true);
  Pump();
  label->Repaint();
  EXPECT_TRUE(ScreenColours(*label).count(manager->GlobalFontColorRGB()));
  ExpectEveryControlPainted();
}

TEST_F(TxLabelTest, AWebLabelSwitchesFontsWhileTheMouseIsOverIt) {
  auto* link = new TxWebLabel(form.get());
  link->SetParent(form.get());
  link->SetBounds(10, 10, 10, 10);
  link->SetCaption(u"quorvenda.example");
  plat::TFont big;
  big.Assign(&link->Font());
  big.SetSize(link->Font().Size() * 2);
  link->SetHoverFont(big);
  Pump();
  const int width = link->Width();
  link->Perform(plat::CM_MOUSEENTER);
  EXPECT_TRUE(link->MouseOver());
  EXPECT_GT(link->Width(), width) << "AutoSize takes the hover font's size";
  link->Perform(plat::CM_MOUSELEAVE);
  EXPECT_FALSE(link->MouseOver());
  EXPECT_EQ(link->Width(), width);
  // An empty URL opens nothing (and does not fail).
  link->Perform(WM_LBUTTONDOWN, 0, MAKELPARAM(2, 2));
  link->Perform(WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
  ExpectEveryControlPainted();
}

}  // namespace
}  // namespace skin::test
