/*
 * A bound label owns at most one TxEditLabel at a time. SetActive(true) makes it, with the control
 * as owner and the control's current parent as parent, and SetActive(false) or the destructor
 * frees it. The label and the bound label point at each other, and whichever goes first clears the
 * other's pointer, so a label freed by its owner or parent leaves label_ null. The setters store
 * their value and, while active, call PlaceLabel, which sizes the label first and then sets its
 * bounds beside or above the control by the layout.
 */
#include "skin/engine/xBoundLabel.h"

#include <algorithm>

#include "platform/text/CodePage.h"

namespace skin {

TxEditLabel::TxEditLabel(plat::TComponent* owner, TxBoundLabel* boundLabel)
    : TLabel(owner), boundLabel_(boundLabel) {}

TxEditLabel::~TxEditLabel() {
  // A label freed by its owner or its parent gets here with the pointer still set, and clearing
  // label_ stops the bound label from using a freed object.
  if (boundLabel_) boundLabel_->label_ = nullptr;
}

TxBoundLabel::TxBoundLabel(plat::TWinControl* control, TxCommonData* skinData)
    : control_(control), skinData_(skinData) {}

TxBoundLabel::~TxBoundLabel() { FreeLabel(); }

// Both pointers are cleared before FreeComponent, so the label's destructor finds boundLabel_ null
// and does not write back into this object.
void TxBoundLabel::FreeLabel() {
  if (!label_) return;
  TxEditLabel* label = label_;
  label_ = nullptr;
  label->boundLabel_ = nullptr;
  plat::FreeComponent(label);
}

// active_ and label_ can disagree: if the label's parent frees it, active_ stays true with label_
// null, and SetActive(true) then returns at this first check without making a new label.
void TxBoundLabel::SetActive(bool value) {
  if (value == active_) return;
  if (!value) {
    FreeLabel();
    active_ = false;
    return;
  }
  active_ = true;
  if (label_) return;
  label_ = new TxEditLabel(control_, this);
  // The label stays hidden while it is built; the SetVisible below decides whether it shows.
  label_->Hide();
  // The parent is taken once, now; a later reparenting of the control does not move the label.
  label_->SetParent(control_->Parent());
  label_->SetFocusControl(control_);
  UpdateAlignment();
  label_->SetName(control_->Name() + "Label");
  // An empty caption is filled with the control's name a single time, so the bound label's Caption
  // reads the name from then on.
  if (caption_.empty()) caption_ = plat::Utf8ToWide(control_->Name());
  label_->SetCaption(caption_);
  const bool designing = (control_->ComponentState() & plat::csDesigning) != 0;
  // At design time the label is shown even for a hidden control.
  label_->SetVisible(control_->Visible() || designing);
  label_->SetEnabled(control_->Enabled());
  // PlaceLabel does nothing for a hidden label, so a label made for a hidden control keeps its
  // default bounds.
  PlaceLabel();
}

void TxBoundLabel::SetCaption(const std::u16string& value) {
  if (value == caption_) return;
  caption_ = value;
  if (!active_ || !label_) return;
  label_->SetCaption(caption_);
  PlaceLabel();
}

void TxBoundLabel::SetIndent(int value) {
  if (value == indent_) return;
  indent_ = value;
  if (active_) PlaceLabel();
}

void TxBoundLabel::SetMaxWidth(int value) {
  if (value == maxWidth_) return;
  maxWidth_ = value;
  if (active_) PlaceLabel();
}

void TxBoundLabel::SetLayout(TxCaptionLayout value) {
  if (value == layout_) return;
  layout_ = value;
  UpdateAlignment();
  if (active_) PlaceLabel();
}

// The returned reference changes identity when the label is made or freed, so a caller must not
// hold on to it across SetActive.
plat::TFont& TxBoundLabel::Font() { return label_ ? label_->Font() : font_; }

void TxBoundLabel::SetFont(const plat::TFont& value) {
  if (!label_) {
    font_.Assign(&value);
    return;
  }
  label_->Font().Assign(&value);
  label_->SetParentFont(false);
  PlaceLabel();
}

// Without a label the answer is always true, and SetUseSkinColor below stores nothing.
bool TxBoundLabel::UseSkinColor() const { return label_ ? label_->UseSkinColor : true; }

void TxBoundLabel::SetUseSkinColor(bool value) {
  if (label_) label_->UseSkinColor = value;
}

void TxBoundLabel::UpdateAlignment() {
  if (!label_) return;
  switch (layout_) {
    case TxCaptionLayout::sclTopLeft:
      label_->SetAlignment(plat::taLeftJustify);
      break;
    case TxCaptionLayout::sclTopCenter:
      label_->SetAlignment(plat::taCenter);
      break;
    case TxCaptionLayout::sclLeft:
    case TxCaptionLayout::sclTopRight:
      label_->SetAlignment(plat::taRightJustify);
      break;
  }
}

// Messages not listed return without placing the label. Visibility and enabled state are copied
// from the control before the label is placed again.
void TxBoundLabel::FollowControl(const plat::TMessage& message) {
  if (!label_) return;
  switch (message.Msg) {
    case WM_SIZE:
    case WM_WINDOWPOSCHANGED: break;
    case plat::CM_VISIBLECHANGED: label_->SetVisible(control_->Visible()); break;
    case plat::CM_ENABLEDCHANGED: label_->SetEnabled(control_->Enabled()); break;
    case plat::CM_BIDIMODECHANGED: break;
    default: return;
  }
  PlaceLabel();
}

void TxBoundLabel::PlaceLabel() {
  // A hidden label is left where it is; showing it through CM_VISIBLECHANGED places it, because
  // FollowControl calls this method after SetVisible.
  if (!label_ || !label_->Visible()) return;
  const plat::TWinControl& c = *control_;
  // Back to automatic width the text is one line again, as wide as it is.
  if (maxWidth_ == 0) label_->SetWordWrap(false);
  // With AutoSize on, the label takes its single-line text size, and that height is read as
  // singleLineHeight below.
  label_->SetAutoSize(true);
  // The size comes first: a label of MaxWidth is placed by that width, so
  // that a label left of its control does not reach into it.
  if (maxWidth_ != 0) {
    const int singleLineHeight = label_->Height();
    label_->SetAutoSize(false);
    label_->SetWidth(maxWidth_);
    label_->SetWordWrap(true);
    // A word-wrapped label is at least as high as its control, so beside a 21-pixel edit with a
    // shorter single line it becomes 21 high.
    label_->SetHeight(std::max(singleLineHeight, c.Height()));
  }
  const int w = label_->Width();
  const int h = label_->Height();
  // For example, a control top of 100, a label height of 13 and an indent of 3 give a top of 84.
  const int above = c.Top() - h - indent_;
  switch (layout_) {
    case TxCaptionLayout::sclLeft:
      // The right edge ends 4 pixels plus the indent before the control. The label is centred on
      // the control's height and then raised by one pixel.
      label_->SetBounds(c.Left() - w - 4 - indent_, c.Top() + (c.Height() - h) / 2 - 1, w, h);
      break;
    case TxCaptionLayout::sclTopLeft:
      label_->SetBounds(c.Left(), above, w, h);
      break;
    case TxCaptionLayout::sclTopCenter:
      label_->SetBounds(c.Left() + (c.Width() - w) / 2, above, w, h);
      break;
    case TxCaptionLayout::sclTopRight:
      label_->SetBounds(c.Left() + c.Width() - w, above, w, h);
      break;
  }
}

}  // namespace skin
