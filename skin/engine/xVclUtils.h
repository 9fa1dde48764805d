// Carrying a skin command down the window tree, and small window routines
// that the skin engine and the skinned controls share.
#pragma once

#include <windows.h>

#include <vector>

#include "platform/controls/ControlTypes.h"
#include "platform/win/Control.h"
#include "platform/win/Form.h"
#include "platform/win/Messages.h"
#include "platform/win/WinControl.h"

namespace skin {

// Sends the message to every form of the application from the last to the
// first (skipping MDI children, forms being destroyed or loading, and forms
// that are skinned, which BroadcastToRegistered reaches), to their controls,
// and then to the registered forms and skinned dialogs. A form that leaves
// the application during the broadcast is skipped; the others still get it.
void BroadcastToForms(plat::TMessage& message);
// The registered (skinned) forms with their controls, then every visible
// dialog the window hook skinned.
void BroadcastToRegistered(plat::TMessage& message);
// Passes the message to every child of the container: windowless ones and
// ones without a window by Perform, skinned windows by SendMessage (they
// pass it on themselves), other windowed children by recursion. A child
// being destroyed is skipped. Returns the number of children skipped so.
int BroadcastToControls(plat::TWinControl* container, plat::TMessage& message);
// SendMessage to every direct child window of wnd.
void BroadcastToChildWindows(HWND wnd, plat::TMessage& message);

// The windows of the dialogs the window hook skinned (none without the hook).
std::vector<HWND> HookedDialogWindows();

// SMC_RESUMEDEFERREDPAINT to the children (nothing while ChangeAnimating).
void ResumeChildrenPaint(plat::TWinControl* container);
// SMC_RESUMEDEFERREDPAINT to every child window of wnd.
void ResumeChildWindowsPaint(HWND wnd);
// SMC_ADAPTCONTROL, LParam the control, to the control's parent form.
void AskFormToAdaptControl(plat::TWinControl* control);
// False for a control that cannot paint yet (no window, being created,
// read, loaded or destroyed, no parent).
bool ControlReadyToPaint(plat::TControl* control);
// The first form in the owner chain, starting with the component itself.
plat::TCustomForm* OwnerFormOf(plat::TComponent* component);
// DrawText flags of a text alignment, with DT_EXPANDTABS and DT_VCENTER.
UINT AlignmentTextFlags(plat::TControl* control, plat::TAlignment alignment);
// The client rectangle of wnd in the window's own coordinates.
void ClientRectInWindow(HWND wnd, RECT& r);
// The summed height (alTop, alBottom) or width (alLeft, alRight) of the
// visible children with that alignment; 0 for others.
int SumAlignedChildSizes(plat::TWinControl* container, plat::TAlign align, bool includeGraphic);
void ReadCursorPos(POINT& p);
// The window without a parent above wnd.
HWND TopLevelWindowOf(HWND wnd);
// Hands the message to the form's provider (nothing without one).
void PassSkinCmdToFormProvider(plat::TCustomForm* form, plat::TMessage& message);

// SetWindowTheme of the system theme library, looked up at start; null
// when the library or the function is missing.
using SetWindowThemeFunc = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
SetWindowThemeFunc SetWindowThemeProc();

// The executable's shell icons (small and large), taken at start.
HICON AppSmallIcon();
HICON AppLargeIcon();

}  // namespace skin
