// Small enumerations the standard controls share: text alignment and
// vertical layout, bevels and borders, check box states and scroll bars.
#pragma once

#include <cstdint>

#include "platform/win/Form.h"

namespace plat {

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };

enum TTextLayout : uint8_t { tlTop, tlCenter, tlBottom };

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };

// Controls take only bsNone and bsSingle of the form's border kinds.
using TBorderStyle = TFormBorderStyle;

enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };

}  // namespace plat
