// The pictures of the bitmap and speed buttons: a glyph bitmap of state
// cells side by side, or one image of an image list, drawn into the
// button's cache beside its caption.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/ImageList.h"
#include "platform/win/Control.h"

namespace skin {

class TxCommonData;

// How the picture of a disabled button is drawn (a set; default dgBlended).
enum TxDisabledGlyph : uint8_t { dgBlended = 1 << 0, dgGrayed = 1 << 1 };
using TxDisabledGlyphKind = uint8_t;
inline constexpr TxDisabledGlyphKind kDefaultDisabledGlyphKind = dgBlended;

// The glyph cells in their order.
enum GlyphCell : int { kCellUp = 0, kCellDisabled = 1, kCellDown = 2, kCellStayDown = 3, kCellHot = 4 };

// What a button with a picture tells the painter.
struct ButtonGlyphInfo {
  plat::TBitmap* Glyph = nullptr;  // empty or null: the image list is asked
  int NumGlyphs = 1;
  plat::TCustomImageList* Images = nullptr;
  int ImageIndex = -1;
  TxCommonData* SkinData = nullptr;
  bool Enabled = true;
  int Blend = 0;  // percent the picture of a normal button fades into the background
  bool Down = false;
  bool Grayed = false;
  TxDisabledGlyphKind DisabledGlyphKind = kDefaultDisabledGlyphKind;
  int State = 0;                   // the button's state: 0 normal, 1 hot, 2 pressed
  plat::TRect GlyphRect;           // where the picture goes; its top-left corner counts
};

// Implemented by the buttons whose picture PaintButtonGlyph draws.
class GlyphButton {
 public:
  virtual ButtonGlyphInfo GlyphPaintInfo() = 0;

 protected:
  ~GlyphButton() = default;
};

// The cell that shows for a state (see the cell order above).
int GlyphCellIndex(int numGlyphs, bool enabled, int state, bool down);

// Draws the cell of `glyph` for the state into `dest` with its top-left
// corner at r's; the cell's bottom-left colour is transparent.
void PaintButtonGlyphCell(plat::TBitmap& glyph, plat::TBitmap& dest, const plat::TRect& r, int numGlyphs, bool enabled,
                          TxDisabledGlyphKind disabledKind, int state, int blend, bool down);

// Draws the picture of a GlyphButton into its cache (canvas null) or onto
// `canvas`; any other control is ignored.
void PaintButtonGlyph(plat::TControl* control, plat::TCanvas* canvas);

// Number of images of a list; 0 for none.
int ImageListCount(plat::TCustomImageList* list);

// One image of a list as a 24-bit bitmap of the list's size over a key
// colour (the list's background colour, or $FF00FF when it has none),
// which `keyColor` receives.
std::unique_ptr<plat::TBitmap> ImageListBitmap(plat::TCustomImageList& list, int index, plat::TColor& keyColor);

}  // namespace skin
