/*
 * Paints a section's background into r of a 24-bit picture. It reads the section's normal or hot
 * values, or uses a plain custom colour, finds a texture, and PaintLayers lays texture, gradient
 * and colour. The transparency and what is known of the backdrop choose one of three paths: the
 * layers go straight into bmp, the parent's block is copied into r, or the block is copied and the
 * layers, drawn on a picture of their own, are blended over it. Both public painters share these
 * helpers, with LayerRules holding the rules where they differ. Only the name-based painter adds a
 * mode-10 overlay in state 0.
 */
#include "skin/engine/SectionBackground.h"

#include <algorithm>

#include "skin/engine/SectionTextures.h"
#include "skin/engine/xGradient.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// The values of one state of a section.
struct Look {
  TColor colour = 0;
  int transparency = 0;
  int imagePercent = 0;
  int gradientPercent = 0;
  // Stays null unless gradientPercent is nonzero; PaintGradientOrColour then fills with colour
  // alone.
  const TxGradArray* stops = nullptr;
};

// Any nonzero state reads the Hot fields.
Look ReadLook(const TxGeneralData& s, int state, bool percentsWhenTransparent) {
  const bool hot = state != 0;
  Look look;
  look.colour = hot ? s.HotColor : s.Color;
  look.transparency = hot ? s.HotTransparency : s.Transparency;
  // The name-based painter passes false, so a fully transparent look keeps zero percents and no
  // stops, and no texture is looked up for it. The by-indexes painter passes true, because without
  // a ready backdrop it still paints these layers.
  if (look.transparency == 100 && !percentsWhenTransparent) return look;
  look.imagePercent = hot ? s.HotImagePercent : s.ImagePercent;
  look.gradientPercent = hot ? s.HotGradientPercent : s.GradientPercent;
  if (look.gradientPercent != 0) look.stops = hot ? &s.HotGradientArray : &s.GradientArray;
  return look;
}

// FindTexture sets at most one of the two. The by-indexes painter sets only mask.
struct Texture {
  const SkinPixels* pattern = nullptr;
  const TxMaskData* mask = nullptr;
  bool Found() const { return pattern != nullptr || mask != nullptr; }
};

// The two painters differ in a few rules of the layers.
struct LayerRules {
  // True in PaintSectionBackgroundByIndexes. It changes the gradient-over-texture alpha, when the
  // closing plain fill runs, and when that fill takes the backdrop's fill colour.
  bool byIndexes = false;
};

// Empty or missing stops give a solid fill. Otherwise the source's painter is used, or
// PaintGradient on the 24-bit rows when the source has none.
void PaintGradientOrColour(const SectionPaintSource& source, const MaskPixels& t, const plat::TRect& r,
                           const Look& look) {
  if (look.stops == nullptr || look.stops->empty()) {
    FillRectSolid(t, r, look.colour);
    return;
  }
  if (source.paintGradient != nullptr)
    source.paintGradient(t.As24(), r, *look.stops);
  else
    PaintGradient(t.As24(), r, *look.stops);
}

