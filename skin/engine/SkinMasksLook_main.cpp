// skin_masks_look: paints sample faces from the program's own skin with the
// mask painters, at several sizes and states, and writes them as a BMP
// picture (three times larger) for looking at them.
//
//   skin_masks_look FILE.bmp
#include <cstdio>
#include <string>
#include <vector>

#include "platform/io/Stream.h"
#include "skin/engine/MaskCopy.h"
#include "skin/engine/MaskGlyphs.h"
#include "skin/engine/SectionItems.h"
#include "skin/engine/SteelBlueTables.h"

namespace {

struct Sample {
  const char* section;
  int width, height;
};

constexpr int kScale = 3;

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: skin_masks_look FILE.bmp\n");
    return 2;
  }
  const skin::SkinTables tables = skin::SteelBlueTables();
  const skin::SectionPaintSource source{&tables, nullptr};
  const std::vector<Sample> samples = {
      {"BUTTON", 90, 26},    {"BUTTON", 30, 14},     {"BUTTON", 7, 20},      {"SPEEDBUTTON", 40, 22},
      {"EDIT", 90, 22},      {"PANEL_LOW", 60, 30},  {"GROUPBOX", 70, 40},   {"PROGRESSH", 90, 14},
      {"TABTOP", 50, 22},    {"MENUITEM", 90, 20},   {"COLHEADER", 70, 20},  {"SCROLLSLIDERH", 60, 16},
      {"STATUSBAR", 90, 20}, {"PAGECONTROL", 70, 40}, {"HINT", 80, 30},      {"FORM", 120, 60},
  };
  constexpr int kGap = 6;
  int pictureHeight = kGap;
  for (const Sample& s : samples) pictureHeight += s.height + kGap;
  const int pictureWidth = kGap + 3 * (120 + kGap) + 60;
  // A light backdrop with a diagonal pattern, so that transparent corners show.
  skin::SkinPixels picture = skin::SkinPixels::Make(pictureWidth, pictureHeight, 24);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      uint8_t* p = picture.Row(y) + x * 3;
      const uint8_t v = ((x + y) / 4) % 2 ? 0xD8 : 0xF0;
      p[0] = v;
      p[1] = 0xE0;
      p[2] = v;
    }
  const skin::MaskPixels view = skin::MaskPixels::Of(picture);
  int y = kGap;
  for (const Sample& s : samples) {
    const int section = tables.SectionIndexOf(s.section);
    for (int state = 0; state < 3; ++state) {
      const plat::TRect r = plat::Bounds(kGap + state * (120 + kGap), y, s.width, s.height);
      const skin::ControlFace face{section, s.section, tables.MaskIndexOf(section, s.section, "BORDERSMASK"), -1, -1,
                                   skin::kSkinKeyColor};
      // As a control does: the face goes into a cache of its own over the
      // picture behind it (the control's place as the offset), and the
      // cache is copied onto the picture.
      skin::SkinPixels cache = skin::SkinPixels::Make(s.width, s.height, 24);
      const skin::MaskPixels cacheView = skin::MaskPixels::Of(cache);
      skin::DrawControlFace(source, face, skin::MaskBackdrop{&view, 0, 0, skin::kSkinKeyColor, true}, true, state,
                            plat::Rect(0, 0, s.width, s.height), r.TopLeft(), cacheView, true);
      skin::CopyBlock(view, r, cacheView, plat::Rect(0, 0, s.width, s.height));
    }
    y += s.height + kGap;
  }
  // The check and radio glyphs of GLOBALINFO, normal and faint.
  const int global = tables.SectionIndexOf("GLOBALINFO");
  int gx = kGap + 3 * (120 + kGap);
  int gy = kGap;
  for (const char* name : {"BOXCHECKED", "BOXUNCHECKED", "RADIOCHECKED", "RADIOUNCHECKED"}) {
    const int index = tables.MaskIndexOf(global, "GLOBALINFO", name);
    if (!tables.IsValidMaskIndex(index)) continue;
    for (int mode : {skin::kGlyphNormal, skin::kGlyphFaint})
      for (int state = 0; state < 3; ++state)
        skin::DrawMaskGlyph(view, {gx + state * 18, gy + (mode == skin::kGlyphNormal ? 0 : 18)}, state, mode,
                            tables.Masks[index], skin::MaskBackdrop{&view, 0, 0, skin::kSkinKeyColor, true},
                            &tables.MasterBitmap);
    gy += 40;
  }

  skingen::MasterPicture big;
  big.width = picture.width * kScale;
  big.height = picture.height * kScale;
  big.pixels.resize(static_cast<size_t>(big.width) * big.height);
  for (int py = 0; py < big.height; ++py)
    for (int px = 0; px < big.width; ++px) {
      const uint8_t* p = picture.Row(py / kScale) + (px / kScale) * 3;
      big.At(px, py) = skingen::Rgb{p[2], p[1], p[0]};
    }
  const std::vector<uint8_t> bmp = skingen::BmpFile(big);
  plat::WriteFileAtomically(argv[1], [&](plat::TStream& out) { out.WriteBuffer(bmp.data(), bmp.size()); });
  return 0;
}
