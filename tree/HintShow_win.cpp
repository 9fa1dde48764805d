// TBaseLazyTree: what the application's hint gets from the tree (CM_HINTSHOW):
// the header's column hints, node hints and tooltips for truncated cells,
// each with the rectangle inside which the hint stays valid.
#include "platform/win/Application.h"
#include "platform/win/Form.h"
#include "tree/BaseLazyTree.h"

namespace lazytree {

namespace {

using TS = TLazyTreeState;

// The part of a hint before "|".
std::u16string ShortHint(const std::u16string& hint) { return hint.substr(0, hint.find(u'|')); }

bool MayShowHint(TBaseLazyTree& tree, PLazyNode node) {
  // While editing, no hint is shown for the focused node.
  if (tree.IsEditing()) return node != tree.FocusedNode();
  if (tree.Focused()) return true;
  HWND active = GetActiveWindow();
  // Otherwise a hint is shown when the tree has focus or its parent form is the active window.
  if (plat::TCustomForm* form = plat::GetParentForm(&tree); form && form->HandleAllocated() && active == form->Handle())
    return true;
  // Any window of this thread being active means the application is.
  return active != nullptr;
}

}  // namespace

void TBaseLazyTree::HintTextLayout(TColumnIndex column, TBiDiMode& bidiMode, plat::TAlignment& alignment) {
  // Column returns null for NoColumn or an index without a column. In that case the hint reads
  // left to right and takes the tree's own alignment.
  if (const TLazyTreeColumn* c = header_->Columns().Column(column)) {
    bidiMode = c->BiDiMode();
    alignment = c->Alignment();
  } else {
    bidiMode = TBiDiMode::bdLeftToRight;
    alignment = alignment_;
  }
}

void TBaseLazyTree::HandleHintShow(plat::TMessage& message) {
  auto& info = *reinterpret_cast<plat::THintInfo*>(message.LParam);
  // A result of 1 means no hint. It becomes 0 only on the path that shows one.
  message.Result = 1;
  const plat::TPoint cursor = info.CursorPos;
  // While the cursor stays inside the last hint rectangle, the method returns early and leaves the
  // current hint state unchanged.
  if (!lastHintRect_.IsEmpty() && lastHintRect_.Contains(cursor)) return;

  THitTestInfo hit;
  HitTest(cursor.X, cursor.Y, true, hit);
  const bool blocked = !MayShowHint(*this, hit.HitNode) || GetCapture() != nullptr || !ShowHint() ||
                       HasState(TS::tsOLEDragging) || HasState(TS::tsVCLDragging) || IsMouseSelecting() ||
                       HasState(TS::tsScrolling) || header_->IsBusy();
  plat::TRect hintRect;
  bool show = false;
  std::u16string defaultHint;
  PLazyNode hintNode = nullptr;
  TColumnIndex hintColumn = NoColumn;
  if (!blocked) {
    // This puts a non-empty placeholder into the hint string; a real default hint replaces it
    // further down.
    info.HintStr = u" ";
    if (header_->Has(TLTHeaderOption::hoVisible) && header_->PointInHeader(cursor)) {
      if (!header_->Has(TLTHeaderOption::hoShowHint)) {
        // Header hints are off: nothing over the header.
      } else {
        const int h = static_cast<int>(header_->Height());
        // The header band lies at negative client y, from -h to 0, so adding h gives header
        // coordinates. With h = 20, a cursor at y = -5 maps to 15.
        const TColumnIndex column = header_->Columns().ColumnAtPoint(plat::Point(cursor.X, cursor.Y + h), true);
        const TLazyTreeColumn* c = header_->Columns().Column(column);
        if (c && !c->Hint().empty()) {
          // The rectangle covers the whole header band, so moving to another column keeps the hint
          // until the cursor leaves the header.
          hintRect = plat::Rect(0, -h, header_->HeaderRect().Width(), 0);
          defaultHint = c->Hint();
          hintColumn = column;
          info.HintPos = ClientToScreen(plat::Point(cursor.X, 0));
          show = true;
        }
      }
    } else if (hintMode_ == TLTHintMode::hmDefault) {
      defaultHint = ShortHint(Hint());
      show = !defaultHint.empty();
      hintRect = ClientRect();
    } else if (hit.HitNode && hit.HitColumn >= NoColumn) {
      PLazyNode node = hit.HitNode;
      // The cell's horizontal bounds, in client coordinates.
      int left = 0;
      int right = ClientWidth();
      if (const TLazyTreeColumn* c = header_->Columns().Column(hit.HitColumn)) {
        // Fixed columns do not scroll, so they are not shifted by the horizontal offset.
        const int shift = c->Has(TLTColumnOption::coFixed) ? 0 : effectiveOffsetX_;
        left = c->Left() - shift;
        right = left + c->Width();
        if (Has(TLTAutoOption::toAutoSpanColumns)) {
          // Spanning adds the widths of the following visible columns whose cells are empty. For
          // example, a 100-pixel cell followed by two empty 50-pixel cells and then a filled one
          // gives right = left + 200.
          for (TColumnIndex next = header_->Columns().NextVisibleColumn(hit.HitColumn);
               next > NoColumn && DoGetCellIsEmpty(node, next);
               next = header_->Columns().NextVisibleColumn(next)) {
            right += header_->Columns().Column(next)->Width();
          }
        }
      }
      if (hintMode_ == TLTHintMode::hmTooltip) {
        if (!node->Has(vsMultiline)) {
          plat::TRect text = DisplayRect(node, hit.HitColumn, true, true);
          plat::TRect inside = text;
          inside.Left = std::max(inside.Left, left);
          inside.Right = std::min(inside.Right, right);
          // A single-line tooltip appears only when the text sticks out of the cell span or the
          // client area, and the cursor is over its visible part.
          const bool truncated = text.Right > right || text.Left < left || text.Right > ClientWidth() ||
                                 text.Top < 0 || text.Bottom > ClientHeight();
          if (inside.Contains(cursor) && truncated) {
            hintRect = text;
            info.HintPos = ClientToScreen(plat::Point(text.Left, text.Top));
            show = true;
          }
        } else if (hit.HitPositions & htOnItemLabel) {
          hintRect = DisplayRect(node, hit.HitColumn, true, false);
          info.HintPos = ClientToScreen(plat::Point(hintRect.Left, hintRect.Top));
          show = true;
        }
      } else {
        // In hint mode the rectangle is the node's row narrowed to the cell span. The hint is
        // placed 2 pixels below whichever is lower, the cursor or the row's bottom.
        hintRect = DisplayRect(node, NoColumn, false);
        hintRect.Left = left;
        hintRect.Right = right;
        const int below = std::max(cursor.Y, hintRect.Bottom) + 2;
        info.HintPos = ClientToScreen(plat::Point(cursor.X, below));
        show = true;
      }
      if (show) {
        hintNode = node;
        hintColumn = hit.HitColumn;
      }
    } else if (hintMode_ == TLTHintMode::hmHintAndDefault && !hit.HitNode) {
      defaultHint = ShortHint(Hint());
      show = !defaultHint.empty();
      hintRect = ClientRect();
    }
  }

  if (!show) {
    // With no hint, the remembered rectangle is emptied so that the early return cannot fire, and
    // the hint state is left.
    lastHintRect_ = {};
    DoStateChange({}, {TS::tsHint});
    return;
  }
  message.Result = 0;
  // The application creates a TLazyTreeHintWindow for this hint.
  info.HintWindowClass = [](plat::TComponent* owner) { return new TLazyTreeHintWindow(owner); };
  info.HintWindowClassName = "TLazyTreeHintWindow";
  if (!defaultHint.empty()) info.HintStr = defaultHint;
  // hintData_ is rebuilt from scratch, so nothing from the previous hint carries over.
  hintData_ = {};
  hintData_.Tree = this;
  hintData_.Node = hintNode;
  hintData_.Column = hintColumn;
  hintData_.DefaultHint = defaultHint;
  // The hint rectangle is asked for only for a node, and only when the tree paints its own hints.
  if (hintNode && PaintsOwnHints()) hintData_.HintRect = NodeHintRect(hintNode, hintColumn);
  // The application closes the hint once the cursor leaves this rectangle. The tree keeps the same
  // rectangle for its early return.
  info.CursorRect = hintRect;
  lastHintRect_ = hintRect;
  DoStateChange({TS::tsHint});
}

}  // namespace lazytree