// Texture, gradient and colour over rt of t. `textureBackdrop` is what lies
// behind t's pixels, for the key-colour pixels of a masked texture.
void PaintLayers(const SectionPaintSource& source, const Look& look, const Texture& texture, const MaskPixels& t,
                 const plat::TRect& rt, const MaskBackdrop& textureBackdrop, const MaskBackdrop& backdrop,
                 LayerRules rules) {
  const SkinPixels* master = MasterBitmapOf(*source.tables);
  // The texture layer. FillTexture and FillMaskedTexture narrow `uncovered` to what they left
  // unpainted, and that remainder takes the plain colour. With no texture found nothing narrows
  // it, so all of rt gets the colour.
  if (look.imagePercent > 0) {
    plat::TRect uncovered = rt;
    // A pattern picture tiles in mode 0 with an empty mask record. A mask of type 0 tiles in its
    // own mode. Other mask types go through FillMaskedTexture, whose key-colour pixels come from
    // textureBackdrop.
    if (texture.pattern != nullptr)
      FillTexture(t, uncovered, texture.pattern, TxMaskData{}, master, 0);
    else if (texture.mask != nullptr && texture.mask->MaskType == 0)
      FillTexture(t, uncovered, nullptr, *texture.mask, master, TextureMode(*texture.mask));
    else if (texture.mask != nullptr)
      FillMaskedTexture(t, uncovered, textureBackdrop, *texture.mask, master, TextureMode(*texture.mask));
    if (uncovered != kAllCovered) FillRectSolid(t, uncovered, look.colour);
  }
  if (look.gradientPercent > 0) {
    // With a texture below, the gradient is drawn on a separate picture and blended over it. In
    // the by-indexes rule, 60 percent gives 60 * 256 / 100 = 153 and 100 percent is capped from
    // 256 to 255. Without a texture, the gradient covers the colour fill directly.
    if (texture.Found() && look.imagePercent > 0) {
      SkinPixels layer = SkinPixels::Make(rt.Width(), rt.Height(), 24);
      const MaskPixels layerView = MaskPixels::Of(layer);
      PaintGradientOrColour(source, layerView, plat::Rect(0, 0, layer.width, layer.height), look);
      // The texture keeps ImagePercent percent.
      const int alpha = rules.byIndexes ? std::min(255, look.imagePercent * 256 / 100)
                                        : PercentToAlpha(look.imagePercent);
      BlendBitmapRect(t.As24(), layerView.As24(), alpha, plat::Rect(0, 0, layer.width, layer.height), rt.TopLeft());
    } else {
      PaintGradientOrColour(source, t, rt, look);
    }
  }
  // A partial sum tints rt towards the colour by that percent, for example image 0 plus gradient
  // 50 gives 50. TintRect receives the rectangle with Right and Bottom pulled in by one.
  const int sum = look.imagePercent + look.gradientPercent;
  const plat::TRect inclusive = plat::Rect(rt.Left, rt.Top, rt.Right - 1, rt.Bottom - 1);
  if (sum >= 1 && sum <= 99) {
    TintRect(t.As24(), inclusive, sum, look.colour);
    return;
  }
  // Sums from 1 to 99 have already returned. The name-based rule fills only at 0, when no layer
  // was drawn. The by-indexes rule also fills at sums above 100, for example 60 plus 60, which
  // covers the layers.
  const bool fill = rules.byIndexes ? sum != 100 : sum == 0;
  if (!fill) return;
  // With no ready backdrop, the backdrop's fill colour replaces the section colour. In the
  // by-indexes rule this needs transparency 100; in the name-based rule any nonzero transparency.
  const bool fillColourInstead =
      !backdrop.ready && (rules.byIndexes ? look.transparency == 100 : look.transparency != 0);
  FillRectSolid(t, rt, fillColourInstead ? backdrop.fillColor : look.colour);
}

// Takes the backdrop by value and moves only the copy's origin.
MaskBackdrop Moved(MaskBackdrop backdrop, int dx, int dy) {
  backdrop.x += dx;
  backdrop.y += dy;
  return backdrop;
}

// When the backdrop is bmp itself, bmp already holds what lies behind r, so the callers skip the
// block copy.
bool IsBmpItself(const MaskBackdrop& backdrop, const MaskPixels& bmp) {
  return backdrop.picture != nullptr && backdrop.picture->SameAs(bmp);
}

// The section's layers drawn into a picture of r's size, then blended over
// r of bmp (which already holds what lies behind): the parent keeps
// `transparency` percent.
void BlendLayersOver(const SectionPaintSource& source, const Look& look, const Texture& texture,
                     const MaskBackdrop& backdrop, const plat::TRect& r, plat::TPoint offset, const MaskPixels& bmp,
                     LayerRules rules) {
  // The layer picture has r's size, so the layers are painted at the origin.
  SkinPixels layer = SkinPixels::Make(r.Width(), r.Height(), 24);
  const MaskPixels layerView = MaskPixels::Of(layer);
  const plat::TRect whole = plat::Rect(0, 0, layer.width, layer.height);
  // The texture backdrop is shifted by offset for the layer picture. The unshifted backdrop
  // decides only the closing plain fill.
  PaintLayers(source, look, texture, layerView, whole, Moved(backdrop, offset.X, offset.Y), backdrop, rules);
  // The parent keeps `transparency` percent. At 40, the test reads A = 102, so a channel mixes as
  // parent * 102 + colour * 153.
  BlendBitmapRect(bmp.As24(), layerView.As24(), PercentToAlpha(look.transparency), whole, r.TopLeft());
}

