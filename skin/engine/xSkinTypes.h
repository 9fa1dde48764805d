// The loaded skin in memory: the section, image and pattern records, the
// gradient stops, the cached indexes of fixed sections and the values that
// describe the skin as a whole. Everything that paints from a skin reads
// these records; the loaders fill them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/IdentMaps.h"  // TColor
#include "platform/gdi/Geometry.h"
#include "skin/engine/SkinPixels.h"

namespace skin {

using plat::TColor;
using plat::TRect;

class TxSkinManager;

// The key colour: a pixel of this colour in a skin image is transparent,
// and a colour parameter or answer of this value means "no colour".
inline constexpr TColor kSkinKeyColor = 0xFF00FF;

enum class TzImgType : uint8_t { itisaBorder = 0, itisaTexture = 1, itisaGlyph = 2, itisaGlow = 3 };

// One stop of a gradient: five numbers of the gradient text, the fifth
// read past.
struct TxGradStop {
  TColor Color1 = 0;
  TColor Color2 = 0;
  uint8_t Percent = 0;  // 0..100
  int32_t Mode = 0;     // of the first stop: 0 vertical, 1 horizontal, 2 triangles
  int32_t Reserved = 0;
};
using TxGradArray = std::vector<TxGradStop>;

// One skin section, with the values a section gets when neither it nor any
// section of its PARENTCLASS chain gives a key.
struct TxGeneralData {
  std::string ParentClass;
  std::string SectionName;
  TColor Color = 0xFFFFFF;
  TColor FontColor[5] = {0, -1, -1, -1, -1};  // text, then contour left, top, right, bottom
  TColor HotFontColor[5] = {0, -1, -1, -1, -1};
  bool GiveOwnFont = false;
  int32_t GlowCount = 0;
  int32_t GlowMargin = 0;
  bool ReservedBoolean = false;
  int32_t Transparency = 0;
  int32_t GradientPercent = 0;
  std::string GradientData = " ";
  TxGradArray GradientArray;
  int32_t ImagePercent = 0;
  bool ShowFocus = false;
  bool FadingEnabled = false;
  int32_t FadingIterations = 5;
  TColor HotColor = 0xFFFFFF;
  int32_t HotTransparency = 0;
  int32_t HotGradientPercent = 0;
  std::string HotGradientData;
  TxGradArray HotGradientArray;
  int32_t HotImagePercent = 0;
};

// One skin image: a rectangle of the master bitmap, or a picture of its own.
struct TxMaskData {
  std::shared_ptr<SkinPixels> Image;  // null: the image is R of the master bitmap
  std::string SectionName;
  std::string PropertyName;
  TRect R;
  int16_t ImageCount = 0;   // state images side by side
  int16_t MaskType = 0;     // 0: key colour; 1+: the lower part of R is a mask
  int16_t BorderWidth = 0;
  int16_t StretchMode = 0;  // border masks: bit flags; textures: mode 0..14
  TzImgType ImgType = TzImgType::itisaBorder;
  const TxSkinManager* Manager = nullptr;
  int16_t WL = 0, WT = 0, WR = 0, WB = 0;

  // Width(R) div ImageCount and Height(R) div (MaskType + 1); 0 when the
  // divisor is not positive.
  int StateWidth() const { return ImageCount > 0 ? R.Width() / ImageCount : 0; }
  int StateHeight() const { return MaskType + 1 > 0 ? R.Height() / (MaskType + 1) : 0; }
};

// One large background picture (a JPEG of the skin), decoded.
struct TxPatternData {
  std::shared_ptr<SkinPixels> Image;  // 24-bit
  std::string SectionName;
  std::string PropertyName;  // "PATTERN" or "HOTPATTERN"
};

using TxGeneralDataArray = std::vector<TxGeneralData>;
using TxMaskArray = std::vector<TxMaskData>;
using TxPatternArray = std::vector<TxPatternData>;

// Indexes of the fixed sections and images the painters reach all the time.
// Section fields hold section indexes, the others image indexes.
struct TxFixedIndexes {
  int16_t GlobalInfo = 0;
  int16_t TabTop = 0, TabBottom = 0, TabLeft = 0, TabRight = 0;
  int16_t TabTopMask = 0, TabBottomMask = 0, TabLeftMask = 0, TabRightMask = 0;
  int16_t ScrollBtnTop = 0, ScrollBtnBottom = 0, ScrollBtnLeft = 0, ScrollBtnRight = 0;
  int16_t ScrollBtnTopMask = 0, ScrollBtnBottomMask = 0, ScrollBtnLeftMask = 0, ScrollBtnRightMask = 0;
  int16_t ScrollBtnTopPattern = 0, ScrollBtnBottomPattern = 0, ScrollBtnLeftPattern = 0, ScrollBtnRightPattern = 0;
  int16_t ScrollBtnTopHotPattern = 0, ScrollBtnBottomHotPattern = 0, ScrollBtnLeftHotPattern = 0,
          ScrollBtnRightHotPattern = 0;
  int16_t ScrollBtnTopGlyph = 0, ScrollBtnBottomGlyph = 0, ScrollBtnLeftGlyph = 0, ScrollBtnRightGlyph = 0;
  int16_t ScrollSliderV = 0, ScrollSliderH = 0;
  int16_t ScrollSliderVMask = 0, ScrollSliderHMask = 0;
  int16_t ScrollSliderVGlyph = 0, ScrollSliderHGlyph = 0;
  int16_t ScrollSliderHPattern = 0, ScrollSliderHHotPattern = 0, ScrollSliderVPattern = 0, ScrollSliderVHotPattern = 0;
  int16_t ScrollBar1H = 0, ScrollBar1V = 0, ScrollBar2H = 0, ScrollBar2V = 0;
  int16_t ScrollBar1HMask = 0, ScrollBar1VMask = 0, ScrollBar2HMask = 0, ScrollBar2VMask = 0;
  int16_t ScrollBar1HPattern = 0, ScrollBar1VPattern = 0, ScrollBar2HPattern = 0, ScrollBar2VPattern = 0;
  int16_t ScrollBar1HHotPattern = 0, ScrollBar1VHotPattern = 0, ScrollBar2HHotPattern = 0, ScrollBar2VHotPattern = 0;
  int16_t BoxChecked = 0, BoxUnchecked = 0, BoxGrayed = 0;
  int16_t RadioChecked = 0, RadioUnchecked = 0, RadioGrayed = 0;
  int16_t SmallChecked = 0, SmallUnchecked = 0, SmallGrayed = 0;
  int32_t ComboBtn = 0;
  int32_t ComboBtnMask = 0;
  int32_t ComboBtnPattern = 0, ComboBtnHotPattern = 0;
  int32_t ComboBoxGlyph = 0;
};

// The values of section "GLOBALINFO" that describe the skin as a whole.
struct TxSkinInfo {
  double Version = 0;
  std::string Author;
  std::string Description;
  int32_t Shadow1Color = 0;
  int32_t Shadow1Offset = 0;
  int32_t Shadow1Blur = -1;
  int32_t Shadow1Transparency = 0;
  int32_t BorderColor = 0;
  int32_t BiSpace = 0, BiVAlign = 0, BiRight = 0, BiLeft = 0;
  int32_t BIconCloseGlow = 0, BIconCloseGlowMargin = 0;
  int32_t BIconMaxGlow = 0, BIconMaxGlowMargin = 0;
  int32_t BIconMinGlow = 0, BIconMinGlowMargin = 0;
};

}  // namespace skin
