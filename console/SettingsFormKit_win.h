// Small helpers the console's settings dialogs build their controls with.
#pragma once

#include <string>

#include "platform/text/CodePage.h"
#include "platform/win/Form.h"
#include "platform/win/WinControl.h"
#include "skin/controls/xButton.h"
#include "skin/controls/xEdit.h"
#include "skin/controls/xLabel.h"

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
inline skin::TxLabel* LabelFor(plat::TComponent* owner, plat::TWinControl* control, const std::u16string& caption) {
  auto* label = Place<skin::TxLabel>(owner, control->Parent(), control->Left(), control->Top() - 16,
                                    control->Width(), 15, caption);
  label->SetFocusControl(control);
  return label;
}

inline std::u16string Wide(const std::string& ansi) { return plat::AnsiToWide(ansi); }
inline std::string Narrow(const std::u16string& wide) { return plat::WideToAnsi(wide); }

// The controls of a one-field password prompt: the edit shown as "*" under
// its label "Пароль", OK (default) and "Отмена"; the edit has the focus when
// the prompt shows.
struct PasswordPrompt {
  skin::TxEdit* edit;
  skin::TxButton* ok;
  skin::TxButton* cancel;
};

inline PasswordPrompt BuildPasswordPrompt(plat::TForm& form) {
  form.SetCaption(u"Пароль");
  form.SetBounds(0, 0, 260, 140);
  PasswordPrompt prompt{};
  prompt.edit = Place<skin::TxEdit>(&form, &form, 12, 28, 225, 22);
  prompt.edit->SetPasswordChar(u'*');
  LabelFor(&form, prompt.edit, u"Пароль");
  prompt.ok = Place<skin::TxButton>(&form, &form, 76, 64, 75, 25, u"OK");
  prompt.ok->SetDefault(true);
  prompt.ok->SetModalResult(plat::mrOk);
  prompt.cancel = Place<skin::TxButton>(&form, &form, 162, 64, 75, 25, u"Отмена");
  prompt.cancel->SetCancel(true);
  prompt.cancel->SetModalResult(plat::mrCancel);
  // The default button takes Enter first; this covers an edit that sees it.
  prompt.edit->OnKeyPress = [ok = prompt.ok](plat::TPersistent*, char16_t& key) {
    if (key != u'\r') return;
    key = 0;
    ok->Click();
  };
  form.OnShow = [edit = prompt.edit](plat::TPersistent*) { edit->SetFocus(); };
  return prompt;
}

}  // namespace console::kit
