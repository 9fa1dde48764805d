// TToolBar over the system tool bar: buttons added with their button
// object as data, the image lists and sizes passed on, and the custom-draw
// notice turned into the bar's two drawing events.
#include "platform/controls/ToolBar.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/controls/CanvasDcScope.h"
#include "platform/gdi/ImageList.h"

namespace plat {

namespace {

// tbsButton and tbsTextButton both fall through to BTNS_BUTTON, and both separator styles give
// BTNS_SEP.
BYTE SystemStyleOf(TToolButtonStyle style) {
  switch (style) {
    case tbsCheck: return BTNS_CHECK;
    case tbsDropDown: return BTNS_DROPDOWN;
    case tbsSeparator:
    case tbsDivider: return BTNS_SEP;
    default: return BTNS_BUTTON;
  }
}

// Each CDIS_ bit is translated on its own, so CDIS_HOT | CDIS_DISABLED becomes cdsHot |
// cdsDisabled; bits not listed are dropped.
TCustomDrawState StateOf(UINT itemState) {
  TCustomDrawState state = 0;
  const std::pair<UINT, TCustomDrawState> bits[] = {
      {CDIS_SELECTED, cdsSelected}, {CDIS_GRAYED, cdsGrayed},   {CDIS_DISABLED, cdsDisabled},
      {CDIS_CHECKED, cdsChecked},   {CDIS_FOCUS, cdsFocused},   {CDIS_DEFAULT, cdsDefault},
      {CDIS_HOT, cdsHot},           {CDIS_MARKED, cdsMarked},   {CDIS_INDETERMINATE, cdsIndeterminate}};
  for (auto [system, own] : bits)
    if (itemState & system) state |= own;
  return state;
}

}  // namespace

// ---- TToolButton ----

TToolButton::TToolButton(TToolBar* bar, TToolButtonStyle style) : TComponent(bar), bar_(bar), style_(style) {}

int TToolButton::Index() const {
  const auto& all = bar_->buttons_;
  // The cost grows with the button count, and ItemRect, UpdateState and SetImageIndex each search
  // again.
  const auto it = std::find(all.begin(), all.end(), this);
  return it == all.end() ? -1 : static_cast<int>(it - all.begin());
}

TRect TToolButton::ItemRect() const {
  RECT r{};
  if (bar_->HandleAllocated())
    SendMessageW(bar_->Handle(), TB_GETITEMRECT, static_cast<WPARAM>(Index()), reinterpret_cast<LPARAM>(&r));
  return TRect(r.left, r.top, r.right, r.bottom);
}

int TToolButton::Left() const { return ItemRect().Left; }
int TToolButton::Top() const { return ItemRect().Top; }
int TToolButton::Width() const { return ItemRect().Width(); }
int TToolButton::Height() const { return ItemRect().Height(); }

void TToolButton::UpdateState() {
  if (!bar_->HandleAllocated()) return;
  // The state is rebuilt from all five flags each time, because TB_SETSTATE replaces the whole
  // state rather than adding to it.
  BYTE state = 0;
  if (enabled_) state |= TBSTATE_ENABLED;
  if (!visible_) state |= TBSTATE_HIDDEN;
  // A check button that is down becomes checked; a button of any other style becomes pressed.
  if (down_) state |= style_ == tbsCheck ? TBSTATE_CHECKED : TBSTATE_PRESSED;
  if (marked_) state |= TBSTATE_MARKED;
  if (indeterminate_) state |= TBSTATE_INDETERMINATE;
  // The state byte goes in the low word of LPARAM.
  SendMessageW(bar_->Handle(), TB_SETSTATE, static_cast<WPARAM>(Index()), MAKELPARAM(state, 0));
}

void TToolButton::SetVisible(bool value) {
  visible_ = value;
  UpdateState();
}
void TToolButton::SetEnabled(bool value) {
  enabled_ = value;
  UpdateState();
}
void TToolButton::SetDown(bool value) {
  down_ = value;
  UpdateState();
}
void TToolButton::SetMarked(bool value) {
  marked_ = value;
  UpdateState();
}
void TToolButton::SetIndeterminate(bool value) {
  indeterminate_ = value;
  UpdateState();
}
void TToolButton::SetImageIndex(int value) {
  imageIndex_ = value;
  if (bar_->HandleAllocated())
    SendMessageW(bar_->Handle(), TB_CHANGEBITMAP, static_cast<WPARAM>(Index()), static_cast<LPARAM>(value));
}

void TToolButton::Repaint() {
  if (!bar_->HandleAllocated()) return;
  const TRect r = ItemRect();
  const RECT rc{r.Left, r.Top, r.Right, r.Bottom};
  // TRUE erases the background under the button first; UpdateWindow then paints it before
  // returning.
  InvalidateRect(bar_->Handle(), &rc, TRUE);
  UpdateWindow(bar_->Handle());
}

// ---- TToolBar ----

TToolBar::TToolBar(TComponent* owner) : TWinControl(owner) {
  SetControlStyle(csAcceptsControls);
  SetColor(clBtnFace);
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
}

TToolBar::~TToolBar() {
  // Cleared first, so a custom-draw notice handled after this point raises no event.
  OnAdvancedCustomDraw = nullptr;
  OnAdvancedCustomDrawButton = nullptr;
}

TToolButton* TToolBar::Buttons(int index) const {
  // The index is checked at both ends; with four buttons, both 4 and -1 give nullptr.
  return index >= 0 && index < ButtonCount() ? buttons_[static_cast<size_t>(index)] : nullptr;
}

TToolButton* TToolBar::AddButton(TToolButtonStyle style, const std::u16string& caption, int imageIndex) {
  auto* button = new TToolButton(this, style);
  button->caption_ = caption;
  button->imageIndex_ = imageIndex;
  buttons_.push_back(button);
  // Without a window, CreateWnd adds the button later along with the others.
  if (HandleAllocated()) AddButtonToWindow(button);
  return button;
}

void TToolBar::AddButtonToWindow(TToolButton* button) {
  TBBUTTON b{};
  // Styles from tbsSeparator onward in the enum take a fixed iBitmap in place of the image index.
  b.iBitmap = button->style_ >= tbsSeparator ? 6 : button->imageIndex_;
  // The command number is the button's index at the time it is added; CustomDraw falls back to it
  // through dwItemSpec.
  b.idCommand = button->Index();
  b.fsStyle = SystemStyleOf(button->style_);
  b.fsState = TBSTATE_ENABLED;
  // dwData comes back as lItemlParam in each button's draw notice.
  b.dwData = reinterpret_cast<DWORD_PTR>(button);
  // -1 leaves the button with no string; otherwise the system is pointed at the button's own
  // caption buffer.
  b.iString = showCaptions_ && !button->caption_.empty() ? reinterpret_cast<INT_PTR>(button->caption_.c_str()) : -1;
  SendMessageW(Handle(), TB_ADDBUTTONSW, 1, reinterpret_cast<LPARAM>(&b));
  // The fsState above is only a starting value; UpdateState then sends the button's real flags.
  button->UpdateState();
}

void TToolBar::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"ToolbarWindow32";
  params.Style |= CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  if (flat_) params.Style |= TBSTYLE_FLAT;
  if (list_) params.Style |= TBSTYLE_LIST;
}

