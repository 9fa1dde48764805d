/*
 * Carries a message down the application's forms, their controls and the skinned dialogs, and
 * holds small window helpers that the skin code shares. BroadcastToForms walks the application's
 * forms from last to first and hands each unskinned one to SendToFormTree, which sends to the
 * form's window and then to BroadcastToControls. It then calls BroadcastToRegistered for the
 * registered forms and the visible hooked dialogs. The form lists are copied first and each form
 * is checked again just before its send, so a form that leaves mid-broadcast is skipped while the
 * rest still get the message. The theme library and the application icons are loaded in
 * function-local statics on first use.
 */
#include "skin/engine/xVclUtils.h"

#include <algorithm>
#include <vector>

#include "platform/gdi/Icon.h"
#include "platform/win/Application.h"
#include "platform/win/Control.h"
#include "platform/win/CustomControl.h"
#include "skin/engine/SkinCommands.h"
#include "skin/engine/SkinWindowServices.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xStyleSimply.h"
#include "skin/engine/zntUtils.h"

namespace skin {

namespace {

// True once the component's state carries csDestroying; the broadcasts use this to pass over parts
// that are being torn down.
bool BeingDestroyed(const plat::TComponent* component) {
  return (component->ComponentState() & plat::csDestroying) != 0;
}

// A window counts as skinned when its answer to SMC_ISSKINNED is nonzero.
bool IsSkinnedWindow(HWND wnd) { return SendSkinCmdToWnd(wnd, SMC_ISSKINNED, 0) != 0; }

// The return value of SendMessageW is dropped, so message.Result is not filled in by this path.
void SendTo(HWND wnd, const plat::TMessage& message) { SendMessageW(wnd, message.Msg, message.WParam, message.LParam); }

// The form, its controls (and the MDI client window, which this class
// library does not make: MDI forms have none to reach).
void SendToFormTree(plat::TCustomForm* form, plat::TMessage& message) {
  // The form's own window gets the message before any of its controls.
  SendTo(form->Handle(), message);
  BroadcastToControls(form, message);
}

// A linear scan of the owner's current components, so BroadcastToForms does one scan per form it
// checks.
bool StillOwnedBy(const plat::TComponent& owner, const plat::TComponent* component) {
  for (int i = 0; i < owner.ComponentCount(); ++i) {
    if (owner.Components(i) == component) return true;
  }
  return false;
}

}  // namespace

// Empty when there is no hook list; providers that are null or have no DialogWnd add nothing.
std::vector<HWND> HookedDialogWindows() {
  std::vector<HWND> windows;
  if (!HookedProviders) return windows;
  for (TzProvider* provider : *HookedProviders) {
    if (provider && provider->DialogWnd) windows.push_back(provider->DialogWnd->Handle);
  }
  return windows;
}

void BroadcastToForms(plat::TMessage& message) {
  plat::TApplication& app = plat::Application();
  // The forms are taken first; one that leaves the application while an
  // earlier one handles the message is skipped, the rest still hear it.
  std::vector<plat::TComponent*> components;
  for (int i = 0; i < app.ComponentCount(); ++i) components.push_back(app.Components(i));
  // Reverse iteration over the snapshot sends to the last component first.
  for (auto it = components.rbegin(); it != components.rend(); ++it) {
    // Re-checks against the live component list, so a form freed by an earlier form's handling is
    // never touched.
    if (!StillOwnedBy(app, *it)) continue;
    auto* form = dynamic_cast<plat::TCustomForm*>(*it);
    // Non-form components fail the cast and are passed over, as are MDI children.
    if (!form || form->FormStyle() == plat::fsMDIChild) continue;
    if (form->ComponentState() & (plat::csDestroying | plat::csLoading)) continue;
    // The skinned check runs only on a form whose handle already exists; a skinned form is left to
    // BroadcastToRegistered, which runs after this loop.
    if (form->HandleAllocated() && WndAnswersSkinCmd(form->Handle(), SMC_ISSKINNED)) continue;
    SendToFormTree(form, message);
  }
  BroadcastToRegistered(message);
}

// Registered forms are reached before the hooked dialogs; a dialog gets only its own window's
// message, with no walk through its controls.
void BroadcastToRegistered(plat::TMessage& message) {
  // A copy: a form may leave the list while it handles the message.
  const std::vector<plat::TCustomForm*> forms = SkinnedForms();
  for (plat::TCustomForm* form : forms) {
    // The live list is read again on each pass, so a form removed by an earlier send is skipped
    // instead of being sent to after removal.
    const auto& now = SkinnedForms();
    if (std::find(now.begin(), now.end(), form) == now.end()) continue;
    if (BeingDestroyed(form)) continue;
    SendToFormTree(form, message);
  }
  for (HWND dialog : HookedDialogWindows()) {
    if (IsWindowVisible(dialog)) SendTo(dialog, message);
  }
}

// The count returned includes skipped children found at every depth of the recursion.
int BroadcastToControls(plat::TWinControl* container, plat::TMessage& message) {
  int skipped = 0;
  // The count is read again for every child: a child may go away while an
  // earlier one handles the message.
  for (int i = 0; i < container->ControlCount(); ++i) {
    // Reading Controls(i) inside a loop that re-reads ControlCount keeps the index within the
    // current list.
    plat::TControl* child = container->Controls(i);
    if (BeingDestroyed(child)) {
      ++skipped;
      continue;
    }
    auto* windowed = dynamic_cast<plat::TWinControl*>(child);
    // Graphic controls, and windowed controls whose handle is not yet made, get the message
    // through Perform.
    if (!windowed || !windowed->HandleAllocated()) {
      child->Perform(message);
    } else if (IsSkinnedWindow(windowed->Handle())) {
      SendTo(windowed->Handle(), message);
    } else {
      // Foreign control classes would be claimed here; none is in this program.
      skipped += BroadcastToControls(windowed, message);
    }
  }
  return skipped;
}

// EnumChildWindows visits every descendant, so the GetParent test keeps the sends to wnd's direct
// children only.
void BroadcastToChildWindows(HWND wnd, plat::TMessage& message) {
  struct Walk {
    HWND parent;
    plat::TMessage* message;
  } walk{wnd, &message};
  EnumChildWindows(
      wnd,
      [](HWND child, LPARAM data) -> BOOL {
        auto* w = reinterpret_cast<Walk*>(data);
        if (GetParent(child) == w->parent) SendTo(child, *w->message);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
}

void ResumeChildrenPaint(plat::TWinControl* container) {
  // While ChangeAnimating is set, no child is asked to resume painting.
  if (ChangeAnimating) return;
  for (int i = 0; i < container->ControlCount(); ++i) {
    plat::TControl* child = container->Controls(i);
    // Graphic controls and children being destroyed get no resume command.
    if (BeingDestroyed(child) || dynamic_cast<plat::TGraphicControl*>(child)) continue;
    auto* windowed = dynamic_cast<plat::TWinControl*>(child);
    // A child with a showing window gets the command at its window; every other child, including
    // hidden or handle-less windowed ones, gets it through SendSkinCmdToControl.
    if (windowed && windowed->HandleAllocated() && windowed->Showing()) {
      SendSkinCmdToWnd(windowed->Handle(), SMC_RESUMEDEFERREDPAINT, 0);
    } else {
      SendSkinCmdToControl(child, SMC_RESUMEDEFERREDPAINT, 0);
    }
  }
}

void ResumeChildWindowsPaint(HWND wnd) {
  // GetTopWindow gives wnd's first child and GW_HWNDNEXT steps through its siblings, so only
  // direct children are visited, in Z order.
  for (HWND child = GetTopWindow(wnd); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (GetWindowLongPtrW(child, GWL_STYLE) & WS_CHILD) SendSkinCmdToWnd(child, SMC_RESUMEDEFERREDPAINT, 0);
  }
}

void AskFormToAdaptControl(plat::TWinControl* control) {
  // Nothing is sent while the control is being designed or loaded.
  if (control->ComponentState() & (plat::csDesigning | plat::csLoading)) return;
  plat::TCustomForm* form = plat::GetParentForm(control);
  // A control without a parent form, or whose form has no window yet, is not adapted.
  if (form && form->HandleAllocated()) {
    SendSkinCmdToWnd(form->Handle(), SMC_ADAPTCONTROL, reinterpret_cast<LPARAM>(control));
  }
}

bool ControlReadyToPaint(plat::TControl* control) {
  if (!control) return false;
  // A windowed control needs its handle; a graphic control passes this test and is judged on its
  // state and parent alone.
  if (auto* windowed = dynamic_cast<plat::TWinControl*>(control); windowed && !windowed->HandleAllocated()) {
    return false;
  }
  if (control->ControlState() & plat::csCreating) return false;
  if (control->ComponentState() & (plat::csReading | plat::csLoading | plat::csDestroying)) return false;
  return control->Parent() != nullptr;
}

plat::TCustomForm* OwnerFormOf(plat::TComponent* component) {
  // The walk starts at the component itself, so a form passed in is returned as is; with no form
  // in the chain the result is nullptr.
  for (; component; component = component->Owner()) {
    if (auto* form = dynamic_cast<plat::TCustomForm*>(component)) return form;
  }
  return nullptr;
}

UINT AlignmentTextFlags(plat::TControl* control, plat::TAlignment alignment) {
  // Only taRightJustify and taCenter change the flag; any other alignment stays DT_LEFT, so
  // taCenter gives DT_CENTER | DT_EXPANDTABS | DT_VCENTER.
  UINT flags = DT_LEFT;
  if (alignment == plat::taRightJustify) flags = DT_RIGHT;
  if (alignment == plat::taCenter) flags = DT_CENTER;
  // The class library knows only left-to-right reading: no adjustment.
  return flags | DT_EXPANDTABS | DT_VCENTER;
}

void ClientRectInWindow(HWND wnd, RECT& r) {
  RECT window{};
  GetWindowRect(wnd, &window);
  GetClientRect(wnd, &r);
  POINT origin{0, 0};
  ClientToScreen(wnd, &origin);
  // Example: the window's top-left corner is at screen (100, 50) and the client origin is at (104,
  // 72), so the client rectangle moves by (4, 22), the size of the frame and caption.
  OffsetRect(&r, origin.x - window.left, origin.y - window.top);
}

int SumAlignedChildSizes(plat::TWinControl* container, plat::TAlign align, bool includeGraphic) {
  // Top and bottom alignments add heights, left and right alignments add widths; any other
  // alignment returns 0 before the loop.
  const bool vertical = align == plat::alTop || align == plat::alBottom;
  const bool horizontal = align == plat::alLeft || align == plat::alRight;
  if (!vertical && !horizontal) return 0;
  int sum = 0;
  for (int i = 0; i < container->ControlCount(); ++i) {
    plat::TControl* child = container->Controls(i);
    if (!child->Visible() || child->Align() != align) continue;
    // Without includeGraphic, only windowed children count. Example: visible alTop children of
    // heights 20 and 30 give 50.
    if (!includeGraphic && !dynamic_cast<plat::TWinControl*>(child)) continue;
    sum += vertical ? child->Height() : child->Width();
  }
  return sum;
}

void ReadCursorPos(POINT& p) {
  // A failed read gives (0, 0) rather than leaving p unchanged.
  if (!GetCursorPos(&p)) p = POINT{0, 0};
}

HWND TopLevelWindowOf(HWND wnd) {
  while (HWND parent = GetParent(wnd)) wnd = parent;
  return wnd;
}

void PassSkinCmdToFormProvider(plat::TCustomForm* form, plat::TMessage& message) {
  // Only the first provider that is not being destroyed receives the command; later providers on
  // the same form never see it.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* provider = dynamic_cast<TxSkinProvider*>(form->Components(i));
    if (provider && !BeingDestroyed(provider)) {
      provider->ReceiveSkinCommand(message);
      return;
    }
  }
}

namespace {

// Holds the module handle for as long as it lives and frees it once in the destructor; copying is
// deleted so FreeLibrary cannot run twice for one load.
class ThemeLibrary {
 public:
  ThemeLibrary() : module_(LoadLibraryW(L"UXTHEME")) {
    if (module_) {
      // proc_ stays null when the library loaded but has no SetWindowTheme export.
      proc_ = reinterpret_cast<SetWindowThemeFunc>(reinterpret_cast<void*>(GetProcAddress(module_, "SetWindowTheme")));
    }
  }
  ~ThemeLibrary() {
    if (module_) FreeLibrary(module_);
  }
  ThemeLibrary(const ThemeLibrary&) = delete;
  ThemeLibrary& operator=(const ThemeLibrary&) = delete;
  SetWindowThemeFunc Proc() const { return proc_; }

 private:
  HMODULE module_;
  SetWindowThemeFunc proc_ = nullptr;
};

}  // namespace

SetWindowThemeFunc SetWindowThemeProc() {
  // A function-local static: the library is loaded on the first call, and the same pointer, or
  // null, is returned on every later call.
  static const ThemeLibrary library;
  return library.Proc();
}

namespace {

// The executable's shell icons, taken once.
struct AppIcons {
  AppIcons() {
    const std::string exe = plat::Application().ExeName();
    // The argument 1 fills small and 0 fills large; either pointer can stay empty, which the
    // accessors below turn into nullptr.
    small = GetFileIcon(exe, 1);
    large = GetFileIcon(exe, 0);
  }
  std::unique_ptr<plat::TIcon> small;
  std::unique_ptr<plat::TIcon> large;
};

const AppIcons& Icons() {
  // Built on the first call to either icon accessor, after which the executable's icons are not
  // read again.
  static const AppIcons icons;
  return icons;
}

}  // namespace

// Returns nullptr when no small icon was obtained; otherwise the handle belongs to the TIcon held
// in the static.
HICON AppSmallIcon() { return Icons().small ? Icons().small->Handle() : nullptr; }
HICON AppLargeIcon() { return Icons().large ? Icons().large->Handle() : nullptr; }

}  // namespace skin
