// TPanel: a windowed container painted by this library, with outer and inner
// bevels, a border, and a caption; aligned children stay inside the bevels.
#pragma once

#include "platform/controls/ControlTypes.h"
#include "platform/win/CustomControl.h"

namespace plat {

class TPanel : public TCustomControl {
 public:
  explicit TPanel(TComponent* owner);
  const char* ClassName() const override { return "TPanel"; }

  TBevelCut BevelOuter() const { return bevelOuter_; }
  void SetBevelOuter(TBevelCut value);
  TBevelCut BevelInner() const { return bevelInner_; }
  void SetBevelInner(TBevelCut value);
  // Pixels of each bevel.
  int BevelWidth() const { return bevelWidth_; }
  void SetBevelWidth(int value);
  // Pixels of face colour between the outer and the inner bevel.
  int BorderWidth() const { return borderWidth_; }
  void SetBorderWidth(int value);
  // bsSingle adds a sunken window edge outside the bevels.
  TBorderStyle BorderStyle() const { return borderStyle_; }
  void SetBorderStyle(TBorderStyle value);
  // Horizontal place of the caption, which is centred vertically.
  TAlignment Alignment() const { return alignment_; }
  void SetAlignment(TAlignment value);
  // The face takes the parent's colour instead of the panel's own.
  bool ParentBackground() const { return (ControlStyle() & csParentBackground) != 0; }
  void SetParentBackground(bool value);

  // The area inside the border and bevels, where children are aligned.
  TRect ClientRect() const override;

 protected:
  void CreateParams(TCreateParams& params) override;
  void Paint() override;
  void Dispatch(TMessage& message) override;

 private:
  void FrameChanged();

  TBevelCut bevelOuter_ = bvRaised;
  TBevelCut bevelInner_ = bvNone;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
  TBorderStyle borderStyle_ = bsNone;
  TAlignment alignment_ = taCenter;
};

// Draws `width` rings of a 3-D frame just inside `rect` (top and left in
// `topColor`, bottom and right in `bottomColor`) and shrinks `rect` by them.
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width);

}  // namespace plat
