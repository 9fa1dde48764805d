// The program's own skin "SteelBlue (внутренний)": its sections, the layout
// of its master bitmap, and the two files they make ("Options.dat" and
// "MASTER.BMP"), packed as the skin the program carries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "skin/engine/default/SkinArt.h"
#include "skin/engine/default/SteelBlueArt.h"
#include "skin/engine/zSkinPack.h"

namespace skingen {

// The stored name, UTF-8.
inline constexpr const char* kSteelBlueName = "SteelBlue (\xD0\xB2\xD0\xBD\xD1\x83\xD1\x82\xD1\x80\xD0\xB5\xD0\xBD\xD0\xBD\xD0\xB8\xD0\xB9)";
inline constexpr const char* kMasterFileName = "MASTER.BMP";

// A key whose value is a picture of the master bitmap.
struct ImageUse {
  std::string key;
  std::string art;
  int stretchMode = 0;  // border masks: bit 1 draws the border only when hot or pressed
};

struct Gradient {
  Rgb from, to;
  int mode = 0;  // 0 top to bottom, 1 left to right
};

// One section as described; absent values are inherited or take the
// format's defaults.
struct SkinSection {
  std::string name;
  std::string parent;
  std::optional<Rgb> color, hotColor, fontColor, hotFontColor;
  std::optional<Gradient> gradient, hotGradient;
  std::optional<int> transparency, hotTransparency;
  std::optional<bool> showFocus;
  bool fading = false;  // the face cross-fades between hover and press looks
  std::vector<std::pair<std::string, std::string>> wholeSkinKeys;  // GLOBALINFO only
  std::vector<ImageUse> images;
};

std::vector<SkinSection> SteelBlueSections();

// A rectangle of the master bitmap: left, top, right, bottom (exclusive).
struct Placement {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The master bitmap as colours, top row first.
struct MasterPicture {
  int width = 0, height = 0;
  std::vector<Rgb> pixels;
  Rgb& At(int x, int y) { return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)]; }
  const Rgb& At(int x, int y) const {
    return pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
  }
};

struct LaidOutArt {
  const Art* art;
  Placement place;
};

// Rows of pictures, left to right, a row at most `maxWidth` wide, one key
// pixel between neighbours.
std::vector<LaidOutArt> LayOut(const std::vector<Art>& arts, int maxWidth);

struct GeneratedSkin {
  std::string options;  // the "Options.dat" text
  MasterPicture master;
  std::vector<uint8_t> masterBmp;  // the "MASTER.BMP" file
};

GeneratedSkin BuildSteelBlueSkin();
// "Options.dat" and "MASTER.BMP", in that order.
std::vector<skin::PackedSkinEntry> SteelBlueEntries(const GeneratedSkin& skin);

// A 24-bit BMP file of a picture.
std::vector<uint8_t> BmpFile(const MasterPicture& picture);
// The master bitmap `scale` times larger, above the same with every
// picture put through its mask over the face colour.
MasterPicture Preview(const GeneratedSkin& skin, int scale);

// TColor value ($00BBGGRR) of a colour, as the skin text writes it.
uint32_t ToTColor(Rgb colour);
// WCAG contrast ratio of two colours (1 to 21).
double ContrastRatio(Rgb a, Rgb b);

}  // namespace skingen
