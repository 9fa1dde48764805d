// The pictures of the debt-wallet window: the tree's row images and the
// glyphs of the write-off and save buttons, drawn at run time, and the
// zero-debt filter button's two states, carried as PNG resources.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"
#include "skin/engine/zAlphaImageList.h"

namespace console {

// 16 x 16: 0 wallet, 1 credit top-up, 2 settled, 3 total debt.
void AddWalletTreeImages(plat::TImageList& list);
// The two PNG files as the list's items: 0 every wallet shown, 1 only
// debts shown (resources ZEROFILTER_ALL and ZEROFILTER_DEBTS; a program
// without them raises EResNotFound).
void AddZeroFilterImages(skin::TxAlphaImageList& list);
// 20 x 20 glyphs whose bottom-left pixel is the transparent colour.
void DrawDiscardGlyph(plat::TBitmap& glyph);
void DrawSaveGlyph(plat::TBitmap& glyph);

}  // namespace console
