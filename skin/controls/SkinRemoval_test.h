// Taking the skin away from a test form: the manager tells only the
// application's forms, and a test's form belongs to none.
#pragma once

#include "platform/win/Form.h"
#include "platform/win/PumpMessages_test.h"
#include "skin/engine/SkinMessages.h"
#include "skin/engine/xSkinManager.h"
#include "skin/engine/xVclUtils.h"

namespace skin::test {

inline void RemoveSkinFrom(TxSkinManager& manager, plat::TForm& form) {
  manager.SetActive(false);
  plat::TMessage message{SM_SKINCMD, SkinCmdWParam(SMC_SKINREMOVED), reinterpret_cast<LPARAM>(&manager), 0};
  BroadcastToControls(&form, message);
  plat::pump::PumpPending();
}

}  // namespace skin::test
