#include "skin/engine/xStyleSimply.h"

namespace skin {

namespace {
std::vector<plat::TCustomForm*>& FormList() {
  static std::vector<plat::TCustomForm*> forms;
  return forms;
}
}  // namespace

const std::vector<plat::TCustomForm*>& SkinnedForms() { return FormList(); }

void RegisterSkinProvider(plat::TCustomForm* form) {
  if (form) FormList().push_back(form);
}

void UnregisterSkinProvider(plat::TCustomForm* form) {
  auto& forms = FormList();
  size_t i = 0;
  while (i < forms.size()) {
    if (forms[i] != form) {
      ++i;
      continue;
    }
    // The last entry takes the slot; that entry is checked again.
    forms[i] = forms.back();
    forms.pop_back();
  }
}

}  // namespace skin
