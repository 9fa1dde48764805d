// The expand buttons and the tree-line brush follow the line colour: a new
// colour rebuilds them at once on a real window.
#include <windows.h>

#include "tree/TreeTestSupport_win.h"

namespace lazytree {
namespace {

using test::TreeTest;

// Reads one pixel through the bitmap's own canvas device context, so the test sees what was drawn
// into the bitmap and not what reached the screen.
COLORREF BitmapPixel(plat::TBitmap& bitmap, int x, int y) { return GetPixel(bitmap.Canvas().Handle(), x, y); }

TEST_F(TreeTest, ANewLineColourRebuildsTheButtonFramesAndTheLineBrush) {
  TBaseLazyTree* tree = MakeShownTree();
  // Leaves the themed state so that the pixels checked below come from the rectangle style and
  // window-colour fill set next.
  tree->DoStateChange({}, {TLazyTreeState::tsUseThemes});
  tree->SetButtonStyle(TLTButtonStyle::bsRectangle);
  tree->SetButtonFillMode(TLTButtonFillMode::fmWindowColor);
  constexpr plat::TColor kFirst = 0x00008000;
  constexpr plat::TColor kSecond = 0x000000FF;
  // The frame is expected in the line colour from the first use of the plus bitmap.
  tree->Colors().SetColor(TLTColors::TreeLineColor, kFirst);
  EXPECT_EQ(BitmapPixel(tree->PlusBitmap(), 0, 0), static_cast<COLORREF>(kFirst)) << "the frame";
  // Keeps the old brush handle so the brush can be shown to be a new object after the colour
  // changes.
  const HBRUSH before = tree->LineBrush();
  tree->Colors().SetColor(TLTColors::TreeLineColor, kSecond);
  for (plat::TBitmap* bitmap : {&tree->PlusBitmap(), &tree->MinusBitmap()}) {
    EXPECT_EQ(BitmapPixel(*bitmap, 0, 0), static_cast<COLORREF>(kSecond)) << "the frame takes the new colour";
    EXPECT_EQ(BitmapPixel(*bitmap, 8, 8), static_cast<COLORREF>(kSecond));
    // The point one pixel in is expected in the window colour, so only the frame follows the line
    // colour.
    EXPECT_EQ(BitmapPixel(*bitmap, 1, 1), static_cast<COLORREF>(plat::ColorToRGB(plat::clWindow))) << "the fill stays";
  }
  EXPECT_NE(tree->LineBrush(), nullptr);
  EXPECT_NE(tree->LineBrush(), before) << "the brush is made again";
}

}  // namespace
}  // namespace lazytree
