// What the standard controls share when they draw: the "&" accelerator of a
// caption, measuring text in a control's font, and the brush that colours a
// wrapped system control.
#pragma once

#include <string_view>

#include "platform/gdi/Font.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"

namespace plat {

// True when `caption` marks `key` as its accelerator with "&" ("&&" stands
// for a plain ampersand); letters compare without regard to case.
bool IsAccel(char16_t key, std::u16string_view caption);

// The rectangle DrawTextW gives `text` in `font` with DT_CALCRECT added to
// `format`, starting from `bounds` (whose width limits word-wrapped text); a
// single line is widened to hold all of its painted ink.
TRect MeasureText(TFont& font, std::u16string_view text, const TRect& bounds, UINT format);

// The height of one line of text in `font`.
int TextLineHeight(const TFont& font);
int TextLineHeight(HFONT font);

// The answer to WM_CTLCOLOR* for a control over a system class: its text
// colour and background on the DC, and a brush of the background, kept
// until the colour changes.
class ControlBrush {
 public:
  LRESULT Answer(HDC dc, TColor textColor, TColor backColor);

 private:
  UniqueHbrush brush_;
  TColor color_ = clNone;
};

}  // namespace plat
