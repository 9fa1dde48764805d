// The main window's hints component: every hint of the program in the
// "LngHint" template, the lists' row hints among them.
#include "console/MainForm.h"

#include "tree/BaseLazyTree.h"

namespace console {

namespace {

// A lazy tree names its row hints only to a window of its own; the skinned
// hint window shows them, so the text is asked of the tree here.
void TakeTreeHintText(std::u16string& hintStr, const plat::THintInfo& info) {
  auto* tree = dynamic_cast<lazytree::TBaseLazyTree*>(info.HintControl);
  if (!tree) return;
  lazytree::TLTHintData& data = tree->HintData();
  if (!data.DefaultHint.empty()) {
    hintStr = data.DefaultHint;
  } else if (data.Node) {
    lazytree::TLTTooltipLineBreakStyle style = lazytree::TLTTooltipLineBreakStyle::hlbDefault;
    hintStr = tree->HintMode() == lazytree::TLTHintMode::hmTooltip
                  ? tree->NodeTooltipText(data.Node, data.Column, style)
                  : tree->NodeHintText(data.Node, data.Column, style);
  }
}

}  // namespace

void TRoroDuroDeviDerudaForm::BuildHints() {
  xAlphaHints = new skin::TxAlphaHints(this);
  xAlphaHints->SetName("xAlphaHints");
  skin::AddLngHintTemplate(*xAlphaHints);
  xAlphaHints->SetSkinSection("HINT");
  xAlphaHints->SetUseSkinData(false);
  xAlphaHints->OnShowHint = [](std::u16string& hintStr, bool&, plat::THintInfo& info, plat::TWinControl*&) {
    TakeTreeHintText(hintStr, info);
  };
}

}  // namespace console
