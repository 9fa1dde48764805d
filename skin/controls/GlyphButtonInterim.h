// INTERIM, to be replaced by the shared glyph painter and the push
// button's hint hold when they are merged: the few names of them that the
// glyph buttons here call.
#pragma once

#include <cstdint>

#include "platform/gdi/Canvas.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Control.h"

namespace skin {

enum class TxDisabledGlyphKind : uint8_t { dgBlended, dgGrayed };

class TxDisabledGlyphKinds {
 public:
  constexpr TxDisabledGlyphKinds() = default;
  constexpr TxDisabledGlyphKinds(std::initializer_list<TxDisabledGlyphKind> kinds) {
    for (TxDisabledGlyphKind kind : kinds) bits_ |= Bit(kind);
  }
  constexpr bool Contains(TxDisabledGlyphKind kind) const { return (bits_ & Bit(kind)) != 0; }
  friend constexpr bool operator==(TxDisabledGlyphKinds, TxDisabledGlyphKinds) = default;

 private:
  static constexpr uint8_t Bit(TxDisabledGlyphKind kind) { return static_cast<uint8_t>(1u << static_cast<int>(kind)); }
  uint8_t bits_ = 0;
};
inline constexpr TxDisabledGlyphKinds kDefaultDisabledGlyphKind{TxDisabledGlyphKind::dgBlended};

int ImageListCount(plat::TCustomImageList* list);
void PaintButtonGlyph(plat::TControl* control, plat::TCanvas* canvas);
void HoldButtonHints();
void ReleaseButtonHints();

}  // namespace skin
