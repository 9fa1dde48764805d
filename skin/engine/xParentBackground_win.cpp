// The painters that ask the parent for what lies behind a control before
// they draw: each asks once (no drawing requested) and hands the answer to
// its "...From" form, which does the drawing.
#include "platform/win/WinControl.h"
#include "skin/engine/xBgExchange.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xMaskData.h"
#include "skin/engine/xSectionItems.h"
#include "skin/engine/xSkinBorder.h"

namespace skin {

namespace {

// The answer of `parent`, or no answer when there is none to ask.
TSkinBgInfo AnswerOf(plat::TControl* parent) {
  TSkinBgInfo answer;
  if (parent != nullptr) AskControlBackground(answer, parent, false);
  return answer;
}

plat::TControl* ParentOf(const TxCommonData* skinData) {
  if (skinData == nullptr || skinData->OwnerControl == nullptr) return nullptr;
  return skinData->OwnerControl->Parent();
}

}  // namespace

void FillCacheCornerSet(TxCommonData* skinData, int state, int corners) {
  plat::TControl* parent = ParentOf(skinData);
  if (parent == nullptr) return;
  FillCacheCornerSetFrom(skinData, state, corners, AnswerOf(parent));
}

void FillCacheCorners(TxCommonData* skinData, int state) { FillCacheCornerSet(skinData, state, 15); }

void DrawControlItemOverParent(TxCommonData* skinData, plat::TControl* parent, bool drawCentre, int state,
                               const plat::TRect& r, plat::TPoint offset, plat::TBitmap* bmp, bool updateCorners) {
  DrawControlItemOverParentFrom(skinData, AnswerOf(parent), drawCentre, state, r, offset, bmp, updateCorners);
}

void PaintSkinBorder(HDC dc, const plat::TRect& r, int extraWidth, TxCommonData* skinData, int state,
                     plat::TRect& clientR) {
  if (skinData == nullptr) return;
  const TColor color = skinData->GetBgColor(state, nullptr);
  PaintSkinBorderFrom(dc, r, extraWidth, skinData, state, clientR, color, AnswerOf(ParentOf(skinData)));
}

}  // namespace skin
