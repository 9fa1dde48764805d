// System colours for the native build, where there is no system to ask: the
// classic Windows defaults, so portable pixel code tests the same values.
#include "platform/gdi/Color.h"

#include <array>

namespace plat {
namespace {

constexpr std::array<TColor, 31> kClassicSystemColors = {
    RgbColor(0xC8, 0xC8, 0xC8),  // scroll bar
    RgbColor(0x00, 0x00, 0x00),  // desktop
    RgbColor(0x00, 0x54, 0xE3),  // active caption
    RgbColor(0x7A, 0x96, 0xDF),  // inactive caption
    RgbColor(0xFF, 0xFF, 0xFF),  // menu
    RgbColor(0xFF, 0xFF, 0xFF),  // window
    RgbColor(0x00, 0x00, 0x00),  // window frame
    RgbColor(0x00, 0x00, 0x00),  // menu text
    RgbColor(0x00, 0x00, 0x00),  // window text
    RgbColor(0xFF, 0xFF, 0xFF),  // caption text
    RgbColor(0xD4, 0xD0, 0xC8),  // active border
    RgbColor(0xD4, 0xD0, 0xC8),  // inactive border
    RgbColor(0x80, 0x80, 0x80),  // application work space
    RgbColor(0x31, 0x6A, 0xC5),  // highlight
    RgbColor(0xFF, 0xFF, 0xFF),  // highlight text
    RgbColor(0xEC, 0xE9, 0xD8),  // button face
    RgbColor(0xAC, 0xA8, 0x99),  // button shadow
    RgbColor(0xAC, 0xA8, 0x99),  // grey text
    RgbColor(0x00, 0x00, 0x00),  // button text
    RgbColor(0xD8, 0xE4, 0xF8),  // inactive caption text
    RgbColor(0xFF, 0xFF, 0xFF),  // button highlight
    RgbColor(0x71, 0x6F, 0x64),  // 3D dark shadow
    RgbColor(0xF1, 0xEF, 0xE2),  // 3D light
    RgbColor(0x00, 0x00, 0x00),  // info text
    RgbColor(0xFF, 0xFF, 0xE1),  // info background
    RgbColor(0xB5, 0xB5, 0xB5),  // (unused index 25)
    RgbColor(0x00, 0x00, 0x80),  // hot light
    RgbColor(0x3D, 0x95, 0xFF),  // gradient active caption
    RgbColor(0x9D, 0xB9, 0xEB),  // gradient inactive caption
    RgbColor(0x31, 0x6A, 0xC5),  // menu highlight
    RgbColor(0xEC, 0xE9, 0xD8),  // menu bar
};

}  // namespace

TColor ColorToRGB(TColor color) {
  if (!IsSystemColor(color)) return color;
  const unsigned index = static_cast<unsigned>(color) & 0xFF;
  return index < kClassicSystemColors.size() ? kClassicSystemColors[index] : clBlack;
}

}  // namespace plat
