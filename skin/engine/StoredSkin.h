// A skin kept inside the program: its name and either a packed skin (Data)
// or the skin spelled out in three lists and a master bitmap. Plain data,
// the same on every platform; the manager's collections hold these records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "skin/engine/xSkinTypes.h"

namespace skin {

// One section's values as stored. FontColor and HotFontColor are texts of
// five blank-separated numbers: the colour, then the contour colours left,
// top, right, bottom.
struct StoredSkinGeneral {
  std::string Name;
  bool ShowFocus = false;
  bool FadingEnabled = false;
  int32_t HotImagePercent = 0;
  int32_t Transparency = 0;
  int32_t HotTransparency = 0;
  int32_t FadingIterations = 0;
  std::string HotFontColor;
  int32_t HotGradientPercent = 0;
  int32_t GradientPercent = 0;
  int32_t ImagePercent = 0;
  std::string HotGradientData;
  std::string GradientData;
  std::string ParentClass;
  TColor HotColor = 0;
  TColor Color = 0;
  std::string SectionName;
  std::string FontColor;
  bool ReservedBoolean = false;
  bool GiveOwnFont = false;
  int32_t GlowCount = 0;
  int32_t GlowMargin = 0;
};

// One image as stored: a picture of its own when Name is not empty, else
// the rectangle (Left, Top, Right, Bottom) of the master bitmap.
struct StoredSkinImage {
  std::string Name;
  SkinPixels Image;
  std::string SectionName;
  std::string PropertyName;
  int32_t MaskType = 0;
  int32_t ImageCount = 0;
  int32_t Top = 0;
  int32_t Left = 0;
  int32_t Right = 0;
  int32_t Bottom = 0;
  int32_t BorderWidth = 0;
  int32_t StretchMode = 0;
  TzImgType ImgType = TzImgType::itisaBorder;
  int32_t WR = 0;
  int32_t WT = 0;
  int32_t WL = 0;
  int32_t WB = 0;
};

// One pattern as stored, its JPEG already decoded.
struct StoredSkinPattern {
  std::string Name;
  SkinPixels Image;
  std::string SectionName;
  std::string PropertyName;
};

// The values of a stored skin besides its three lists.
struct StoredSkinValues {
  std::string Name;  // compared exactly with the skin name asked for
  SkinPixels MasterBitmap;
  double Version = 0;
  std::string Description;
  std::string Author;
  int32_t Shadow1Offset = 0;
  TColor Shadow1Color = 0;
  int32_t Shadow1Blur = -1;
  int32_t Shadow1Transparency = 0;
  TColor BorderColor = kSkinKeyColor;
  // A packed skin; when it holds bytes, the lists are not used.
  std::vector<uint8_t> Data;
};

struct StoredSkin : StoredSkinValues {
  std::vector<StoredSkinImage> Images;
  std::vector<StoredSkinGeneral> GeneralData;
  std::vector<StoredSkinPattern> Patterns;
};

}  // namespace skin
