/*
 * Draws captions in a skin section's colours: first up to four one-pixel contour copies, then the
 * text in the font colour on top. Disabled text gets a single draw in a mixed colour instead.
 * DrawSectionText works from a section index. DrawControlText takes the font and section from a
 * control's skin data, may switch to the parent's section, and clips to the text rectangle through
 * ClipScope for the length of the call. The other routines wrap canvas measuring and DrawTextW.
 */
#include "skin/engine/xSkinText.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/win/WinControl.h"
#include "skin/engine/SkinTextShorten.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/zAlphaGraphics.h"

namespace skin {

namespace {

// Kinds whose text shows their parent's font colours when they see through
// to it: the check box, the radio button and the group box.
constexpr int kKindCheckBox = 32;
constexpr int kKindRadioButton = 33;
constexpr int kKindGroupBox = 74;

// Marks a slot in FontColor[1..4] that draws no contour.
constexpr TColor kNoColor = -1;

// A null text becomes an empty view, so callers only test empty().
std::u16string_view TextOf(const char16_t* text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The rectangle is copied because TextRect may write back into it, and every copy must start from
// the caller's rectangle.
void DrawOnce(plat::TCanvas& canvas, std::u16string_view text, plat::TRect r, UINT flags) {
  canvas.TextRect(r, text, flags);
}

// The contour copies of colours 1..4 (those not -1), each moved one pixel.
void DrawContours(plat::TCanvas& canvas, std::u16string_view text, const plat::TRect& r, UINT flags,
                  const TColor (&colors)[5]) {
  // Copies are drawn in slot order, so where two overlap the later one wins. The caller draws the
  // main text last, over all of them.
  for (int i = 1; i <= 4; ++i) {
    if (colors[i] == kNoColor) continue;
    canvas.Font().SetColor(colors[i]);
    plat::TRect moved = r;
    moved.Offset(kContourShifts[i - 1].X, kContourShifts[i - 1].Y);
    DrawOnce(canvas, text, moved, flags);
  }
}

// Returns a reference to the section's own array, so no colours are copied.
const TColor (&FontColors(const TxGeneralData& section, bool hot))[5] {
  return hot ? section.HotFontColor : section.FontColor;
}

// The DC keeps its clip and selections as they were; the canvas selects its
// tools again on its next use.
class ClipScope {
 public:
  // SaveDC records the current clip and selections, and IntersectClipRect only narrows the clip
  // that is already there.
  ClipScope(plat::TCanvas& canvas, const plat::TRect& r) : canvas_(canvas), saved_(SaveDC(canvas.Handle())) {
    IntersectClipRect(canvas.Handle(), r.Left, r.Top, r.Right, r.Bottom);
  }
  ~ClipScope() {
    // Going back to the saved level drops the added clip on every way out, including early returns
    // and exceptions.
    RestoreDC(canvas_.Handle(), saved_);
    canvas_.Refresh();
  }
  // Copying is barred so that the saved level is restored only once.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

 private:
  plat::TCanvas& canvas_;
  int saved_;
};

// The section whose colours a control's text takes: its own, or for a check
// box, radio button, group box or windowless control that shows its parent's
// font through a transparent section, the parent's.
int TextSectionIndex(const TxCommonData& data, TxSkinManager* manager, bool hot) {
  plat::TControl* control = data.OwnerControl;
  const TxGeneralData* own = data.SectionData();
  // Without an owner, its own section data, ParentFont or a parent, the control keeps its own
  // section.
  if (!control || !own || !control->ParentFont() || !control->Parent()) return data.SectionIndex;
  const bool parentFontKind = data.ControlKind == kKindCheckBox || data.ControlKind == kKindRadioButton ||
                              data.ControlKind == kKindGroupBox ||
                              dynamic_cast<plat::TWinControl*>(control) == nullptr;
  const int transparency = hot ? own->HotTransparency : own->Transparency;
  // A transparency below 1 keeps the control's own colours.
  if (!parentFontKind || transparency < 1) return data.SectionIndex;
  return ParentFontSectionIndex(control, data.SectionIndex, manager);
}

}  // namespace

void DrawSectionText(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                     int sectionIndex, bool hot, TxSkinManager* manager) {
  if (!manager) manager = DefaultManager();
  // An invalid index returns before the brush is touched.
  if (!manager || !manager->IsValidSectionIndex(sectionIndex)) return;
  // Cleared before the empty-text check, so even empty text leaves the brush clear.
  canvas.Brush().SetStyle(plat::bsClear);
  const std::u16string_view shown = TextOf(text);
  if (shown.empty()) return;
  const TxGeneralData& section = manager->Tables().Sections[sectionIndex];
  if (enabled) {
    // The contours go first, and only then is colors[0] set; DrawContours leaves the font in its
    // last contour colour.
    const TColor(&colors)[5] = FontColors(section, hot);
    DrawContours(canvas, shown, r, flags, colors);
    canvas.Font().SetColor(colors[0]);
  } else {
    // A black font on a white section gives 0x999999.
    canvas.Font().SetColor(MixColors(section.FontColor[0], section.Color, 0.4));
  }
  DrawOnce(canvas, shown, r, flags);
}

void DrawSectionTextAlt(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                        int sectionIndex, bool hot, TxSkinManager* manager) {
  DrawSectionText(canvas, text, enabled, r, flags, sectionIndex, hot, manager);
}

void DrawControlText(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                     TxCommonData* skinData, bool hot) {
  if (skinData->OwnerControl) {
    canvas.Font().Assign(&skinData->OwnerControl->Font());
    // The underline goes on the canvas's copy only; the control's font stays unchanged.
    if (hot && skinData->SkinSection() == "WEBBUTTON")
      canvas.Font().SetStyle(canvas.Font().Style() | plat::fsUnderline);
  }
  // Set before the empty-text return; the destructor restores the DC on every path out.
  ClipScope clip(canvas, r);
  const std::u16string_view shown = TextOf(text);
  if (shown.empty()) return;

  TxSkinManager* manager = skinData->SkinManager();
  const int sectionIndex = TextSectionIndex(*skinData, manager, hot);
  // Any index the skin does not have counts as none, not only a negative one.
  const TxGeneralData* section =
      manager && manager->IsValidSectionIndex(sectionIndex) ? &manager->Tables().Sections[sectionIndex] : nullptr;
  canvas.Brush().SetStyle(plat::bsClear);
  if (enabled) {
    // A custom font keeps the control's font colour and gets no contours.
    if (section && !skinData->CustomFont()) {
      const TColor(&colors)[5] = FontColors(*section, hot);
      DrawContours(canvas, shown, r, flags, colors);
      canvas.Font().SetColor(colors[0]);
    }
    // The clip set by ClipScope already bounds the output, so DrawText's own clipping is switched
    // off.
    DrawOnce(canvas, shown, r, flags | DT_NOCLIP);
    return;
  }
  // Without a section, disabled text is drawn in the control's font colour, just as enabled text
  // is.
  if (!section) {
    DrawOnce(canvas, shown, r, flags);
    return;
  }
  // A failure while drawing disabled text costs only the text.
  try {
    // Here the mix uses the skin's global colour, not the section's own colour.
    canvas.Font().SetColor(MixColors(section->FontColor[0], manager->GlobalColorRGB(), 0.4));
    DrawOnce(canvas, shown, r, flags);
  } catch (...) {
  }
}

void DrawControlTextAlt(plat::TCanvas& canvas, const char16_t* text, bool enabled, const plat::TRect& r, UINT flags,
                        TxCommonData* skinData, bool hot, int /*extra*/) {
  DrawControlText(canvas, text, enabled, r, flags, skinData, hot);
}

void ShortenTextToWidth(plat::TCanvas& canvas, std::u16string_view text, int maxWidth, std::u16string& result) {
  // ShortenToWidth measures candidate texts through this canvas's text width.
  result = ShortenToWidth(text, maxWidth, [&canvas](std::u16string_view part) { return canvas.TextWidth(part); });
}

int DrawTextStr(HDC dc, std::u16string_view text, plat::TRect& r, UINT flags) {
  RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  const int height =
      DrawTextW(dc, reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &rc, flags);
  // Copied back because flags such as DT_CALCRECT make DrawTextW change the rectangle.
  r = plat::TRect{rc.left, rc.top, rc.right, rc.bottom};
  return height;
}

void DrawTextPChar(plat::TCanvas& canvas, const char16_t* text, int /*extra*/, plat::TRect& r, UINT flags) {
  canvas.TextRect(r, TextOf(text), flags);
}

int CanvasTextWidth(plat::TCanvas& canvas, std::u16string_view text) { return canvas.TextExtent(text).cx; }

int CanvasTextHeight(plat::TCanvas& canvas, std::u16string_view text) { return canvas.TextExtent(text).cy; }

void CanvasTextExtent(plat::TCanvas& canvas, std::u16string_view text, plat::TSize& size) {
  size = canvas.TextExtent(text);
}

void CanvasTextRect(plat::TCanvas& canvas, const plat::TRect& r, int x, int y, std::u16string_view text) {
  canvas.TextRect(r, x, y, text);
}

void GetTextSizeForFont(HFONT font, std::u16string_view text, plat::TSize& size) {
  // Reset first, so every early return leaves (0, 0).
  size = plat::TSize{0, 0};
  // Without a font to select the screen's own font would be measured.
  if (GetObjectType(font) != OBJ_FONT) return;
  plat::WindowDc screen(nullptr);
  plat::SelectGuard selected(screen, font);
  SIZE extent{};
  // On failure the size stays (0, 0).
  if (GetTextExtentPoint32W(screen.get(), reinterpret_cast<const wchar_t*>(text.data()),
                            static_cast<int>(text.size()), &extent))
    size = plat::TSize{extent.cx, extent.cy};
}

}  // namespace skin
