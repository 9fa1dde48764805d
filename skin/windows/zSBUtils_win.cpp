#include "skin/windows/zSBUtils.h"

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// --- Window wrappers ---

TzMainWnd::TzMainWnd(HWND wnd, TxCommonData* skinData) : handle_(wnd), skinData_(skinData) {}

TzMainWnd::~TzMainWnd() = default;

// No window procedure is taken over, so the window itself handles every
// message; the wrapper answers nothing.
void TzMainWnd::WndProc(plat::TMessage& message) {}

void TzScrollWnd::UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint) {
  if (!wrapper || !wrapper->HBar || !wrapper->VBar) return;
  for (auto* bar : {wrapper->HBar.get(), wrapper->VBar.get()}) {
    bar->Info = SCROLLINFO{};
    bar->Info.cbSize = sizeof(SCROLLINFO);
    bar->Info.fMask = SIF_ALL;
    GetScrollInfo(wrapper->Handle(), bar->Vertical ? SB_VERT : SB_HORZ, &bar->Info);
  }
  // Skinned bars are painted by the window-skinning work; the plain bars
  // repaint themselves.
  (void)repaint;
}

TzComboListWnd::TzComboListWnd(HWND wnd, int mode, const std::string& skinSection, TxSkinManager* manager,
                               TxCommonData* skinData)
    : TzScrollWnd(wnd, skinData) {
  if (!skinData_) {
    ownData_ = std::make_unique<TxCommonData>(nullptr, false);
    ownData_->SetSkinManager(manager);
    ownData_->SetSkinSection(skinSection);
    skinData_ = ownData_.get();
  }
}

TzComboListWnd::~TzComboListWnd() = default;

// --- Scroll wrappers of edits and lists ---

void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper) {
  if (skinData && skinData->IsSkinned()) {
    if (wrapper && wrapper->Destroyed) wrapper.reset();
    // No wrapper is attached: the control keeps its plain frame and bars.
    return;
  }
  wrapper.reset();
}

void DetachScrollWnd(HWND wnd, bool freeIt, LPARAM param, std::unique_ptr<TzScrollWnd>& wrapper) {
  if (wrapper) {
    wrapper->HBar.reset();
    wrapper->VBar.reset();
  }
  if (wnd && IsWindow(wnd) && IsWindowVisible(wnd)) RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (freeIt) wrapper.reset();
}

int GetScrollBarMetric(const TzScrollBar& bar, ScrollBarMetric metric, bool useSkin) {
  if (bar.Thickness >= 0) return bar.Thickness;
  return -bar.Thickness * GetSystemMetrics(bar.Vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
}

}  // namespace skin
