/*
 * Draws complete section items: the background from SectionBackground, a border cut from a mask by
 * DrawMaskSlices, and the four corner images. The entry points differ in where the border comes
 * from and in drawing order. DrawControlFace lays the border before the corners, so the corners
 * cover it. DrawSectionItem draws the corners first, so the border covers them.
 * DrawSectionItemByIndexes draws no corner images. All three return early for an unknown section
 * or a rectangle outside bmp.
 */
#include "skin/engine/SectionItems.h"

#include "skin/engine/MaskGlyphs.h"
#include "skin/engine/MaskSlices.h"

namespace skin {

namespace {

// r lies inside bmp and does not start left of or above it.
bool FitsIn(const plat::TRect& r, const MaskPixels& bmp) {
  // Right and Bottom are exclusive, so r may reach bmp's width and height. An empty r passes this
  // check.
  return bmp.Valid() && bmp.height >= r.Bottom && bmp.width >= r.Right && r.Left >= 0 && r.Top >= 0;
}

MaskBackdrop Moved(MaskBackdrop backdrop, plat::TPoint offset) {
  backdrop.x += offset.X;
  backdrop.y += offset.Y;
  return backdrop;
}

}  // namespace

void DrawCornerImages(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName, int state,
                      const plat::TRect& r, const MaskPixels& bmp) {
  // Callers have checked IsValidSection, so tables is not null here.
  const SkinTables& tables = *source.tables;
  // Over bmp itself: key-colour pixels keep what the face has there.
  const MaskBackdrop itself{&bmp, 0, 0, kSkinKeyColor, true};
  const auto draw = [&](const char* property, bool right, bool bottom) {
    const int index = tables.MaskIndexOf(sectionIndex, sectionName, property);
    if (!tables.IsValidMaskIndex(index)) return;
    const TxMaskData& image = tables.Masks[index];
    // Images that are missing or have no images are skipped.
    if (image.ImageCount == 0) return;
    // Right and bottom anchors use the width and height of one state. A 2 x 2 image at Right 10
    // starts at column 8.
    const plat::TPoint at{right ? r.Right - image.StateWidth() : r.Left,
                          bottom ? r.Bottom - image.StateHeight() : r.Top};
    DrawMaskGlyph(bmp, at, state, kGlyphNormal, image, itself, MasterBitmapOf(tables));
  };
  // Later images cover earlier ones where they overlap.
  draw("IMGTOPLEFT", false, false);
  draw("IMGTOPRIGHT", true, false);
  draw("IMGBTMLEFT", false, true);
  draw("IMGBTMRIGHT", true, true);
}

void DrawControlFace(const SectionPaintSource& source, const ControlFace& face, const MaskBackdrop& backdrop,
                     bool drawCentre, int state, const plat::TRect& r, plat::TPoint offset, const MaskPixels& bmp,
                     bool updateCorners) {
  if (!IsValidSection(source, face.sectionIndex) || !FitsIn(r, bmp)) return;
  const SkinTables& tables = *source.tables;
  PaintSectionBackground(source, face.sectionIndex, face.sectionName, backdrop, state, r, offset, bmp,
                         face.textureIndex, face.hotTextureIndex, face.customColor);
  const MaskBackdrop moved = Moved(backdrop, offset);
  if (tables.IsValidMaskIndex(face.borderMaskIndex)) {
    const TxMaskData& border = tables.Masks[face.borderMaskIndex];
    // In the normal state, a border whose StretchMode has bit 2 set is skipped. Any other state
    // draws it.
    if (state != 0 || (border.StretchMode & 2) == 0)
      DrawMaskSlices(bmp, r, drawCentre, moved, border, MasterBitmapOf(tables), state, updateCorners);
  }
  DrawCornerImages(source, face.sectionIndex, face.sectionName, state, r, bmp);
}

void DrawSectionItem(const SectionPaintSource& source, int sectionIndex, const std::string& sectionName,
                     const MaskBackdrop& backdrop, bool drawCentre, int state, const plat::TRect& r,
                     plat::TPoint offset, const MaskPixels& bmp, int textureIndex, int hotTextureIndex) {
  // Unlike the other two entry points, an empty r also returns here.
  if (!IsValidSection(source, sectionIndex) || !FitsIn(r, bmp) || r.IsEmpty()) return;
  const SkinTables& tables = *source.tables;
  PaintSectionBackground(source, sectionIndex, sectionName, backdrop, state, r, offset, bmp, textureIndex,
                         hotTextureIndex, kSkinKeyColor);
  DrawCornerImages(source, sectionIndex, sectionName, state, r, bmp);
  const int border = tables.MaskIndexOf(sectionIndex, sectionName, "BORDERSMASK");
  if (tables.IsValidMaskIndex(border))
    DrawMaskSlices(bmp, r, drawCentre, Moved(backdrop, offset), tables.Masks[border], MasterBitmapOf(tables), state, true);
}

void DrawSectionItemByIndexes(const SectionPaintSource& source, int sectionIndex, int borderMaskIndex,
                              int textureIndex, int hotTextureIndex, const std::string& sectionName,
                              const MaskBackdrop& backdrop, bool drawCentre, int state, const plat::TRect& r,
                              plat::TPoint offset, const MaskPixels& bmp) {
  if (!IsValidSection(source, sectionIndex) || !FitsIn(r, bmp)) return;
  const SkinTables& tables = *source.tables;
  PaintSectionBackgroundByIndexes(source, sectionIndex, textureIndex, hotTextureIndex, sectionName, backdrop, state,
                                  r, offset, bmp);
  if (tables.IsValidMaskIndex(borderMaskIndex))
    DrawMaskSlices(bmp, r, drawCentre, Moved(backdrop, offset), tables.Masks[borderMaskIndex], MasterBitmapOf(tables),
                   state, true);
}

}  // namespace skin
