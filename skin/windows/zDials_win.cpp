#include "skin/windows/zDials.h"

#include "platform/gdi/GdiHandles.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/xVclUtils.h"

namespace skin {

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

}  // namespace skin
