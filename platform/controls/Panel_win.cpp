// The panel: its frame of bevels and border, the caption, and the client
// area left inside them for its children.
#include "platform/controls/Panel.h"

#include <algorithm>

namespace plat {

// Each ring first paints the top row and left column in topColor, then the bottom row and right
// column in bottomColor. As a result the top-right and bottom-left corner pixels end up in
// bottomColor. The loop stops once rect is empty, so a large width cannot turn the rect inside
// out, and a width of 0 or less draws nothing. For example, (0, 0, 200, 100) with width 2 leaves
// (2, 2, 198, 98).
void Frame3D(TCanvas& canvas, TRect& rect, TColor topColor, TColor bottomColor, int width) {
  canvas.Brush().SetStyle(bsSolid);
  for (int i = 0; i < width && !rect.IsEmpty(); ++i) {
    canvas.Brush().SetColor(topColor);
    canvas.FillRect(Rect(rect.Left, rect.Top, rect.Right, rect.Top + 1));
    canvas.FillRect(Rect(rect.Left, rect.Top, rect.Left + 1, rect.Bottom));
    canvas.Brush().SetColor(bottomColor);
    canvas.FillRect(Rect(rect.Left, rect.Bottom - 1, rect.Right, rect.Bottom));
    canvas.FillRect(Rect(rect.Right - 1, rect.Top, rect.Right, rect.Bottom));
    rect = Rect(rect.Left + 1, rect.Top + 1, rect.Right - 1, rect.Bottom - 1);
  }
}

namespace {

// bvSpace draws rings in the face colour. It takes the same room as a real bevel but shows
// nothing, which keeps the size that ClientRect reserves for it.
void DrawBevel(TCanvas& canvas, TRect& rect, TBevelCut cut, TColor face, int width) {
  switch (cut) {
    case bvNone: return;
    case bvLowered: return Frame3D(canvas, rect, clBtnShadow, clBtnHighlight, width);
    case bvRaised: return Frame3D(canvas, rect, clBtnHighlight, clBtnShadow, width);
    case bvSpace: return Frame3D(canvas, rect, face, face, width);
  }
}

}  // namespace

TPanel::TPanel(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks);
  SetColor(clBtnFace);
  SetBounds(0, 0, 185, 41);
}

// The client edge is a creation-time style, so SetBorderStyle has to recreate the window before a
// change shows.
void TPanel::CreateParams(TCreateParams& params) {
  TCustomControl::CreateParams(params);
  if (borderStyle_ == bsSingle) params.ExStyle |= WS_EX_CLIENTEDGE;
}

// Subtracts the same widths that Paint draws. A bevel that is not bvNone costs bevelWidth_, and
// the border costs borderWidth_. The right and bottom are clamped so a small panel gives an empty
// rect instead of a negative one. For example, a width of 10 with an inset of 7 yields Left 7 and
// Right 3, which is clamped to 7.
TRect TPanel::ClientRect() const {
  TRect r = TCustomControl::ClientRect();
  int inset = borderWidth_;
  if (bevelOuter_ != bvNone) inset += bevelWidth_;
  if (bevelInner_ != bvNone) inset += bevelWidth_;
  r = Rect(r.Left + inset, r.Top + inset, r.Right - inset, r.Bottom - inset);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

// Children are realigned first because the frame's size changes ClientRect. The repaint then
// redraws the frame itself.
void TPanel::FrameChanged() {
  AlignControls();
  Invalidate();
}

void TPanel::SetBevelOuter(TBevelCut value) {
  if (bevelOuter_ == value) return;
  bevelOuter_ = value;
  FrameChanged();
}

void TPanel::SetBevelInner(TBevelCut value) {
  if (bevelInner_ == value) return;
  bevelInner_ = value;
  FrameChanged();
}

void TPanel::SetBevelWidth(int value) {
  // Each bevel is at least 1 pixel, so a bevel that is not bvNone always takes room.
  value = std::max(value, 1);
  if (bevelWidth_ == value) return;
  bevelWidth_ = value;
  FrameChanged();
}

void TPanel::SetBorderWidth(int value) {
  value = std::max(value, 0);
  if (borderWidth_ == value) return;
  borderWidth_ = value;
  FrameChanged();
}

void TPanel::SetBorderStyle(TBorderStyle value) {
  if (borderStyle_ == value) return;
  borderStyle_ = value;
  RecreateWnd();
}

void TPanel::SetAlignment(TAlignment value) {
  if (alignment_ == value) return;
  alignment_ = value;
  Invalidate();
}

void TPanel::SetParentBackground(bool value) {
  if (ParentBackground() == value) return;
  // Only the paint colour depends on this bit; ClientRect does not. A repaint is therefore enough,
  // and no realignment is needed.
  SetControlStyle(value ? ControlStyle() | csParentBackground : ControlStyle() & ~csParentBackground);
  Invalidate();
}

void TPanel::Paint() {
  TCanvas& canvas = Canvas();
  // Without a parent the panel's own colour is used, even when ParentBackground is set.
  const TColor face = ParentBackground() && Parent() ? Parent()->Color() : Color();
  // Works from the inherited, un-inset rect outward in: outer bevel, then border rings, then inner
  // bevel. What remains is r, the same area ClientRect reports.
  TRect r = TCustomControl::ClientRect();
  DrawBevel(canvas, r, bevelOuter_, face, bevelWidth_);
  Frame3D(canvas, r, face, face, borderWidth_);
  DrawBevel(canvas, r, bevelInner_, face, bevelWidth_);
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(face);
  canvas.FillRect(r);

  const std::u16string text = Caption();
  if (text.empty()) return;
  // Indexed by the value of alignment_, so TAlignment's order must be left, right, centre.
  static constexpr UINT kAlign[] = {DT_LEFT, DT_RIGHT, DT_CENTER};
  // The text is drawn with no background of its own, so it lies on the face just filled.
  canvas.Brush().SetStyle(bsClear);
  canvas.Font().Assign(&Font());
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  canvas.TextRect(r, text, DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS | kAlign[alignment_]);
}

void TPanel::Dispatch(TMessage& message) {
  // Accelerators of labels and buttons on the panel.
  if (message.Msg == CM_DIALOGCHAR) return Broadcast(message);
  TCustomControl::Dispatch(message);
}

}  // namespace plat
