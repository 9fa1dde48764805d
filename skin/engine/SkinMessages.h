// The skin command message: one private window message through which the
// skin manager, the skinned controls and the window wrappers talk. The code
// travels in the high word of WParam, a small argument in the low word; a
// pointer (manager, record, control, bitmap) travels in LParam and an
// answer that is a pointer in the LRESULT, both full width.
#pragma once

#include <cstdint>

namespace skin {

// Every sender and receiver compares with this fixed number. The name is
// registered with the system once (RegisterSkinCommandMessage) and the
// registered number is not used.
inline constexpr uint32_t SM_SKINCMD = 0xA100;

enum SkinCommand : uint16_t {
  SMC_SKINAPPLIED = 1,
  SMC_SKINREMOVED = 2,
  SMC_REPAINTSKIN = 3,
  SMC_GETPROVIDER = 4,
  SMC_GETOFFSETBG = 5,
  SMC_RESUMEDEFERREDPAINT = 6,
  SMC_ISSKINNED = 7,
  SMC_SETPAINTDEFERRED = 8,
  SMC_SETPAINTLOCK = 9,
  SMC_ISPAINTDEFERRED = 10,
  SMC_ISPARTLYHIDDEN = 11,
  SMC_INVALIDATEIFTRANSPARENT = 12,
  SMC_SECTIONCHANGED = 13,
  SMC_MENUBORDERDRAWN = 14,
  SMC_SETREPAINTCHILD = 15,
  SMC_ENDFADE = 16,
  SMC_INVALIDATECACHE = 17,
  SMC_ISBGTEXTURED = 19,
  SMC_POSITIONCHANGED = 20,
  SMC_GETBGCOLOR = 21,
  SMC_SETPARTLYHIDDEN = 22,
  SMC_REBUILDCACHE = 23,
  SMC_FADEFRAME = 24,
  SMC_ADAPTCONTROL = 25,
  SMC_GETSECTIONINDEX = 26,
  SMC_GETMANAGER = 27,
  SMC_SKINCHILDREN = 28,
  SMC_HOTENTER = 29,
  SMC_HOTLEAVE = 30,
  SMC_PAINTSUSPENDED = 31,
  SMC_PAINTRESUMED = 32,
  SMC_GETBG = 34,
  SMC_DISABLEDPAINT = 35,
  SMC_BGFLAGS = 36,
  SMC_BEFORESCROLL = 51,
  SMC_AFTERSCROLL = 52,
  SMC_GETAPPOBJECT = 60,
  SMC_GETCLIENTOFFSET = 61,
};

// The popup-menu messages posted to the application window.
inline constexpr uint32_t CM_SKINMENUPOPUP = 0xBCB3;
inline constexpr uint32_t CM_SKINMENUWINDOW = 0xBCB4;

// WParam of a skin command: the code in the high word, the argument low.
constexpr uintptr_t SkinCmdWParam(uint16_t code, uint16_t argument = 0) {
  return (static_cast<uintptr_t>(code) << 16) | argument;
}
// The code and the argument of a received WParam (its low 32 bits only).
constexpr uint16_t SkinCmdCode(uintptr_t wParam) { return static_cast<uint16_t>((wParam >> 16) & 0xFFFF); }
constexpr uint16_t SkinCmdArgument(uintptr_t wParam) { return static_cast<uint16_t>(wParam & 0xFFFF); }

}  // namespace skin
