// The draw tree: each operation hands its work to the owner's event.
#include "tree/DrawTree.h"

namespace lazytree {

void TCustomLazyDrawTree::PaintCellContent(TCellPaintInfo& info) {
  if (OnDrawCell) OnDrawCell(this, info);
}

plat::TPoint TCustomLazyDrawTree::ContentMargins(PLazyNode node, TColumnIndex column, TContentMarginKind kind,
                                                 plat::TCanvas& canvas) {
  plat::TPoint margin{0, 0};
  if (OnGetCellMargin) OnGetCellMargin(this, canvas, node, column, kind, margin);
  return margin;
}

int TCustomLazyDrawTree::CellContentWidth(PLazyNode node, TColumnIndex column, plat::TCanvas* canvas) {
  int width = 2 * TextMargin();
  if (OnGetCellWidth) OnGetCellWidth(this, canvas ? *canvas : Canvas(), node, column, width);
  return width;
}

plat::TRect TCustomLazyDrawTree::NodeHintRect(PLazyNode node, TColumnIndex column) {
  plat::TRect r{};
  if (OnGetHintRect) OnGetHintRect(this, node, column, r);
  return r;
}

void TCustomLazyDrawTree::PaintHint(plat::TCanvas& canvas, const plat::TRect& r, PLazyNode node,
                                    TColumnIndex column) {
  // The handler gets a copy: the hint window keeps its own rectangle.
  const plat::TRect copy = r;
  if (OnDrawHintContent) OnDrawHintContent(this, canvas, node, copy, column);
}

}  // namespace lazytree
