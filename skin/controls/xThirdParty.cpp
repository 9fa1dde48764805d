/*
 * Puts button glyphs and image-list pictures into a skinned control's cached bitmap.
 * PaintButtonGlyph takes its data from a GlyphButton's GlyphPaintInfo and picks the target canvas,
 * which defaults to the cache. A glyph bitmap either goes through PaintButtonGlyphCell, which
 * picks a cell by GlyphCellIndex, or, when it is a single 32-bit cell without blending, is drawn
 * as a PNG. Image-list pictures go through PaintListImage, either to the image-list state drawers
 * or onto a key-filled 24-bit bitmap. In both cases PutKeyed skips the key colour or mixes with
 * the destination.
 */
#include "skin/controls/xThirdParty.h"

#include "platform/classes/IdentMaps.h"
#include "platform/gdi/Color.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/PngGraphic.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinTypes.h"
#include "skin/engine/zAlphaGraphics.h"
#include "skin/engine/zAlphaImageList.h"
#include "skin/engine/zColorTransforms.h"

namespace skin {

namespace {

// The pixel format is set on the copy, so the caller's glyph keeps its own format and any graying
// stays on the copy.
std::unique_ptr<plat::TBitmap> Copy24(plat::TBitmap& source) {
  auto copy = std::make_unique<plat::TBitmap>();
  copy->Assign(&source);
  copy->SetPixelFormat(plat::pf24bit);
  return copy;
}

// The whole of `src` (or its cell `cell`) onto `dst` at (x, y), skipping
// pixels of `key`, or mixed in keeping `factor` of the destination when
// factor > 0.
void PutKeyed(const TzFast24& dst, int x, int y, const TzFast24& src, const plat::TRect& cell, plat::TColor key,
              double factor) {
  if (factor > 0) {
    MixBitmapRectKeyed(dst, x, y, src, cell, factor, key);
  } else {
    CopyRectSkipColor(MaskPixels::Of(dst), MaskPixels::Of(src), x, y, cell, key);
  }
}

// Right and bottom are the last pixel indexes, as in the cells built by PaintButtonGlyphCell, so a
// 16x16 bitmap gives (0, 0, 15, 15).
plat::TRect WholeInclusive(const TzFast24& bmp) { return plat::Rect(0, 0, bmp.Width - 1, bmp.Height - 1); }

}  // namespace

int GlyphCellIndex(int numGlyphs, bool enabled, int state, bool down) {
  if (numGlyphs <= 1) return 0;
  if (!enabled) return kCellDisabled;
  switch (state) {
    // Hot needs more than four cells. With four, a hot button shows the up cell.
    case 1: return numGlyphs > 4 ? kCellHot : kCellUp;
    case 2:
      // Examples: four cells with down give the stay-down cell, three give the down cell, and two
      // give the up cell.
      if (down && numGlyphs > 3) return kCellStayDown;
      return numGlyphs > 2 ? kCellDown : kCellUp;
    default: return kCellUp;
  }
}

void PaintButtonGlyphCell(plat::TBitmap& glyph, plat::TBitmap& dest, const plat::TRect& r, int numGlyphs, bool enabled,
                          TxDisabledGlyphKind disabledKind, int state, int blend, bool down) {
  auto copy = Copy24(glyph);
  TzFast24 src;
  TzFast24 dst;
  if (!src.BindBitmap(copy.get()) || !dst.BindBitmap(&dest)) return;
  // The blend is a percentage. For instance, 40 becomes 0.4, the share of the destination that
  // PutKeyed keeps.
  const double blendFactor = blend / 100.0;

  if (numGlyphs <= 1) {
    if (enabled) {
      // The key is the glyph's bottom-left pixel, and blending applies only in state 0.
      const plat::TColor key = src.ReadPixel(0, src.Height - 1);
      PutKeyed(dst, r.Left, r.Top, src, WholeInclusive(src), key, state == 0 && blend > 0 ? blendFactor : 0.0);
      return;
    }
    // Graying comes before the key is read, so the key matches the grayed pixels.
    if (disabledKind & dgGrayed) GrayscaleBitmap(src);
    const plat::TColor key = src.ReadPixel(0, src.Height - 1);
    PutKeyed(dst, r.Left, r.Top, src, WholeInclusive(src), key, (disabledKind & dgBlended) ? 0.5 : 0.0);
    return;
  }

  // A 64-wide strip of 4 cells gives cells 16 wide, and cell 2 spans columns 32..47. A strip
  // narrower than the count draws nothing.
  const int cellWidth = src.Width / numGlyphs;
  if (cellWidth <= 0) return;
  const int index = GlyphCellIndex(numGlyphs, enabled, state, down);
  const plat::TRect cell = plat::Rect(index * cellWidth, 0, (index + 1) * cellWidth - 1, src.Height - 1);
  if (enabled) {
    // An enabled cell is keyed by its own bottom-left pixel. A disabled cell uses the strip's
    // first pixel and is not grayed.
    PutKeyed(dst, r.Left, r.Top, src, cell, src.ReadPixel(index * cellWidth, src.Height - 1), 0.0);
    return;
  }
  const plat::TColor firstKey = src.ReadPixel(0, src.Height - 1);
  PutKeyed(dst, r.Left, r.Top, src, cell, firstKey, state == 0 && blend > 0 ? blendFactor : 0.0);
}

// A null list counts 0, so PaintButtonGlyph's index check fails.
int ImageListCount(plat::TCustomImageList* list) { return list ? list->Count() : 0; }

std::unique_ptr<plat::TBitmap> ImageListBitmap(plat::TCustomImageList& list, int index, plat::TColor& keyColor) {
  // The bitmap is filled with the key before the image is drawn, so every pixel the image leaves
  // untouched is skipped later as the key.
  keyColor = list.BkColor() == plat::clNone ? kSkinKeyColor : plat::ColorToRGB(list.BkColor());
  auto bitmap = NewBitmap24(list.Width(), list.Height());
  plat::TCanvas& canvas = bitmap->Canvas();
  canvas.Brush().SetColor(keyColor);
  canvas.FillRect(plat::Rect(0, 0, list.Width(), list.Height()));
  list.Draw(canvas, 0, 0, index);
  return bitmap;
}

namespace {

void PaintListImage(const ButtonGlyphInfo& info, plat::TCanvas& canvas, bool toCache) {
  TxCommonData* data = info.SkinData;
  const bool skinned = data && data->IsSkinned();
  const plat::TPoint at{info.GlyphRect.Left, info.GlyphRect.Top};
  const bool inStateZero = info.State == 0;
  const int blend = inStateZero ? info.Blend : 0;

  // Alpha image lists and unskinned controls use the state drawers. When skinned and painting to
  // the cache, the drawer targets the cache and grays with the section's colour. Otherwise it
  // paints onto the canvas's DC and grays with clBtnFace.
  if (dynamic_cast<TxAlphaImageList*>(info.Images) != nullptr || !skinned) {
    if (skinned && toCache) {
      const TxGeneralData* section = data->SectionData();
      const plat::TColor tint = info.Grayed && inStateZero && section ? section->Color : kNoTintColor;
      plat::TSize size;
      DrawImageListState(info.Images, data->CacheBmp.get(), at.X, at.Y, info.ImageIndex, blend, tint, info.State,
                         info.NumGlyphs, size);
    } else {
      const plat::TColor tint = info.Grayed && inStateZero ? plat::ColorToRGB(plat::clBtnFace) : kNoTintColor;
      DrawImageListStateOnDC(info.Images, canvas.Handle(), at.X, at.Y, info.ImageIndex, blend, tint, info.State,
                             info.NumGlyphs);
    }
    return;
  }

  plat::TColor key = 0;
  auto image = ImageListBitmap(*info.Images, info.ImageIndex, key);
  TzFast24 src;
  TzFast24 dst;
  // This path draws only into the cache. A call with another canvas returns here.
  plat::TBitmap* target = toCache ? data->CacheBmp.get() : nullptr;
  if (target == nullptr || !src.BindBitmap(image.get()) || !dst.BindBitmap(target)) return;
  const bool hot = data->IsHot();
  if (info.Enabled) {
    if (info.Grayed && !hot) GrayscaleExceptColor(src, key);
    // A hot control shows its full colours. A Blend below 1 copies without mixing.
    const double factor = hot || info.Blend < 1 ? 0.0 : info.Blend / 100.0;
    PutKeyed(dst, at.X, at.Y, src, WholeInclusive(src), key, factor);
    return;
  }
  if (info.DisabledGlyphKind & dgGrayed) GrayscaleBitmap(src);
  PutKeyed(dst, at.X, at.Y, src, WholeInclusive(src), key, (info.DisabledGlyphKind & dgBlended) ? 0.5 : 0.0);
}

}  // namespace

void PaintButtonGlyph(plat::TControl* control, plat::TCanvas* canvas) {
  auto* button = dynamic_cast<GlyphButton*>(control);
  if (button == nullptr) return;
  const ButtonGlyphInfo info = button->GlyphPaintInfo();
  TxCommonData* data = info.SkinData;
  plat::TBitmap* cache = data ? data->CacheBmp.get() : nullptr;
  // With no canvas given, the cache's canvas is used. toCache then compares canvases by identity.
  if (canvas == nullptr) {
    if (cache == nullptr) return;
    canvas = &cache->Canvas();
  }
  const bool toCache = cache != nullptr && canvas == &cache->Canvas();

  if (info.Glyph != nullptr && !info.Glyph->Empty()) {
    // Only a single 32-bit cell without blending keeps its alpha through PNG drawing, and only
    // when the target is the cache. Any other glyph is drawn into the cache whatever canvas was
    // given.
    const bool alphaCell = info.NumGlyphs <= 1 && info.Glyph->PixelFormat() == plat::pf32bit && info.Blend == 0;
    if (!alphaCell) {
      if (cache == nullptr) return;
      PaintButtonGlyphCell(*info.Glyph, *cache, info.GlyphRect, info.NumGlyphs, info.Enabled, info.DisabledGlyphKind,
                           data->IsHot() ? 1 : 0, info.Blend, info.Down);
    } else if (toCache) {
      TPNGGraphic png;
      png.Assign(info.Glyph);
      png.SetPixelFormat(plat::pf32bit);
      const plat::TRect r = plat::Rect(info.GlyphRect.Left, info.GlyphRect.Top, info.GlyphRect.Left + png.Width(),
                                       info.GlyphRect.Top + png.Height());
      png.Draw(*canvas, r);
    }
    return;
  }
  // The index must lie within the list, and a null list fails this check.
  if (info.Images != nullptr && info.ImageIndex >= 0 && info.ImageIndex < ImageListCount(info.Images)) {
    PaintListImage(info, *canvas, toCache);
  }
}

}  // namespace skin
