// The speed button: pressing and releasing with the mouse, latching in a
// group, and painting its face, picture and caption.
#include "platform/controls/SpeedButton.h"

#include <algorithm>

#include "platform/classes/PropertyTable.h"
#include "platform/gdi/Color.h"
#include "platform/gdi/GdiHandles.h"
#include "platform/gdi/WinGeometry.h"

namespace plat {

// Stored by name (a form's stored properties).
QV_PUBLISHED_PROPERTIES(TSpeedButton, TComponent) {
  // Registered with a default of 0, which means up.
  props.Add("Down", TypeBoolean(), &TSpeedButton::Down, &TSpeedButton::SetDown).Default(0);
}

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner) {
  // Clicks come from MouseUp, which knows about groups.
  SetControlStyle(csCaptureMouse | csDoubleClicks);
  SetBounds(0, 0, 23, 22);
}

// The broadcast lets buttons in the new group release themselves if both are down, and take this
// button's AllowAllUp.
void TSpeedButton::SetGroupIndex(int value) {
  if (groupIndex_ == value) return;
  groupIndex_ = value;
  UpdateExclusive();
}

// At this point value differs from down_. If down_ is set, value is false, and going up is allowed
// only with AllowAllUp. Only going down is broadcast, because only that can force another button
// up.
void TSpeedButton::SetDown(bool value) {
  if (groupIndex_ == 0) value = false;
  if (value == down_) return;
  if (down_ && !allowAllUp_) return;
  down_ = value;
  state_ = value ? bsExclusive : bsUp;
  Invalidate();
  if (value) UpdateExclusive();
}

// The broadcast makes every button of the group on this parent copy the value in ButtonPressed.
void TSpeedButton::SetAllowAllUp(bool value) {
  if (allowAllUp_ == value) return;
  allowAllUp_ = value;
  UpdateExclusive();
}

void TSpeedButton::SetFlat(bool value) {
  if (flat_ == value) return;
  flat_ = value;
  Invalidate();
}

void TSpeedButton::UpdateExclusive() {
  if (groupIndex_ == 0 || !Parent()) return;
  // WParam carries the group index and LParam the sender. The receivers use both to filter.
  TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
  Parent()->Broadcast(message);
}

// A receiver is released directly, not through SetDown, so its AllowAllUp does not block the
// release. Every notice from the same group, including a plain SetGroupIndex, overwrites
// AllowAllUp with the sender's value.
void TSpeedButton::ButtonPressed(TMessage& message) {
  if (static_cast<int>(message.WParam) != groupIndex_ || groupIndex_ == 0) return;
  auto* sender = dynamic_cast<TSpeedButton*>(reinterpret_cast<TControl*>(message.LParam));
  if (!sender || sender == this) return;
  if (sender->down_ && down_) {
    down_ = false;
    state_ = bsUp;
    Invalidate();
  }
  allowAllUp_ = sender->allowAllUp_;
}

void TSpeedButton::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_BUTTONPRESSED: return ButtonPressed(message);
    case CM_MOUSEENTER:
    case CM_MOUSELEAVE:
      // A hover change repaints only a flat, enabled button, because only that face depends on the
      // hover flag.
      if (message.LParam == 0) {
        mouseInControl_ = message.Msg == CM_MOUSEENTER;
        if (flat_ && Enabled()) Invalidate();
      }
      return TGraphicControl::Dispatch(message);
    default: return TGraphicControl::Dispatch(message);
  }
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseDown(button, shift, x, y);
  if (button != mbLeft || !Enabled()) return;
  // A latched button keeps its bsExclusive look while held. dragging_ marks the press so that
  // MouseMove and MouseUp can follow it.
  if (!down_) {
    state_ = bsDown;
    Invalidate();
  }
  dragging_ = true;
}

void TSpeedButton::MouseMove(TShiftState shift, int x, int y) {
  TGraphicControl::MouseMove(shift, x, y);
  if (!dragging_) return;
  // While dragging, the button shows bsDown only while the mouse is inside and it is not latched;
  // otherwise it shows its resting look. It repaints only when the look changes.
  TButtonState look = down_ ? bsExclusive : bsUp;
  if (ClientRect().Contains({x, y}) && !down_) look = bsDown;
  if (look == state_) return;
  state_ = look;
  Invalidate();
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
  TGraphicControl::MouseUp(button, shift, x, y);
  if (button != mbLeft || !dragging_) return;
  dragging_ = false;
  const bool inside = ClientRect().Contains({x, y});
  if (groupIndex_ == 0) {
    state_ = bsUp;
    Invalidate();
  } else if (inside) {
    // SetDown can refuse (AllowAllUp), and then it leaves state_ untouched. The look is therefore
    // recomputed from down_ afterwards.
    SetDown(!down_);
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  } else {
    state_ = down_ ? bsExclusive : bsUp;
    Invalidate();
  }
  // A click needs only a release inside the button, even when the latch did not change.
  if (inside) Click();
}

TSize TSpeedButton::PictureSize() { return GlyphSize(); }

void TSpeedButton::DrawPicture(TCanvas& canvas, int x, int y, TButtonState state) { DrawGlyph(canvas, x, y, state); }

void TSpeedButton::PaintFace(TCanvas& canvas, TRect& face, bool pressed) {
  HDC dc = canvas.Handle();
  if (flat_) {
    RECT edge = ToRECT(face);
    // A flat button draws an edge only when pressed (sunken) or when hovered and enabled (raised).
    // Otherwise it shows just the face, and the content area is inset by 1 pixel.
    if (pressed)
      DrawEdge(dc, &edge, BDR_SUNKENOUTER, BF_RECT);
    else if (mouseInControl_ && Enabled())
      DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
    face = Rect(face.Left + 1, face.Top + 1, face.Right - 1, face.Bottom - 1);
    return;
  }
  RECT frame = ToRECT(face);
  // A normal button gets a full push-button frame, and its content area is inset by 2 pixels.
  DrawFrameControl(dc, &frame, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
  face = Rect(face.Left + 2, face.Top + 2, face.Right - 2, face.Bottom - 2);
  // A latched button's face is checkered with the highlight colour.
  if (state_ == bsExclusive) FillLatchedFace(dc, face);
}

void TSpeedButton::Paint() {
  TCanvas& canvas = Canvas();
  // A disabled button is drawn greyed, but its pressed or latched frame still follows state_.
  const TButtonState look = Enabled() ? state_ : bsDisabled;
  const bool pressed = state_ == bsDown || state_ == bsExclusive;
  TRect face = ClientRect();
  PaintFace(canvas, face, pressed);
  // Content shifts by 1 pixel right and down when pressed, which gives the pushed-in look.
  if (pressed) face.Offset(1, 1);

  const std::u16string caption = Caption();
  // Lays out the picture and caption inside the face. DrawPicture is virtual, so a descendant can
  // replace the glyph with a picture of the same layout.
  const ButtonFaceLayout place = PlaceFace(canvas, Font(), face, caption, PictureSize());
  DrawPicture(canvas, place.glyph.X, place.glyph.Y, look);
  DrawCaption(canvas, place, caption, look == bsDisabled);
}

}  // namespace plat
