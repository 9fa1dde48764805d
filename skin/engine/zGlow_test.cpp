// Glow windows on the display: a click-through layered window around the
// control, made only when the section has the glow mask.
#include "skin/engine/zGlow.h"

#include <gtest/gtest.h>

#include "skin/engine/SkinDataFixture_test.h"
#include "skin/engine/zGlowImage.h"

namespace skin::test {
namespace {

using GlowTest = SkinDataTest;

TEST_F(GlowTest, WindowAroundAFullyVisibleControl) {
  // Without layered windows ShowGlowEffect would return -1.
  ASSERT_TRUE(LayeredWindowsSupported());
  const plat::TRect r = plat::Rect(200, 150, 300, 190);
  const int index =
      ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "GLOWING", manager.get(), form->Handle(), 255, 2, "GLOW");
  ASSERT_GE(index, 0);
  HWND glow = GlowWindow(index);
  ASSERT_NE(glow, nullptr);
  EXPECT_TRUE(IsWindowVisible(glow));
  EXPECT_TRUE(GetWindowLongPtrW(glow, GWL_EXSTYLE) & WS_EX_LAYERED);
  RECT placed{};
  GetWindowRect(glow, &placed);
  // Borders 3, inset 2: one pixel beyond the control on every side.
  EXPECT_EQ(placed.left, 199);
  EXPECT_EQ(placed.top, 149);
  // Borders 3 and inset 2 give fullWidth 100 + 3 + 3 - 2 * 2 = 102.
  EXPECT_EQ(placed.right - placed.left, 100 + 3 + 3 - 4);
  EXPECT_EQ(placed.bottom - placed.top, 40 + 3 + 3 - 4);
  // The mouse passes through.
  EXPECT_EQ(SendMessageW(glow, WM_NCHITTEST, 0, MAKELPARAM(placed.left + 1, placed.top + 1)), HTTRANSPARENT);
  // Hiding empties the slot and destroys its window.
  HideGlowEffect(index);
  EXPECT_EQ(GlowWindow(index), nullptr);
  EXPECT_FALSE(IsWindow(glow));
  HideGlowEffect(index);      // an empty slot: ignored
  HideGlowEffect(index + 5);  // beyond the list: ignored
  ClearGlowEffects();
}

TEST_F(GlowTest, ClippedControlMovesTheWindowRight) {
  const plat::TRect r = plat::Rect(200, 150, 300, 190);
  // A null manager uses the default one. c.Left 10 gives left = 3 + 10 - 2 = 11, so the window
  // starts 11 pixels further right and is 102 - 11 = 91 wide.
  const int index = ShowGlowEffect(r, plat::Rect(10, 0, 100, 40), "GLOWING", nullptr, form->Handle(), 255, 2, "GLOW");
  ASSERT_GE(index, 0);
  RECT placed{};
  GetWindowRect(GlowWindow(index), &placed);
  EXPECT_EQ(placed.left, 199 + (3 + 10 - 2));
  EXPECT_EQ(placed.right - placed.left, 102 - (3 + 10 - 2));
  ClearGlowEffects();
}

TEST_F(GlowTest, SectionWithoutTheMaskGivesNoWindow) {
  const plat::TRect r = plat::Rect(200, 150, 300, 190);
  // PANEL has no GLOW0 mask, and the next call asks for HALO0, which GLOWING lacks. Neither makes
  // a window, so slot 0 stays empty.
  EXPECT_EQ(ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "PANEL", manager.get(), form->Handle(), 255, 2, "GLOW"), -1);
  EXPECT_EQ(ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "GLOWING", manager.get(), form->Handle(), 255, 2, "HALO"), -1);
  EXPECT_EQ(GlowWindow(0), nullptr);
}

TEST_F(GlowTest, ClearRemovesEveryGlow) {
  const plat::TRect r = plat::Rect(200, 150, 300, 190);
  const int a = ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "GLOWING", nullptr, form->Handle(), 255, 2, "GLOW");
  const int b = ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "GLOWING", nullptr, form->Handle(), 255, 2, "GLOW");
  // Each new glow takes the next slot.
  ASSERT_EQ(b, a + 1);
  HWND first = GlowWindow(a);
  ClearGlowEffects();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(GlowWindow(a), nullptr);
  // The list is empty again: the next glow takes slot 0.
  EXPECT_EQ(ShowGlowEffect(r, plat::Rect(0, 0, 100, 40), "GLOWING", nullptr, form->Handle(), 255, 2, "GLOW"), 0);
  ClearGlowEffects();
}

TEST_F(GlowTest, SkinDataFreesItsGlow) {
  HWND glow = nullptr;
  {
    // A TxCommonData holding the slot in GlowIndex frees that glow when it leaves scope, which the
    // IsWindow check below shows.
    TxCommonData data(nullptr, false);
    data.GlowIndex = ShowGlowEffect(plat::Rect(200, 150, 300, 190), plat::Rect(0, 0, 100, 40), "GLOWING", nullptr,
                                    form->Handle(), 255, 2, "GLOW");
    glow = GlowWindow(data.GlowIndex);
    ASSERT_NE(glow, nullptr);
  }
  EXPECT_FALSE(IsWindow(glow));
  // Empties the list so later tests start again at slot 0.
  ClearGlowEffects();
}

}  // namespace
}  // namespace skin::test
