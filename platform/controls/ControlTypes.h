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

// The state of an item being custom-drawn (a list row or cell, a tool
// button): the CDIS_* bits.
enum TCustomDrawStateFlag : uint16_t {
  cdsSelected = 0x0001,
  cdsGrayed = 0x0002,
  cdsDisabled = 0x0004,
  cdsChecked = 0x0008,
  cdsFocused = 0x0010,
  cdsDefault = 0x0020,
  cdsHot = 0x0040,
  cdsMarked = 0x0080,
  cdsIndeterminate = 0x0100,
};
using TCustomDrawState = uint16_t;

}  // namespace plat
