// The state of the skin a manager has loaded: where it came from, whether
// it is applied, and the values of its section "GLOBALINFO" (version,
// author, shadow, border colour and the title-button values).
#pragma once

#include <string>

#include "skin/engine/xSkinTypes.h"

namespace skin {

struct TxSkinData : TxSkinInfo {
  std::string SkinPath;  // the folder (with "\") or the folder of the file of the loaded skin
  bool Active = false;   // a skin is loaded and announced
};

}  // namespace skin
