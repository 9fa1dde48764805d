// Fonts: the console's defaults, the GDI font they make, assignment across
// pixel densities, adopting another font handle, and change events.
#include "platform/gdi/Font.h"

#include <gtest/gtest.h>

namespace plat {
namespace {

// Reads back the LOGFONTW that GDI keeps for the font's handle, so the tests check the font GDI
// actually made and not only TFont's fields. Calling it creates the handle when none exists yet.
LOGFONTW Described(TFont& font) {
  LOGFONTW lf{};
  GetObjectW(font.Handle(), sizeof(lf), &lf);
  return lf;
}

TEST(Font, DefaultsAreTahomaEightPointCyrillic) {
  TFont font;
  EXPECT_EQ(font.Name(), "Tahoma");
  EXPECT_EQ(font.Size(), 8);
  EXPECT_EQ(font.Charset(), 204);
  EXPECT_EQ(font.Color(), clWindowText);
  EXPECT_EQ(font.Style(), 0);
  EXPECT_EQ(font.PixelsPerInch(), ScreenPixelsPerInch());
  const LOGFONTW lf = Described(font);
  EXPECT_EQ(lf.lfCharSet, RUSSIAN_CHARSET);
  EXPECT_EQ(lf.lfHeight, font.Height());
  EXPECT_STREQ(lf.lfFaceName, L"Tahoma");
}

// All four properties are set before the first Handle call, so one handle built from all of them
// is checked. The pitch sits in the low two bits of lfPitchAndFamily, hence the mask with 3.
TEST(Font, TheHandleFollowsEveryProperty) {
  TFont font;
  font.SetName("Courier New");
  font.SetStyle(fsBold | fsItalic | fsUnderline | fsStrikeOut);
  font.SetPitch(fpFixed);
  font.SetHeight(-20);
  const LOGFONTW lf = Described(font);
  EXPECT_STREQ(lf.lfFaceName, L"Courier New");
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  EXPECT_TRUE(lf.lfItalic && lf.lfUnderline && lf.lfStrikeOut);
  EXPECT_EQ(lf.lfPitchAndFamily & 3, FIXED_PITCH);
  EXPECT_EQ(lf.lfHeight, -20);
}

// Worked numbers: at 96 ppi, size 12 becomes Height -MulDiv(12, 96, 72) = -16. Assigning it to a
// 300 ppi font recomputes the height from the point size as -MulDiv(12, 300, 72) = -50. With equal
// densities the height is copied as it is.
TEST(Font, AssignKeepsThePointSizeAcrossPixelDensities) {
  TFont screen;
  screen.SetPixelsPerInch(96);
  screen.SetSize(12);
  screen.SetStyle(fsBold);
  screen.SetColor(clRed);
  TFont printer;
  printer.SetPixelsPerInch(300);
  printer.Assign(&screen);
  EXPECT_EQ(printer.Size(), 12);
  EXPECT_EQ(printer.Height(), -50);
  EXPECT_EQ(printer.Style(), fsBold);
  EXPECT_EQ(printer.Color(), clRed);
  TFont same;
  same.SetPixelsPerInch(96);
  same.Assign(&screen);
  EXPECT_EQ(same.Height(), screen.Height());
}

// SetHandle copies only the description. The font still makes its own handle, so the test keeps
// and deletes `other`. The colour, which a LOGFONTW does not carry, stays clBlue.
TEST(Font, AnotherFontHandleIsDescribedNotOwned) {
  LOGFONTW lf{};
  lf.lfHeight = -17;
  lf.lfWeight = FW_BOLD;
  lf.lfCharSet = ANSI_CHARSET;
  lstrcpyW(lf.lfFaceName, L"Arial");
  HFONT other = CreateFontIndirectW(&lf);
  TFont font;
  font.SetColor(clBlue);
  font.SetHandle(other);
  EXPECT_EQ(font.Name(), "Arial");
  EXPECT_EQ(font.Height(), -17);
  EXPECT_EQ(font.Style(), fsBold);
  EXPECT_EQ(font.Charset(), ANSI_CHARSET);
  EXPECT_EQ(font.Color(), clBlue);
  EXPECT_NE(font.Handle(), other);
  EXPECT_TRUE(DeleteObject(other));
}

TEST(Font, OnlyRealChangesAreReported) {
  TFont font;
  int changes = 0;
  font.OnChange = [&](TPersistent* sender) {
    EXPECT_EQ(sender, &font);
    ++changes;
  };
  // Round trip, for example at 96 ppi: Height -11 gives Size -MulDiv(-11, 72, 96) = 8, and
  // SetSize(8) gives -11 again, so nothing changes and no event fires.
  font.SetSize(font.Size());
  font.SetName(font.Name());
  EXPECT_EQ(changes, 0);
  font.SetSize(10);
  font.SetColor(clGreen);
  font.SetCharset(0);
  // Each setter that changes a value reports once, through the same Changed call.
  EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace plat
