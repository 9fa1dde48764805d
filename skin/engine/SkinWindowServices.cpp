/*
 * Window-side services of the skin engine. A provider component answers skin queries arriving
 * through its form's messages and registers the form. Thin window wrappers cover menus, scroll
 * bars and combo lists. There is also a list of dialog providers with its CBT hook, plus helpers
 * that attach and detach scroll wrappers. The provider owns its TxCommonData, while wrappers take
 * one from the caller, except a combo list given none, which makes its own.
 */
#include "skin/engine/SkinWindowServices.h"

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

// --- TxSkinProvider ---

TxSkinProvider::TxSkinProvider(plat::TComponent* owner)
    : plat::TComponent(owner), form_(dynamic_cast<plat::TCustomForm*>(owner)) {
  // The data is created before the form check, so Manager() works even when the owner is not a
  // form.
  skinData_ = std::make_unique<TxCommonData>(this, false);
  skinData_->ControlKind = kKindProvider;
  if (!form_) return;
  // The form answers who skins it, and that it is skinned.
  hookId_ = form_->AddMessageHook(plat::HookOrder::Before, [this](plat::TMessage& message) {
    // Only SM_SKINCMD is answered; returning false leaves every other message to the form.
    if (message.Msg != SM_SKINCMD) return false;
    switch (SkinCmdCode(message.WParam)) {
      case SMC_GETPROVIDER:
        message.Result = reinterpret_cast<LRESULT>(this);
        return true;
      case SMC_ISSKINNED:
        message.Result = 1;
        return true;
      default:
        return false;
    }
  });
  // Registration is skipped at design time; the destructor checks the same state before
  // unregistering.
  if (!(ComponentState() & plat::csDesigning)) RegisterSkinProvider(form_);
}

TxSkinProvider::~TxSkinProvider() {
  if (!form_) return;
  if (!(ComponentState() & plat::csDesigning)) UnregisterSkinProvider(form_);
  // While the form itself is being freed its hooks go with it.
  if (!(form_->ComponentState() & plat::csDestroying)) form_->RemoveMessageHook(hookId_);
}

TxSkinManager* TxSkinProvider::Manager() const { return skinData_->SkinManager(); }

int TxSkinProvider::CaptionHeight() const {
  if (!form_) return 0;
  // A minimized form reports a caption height even when the non-client area is not drawn or the
  // border is bsNone.
  const bool iconic = form_->HandleAllocated() && IsIconic(form_->Handle());
  const bool captioned = DrawNonClientArea && form_->BorderStyle() != plat::bsNone;
  if (!captioned && !iconic) return 0;
  const auto style = form_->BorderStyle();
  // Tool-window borders take the small caption metric.
  return GetSystemMetrics(style == plat::bsToolWindow || style == plat::bsSizeToolWin ? SM_CYSMCAPTION : SM_CYCAPTION);
}

int TxSkinProvider::FrameHeight() const {
  if (!form_ || !DrawNonClientArea) return 0;
  switch (form_->BorderStyle()) {
    case plat::bsNone:
      return 0;
    case plat::bsSizeable:
    case plat::bsSizeToolWin:
      return GetSystemMetrics(SM_CYSIZEFRAME);
    default:
      return GetSystemMetrics(SM_CYFIXEDFRAME);
  }
}

void TxSkinProvider::PrepareRgnHoles() {
  // Holes come from the key-colour corners of a drawn frame; none is drawn.
  holes_.clear();
}

void TxSkinProvider::UpdateWindowRgn(bool redraw) {
  if (!form_ || !form_->HandleAllocated()) return;
  // With no holes, a null region is passed, which removes any region and leaves the window a plain
  // rectangle.
  if (holes_.empty()) {
    SetWindowRgn(form_->Handle(), nullptr, redraw);
    return;
  }
  // The system owns the region once it is set.
  SetWindowRgn(form_->Handle(), CreateFormRgn(0, 0), redraw);
}

// The caller owns the returned region. Each hole is moved by (x, y) and cut out through a
// temporary region that UniqueHrgn frees.
HRGN TxSkinProvider::CreateFormRgn(int x, int y) const {
  const int width = form_ ? form_->Width() : 0;
  const int height = form_ ? form_->Height() : 0;
  HRGN region = CreateRectRgn(x, y, x + width, y + height);
  for (const plat::TRect& hole : holes_) {
    plat::UniqueHrgn cut(CreateRectRgn(hole.Left + x, hole.Top + y, hole.Right + x, hole.Bottom + y));
    CombineRgn(region, region, cut.get(), RGN_DIFF);
  }
  return region;
}