Texture FindTexture(const SkinTables& tables, int sectionIndex, const std::string& sectionName, int state,
                    int textureIndex, int hotTextureIndex) {
  // Any nonzero state takes the hot index and the "HOTPATTERN" name.
  const int given = state == 0 ? textureIndex : hotTextureIndex;
  const char* property = state == 0 ? "PATTERN" : "HOTPATTERN";
  int index = -1;
  // -1 looks the mask up by name. A given index counts only if it is valid with MaskType 0; any
  // other value leaves -1, and the lookup falls through to the pattern pictures.
  if (given == -1)
    index = tables.MaskIndexOf(sectionIndex, sectionName, property);
  else if (tables.IsValidMaskIndex(given) && tables.Masks[given].MaskType == 0)
    index = given;
  Texture texture;
  if (tables.IsValidMaskIndex(index)) {
    texture.mask = &tables.Masks[index];
    return texture;
  }
  const int pattern = tables.PatternIndexOf(sectionIndex, sectionName, property);
  // The pattern index is range-checked and its image must be present; otherwise the texture stays
  // empty.
  if (pattern >= 0 && pattern < static_cast<int>(tables.Patterns.size()) && tables.Patterns[pattern].Image)
    texture.pattern = tables.Patterns[pattern].Image.get();
  return texture;
}

// A masked texture of mode 10 laid once more over the finished face.
const TxMaskData* OverlayTexture(const SkinTables& tables, int textureIndex, int hotTextureIndex) {
  const auto masked10 = [&](int index) -> const TxMaskData* {
    if (!tables.IsValidMaskIndex(index)) return nullptr;
    const TxMaskData& mask = tables.Masks[index];
    return mask.MaskType >= 1 && mask.StretchMode == 10 ? &mask : nullptr;
  };
  // A valid textureIndex of MaskType 1 or more decides alone: it is returned if it uses
  // StretchMode 10, otherwise nothing is returned.
  if (tables.IsValidMaskIndex(textureIndex) && tables.Masks[textureIndex].MaskType >= 1)
    return masked10(textureIndex);
  // When textureIndex is -1 or a valid type-0 mask, the hot index is tried. Any other textureIndex
  // gives no overlay.
  if (textureIndex == -1 || tables.IsValidMaskIndex(textureIndex)) return masked10(hotTextureIndex);
  return nullptr;
}

}  // namespace

const SkinPixels* MasterBitmapOf(const SkinTables& tables) {
  // An empty master reads as null, for the fill routines.
  return tables.MasterBitmap.Empty() ? nullptr : &tables.MasterBitmap;
}

bool IsValidSection(const SectionPaintSource& source, int sectionIndex) {
  return source.tables != nullptr && sectionIndex >= 0 &&
         sectionIndex < static_cast<int>(source.tables->Sections.size());
}

