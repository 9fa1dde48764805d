// The types of the tree's painting: what a paint pass draws, the record that
// carries one cell through the per-cell operations, and the painting
// properties' enumerations.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/controls/ControlTypes.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Canvas.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/Picture.h"
#include "platform/gdi/Geometry.h"
#include "tree/EnumSet.h"
#include "tree/LazyNode.h"
#include "tree/TreeColumns.h"
#include "tree/TreeHeader.h"

namespace lazytree {

// What one paint pass draws.
enum class TLTPaintPass : uint8_t {
  ppBackground,      // erase with the background picture when one is shown
  ppColumnColors,    // fill cells with their column's colour
  ppFocusRect,       // the focus rectangle
  ppSelection,       // selection colours
  ppDropMark,        // the drop mark
  ppGridLines,       // grid lines and band lines
  ppMainColumnOnly,  // only the main column
  ppSelectedOnly,    // only selected nodes and their descendants
};
using TLTPaintPasses = EnumSet<TLTPaintPass, uint8_t>;

// The passes of a window paint.
inline constexpr TLTPaintPasses kWindowPaintPasses{TLTPaintPass::ppBackground, TLTPaintPass::ppColumnColors,
                                                   TLTPaintPass::ppFocusRect,  TLTPaintPass::ppSelection,
                                                   TLTPaintPass::ppDropMark,   TLTPaintPass::ppGridLines};

// One tree line piece per indentation level.
enum class TLTLineType : uint8_t {
  ltNone,
  ltBottomRight,
  ltTopDown,
  ltTopDownRight,
  ltRight,
  ltTopRight,
  ltLeft,
  ltLeftBottom,
};

enum class TLTLineMode : uint8_t { lmNormal, lmBands };
enum class TLTLineStyle : uint8_t { lsCustomStyle, lsDotted, lsSolid };
enum class TLTButtonStyle : uint8_t { bsRectangle, bsTriangle };
enum class TLTButtonFillMode : uint8_t { fmTreeColor, fmWindowColor, fmShaded, fmTransparent };
enum class TLTNodeAlignment : uint8_t { naFromBottom, naFromTop, naProportional };
enum class TLTDrawSelectionMode : uint8_t { smDottedRectangle, smBlendedRectangle };
enum class TDropMode : uint8_t { dmNowhere, dmAbove, dmOnNode, dmBelow };

// One image of a cell and where it goes (row-bitmap coordinates).
struct TCellImageInfo {
  int Index = -1;  // -1: no image
  int XPos = 0;
  int YPos = 0;
  bool Ghosted = false;
  HIMAGELIST Images = nullptr;
};

// The slots of TCellPaintInfo::ImageInfo.
enum TLTImageInfoIndex : uint8_t { iiNormal, iiState, iiCheck, iiOverlay };

// One cell on its way through painting.
struct TCellPaintInfo {
  plat::TCanvas* Canvas = nullptr;  // the row bitmap's
  TLTPaintPasses PaintOptions;
  PLazyNode Node = nullptr;
  TColumnIndex Column = NoColumn;
  TColumnPosition Position = 0;
  plat::TRect CellRect;     // full row height
  plat::TRect ContentRect;  // what is left after margin, indentation and images
  int NodeWidth = 0;
  plat::TAlignment Alignment = plat::taLeftJustify;
  TBiDiMode BidiMode = TBiDiMode::bdLeftToRight;
  plat::TPoint BrushOrigin;  // parity of the row's position, for dotted patterns
  std::array<TCellImageInfo, 4> ImageInfo;
};

class TBaseLazyTree;

using TLTPaintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas)>;
using TLTBeforeItemPaintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas,
                                                   PLazyNode node, const plat::TRect& itemRect, bool& customDraw)>;
using TLTAfterItemPaintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas, PLazyNode node,
                                                  const plat::TRect& itemRect)>;
using TLTAfterItemEraseEvent = TLTAfterItemPaintEvent;
using TLTAfterCellPaintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas, PLazyNode node,
                                                  TColumnIndex column, const plat::TRect& cellRect)>;
using TLTBackgroundPaintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& targetCanvas,
                                                   const plat::TRect& r, bool& handled)>;
using TLTGetLineStyleEvent = std::function<void(TBaseLazyTree* sender, std::array<uint8_t, 8>& bits)>;

}  // namespace lazytree
