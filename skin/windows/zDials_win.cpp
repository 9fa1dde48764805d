/*
 * Serves the thread's window-creation hook. On creation it wraps popup menu windows, on
 * destruction it frees the providers of dialogs whose wrappers have detached, and on activation it
 * gives forms a form provider and foreign dialogs a TzProvider. Every provider made on activation
 * goes into HookedProviders, which never shrinks; a provider that goes nulls its entries, so every
 * lookup skips nulls. A dialog's provider wraps the dialog window first, then walks its child
 * windows depth first, wrapping each by the rule table; one refusing child leaves the whole dialog
 * plain. The default manager's rules and active state gate each step.
 */
#include "skin/windows/zDials.h"

#include <algorithm>

#include "platform/win/Screen.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/xCommonData.h"
#include "skin/engine/xSkinManager.h"
#include "skin/windows/DialogChildRules.h"
#include "skin/windows/xSkinProvider.h"
#include "skin/windows/zBtnWnd.h"
#include "skin/windows/zComboWnd.h"
#include "skin/windows/zEditWnd.h"
#include "skin/windows/zListViewWnd.h"
#include "skin/windows/zPanelWnd.h"
#include "skin/windows/zSpinWnd.h"
#include "skin/windows/zStaticWnd.h"
#include "skin/windows/zTabWnd.h"
#include "skin/windows/zToolBarWnd.h"