void PaintSectionBackground(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName,
                            const MaskBackdrop& backdrop, int state, const plat::TRect& r, plat::TPoint offset,
                            const MaskPixels& bmp, int textureIndex, int hotTextureIndex, TColor customColor) {
  if (!IsValidSection(source, sectionIndex) || !bmp.Valid() || r.IsEmpty()) return;
  const SkinTables& tables = *source.tables;
  Look look;
  // A custom colour leaves transparency and percents at 0. PaintLayers then finds sum 0 and fills
  // r with that colour, whatever the section's transparency is.
  if (customColor != kSkinKeyColor)
    look.colour = customColor;
  else
    look = ReadLook(tables.Sections[sectionIndex], state, false);
  Texture texture;
  // The texture is sought only when the look has a texture layer.
  if (look.imagePercent > 0)
    texture = FindTexture(tables, sectionIndex, sectionName, state, textureIndex, hotTextureIndex);

  const LayerRules rules{false};
  const MaskBackdrop behindR = Moved(backdrop, offset.X, offset.Y);
  // The parent's block lands with its (X + Offset) at r's top-left.
  const MaskBackdrop blockBehindR = Moved(behindR, -r.Left, -r.Top);
  // The backdrop counts as known if it is ready or has a fill colour other than the key colour.
  const bool behindKnown = backdrop.ready || backdrop.fillColor != kSkinKeyColor;
  // When the backdrop is unknown or the look is opaque, the layers are painted straight into bmp.
  if (!behindKnown || look.transparency == 0) {
    PaintLayers(source, look, texture, bmp, r, behindR, backdrop, rules);
  } else if (look.transparency == 100) {
    // Worked example from the tests: a backdrop at (2, 1) with offset (5, 6) gives behindR at (7,
    // 7). Pixel (0, 0) of r shows the parent's (7, 7), and pixel (3, 2) shows (10, 9).
    if (!backdrop.ready || !IsBmpItself(backdrop, bmp)) CopyBackdropBlock(bmp, r, blockBehindR);
  } else {
    if (!backdrop.ready || !IsBmpItself(backdrop, bmp)) CopyBackdropBlock(bmp, r, blockBehindR);
    // The offset is zero because blockBehindR already carries offset and r's position.
    BlendLayersOver(source, look, texture, blockBehindR, r, plat::Point(0, 0), bmp, rules);
  }

  // The overlay is laid over everything painted above, in the normal state only.
  if (state == 0) {
    if (const TxMaskData* overlay = OverlayTexture(tables, textureIndex, hotTextureIndex)) {
      // A copy is passed, because FillMaskedTexture narrows the rectangle it is given.
      plat::TRect area = r;
      FillMaskedTexture(bmp, area, behindR, *overlay, MasterBitmapOf(tables), 10);
    }
  }
}

void PaintSectionBackgroundByIndexes(const SectionPaintSource& source, int sectionIndex, int textureIndex,
                                     int hotTextureIndex, const std::string& sectionName, const MaskBackdrop& backdrop,
                                     int state, const plat::TRect& r, plat::TPoint offset, const MaskPixels& bmp) {
  if (!IsValidSection(source, sectionIndex) || !bmp.Valid() || r.IsEmpty()) return;
  const SkinTables& tables = *source.tables;
  // Percents are read even at transparency 100. Without a ready backdrop, the layers below are
  // drawn anyway.
  const Look look = ReadLook(tables.Sections[sectionIndex], state, true);
  Texture texture;
  const int given = state == 0 ? textureIndex : hotTextureIndex;
  // Any valid mask index is used, whatever its MaskType. There is no name lookup and no pattern
  // picture.
  if (tables.IsValidMaskIndex(given)) texture.mask = &tables.Masks[given];

  const LayerRules rules{true};
  const MaskBackdrop behindR = Moved(backdrop, offset.X, offset.Y);
  const MaskBackdrop blockBehindR = Moved(behindR, -r.Left, -r.Top);
  // Copies happen only from a picture other than bmp. A backdrop with no picture leaves bmp's
  // pixels in r.
  const bool parentBlock = backdrop.picture != nullptr && !IsBmpItself(backdrop, bmp);
  // When the backdrop is not ready, the layers are drawn whatever the transparency; a fill colour
  // alone does not make the backdrop known here.
  if (!backdrop.ready || look.transparency == 0) {
    PaintLayers(source, look, texture, bmp, r, behindR, backdrop, rules);
  } else if (look.transparency == 100) {
    if (parentBlock) CopyBackdropBlock(bmp, r, blockBehindR);
  } else {
    if (parentBlock) CopyBackdropBlock(bmp, r, blockBehindR);
    BlendLayersOver(source, look, texture, blockBehindR, r, plat::Point(0, 0), bmp, rules);
  }
}

}  // namespace skin
