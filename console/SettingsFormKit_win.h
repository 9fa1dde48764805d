// Small helpers the console's settings dialogs build their controls with.
#pragma once

#include <string>

#include "platform/controls/Label.h"
#include "platform/text/CodePage.h"
#include "platform/win/WinControl.h"

namespace console::kit {

// A control owned by `owner`, placed on `parent`.
template <class T>
T* Place(plat::TComponent* owner, plat::TWinControl* parent, int left, int top, int width, int height,
         const std::u16string& caption = std::u16string()) {
  auto* control = new T(owner);
  control->SetParent(parent);
  control->SetBounds(left, top, width, height);
  if (!caption.empty()) control->SetCaption(caption);
  return control;
}

// A label above the control it names.
inline plat::TLabel* LabelFor(plat::TComponent* owner, plat::TWinControl* control, const std::u16string& caption) {
  auto* label = Place<plat::TLabel>(owner, control->Parent(), control->Left(), control->Top() - 16,
                                    control->Width(), 15, caption);
  label->SetFocusControl(control);
  return label;
}

inline std::u16string Wide(const std::string& ansi) { return plat::AnsiToWide(ansi); }
inline std::string Narrow(const std::u16string& wide) { return plat::WideToAnsi(wide); }

}  // namespace console::kit
