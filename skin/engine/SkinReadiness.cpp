/*
 * Decides whether a control may paint yet and asks its form, through a skin command, to adapt a
 * control; it also holds the section name that section-changed notices compare with.
 */
#include "skin/engine/SkinReadiness.h"

#include "platform/win/Form.h"
#include "skin/engine/SkinCommands.h"

namespace skin {

std::string ChangedSectionName;

bool ControlReadyToPaint(const plat::TControl* control) {
  if (!control) return false;
  // A windowed control also needs its window handle; a control without a window is judged by its
  // state and its parent only.
  if (auto* windowed = dynamic_cast<const plat::TWinControl*>(control); windowed && !windowed->HandleAllocated())
    return false;
  if (control->ControlState() & plat::csCreating) return false;
  if (control->ComponentState() & (plat::csReading | plat::csLoading | plat::csDestroying)) return false;
  return control->Parent() != nullptr;
}

void AskFormToAdaptControl(plat::TWinControl* control) {
  if (control->ComponentState() & (plat::csDesigning | plat::csLoading)) return;
  plat::TCustomForm* form = plat::GetParentForm(control);
  // The request is dropped when there is no form or the form has no window yet.
  if (form && form->HandleAllocated())
    SendSkinCmdToWnd(form->Handle(), SMC_ADAPTCONTROL, reinterpret_cast<LPARAM>(control));
}

}  // namespace skin
