// The measures and the title-bar rules of a skinned foreign dialog: its
// frame kind from the window styles, the frame and caption sizes, which
// caption buttons it shows and what they may do, where they sit, what a
// window point hits, and the states of the window menu's items. Plain
// arithmetic: styles, system metrics and glyph sizes come in as numbers.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/Geometry.h"
#include "skin/windows/CaptionButtonLayout.h"

namespace skin {

// The window style bits the rules read, with the system's values.
namespace dlgstyle {
inline constexpr uint32_t Popup = 0x80000000u;
inline constexpr uint32_t Minimize = 0x20000000u;  // iconic
inline constexpr uint32_t Maximize = 0x01000000u;  // zoomed
inline constexpr uint32_t Border = 0x00800000u;
inline constexpr uint32_t DlgFrame = 0x00400000u;
inline constexpr uint32_t Caption = Border | DlgFrame;
inline constexpr uint32_t SysMenu = 0x00080000u;
inline constexpr uint32_t ThickFrame = 0x00040000u;
inline constexpr uint32_t MinimizeBox = 0x00020000u;
inline constexpr uint32_t MaximizeBox = 0x00010000u;
inline constexpr uint32_t ModalFrame = 0x00000080u;  // DS_MODALFRAME
inline constexpr uint32_t ExContextHelp = 0x00000400u;
}  // namespace dlgstyle

// 0 modal frame, 1 not read yet, 2 no frame (a popup without a whole
// caption), 3 sizing frame.
enum class DialogFrameKind : uint8_t { Modal = 0, Unread = 1, None = 2, Sizing = 3 };

DialogFrameKind DialogFrameKindOf(uint32_t style);
inline bool HasWholeCaption(uint32_t style) { return (style & dlgstyle::Caption) == dlgstyle::Caption; }

// The dialog as the rules see it.
struct DialogState {
  uint32_t Style = 0;  // as read before the wrapper took WS_SYSMENU away
  uint32_t ExStyle = 0;
  DialogFrameKind Kind = DialogFrameKind::Unread;
  bool Zoomed = false;
  bool Iconic = false;
  bool ClassNoClose = false;  // the window class has CS_NOCLOSE
};

bool CanMaximize(const DialogState& d);
bool CanMinimize(const DialogState& d);
bool CanRestore(const DialogState& d);
bool CloseEnabled(const DialogState& d);

// GetSystemMetrics values.
struct DialogSystemMetrics {
  int FrameX = 4, FrameY = 4;        // SM_CXFRAME, SM_CYFRAME
  int DlgFrameX = 3, DlgFrameY = 3;  // SM_CXDLGFRAME, SM_CYDLGFRAME
  int CaptionY = 19;                 // SM_CYCAPTION
  int SmIconX = 16, SmIconY = 16;    // SM_CXSMICON, SM_CYSMICON
};

int DialogFrameWidth(const DialogState& d, const DialogSystemMetrics& sys);
int DialogFrameHeight(const DialogState& d, const DialogSystemMetrics& sys);
int DialogCaptionHeight(const DialogState& d, const DialogSystemMetrics& sys);

// Window and client sizes, and the skinned bars' room while they show.
struct DialogSizes {
  int WindowWidth = 0, WindowHeight = 0;
  int ClientWidth = 0, ClientHeight = 0;
  int ShownVertBar = 0, ShownHorzBar = 0;
};

// The band above the client area.
int DialogTopHeight(const DialogState& d, const DialogSystemMetrics& sys, const DialogSizes& s);
// The border left of the client area.
int DialogSideWidth(const DialogSizes& s);
// The client area's top in window coordinates.
int DialogTitleHeight(const DialogState& d, const DialogSystemMetrics& sys, const DialogSizes& s);

// The four caption buttons (hit codes 8, 9, 20, 21).
struct DialogButtons {
  TxCaptionButton Min, Max, Close, Help;
  DialogButtons() {
    for (TxCaptionButton* b : {&Min, &Max, &Close, &Help}) b->State = 0;
  }
  TxCaptionButton* ByHitCode(int code);
};

// One glyph's size; 21 x 21 when the skin lacks the glyph.
struct GlyphSize {
  int Width = 21;
  int Height = 21;
};

struct DialogButtonMetrics {
  int WindowWidth = 0;
  int FrameWidth = 0, FrameHeight = 0, CaptionHeight = 0;
  int BIRight = 0;
  int BIVAlign = 0;
  GlyphSize Min, Max, Close, Help;
  bool MinValid = true, MaxValid = true, CloseValid = true, HelpValid = true;
};

// Room of the shown buttons: 0 without WS_SYSMENU.
int DialogButtonsWidth(const DialogState& d, const DialogButtonMetrics& m);

// Lays the buttons out from the right: close, maximize, minimize, help,
// each only when its style bit is on and the skin has its glyph.
void PlaceDialogButtons(DialogButtons& b, const DialogState& d, const DialogButtonMetrics& m);

// The buttons laid out, right to left, as hit codes.
struct PlacedDialogButtons {
  std::array<int, 4> Codes{};
  int Count = 0;
};
PlacedDialogButtons DialogButtonOrder(const DialogState& d, const DialogButtonMetrics& m);

// The answer of the title-bar hit test. HtNowhere or HtCaption leave the
// answer to the dialog's own procedure; Hot is the button made hot (0 none).
struct DialogHit {
  int Code = HtNowhere;
  int Hot = 0;
};
DialogHit DialogHitTest(plat::TPoint p, const DialogState& d, const DialogButtons& b, const DialogButtonMetrics& m,
                        int smallIconWidth, int windowHeight);

// The window menu's items in menu order.
enum class DialogMenuItem : uint8_t { Restore, Move, Size, Minimize, Maximize, Close };
struct DialogMenuItemState {
  bool Visible = true;
  bool Enabled = true;
  friend bool operator==(const DialogMenuItemState&, const DialogMenuItemState&) = default;
};
std::array<DialogMenuItemState, 6> DialogMenuItemStates(const DialogState& d);

}  // namespace skin