namespace skin {

// --- Globals ---

std::vector<TzProvider*>* HookedProviders = nullptr;
HHOOK SkinHookHandle = nullptr;
int ForcedDialogLeft = -1;
int ForcedDialogTop = -1;

// Idempotent, so HookActivateWindow can call it on every activation and an existing list, with its
// entries, is kept.
void CreateHookedProviders() {
  if (!HookedProviders) HookedProviders = new std::vector<TzProvider*>();
}

void FreeHookedProviders() {
  if (!HookedProviders) return;
  // Take the list away first: a provider freed here must not write into it.
  std::unique_ptr<std::vector<TzProvider*>> list(HookedProviders);
  HookedProviders = nullptr;
  for (TzProvider* provider : *list)
    if (provider) plat::FreeComponent(provider);
}

namespace {

// Entries are nulled rather than erased, so the list keeps its length and every matching entry is
// cleared, duplicates included; with no list it does nothing.
void Forget(TzProvider* provider) {
  if (!HookedProviders) return;
  for (TzProvider*& entry : *HookedProviders)
    if (entry == provider) entry = nullptr;
}

// Skinning needs both a default manager and an active one; either missing gives null.
TxSkinManager* ActiveDefaultManager() {
  TxSkinManager* manager = DefaultManager();
  return manager && manager->Active() ? manager : nullptr;
}

// Reads the rules even from an inactive manager; with no manager every rule counts as off.
bool HasRule(TzSkinningRule rule) {
  TxSkinManager* manager = DefaultManager();
  return manager && (manager->SkinningRules() & rule) != 0;
}

// Makes the wrapper the dispatch table names for a dialog's child window.
std::unique_ptr<TzMainWnd> MakeDialogChildWrapper(DialogChildWrapper kind, HWND wnd, TxSkinManager* manager,
                                                  const std::string& section) {
  using W = DialogChildWrapper;
  // Kinds without a case give null, so the child stays unwrapped but is still checked for a
  // refusing tab control.
  switch (kind) {
    case W::IconWnd: return TzMainWnd::Wrap<TzIconWnd>(wnd, nullptr, manager, section, true);
    case W::StaticWnd: return TzMainWnd::Wrap<TzStaticWnd>(wnd, nullptr, manager, section, true);
    case W::LinkWnd: return TzMainWnd::Wrap<TzLinkWnd>(wnd, nullptr, manager, section, true);
    case W::SizerWnd: return TzMainWnd::Wrap<TzSizerWnd>(wnd, nullptr, manager, section, true);
    case W::TransPanelWnd: return TzMainWnd::Wrap<TzTransPanelWnd>(wnd, nullptr, manager, section, true);
    case W::DlgPanelWnd: return TzMainWnd::Wrap<TzDlgPanelWnd>(wnd, nullptr, manager, section, true);
    case W::GroupBoxWnd: return TzMainWnd::Wrap<TzGroupBoxWnd>(wnd, nullptr, manager, section, true);
    case W::CheckBoxWnd: return TzMainWnd::Wrap<TzCheckBoxWnd>(wnd, nullptr, manager, section, true);
    case W::BtnWnd: return TzMainWnd::Wrap<TzBtnWnd>(wnd, nullptr, manager, section, true);
    case W::EditWnd: return TzMainWnd::Wrap<TzEditWnd>(wnd, nullptr, manager, section, true);
    case W::ComboBoxWnd: return TzMainWnd::Wrap<TzComboBoxWnd>(wnd, nullptr, manager, section, true);
    case W::ListViewWnd: return TzMainWnd::Wrap<TzListViewWnd>(wnd, nullptr, manager, section, true);
    case W::TabControlWnd: return TzMainWnd::Wrap<TzTabControlWnd>(wnd, nullptr, manager, section, true);
    case W::ToolBarWnd: return TzMainWnd::Wrap<TzToolBarWnd>(wnd, nullptr, manager, section, true);
    case W::SpinWnd: {
      auto spin = TzMainWnd::Wrap<TzSpinWnd>(wnd, nullptr, manager, section, true);
      spin->LeftInset = 2;  // the dialog's spin buttons sit against an edit
      return spin;
    }
    case W::TreeViewWnd: return TzMainWnd::Wrap<TzTreeViewWnd>(wnd, nullptr, manager, section, true);
    default: return nullptr;
  }
}

// Frees the providers of dialogs whose windows are gone.
void ReleaseDestroyedDialogs() {
  // Only providers whose dialog wrapper reports Detached are freed; form providers and providers
  // of other windows have no DialogWnd and stay.
  if (!HookedProviders) return;
  // A provider freed here clears its own entry; walk over a copy.
  const std::vector<TzProvider*> providers = *HookedProviders;
  for (TzProvider* provider : providers) {
    if (!provider || !provider->DialogWnd || !provider->DialogWnd->Detached) continue;
    // Every destroyed dialog is released, message boxes included: keeping
    // theirs would grow the list with each box and leave stale handles in it.
    plat::FreeComponent(provider);
  }
}

// Runs at window creation, so the menu window is wrapped before it is first shown; with DWM
// composition on, or when the window already answers as skinned, it stays as it is.
void MakeMenuWrapper(HWND wnd) {
  // Every window of the thread passes here: the class name is the cheap test.
  if (GetWndClassName(wnd) != "#32768" || IsDwmCompositionEnabled() || WndAnswersSkinCmd(wnd, SMC_ISSKINNED)) return;
  WrapMenuWindow(wnd);
}

}  // namespace

// --- Dialog providers ---

TzProvider::TzProvider(plat::TComponent* owner) : plat::TComponent(owner) {}

// The child wrappers go before the dialog's (members in reverse order); a
// form's provider is the form's to free.
TzProvider::~TzProvider() { Forget(this); }

// The new provider is owned by the form, so it goes with the form; -97 is its tag, and it is told
// not to skin the form's menu.
void TzProvider::AttachToForm(plat::TCustomForm* form) {
  auto* provider = new TxSkinProvider(form);
  FormProvider = provider;
  provider->SetTag(-97);
  provider->MakeSkinMenu = false;
  provider->AfterConstruction();
  // A form with no handle yet has nothing painted to redo.
  if (!form->HandleAllocated()) return;
  // The form may have been painted plain already: its frame is measured
  // anew and the whole form painted again through the provider, which
  // also lets its controls paint.
  RefreshWndFrame(form->Handle(), true);
  RedrawWindow(form->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// Returns true whenever the window is kept, wrapped or not; WindowHandle is set first so
// FindHookedProvider finds this provider even when the window is left plain.
bool TzProvider::AttachToWindow(HWND wnd) {
  WindowHandle = wnd;
  Wrappers.clear();
  TxSkinManager* manager = ActiveDefaultManager();
  // A dialog wrapped before, or no active manager, ends the call with the window untouched.
  if (DialogWnd || !manager) return true;
  RightToLeftScroll = (GetWindowLongPtrW(wnd, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
  const std::string className = GetWndClassName(wnd);
  // Other top-level windows keep their provider, so that they are not
  // looked at again, and stay as they are.
  if (className != "#32770" && className != "TMessageForm") return true;
  UpdateDialogWnd(wnd, DialogWnd);
  if (!DialogWnd) return true;
  DialogWnd->Provider = this;
  // The callback holds this; the wrapper is a member, so it never outlives the provider it calls
  // back into.
  DialogWnd->WrapChildren = [this](HWND dialog) { return WrapChildWindows(dialog); };
  // Either value other than -1 moves the dialog to both values, position only; with 37/41 the
  // window's top-left goes to 37,41.
  if (ForcedDialogLeft != -1 || ForcedDialogTop != -1)
    SetWindowPos(wnd, nullptr, ForcedDialogLeft, ForcedDialogTop, 0, 0,
                 SWP_NOZORDER | SWP_NOSIZE | SWP_NOREDRAW | SWP_NOOWNERZORDER);
  // On refusal the entry is nulled first, so FindHookedProvider stops returning it; the caller
  // then frees the provider, which frees the wrappers already made.
  if (!WrapChildWindows(wnd)) {
    Forget(this);
    return false;
  }
  // Runs only after every child is wrapped, and the skin-applied command is sent last.
  DialogWnd->InitFromWindow();
  SendSkinCmdToWnd(wnd, SMC_SKINAPPLIED, reinterpret_cast<LPARAM>(manager));
  return true;
}

bool TzProvider::WrapChildWindows(HWND wnd) {
  // Grandchildren are handled before their parent child; a window without WS_CHILD is not wrapped,
  // though its own children are still walked.
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!WrapChildWindows(child)) return false;
    if ((GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) && !WrapChildWindow(child)) return false;
  }
  return true;
}

bool TzProvider::WrapChildWindow(HWND wnd) {
  // A null or already skinned window counts as accepted and is not wrapped twice.
  if (!wnd || WndAnswersSkinCmd(wnd, SMC_ISSKINNED)) return true;
  const std::string className = GetWndClassName(wnd);
  const auto style = static_cast<uint32_t>(GetWindowLongPtrW(wnd, GWL_STYLE));
  const DialogChildRule rule = RuleForDialogChild(className, style);
  TxSkinManager* manager = DialogWnd && DialogWnd->SkinData ? DialogWnd->SkinData->SkinManager() : DefaultManager();
  // The flag is raised only while the wrapper is being made.
  DialogDispatchActive = true;
  std::unique_ptr<TzMainWnd> wrapper = MakeDialogChildWrapper(rule.wrapper, wnd, manager, rule.section);
  DialogDispatchActive = false;
  if (wrapper) {
    // A panel wrapper is kept without having its geometry updated.
    if (rule.wrapper != DialogChildWrapper::DlgPanelWnd) UpdateWndGeometry(*wrapper);
    Wrappers.push_back(std::move(wrapper));
  }
  RECT bounds{};
  GetWindowRect(wnd, &bounds);
  // The refusal test comes after wrapping, so a refusing tab control's wrapper is kept until the
  // provider is freed; a tab control 470 wide leaves its dialog plain, one 471 wide does not.
  return !RefusesDialogForTabControl(className, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

void UpdateDialogWnd(HWND wnd, std::unique_ptr<TzDialogWnd>& wrapper) {
  TxSkinManager* manager = ActiveDefaultManager();
  // Without an active manager any wrapper is dropped, so a dialog is never left half skinned.
  if (!manager) {
    wrapper.reset();
    return;
  }
  // A detached wrapper is replaced by a new one; a live one is kept as it is.
  if (wrapper && wrapper->Detached) wrapper.reset();
  if (!wrapper) wrapper = TzMainWnd::Wrap<TzDialogWnd>(wnd, nullptr, manager, "DIALOG", false);
}

// --- Activation ---

bool HookActivateWindow(HWND wnd) {
  TxSkinManager* manager = DefaultManager();
  // A window already skinned or already tracked is skipped, and a second activation never makes a
  // second provider.
  if (!wnd || WndAnswersSkinCmd(wnd, SMC_ISSKINNED) || !manager || FindHookedProvider(wnd)) return false;
  plat::TCustomForm* form = FindFormByHandle(wnd);
  const std::string className = GetWndClassName(wnd);
  if (className == "TApplication" || className == "TQRStandardPreview") return false;
  // The list may not exist yet when no manager made it; it is made here on first need.
  CreateHookedProviders();
  if (form) {
    const bool messageForm = className == "TMessageForm";
    // The platform's message form follows the dialog rule; other forms follow the form rule, and a
    // form tagged -98 stays plain under any rules.
    if (messageForm ? !HasRule(srStdDialogs) : (!HasRule(srStdForms) || form->Tag() == -98)) return false;
    auto* provider = new TzProvider(form);
    HookedProviders->push_back(provider);
    provider->AttachToForm(form);
    return true;
  }
  if (!HasRule(srStdDialogs)) return false;
  // While a skinned dialog is shown, further windows are skinned only when
  // they hold a tool bar.
  if (CountVisibleHookedDialogs() > 0 && !HasChildWindowOfClass(wnd, "toolbarwindow32")) return false;
  // Without an owner the provider belongs to the list and is freed by ReleaseDestroyedDialogs or
  // FreeHookedProviders.
  auto* provider = new TzProvider(nullptr);
  HookedProviders->push_back(provider);
  // A refused dialog's provider is freed at once, leaving a null entry, and the call still reports
  // true.
  if (!provider->AttachToWindow(wnd)) plat::FreeComponent(provider);
  return true;
}

LRESULT CALLBACK SkinCbtHookProc(int code, WPARAM wParam, LPARAM lParam) {
  // The next hook answers first and its answer is returned unchanged, so this hook never vetoes
  // creation, destruction or activation.
  const LRESULT answer = CallNextHookEx(SkinHookHandle, code, wParam, lParam);
  switch (code) {
    case HCBT_CREATEWND:
      MakeMenuWrapper(reinterpret_cast<HWND>(wParam));
      break;
    case HCBT_DESTROYWND:
      // The window being destroyed has not yet detached its wrapper, so its provider is freed at a
      // later destruction, not this one.
      ReleaseDestroyedDialogs();
      break;
    case HCBT_ACTIVATE:
      HookActivateWindow(reinterpret_cast<HWND>(wParam));
      break;
    default:
      break;
  }
  return answer;
}

// --- Utilities ---

std::string GetWndClassName(HWND wnd) {
  // At most 127 characters are read; each non-ASCII one becomes '?', so a name with an accented
  // letter keeps its length, and a failed call gives an empty name.
  wchar_t buffer[128] = {};
  const int length = GetClassNameW(wnd, buffer, 128);
  std::string name;
  for (int i = 0; i < length; ++i) name.push_back(buffer[i] < 128 ? static_cast<char>(buffer[i]) : '?');
  return name;
}

plat::TCustomForm* FindFormByHandle(HWND wnd) {
  plat::TScreen& screen = plat::Screen();
  // Forms without a handle are skipped, so the search never makes a handle.
  for (int i = 0; i < screen.CustomFormCount(); ++i) {
    plat::TCustomForm* form = screen.CustomForms(i);
    if (form->HandleAllocated() && form->Handle() == wnd) return form;
  }
  return nullptr;
}

TzProvider* FindHookedProvider(HWND wnd) {
  if (!HookedProviders) return nullptr;
  for (TzProvider* provider : *HookedProviders)
    if (provider && provider->WindowHandle == wnd) return provider;
  return nullptr;
}

// Form providers have no dialog wrapper and never count; a hidden wrapped dialog does not count
// either.
int CountVisibleHookedDialogs() {
  if (!HookedProviders) return 0;
  int count = 0;
  for (TzProvider* provider : *HookedProviders)
    if (provider && provider->DialogWnd && IsWindowVisible(provider->DialogWnd->Handle)) ++count;
  return count;
}

bool HasChildWindowOfClass(HWND wnd, const std::string& className) {
  // Each level's siblings are compared before any of them is searched, and only the found name is
  // lower-cased, so the argument must already be lower case, as in "toolbarwindow32".
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (LowerAscii(GetWndClassName(child)) == className) return true;
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    if (HasChildWindowOfClass(child, className)) return true;
  return false;
}

void SendToChildWindows(HWND wnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Only direct children get the message, each synchronously.
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, msg, wParam, lParam);
}

}  // namespace skin
