// The pictures of the debt-wallet window, drawn at run time: the tree's
// row images, the zero-debt filter button's two states and the glyphs of
// the write-off and save buttons.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"

namespace console {

// 16 x 16: 0 wallet, 1 credit top-up, 2 settled, 3 total debt.
void AddWalletTreeImages(plat::TImageList& list);
// 38 x 38: 0 every wallet shown, 1 only debts shown.
void AddZeroFilterImages(plat::TImageList& list);
// 20 x 20 glyphs whose bottom-left pixel is the transparent colour.
void DrawDiscardGlyph(plat::TBitmap& glyph);
void DrawSaveGlyph(plat::TBitmap& glyph);

}  // namespace console
