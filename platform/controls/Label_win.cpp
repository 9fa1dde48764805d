// The label: sizing to its caption, painting the caption with its alignment
// and layout (embossed when disabled), and its accelerator.
#include "platform/controls/Label.h"

#include "platform/controls/ControlDraw.h"

namespace plat {

// Labels start at 65 by 17 and take their parent's colour.
TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
  SetControlStyle(ControlStyle() | csOpaque | csReplicatable);
  SetParentColor(true);
  SetBounds(0, 0, 65, 17);
}

UINT TLabel::TextFormat() const {
  // The array is indexed by alignment_, which assumes TAlignment runs left, right, centre as 0, 1,
  // 2.
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  UINT format = DT_EXPANDTABS | kAlign[alignment_];
  if (wordWrap_) format |= DT_WORDBREAK;
  if (!showAccelChar_) format |= DT_NOPREFIX;
  return format;
}

void TLabel::AdjustBounds() {
  // While loading, sizing waits for Loaded, which calls this once all properties are in.
  if (!autoSize_ || (ComponentState() & csLoading)) return;
  std::u16string text = Caption();
  // An empty caption still measures one line high.
  if (text.empty() || (showAccelChar_ && text == u"&")) text += u' ';
  // A width of 0 measures the caption's natural single-line width. When wrapping, the text is
  // broken at the current width, and r.Bottom is the height of all the lines.
  const TRect r = MeasureText(Font(), text, Rect(0, 0, wordWrap_ ? Width() : 0, 0), TextFormat());
  // Wrapped text keeps the width it was wrapped at.
  const int width = wordWrap_ ? Width() : r.Right;
  // For example, a right-justified label at Left 10 and 30 wide that needs 80 pixels moves to Left
  // 10 + 30 − 80 = −40.
  const int left = alignment_ == taRightJustify ? Left() + Width() - width : Left();
  SetBounds(left, Top(), width, r.Bottom);
}

void TLabel::SetAutoSize(bool value) {
  if (autoSize_ == value) return;
  autoSize_ = value;
  AdjustBounds();
}

void TLabel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TLabel::SetLayout(TTextLayout value) {
  if (layout_ == value) return;
  layout_ = value;
  Invalidate();
}

void TLabel::SetWordWrap(bool value) {
  if (wordWrap_ == value) return;
  wordWrap_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetTransparent(bool value) {
  if (transparent_ == value) return;
  transparent_ = value;
  // Without csOpaque the parent paints beneath the label, and Paint skips its own fill.
  SetControlStyle(value ? ControlStyle() & ~csOpaque : ControlStyle() | csOpaque);
  Invalidate();
}

void TLabel::SetShowAccelChar(bool value) {
  if (showAccelChar_ == value) return;
  showAccelChar_ = value;
  AdjustBounds();
  Invalidate();
}

void TLabel::SetFocusControl(TWinControl* value) {
  if (focusControl_ == value) return;
  // The free notification keeps Notification informed if the control is destroyed. The old
  // target's link is dropped so it stops reporting to this label.
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = value;
  if (value) FreeNotification(value);
}

void TLabel::Notification(TComponent* component, TOperation operation) {
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
  TGraphicControl::Notification(component, operation);
}

void TLabel::Loaded() {
  // The base class runs first, so the label is out of the loading state and AdjustBounds no longer
  // returns early.
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TLabel::Paint() {
  TCanvas& canvas = Canvas();
  TRect r = ClientRect();
  if (!transparent_) {
    canvas.Brush().SetStyle(bsSolid);
    canvas.Brush().SetColor(Color());
    canvas.FillRect(r);
  }
  const std::u16string text = Caption();
  if (text.empty()) return;
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&Font());
  const UINT format = TextFormat();
  // For example, a 40-pixel label with 16 pixels of text has 24 spare. tlBottom moves the top down
  // by 24, and the centred layout by 12.
  if (layout_ != tlTop) {
    TRect needed = r;
    canvas.TextRect(needed, text, format | DT_CALCRECT);
    const int spare = r.Height() - needed.Height();
    r.Top += layout_ == tlBottom ? spare : spare / 2;
  }
  DoDrawText(r, format);
}

void TLabel::DoDrawText(TRect& r, UINT flags) {
  TCanvas& canvas = Canvas();
  const std::u16string text = Caption();
  if (Enabled()) {
    canvas.TextRect(r, text, flags);
    return;
  }
  // The embossed look of disabled text: a light copy below and right.
  TRect light = r;
  light.Offset(1, 1);
  canvas.Font().SetColor(clBtnHighlight);
  canvas.TextRect(light, text, flags);
  canvas.Font().SetColor(clBtnShadow);
  canvas.TextRect(r, text, flags);
}

void TLabel::Dispatch(TMessage& message) {
  switch (message.Msg) {
    case CM_TEXTCHANGED:
    case CM_FONTCHANGED:
      // The label is resized before the base class handles the change, so any repaint that follows
      // already uses the new bounds.
      AdjustBounds();
      return TGraphicControl::Dispatch(message);
    case CM_DIALOGCHAR:
      // All conditions must hold: a target, an enabled label, accelerators on, a matching key, and
      // a target that can take the focus. Result 1 tells the broadcaster the key was used.
      // Otherwise the message goes on to the base class.
      if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<char16_t>(message.WParam), Caption()) &&
          focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        message.Result = 1;
        return;
      }
      return TGraphicControl::Dispatch(message);
    default: return TGraphicControl::Dispatch(message);
  }
}

}  // namespace plat
