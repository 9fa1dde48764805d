// The colour and cursor identifier tables and the conversions over them.
#include "platform/classes/IdentMaps.h"

#include <limits>

#include "platform/core/Numbers.h"

namespace plat {
namespace {

// Colour names and values, searched front to back by IntToIdent and IdentToInt. Every value here
// is distinct, so the name found for a value is always that entry's own. The tests count 52
// entries.
constexpr TIdentMapEntry kColors[] = {
    {clBlack, "clBlack"},
    {clMaroon, "clMaroon"},
    {clGreen, "clGreen"},
    {clOlive, "clOlive"},
    {clNavy, "clNavy"},
    {clPurple, "clPurple"},
    {clTeal, "clTeal"},
    {clGray, "clGray"},
    {clSilver, "clSilver"},
    {clRed, "clRed"},
    {clLime, "clLime"},
    {clYellow, "clYellow"},
    {clBlue, "clBlue"},
    {clFuchsia, "clFuchsia"},
    {clAqua, "clAqua"},
    {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"},
    {clSkyBlue, "clSkyBlue"},
    {clCream, "clCream"},
    {clMedGray, "clMedGray"},
    {clActiveBorder, "clActiveBorder"},
    {clActiveCaption, "clActiveCaption"},
    {clAppWorkSpace, "clAppWorkSpace"},
    {clBackground, "clBackground"},
    {clBtnFace, "clBtnFace"},
    {clBtnHighlight, "clBtnHighlight"},
    {clBtnShadow, "clBtnShadow"},
    {clBtnText, "clBtnText"},
    {clCaptionText, "clCaptionText"},
    {clDefault, "clDefault"},
    {clGradientActiveCaption, "clGradientActiveCaption"},
    {clGradientInactiveCaption, "clGradientInactiveCaption"},
    {clGrayText, "clGrayText"},
    {clHighlight, "clHighlight"},
    {clHighlightText, "clHighlightText"},
    {clHotLight, "clHotLight"},
    {clInactiveBorder, "clInactiveBorder"},
    {clInactiveCaption, "clInactiveCaption"},
    {clInactiveCaptionText, "clInactiveCaptionText"},
    {clInfoBk, "clInfoBk"},
    {clInfoText, "clInfoText"},
    {clMenu, "clMenu"},
    {clMenuBar, "clMenuBar"},
    {clMenuHighlight, "clMenuHighlight"},
    {clMenuText, "clMenuText"},
    {clNone, "clNone"},
    {clScrollBar, "clScrollBar"},
    {cl3DDkShadow, "cl3DDkShadow"},
    {cl3DLight, "cl3DLight"},
    {clWindow, "clWindow"},
    {clWindowFrame, "clWindowFrame"},
    {clWindowText, "clWindowText"},
};

// Cursor names and values. crDefault is 0 and the rest run from -1 to -22, so all fit the int16_t
// TCursor. The gap at -5 has no entry, so that value converts to no name.
constexpr TIdentMapEntry kCursors[] = {
    {crDefault, "crDefault"},
    {crNone, "crNone"},
    {crArrow, "crArrow"},
    {crCross, "crCross"},
    {crIBeam, "crIBeam"},
    {crSizeNESW, "crSizeNESW"},
    {crSizeNS, "crSizeNS"},
    {crSizeNWSE, "crSizeNWSE"},
    {crSizeWE, "crSizeWE"},
    {crUpArrow, "crUpArrow"},
    {crHourGlass, "crHourGlass"},
    {crDrag, "crDrag"},
    {crNoDrop, "crNoDrop"},
    {crHSplit, "crHSplit"},
    {crVSplit, "crVSplit"},
    {crMultiDrag, "crMultiDrag"},
    {crSQLWait, "crSQLWait"},
    {crNo, "crNo"},
    {crAppStart, "crAppStart"},
    {crHelp, "crHelp"},
    {crHandPoint, "crHandPoint"},
    {crSizeAll, "crSizeAll"},
};

// The type infos carry 64-bit values; out-of-range values have no name.
bool ColorValueToIdent(int64_t value, std::string& outIdent) {
  // The range check comes before the cast so that a wider value cannot wrap onto a named colour.
  // For example, int64_t{1} << 40 would truncate to 0 and read back as clBlack; here it fails
  // instead.
  return value >= std::numeric_limits<int32_t>::min() &&
         value <= std::numeric_limits<int32_t>::max() &&
         ColorToIdent(static_cast<TColor>(value), outIdent);
}
// Adapts IdentToColor to the int64_t form that a TTypeInfo converter takes. On an unknown name,
// outValue is left as it was.
bool IdentToColorValue(std::string_view ident, int64_t& outValue) {
  TColor c = 0;
  if (!IdentToColor(ident, c)) return false;
  outValue = c;
  return true;
}
// The same guard for the 16-bit cursor type: without it, 65536 would truncate to 0 and be named
// crDefault.
bool CursorValueToIdent(int64_t value, std::string& outIdent) {
  return value >= std::numeric_limits<TCursor>::min() &&
         value <= std::numeric_limits<TCursor>::max() &&
         CursorToIdent(static_cast<TCursor>(value), outIdent);
}
// The int64_t adapter for cursors; outValue is written only on a match.
bool IdentToCursorValue(std::string_view ident, int64_t& outValue) {
  TCursor c = 0;
  if (!IdentToCursor(ident, c)) return false;
  outValue = c;
  return true;
}

}  // namespace

// A linear scan in which the first entry with the value wins. On a miss outIdent is left
// untouched, so a caller can preset it.
bool IntToIdent(int32_t value, std::string& outIdent, std::span<const TIdentMapEntry> map) {
  for (const TIdentMapEntry& e : map) {
    if (e.value == value) {
      outIdent = e.name;
      return true;
    }
  }
  return false;
}

// Names are compared through SameIdent, so "CLBTNFACE" finds clBtnFace. The first matching entry
// wins, and outValue is written only on a match.
bool IdentToInt(std::string_view ident, int32_t& outValue, std::span<const TIdentMapEntry> map) {
  for (const TIdentMapEntry& e : map) {
    if (SameIdent(e.name, ident)) {
      outValue = e.value;
      return true;
    }
  }
  return false;
}

// Views over the static arrays above, so they stay valid for the whole run.
std::span<const TIdentMapEntry> ColorIdents() { return kColors; }
std::span<const TIdentMapEntry> CursorIdents() { return kCursors; }

bool ColorToIdent(TColor color, std::string& outIdent) {
  return IntToIdent(color, outIdent, kColors);
}

// TColor is int32_t, so outColor binds directly to IdentToInt's int32_t reference.
bool IdentToColor(std::string_view ident, TColor& outColor) {
  return IdentToInt(ident, outColor, kColors);
}

std::string ColorToString(TColor color) {
  std::string ident;
  if (ColorToIdent(color, ident)) return ident;
  // An unnamed value prints as "$" and eight hex digits. For example, 0x00123456 gives
  // "$00123456", and SystemColor(25), which has no entry, gives "$FF000019".
  return "$" + IntToHex(color, 8);
}

TColor StringToColor(std::string_view text) {
  TColor color = 0;
  // Names are tried first; any other text goes to StrToInt. The tests show StrToInt reading "255"
  // as clRed and "$FF00000F" as clBtnFace, and raising EConvertError for "" or an unknown name.
  if (IdentToColor(text, color)) return color;
  return StrToInt(text);
}

bool CursorToIdent(TCursor cursor, std::string& outIdent) {
  return IntToIdent(cursor, outIdent, kCursors);
}

bool IdentToCursor(std::string_view ident, TCursor& outCursor) {
  // IdentToInt works on int32_t, so the value goes through a local and is then narrowed. Every
  // cursor table value fits int16_t, so the narrowing keeps it. outCursor is untouched on failure.
  int32_t value = 0;
  if (!IdentToInt(ident, value, kCursors)) return false;
  outCursor = static_cast<TCursor>(value);
  return true;
}

const TTypeInfo& TypeColor() {
  // Built once, on the first call, as a function-local static. The bounds span all of int32_t, and
  // the converters are the int64_t adapters above, so property code can show and read a colour by
  // name.
  static const TTypeInfo t = TTypeInfo::Ordinal(
      "TColor", tkInteger, otSLong, std::numeric_limits<TColor>::min(),
      std::numeric_limits<TColor>::max(), &ColorValueToIdent, &IdentToColorValue);
  return t;
}

const TTypeInfo& TypeCursor() {
  // Built the same way for cursors, with int16_t bounds and the cursor adapters.
  static const TTypeInfo t = TTypeInfo::Ordinal(
      "TCursor", tkInteger, otSWord, std::numeric_limits<TCursor>::min(),
      std::numeric_limits<TCursor>::max(), &CursorValueToIdent, &IdentToCursorValue);
  return t;
}

}  // namespace plat
