/*
 * Works out a skinned dialog's frame kind, border and caption sizes, caption-button layout,
 * title-bar hit test and window-menu item states from plain numbers. The ability checks
 * (CanMaximize and the rest) feed both the hit test and the menu states. DialogButtonOrder alone
 * decides which buttons show and in what order, for placement and hit test alike. DialogHitTest
 * therefore reads rectangles that PlaceDialogButtons must have laid out with the same state and
 * metrics.
 */
#include "skin/windows/DialogFrameLayout.h"

#include <algorithm>

namespace skin {

namespace {

bool Has(uint32_t bits, uint32_t flag) { return (bits & flag) != 0; }
// Unread counts as a full frame, so an unread dialog may still maximize and shows the Restore and
// Size items.
bool FullFrame(const DialogState& d) { return d.Kind == DialogFrameKind::Unread || d.Kind == DialogFrameKind::Sizing; }

}  // namespace

// Order decides. A popup without both caption bits gets no frame, whatever its frame bits. A thick
// frame beats the modal frame, and a style with neither is taken as sizing; Unread never comes
// out. Popup | ThickFrame gives None.
DialogFrameKind DialogFrameKindOf(uint32_t style) {
  if (Has(style, dlgstyle::Popup) && !HasWholeCaption(style)) return DialogFrameKind::None;
  if (Has(style, dlgstyle::ThickFrame)) return DialogFrameKind::Sizing;
  if (Has(style, dlgstyle::ModalFrame)) return DialogFrameKind::Modal;
  return DialogFrameKind::Sizing;
}

bool CanMaximize(const DialogState& d) { return Has(d.Style, dlgstyle::MaximizeBox) && !d.Zoomed && FullFrame(d); }
bool CanMinimize(const DialogState& d) { return Has(d.Style, dlgstyle::MinimizeBox) && !d.Iconic; }
bool CanRestore(const DialogState& d) { return Has(d.Style, dlgstyle::MaximizeBox) && (d.Iconic || d.Zoomed); }
bool CloseEnabled(const DialogState& d) { return Has(d.Style, dlgstyle::SysMenu) && !d.ClassNoClose; }

int DialogFrameWidth(const DialogState& d, const DialogSystemMetrics& sys) {
  if (d.Kind == DialogFrameKind::None) return 0;
  return d.Kind == DialogFrameKind::Sizing ? sys.FrameX : sys.DlgFrameX;
}

int DialogFrameHeight(const DialogState& d, const DialogSystemMetrics& sys) {
  if (d.Kind == DialogFrameKind::None) return 0;
  return d.Kind == DialogFrameKind::Sizing ? sys.FrameY : sys.DlgFrameY;
}

int DialogCaptionHeight(const DialogState& d, const DialogSystemMetrics& sys) {
  if (d.Kind == DialogFrameKind::None || !HasWholeCaption(d.Style)) return 0;
  return sys.CaptionY;
}

// band holds both frames, the caption and the bottom bar: 200 - 156 = 44, less the 4 bottom frame
// is 40, less the 17 bar is 23. The clamp at 0 comes before the bar is taken off, and an iconic
// dialog adds one frame height.
int DialogTopHeight(const DialogState& d, const DialogSystemMetrics& sys, const DialogSizes& s) {
  const int band = s.WindowHeight - s.ClientHeight;
  const int extra = d.Iconic ? DialogFrameHeight(d, sys) : 0;
  if (HasWholeCaption(d.Style)) return std::max(band - DialogFrameHeight(d, sys), 0) + extra - s.ShownHorzBar;
  // Without a caption the band is the frame above and below the client,
  // both as thick.
  return std::max((band - s.ShownHorzBar) / 2, 0) + extra;
}

// Assumes equal borders: (300 - 275 - 17) / 2 = 4; an odd remainder is dropped.
int DialogSideWidth(const DialogSizes& s) { return (s.WindowWidth - s.ClientWidth - s.ShownVertBar) / 2; }

// Reads DialogCaptionHeight, so a None kind halves the band even with both caption bits, and
// iconic dialogs get no extra.
int DialogTitleHeight(const DialogState& d, const DialogSystemMetrics& sys, const DialogSizes& s) {
  const int band = s.WindowHeight - s.ClientHeight - s.ShownHorzBar;
  if (DialogCaptionHeight(d, sys) > 0) return band - DialogFrameHeight(d, sys);
  return band / 2;
}

TxCaptionButton* DialogButtons::ByHitCode(int code) {
  switch (code) {
    case HtMinButton: return &Min;
    case HtMaxButton: return &Max;
    case HtClose: return &Close;
    case HtHelp: return &Help;
    default: return nullptr;
  }
}

// Right to left, each button needs its style bit and a valid glyph. Without WS_SYSMENU the list is
// empty. At most four codes, matching the array.
PlacedDialogButtons DialogButtonOrder(const DialogState& d, const DialogButtonMetrics& m) {
  PlacedDialogButtons out;
  if (!Has(d.Style, dlgstyle::SysMenu)) return out;
  auto add = [&](bool shown, int code) {
    if (shown) out.Codes[static_cast<size_t>(out.Count++)] = code;
  };
  add(m.CloseValid, HtClose);
  add(Has(d.Style, dlgstyle::MaximizeBox) && m.MaxValid, HtMaxButton);
  add(Has(d.Style, dlgstyle::MinimizeBox) && m.MinValid, HtMinButton);
  add(Has(d.ExStyle, dlgstyle::ExContextHelp) && m.HelpValid, HtHelp);
  return out;
}

// Reads only the style bits, not the *Valid glyph flags that DialogButtonOrder also checks.
int DialogButtonsWidth(const DialogState& d, const DialogButtonMetrics& m) {
  if (!Has(d.Style, dlgstyle::SysMenu)) return 0;
  int width = m.Close.Width;
  if (Has(d.Style, dlgstyle::MaximizeBox)) width += m.Max.Width;
  if (Has(d.Style, dlgstyle::MinimizeBox)) width += m.Min.Width;
  if (Has(d.ExStyle, dlgstyle::ExContextHelp)) width += m.Help.Width;
  return width;
}

void PlaceDialogButtons(DialogButtons& b, const DialogState& d, const DialogButtonMetrics& m) {
  const PlacedDialogButtons order = DialogButtonOrder(d, m);
  // Each button left out of the order is marked -1 here. The loop below resets a shown button from
  // -1 to 0.
  for (int code : {HtMinButton, HtMaxButton, HtClose, HtHelp})
    if (std::find(order.Codes.begin(), order.Codes.begin() + order.Count, code) == order.Codes.begin() + order.Count)
      b.ByHitCode(code)->State = -1;
  // With the test metrics, 300 - 4 - 2 = 294, so close spans 274 to 294 and the next button ends
  // at 274.
  int x = m.WindowWidth - m.FrameWidth - m.BIRight;
  const int band = m.CaptionHeight + m.FrameHeight;
  for (int i = 0; i < order.Count; ++i) {
    const int code = order.Codes[static_cast<size_t>(i)];
    TxCaptionButton& button = *b.ByHitCode(code);
    const GlyphSize size = code == HtClose ? m.Close : code == HtMaxButton ? m.Max : code == HtMinButton ? m.Min : m.Help;
    // A shown button keeps its hot or pressed state.
    if (button.State < 0) button.State = 0;
    button.Rect.Right = x;
    button.Rect.Left = x - size.Width;
    if (button.BigGlyph) {
      // Centred in caption plus frame; a glyph shorter than 16 drops 2 more: (23 - 12) / 2 + 2 =
      // 7. Any other BIVAlign than -1, 0 or 1 keeps the old Top, and Bottom still follows it.
      if (m.BIVAlign == -1 || m.BIVAlign == 0) {
        button.Rect.Top = (band - size.Height) / 2 + (size.Height < 16 ? 2 : 0);
      } else if (m.BIVAlign == 1) {
        button.Rect.Top = d.Zoomed ? m.FrameHeight - 1 : 0;
      }
    } else {
      // A small glyph gets 2 extra pixels on the left and is centred: width 200, frame 3 gives
      // left 195 - 20 - 2 = 173, top (22 - 18) / 2 = 2.
      button.Rect.Left -= 2;
      button.Rect.Top = (band - size.Height) / 2;
    }
    button.Rect.Bottom = button.Rect.Top + size.Height;
    x = button.Rect.Left;
  }
}

// Only the row at the close glyph's height is examined, and only when there is a caption; with
// caption 19, frame 4 and glyph 18 that is y = 2 to 20. Bounds are inclusive, so a shared edge
// goes to the button earlier in the order: x = 274 answers close, not maximize.
DialogHit DialogHitTest(plat::TPoint p, const DialogState& d, const DialogButtons& b, const DialogButtonMetrics& m,
                        int smallIconWidth, int windowHeight) {
  DialogHit hit;
  const int top = (m.CaptionHeight + m.FrameHeight - m.Close.Height) / 2;
  if (m.CaptionHeight > 0 && p.Y >= top && p.Y <= top + m.Close.Height) {
    if (p.X >= m.FrameWidth && p.X <= m.FrameWidth + smallIconWidth) return {HtSysMenu, HtSysMenu};
    const PlacedDialogButtons order = DialogButtonOrder(d, m);
    int code = 0;
    for (int i = 0; i < order.Count; ++i) {
      const TxCaptionButton& button = *const_cast<DialogButtons&>(b).ByHitCode(order.Codes[static_cast<size_t>(i)]);
      if (p.X >= button.Rect.Left && p.X <= button.Rect.Right) {
        code = order.Codes[static_cast<size_t>(i)];
        break;
      }
    }
    // A maximize or minimize button whose action is not allowed now answers HtCaption and gets no
    // hot state.
    switch (code) {
      case HtClose:
      case HtHelp:
        hit.Code = code;
        break;
      case HtMaxButton:
        hit.Code = CanMaximize(d) || CanRestore(d) ? HtMaxButton : HtCaption;
        break;
      case HtMinButton:
        hit.Code = d.Iconic || CanMinimize(d) ? HtMinButton : HtCaption;
        break;
      default:
        hit.Code = HtCaption;
        break;
    }
    if (hit.Code != HtCaption) hit.Hot = hit.Code;
    return hit;
  }
  // Outside the row, a zoomed dialog lets points through on its outer edge; everything else stays
  // HtNowhere.
  if (d.Zoomed && !plat::Rect(2, 2, m.WindowWidth - 4, windowHeight - 4).Contains(p)) hit.Code = HtTransparent;
  return hit;
}

// Each item is {Visible, Enabled}, indexed in enum order. Size shows on full frames but is
// disabled while Unread or iconic. Move always shows and is disabled when zoomed. Close is always
// enabled but shows only with WS_SYSMENU.
std::array<DialogMenuItemState, 6> DialogMenuItemStates(const DialogState& d) {
  std::array<DialogMenuItemState, 6> items;
  auto at = [&](DialogMenuItem item) -> DialogMenuItemState& { return items[static_cast<size_t>(item)]; };
  at(DialogMenuItem::Restore) = {FullFrame(d) && Has(d.Style, dlgstyle::SysMenu), CanRestore(d)};
  at(DialogMenuItem::Move) = {true, !d.Zoomed};
  at(DialogMenuItem::Size) = {FullFrame(d), d.Kind != DialogFrameKind::Unread && !d.Iconic};
  at(DialogMenuItem::Minimize) = {Has(d.Style, dlgstyle::MinimizeBox), CanMinimize(d)};
  at(DialogMenuItem::Maximize) = {Has(d.Style, dlgstyle::MaximizeBox), CanMaximize(d)};
  at(DialogMenuItem::Close) = {Has(d.Style, dlgstyle::SysMenu), true};
  return items;
}

}  // namespace skin
