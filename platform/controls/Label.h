// TLabel: a windowless caption that can size itself to its text, align and
// wrap it, and hand the focus to another control when its "&" accelerator
// is pressed.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/win/CustomControl.h"

namespace plat {

class TLabel : public TGraphicControl {
 public:
  explicit TLabel(TComponent* owner);
  const char* ClassName() const override { return "TLabel"; }

  // The label takes the size of its caption: the width and height of one
  // line, or with WordWrap the height the text needs at the current width.
  // A right-justified label keeps its right edge.
  bool AutoSize() const { return autoSize_; }
  void SetAutoSize(bool value);
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // Where the text sits when the label is taller than the text.
  TTextLayout Layout() const { return layout_; }
  void SetLayout(TTextLayout value);
  bool WordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  // Leaves the background to the parent instead of filling it with Color.
  bool Transparent() const { return transparent_; }
  void SetTransparent(bool value);
  // "&" marks the next character as the accelerator; off, "&" is shown.
  bool ShowAccelChar() const { return showAccelChar_; }
  void SetShowAccelChar(bool value);
  // Gets the focus when the accelerator comes (CM_DIALOGCHAR).
  TWinControl* FocusControl() const { return focusControl_; }
  void SetFocusControl(TWinControl* value);

 protected:
  void Paint() override;
  // Draws the caption into r on Canvas (its font already set); the
  // disabled look is drawn here too.
  virtual void DoDrawText(TRect& r, UINT flags);
  void Dispatch(TMessage& message) override;
  void Loaded() override;
  void Notification(TComponent* component, TOperation operation) override;

 private:
  UINT TextFormat() const;
  void AdjustBounds();

  bool autoSize_ = true;
  TAlignment alignment_ = taLeftJustify;
  TTextLayout layout_ = tlTop;
  bool wordWrap_ = false;
  bool transparent_ = false;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

}  // namespace plat
