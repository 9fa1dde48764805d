// The text's ink found by painting it black on white in a memory bitmap with
// room to its right.
#include "platform/gdi/TextInk.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/GdiHandles.h"

namespace plat {

// Paints the text in a bitmap wider than the box and scans for the rightmost column that is not
// white.
int TextInkRight(HFONT font, std::u16string_view text, UINT format, int width, int height) {
  WindowDc screen(nullptr);
  MemoryDc memory(screen.get());
  SelectGuard selectFont(memory, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(memory.get(), &metrics);
  // Two line heights of extra room catch ink that spills past the box; ink beyond that is not
  // seen, so the result is at most `room`.
  const int room = width + 2 * metrics.tmHeight;
  UniqueHbitmap bitmap(CreateCompatibleBitmap(screen.get(), room, height));
  SelectGuard selectBitmap(memory, bitmap.get());
  RECT all{0, 0, room, height};
  FillRect(memory.get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(memory.get(), RGB(0, 0, 0));
  SetBkMode(memory.get(), TRANSPARENT);
  RECT box{0, 0, width, height};
  // DT_CALCRECT is removed because with it DrawText only measures and paints nothing; DT_NOCLIP
  // lets the ink spill to the right.
  DrawTextW(memory.get(), reinterpret_cast<const wchar_t*>(text.data()), static_cast<int>(text.size()), &box,
            (format & ~(DT_CALCRECT | DT_RIGHT | DT_CENTER)) | DT_LEFT | DT_NOCLIP);
  // Scans from the right; with width 100 and the last ink in column 101, the result is 102.
  for (int x = room - 1; x >= width; --x)
    for (int y = 0; y < height; ++y)
      if (GetPixel(memory.get(), x, y) != RGB(255, 255, 255)) return x + 1;
  return width;
}

}  // namespace plat