// --- Window wrappers ---

TzMainWnd::TzMainWnd(HWND wnd, TxCommonData* skinData) : handle_(wnd), skinData_(skinData) {}

TzMainWnd::~TzMainWnd() = default;

// No window procedure is taken over, so the window itself handles every
// message; the wrapper answers nothing.
void TzMainWnd::WndProc(plat::TMessage& message) {}

void TzScrollWnd::UpdateBarsInfo(TzScrollWnd* wrapper, bool repaint) {
  // Both bars must exist; each bar's Info is reset and then refilled with all fields from the
  // window.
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
  // Given no data, the wrapper makes and owns its own, so skinData_ stays valid as long as the
  // wrapper lives.
  if (!skinData_) {
    ownData_ = std::make_unique<TxCommonData>(nullptr, false);
    ownData_->SetSkinManager(manager);
    ownData_->SetSkinSection(skinSection);
    skinData_ = ownData_.get();
  }
}

TzComboListWnd::~TzComboListWnd() = default;

void TzMnuWnd::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_MENUBORDERDRAWN:
        // Only a visible menu window marks its border drawn; SMC_SETPAINTDEFERRED then reports
        // that flag as 1 or 0.
        if (handle_ && IsWindowVisible(handle_)) BorderDrawn = true;
        return;
      case SMC_SETPAINTDEFERRED:
        message.Result = BorderDrawn ? 1 : 0;
        return;
      default:
        break;
    }
  }
  TzMainWnd::WndProc(message);
}

// --- Dialog providers and the hook ---

std::vector<TzProvider*>* HookedDialogList = nullptr;
HHOOK SkinHookHandle = nullptr;

TzProvider::TzProvider(plat::TComponent* owner) : plat::TComponent(owner) {}

TzProvider::~TzProvider() {
  if (!HookedDialogList) return;
  // Entries are set to null rather than erased, and FreeHookedDialogList skips nulls, so a freed
  // provider is not freed again.
  for (TzProvider*& entry : *HookedDialogList)
    if (entry == this) entry = nullptr;
}

void CreateHookedDialogList() {
  if (!HookedDialogList) HookedDialogList = new std::vector<TzProvider*>();
}

void FreeHookedDialogList() {
  if (!HookedDialogList) return;
  // Take the list away first: a provider freed here must not write into it.
  std::unique_ptr<std::vector<TzProvider*>> list(HookedDialogList);
  HookedDialogList = nullptr;
  for (TzProvider* provider : *list)
    if (provider) plat::FreeComponent(provider);
}

LRESULT CALLBACK SkinCbtHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // Every hook event is passed straight on.
  return CallNextHookEx(SkinHookHandle, code, wParam, lParam);
}

std::vector<std::unique_ptr<TzMnuWnd>>& MenuWndArray() {
  // The list is built on first use and lives until ClearMenuWndArray destroys the wrappers it
  // holds.
  static std::vector<std::unique_ptr<TzMnuWnd>> wrappers;
  return wrappers;
}

void ClearMenuWndArray() { MenuWndArray().clear(); }

// --- Scroll wrappers of edits and lists ---

void UpdateEditScrollWnd(TxCommonData* skinData, std::unique_ptr<TzScrollWnd>& wrapper) {
  // For a skinned control, only a wrapper marked Destroyed is dropped; for any other control the
  // wrapper is freed.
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
  // The frame is redrawn only for a live, visible window, so its plain bars repaint.
  if (wnd && IsWindow(wnd) && IsWindowVisible(wnd)) RedrawWindow(wnd, nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE);
  if (freeIt) wrapper.reset();
}

int GetScrollBarMetric(const TzScrollBar& bar, ScrollBarMetric metric, bool useSkin) {
  // A Thickness of 0 or more is taken as pixels. A negative one multiplies the system bar size, so
  // -2 gives twice SM_CXVSCROLL for a vertical bar.
  if (bar.Thickness >= 0) return bar.Thickness;
  return -bar.Thickness * GetSystemMetrics(bar.Vertical ? SM_CXVSCROLL : SM_CYHSCROLL);
}

}  // namespace skin
