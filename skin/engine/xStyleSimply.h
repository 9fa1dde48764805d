// The list of skinned forms: one entry for every form a form provider
// skins, in registration order. Broadcasts reach skinned forms through it.
#pragma once

#include <vector>

#include "platform/win/Form.h"

namespace skin {

const std::vector<plat::TCustomForm*>& SkinnedForms();
// Appends the form.
void RegisterSkinProvider(plat::TCustomForm* form);
// Every entry of the form is replaced by the last entry and the list
// shortened by one.
void UnregisterSkinProvider(plat::TCustomForm* form);

}  // namespace skin
