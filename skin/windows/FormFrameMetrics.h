// The measures of a skinned form's non-client area and the holes cut from
// its window region. Everything here is arithmetic over plain inputs: the
// system metrics and the form's properties come in as values, the border
// masks as the engine's mask records and pictures, so the Windows side only
// gathers the inputs and applies the results (SetWindowRgn, CombineRgn).
#pragma once

#include "platform/gdi/Geometry.h"
#include "skin/engine/SkinPixels.h"
#include "skin/engine/xSkinTypes.h"
#include "skin/engine/zRegions.h"

namespace skin {

enum class FormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class FormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };

// The system metrics the frame measures read (GetSystemMetrics values).
struct FrameSystemMetrics {
  int captionHeight = 0;       // SM_CYCAPTION
  int smallCaptionHeight = 0;  // SM_CYSMCAPTION, tool windows
  int fixedFrameWidth = 0;     // SM_CXFIXEDFRAME
  int fixedFrameHeight = 0;    // SM_CYFIXEDFRAME
  int sizeFrameWidth = 0;      // SM_CXSIZEFRAME
  int sizeFrameHeight = 0;     // SM_CYSIZEFRAME
  int menuHeight = 0;          // SM_CYMENU
};

// The form's properties and window style bits the measures depend on.
struct FormFrameState {
  FormBorderStyle borderStyle = FormBorderStyle::bsSizeable;
  FormStyle formStyle = FormStyle::fsNormal;
  bool wholeCaptionStyle = true;  // the style holds both bits of WS_CAPTION
  bool iconic = false;
  int borderWidth = 0;  // the form's BorderWidth property
  bool hasMainMenu = false;
};

bool HasBorder(const FormFrameState& form);
// bsSingle or bsSizeable: a full title bar with the large caption buttons.
bool HasNormalBorder(const FormFrameState& form);

// Height of the title bar; 0 for a form without one.
int CaptionHeight(const FormFrameState& form, const FrameSystemMetrics& sys);
// Thickness of the frame above and below / left and right of the form.
int FrameHeight(const FormFrameState& form, const FrameSystemMetrics& sys);
int FrameWidth(const FormFrameState& form, const FrameSystemMetrics& sys);
// The frame plus the form's own border band; the same both ways.
int FrameAndBorder(const FormFrameState& form, const FrameSystemMetrics& sys);
// Height of one menu line; 0 without a main menu.
int MenuHeight(const FormFrameState& form, const FrameSystemMetrics& sys);

// The icon edge that suits a caption `height` pixels high.
int IconSize(int height);

// What decides the title icon's size and place.
struct TitleIconInputs {
  bool showAppIcon = true;
  int titleIconWidth = 0;  // 0: the size follows the caption height
  int titleIconHeight = 0;
  int biLeft = 0;  // the skin's gap left of the icon
};
// The icon's size; 0 x 0 when no icon is shown.
plat::TSize TitleIconSize(const FormFrameState& form, const FrameSystemMetrics& sys, const TitleIconInputs& icon);
// The icon's rectangle in window coordinates, centred in caption + frame.
plat::TRect TitleIconRect(const FormFrameState& form, const FrameSystemMetrics& sys, const TitleIconInputs& icon);

// The window's and client area's sizes and the skinned scroll bars of the
// form itself (their width / height only while shown, else 0).
struct FormWindowSizes {
  int windowWidth = 0;
  int windowHeight = 0;
  int clientWidth = 0;
  int clientHeight = 0;
  int shownVScrollWidth = 0;
  int shownHScrollHeight = 0;
};

// Everything above the client area that is drawn as title, menu lines and
// the like: the band left between the top frame and the client.
int TopNonClientHeight(const FormFrameState& form, const FrameSystemMetrics& sys, const FormWindowSizes& sizes);
int ClientLeftOffset(const FormWindowSizes& sizes);
int ClientTopOffset(const FormFrameState& form, const FrameSystemMetrics& sys, const FormWindowSizes& sizes);
// The client rectangle in window coordinates.
plat::TRect ClientRectInFrame(const FormFrameState& form, const FrameSystemMetrics& sys,
                              const FormWindowSizes& sizes);

// Width to draw and cut the form at: an iconic window is as wide as its
// window rectangle, whatever its restored Width.
int FormWidth(int width, bool iconic, int windowRectWidth);

// The border masks a form's region is cut from. Null for a mask the skin
// lacks; `titleBorder` is "BORDERSMASK" of the title section (the form's
// TitleSkin, else "FORMTITLE"), null also when that section is missing.
struct FormRegionMasks {
  const TxMaskData* border = nullptr;
  const TxMaskData* titleBorder = nullptr;
  const SkinPixels* master = nullptr;  // the skin's master bitmap
};

// The section whose "BORDERSMASK" shapes the title.
const char* TitleSectionName(const char* titleSkin);

// The holes of a form formWidth x height in window coordinates: the key
// colour of the border mask's top corners at row 0 and of its bottom
// corners at its last WB rows, then the title mask's top corners at row 0.
TAOR PrepareRegionHoles(int formWidth, int height, const FormRegionMasks& masks);

// What the window's region becomes.
enum class WindowRegionKind {
  kLeaveAlone,      // nothing is set
  kNone,            // the region is taken away (a docked child)
  kInsideFrame,     // the rectangle one frame thickness inside the window
  kRectMinusHoles,  // the form's rectangle minus the holes
};

struct WindowRegionInputs {
  bool drawNonClientArea = true;
  bool regionLocked = false;
  bool hasBorder = true;
  bool iconic = false;
  // Before its first skinned paint the form answered the region query
  // with a refusal.
  bool refusedByForm = false;
  bool dockedChild = false;  // has a parent and docks (DragKind dkDock)
  bool maximized = false;
  bool mdiChild = false;
  int maxWidthConstraint = 0;
  int maxHeightConstraint = 0;
};
WindowRegionKind ChooseWindowRegion(const WindowRegionInputs& in);

// The region of a maximized form without size limits: (0, 0, width, height)
// less the frame on each side, which lies outside the screen.
plat::TRect MaximizedRegionRect(int width, int height, int frameWidth, int frameHeight);

// The form's rectangle and its holes placed with the form's top left at
// (x, y): the region is `rect` minus every hole, in order.
struct FormRegionShape {
  plat::TRect rect;
  TAOR holes;
};
FormRegionShape FormRegionAt(int x, int y, int formWidth, int height, const TAOR& holes);

}  // namespace skin
