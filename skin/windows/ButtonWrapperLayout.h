// The arithmetic of the button, check-box and static wrappers: which glyph
// a check box or radio button shows, where a button's caption and a bit
// button's glyph go, and a link window's text without its anchor tags.
// Pure functions, no window needed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/gdi/Geometry.h"
#include "skin/controls/GlyphCaptionLayout.h"

namespace skin {

// True for the check-box styles (two-state and three-state, plain and
// automatic); every other button style shows the radio glyphs.
bool IsCheckBoxStyle(uint32_t style);
// The GLOBALINFO glyph for a button of `style` in check state 0 (clear),
// 1 (checked) or 2 (indeterminate); an indeterminate radio button shows
// the grayed box.
const char* CheckGlyphName(uint32_t style, int checkState);

// The caption rectangle of a push button: the text centred, one pixel of
// room on the left and two on the right, moved by (1, 1) when pushed.
plat::TRect ButtonCaptionRect(int width, int height, int textWidth, int textHeight, bool pushed);

// The top-left corner of a bit button's glyph of gx x gy beside a caption
// of tw x th (spacing counted only when both are there).
plat::TPoint BitBtnGlyphOrigin(GlyphPlace layout, int width, int height, int gx, int gy, int tw, int th,
                               int spacing, bool pushed);
// The width a bit button's caption may take; 0 without caption.
int BitBtnMaxCaptionWidth(GlyphPlace layout, int width, int margin, int spacing, int gx, int gy, bool hasCaption);

// A panel's bevel, in the platform's order.
enum class PanelBevel : uint8_t { None, Lowered, Raised, Space };
// The section a panel is skinned with, from its bevels and whether its
// border style is single.
const char* PanelSectionForBevels(PanelBevel outer, PanelBevel inner, bool singleBorder);

// The text of a link window as shown: every anchor tag ("<a ...>" and
// "</a>", any case) removed, everything else kept.
std::u16string StripLinkTags(std::u16string_view text);

}  // namespace skin
