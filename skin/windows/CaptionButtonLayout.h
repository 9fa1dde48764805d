// Caption and title buttons of a skinned form: which system buttons it shows,
// where they and the user title buttons sit in the title bar, what a window
// point hits, and the hot and pressed states that the mouse drives up to the
// command a click runs. No windows here: frame metrics and the skin's glyph
// sizes come in as numbers; results are codes, rectangles in window
// coordinates and actions for the window procedure to carry out.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "platform/gdi/Geometry.h"

namespace skin {

// Hit-test codes with the system's values.
inline constexpr int HtTransparent = -1;
inline constexpr int HtNowhere = 0;
inline constexpr int HtClient = 1;
inline constexpr int HtCaption = 2;
inline constexpr int HtSysMenu = 3;
inline constexpr int HtMinButton = 8;
inline constexpr int HtMaxButton = 9;
inline constexpr int HtBottomRight = 17;
inline constexpr int HtClose = 20;
inline constexpr int HtHelp = 21;
// Our own codes: the buttons of a maximized MDI child in its frame's menu
// line, and user title button i as HtTitleButton + i.
inline constexpr int HtMDIClose = 101;
inline constexpr int HtMDIMax = 102;
inline constexpr int HtMDIMin = 103;
inline constexpr int HtTitleButton = 1000;

// System commands (WM_SYSCOMMAND) with the system's values.
inline constexpr int ScSize = 0xF000;
inline constexpr int ScMove = 0xF010;
inline constexpr int ScMinimize = 0xF020;
inline constexpr int ScMaximize = 0xF030;
inline constexpr int ScClose = 0xF060;
inline constexpr int ScKeyMenu = 0xF100;
inline constexpr int ScRestore = 0xF120;
inline constexpr int ScContextHelp = 0xF180;
inline constexpr int ScDragMove = ScMove + HtCaption;  // 0xF012

// Same order as the form library's border styles and window states, so the
// window side converts with a cast.
enum class FormBorder : uint8_t { None, Single, Sizeable, Dialog, ToolWindow, SizeToolWin };
enum class FormWindowState : uint8_t { Normal, Minimized, Maximized };

// One caption or title button.
struct TxCaptionButton {
  int State = -1;      // -1 not shown, 0 normal, 1 hot, 2 pressed
  int ImageIndex = -1;  // mask of its glyph; -1 none
  plat::TRect Rect;     // window coordinates
  bool BigGlyph = false;
  int GlowID = -1;
};

// The form as the button rules see it.
struct CaptionForm {
  FormBorder BorderStyle = FormBorder::Sizeable;
  bool BiMinimize = true;
  bool BiMaximize = true;
  bool BiHelp = false;
  FormWindowState WindowState = FormWindowState::Normal;
  bool MDIChild = false;
  // The provider took WS_SYSMENU away and draws the system buttons itself.
  bool SysMenuTaken = true;
  bool IsMainForm = false;
};

bool HasBorder(const CaptionForm& f);        // any border, or an MDI child
bool HasNormalBorder(const CaptionForm& f);  // single or sizeable

// Which system buttons show and which commands are open to them.
bool CloseVisible(const CaptionForm& f);
bool MaxVisible(const CaptionForm& f);
bool MinVisible(const CaptionForm& f);
bool MaximizeEnabled(const CaptionForm& f);
bool MinimizeEnabled(const CaptionForm& f);
bool RestoreEnabled(const CaptionForm& f);

// The glyph a system button draws and whether it draws enabled: the
// maximize button of a maximized form and the minimize button of a minimized
// one show the restore glyph, enabled by the restore rule.
enum class CaptionGlyph : uint8_t { Minimize, Maximize, Close, Help, Restore };
struct ButtonLook {
  CaptionGlyph Glyph = CaptionGlyph::Close;
  bool Enabled = true;
};
ButtonLook MaximizeButtonLook(const CaptionForm& f);
ButtonLook MinimizeButtonLook(const CaptionForm& f);

// Draw modes of the glyph painter: 1 opaque, 2 half-transparent. A full
// paint dims every button of an inactive form; repainting one button dims
// it only when disabled or when it is normal on an inactive form.
int FullPaintDrawMode(bool enabled, bool formActive);
int SingleRepaintDrawMode(bool enabled, int state, bool formActive);

// The system buttons of a form, the buttons of a maximized MDI child shown
// in this frame's menu line, and the user title buttons in collection order.
struct CaptionButtonSet {
  TxCaptionButton Min, Max, Close, Help;
  TxCaptionButton MDIMin, MDIMax, MDIClose;
  std::vector<TxCaptionButton> Title;
  std::vector<bool> TitleEnabled;  // a disabled title button hits as caption

