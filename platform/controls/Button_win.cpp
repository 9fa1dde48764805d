// Push buttons: clicks from the system button, the default and cancel
// roles, modal results, and the owner-drawn face of the glyph button.
#include "platform/controls/Button.h"

#include <algorithm>
#include <array>

#include "platform/gdi/WinGeometry.h"

namespace plat {

TButton::TButton(TComponent* owner) : TWinControl(owner) {
  // The system button makes its own clicks; none from the mouse here.
  SetControlStyle(csSetCaption | csDoubleClicks);
  SetTabStop(true);
  SetColor(clBtnFace);
  SetBounds(0, 0, 75, 25);
}

void TButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.WinClassName = u"BUTTON";
  // The style is chosen from active_ when the window is created, so a recreated window keeps its
  // look. Changes after that go through BM_SETSTYLE in ActiveChanged.
  params.Style |= active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TButton::SetDefault(bool value) {
  if (default_ == value) return;
  default_ = value;
  // Passes the form's focused control, so turning on Default while another button has focus does
  // not make this button active.
  const TCustomForm* form = GetParentForm(this);
  UpdateActive(form ? form->ActiveControl() : nullptr);
}

// The cancel role changes no look, so nothing is updated.
void TButton::SetCancel(bool value) { cancel_ = value; }

void TButton::UpdateActive(TWinControl* focused) {
  // If a button has the focus, only that button is active; otherwise default_ decides. Example: OK
  // is default and focus is on Cancel, so OK is inactive and Cancel active. With focus on an edit,
  // OK is active.
  const bool active = dynamic_cast<TButton*>(focused) ? focused == this : default_;
  if (active == active_) return;
  active_ = active;
  ActiveChanged();
}

void TButton::ActiveChanged() {
  // Before the window exists only active_ is recorded, and CreateParams applies it. TRUE asks for
  // a redraw.
  if (HandleAllocated())
    SendMessageW(Handle(), BM_SETSTYLE, active_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

void TButton::Click() {
  // The result reaches the form before TWinControl::Click runs OnClick, so the handler can see it
  // or reset it.
  if (modalResult_ != mrNone)
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
  TWinControl::Click();
}

void TButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_COMMAND:
      // BN_CLICKED comes back reflected as CN_COMMAND. Other notifications are dropped here.
      if (HIWORD(message.WParam) == BN_CLICKED) Click();
      return;
    case CM_DIALOGKEY: {
      // Enter is taken only by the active button, Esc by any cancel button. A held Shift, Ctrl or
      // Alt, or a button that cannot take focus, passes the key on. A Result of 1 marks it as
      // handled.
      const bool wanted = (message.WParam == VK_RETURN && active_) || (message.WParam == VK_ESCAPE && cancel_);
      if (wanted && !(KeyboardShiftState() & (ssShift | ssCtrl | ssAlt)) && CanFocus()) {
        Click();
        message.Result = 1;
        return;
      }
      return TWinControl::Dispatch(message);
    }
    case CM_DIALOGCHAR:
      if (IsAccel(static_cast<char16_t>(message.WParam), Caption()) && CanFocus()) {
        Click();
        message.Result = 1;
      }
      return;
    case CM_FOCUSCHANGED:
      // LParam carries the newly focused control. Every button re-evaluates its role before the
      // base class runs.
      UpdateActive(reinterpret_cast<TWinControl*>(message.LParam));
      return TWinControl::Dispatch(message);
    case CN_CTLCOLORBTN:
      // brush_ answers the colour request using the button's font colour and Color.
      message.Result = brush_.Answer(reinterpret_cast<HDC>(message.WParam), Font().Color(), Color());
      return;
    default: return TWinControl::Dispatch(message);
  }
}

namespace {

struct KindLook {
  const char16_t* caption;
  TModalResult result;
  bool isDefault;
  bool isCancel;
};

// The table is indexed by TBitBtnKind, so its rows must follow the enum order. A size of bkIgnore
// + 1 gives one row per kind.
constexpr std::array<KindLook, bkIgnore + 1> kKinds = {{
    {u"", mrNone, false, false},
    {u"OK", mrOk, true, false},
    {u"Cancel", mrCancel, false, true},
    {u"&Help", mrNone, false, false},
    {u"&Yes", mrYes, true, false},
    {u"&No", mrNo, false, true},
    {u"&Close", mrNone, false, false},
    {u"Abort", mrAbort, false, false},
    {u"&Retry", mrRetry, false, false},
    {u"&Ignore", mrIgnore, false, false},
}};

// Binds a canvas to a DC the system lent for one drawing.
class LentCanvas {
 public:
  explicit LentCanvas(HDC dc) { canvas_.SetHandle(dc); }
  // The handle is cleared so the canvas no longer refers to the lent DC after this drawing.
  ~LentCanvas() { canvas_.SetHandle(nullptr); }
  LentCanvas(const LentCanvas&) = delete;
  LentCanvas& operator=(const LentCanvas&) = delete;
  TCanvas& operator*() { return canvas_; }

