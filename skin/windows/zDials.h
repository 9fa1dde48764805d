// The thread's window-creation hook: it skins the windows the program does
// not build from skinned controls. Popup menu windows get a menu wrapper
// as they are created; forms without a provider get one as they are
// activated; foreign dialogs (the system's file dialogs and message boxes,
// the platform's message form) get a dialog provider that wraps the dialog
// window and each of its child windows in the wrapper its class calls for.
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
class TxSkinProvider;

// What the hook made for one activated window: for a form, the form
// provider it gave the form (the form owns both); for a foreign dialog, the
// dialog's wrapper and the wrappers of its child windows (owned here).
class TzProvider : public plat::TComponent {
 public:
  explicit TzProvider(plat::TComponent* owner);
  ~TzProvider() override;
  const char* ClassName() const override { return "TzProvider"; }

  void AttachToForm(plat::TCustomForm* form);
  // False when the dialog must stay unskinned as a whole.
  bool AttachToWindow(HWND wnd);
  // Wraps every child window below wnd that is not wrapped yet, children
  // before their parents; false when a child refuses the dialog.
  bool WrapChildWindows(HWND wnd);
  bool WrapChildWindow(HWND wnd);

  bool RightToLeftScroll = false;
  HWND WindowHandle = nullptr;
  TxSkinProvider* FormProvider = nullptr;
  std::unique_ptr<TzDialogWnd> DialogWnd;  // null until the dialog is wrapped
  std::vector<std::unique_ptr<TzMainWnd>> Wrappers;
};

// Every provider the hook made; a provider that goes leaves a null entry.
// Null while no hook is installed. The manager makes it when it installs
// the hook and frees it (with every provider still in it) when it removes
// the hook.
extern std::vector<TzProvider*>* HookedProviders;
void CreateHookedProviders();
// Frees every provider still in the list, then the list.
void FreeHookedProviders();

// The hook handle the default manager installed the hook with (null when
// none), passed on to the next hook.
extern HHOOK SkinHookHandle;
// The screen place the next skinned foreign dialog is moved to; -1/-1
// leaves it where the system put it.
extern int ForcedDialogLeft;
extern int ForcedDialogTop;

// The thread's window-creation hook: calls the next hook first and returns
// its answer in every case.
LRESULT CALLBACK SkinCbtHookProc(int code, WPARAM wParam, LPARAM lParam);
// Skins a window being activated; false when it is left as it is.
bool HookActivateWindow(HWND wnd);
// Makes, keeps or frees the wrapper of a foreign dialog window.
void UpdateDialogWnd(HWND wnd, std::unique_ptr<TzDialogWnd>& wrapper);

std::string GetWndClassName(HWND wnd);
plat::TCustomForm* FindFormByHandle(HWND wnd);
TzProvider* FindHookedProvider(HWND wnd);
int CountVisibleHookedDialogs();
// Depth first, siblings before their descendants; className lower case.
bool HasChildWindowOfClass(HWND wnd, const std::string& className);
void SendToChildWindows(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace skin