  // The record of a hit code; nullptr for codes without a button.
  TxCaptionButton* ByHitCode(int code);
  const TxCaptionButton* ByHitCode(int code) const { return const_cast<CaptionButtonSet*>(this)->ByHitCode(code); }
};

// Mask index by name in "GLOBALINFO"; -1 when the skin lacks the mask.
using MaskLookup = std::function<int(std::string_view name)>;

// Picks the glyph masks: the large set for forms with a normal border, the
// small set for the others (help falling back to the large one), the large
// set for all when the chosen close glyph is missing; an MDI frame also
// picks the glyphs of its menu-line buttons.
void PrepareCaptionGlyphs(CaptionButtonSet& buttons, const CaptionForm& f, bool mdiFrame, const MaskLookup& maskIndexOf);

// The frame metrics and skin values the title-bar layout needs.
struct CaptionMetrics {
  int FormWidth = 0;
  int Height = 0;
  int CaptionHeight = 0;  // 0 when the form has no caption
  int FrameWidth = 0;
  int FrameHeight = 0;
  int BorderWidth = 0;
  int IconWidth = 0;  // 0 unless the title icon shows
  int IconHeight = 0;
  int ButtonHeight = 21;  // of the close glyph; 21 when the skin lacks it
  int MinWidth = 21;      // one state of each glyph; 21 when missing
  int MaxWidth = 21;
  int CloseWidth = 21;
  int HelpWidth = 21;
  bool CloseGlyphValid = true;
  int BISpace = 0;  // gap between buttons (normal borders)
  int BIRight = 0;  // gap right of the last button
  int BIVAlign = 0;  // placement of the large glyphs
};

// A user title button as the layout needs it.
struct TitleButtonInfo {
  int Width = 21;  // from TitleButtonWidth
  bool Enabled = true;
  bool UseSkinData = true;
};

// Width of a title button: its glyph + 2, at least one state of the skin's
// title-button glyph (21 when the skin has none: maskStateWidth <= 0).
int TitleButtonWidth(int glyphWidth, int maskStateWidth);

// Lays the title bar out right to left: close, maximize, minimize, help,
// then the title buttons 8 pixels further left. Buttons that do not show get
// State -1; shown ones keep a hot or pressed state. titleButtonMask is the
// skin's title-button glyph (-1 none).
void PlaceCaptionButtons(CaptionButtonSet& buttons, const CaptionForm& f, const CaptionMetrics& m,
                         const std::vector<TitleButtonInfo>& titles, int titleButtonMask);

// Top left corner of a title button's glyph: centred, one pixel right and
// down while pressed.
plat::TPoint TitleGlyphOrigin(const TxCaptionButton& b, int buttonWidth, int buttonHeight, plat::TSize glyph);

// The menu-line buttons of a maximized MDI child, w x h each, centred in the
// last menu line below topNCHeight.
void PlaceMDIButtons(CaptionButtonSet& buttons, const CaptionMetrics& m, int topNCHeight, int menuHeight, int w,
                     int h);

// What the hit test needs beyond the layout.
struct HitTestExtras {
  bool GripMode = false;        // the form shows a sizing grip
  plat::TRect ScrollSizeBox;    // the box between two shown scroll bars; empty when not both
  plat::TSize GripGlyph;        // one state of the grip glyph; empty when the skin lacks it
  bool MDIButtonsShown = false;  // this frame shows a maximized child's buttons
};

// The active MDI child's commands, for its buttons in the frame's menu line.
struct MDIChildCommands {
  bool Exists = false;
  bool MinimizeEnabled = true;
  bool MaximizeEnabled = true;
  bool RestoreEnabled = true;
};

// What the window procedure does after a mouse message.
struct CaptionAction {
  bool PassOn = false;       // hand the message to the window's own procedure
  int SysCommand = 0;        // WM_SYSCOMMAND to the form; 0 none
  int MDIChildCommand = 0;   // WM_SYSCOMMAND to the active MDI child; 0 none
  int TitleMouseDown = -1;   // title button whose press event runs
  int TitleMouseUp = -1;     // title button whose release event runs
  bool ShowSystemMenu = false;
  plat::TPoint MenuAt;       // window coordinates of the system menu
  bool CloseForm = false;
  bool TakeFocus = false;    // an inactive maximized form is activated
};

// Hit testing and the hot and pressed states. At most one button is hot or
// pressed (HotButton); ButtonDown is set by a press and cleared when another
// button becomes hot, and a release acts only while it is set.
class CaptionButtonTracker {
 public:
  explicit CaptionButtonTracker(CaptionButtonSet& buttons) : buttons_(buttons) {}

  int HotButton() const { return hot_; }
  bool ButtonDown() const { return buttonDown_; }
  // Hit codes of the buttons whose state changed with repainting asked for,
  // in order; taking them empties the list.
  std::vector<int> TakeRepaints();

  // The shown button whose columns (Left..Right inclusive) hold x, numbered
  // from the right: close 1, maximize, minimize, help, then the title
  // buttons; 0 for none.
  int ButtonIndexAt(int x) const;

  // The hit code of a window point, making the button under it hot. HtNowhere
  // leaves the answer to the system's own frame hit test.
  int HitTest(plat::TPoint p, const CaptionForm& f, const CaptionMetrics& m, const HitTestExtras& extras);

  void SetHotButton(int code, bool repaint = true);
  void SetPressedButton(int code, const CaptionForm& f, const MDIChildCommands& mdi = {});

  // Left button pressed, released and double-clicked in the non-client area,
  // with the hit code and the window point of the message.
  CaptionAction LeftButtonDown(int code, plat::TPoint p, const CaptionForm& f, const CaptionMetrics& m,
                               bool formActive = true, const MDIChildCommands& mdi = {});
  CaptionAction LeftButtonUp(int code, plat::TPoint p, const CaptionForm& f);
  CaptionAction LeftDoubleClick(int code, const CaptionForm& f);
  CaptionAction RightButtonDown(int code);
  CaptionAction RightButtonUp(int code, plat::TPoint p, const CaptionForm& f);
  CaptionAction MouseLeave();
  // After the form's own procedure ran a system command (wParam, lParam).
  CaptionAction SystemCommandDone(int wParam, int lParam, const CaptionForm& f, const CaptionMetrics& m);

 private:
  struct Shown {
    int Code;
    const TxCaptionButton* Button;
  };
  std::vector<Shown> ShownButtons() const;
  CaptionAction SystemMenuUnderIcon(const CaptionForm& f, const CaptionMetrics& m) const;

  CaptionButtonSet& buttons_;
  int hot_ = 0;
  bool buttonDown_ = false;
  std::vector<int> repaints_;
};

}  // namespace skin
