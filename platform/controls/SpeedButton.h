// TSpeedButton: a windowless tool button with a glyph and a caption that can
// latch down, alone or as one of a group on its parent where pressing one
// releases the others; flat buttons show a frame only under the mouse.
#pragma once

#include "platform/controls/ButtonGlyphFace.h"
#include "platform/win/CustomControl.h"

namespace plat {

class TSpeedButton : public TGraphicControl, public ButtonGlyphFace {
 public:
  explicit TSpeedButton(TComponent* owner);
  const char* ClassName() const override { return "TSpeedButton"; }

  // 0: an ordinary button. Otherwise the buttons of this index on the same
  // parent form a group in which at most one is down.
  int GroupIndex() const { return groupIndex_; }
  void SetGroupIndex(int value);
  // Only a grouped button stays down. A down button goes up again only when
  // the group allows all buttons up; otherwise another must go down.
  bool Down() const { return down_; }
  void SetDown(bool value);
  // Shared by the whole group: setting it on one sets it on all.
  bool AllowAllUp() const { return allowAllUp_; }
  void SetAllowAllUp(bool value);
  bool Flat() const { return flat_; }
  void SetFlat(bool value);
  // The glyph uses all four cells, latched down last.

  // The look now: pressed while the mouse holds it, latched while down.
  TButtonState State() const { return state_; }

 protected:
  void Paint() override;
  void Dispatch(TMessage& message) override;
  void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
  void MouseMove(TShiftState shift, int x, int y) override;
  void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
  void FaceChanged() override { Invalidate(); }
  // The picture beside the caption; the glyph unless a descendant shows
  // another.
  virtual TSize PictureSize();
  virtual void DrawPicture(TCanvas& canvas, int x, int y, TButtonState state);
  // A descendant's own look changes: a part that holds the button pressed
  // while something else has the mouse, a look let go when the mouse
  // leaves. Only stored; the caller repaints.
  void SetState(TButtonState value) { state_ = value; }
  // The mouse is over the button (as its enter and leave notices said).
  bool MouseInControl() const { return mouseInControl_; }

 private:
  // Tells the other buttons of the group that this one changed.
  void UpdateExclusive();
  void ButtonPressed(TMessage& message);
  void PaintFace(TCanvas& canvas, TRect& face, bool pressed);

  int groupIndex_ = 0;
  bool down_ = false;
  bool allowAllUp_ = false;
  bool flat_ = false;
  TButtonState state_ = bsUp;
  bool dragging_ = false;
  bool mouseInControl_ = false;
};

}  // namespace plat
