#include "skin/windows/zDials.h"

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

void TzMnuWnd::WndProc(plat::TMessage& message) {
  if (message.Msg == SM_SKINCMD) {
    switch (SkinCmdCode(message.WParam)) {
      case SMC_MENUBORDERDRAWN:
        if (Handle && IsWindowVisible(Handle)) BorderDrawn = true;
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
  return CallNextHookEx(SkinHookHandle, code, wParam, lParam);
}

std::vector<std::unique_ptr<TzMnuWnd>>& MenuWndArray() {
  static std::vector<std::unique_ptr<TzMnuWnd>> wrappers;
  return wrappers;
}

void ClearMenuWndArray() { MenuWndArray().clear(); }

}  // namespace skin
