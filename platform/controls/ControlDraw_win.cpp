// Accelerator keys, text measuring on the screen DC and the colour brush of
// wrapped system controls.
#include "platform/controls/ControlDraw.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/TextInk.h"
#include "platform/gdi/WinGeometry.h"
#include "platform/text/CodePage.h"

namespace plat {

bool IsAccel(char16_t key, std::u16string_view caption) {
  for (size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != u'&') continue;
    if (caption[i + 1] == u'&') {
      ++i;
      continue;
    }
    return CompareTextIgnoreCase(std::u16string_view(&key, 1), caption.substr(i + 1, 1)) == 0;
  }
  return false;
}

TRect MeasureText(TFont& font, std::u16string_view text, const TRect& bounds, UINT format) {
  WindowDc screen(nullptr);
  SelectGuard select(screen, font.Handle());
  RECT r = ToRECT(bounds);
  DrawTextW(screen.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &r,
            format | DT_CALCRECT);
  // One line: room for all of its ink. Wrapped text keeps the width it has.
  if (!(format & DT_WORDBREAK) && !text.empty())
    r.right = r.left + TextInkRight(font.Handle(), text, format, r.right - r.left, TextLineHeight(font.Handle()));
  return FromRECT(r);
}

int TextLineHeight(HFONT font) {
  WindowDc screen(nullptr);
  SelectGuard select(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen.get(), &metrics);
  return metrics.tmHeight;
}

int TextLineHeight(const TFont& font) {
  // A copy, because a font makes its handle only when first asked.
  TFont measured;
  measured.Assign(&font);
  return TextLineHeight(measured.Handle());
}

LRESULT ControlBrush::Answer(HDC dc, TColor textColor, TColor backColor) {
  const TColor back = ColorToRGB(backColor);
  SetTextColor(dc, static_cast<COLORREF>(ColorToRGB(textColor)));
  SetBkColor(dc, static_cast<COLORREF>(back));
  if (!brush_ || color_ != back) {
    brush_.reset(CreateSolidBrush(static_cast<COLORREF>(back)));
    color_ = back;
  }
  return reinterpret_cast<LRESULT>(brush_.get());
}

}  // namespace plat