void TToolBar::CreateWnd() {
  TWinControl::CreateWnd();
  // This must come before any button is added, so the system knows the TBBUTTON layout.
  SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // Drop-down buttons get a separate arrow part.
  SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS);
  if (images_) SendMessageW(Handle(), TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_->Handle()));
  if (hotImages_) SendMessageW(Handle(), TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hotImages_->Handle()));
  SendMessageW(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
  // A new window has no buttons. Each is re-added in list order, so the system index and the list
  // index stay equal.
  for (TToolButton* button : buttons_) AddButtonToWindow(button);
  // Sent again after the buttons are in, so the last size the window is given is the bar's own.
  SendMessageW(Handle(), TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
}

void TToolBar::DestroyWnd() {
  canvas_.FreeHandle();
  TWinControl::DestroyWnd();
}

void TToolBar::SetFlat(bool value) {
  // An unchanged value returns early; a changed one recreates an existing window, so CreateParams
  // and CreateWnd apply it.
  if (flat_ == value) return;
  flat_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetShowCaptions(bool value) {
  if (showCaptions_ == value) return;
  showCaptions_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetList(bool value) {
  if (list_ == value) return;
  list_ = value;
  if (HandleAllocated()) RecreateWnd();
}
// There is no equality check here, so setting the same list still recreates the window.
void TToolBar::SetImages(TCustomImageList* value) {
  images_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetHotImages(TCustomImageList* value) {
  hotImages_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetButtonHeight(int value) {
  buttonHeight_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetButtonWidth(int value) {
  buttonWidth_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetBorderWidth(int value) {
  borderWidth_ = value;
  if (HandleAllocated()) RecreateWnd();
}
void TToolBar::SetEdgeBorders(TEdgeBorders value) { edgeBorders_ = value; }
void TToolBar::SetEdgeInner(TEdgeStyle value) { edgeInner_ = value; }
void TToolBar::SetEdgeOuter(TEdgeStyle value) { edgeOuter_ = value; }

void TToolBar::CustomDraw(TMessage& message) {
  auto* draw = reinterpret_cast<NMTBCUSTOMDRAW*>(message.LParam);
  NMCUSTOMDRAW& cd = draw->nmcd;
  bool defaultDraw = true;
  switch (cd.dwDrawStage) {
    case CDDS_PREPAINT: {
      if (OnAdvancedCustomDraw) {
        // The canvas holds cd.hdc only while the event runs.
        CanvasDcScope scope(canvas_, cd.hdc);
        OnAdvancedCustomDraw(this, TRect(cd.rc.left, cd.rc.top, cd.rc.right, cd.rc.bottom), cdPrePaint, defaultDraw);
      }
      // CDRF_NOTIFYITEMDRAW asks for a notice for each button. CDRF_SKIPDEFAULT means none come,
      // so the button event is never raised.
      message.Result = defaultDraw ? CDRF_NOTIFYITEMDRAW : CDRF_SKIPDEFAULT;
      return;
    }
    case CDDS_ITEMPREPAINT: {
      TToolButton* button = reinterpret_cast<TToolButton*>(cd.lItemlParam);
      // When lItemlParam is not one of this bar's buttons, dwItemSpec picks one by index. An index
      // out of range gives nullptr and no event.
      if (!button || button->bar_ != this) button = Buttons(static_cast<int>(cd.dwItemSpec));
      TTBCustomDrawFlags flags = 0;
      if (OnAdvancedCustomDrawButton && button) {
        CanvasDcScope scope(canvas_, cd.hdc);
        OnAdvancedCustomDrawButton(this, button, StateOf(cd.uItemState), cdPrePaint, flags, defaultDraw);
      }
      // Flags only add bits to the result. For example, defaultDraw true with tbNoEdges gives
      // CDRF_DODEFAULT | TBCDRF_NOEDGES.
      LRESULT result = defaultDraw ? CDRF_DODEFAULT : CDRF_SKIPDEFAULT;
      if (flags & tbNoEdges) result |= TBCDRF_NOEDGES;
      if (flags & tbNoEtchedEffect) result |= TBCDRF_NOETCHEDEFFECT;
      message.Result = result;
      return;
    }
    default:
      // The erase and post-paint stages raise no event.
      message.Result = CDRF_DODEFAULT;
      return;
  }
}

void TToolBar::Dispatch(TMessage& message) {
  // Only the custom-draw notice is handled here; every other message, including other notices,
  // goes to the base dispatch.
  if (message.Msg == CN_NOTIFY && reinterpret_cast<NMHDR*>(message.LParam)->code == static_cast<UINT>(NM_CUSTOMDRAW))
    return CustomDraw(message);
  TWinControl::Dispatch(message);
}

}  // namespace plat
