// The draw tree: a lazy tree whose cell contents, content widths and margins
// and node hints all come from its owner's events.
#pragma once

#include <functional>

#include "tree/BaseLazyTree.h"

namespace lazytree {

using TLTDrawCellEvent = std::function<void(TBaseLazyTree* sender, const TCellPaintInfo& paintInfo)>;
using TLTGetCellContentMarginEvent =
    std::function<void(TBaseLazyTree* sender, plat::TCanvas& canvas, PLazyNode node, TColumnIndex column,
                       TContentMarginKind kind, plat::TPoint& margin)>;
using TLTGetCellWidthEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& canvas, PLazyNode node,
                                                TColumnIndex column, int& nodeWidth)>;
using TLTGetHintSizeEvent =
    std::function<void(TBaseLazyTree* sender, PLazyNode node, TColumnIndex column, plat::TRect& r)>;
using TLTDrawHintEvent = std::function<void(TBaseLazyTree* sender, plat::TCanvas& hintCanvas, PLazyNode node,
                                            const plat::TRect& r, TColumnIndex column)>;

class TCustomLazyDrawTree : public TBaseLazyTree {
 public:
  using TBaseLazyTree::TBaseLazyTree;
  const char* ClassName() const override { return "TCustomLazyDrawTree"; }

  TLTDrawCellEvent OnDrawCell;
  TLTGetCellContentMarginEvent OnGetCellMargin;
  TLTGetCellWidthEvent OnGetCellWidth;
  TLTGetHintSizeEvent OnGetHintRect;
  TLTDrawHintEvent OnDrawHintContent;

  void PaintCellContent(TCellPaintInfo& info) override;
  // (0, 0) unless OnGetCellMargin sets a margin.
  plat::TPoint ContentMargins(PLazyNode node, TColumnIndex column, TContentMarginKind kind,
                              plat::TCanvas& canvas) override;
  // 2 x TextMargin unless OnGetCellWidth says otherwise; a null canvas means
  // the tree's own.
  int CellContentWidth(PLazyNode node, TColumnIndex column, plat::TCanvas* canvas) override;
  bool PaintsOwnHints() const override { return true; }
  plat::TRect NodeHintRect(PLazyNode node, TColumnIndex column) override;
  void PaintHint(plat::TCanvas& canvas, const plat::TRect& r, PLazyNode node, TColumnIndex column) override;
};

// The published form.
class TLazyDrawTree : public TCustomLazyDrawTree {
 public:
  using TCustomLazyDrawTree::TCustomLazyDrawTree;
  const char* ClassName() const override { return "TLazyDrawTree"; }
};

}  // namespace lazytree
