/*
 * Derives a form's non-client measures from its border style, form style and the system metrics:
 * frame and caption thickness, menu line height, title icon size and place, and the client area's
 * offset in the window. HasBorder gates the caption and frame sizes, which in turn feed the icon
 * and client offsets. The last functions choose how a window region is built and assemble its
 * rectangle with offset corner holes.
 */
#include "skin/windows/FormFrameMetrics.h"

#include <algorithm>

namespace skin {

namespace {

bool IsToolWindow(FormBorderStyle style) {
  // Both tool-window styles get the small caption height.
  return style == FormBorderStyle::bsToolWindow || style == FormBorderStyle::bsSizeToolWin;
}

// Whether the form's frame is the thin fixed one rather than the sizing
// frame. An MDI child's dialog border is drawn by the MDI client as a
// sizing frame, so only single and tool-window borders stay fixed there.
bool UsesFixedFrame(const FormFrameState& form) {
  switch (form.borderStyle) {
    case FormBorderStyle::bsSingle:
    case FormBorderStyle::bsToolWindow:
      return true;
    case FormBorderStyle::bsDialog:
      return form.formStyle != FormStyle::fsMDIChild;
    default:
      return false;
  }
}

}  // namespace

bool HasBorder(const FormFrameState& form) {
  // An MDI child keeps a border even with bsNone.
  return form.borderStyle != FormBorderStyle::bsNone || form.formStyle == FormStyle::fsMDIChild;
}

bool HasNormalBorder(const FormFrameState& form) {
  return form.borderStyle == FormBorderStyle::bsSingle || form.borderStyle == FormBorderStyle::bsSizeable;
}

int CaptionHeight(const FormFrameState& form, const FrameSystemMetrics& sys) {
  // An iconic form gets a caption height even without a border or wholeCaptionStyle.
  if (!((HasBorder(form) && form.wholeCaptionStyle) || form.iconic)) return 0;
  return IsToolWindow(form.borderStyle) ? sys.smallCaptionHeight : sys.captionHeight;
}

int FrameHeight(const FormFrameState& form, const FrameSystemMetrics& sys) {
  if (!HasBorder(form)) return 0;
  return UsesFixedFrame(form) ? sys.fixedFrameHeight : sys.sizeFrameHeight;
}

int FrameWidth(const FormFrameState& form, const FrameSystemMetrics& sys) {
  if (!HasBorder(form)) return 0;
  return UsesFixedFrame(form) ? sys.fixedFrameWidth : sys.sizeFrameWidth;
}

int FrameAndBorder(const FormFrameState& form, const FrameSystemMetrics& sys) {
  return FrameHeight(form, sys) + form.borderWidth;
}

int MenuHeight(const FormFrameState& form, const FrameSystemMetrics& sys) {
  // One less than the system metric: 20 gives 19.
  return form.hasMainMenu ? sys.menuHeight - 1 : 0;
}

int IconSize(int height) {
  // Below 9 there is no icon, 9–16 gives 8, 17–27 gives 16, and above that 32; a caption of 23
  // picks 16.
  if (height < 9) return 0;
  if (height <= 16) return 8;
  if (height <= 27) return 16;
  return 32;
}

plat::TSize TitleIconSize(const FormFrameState& form, const FrameSystemMetrics& sys, const TitleIconInputs& icon) {
  // Without a normal border, or with the app icon hidden, the size is 0 × 0.
  if (!(HasNormalBorder(form) && icon.showAppIcon)) return {};
  const int fallback = IconSize(CaptionHeight(form, sys));
  // Width and height fall back separately, so a set width with a zero height gets the
  // caption-derived height.
  return {icon.titleIconWidth != 0 ? icon.titleIconWidth : fallback,
          icon.titleIconHeight != 0 ? icon.titleIconHeight : fallback};
}

plat::TRect TitleIconRect(const FormFrameState& form, const FrameSystemMetrics& sys, const TitleIconInputs& icon) {
  const plat::TSize size = TitleIconSize(form, sys, icon);
  const int left = FrameWidth(form, sys) + icon.biLeft;
  // Centres the icon in the caption plus one frame height, rounding down: caption 23, frame 8 and
  // icon 16 give (31 − 16) / 2 = 7.
  const int top = (CaptionHeight(form, sys) + FrameHeight(form, sys) - size.cy) / 2;
  return plat::Bounds(left, top, size.cx, size.cy);
}

int TopNonClientHeight(const FormFrameState& form, const FrameSystemMetrics& sys, const FormWindowSizes& sizes) {
  int height = sizes.windowHeight - sizes.clientHeight;
  // With a caption, one frame height and the border are taken out of the window-minus-client
  // height.
  if (CaptionHeight(form, sys) > 0) height -= FrameHeight(form, sys) + form.borderWidth;
  // The clamp applies only here; the iconic frame is added and the scroll bar height subtracted
  // after it.
  height = std::max(height, 0);
  if (form.iconic) height += FrameHeight(form, sys);
  return height - sizes.shownHScrollHeight;
}

int ClientLeftOffset(const FormWindowSizes& sizes) {
  // Half the horizontal non-client width left after the vertical scroll bar: window 416, client
  // 400 and no scroll bar give 8.
  return (sizes.windowWidth - sizes.clientWidth - sizes.shownVScrollWidth) / 2;
}

int ClientTopOffset(const FormFrameState& form, const FrameSystemMetrics& sys, const FormWindowSizes& sizes) {
  // This is the same band TopNonClientHeight removes, but without its clamp or iconic adjustment.
  const int bottomBand = CaptionHeight(form, sys) > 0 ? FrameAndBorder(form, sys) : 0;
  return sizes.windowHeight - sizes.clientHeight - bottomBand - sizes.shownHScrollHeight;
}

plat::TRect ClientRectInFrame(const FormFrameState& form, const FrameSystemMetrics& sys,
                              const FormWindowSizes& sizes) {
  return plat::Bounds(ClientLeftOffset(sizes), ClientTopOffset(form, sys, sizes), sizes.clientWidth,
                      sizes.clientHeight);
}

int FormWidth(int width, bool iconic, int windowRectWidth) { return iconic ? windowRectWidth : width; }

const char* TitleSectionName(const char* titleSkin) {
  // A null or empty skin name falls back to the default section.
  return titleSkin != nullptr && titleSkin[0] != '\0' ? titleSkin : "FORMTITLE";
}

TAOR PrepareRegionHoles(int formWidth, int height, const FormRegionMasks& masks) {
  TAOR holes;
  if (masks.border != nullptr) {
    AddMaskCornerHoles(holes, formWidth, *masks.border, masks.master, 0, false);
    // The second call places the border mask's holes at the bottom, offset by the height minus the
    // mask's WB, and passes true.
    AddMaskCornerHoles(holes, formWidth, *masks.border, masks.master, height - masks.border->WB, true);
  }
  if (masks.titleBorder != nullptr) AddMaskCornerHoles(holes, formWidth, *masks.titleBorder, masks.master, 0, false);
  return holes;
}

WindowRegionKind ChooseWindowRegion(const WindowRegionInputs& in) {
  // These checks come first, so any one of them leaves the region alone before the docked and
  // maximized cases; a borderless form still gets a region when iconic.
  if (!in.drawNonClientArea || in.regionLocked || (!in.hasBorder && !in.iconic) || in.refusedByForm)
    return WindowRegionKind::kLeaveAlone;
  if (in.dockedChild) return WindowRegionKind::kNone;
  // A maximized form that is no MDI child and has no maximum-size constraint is clipped to inside
  // its frame.
  if (in.maximized && in.maxHeightConstraint == 0 && in.maxWidthConstraint == 0 && !in.mdiChild)
    return WindowRegionKind::kInsideFrame;
  return WindowRegionKind::kRectMinusHoles;
}

plat::TRect MaximizedRegionRect(int width, int height, int frameWidth, int frameHeight) {
  // Insets each side by the frame: 800 × 600 with an 8 × 8 frame gives (8, 8, 792, 592).
  return {frameWidth, frameHeight, width - frameWidth, height - frameHeight};
}

FormRegionShape FormRegionAt(int x, int y, int formWidth, int height, const TAOR& holes) {
  FormRegionShape shape{plat::Bounds(x, y, formWidth, height), holes};
  // Holes are form-relative, so each one is shifted by the same (x, y) as the outline.
  for (plat::TRect& hole : shape.holes) hole.Offset(x, y);
  return shape;
}

}  // namespace skin
