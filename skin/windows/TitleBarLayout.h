// Where each layer of a skinned form's non-client picture goes: which layers
// a full paint of the form's cache draws for the form's state, their
// rectangles in window coordinates, the caption text's room, alignment and
// ellipsis, the menu items' rectangles and the four bands copied to the
// window. Text extents, glyph sizes and frame measures come in as numbers;
// the GDI drawing is the Windows side's.
#pragma once

#include <vector>

#include "platform/gdi/Geometry.h"
#include "skin/windows/CaptionButtonLayout.h"

namespace skin {

// Width of the caption button block at the title's right end: BIRIGHT, then
// the close, visible maximize, minimize and help buttons, then 8 and the
// title buttons, each followed by BISPACE on a normal border.
int ButtonBlockWidth(const CaptionForm& f, const CaptionMetrics& m, const std::vector<int>& titleButtonWidths);
// How many system buttons the title shows (0 when the system draws them).
int VisibleSystemButtons(const CaptionForm& f);

// Width of the "TITLEBAR" piece behind the buttons: the block plus one
// third of one state of the piece's mask.
int TitleBarMaskWidth(int buttonBlockWidth, int maskStateWidth);

// The form's state as the layer choice sees it.
struct NonClientState {
  int CaptionHeight = 0;
  bool DrawNonClientArea = true;
  bool Iconic = false;
  bool MDIFrame = false;
  bool MDIChildMaximizedCovers = false;  // an MDI frame whose active child is maximized and showing
  bool FullRepaint = false;
  bool SingleStateBorder = false;
  bool TitleCopyFits = false;    // a saved title band as wide as the form exists
  bool CacheHeightFits = false;  // the cache is as high as the form
  bool SectionExists = true;
  bool PlainBackground = false;
  bool HasBorder = true;
  bool GripShown = false;
  bool NeedsCache = true;
  bool IconShown = false;
  int VisibleSystemButtons = 0;
  bool HasTitleBarMask = false;
  bool HasMainMenu = false;
  bool MenuLineShown = false;
  int MenuHeight = 0;
  bool HasOnPaint = false;
};

enum class BackgroundKind { None, PlainFillAndBorder, WholeItem, SectionOnly };

// The layers of one paint of the cache, bottom first.
struct NonClientLayers {
  bool PaintsNothing = false;  // a maximized MDI child covers the frame
  bool FastTitle = false;      // only the saved title band and the title over it
  BackgroundKind Background = BackgroundKind::None;
  bool Grip = false;
  bool SaveTitleCopy = false;
  bool TitleSection = false;
  bool TitleIcon = false;
  bool TitleBarPiece = false;
  bool MenuLine = false;
  bool CaptionButtons = false;
  bool CaptionText = false;
  bool MDIArea = false;
  bool FormOnPaint = false;
  friend bool operator==(const NonClientLayers&, const NonClientLayers&) = default;
};
NonClientLayers ChooseNonClientLayers(const NonClientState& s);

// The measures the rectangles are made of.
struct NonClientMeasures {
  int FormWidth = 0;
  int Width = 0;  // the form's restored Width (= FormWidth unless iconic)
  int Height = 0;
  int CacheWidth = 0;
  int CacheHeight = 0;
  int CaptionHeight = 0;
  int FrameWidth = 0;
  int FrameHeight = 0;
  int BorderWidth = 0;
  int TopNCHeight = 0;
  int MenuHeight = 0;
  int MenuLineCount = 0;  // 0 when the menu line is not shown
  bool Iconic = false;
  int FrameAndBorder() const { return FrameWidth + BorderWidth; }
};

plat::TRect CachePaintRect(const NonClientMeasures& m);
// The band filled with the plain background colour.
plat::TRect PlainBackgroundBand(const NonClientMeasures& m);
plat::TRect TitleSectionRect(const NonClientMeasures& m);
plat::TRect TitleBarPieceRect(const NonClientMeasures& m, int titleBarMaskWidth);
plat::TRect MenuLineRect(const NonClientMeasures& m);
// The active MDI child's icon at the start of the frame's menu line.
plat::TRect MDIChildMenuIconRect(const NonClientMeasures& m);
// The saved background of the button block (full: the whole top band).
plat::TRect ButtonsBackgroundRect(const NonClientMeasures& m, int buttonBlockWidth, bool full);
// Top left corner of the size grip (glyph w x h) in window coordinates.
plat::TPoint GripOrigin(const NonClientMeasures& m, plat::TSize glyph);

// The four non-client bands copied from the cache to the window, each at
// the same place it has in the cache.
struct NonClientBands {
  plat::TRect Top, Left, Bottom, Right;
};
NonClientBands NonClientCopyBands(const NonClientMeasures& m);
// A borderless form with a thick frame: four strips BorderWidth + 3 thick.
NonClientBands ThickFrameBands(const NonClientMeasures& m);

// The MDI area of an MDI frame, inside the aligned children's widths.
struct AlignedChildren {
  int LeftWidths = 0;
  int RightWidths = 0;
  int BottomHeights = 0;
};
plat::TRect MDIAreaRect(const NonClientMeasures& m, const AlignedChildren& c);

// Menu bar items laid out from their widths along the menu line, starting
// at the frame's left edge and wrapping to the next line where the line's
// room (Width less both frames and borders) runs out.
std::vector<plat::TRect> MenuItemRects(const NonClientMeasures& m, const std::vector<int>& itemWidths);

// Caption text.
enum class CaptionAlignment { Left, Right, Center };
struct CaptionTextInputs {
  int IconWidth = 0;  // 0 unless the icon shows
  int BILeft = 0;
  int ButtonBlockWidth = 0;
  int TextWidth = 0;
  int TextHeight = 0;
  CaptionAlignment Alignment = CaptionAlignment::Left;
  bool RightToLeft = false;  // the form reads right to left
};
struct CaptionTextLayout {
  bool Drawn = false;                                   // false when the room is empty
  plat::TRect Room;                                     // narrowed to the text's height, centred
  CaptionAlignment Alignment = CaptionAlignment::Left;  // after the reading order
  bool Ellipsis = false;                                // the text is longer than the room and ends in "..."
  plat::TRect Text;                                     // where the (possibly shortened) text lands
};
// The room runs from past the icon to 6 pixels left of the button block,
// and from the top frame down to CaptionHeight.
CaptionTextLayout LayoutCaptionText(const NonClientMeasures& m, const CaptionTextInputs& in);

}  // namespace skin
