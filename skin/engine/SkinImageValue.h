// The forms of an image value in a skin's text, read into image records.
//
//   !FILE!count!masktype!imgtype[!WL!WT!WR!WB]   an image file of its own
//   ^LLLL^TTTT^RRRR^BBBB^WLWL^WTWT^WRWR^WBWB^c^m^s^b   a border of the master bitmap
//   @LLLL@TTTT@RRRR@BBBB@c@m                     a glyph of the master bitmap
//   ~LLLL~TTTT~RRRR~BBBB~ss[~m]                  a texture of the master bitmap
//   NAME.BMP                                     an old-style bitmap file
//   ...#... (L,T,R,B) (count,mask[,border[,stretch]])   a rectangle list
//
// The numbers of the three master-bitmap forms are digits at fixed places.
// A value that cannot be read (a field that is not a number or lies past the
// end, a missing word, a count of 0 where a width must be worked out from it)
// gives no image: the caller skips that key and goes on.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "skin/engine/xSkinTypes.h"

namespace skin {

enum class ImageValueKind {
  None,           // not an image value
  OwnImage,       // "!..."
  MasterForm,     // "^...", "@..." or "~..."
  OldBitmap,      // no "#", and ".BMP" in it once upper-cased
  RectangleList,  // a "#" in it, and not "#" alone
};

ImageValueKind ClassifyImageValue(std::string_view value);

// ASCII letters upper-cased, as skin names and file names are compared.
std::string UpperCaseAscii(std::string_view text);
bool ContainsText(std::string_view text, std::string_view part);

// A "^", "@" or "~" value: R, counts, widths and ImgType; names, image and
// manager left for the caller.
std::optional<TxMaskData> ParseMasterFormValue(std::string_view value);
// A "#" value: ImgType border.
std::optional<TxMaskData> ParseRectangleListValue(std::string_view value);

// "!FILE!count!masktype!imgtype[!WL!WT!WR!WB]" before its file is loaded.
struct OwnImageValue {
  std::string file;
  bool isPng = false;  // else a ".BMP" file
  int32_t count = 0;
  int32_t maskType = 0;
  TzImgType imgType = TzImgType::itisaBorder;
  bool hasWidths = false;  // more than four words
  int32_t widths[4] = {0, 0, 0, 0};  // WL, WT, WR, WB
};
// Nothing when FILE has neither ".BMP" nor ".PNG" (letter case counts) or a
// number is missing or bad.
std::optional<OwnImageValue> ParseOwnImageValue(std::string_view value);
// The record of an own image `width` x `height`: StretchMode 4, R the whole
// picture, widths as written or a third of one state. Nothing when the
// widths must be worked out and a divisor is 0.
std::optional<TxMaskData> OwnImageRecord(const OwnImageValue& value, int width, int height);

// An old-style bitmap `width` x `height`: three states over a mask half.
TxMaskData OldBitmapRecord(int width, int height);

// Where WL, WT, WR and WB are all 0: all become BorderWidth when that is not
// 0, else a third of one state. False (record unchanged) when a divisor is 0.
bool FillDefaultWidths(TxMaskData& mask);

}  // namespace skin
