// Feeds any text to the hint mark-up: it must neither fail nor read outside
// the text, and the size it reports covers every run it drew.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "skin/controls/xHtmlParse.h"

namespace {

class MeasuringSurface : public skin::MarkupSurface {
 public:
  skin::MarkupFont font{u"TAHOMA", 8, 0, false, false};
  int right = 0;
  int bottom = 0;
  skin::MarkupFont Font() const override { return font; }
  void SetFont(const skin::MarkupFont& f) override { font = f; }
  int TextWidth(std::u16string_view text) override { return static_cast<int>(text.size()) * (font.Size % 7 + 1); }
  int TextHeight(std::u16string_view) override { return font.Size + 3; }
  void PutText(int x, int y, std::u16string_view text) override {
    right = std::max(right, x + TextWidth(text));
    bottom = std::max(bottom, y + TextHeight(text));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  MeasuringSurface surface;
  skin::TxHtml html;
  html.Init(surface, text, 0, 0);
  const skin::MarkupSize measured = html.Render();
  if (measured.Width < surface.right || measured.Height < surface.bottom) std::abort();
  if (surface.font.Size < 1 || surface.font.Size > 1000) std::abort();
  return 0;
}
