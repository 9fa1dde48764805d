// The About box's emblem: a white "Q" on a blue rounded square.
#include "console/AboutPicture_win.h"

namespace console {

AboutPicture::AboutPicture(plat::TComponent* owner) : plat::TGraphicControl(owner) { SetBounds(0, 0, 32, 32); }

void AboutPicture::Paint() {
  plat::TCanvas& canvas = Canvas();
  canvas.Pen().SetColor(kBackground);
  canvas.Pen().SetWidth(1);
  canvas.Brush().SetColor(kBackground);
  canvas.Brush().SetStyle(plat::bsSolid);
  canvas.RoundRect(0, 0, Width(), Height(), 10, 10);
  // The letter's ring, drawn with a thick pen over a hollow brush, and its tail.
  canvas.Pen().SetColor(kMark);
  canvas.Pen().SetWidth(3);
  canvas.Brush().SetStyle(plat::bsClear);
  canvas.Ellipse(7, 6, 25, 24);
  canvas.MoveTo(18, 19);
  canvas.LineTo(26, 27);
}

}  // namespace console