 private:
  TCanvas canvas_;
};

}  // namespace

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::CreateParams(TCreateParams& params) {
  TButton::CreateParams(params);
  // Removes the push or default-push type set by TButton::CreateParams. The owner-drawn button
  // shows its active look with its own frame instead.
  params.Style &= ~static_cast<DWORD>(BS_TYPEMASK);
  params.Style |= BS_OWNERDRAW;
}

// The owner-drawn button draws its look itself, so a repaint replaces BM_SETSTYLE.
void TBitBtn::ActiveChanged() { Invalidate(); }

void TBitBtn::SetKind(TBitBtnKind value) {
  // bkCustom keeps the current caption, result and roles. Every other kind overwrites all four,
  // which can clear an earlier default or cancel role.
  kind_ = value;
  if (value == bkCustom) return;
  const KindLook& look = kKinds[value];
  SetCaption(look.caption);
  SetModalResult(look.result);
  SetDefault(look.isDefault);
  SetCancel(look.isCancel);
}

void TBitBtn::Click() {
  TButton::Click();
  // The form closes after OnClick has run.
  if (kind_ == bkClose)
    if (TCustomForm* form = GetParentForm(this)) form->Close();
}

void TBitBtn::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CN_DRAWITEM:
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
      // TRUE tells the parent that the item was drawn.
      message.Result = TRUE;
      return;
    case CN_COMMAND:
      // An owner-drawn button reports the second click of a double click
      // as a double click only; it is a click all the same.
      if (HIWORD(message.WParam) == BN_DOUBLECLICKED) return Click();
      return TButton::Dispatch(message);
    default: return TButton::Dispatch(message);
  }
}

void TBitBtn::DrawItem(const DRAWITEMSTRUCT& item) {
  LentCanvas lent(item.hDC);
  TCanvas& canvas = *lent;
  const bool pressed = item.itemState & ODS_SELECTED;
  const bool disabled = item.itemState & ODS_DISABLED;
  TRect r = FromRECT(item.rcItem);

  // The active button gets a one-pixel clWindowFrame border, and everything else shrinks by one
  // pixel.
  if (Active()) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(clWindowFrame);
    canvas.FrameRect(r);
    r = Rect(r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1);
  }
  RECT frame = ToRECT(r);
  DrawFrameControl(item.hDC, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));

  // The face sits 2 pixels inside the frame. When pressed it shifts by one pixel so its content
  // looks pushed in.
  TRect face = Rect(r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2);
  if (pressed) face.Offset(1, 1);
  const std::u16string caption = Caption();
  const ButtonFaceLayout place = PlaceFace(canvas, Font(), face, caption, GlyphSize());
  // Disabled wins over pressed when the glyph cell is chosen.
  DrawGlyph(canvas, place.glyph.X, place.glyph.Y, disabled ? bsDisabled : pressed ? bsDown : bsUp);
  DrawCaption(canvas, place, caption, disabled);
  if (item.itemState & ODS_FOCUS) {
    // The focus rectangle sits 3 pixels inside, just within the drawn frame.
    RECT focus = ToRECT(Rect(r.Left + 3, r.Top + 3, r.Right - 3, r.Bottom - 3));
    DrawFocusRect(item.hDC, &focus);
  }
}

}  // namespace plat
