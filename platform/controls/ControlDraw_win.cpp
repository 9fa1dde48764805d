// Accelerator keys, text measuring on the screen DC and the colour brush of
// wrapped system controls.
#include "platform/controls/ControlDraw.h"

#include "platform/gdi/Color.h"
#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"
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

namespace {

// How far the text's ink reaches past the width DrawText measures for it.
// Wine draws the Cyrillic letters of the font that stands in for Tahoma a
// little wider than it measures them (up to a few pixels over a line), so a
// control cut at the measured width loses part of its last letter.
int InkOverhang(HDC screen, HFONT font, std::u16string_view text, UINT format, int measured) {
  const int height = TextLineHeight(font);
  const int width = measured + 2 * height;
  MemoryDc memory(screen);
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen, width, height));
  SelectGuard selectBitmap(memory, bitmap.get());
  SelectGuard selectFont(memory, font);
  RECT all{0, 0, width, height};
  FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory.get(), RGB(0, 0, 0));
  SetBkMode(memory.get(), TRANSPARENT);
  DrawTextW(memory.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &all,
            (format & ~(DT_CALCRECT | DT_RIGHT | DT_CENTER)) | DT_LEFT | DT_NOCLIP);
  for (int x = width - 1; x >= measured; --x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(memory.get(), x, y) != RGB(255, 255, 255)) return x + 1 - measured;
  return 0;
}

}  // namespace

TRect MeasureText(TFont& font, std::u16string_view text, const TRect& bounds, UINT format) {
  WindowDc screen(nullptr);
  SelectGuard select(screen, font.Handle());
  RECT r = ToRECT(bounds);
  DrawTextW(screen.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &r,
            format | DT_CALCRECT);
  // One line: room for all of its ink. Wrapped text keeps the width it has.
  if (!(format & DT_WORDBREAK) && !text.empty())
    r.right += InkOverhang(screen.get(), font.Handle(), text, format, r.right - r.left);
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
