#include "skin/engine/xGradient.h"

#include <algorithm>

#include "platform/core/Numbers.h"
#include "platform/gdi/Color.h"
#include "skin/engine/SkinMath.h"
#include "skin/engine/zntUtils.h"

namespace skin {

TxGradArray ParseGradientData(const std::string& text) {
  TxGradArray stops;
  if (text.empty()) return stops;
  const CharSet delims(";");
  const int count = CountWords(text, delims) / 5;
  stops.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    TxGradStop& stop = stops[static_cast<size_t>(i)];
    stop.Color1 = plat::StrToInt(GetNthWord(5 * i + 1, text, delims));
    stop.Color2 = plat::StrToInt(GetNthWord(5 * i + 2, text, delims));
    const int32_t percent = plat::StrToInt(GetNthWord(5 * i + 3, text, delims));
    stop.Percent = static_cast<uint8_t>(percent > 100 ? 100 : percent);
    stop.Mode = plat::StrToInt(GetNthWord(5 * i + 4, text, delims));
  }
  return stops;
}

void ColorToBGRBytes(TColor color, uint8_t bytes[3]) {
  bytes[0] = plat::ColorBlue(color);
  bytes[1] = plat::ColorGreen(color);
  bytes[2] = plat::ColorRed(color);
}

}  // namespace skin
