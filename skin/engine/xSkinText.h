// Captions in the colours of a skin section: the font colour with up to four
// one-pixel contour copies (left, top, right, bottom) in the normal and the
// hot state, a mixed colour for disabled text, and the small text routines
// the skinned controls share.
#pragma once

#include <string>
#include <string_view>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/WinApi.h"

namespace skin {

class TxSkinManager;
class TxCommonData;

// Where each contour copy of FontColor[1..4] is drawn, relative to the text.
inline constexpr plat::TPoint kContourShifts[4] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};

// The text in the colours of section `sectionIndex` of `manager` (the
// default manager when null); nothing without a manager or a valid section.
// The brush is made clear. Disabled text is drawn once in 40 % font colour
// and 60 % section colour.
void DrawSectionText(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                     int sectionIndex, bool hot, TxSkinManager* manager);
void DrawSectionTextAlt(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                        int sectionIndex, bool hot, TxSkinManager* manager);

// A control's caption: its font, its section's colours (or the parent's
// section, for controls that show their parent's font), clipped to `r`.
// Disabled text mixes the font colour with the skin's global colour.
void DrawControlText(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                     TxCommonData* skinData, bool hot);
void DrawControlTextAlt(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                        TxCommonData* skinData, bool hot, int extra);

// `text` cut to maxWidth pixels on the canvas's font, ending with "...".
void ShortenTextToWidth(plat::TCanvas& canvas, std::u16string_view text, int maxWidth, std::u16string& result);

// DrawText of the whole string; the text height.
int DrawTextStr(HDC dc, std::u16string_view text, plat::TRect& r, UINT flags);
// DrawText of a null-terminated text on the canvas's DC.
void DrawTextPChar(plat::TCanvas& canvas, const char16_t* text, int extra, plat::TRect& r, UINT flags);

int CanvasTextWidth(plat::TCanvas& canvas, std::u16string_view text);
int CanvasTextHeight(plat::TCanvas& canvas, std::u16string_view text);
void CanvasTextExtent(plat::TCanvas& canvas, std::u16string_view text, plat::TSize& size);
void CanvasTextRect(plat::TCanvas& canvas, const plat::TRect& r, int x, int y, std::u16string_view text);

// The size of `text` in `font` on the screen; (0, 0) when it cannot be
// measured.
void GetTextSizeForFont(HFONT font, std::u16string_view text, plat::TSize& size);

}  // namespace skin
