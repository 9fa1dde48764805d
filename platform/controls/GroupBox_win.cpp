// The group box: its frame and caption, and the client area inside them.
#include "platform/controls/GroupBox.h"

#include <algorithm>

#include "platform/controls/ControlDraw.h"
#include "platform/gdi/WinGeometry.h"

namespace plat {

TGroupBox::TGroupBox(TComponent* owner) : TCustomControl(owner) {
  SetControlStyle(csAcceptsControls | csCaptureMouse | csClickEvents | csSetCaption | csOpaque | csDoubleClicks);
  SetParentColor(true);
  SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::ClientRect() const {
  TRect r = TCustomControl::ClientRect();
  // The frame's etched line and its 3-D edge take two pixels on each side.
  r = Rect(r.Left + 2, r.Top + 2 + TextLineHeight(Font()), r.Right - 2, r.Bottom - 2);
  if (r.Right < r.Left) r.Right = r.Left;
  if (r.Bottom < r.Top) r.Bottom = r.Top;
  return r;
}

void TGroupBox::Paint() {
  TCanvas& canvas = Canvas();
  const TRect whole = TCustomControl::ClientRect();
  canvas.Brush().SetStyle(bsSolid);
  canvas.Brush().SetColor(Color());
  canvas.FillRect(whole);
  canvas.Font().Assign(&Font());
  const std::u16string text = Caption();
  const int lineHeight = canvas.TextHeight(u"0");

  RECT frame = ToRECT(Rect(whole.Left, whole.Top + lineHeight / 2, whole.Right, whole.Bottom));
  DrawEdge(canvas.Handle(), &frame, EDGE_ETCHED, BF_RECT);
  if (text.empty()) return;

  // As wide as the caption's ink, which may reach past its measured width.
  const int captionWidth = MeasureText(Font(), text, Rect(0, 0, 0, 0), DT_SINGLELINE).Width();
  TRect caption = Rect(kCaptionIndent, 0, std::min(kCaptionIndent + captionWidth, whole.Right - kCaptionIndent),
                       lineHeight);
  // The caption's own background cuts the frame line behind it.
  canvas.FillRect(caption);
  canvas.Brush().SetStyle(bsClear);
  if (!Enabled()) canvas.Font().SetColor(clGrayText);
  canvas.TextRect(caption, text, DT_SINGLELINE);
}

void TGroupBox::Dispatch(TMessage& message) {
  // Accelerators of labels and buttons inside the group.
  if (message.Msg == CM_DIALOGCHAR) return Broadcast(message);
  TCustomControl::Dispatch(message);
}

}  // namespace plat
