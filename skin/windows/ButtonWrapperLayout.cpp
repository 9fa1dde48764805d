/*
 * Computes, with no window, the values the button, check-box, panel and link wrappers draw with.
 * It picks check glyph names from the style bits and a clamped state, and places a push button's
 * centred caption and a bit button's glyph corner and caption width. It also picks a panel's skin
 * section from its bevels and cuts the anchor tags out of link text. Each function stands alone
 * and keeps no state.
 */
#include "skin/windows/ButtonWrapperLayout.h"

#include <algorithm>

namespace skin {

// Styles 2, 3 and 6 match through the 2 bit, and 5 through the 1 and 4 bits together; 0, 4 and 9
// match neither and get the radio names.
bool IsCheckBoxStyle(uint32_t style) { return (style & 3) == 3 || (style & 2) != 0 || (style & 5) == 5; }

const char* CheckGlyphName(uint32_t style, int checkState) {
  static constexpr const char* kBox[] = {"BOXUNCHECKED", "BOXCHECKED", "BOXGRAYED"};
  static constexpr const char* kRadio[] = {"RADIOUNCHECKED", "RADIOCHECKED", "BOXGRAYED"};
  // Out-of-range states fold onto the ends: 7 gives index 2 and -3 gives index 0.
  const int state = std::clamp(checkState, 0, 2);
  return IsCheckBoxStyle(style) ? kBox[state] : kRadio[state];
}

plat::TRect ButtonCaptionRect(int width, int height, int textWidth, int textHeight, bool pushed) {
  // Division truncates toward zero, so text wider than the window gives a negative offset: width
  // 10 with text 30 gives dx -10 and Left -11.
  const int dx = (width - textWidth) / 2;
  const int dy = (height - textHeight) / 2;
  plat::TRect r{dx - 1, dy, width - dx + 2, height - dy};
  if (pushed) r = plat::TRect{r.Left + 1, r.Top + 1, r.Right + 1, r.Bottom + 1};
  return r;
}

plat::TPoint BitBtnGlyphOrigin(GlyphPlace layout, int width, int height, int gx, int gy, int tw, int th,
                               int spacing, bool pushed) {
  // With tw 0 no spacing is added, so a 100-wide button centres a 16-wide glyph at (100 - 16) / 2
  // = 42.
  const int sp = gx > 0 && tw > 0 ? spacing : 0;
  plat::TPoint p{0, 0};
  switch (layout) {
    case GlyphPlace::Left:
      p = {(width - gx - tw - sp) / 2, (height - gy) / 2};
      break;
    case GlyphPlace::Right:
      p = {(width + sp + tw - gx) / 2, (height - gy) / 2};
      break;
    case GlyphPlace::Top:
      p = {(width - gx) / 2 + 1, (height - gy - th - sp) / 2};
      break;
    case GlyphPlace::Bottom:
      p = {(width - gx) / 2 + 1, height - (height - gy - th - sp) / 2 - gy};
      break;
  }
  if (pushed) p = {p.X + 1, p.Y + 1};
  return p;
}

int BitBtnMaxCaptionWidth(GlyphPlace layout, int width, int margin, int spacing, int gx, int gy, bool hasCaption) {
  if (!hasCaption) return 0;
  int result = width - 2 * margin;
  // The side test reads the glyph height: with gy 0 a Left glyph costs nothing, so 100 - 2 * 2
  // stays 96; a 16 x 16 glyph with spacing 4 leaves 76.
  if ((layout == GlyphPlace::Left || layout == GlyphPlace::Right) && gy > 0) result -= gx + spacing;
  return result;
}

const char* PanelSectionForBevels(PanelBevel outer, PanelBevel inner, bool singleBorder) {
  switch (outer) {
    case PanelBevel::Lowered:
      return inner == PanelBevel::Raised ? "GROUPBOX" : "PANEL_LOW";
    case PanelBevel::Raised:
      return inner == PanelBevel::Lowered ? "GROUPBOX" : "PANEL";
    case PanelBevel::None:
    case PanelBevel::Space:
      break;
  }
  return singleBorder ? "PANEL_LOW" : "CHECKBOX";
}

namespace {

char16_t Lower(char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c; }

// The length of the anchor tag starting at `at`, or 0 when none starts there.
size_t AnchorTagLength(std::u16string_view text, size_t at) {
  if (text[at] != u'<') return 0;
  size_t i = at + 1;
  if (i < text.size() && text[i] == u'/') ++i;
  if (i >= text.size() || Lower(text[i]) != u'a') return 0;
  ++i;
  const bool closing = text[at + 1] == u'/';
  if (i < text.size() && text[i] == u'>') return i + 1 - at;
  // An opening tag may carry attributes after a blank.
  if (closing || i >= text.size() || (text[i] != u' ' && text[i] != u'\t')) return 0;
  const size_t end = text.find(u'>', i);
  return end == std::u16string_view::npos ? 0 : end + 1 - at;
}

}  // namespace

std::u16string StripLinkTags(std::u16string_view text) {
  std::u16string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    // A tag is skipped whole, attributes included, and scanning resumes after its '>'.
    if (const size_t tag = AnchorTagLength(text, i)) {
      i += tag;
    } else {
      result.push_back(text[i++]);
    }
  }
  return result;
}

}  // namespace skin
