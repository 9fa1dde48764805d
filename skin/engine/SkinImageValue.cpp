// Reading image values. Every number goes through the run time's integer
// conversion (so "$" hexadecimal and a sign are taken as the skins have
// always had them); one that fails makes the whole value unreadable.
#include "skin/engine/SkinImageValue.h"

#include "platform/core/Numbers.h"
#include "skin/engine/zntUtils.h"

namespace skin {
namespace {

// Copy(value, position, length) with 1-based positions: the part past the
// end of the value is simply not there.
std::string_view FieldAt(std::string_view value, size_t position, size_t length) {
  // Position 0 or a place past the end gives an empty view, which the number conversion refuses.
  // substr clips a length that runs past the end, so a field cut short holds only what is there.
  if (position == 0 || position > value.size()) return {};
  return value.substr(position - 1, length);
}

bool NumberAt(std::string_view value, size_t position, size_t length, int32_t& out) {
  return plat::TryStrToInt(FieldAt(value, position, length), out);
}

const CharSet kOwnImageDelims("!");
// A rectangle list splits on spaces and brackets, so in "# (0,0,90,60) (3,1)" word 2 is the
// rectangle and word 3 the counts. The numbers inside those words split on spaces or commas.
const CharSet kRectangleListDelims(" ()");
const CharSet kNumberListDelims(" ,");

bool WordNumber(int n, std::string_view text, const CharSet& delims, int32_t& out) {
  return plat::TryStrToInt(GetNthWord(n, text, delims), out);
}

// Keeps only the low 16 bits with no range check, so 70000 becomes 4464.
int16_t Small(int64_t value) { return static_cast<int16_t>(value); }

// The corners are 4-character fields at 1-based places 2, 7, 12 and 17, each after its
// one-character marker. && stops at the first field that fails, and the later corners are left
// untouched.
bool ReadRect(std::string_view value, TRect& r) {
  return NumberAt(value, 2, 4, r.Left) && NumberAt(value, 7, 4, r.Top) && NumberAt(value, 12, 4, r.Right) &&
         NumberAt(value, 17, 4, r.Bottom);
}

// Widths come from 4-character fields at 22, 27, 32 and 37, then count, mask type, stretch mode
// and border width from single characters at 42, 44, 46 and 48. A value shorter than 48 characters
// fails on the last field.
std::optional<TxMaskData> ReadBorder(std::string_view value) {
  TxMaskData m;
  int32_t n[8];
  if (!ReadRect(value, m.R) || !NumberAt(value, 22, 4, n[0]) || !NumberAt(value, 27, 4, n[1]) ||
      !NumberAt(value, 32, 4, n[2]) || !NumberAt(value, 37, 4, n[3]) || !NumberAt(value, 42, 1, n[4]) ||
      !NumberAt(value, 44, 1, n[5]) || !NumberAt(value, 46, 1, n[6]) || !NumberAt(value, 48, 1, n[7])) {
    return std::nullopt;
  }
  m.WL = Small(n[0]);
  m.WT = Small(n[1]);
  m.WR = Small(n[2]);
  m.WB = Small(n[3]);
  m.ImageCount = Small(n[4]);
  m.MaskType = Small(n[5]);
  m.StretchMode = Small(n[6]);
  m.BorderWidth = Small(n[7]);
  m.ImgType = TzImgType::itisaBorder;
  // All-zero widths are worked out here. For the rectangle (54,80)-(66,92) with count 2 and mask
  // type 1 this gives 12/6 = 2 across and 12/6 = 2 down. A count of 0 with border width 0 drops
  // the whole record.
  if (!FillDefaultWidths(m)) return std::nullopt;
  return m;
}

// Reads only the count at 22 and the mask type at 24. Widths, stretch mode and border width keep
// what TxMaskData starts with, and FillDefaultWidths is never called.
std::optional<TxMaskData> ReadGlyph(std::string_view value) {
  TxMaskData m;
  int32_t count = 0, maskType = 0;
  if (!ReadRect(value, m.R) || !NumberAt(value, 22, 1, count) || !NumberAt(value, 24, 1, maskType)) {
    return std::nullopt;
  }
  m.ImageCount = Small(count);
  m.MaskType = Small(maskType);
  m.ImgType = TzImgType::itisaGlyph;
  return m;
}

// The stretch mode is two characters at 22. The mask type at 25 is optional and is read only when
// the value runs past 24 characters, so "...~00" gives mask type 0 while "...~00~x" fails.
std::optional<TxMaskData> ReadTexture(std::string_view value) {
  TxMaskData m;
  int32_t stretch = 0, maskType = 0;
  if (!ReadRect(value, m.R) || !NumberAt(value, 22, 2, stretch)) return std::nullopt;
  if (value.size() > 24 && !NumberAt(value, 25, 1, maskType)) return std::nullopt;
  m.StretchMode = Small(stretch);
  m.MaskType = Small(maskType);
  m.ImageCount = 1;
  m.ImgType = TzImgType::itisaTexture;
  return m;
}

}  // namespace

std::string UpperCaseAscii(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only a to z change. Bytes outside ASCII stay as they are, whatever the locale.
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool ContainsText(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// The first character picks the own-image and master forms before anything else, so "!x#" is an
// own image. Otherwise a "#" anywhere makes a rectangle list, unless the value is "#" alone.
// Without a "#", ".BMP" in any letter case makes an old bitmap, so "button.bmp" counts but
// "BACK.JPG" does not.
ImageValueKind ClassifyImageValue(std::string_view value) {
  if (value.empty()) return ImageValueKind::None;
  switch (value.front()) {
    case '!': return ImageValueKind::OwnImage;
    case '^':
    case '@':
    case '~': return ImageValueKind::MasterForm;
    default: break;
  }
  if (!ContainsText(value, "#")) {
    return ContainsText(UpperCaseAscii(value), ".BMP") ? ImageValueKind::OldBitmap : ImageValueKind::None;
  }
  return value == "#" ? ImageValueKind::None : ImageValueKind::RectangleList;
}

bool FillDefaultWidths(TxMaskData& mask) {
  // One nonzero width keeps all four as they are, even if the others are 0.
  if (mask.WL != 0 || mask.WT != 0 || mask.WR != 0 || mask.WB != 0) return true;
  if (mask.BorderWidth != 0) {
    mask.WL = mask.WT = mask.WR = mask.WB = mask.BorderWidth;
    return true;
  }
  // The divisors are the states across (count x 3) and the rows down ((mask type + 1) x 3). A 90 x
  // 60 rectangle with count 3 and mask type 1 gives 90/9 = 10 and 60/6 = 10. Mask type -1 makes
  // the down divisor 0.
  const int64_t across = int64_t{mask.ImageCount} * 3;
  const int64_t down = (int64_t{mask.MaskType} + 1) * 3;
  if (across == 0 || down == 0) return false;
  // In 64 bits: a rectangle list may give corners far apart.
  mask.WL = mask.WR = Small((int64_t{mask.R.Right} - mask.R.Left) / across);
  mask.WT = mask.WB = Small((int64_t{mask.R.Bottom} - mask.R.Top) / down);
  return true;
}

std::optional<TxMaskData> ParseMasterFormValue(std::string_view value) {
  if (value.empty()) return std::nullopt;
  switch (value.front()) {
    case '^': return ReadBorder(value);
    case '@': return ReadGlyph(value);
    case '~': return ReadTexture(value);
    default: return std::nullopt;
  }
}

// Word 1, the part holding the "#", is never read. Stretch defaults to 1 and border to 0. A count
// below 1 becomes 1, and a negative mask type or border becomes 0, so "(0,-2,4,0)" gives count 1,
// mask type 0, border 4 and stretch 0. Spaces inside the brackets split the words, so "(0, 0, 90,
// 60)" fails.
std::optional<TxMaskData> ParseRectangleListValue(std::string_view value) {
  const std::string rect = GetNthWord(2, value, kRectangleListDelims);
  const std::string counts = GetNthWord(3, value, kRectangleListDelims);
  TxMaskData m;
  int32_t count = 0, maskType = 0, border = 0, stretch = 1;
  if (!WordNumber(1, rect, kNumberListDelims, m.R.Left) || !WordNumber(2, rect, kNumberListDelims, m.R.Top) ||
      !WordNumber(3, rect, kNumberListDelims, m.R.Right) || !WordNumber(4, rect, kNumberListDelims, m.R.Bottom) ||
      !WordNumber(1, counts, kNumberListDelims, count) || !WordNumber(2, counts, kNumberListDelims, maskType)) {
    return std::nullopt;
  }
  // Missing words take their defaults; words that are there must be numbers.
  if (!GetNthWord(3, counts, kNumberListDelims).empty() && !WordNumber(3, counts, kNumberListDelims, border)) return std::nullopt;
  if (!GetNthWord(4, counts, kNumberListDelims).empty() && !WordNumber(4, counts, kNumberListDelims, stretch)) return std::nullopt;
  m.ImageCount = Small(count < 1 ? 1 : count);
  m.MaskType = Small(maskType < 0 ? 0 : maskType);
  m.BorderWidth = Small(border < 0 ? 0 : border);
  m.StretchMode = Small(stretch);
  m.ImgType = TzImgType::itisaBorder;
  // Runs after BorderWidth is set, so a nonzero border fills all four widths before any division.
  if (!FillDefaultWidths(m)) return std::nullopt;
  return m;
}

std::optional<OwnImageValue> ParseOwnImageValue(std::string_view value) {
  OwnImageValue v;
  v.file = GetNthWord(1, value, kOwnImageDelims);
  // The extension test is case-sensitive on the file word itself, so "B.bmp" is refused. ".BMP" is
  // tested first, so a name holding both extensions counts as a bitmap.
  if (ContainsText(v.file, ".BMP")) {
    v.isPng = false;
  } else if (ContainsText(v.file, ".PNG")) {
    v.isPng = true;
  } else {
    return std::nullopt;
  }
  int32_t imgType = 0;
  if (!WordNumber(2, value, kOwnImageDelims, v.count) || !WordNumber(3, value, kOwnImageDelims, v.maskType) ||
      !WordNumber(4, value, kOwnImageDelims, imgType) || imgType < 0 || imgType > 3) {
    return std::nullopt;
  }
  v.imgType = static_cast<TzImgType>(imgType);
  // With more than four words all four widths must be numbers, so a value of five to seven words
  // fails.
  v.hasWidths = CountWords(value, kOwnImageDelims) > 4;
  if (v.hasWidths) {
    for (int i = 0; i < 4; ++i) {
      if (!WordNumber(5 + i, value, kOwnImageDelims, v.widths[i])) return std::nullopt;
    }
  }
  return v;
}

// R covers the whole picture. Written widths are taken without any division, so count 0 passes
// there.
std::optional<TxMaskData> OwnImageRecord(const OwnImageValue& value, int width, int height) {
  TxMaskData m;
  m.ImgType = value.imgType;
  m.ImageCount = Small(value.count);
  m.MaskType = Small(value.maskType);
  m.StretchMode = 4;
  m.R = plat::Rect(0, 0, width, height);
  if (value.hasWidths) {
    m.WL = Small(value.widths[0]);
    m.WT = Small(value.widths[1]);
    m.WR = Small(value.widths[2]);
    m.WB = Small(value.widths[3]);
    return m;
  }
  // The same divisors as in FillDefaultWidths, applied to the picture size: 90 x 60 with count 3
  // and mask type 1 gives 10 for every width.
  const int64_t across = int64_t{m.ImageCount} * 3;
  const int64_t down = (int64_t{m.MaskType} + 1) * 3;
  if (across == 0 || down == 0) return std::nullopt;
  m.WL = m.WR = Small(width / across);
  m.WT = m.WB = Small(height / down);
  return m;
}

// A fixed layout of three states across and two rows down, each cut in thirds: 90 x 60 gives 90/9
// = 10 and 60/6 = 10.
TxMaskData OldBitmapRecord(int width, int height) {
  TxMaskData m;
  m.ImageCount = 3;
  m.MaskType = 1;
  m.R = plat::Rect(0, 0, width, height);
  m.WL = m.WR = Small(width / 9);
  m.WT = m.WB = Small(height / 6);
  return m;
}

}  // namespace skin
