// The window-creation hook, the dialog providers it makes for foreign
// dialogs and the wrappers of popup menu windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/classes/Component.h"
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Geometry.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"

#include "skin/windows/zDialogWnd.h"
#include "skin/windows/zMnuWnd.h"
#include "skin/windows/zSBUtils.h"

namespace skin {

class TxCommonData;
class TxSkinManager;

// Skins one foreign dialog. Destroying a provider that is in
// HookedDialogList clears its entry there.
class TzProvider : public plat::TComponent {
 public:
  explicit TzProvider(plat::TComponent* owner);
  ~TzProvider() override;
  const char* ClassName() const override { return "TzProvider"; }
  std::unique_ptr<TzDialogWnd> DialogWnd;  // null until the dialog is wrapped
};

// The providers of the dialogs the hook skinned; null while no hook is
// installed. The manager makes it when it installs the hook and frees it
// (with every provider still in it) when it removes the hook.
extern std::vector<TzProvider*>* HookedDialogList;
void CreateHookedDialogList();
// Frees every provider still in the list, then the list.
void FreeHookedDialogList();

// The hook handle the default manager installed the hook with (null when
// none), passed on to the next hook.
extern HHOOK SkinHookHandle;
// The thread's window-creation hook: calls the next hook first and returns
// its answer in every case. It skins no window yet.
LRESULT CALLBACK SkinCbtHookProc(int code, WPARAM wParam, LPARAM lParam);

}  // namespace skin
